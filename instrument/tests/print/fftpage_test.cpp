// The FFT page: the spectrum across the frequency window, the mark pictures
// and the box with the gated signal.
#include "printfixture.h"

#include "../../print/markicons.h"

using namespace dravik36;
using namespace dravik36::test;

namespace {

// Prepares print data for the FFT display and checks the drawing operations that Printout records
// on the page. Neighbouring spectrum bins differ by 7, wrapping at 200, so a line drawn from the
// wrong bin misses its expected height. The 300 signal points stay zero unless a test replaces
// them.
class FFTPage : public PrintFixture {
protected:
    FFTPage()
    {
        d.Display = 4;
        d.HighFFTMax = 1023; // bin i is i MHz
        for (size_t i = 0; i < d.m_fftSpectrum.size(); ++i)
            d.m_fftSpectrum[i] = int16_t((i * 7) % 200);
        d.m_printPoints.redim(0, 299);
    }
    double s(int i) const { return d.m_fftSpectrum[size_t(i)]; }
    // Height on paper of a spectrum value: the frame spans 40 to 115, so each of 200 levels takes
    // 0.375. The value 199 lies on the top edge at 40, and 0 lies at 114.625.
    static double y(double v) { return 40 + (199 - v) * 0.375; }
};

} // namespace

TEST_F(FFTPage, SpectrumFillsTheFrameFromLowToHigh)
{
    struct Case {
        const char* what;
        float lo, hi;
        int firstBin, lastBin; // bins drawn between the two ends
        double start, end;     // values at the frame edges
    };
    // Halves round to the even bin: 100.5 goes to 100, so the start is interpolated between values
    // 100 and 107 to 103.5, while 101.5 goes to 102 and takes that bin's value, 114. At the high
    // edge 110.7 lies between values 170 and 177, which gives 174.9.
    const Case cases[] = {
        {"low edge between bins, rounded down: interpolated", 100.5f, 110, 101, 110, s(100) + 0.5 * (s(101) - s(100)),
         s(110)},
        {"low edge rounded up: the bin's own value", 101.5f, 110, 103, 110, s(102), s(110)},
        {"up to the last bin", 1000, 1023, 1001, 1022, s(1000), s(1023)},
        {"high edge between bins: interpolated, nothing past the frame", 100, 110.7f, 101, 110,
         s(100), s(110) + 0.7 * (s(111) - s(110))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        d.LowFFT = c.lo;
        d.HighFFT = c.hi;
        Printout(d, p()).PrintFFTPage();
        const std::vector<gdi::DrawOp> all = ops();
        ASSERT_FALSE(all.empty());
        // A single point at the left edge sets the position from which the first line starts.
        EXPECT_EQ(all[0].kind, gdi::DrawOp::Kind::Point);
        EXPECT_EQ(all[0].drawWidth, 5);
        EXPECT_NEAR(all[0].p1.x(), 20, 1e-9);
        EXPECT_NEAR(all[0].p1.y(), y(c.start), 1e-9);

        const std::vector<Seg> spectrum = lines(5);
        // One line per bin plus a closing one to the right edge: bins 101 to 110 give 11 lines.
        // When the high edge falls exactly on the last bin drawn, the closing line has no length.
        ASSERT_EQ(spectrum.size(), size_t(c.lastBin - c.firstBin + 2));
        for (int i = c.firstBin; i <= c.lastBin; ++i) {
            const Seg& l = spectrum[size_t(i - c.firstBin)];
            EXPECT_NEAR(l.x2, 150.0f / (c.hi - c.lo) * (i - double(c.lo)) + 20, 1e-4) << i;
            EXPECT_NEAR(l.y2, y(s(i)), 1e-9) << i;
        }
        const Seg& last = spectrum.back();
        EXPECT_NEAR(last.x2, 170, 1e-9);
        // Looser than the other heights because an edge such as 110.7 has no exact float value,
        // and the interpolation carries that error along.
        EXPECT_NEAR(last.y2, y(c.end), 1e-3);
        for (const Seg& l : spectrum)
            EXPECT_LE(l.x2, 170 + 1e-9);
    }
}

TEST_F(FFTPage, MarksAreDiscsAtTheirSpectrumPosition)
{
    d.LowFFT = 0;
    d.HighFFT = 10;
    // The other marks are left as they were, so exactly one picture is expected.
    d.m_fftMarks[2] = {5, 208, 100};
    Printout(d, p()).PrintFFTPage();
    std::vector<gdi::DrawOp> pictures;
    for (const gdi::DrawOp& op : ops())
        if (op.kind == gdi::DrawOp::Kind::Picture)
            pictures.push_back(op);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture's corner lies 8 units left of and above the mark in screen units: 208 becomes
    // 200 of 399 across, and 100 becomes 92 of 200 down, which is 74.5 on paper.
    EXPECT_NEAR(pictures[0].dest.x(), 200 / 399.0 * 150 + 20, 1e-5);
    EXPECT_NEAR(pictures[0].dest.y(), 92 / 200.0 * 75 + 40, 1e-5);
    EXPECT_NEAR(pictures[0].dest.width(), 12, 1e-9);
    EXPECT_NEAR(pictures[0].dest.height(), 12, 1e-9);
    // Mark 2 uses picture 208, the last one that loads; that the mark's x is also 208 is
    // coincidence.
    EXPECT_EQ(pictures[0].picture, LoadMarkIcon(208));

    const QImage icon = LoadMarkIcon(206);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // A grey disc in the upper left of the 32 by 32 image, with transparent pixels outside it, so
    // the spectrum shows through around the mark.
    EXPECT_EQ(icon.pixelColor(3, 9), QColor(192, 192, 192));
    EXPECT_EQ(icon.pixelColor(25, 25).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(20, 9).alpha(), 0);
    bool black = false;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            black = black || icon.pixelColor(x, y).lightness() < 80;
    EXPECT_TRUE(black);
    EXPECT_NE(LoadMarkIcon(206), LoadMarkIcon(207));
    EXPECT_TRUE(LoadMarkIcon(209).isNull());
}

TEST_F(FFTPage, SignalBoxWithItsScaleAndTheCutSignal)
{
    d.LowFFT = 0;
    d.HighFFT = 10;
    Printout zeros(d, p());
    zeros.PrintFFTPage();
    EXPECT_EQ(zeros.listTop(), 170.0f);
    const std::vector<Seg> box = lines(1);
    // Outline, 8 side and 18 top and bottom marks, 36 crosses.
    ASSERT_EQ(box.size(), size_t(4 + 8 + 18 + 72));
    expectSeg(box[0], 113.75, 120, 170, 120);
    expectSeg(box[1], 170, 120, 170, 157.5);
    expectSeg(box[2], 170, 157.5, 113.75, 157.5);
    expectSeg(box[3], 113.75, 157.5, 113.75, 120);
    expectSeg(box[4], 113.75, 127.5, 114.75, 127.5);
    expectSeg(box[5], 170, 127.5, 169, 127.5);
    expectSeg(box[12], 119.375, 120, 119.375, 121);
    expectSeg(box[13], 119.375, 157.5, 119.375, 156.5);
    expectSeg(box[30], 118.625, 127.5, 120.125, 127.5);
    expectSeg(box[31], 119.375, 126.75, 119.375, 128.25);
    // An all-zero signal lies below the box.
    EXPECT_TRUE(lines(3).empty());

    restart();
    d.m_printPoints.redim(0, 1);
    d.m_printPoints(0) = 0;
    d.m_printPoints(1) = 1022;
    Printout(d, p()).PrintFFTPage();
    const std::vector<Seg> signal = lines(3);
    ASSERT_EQ(signal.size(), 1u);
    // The box shows the middle half of the signal range. Uncut, the line would run from 176.25 up
    // to 101.25 across the full width, so it enters at the bottom a quarter of the way across, at
    // value 255.5, and leaves at the top after three quarters, at 766.5.
    expectSeg(signal[0], 127.8125, 157.5, 155.9375, 120);
}

TEST_F(FFTPage, FftDisplayPrintsTheFrameAndTheSpectrumOnly)
{
    d.LowFFT = 0;
    d.HighFFT = 10;
    // Gate, reading, delta-S and curve data are all present, so their absence from the page below
    // is due to the display mode and not to a lack of data.
    d.GateA = {1, 10, 20, 50, 0};
    d.Measurements[1] = {12, 0};
    d.DeltaSDialogOpen = true;
    d.DacMode = 1;
    d.DacPoints = 3;
    Printout out(d, p());
    out.PrintAScanPage();
    EXPECT_EQ(ops()[0].describe(), QStringLiteral("Box 20,40 170,115 w1 c000000"));
    EXPECT_TRUE(texts().empty());
    // Width 7 is the A-scan trace, width 5 the spectrum that takes its place.
    EXPECT_TRUE(lines(7).empty());
    EXPECT_FALSE(lines(5).empty());
    EXPECT_EQ(out.listTop(), 170.0f);
}
