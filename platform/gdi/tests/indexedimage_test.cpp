#include "gdi/indexedimage.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using gdi::IndexedImage;

namespace {

std::array<std::uint8_t, IndexedImage::kTableBytes> greyTable()
{
    std::array<std::uint8_t, IndexedImage::kTableBytes> t{};
    for (int i = 0; i < 256; ++i)
        t[i * 4] = t[i * 4 + 1] = t[i * 4 + 2] = std::uint8_t(i);
    return t;
}

} // namespace

TEST(IndexedImage, RowsArePaddedToFourBytes)
{
    const auto table = greyTable();
    struct Case { int w, h, stride, bytes; } cases[] = {{150, 99, 152, 15048}, {400, 210, 400, 84000}, {1, 1, 4, 4}};
    for (const auto& c : cases) {
        IndexedImage img(c.w, c.h, table);
        EXPECT_EQ(img.stride(), c.stride) << c.w;
        EXPECT_EQ(img.byteCount(), c.bytes) << c.w;
        EXPECT_EQ(img.row(1) - img.bits(), c.h > 1 ? c.stride : c.stride);
    }
    EXPECT_TRUE(IndexedImage(0, 5, table).isNull());
    EXPECT_TRUE(IndexedImage(5, -1, table).isNull());
}

TEST(IndexedImage, ColourTableRecoloursWithoutRepainting)
{
    IndexedImage img(3, 2, greyTable());
    img.row(1)[2] = 7;
    EXPECT_EQ(img.view().pixelColor(2, 1), QColor(7, 7, 7));
    EXPECT_EQ(img.view().pixelColor(0, 0), QColor(0, 0, 0));
    img.setColor(7, 255, 128, 0);
    EXPECT_EQ(img.colorTable()[28], 0);   // blue first
    EXPECT_EQ(img.colorTable()[30], 255); // then green, red
    EXPECT_EQ(img.view().pixelColor(2, 1), QColor(255, 128, 0));
}

TEST(IndexedImage, StretchShrinksTheDestinationOfACutBlock)
{
    IndexedImage img(150, 99, greyTable());
    std::fill(img.bits(), img.bits() + img.byteCount(), std::uint8_t(200));
    QImage out(300, 99, QImage::Format_RGB32);
    out.fill(Qt::blue);
    {
        QPainter p(&out);
        img.stretchTo(p, QRect(0, 0, 300, 99), QRect(0, 0, 300, 99));
    }
    EXPECT_EQ(out.pixelColor(149, 50), QColor(200, 200, 200));
    EXPECT_EQ(out.pixelColor(150, 50), QColor(Qt::blue)); // 150 columns onto 150

    out.fill(Qt::blue);
    {
        QPainter p(&out);
        img.stretchTo(p, QRect(0, 0, 150, 99), QRect(0, 0, 300, 99)); // twice as wide
    }
    EXPECT_EQ(out.pixelColor(299, 98), QColor(200, 200, 200));
}

TEST(IndexedImage, StretchShowsTheBlockAsItIsAtEachDraw)
{
    // A block away from the corner, drawn twice: the second draw follows
    // both a changed pixel and a changed colour.
    IndexedImage img(5, 4, greyTable());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            img.row(y)[x] = std::uint8_t(10 * y + x);
    auto draw = [&img] {
        QImage out(3, 2, QImage::Format_RGB32);
        out.fill(Qt::blue);
        QPainter p(&out);
        img.stretchTo(p, QRect(1, 2, 3, 2), QRect(0, 0, 3, 2));
        return out;
    };
    QImage first = draw();
    EXPECT_EQ(first.pixelColor(0, 0), QColor(21, 21, 21));
    EXPECT_EQ(first.pixelColor(2, 1), QColor(33, 33, 33));
    img.row(3)[3] = 200;
    img.setColor(21, 255, 0, 0);
    QImage second = draw();
    EXPECT_EQ(second.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(second.pixelColor(2, 1), QColor(200, 200, 200));
    EXPECT_EQ(second.pixelColor(1, 0), QColor(22, 22, 22));
}

TEST(IndexedImage, StretchAgainFollowsEveryChangedPixelUnderTheSameTable)
{
    // Rows of 21: two groups of eight and a tail of five. Changed pixels in
    // a group, in the tail and in another block are shown; the rest stays.
    IndexedImage img(21, 3, greyTable());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 21; ++x)
            img.row(y)[x] = std::uint8_t(x + 30 * y);
    auto draw = [&img](QRect source) {
        QImage out(source.size(), QImage::Format_RGB32);
        out.fill(Qt::blue);
        QPainter p(&out);
        img.stretchTo(p, source, QRect(QPoint(0, 0), source.size()));
        return out;
    };
    auto grey = [](int v) { return QColor(v, v, v); };
    const QRect all(0, 0, 21, 3);
    draw(all);
    img.row(1)[9] = 250;
    img.row(2)[19] = 251;
    QImage shown = draw(all);
    EXPECT_EQ(shown.pixelColor(9, 1), grey(250));
    EXPECT_EQ(shown.pixelColor(19, 2), grey(251));
    for (auto [x, y] : {std::pair{8, 1}, std::pair{10, 1}, std::pair{0, 0}, std::pair{20, 2}, std::pair{18, 2}})
        EXPECT_EQ(shown.pixelColor(x, y), grey(x + 30 * y)) << x << "," << y;
    // Another block, then the first again after a change made meanwhile.
    EXPECT_EQ(draw(QRect(1, 1, 3, 2)).pixelColor(0, 0), grey(31));
    img.row(0)[2] = 252;
    EXPECT_EQ(draw(all).pixelColor(2, 0), grey(252));
}

