// The read-out drawn from its glyphs: what drawText puts at the top right of its box, also as the text and the
// font change under it.
#include <outside/volumeimaging/glyphline.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace volumeimaging;

namespace {

TEST(GlyphLine, DrawsWhatDrawTextPutsAsTheTextAndTheFontChange)
{
    const QRect box(10, 4, 200, 30);
    QFont small, large;
    small.setPixelSize(11);
    large.setPixelSize(17);
    large.setBold(true);
    const auto picture = [&](const QFont& font, const QString& text, GlyphLine* glyphs) {
        QImage img(240, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        if (glyphs)
            glyphs->drawTopRight(p, box, text);
        else
            p.drawText(box, Qt::AlignTop | Qt::AlignRight, text);
        return img;
    };
    // One line for all the steps, as a control keeps it: a text again, in another font, a new text, the
    // first text again.
    GlyphLine line;
    struct Step {
        const QFont* font;
        const char* text;
    };
    for (const Step& s : {Step{&small, "L 12.5  X 3.0"}, Step{&small, "L 12.5  X 3.0"}, Step{&large, "L 12.5  X 3.0"},
                          Step{&large, "L 13.0  X -4.5"}, Step{&small, "L 13.0  X -4.5"}, Step{&small, "L 12.5  X 3.0"}}) {
        SCOPED_TRACE(std::string(s.text) + (s.font == &small ? " small" : " large"));
        const QString text = QString::fromLatin1(s.text);
        const QImage drawn = picture(*s.font, text, &line);
        EXPECT_EQ(drawn, picture(*s.font, text, nullptr));
        // What it drew lies within the area it gives for the text.
        const QRect area = line.areaTopRight(*s.font, box, text);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != qRgb(255, 255, 255))
                    ASSERT_TRUE(area.contains(x, y)) << x << ", " << y;
    }
}

} // namespace
