// The kept picture of a scan and the block reader's counts: painted record by record the picture equals the one
// drawn whole, it is drawn whole only when geometry, look or records change under it, and counts past a block
// are refused.
#include <outside/volumeimaging/views.h>

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace volumeimaging;

namespace {

// Stacks the two views with a margin around them. The corners are inclusive: at 300 x 200 the top
// view runs from (4, 4) to (295, 96) and the side view from (4, 104) to (295, 195).
ViewGeometry geometryAt(QSize size, Extent e = {100, -20, 20, 10, true})
{
    ViewGeometry g(size, e);
    const int h = size.height();
    g.place(View::Top, QRect(QPoint(4, 4), QPoint(size.width() - 5, h / 2 - 4)));
    g.place(View::Side, QRect(QPoint(4, h / 2 + 4), QPoint(size.width() - 5, h - 5)));
    return g;
}

// The middle byte falls by 15 a level, from 255 to 75, so no two levels share a colour; `shift`
// moves the low byte and so changes every level at once.
Look palette(int shift = 0)
{
    Look look;
    for (int i = 0; i < kLevels; ++i)
        look.colors[size_t(i)] = uint32_t((20 * i + shift) % 256) | uint32_t(255 - 15 * i) << 8 | 0x400000;
    return look;
}

const Backdrop band = [](QPainter& p, const ViewGeometry& g) {
    const QRect top = g.rect(View::Top);
    p.fillRect(QRect(QPoint(top.left(), g.topPixel(0, -5).y()), QPoint(top.right(), g.topPixel(0, 5).y())),
               QColor(235, 235, 235));
};

// A recording whose ticks and indications interleave, with a tick on an indication's pixel after it.
Recording sample(int ticks)
{
    Recording r;
    for (int i = 0; i < ticks; ++i) {
        // X swings within 15 either side of the weld, inside the default extent of 20, while L
        // passes its end of 100 once there are more than 201 ticks.
        const float l = 0.5f * float(i), x = 15 * std::sin(float(i) / 9);
        r.ticks.push_back({l, x, 0, 0, int16_t(i % 11 != 0), -1, {}});
        // Each indication lies 1 ahead of its tick in L, where the track arrives two ticks later.
        // Tick 3, at L 1.5, gives one at L 2.5 with depth 3 and level 3.
        if (i % 7 == 3)
            r.indications.push_back({l + 1, x, float(i % 10), int16_t(i % 13)});
    }
    r.indications.push_back({50, 0, 5, 4});
    r.ticks.push_back({50, 0, 0, 0, 1, -1, {}});
    return r;
}

TEST(ScanPainter, PaintedRecordByRecordEqualsTheWholeDrawing)
{
    const ViewGeometry g = geometryAt({300, 200});
    Look look = palette();
    look.noiseCheck = true;
    const Recording all = sample(240);

    ScanPainter growing;
    Recording r;
    size_t t = 0, d = 0;
    // Records arrive in the order sample() made them: ticks, and an indication now and then.
    while (t < all.ticks.size() || d < all.indications.size()) {
        if (t < all.ticks.size())
            r.ticks.push_back(all.ticks[t++]);
        // An indication is due once the track is within 1 of it, which is the very tick sample()
        // made it with. The last one, at L 50, is thus added long before the closing tick at the
        // same place, which has to be painted over it.
        if (d < all.indications.size() && (t >= all.ticks.size() || all.indications[d].l <= r.ticks.back().l + 1))
            r.indications.push_back(all.indications[d++]);
        growing.picture(g, look, r, band);
    }
    ScanPainter whole;
    EXPECT_EQ(growing.picture(g, look, r, band), whole.picture(g, look, r, band));
    // The one whole drawing is the first call's; the later calls, and the one just above with
    // nothing new, added none.
    EXPECT_EQ(growing.wholeDraws(), 1);
    // The indication stays over the tick painted on it afterwards.
    EXPECT_EQ(growing.picture(g, look, r, band).pixel(g.topPixel(50, 0)), levelColour(look, 4));
}

// Each case first shows that an added tick costs no whole drawing, then that its one change costs
// exactly one, with the same result as a painter that has kept nothing.
TEST(ScanPainter, DrawsWholeOnlyWhenGeometryLookOrRecordsChange)
{
    Recording r = sample(60);
    const ViewGeometry g = geometryAt({300, 200});
    const Look look = palette();
    struct Case {
        const char* what;
        ViewGeometry g;
        Look look;
        bool clear;
    };
    Look filtered = look;
    // Keeps levels 0 to 2 only, so the sample's closing indication of level 4 goes from the
    // picture.
    filtered.filtration = 3;
    Look recoloured = palette(90);
    Look black = look;
    black.patternBlack = true;
    const Case cases[] = {
        {"filtration", g, filtered, false}, {"palette", g, recoloured, false}, {"pattern colour", g, black, false},
        {"size", geometryAt({400, 240}), look, false},
        {"extent", geometryAt({300, 200}, {200, -20, 20, 10, true}), look, false},
        {"records cleared", g, look, true},
    };
    for (const Case& c : cases) {
        ScanPainter p;
        p.picture(g, look, r, band);
        // `r` keeps this tick for the following cases; that does no harm, as each starts with a
        // new painter.
        r.ticks.push_back({1, 1, 0, 0, 1, -1, {}});
        p.picture(g, look, r, band);
        EXPECT_EQ(p.wholeDraws(), 1) << c.what;
        // Cleared in a copy, so `r` still has its records.
        Recording changed = r;
        if (c.clear)
            changed.clearImage();
        const QImage after = p.picture(c.g, c.look, changed, band);
        EXPECT_EQ(p.wholeDraws(), 2) << c.what;
        ScanPainter fresh;
        EXPECT_EQ(after, fresh.picture(c.g, c.look, changed, band)) << c.what;
    }
    ScanPainter p;
    p.picture(g, look, r, band);
    // Nothing the picture depends on has changed, so the second whole drawing can only come from
    // forget().
    p.forget();
    p.picture(g, look, r, band);
    EXPECT_EQ(p.wholeDraws(), 2) << "forget";
}

TEST(ScanPainter, AnExtentThatCannotBeDrawnGivesEmptyFrames)
{
    const Recording r = sample(30);
    const ViewGeometry g = geometryAt({300, 200}, {0, 0, 0, 0, false});
    ScanPainter p;
    const QImage img = p.picture(g, palette(), r, band);
    // All white means that the band is missing as well as the records, for its grey would show
    // here.
    const QRect top = g.rect(View::Top);
    for (int y = top.top(); y <= top.bottom(); ++y)
        for (int x = top.left(); x <= top.right(); ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    // The pixel just outside the view's corner, (3, 3), is black: the frame is still drawn.
    EXPECT_EQ(img.pixel(top.left() - 1, top.top() - 1), qRgb(0, 0, 0));
}

TEST(BlockReader, ACountIsCheckedAgainstTheBytesLeft)
{
    struct Case {
        uint64_t count;
        qsizetype recordBytes;
        bool fits;
    };
    const QByteArray bytes(28, '\0');
    // 28 bytes hold two records of 14 but not three. The largest 64-bit count must be refused too,
    // and a record size of 0 is refused rather than divided by.
    for (const Case& c : {Case{2, 14, true}, Case{3, 14, false}, Case{0, 14, true}, Case{0xFFFFFFFFull, 14, false},
                          Case{0xFFFFFFFFFFFFFFFFull, 1, false}, Case{28, 1, true}, Case{1, 0, false}}) {
        BlockReader r(bytes);
        EXPECT_EQ(r.fits(c.count, c.recordBytes), c.fits) << c.count << " x " << c.recordBytes;
    }
    BlockReader r(bytes);
    uint32_t v = 0;
    // Seven reads of 4 bytes use up all 28.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(r.u32(v));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.u16(reinterpret_cast<uint16_t&>(v))) << "nothing is read past the end";
}

} // namespace
