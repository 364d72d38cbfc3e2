/*
 * Checks the 8-bit drawing surface without a control or window: creation, lines, boxes, diamonds,
 * block copies and stretching to a painter. Most tests draw on a small surface and compare the set
 * of pixels that carry a colour index with the expected set, so a stray pixel fails as surely as a
 * missing one. Clip rectangles and boxes are given as left, top, right, bottom, with right and
 * bottom outside. A surface has to be created before anything can be drawn on it, which the helper
 * type does in its constructor.
 */
#include "dibsurface.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

using namespace pirel35;

namespace {

// Four bytes per entry, the last left at 0. Index i has grey level i, so the stretch test can read
// an index back as a grey value.
std::array<uint8_t, 1024> greyTable()
{
    std::array<uint8_t, 1024> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i) * 4] = t[size_t(i) * 4 + 1] = t[size_t(i) * 4 + 2] = uint8_t(i);
    return t;
}

struct Surface : CDibSurface {
    // The table is a temporary that is gone once this statement ends. EXPECT is used because
    // gtest's ASSERT macros return from the function and do not compile in a constructor.
    explicit Surface(int w = 20, int h = 10) { EXPECT_TRUE(Create(w, h, greyTable().data())); }
    std::set<std::pair<int, int>> set(int index = 1) const
    {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (pixel(x, y) == index)
                    s.insert({x, y});
        return s;
    }
};

using Points = std::set<std::pair<int, int>>;

} // namespace

// Rows are padded to a multiple of 4 bytes: a width of 150 gives a stride of 152, and 152 * 99 =
// 15048 bytes. A width of 400 needs no padding. The refused second Create leaves the first size in
// place.
TEST(Surface, CreateSizesRowsToWholeWordsAndRefusesTwice)
{
    const auto table = greyTable();
    CDibSurface a, b, c;
    ASSERT_TRUE(a.Create(150, 99, table.data()));
    EXPECT_EQ(a.stride(), 152);
    EXPECT_EQ(a.size(), 15048);
    EXPECT_FALSE(a.Create(10, 10, table.data()));
    EXPECT_EQ(a.width(), 150);
    ASSERT_TRUE(b.Create(400, 210, table.data()));
    EXPECT_EQ(b.stride(), 400);
    EXPECT_EQ(b.size(), 84000);
    EXPECT_FALSE(c.Create(0, 10, table.data()));
    EXPECT_FALSE(c.Create(10, 10, nullptr));
    c.FillBox({0, 0, 5, 5}, 1); // nothing to draw into
    EXPECT_FALSE(c.isCreated());
}

TEST(Surface, ALineDrawnEitherWaySetsTheSamePixels)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    // Flat, steep, rising, falling, vertical and horizontal lines, and a single point.
    for (Case c : {Case{0, 0, 3, 1}, Case{1, 1, 17, 8}, Case{2, 9, 5, 0}, Case{0, 5, 19, 4}, Case{3, 3, 3, 8},
                   Case{1, 7, 12, 7}, Case{4, 4, 4, 4}}) {
        Surface forward, backward;
        forward.DrawLine(c.x1, c.y1, c.x2, c.y2, 1);
        backward.DrawLine(c.x2, c.y2, c.x1, c.y1, 1);
        EXPECT_EQ(forward.set(), backward.set()) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_TRUE(forward.set().count({c.x1, c.y1}) && forward.set().count({c.x2, c.y2}));
    }
    Surface s;
    s.DrawLine(0, 0, 3, 1, 1);
    EXPECT_EQ(s.set(), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST(Surface, DrawingStaysInsideTheClip)
{
    Surface line;
    line.SetClip(5, 0, 10, 10);
    line.DrawLine(0, 0, 19, 9, 1); // enters at x 5, leaves after x 9
    for (auto [x, y] : line.set())
        EXPECT_TRUE(x >= 5 && x < 10);
    // The line is flatter than 45 degrees, so it sets one pixel per column, and columns 5 to 9
    // make five.
    EXPECT_EQ(line.set().size(), 5u);

    Surface frame;
    frame.SetClip(2, 2, 8, 6);
    frame.FrameBox({0, 0, 20, 10}, 3); // the outline of the visible part, on the clip edge
    EXPECT_EQ(frame.pixel(2, 2), 3);
    EXPECT_EQ(frame.pixel(7, 5), 3);
    EXPECT_EQ(frame.pixel(4, 4), 0);
    // The visible part is 6 by 4 pixels, so its outline has 2 * (6 + 4) - 4 = 16.
    EXPECT_EQ(frame.set(3).size(), 16u);

    Surface fill;
    // An index outside 0..255 draws nothing, so all 20 * 10 pixels keep index 0.
    fill.FillBox({0, 0, 20, 10}, 256);
    fill.FillBox({0, 0, 20, 10}, -1);
    EXPECT_TRUE(fill.set(0).size() == 200u);

    Surface diamond;
    diamond.DrawDiamond(0, 0); // only the lower right quarter lies inside
    // The diamond covers the pixels with |dx| + |dy| <= 3, drawn in index 5; the quarter inside
    // has 4 + 3 + 2 + 1 of them.
    EXPECT_EQ(diamond.set(5), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}}));
    Surface full;
    full.DrawDiamond(10, 5);
    EXPECT_EQ(full.set(5).size(), 1u + 3 + 5 + 7 + 5 + 3 + 1);
}

TEST(Surface, CopyBlockClipsToBothSurfacesAndRefusesOverlapOnItself)
{
    Surface src(20, 10), dst(8, 8);
    src.FillBox({0, 0, 20, 10}, 7);
    src.CopyBlock(dst, 5, 5, 0, 0, 20, 10); // cut to 3 x 3 at the destination's corner
    EXPECT_EQ(dst.set(7), (Points{{5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}}));

    Surface self;
    self.FillBox({0, 0, 4, 4}, 2);
    // Source and target share columns and rows 2 to 3, so the copy is refused and the 16 pixels
    // stay; the next target starts at column 10, clear of the source, and adds 16.
    self.CopyBlock(self, 2, 2, 0, 0, 4, 4);
    EXPECT_EQ(self.set(2).size(), 16u);
    self.CopyBlock(self, 10, 0, 0, 0, 4, 4);
    EXPECT_EQ(self.set(2).size(), 32u);
}

TEST(Surface, StretchShowsOnlyWhatTheSurfaceHas)
{
    Surface s(150, 99);
    s.FillBox({0, 0, 150, 99}, 200);
    QImage target(300, 99, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&target);
        s.StretchToDC(0, 0, 300, 99, p, 0, 0, 300, 99); // 150 columns onto a width of 150
    }
    EXPECT_EQ(qGray(target.pixel(149, 50)), 200);
    EXPECT_EQ(qGray(target.pixel(150, 50)), 0);
    s.setColor(200, 10, 10, 10); // a new colour shows at the next stretch, pixels untouched
    {
        QPainter p(&target);
        s.StretchToDC(0, 0, 150, 99, p, 0, 0, 150, 99);
    }
    EXPECT_EQ(qGray(target.pixel(0, 0)), 10);
}
