/*
 * Checks the two region builders, gdi::bandRegion and gdi::rectsRegion, against the region Qt
 * itself gives when the same rectangles are added to a QRegion one after another. Equality is
 * asked twice: of the pixels covered, and of the list of rectangles in its order. Fixed cases come
 * first, then random ones whose constant seeds repeat the same input on every run.
 */
#include "gdi/bandregion.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using gdi::ColumnBand;

namespace {

// What the bands cover, one rectangle at a time.
QRegion unionOf(const std::vector<ColumnBand>& bands, const QRect& clip)
{
    QRegion r;
    // Both ends of a band are inclusive, so rows 5 to 9 are five rows. An inverted band must be
    // skipped, since QRect's & takes reversed edges as if they were swapped: top 10 with bottom -1
    // would otherwise cover rows.
    for (const ColumnBand& b : bands)
        if (b.left <= b.right && b.top <= b.bottom)
            r += QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)) & clip;
    return r;
}

void expectSameRegion(const std::vector<ColumnBand>& bands, const QRect& clip, const char* what)
{
    const QRegion expected = unionOf(bands, clip), got = gdi::bandRegion(bands, clip);
    // The same pixels, and the same rectangles a repaint is given.
    EXPECT_EQ(QRegion(got).xored(expected), QRegion()) << what;
    // The loop below tests only got's end, so the counts must agree first or expected could be
    // read past its last rectangle.
    ASSERT_EQ(got.rectCount(), expected.rectCount()) << what;
    for (auto a = got.begin(), b = expected.begin(); a != got.end(); ++a, ++b)
        EXPECT_EQ(*a, *b) << what;
}

} // namespace

TEST(BandRegion, CoversWhatTheBandsCoverInTheRectanglesAUnionGives)
{
    const QRect clip(0, 0, 200, 150);
    // A band's four numbers are left, right, top and bottom.
    const struct {
        const char* what;
        std::vector<ColumnBand> bands;
    } cases[] = {
        {"none", {}},
        {"all empty", {{0, 24, 10, -1}, {25, 49, 150, -1}}},
        {"one", {{25, 49, 3, 40}}},
        {"neighbours over the same rows", {{0, 24, 5, 9}, {25, 49, 5, 9}, {50, 74, 5, 9}}},
        {"a step up and down", {{0, 24, 50, 60}, {25, 49, 10, 60}, {50, 74, 50, 80}}},
        {"apart, the same rows", {{0, 24, 5, 9}, {50, 74, 5, 9}}},
        {"touching only at a corner", {{0, 24, 0, 9}, {25, 49, 10, 19}}},
        {"beyond the clip", {{-10, 24, -5, 20}, {175, 199, 140, 400}, {200, 224, 0, 10}}},
        {"a gap between rows", {{0, 24, 0, 5}, {25, 49, 20, 30}, {50, 74, 0, 5}}},
    };
    for (const auto& c : cases)
        expectSameRegion(c.bands, clip, c.what);
}

TEST(BandRegion, LinesOfRandomTracesGiveTheUnionsRegion)
{
    std::mt19937 random(174);
    for (int round = 0; round < 500; ++round) {
        // Now and then a clip above and left of the origin, and many narrow bands.
        const QRect clip = round % 2 ? QRect(-40, -30, 206, 150) : QRect(3, 7, 206, 150);
        // Such a round has 60 to 139 bands of 1 to 3 columns, so the later ones can lie beyond the
        // clip's 206 columns.
        const bool many = round % 5 == 0;
        const int width = many ? 1 + int(random() % 3) : 1 + int(random() % 40);
        const int count = many ? 60 + int(random() % 80) : 1 + int(random() % 16);
        std::vector<ColumnBand> bands;
        for (int i = 0; i < count; ++i) {
            // The bottom is top + height: height 0 still gives one row, and -5 to -1 give an empty
            // band.
            const int top = clip.top() + int(random() % 170) - 10, height = int(random() % 60) - 5;
            // Now and then a band over the rows of the one before it.
            const bool same = i > 0 && random() % 4 == 0;
            bands.push_back({clip.left() + i * width, clip.left() + (i + 1) * width - 1,
                             same ? bands.back().top : top, same ? bands.back().bottom : top + height});
        }
        expectSameRegion(bands, clip, "random");
        if (HasFailure())
            return;
    }
}

TEST(BandRegion, FewRectanglesGiveTheUnionsRegion)
{
    std::mt19937 random(175);
    for (int round = 0; round < 2000; ++round) {
        std::vector<QRect> rects;
        const int count = int(random() % 5);
        for (int i = 0; i < count; ++i)
            rects.emplace_back(int(random() % 60), int(random() % 60), int(random() % 5), int(random() % 5));
        // Two such rectangles alone, say rows 10 to 12 over rows 13 to 15, must come out as one.
        if (round % 3 == 0 && count > 1) // one right under another, as wide
            rects[1] = rects[0].translated(0, rects[0].height());
        QRegion expected;
        for (const QRect& r : rects)
            expected += r;
        const QRegion got = gdi::rectsRegion(rects);
        ASSERT_EQ(QRegion(got).xored(expected), QRegion()) << round;
        ASSERT_EQ(got.rectCount(), expected.rectCount()) << round;
        for (auto a = got.begin(), b = expected.begin(); a != got.end(); ++a, ++b)
            ASSERT_EQ(*a, *b) << round;
    }
}
