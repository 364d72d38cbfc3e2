// The set-up pages' sketches drawn for a box smaller than their design: the
// whole drawing inside the box, the lettering inside it too, at its size.
#include "sketches.h"

#include <gdi/textcapture.h>

#include <QColor>
#include <QImage>
#include <functional>

#include <gtest/gtest.h>

namespace tmpl::test {
namespace {

bool shows(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(Sketches, DrawnForASmallerBoxShowAllOfThemselvesAndTheirLettering)
{
    struct Case {
        const char* name;
        std::function<QImage(QSize)> draw;
        QSize design, box;
        QColor part; // a part of the drawing at its far side
    } cases[] = {
        {"skip", [](QSize s) { return SkipSketch(s); }, {148, 99}, {77, 67}, QColor(150, 150, 150)},   // the weld
        {"probe angle", [](QSize s) { return ProbeAngleSketch(s); }, {89, 89}, {89, 71}, QColor(200, 200, 200)},
        {"swivel", [](QSize s) { return SwivelSketch(s); }, {200, 200}, {184, 160}, QColor(120, 120, 120)},
        {"geometry", [](QSize s) { return GeometrySketch(s); }, {370, 290}, {348, 122}, QColor(90, 90, 90)}, // the bar
    };
    for (const Case& c : cases) {
        const QImage design = c.draw(c.design), fitted = c.draw(c.box);
        EXPECT_EQ(fitted.size(), c.box) << c.name;
        EXPECT_TRUE(shows(fitted, c.part)) << c.name;
        const auto before = gdi::letteringOf(design), after = gdi::letteringOf(fitted);
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_TRUE(QRectF(fitted.rect()).contains(after[i].rect)) << c.name << ": " << after[i].text.toStdString();
            EXPECT_DOUBLE_EQ(after[i].rect.height(), before[i].rect.height()) << c.name;
        }
    }
}

} // namespace
} // namespace tmpl::test