TEST(IndexedImage, APaintOfPartLeavesTheRestToTheNextPaintThatShowsIt)
{
    // A live display repaints only where its line changed: a pixel changed
    // outside that part is shown by the next paint that reaches it, one
    // inside at once, at its own place in a block away from the corner.
    IndexedImage img(40, 12, greyTable());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            img.row(y)[x] = std::uint8_t(x + 10 * y);
    const QRect source(2, 1, 37, 10), dest(3, 2, 37, 10);
    QImage out(45, 15, QImage::Format_RGB32);
    out.fill(Qt::blue);
    auto draw = [&](const QRegion& within) {
        QPainter p(&out);
        img.stretchTo(p, source, dest, within);
    };
    auto grey = [](int v) { return QColor(v, v, v); };
    draw(QRegion(dest));
    // Source (13, 4) shows at (14, 5), inside the part; (30, 6) at (31, 7), outside it.
    img.row(4)[13] = 250;
    img.row(6)[30] = 251;
    const QRegion part = QRegion(QRect(13, 4, 3, 3)) + QRect(3, 10, 37, 2);
    draw(part);
    EXPECT_EQ(out.pixelColor(14, 5), grey(250));
    EXPECT_EQ(out.pixelColor(31, 7), grey(30 + 60)); // not repainted yet
    EXPECT_EQ(out.pixelColor(13, 5), grey(12 + 40));
    draw(QRegion(QRect(25, 4, 15, 6)));
    EXPECT_EQ(out.pixelColor(31, 7), grey(251));
    // A change back under a pixel painted meanwhile is shown too.
    img.row(4)[13] = 13 + 40;
    draw(QRegion(dest));
    EXPECT_EQ(out.pixelColor(14, 5), grey(13 + 40));
    EXPECT_EQ(out.pixelColor(31, 7), grey(251));
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::blue));
}

TEST(IndexedImage, APaintOfBandsDrawsExactlyTheirPixelsAndLeavesThePaintersClip)
{
    // Bands of columns over rows of their own, as a live line repaints them,
    // with a gap and a band over the same rows as its neighbour, plus a
    // rectangle across them all: every pixel of the part and no other is
    // drawn, also under a clip of the painter's own, which stays in force.
    IndexedImage img(60, 30, greyTable());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            img.row(y)[x] = std::uint8_t(x + 3 * y + 1);
    const QRect dest(4, 3, 60, 30);
    QRegion part;
    for (const QRect& band : {QRect(4, 5, 10, 20), QRect(14, 3, 10, 6), QRect(24, 3, 10, 6), QRect(44, 12, 10, 3),
                              QRect(54, 8, 10, 25), QRect(0, 28, 70, 2)})
        part += band;
    ASSERT_GT(part.rectCount(), 6);
    const QRect painterClip(10, 0, 40, 40);
    for (const bool ownClip : {false, true}) {
        SCOPED_TRACE(ownClip ? "painter with a clip of its own" : "painter without a clip");
        QImage out(70, 40, QImage::Format_RGB32);
        out.fill(Qt::blue);
        bool clipsAfter = false;
        {
            QPainter p(&out);
            if (ownClip)
                p.setClipRect(painterClip);
            img.stretchTo(p, QRect(0, 0, 60, 30), dest, part);
            clipsAfter = p.hasClipping();
        }
        EXPECT_EQ(clipsAfter, ownClip);
        const QRegion drawn = ownClip ? part & dest & painterClip : part & dest;
        int wrong = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const int v = x - dest.left() + 3 * (y - dest.top()) + 1;
                const QColor want = drawn.contains(QPoint(x, y)) ? QColor(v, v, v) : QColor(Qt::blue);
                wrong += out.pixelColor(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
        // The painter's own clip still holds after the draw.
        if (ownClip) {
            QPainter p(&out);
            p.setClipRect(painterClip);
            img.stretchTo(p, QRect(0, 0, 60, 30), dest, part);
            p.fillRect(out.rect(), Qt::red);
            p.end();
            EXPECT_EQ(out.pixelColor(5, 20), QColor(Qt::blue));
            EXPECT_EQ(out.pixelColor(12, 20), QColor(Qt::red));
        }
    }
}
