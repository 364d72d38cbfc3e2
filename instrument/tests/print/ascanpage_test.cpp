// The A-scan half of the printout: frame, trace, gates, curves, the peak
// freeze note, the measured values and the velocity block.
#include "printfixture.h"

#include <lang/library.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

using namespace dravik36;
using namespace dravik36::test;

namespace {

class AScanPage : public PrintFixture {};

// The length picks out the arms of the crosses, which are 1.6 mm long, from the scale marks, none
// of which has that length.
double length(const Seg& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }

} // namespace

TEST_F(AScanPage, FrameScaleMarksAndCrosses)
{
    // The frame spans x 20 to 170 and y 40 to 115, in mm with y growing downwards, so it is 150
    // wide and 75 high. The positions in the tests below follow from these numbers.
    Printout(d, p()).PrintAScanPage();
    ASSERT_FALSE(ops().empty());
    EXPECT_EQ(ops()[0].describe(), QStringLiteral("Box 20,40 170,115 w1 c000000"));

    // Both sides have 4 marks at fifths and 9 at tenths, hence 8 and 18, and top and bottom the
    // same. The bottom adds 49 fiftieths, and the 9 by 9 crosses have two lines each, which makes
    // 263.
    const std::vector<Seg> thin = lines(1);
    // Side fifths and tenths, top and bottom fifths and tenths, bottom fiftieths, 81 crosses.
    EXPECT_EQ(thin.size(), size_t(8 + 18 + 8 + 18 + 49 + 162));
    int crossLines = 0;
    for (const Seg& s : thin) {
        EXPECT_GE(std::min(s.x1, s.x2), 20 - 1e-9);
        EXPECT_LE(std::max(s.x1, s.x2), 170 + 1e-9);
        EXPECT_GE(std::min(s.y1, s.y2), 40 - 1e-9);
        // The bottom marks reach 2 mm below the frame, so the limit is 117 and not 115.
        EXPECT_LE(std::max(s.y1, s.y2), 117 + 1e-9);
        if (std::abs(length(s) - 1.6) < 1e-9)
            ++crossLines;
    }
    EXPECT_EQ(crossLines, 162);

    // Where a fifth, a tenth and a fiftieth fall together at the bottom, all three are drawn.
    std::vector<Seg> at50;
    // x 50 is 30 mm into the frame: the first fifth, the second tenth and the tenth fiftieth. The
    // test on y leaves out the marks at the top and the crosses in the same column.
    for (const Seg& s : thin)
        if (s.x1 == 50 && s.x2 == 50 && std::max(s.y1, s.y2) > 115)
            at50.push_back(s);
    ASSERT_EQ(at50.size(), 3u);
    expectSeg(at50[0], 50, 117, 50, 113.5);
    expectSeg(at50[1], 50, 116.5, 50, 114);
    expectSeg(at50[2], 50, 115, 50, 116);

    // A cross at the first grid point, and the side marks at a fifth.
    const auto has = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(thin.begin(), thin.end(), [&](const Seg& s) {
            return std::abs(s.x1 - x1) < 1e-9 && std::abs(s.y1 - y1) < 1e-9 && std::abs(s.x2 - x2) < 1e-9
                && std::abs(s.y2 - y2) < 1e-9;
        });
    };
    // The first grid point lies a tenth in from both edges, at 20 + 15 = 35 and 40 + 7.5 = 47.5,
    // and the arms reach 0.8 mm each way. The side marks at y 55 are a fifth down, where a tenth
    // mark of 1 mm is drawn over the fifth of 2 mm.
    EXPECT_TRUE(has(35, 46.7, 35, 48.3));
    EXPECT_TRUE(has(34.2, 47.5, 35.8, 47.5));
    EXPECT_TRUE(has(20, 55, 22, 55));
    EXPECT_TRUE(has(170, 55, 168, 55));
    EXPECT_TRUE(has(20, 55, 21, 55));
}

