// The text capture: a picture's lettering kept through copies and scaling,
// and found where a paint draws the picture, inside the part it draws.
#include "gdi/textcapture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace gdi;

namespace {

// 100 x 40 with a word at (10, 20) and a line cut at its box's edge.
QImage sign()
{
    QImage blank(100, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return lettered(blank, [](QPainter& p) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(12);
        p.setFont(f);
        p.drawText(QPointF(10, 20), QStringLiteral("Word"));
        p.drawText(QRect(0, 24, 30, 14), Qt::AlignLeft, QStringLiteral("a line too long for its box"));
    });
}

} // namespace

TEST(Lettering, TravelsWithThePictureAndScalesWithIt)
{
    const QImage image = sign();
    const auto runs = letteringOf(image);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Word"));
    EXPECT_NEAR(runs[0].rect.left(), 10, 0.5);
    EXPECT_TRUE(runs[0].clip.isNull());
    // Cut by the box it is drawn in, as it shows.
    EXPECT_FALSE(runs[1].clip.contains(runs[1].rect));
    const QImage copy = image.copy();
    EXPECT_EQ(letteringOf(copy).size(), 2u);
    const auto half = letteringOf(image.scaled(50, 20));
    ASSERT_EQ(half.size(), 2u);
    EXPECT_NEAR(half[0].rect.left(), 5, 0.5);
    QImage plain(10, 10, QImage::Format_RGB32);
    EXPECT_TRUE(letteringOf(plain).empty());
}

TEST(Lettering, IsFoundWhereAPaintPutsThePictureWithinWhatItDraws)
{
    TextCapture capture(QSize(200, 100));
    {
        QPainter p(&capture);
        p.translate(5, 5);
        p.drawImage(QPointF(20, 30), sign());
        // Half the picture, twice as large.
        p.drawImage(QRectF(0, 0, 100, 40), sign(), QRectF(0, 0, 50, 20));
    }
    const auto& runs = capture.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_NEAR(runs[0].rect.left(), 35, 0.5);
    EXPECT_EQ(runs[0].clip, QRectF(25, 35, 100, 40)); // no clip of its own: the picture's part
    EXPECT_NEAR(runs[2].rect.left(), 25, 0.5);
    EXPECT_NEAR(runs[2].rect.width(), 2 * runs[0].rect.width(), 1);
    EXPECT_EQ(runs[2].clip, QRectF(5, 5, 100, 40));
}