TEST_F(AScanPage, TraceIsCutAtTheFrameAlongItsSegments)
{
    struct Case {
        const char* what;
        float display;
        std::vector<int16_t> points; // empty: 400 zeros
        std::vector<std::array<double, 4>> segments;
    };
    // 400 points make 399 segments, and the last point lands on the right edge because the index
    // is divided by 399. Lying exactly on the lower edge counts as inside, so all of them are
    // drawn.
    std::vector<std::array<double, 4>> bottom;
    for (int k = 1; k < 400; ++k)
        bottom.push_back({(k - 1) / 399.0 * 150 + 20, 115, k / 399.0 * 150 + 20, 115});
    // A point value v is drawn at y = 115 - v / 1022 x 150, so 511 already fills the frame. The
    // peak of 1022 would lie at -35, and its flanks pass y 40 halfway, at x 57.5 and 132.5. In RF
    // the zero line is the middle, so 511 lies at 77.5 and a value of 0 at 152.5, below the frame.
    // A single point has no neighbour to be joined to.
    const Case cases[] = {
        {"peak above the frame", 0, {0, 1022, 0}, {{20, 115, 57.5, 40}, {132.5, 40, 170, 115}}},
        {"no points: along the bottom", 0, {}, bottom},
        {"no points in RF: below the frame", 3, {}, {}},
        {"RF from the middle up", 3, {511, 1022}, {{20, 77.5, 95, 40}}},
        {"a single point", 0, {300}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        d.Display = c.display;
        if (!c.points.empty()) {
            // Both bounds are inclusive, so the upper one is the count less one.
            d.m_printPoints.redim(0, int32_t(c.points.size()) - 1);
            for (size_t i = 0; i < c.points.size(); ++i)
                d.m_printPoints(int32_t(i)) = c.points[i];
        } else {
            d.m_printPoints.redim(0, 399);
        }
        Printout(d, p()).PrintTrace();
        const std::vector<Seg> got = lines();
        ASSERT_EQ(got.size(), c.segments.size());
        for (size_t i = 0; i < got.size(); ++i)
            expectSeg(got[i], c.segments[i][0], c.segments[i][1], c.segments[i][2], c.segments[i][3], 7);
    }
}

TEST_F(AScanPage, ClippedSegmentCases)
{
    struct Case {
        std::array<double, 4> in;
        std::optional<std::array<double, 4>> out;
    };
    // Just the y band from 40 to 115 cuts, and x follows along the slope. From (0, 0) to (100,
    // 200) y is twice x, so the cuts lie at x 20 and 57.5. The last case falls 7 per mm and meets
    // 115 after 65 / 7 mm. An x of 0, left of the frame, is not cut.
    const Case cases[] = {
        {{0, 120, 10, 130}, std::nullopt},                            // wholly below
        {{0, 30, 10, 20}, std::nullopt},                              // wholly above
        {{0, 115, 10, 115}, std::array<double, 4>{0, 115, 10, 115}},  // on the edge counts as inside
        {{0, 0, 100, 200}, std::array<double, 4>{20, 40, 57.5, 115}}, // across the band: cut at both edges
        {{0, 50, 10, 120}, std::array<double, 4>{0, 50, 65.0 / 7, 115}},
    };
    for (const Case& c : cases) {
        restart();
        Printout(d, p()).ClippedSegment(c.in[0], c.in[1], c.in[2], c.in[3], 40, 115);
        const std::vector<Seg> got = lines();
        if (!c.out) {
            EXPECT_TRUE(got.empty()) << c.in[1];
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        expectSeg(got[0], (*c.out)[0], (*c.out)[1], (*c.out)[2], (*c.out)[3]);
    }
}

TEST_F(AScanPage, GatesAtTheirLevelWithLettersAndEndMarks)
{
    struct Case {
        const char* what;
        float display, start, width, threshold, probeDelay, displayDelay;
        bool shown;
        double xs, xe, y;
        bool leftMark, rightMark;
        double up, down;
    };
    // At 5000 m/s a delay of 1 µs is 1 x 5000 / 2000 = 2.5 mm of path, which is why a start of 7.5
    // or 12.5 ends up where 10 does without a delay.
    d.USVelocity = 5000;
    // With the range in use here 1 mm of path is 1.5 mm on paper: a gate from 10 to 30 runs from
    // 20 + 15 = 35 to 20 + 45 = 65. A threshold of 50 % is half the height, 77.5. In RF the
    // percentage covers the upper half alone, so 0 % is at 77.5 and 100 % at 40. up and down are
    // the outer ends of the end marks, 0.5 mm above and below the gate, except that none goes
    // above the frame top.
    const Case cases[] = {
        {"inside", 0, 10, 20, 50, 0, 0, true, 35, 65, 77.5, true, true, 77, 78},
        // On the trace's path scale: the display starts (display delay - probe delay) x v / 2000 in.
        {"a probe delay moves it right", 0, 7.5, 20, 50, 1, 0, true, 35, 65, 77.5, true, true, 77, 78},
        {"a display delay moves it left", 0, 12.5, 20, 50, 0, 1, true, 35, 65, 77.5, true, true, 77, 78},
        {"equal delays leave it", 0, 10, 20, 50, 5, 5, true, 35, 65, 77.5, true, true, 77, 78},
        {"cut at the left edge", 0, -10, 20, 50, 0, 0, true, 20, 35, 77.5, false, true, 77, 78},
        {"cut at the right edge", 0, 90, 20, 50, 0, 0, true, 155, 170, 77.5, true, false, 77, 78},
        {"right of the frame", 0, 110, 10, 50, 0, 0, false, 0, 0, 0, false, false, 0, 0},
        {"left of the frame", 0, -30, 10, 50, 0, 0, false, 0, 0, 0, false, false, 0, 0},
        {"100 % on the frame top", 0, 10, 20, 100, 0, 0, true, 35, 65, 40, true, true, 40, 40.5},
        {"RF at 0 % on the middle line", 3, 10, 20, 0, 0, 0, true, 35, 65, 77.5, true, true, 77, 78},
        {"RF at 100 %", 3, 10, 20, 100, 0, 0, true, 35, 65, 40, true, true, 40, 40.5},
    };
    // The letter is printed in size 8, so its box is measured in that size. The size is set back
    // to 10 before printing, and the last check of the test expects the printer to be left at 10.
    p().setFontSize(8);
    const double tw = p().TextWidth(QStringLiteral("A"));
    const double th = p().TextHeight(QStringLiteral("A"));
    p().setFontSize(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        d.Display = c.display;
        d.ProbeDelay = c.probeDelay;
        d.DisplayDelay = c.displayDelay;
        d.GateA = {1, c.start, c.width, c.threshold, 0};
        // Gate B is off, so all that is drawn belongs to gate A and the operations can be counted.
        d.GateB.Switch = 0;
        Printout(d, p()).PrintGates();
        const std::vector<Seg> got = lines(3);
        if (!c.shown) {
            EXPECT_TRUE(ops().empty());
            continue;
        }
        // An end that is cut off by the frame gets no mark, since the gate goes on beyond it; a
        // real end gets two short lines.
        ASSERT_EQ(got.size(), size_t(1 + 2 * c.leftMark + 2 * c.rightMark));
        expectSeg(got[0], c.xs, c.y, c.xe, c.y, 3);
        size_t i = 1;
        if (c.leftMark) {
            expectSeg(got[i++], c.xs, c.y, c.xs - 0.5, c.up);
            expectSeg(got[i++], c.xs, c.y, c.xs - 0.5, c.down);
        }
        if (c.rightMark) {
            expectSeg(got[i++], c.xe, c.y, c.xe + 0.5, c.up);
            expectSeg(got[i++], c.xe, c.y, c.xe + 0.5, c.down);
        }
        const double lx = c.xs + (c.xe - c.xs - tw) / 2;
        const double ly = c.y - th / 2;
        const std::vector<gdi::DrawOp> all = ops();
        // The box and the letter are the last two operations, in that order. The box covers the
        // gate line behind the letter, and drawn later it would cover the letter as well.
        ASSERT_EQ(all.size(), got.size() + 2);
        const gdi::DrawOp& box = all[all.size() - 2];
        EXPECT_EQ(box.kind, gdi::DrawOp::Kind::FilledBox);
        EXPECT_EQ(box.color, gdi::RGB(192, 192, 192));
        EXPECT_NEAR(box.p1.x(), lx, 1e-9);
        EXPECT_NEAR(box.p1.y(), ly, 1e-9);
        EXPECT_NEAR(box.p2.x(), lx + tw, 1e-9);
        EXPECT_NEAR(box.p2.y(), ly + th, 1e-9);
        const gdi::DrawOp& letter = all.back();
        EXPECT_EQ(letter.text, QStringLiteral("A"));
        EXPECT_EQ(letter.font.Size, 8.0f);
        EXPECT_TRUE(letter.fontTransparent);
        EXPECT_NEAR(letter.p1.x(), lx, 1e-9);
        EXPECT_NEAR(letter.p1.y(), ly, 1e-9);
    }
    EXPECT_EQ(p().FontSize(), 10.0f);
}

TEST_F(AScanPage, GateBIsDrawnWithItsOwnLetter)
{
    // Start 40 and width 20 run from 20 + 60 = 80 to 110, and 20 % of 75 mm puts the line at 115 -
    // 15 = 100. Five lines are the gate and two marks at both ends, so gate A adds nothing.
    d.GateB = {1, 40, 20, 20, 0};
    Printout(d, p()).PrintGates();
    ASSERT_EQ(lines(3).size(), 5u);
    expectSeg(lines(3)[0], 80, 100, 110, 100);
    EXPECT_EQ(texts().at(0).text, QStringLiteral("B"));
}

TEST_F(AScanPage, CurvesWithTheirCompanions)
{
    struct Case {
        const char* what;
        float mode, points, curve, display;
        int16_t dac;
        std::vector<int> levels; // the level of each curve drawn, in drawing order
    };
    // The same scale as the trace, 1022 being twice the frame height.
    const auto y = [](int v) { return 115 - v / 1022.0 * 150; };
    // A band adds one curve above and one below by the factor 10^(dB / 20): 2 dB is 1.259, so 300
    // gives 378 and 238, and 14 dB is 5.01, so 100 gives 501 and 20. In RF the two companions lie
    // half the level, 150, on either side of 256, at 406 and 106. A curve needs at least two
    // recorded points.
    const Case cases[] = {
        {"DAC alone", 1, 2, 1, 0, 300, {300}},
        {"band of 2 dB", 1, 2, 2, 0, 300, {300, 378, 238}},
        {"DGS band of 14 dB", 4, 5, 8, 0, 100, {100, 501, 20}},
        {"update", 3, 2, 0, 0, 300, {300}},
        {"RF: mirrored about the middle, no band", 3, 5, 5, 3, 300, {300, 406, 106}},
        {"TCG draws no curve", 2, 5, 2, 0, 300, {}},
        {"one point draws no curve", 1, 1, 2, 0, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        d.DacMode = c.mode;
        d.DacPoints = c.points;
        d.DacCurve = c.curve;
        d.Display = c.display;
        // A constant array makes the curves level lines, so that one y describes a whole curve.
        d.DacArray.fill(c.dac);
        Printout(d, p()).PrintCurves();
        const std::vector<Seg> got = lines();
        // The curves follow one another in blocks of 399 segments, so curve k starts at 399 x k.
        // The first and the last segment of the block show that it spans the frame from 20 to 170.
        ASSERT_EQ(got.size(), 399 * c.levels.size());
        for (size_t k = 0; k < c.levels.size(); ++k) {
            const double level = y(c.levels[k]);
            expectSeg(got[399 * k], 20, level, 1 / 399.0 * 150 + 20, level, 3);
            expectSeg(got[399 * k + 398], 398 / 399.0 * 150 + 20, level, 170, level, 3);
        }
    }
}

TEST_F(AScanPage, PeakFreezeNoteEndsAtTheFrameEdge)
{
    // Nothing is printed while the peak freeze is off, which is checked before the switch is set.
    Printout(d, p()).PrintPeakFreezeNote();
    EXPECT_TRUE(texts().empty());
    d.PeakFreezeActive = true;
    Printout(d, p()).PrintPeakFreezeNote();
    ASSERT_EQ(texts().size(), 1u);
    const TextAt note = texts()[0];
    EXPECT_EQ(note.text, QStringLiteral("Freeze Peak Mode"));
    // The note is right-aligned, so its x depends on the font; adding the measured width gives the
    // fixed edge at 170. It stands 1 mm below the frame.
    EXPECT_NEAR(note.x + p().TextWidth(note.text), 170, 1e-9);
    EXPECT_NEAR(note.y, 116, 1e-9);
}

// --- the measured values -----------------------------------------------

namespace {

class MeasList : public PrintFixture {
protected:
    // Sets the value and the flag together, as a flag other than 0 keeps the value from being
    // printed. The number is the index in the list of measured values.
    void set(int number, float value, int32_t flag = 0) { d.Measurements[size_t(number)] = {value, flag}; }
};

} // namespace

TEST_F(MeasList, GateAColumnWithUnitsAndDecimals)
{
    d.GateA.Switch = 1;
    d.Range = 50;
    set(1, 12);
    set(2, 12.35f);
    set(3, 12.04f);
    set(4, 45.6f);
    set(5, -3.46f);
    set(6, 80.4f);
    // Kept in a variable, because listTop() is asked after the printing.
    Printout out(d, p());
    out.PrintMeasList(20, 120);
    // Each quantity has its own form: times two decimals, lengths one at this range with a closing
    // zero dropped (12.04 becomes 12), amplitudes in dB always one, and heights in % none.
    const QStringList expected = {QStringLiteral("T(A) = 12.00 µs"), QStringLiteral("s(A) = 12.4 mm"),
                                  QStringLiteral("t(A) = 12 mm"),     QStringLiteral("a(A) = 45.6 mm"),
                                  QStringLiteral("V(A) = -3.5 dB"),   QStringLiteral("H(A) = 80 %")};
    EXPECT_EQ(rows(), expected);
    const double h = lineHeight();
    for (size_t i = 0; i < texts().size(); ++i) {
        EXPECT_NEAR(texts()[i].x, 20, 1e-9);
        EXPECT_NEAR(texts()[i].y, 120 + double(i) * h, 1e-6);
    }
    // Six lines and a gap of 5 mm lead to the place where the next part of the page can start.
    EXPECT_NEAR(out.listTop(), 120 + 6 * h + 5, 1e-4);
}

TEST_F(MeasList, LengthDecimalsFollowTheUnitAndTheRange)
{
    struct Case {
        float range, unitFactor;
        const char* unit;
        float value;
        const char* line;
    };
    // The unit decides before the range: inches have three decimals, and mm have two below a range
    // of 20 and one from 20 on.
    const Case cases[] = {
        {19.9f, 1, "mm", 12.35f, "s(A) = 12.35 mm"},
        {20, 1, "mm", 12.35f, "s(A) = 12.4 mm"},
        {2, 25.4f, "in", 0.4856f, "s(A) = 0.486 in"},
        {100, 1, "mm", 12.04f, "s(A) = 12 mm"},
        {19.9f, 1, "mm", 12.125f, "s(A) = 12.12 mm"}, // an exact half goes to the even digit
    };
    d.GateA.Switch = 1;
    for (const Case& c : cases) {
        restart();
        d.Range = c.range;
        d.UnitFactor = c.unitFactor;
        d.UnitText = QString::fromLatin1(c.unit);
        set(2, c.value);
        Printout(d, p()).PrintMeasList(20, 120);
        EXPECT_EQ(rows(), QStringList{QString::fromUtf8(c.line)});
    }
}

TEST_F(MeasList, FlagsSayWhyAndValuesWithoutLineLeaveNoGap)
{
    d.GateA.Switch = 1;
    set(1, 1, 1);
    set(2, 2, 2);
    set(3, 3, 3);
    set(4, 4, 4);
    set(5, 1.25f, 0);
    set(6, 0, 5);
    Printout(d, p()).PrintMeasList(20, 120);
    // Flags 1 and 2 print a reason after a colon in place of the value. Flags 3, 4 and 5 print no
    // line at all, so V, the fifth value, moves up to the third line.
    const QStringList expected = {QStringLiteral("T(A): <Threshold"), QStringLiteral("s(A): >200%"),
                                  QStringLiteral("V(A) = 1.3 dB")};
    EXPECT_EQ(rows(), expected);
    EXPECT_NEAR(texts()[2].y, 120 + 2 * lineHeight(), 1e-6);
}

TEST_F(MeasList, ColumnsFollowTheGateSwitchesAndTheCurve)
{
    for (int n = 1; n <= 19; ++n)
        set(n, 1.5f);
    set(14, 0, 1);

    // Gate B alone takes the first place and there are no differences.
    d.GateB.Switch = 1;
    Printout(d, p()).PrintMeasList(20, 120);
    ASSERT_EQ(texts().size(), 6u);
    EXPECT_EQ(texts()[0].text, QStringLiteral("T(B) = 1.50 µs"));
    EXPECT_NEAR(texts()[0].x, 20, 1e-9);

    // Both gates with a DAC curve: curve lines, then the differences at x 90.
    restart();
    d.GateA.Switch = 1;
    d.DacMode = 1;
    d.DacPoints = 3;
    Printout(d, p()).PrintMeasList(20, 120);
    // rows() joins the texts of one line with a bar. The columns start at x 20, 55 and 90. The
    // sign Δ is a text of its own in another font, hence the extra bars, and the line for H has no
    // difference. The last line is there because of the DAC curve.
    const QStringList expected = {
        QStringLiteral("T(A) = 1.50 µs|T(B) = 1.50 µs|Δ|T = 1.50 µs"),
        QStringLiteral("s(A) = 1.5 mm|s(B) = 1.5 mm|Δ|s: <Threshold"),
        QStringLiteral("t(A) = 1.5 mm|t(B) = 1.5 mm|Δ|t = 1.5 mm"),
        QStringLiteral("a(A) = 1.5 mm|a(B) = 1.5 mm|Δ|a = 1.5 mm"),
        QStringLiteral("V(A) = 1.5 dB|V(B) = 1.5 dB|Δ|V = 1.5 dB"),
        QStringLiteral("H(A) = 2 %|H(B) = 2 %"),
        QStringLiteral("Δ|VC(A) = 1.5 dB|Δ|VC(B) = 1.5 dB"),
    };
    EXPECT_EQ(rows(), expected);
    const std::optional<TextAt> delta = text(QStringLiteral("Δ"));
    ASSERT_TRUE(delta);
    EXPECT_EQ(delta->face, QStringLiteral("Symbol"));
    EXPECT_EQ(delta->size, 10.0f);
    EXPECT_NEAR(text(QStringLiteral("T(B) = 1.50 µs"))->x, 55, 1e-9);
    p().setFontName(QStringLiteral("Symbol"));
    // In the Symbol font the letter D is the Greek capital delta, so its width is measured as a D
    // in that font, and the rest of the line starts right behind it.
    const double deltaWidth = p().TextWidth(QStringLiteral("D"));
    p().setFontName(QStringLiteral("Times New Roman"));
    EXPECT_NEAR(text(QStringLiteral("T = 1.50 µs"))->x, 90 + deltaWidth, 1e-9);
    EXPECT_EQ(p().FontName(), QStringLiteral("Times New Roman"));

    // TCG: no curve lines even with points recorded.
    restart();
    d.DacMode = 2;
    Printout(d, p()).PrintMeasList(20, 120);
    EXPECT_FALSE(hasText(QStringLiteral("VC(A) = 1.5 dB")));
}

TEST_F(MeasList, BothGatesOffPrintNothingAndKeepTheListTop)
{
    Printout out(d, p());
    out.PrintMeasList(20, 120);
    EXPECT_TRUE(ops().empty());
    // The gap of 5 mm is added even with no line printed: 120 + 5.
    EXPECT_EQ(out.listTop(), 125.0f);
}

// --- the velocity and delta-s block --------------------------------------

namespace {

class VelocityBlock : public PrintFixture {
protected:
    double symbolWidth(const QString& s)
    {
        // The font is set back afterwards, since the callers go on to measure ordinary text, which
        // would otherwise come out in Symbol widths.
        p().setFontName(QStringLiteral("Symbol"));
        const double w = p().TextWidth(s);
        p().setFontName(QStringLiteral("Times New Roman"));
        return w;
    }
    // The frame's four lines: left x, top, width, height.
    std::array<double, 4> frame() const
    {
        // Relies on the order of drawing: the first line is the top edge and gives the corner and
        // the width, the second is upright and gives the height.
        const std::vector<Seg> l = lines(1);
        EXPECT_EQ(l.size(), 4u);
        // EXPECT does not stop the function, so without this return a wrong count would lead to
        // reading past the end of the list.
        if (l.size() != 4)
            return {};
        return {l[0].x1, l[0].y1, l[0].x2 - l[0].x1, l[1].y2 - l[1].y1};
    }
};

} // namespace

TEST_F(VelocityBlock, TwoLinesRightAlignedInTheirFrame)
{
    d.DeltaSVelocity = 3230;
    d.DeltaSText = QStringLiteral("12.3 mm");
    // A width unlike the frame's own 1, so that the check below can tell whether the block puts
    // back the width it found.
    p().setDrawWidth(3);
    Printout out(d, p());
    out.PrintVelocityBlock(20, 40);

    const QString m = QStringLiteral("US Velocity1 = 3230 m/s");
    // The 6 mm are 2 above the first line, 2 between the lines and 2 below the second. The 4 mm in
    // the width are 2 on both sides of the wider line.
    const double h = p().TextHeight(d.DeltaSText) + p().TextHeight(m) + 6;
    const double w = std::max(symbolWidth(QStringLiteral("D")) + p().TextWidth(QStringLiteral("s = 12.3 mm")),
                              p().TextWidth(m)) + 4;
    const auto [lx, top, fw, fh] = frame();
    EXPECT_NEAR(lx, 170 - w, 1e-9);
    // 5 mm below the lower edge of the frame, which is at 115. The list top then lies another 5 mm
    // below the block, at 120 + h + 5.
    EXPECT_NEAR(top, 120, 1e-9);
    EXPECT_NEAR(fw, w, 1e-9);
    EXPECT_NEAR(fh, h, 1e-9);
    EXPECT_NEAR(out.listTop(), 125 + h, 1e-4);
    EXPECT_EQ(p().DrawWidth(), 3);

    const std::vector<TextAt> t = texts();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].text, QStringLiteral("US Velocity"));
    EXPECT_NEAR(t[0].x, lx + 2, 1e-9);
    EXPECT_NEAR(t[0].y, 122, 1e-9);
    EXPECT_EQ(t[1].text, QStringLiteral("1"));
    EXPECT_EQ(t[1].size, 8.0f);
    // The index 1 is smaller and 3 mm lower than the words around it, so the velocity line
    // consists of three texts.
    EXPECT_NEAR(t[1].y, 125, 1e-9);
    EXPECT_EQ(t[2].text, QStringLiteral(" = 3230 m/s"));
    EXPECT_NEAR(t[2].y, 122, 1e-9);
    EXPECT_EQ(t[3].text, QStringLiteral("Δ"));
    EXPECT_EQ(t[3].face, QStringLiteral("Symbol"));
    EXPECT_NEAR(t[3].x, lx + 2, 1e-9);
    EXPECT_NEAR(t[3].y, 122 + lineHeight() + 2, 1e-6);
    EXPECT_EQ(t[4].text, QStringLiteral("s = 12.3 mm"));
}

TEST_F(VelocityBlock, FrameHoldsTheDeltaLineWhenItIsTheWider)
{
    d.DeltaSVelocity = 1;
    const QString m = QStringLiteral("US Velocity1 = 1 m/s");
    // A result narrower than the velocity line that, with "Δs = " before it, is wider.
    for (int n = 1; n < 40 && d.DeltaSText.isEmpty(); ++n) {
        const QString candidate = QString(n, u'9') + QStringLiteral(" mm");
        if (p().TextWidth(candidate) < p().TextWidth(m)
            && symbolWidth(QStringLiteral("D")) + p().TextWidth(QStringLiteral("s = ") + candidate) > p().TextWidth(m))
            d.DeltaSText = candidate;
    }
    // Without a match the block would be printed with an empty result, and the checks below would
    // no longer test this case.
    ASSERT_FALSE(d.DeltaSText.isEmpty());
    Printout(d, p()).PrintVelocityBlock(20, 40);
    const auto [lx, top, fw, fh] = frame();
    const TextAt last = texts().back();
    // The text and its 2 mm margin end exactly at the right edge, so the second line does not
    // stick out of its frame.
    EXPECT_NEAR(last.x + p().TextWidth(last.text) + 2, 170, 1e-9);
    EXPECT_NEAR(lx + fw, 170, 1e-9);
}

TEST_F(VelocityBlock, LabelAndUnitFromLanguageAndUnitSystem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a language file and loads it. The file is closed first, so that its content is on
    // disk when the library reads it.
    const auto library = [&](const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        return lang::LoadLibrary(f.fileName());
    };
    struct Case {
        lang::Handle language;
        const char* unit;
        const char* label;
        const char* value;
    };
    // Handle 0 means no language library and gives the English label. From a library the blanks
    // around entry 223 and its closing equals sign are removed, because the index 1 and a fresh "
    // = " follow the label. The unit changes the text from m/s to in/ms but not the number.
    const Case cases[] = {
        {0, "mm", "US Velocity", " = 0.5 m/s"},
        {library(QStringLiteral("a.lng"), "223\t  Schallgeschw. = \n"), "in", "Schallgeschw.", " = 0.5 in/ms"},
        {library(QStringLiteral("b.lng"), "223\t Velocity \n"), "mm", "Velocity", " = 0.5 m/s"},
    };
    d.DeltaSVelocity = 0.5f;
    d.DeltaSText = QStringLiteral("<Threshold");
    for (const Case& c : cases) {
        restart();
        d.MultilanguageID = c.language;
        d.UnitText = QString::fromLatin1(c.unit);
        Printout(d, p()).PrintVelocityBlock(20, 40);
        const std::vector<TextAt> t = texts();
        ASSERT_EQ(t.size(), 5u);
        EXPECT_EQ(t[0].text, QString::fromLatin1(c.label));
        EXPECT_EQ(t[2].text, QString::fromLatin1(c.value));
        EXPECT_EQ(t[4].text, QStringLiteral("s = <Threshold"));
        if (c.language)
            lang::FreeLibrary(c.language);
    }
}

TEST_F(AScanPage, PageOrderBelowTheFrame)
{
    d.DeltaSDialogOpen = true;
    d.DeltaSVelocity = 3230;
    d.DeltaSText = QStringLiteral("12.3 mm");
    d.GateA = {1, 10, 20, 50, 0};
    d.Measurements[1] = {12, 0};
    d.PeakFreezeActive = true;
    Printout out(d, p());
    out.PrintAScanPage();
    // Velocity block, measured values, then trace (w7), gates, note.
    const std::vector<TextAt> t = texts();
    ASSERT_GE(t.size(), 8u);
    // The velocity block takes texts 0 to 4, so the measured value is number 5. One value is set
    // and prints one line, which puts the gate letter at 6 and the note at 7.
    EXPECT_EQ(t[0].text, QStringLiteral("US Velocity"));
    EXPECT_EQ(t[5].text, QStringLiteral("T(A) = 12.00 µs"));
    EXPECT_EQ(t[6].text, QStringLiteral("A"));
    EXPECT_EQ(t[7].text, QStringLiteral("Freeze Peak Mode"));
    EXPECT_EQ(lines(7).size(), 399u);
    EXPECT_GT(out.listTop(), 125.0f);
    // The trace and the gates use widths 7 and 3, so a width of 1 shows that the page puts the
    // printer's line width back.
    EXPECT_EQ(p().DrawWidth(), 1);
}
