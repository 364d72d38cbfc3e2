/*
 * Tests the spectrum from the bare transform up to the control's spectrum mode and its companion
 * windows. The first tests call RealFFT and SpectrumRows on arrays. The Spectrum fixture then
 * feeds the control either sampled sines through the digitizer's memory or ready-made rows through
 * SetFFTValues, and collects the NewFFTMeasure events in a list. Peak searches come before
 * bandwidth searches, because the bandwidth is measured from the peak that the last FindFFTMax
 * left behind.
 */
#include "digitizer_memory.h"
#include "fixture.h"
#include "rounding.h"

#include <forms/cursor.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using namespace pirel35;
using namespace pirel35::test;

namespace {

constexpr double kPi = std::numbers::pi;

// A whole number of cycles in 4096 samples puts the sine exactly on the bin of that number, with
// nothing spilling into its neighbours.
std::vector<float> sine(double cyclesPer4096, double amplitude = 200, int length = kFFTSize)
{
    std::vector<float> s(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n)
        s[size_t(n)] = float(amplitude * std::sin(2 * kPi * cyclesPer4096 * n / kFFTSize));
    return s;
}

} // namespace

TEST(RealTransform, AgreesWithADirectTransformOnRandomData)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-511, 512);
    std::array<float, kFFTSize> x{};
    for (float& v : x)
        v = value(rng);
    // RealFFT overwrites its argument, so the direct sum needs its own copy of the input.
    const std::array<float, kFFTSize> input = x;
    RealFFT(x);
    double worst = 0, scale = 0;
    for (int k = 0; k <= kFFTSize / 2; k += (k < 8 || k > 2040 || k == 1024) ? 1 : 61) {
        std::complex<double> sum = 0;
        // The exponent is positive here; a transform built with the negative sign would return
        // conjugate values and fail the comparison.
        for (int n = 0; n < kFFTSize; ++n)
            sum += double(input[size_t(n)]) * std::polar(1.0, 2 * kPi * double(n) * k / kFFTSize);
        // The transform comes back packed in the input array: bin 0 is real and sits alone in
        // x[0], while bin k takes x[2k] and x[2k + 1], so bin 5 is read from x[10] and x[11].
        std::complex<double> got;
        if (k == 0)
            got = x[0];
        else if (k == kFFTSize / 2)
            got = x[1];
        else
            got = {x[size_t(2 * k)], x[size_t(2 * k + 1)]};
        worst = std::max(worst, std::abs(got - sum));
        scale = std::max(scale, std::abs(sum));
    }
    // The tolerance is relative to the largest bin, since the rounding errors of float sums grow
    // with the size of the signal and not with the single bin.
    EXPECT_LT(worst, 1e-4 * scale) << "largest error " << worst << " of " << scale;
}

TEST(RealTransform, SineAtAnExactBinPeaksThereAtFullHeight)
{
    std::array<uint16_t, kSpectrumBins> rows{};
    std::array<float, kFFTSize> data{};
    struct Case {
        double cycles;
        int bin;
    };
    for (const Case c : {Case{512, 512}, Case{100, 100}, Case{1023, 1023}, Case{2047, 2047}}) {
        const auto s = sine(c.cycles);
        std::copy(s.begin(), s.end(), data.begin());
        SpectrumRows(data, rows);
        // Rows are scaled so that the highest bin stands at 190, whatever the amplitude. The count
        // below makes sure that no second bin reaches that height.
        EXPECT_EQ(rows[size_t(c.bin)], 190) << c.cycles;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), uint16_t(190)), 1) << c.cycles;
        EXPECT_EQ(rows[size_t(c.bin) - 1], 0) << c.cycles; // raised to the floor
    }
}

TEST(RealTransform, SignalsWithoutContentAndTheEndBins)
{
    std::array<uint16_t, kSpectrumBins> rows{};
    std::array<float, kFFTSize> data{};
    // All zero: nothing to scale, every row on the bottom.
    rows.fill(7);
    SpectrumRows(data, rows);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](uint16_t r) { return r == 0; }));
    // A flat nonzero magnitude (an impulse) also has no peak above the floor.
    data.fill(0);
    // An impulse of 100 has the magnitude 100 in every bin, so no bin stands out from the others.
    data[0] = 100;
    rows.fill(7);
    SpectrumRows(data, rows);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](uint16_t r) { return r == 0; }));
    // A negative sum counts as nothing at bin 0; a large positive one is the peak.
    for (float dc : {-50.0f, 50.0f}) {
        // The sine gives bin 300 a magnitude of 20 x 2048 = 40960, while an offset of 50 sums to
        // 50 x 4096 = 204800. With +50 bin 0 is therefore the peak and bin 300 stays below it;
        // with -50 bin 300 is the highest.
        const auto s = sine(300, 20);
        for (int n = 0; n < kFFTSize; ++n)
            data[size_t(n)] = s[size_t(n)] + dc;
        SpectrumRows(data, rows);
        EXPECT_EQ(rows[0], dc < 0 ? 0 : 190) << dc;
        if (dc < 0)
            EXPECT_EQ(rows[300], 190);
        else
            EXPECT_LT(rows[300], 190);
    }
}

// --- the control in spectrum mode --------------------------------------------

namespace {

// Runs the control in display mode 4 on a band of 0 to 10 MHz. The event list is not emptied
// between steps, so a test clears it before counting the events of one action.
class Spectrum : public AScanTest {
protected:
    Spectrum() : AScanTest(std::make_unique<MemoryDigitizer>()) {}
    void SetUp() override
    {
        place();
        bus->stopMemoryLog();
        // 2000 m/s, 100 mm: 100 µs at 40 MHz, 4000 samples; bin 1024 is 10 MHz.
        ax->setUSVelocity(2000);
        ax->setRange(100);
        ax->setDisplayMode(4);
        ax->setLowFFT(0);
        ax->setHighFFT(10);
        QObject::connect(ctrl, &CPirel35Ctrl::NewFFTMeasure,
                         [this](int16_t m, float r1, float r2) { measures.push_back({m, r1, r2}); });
    }
    // One shot of a sine of f MHz on the range (f x 4096 / 40 cycles over 4096 samples).
    void shoot(double mhz, double amplitude = 200)
    {
        const uint32_t n = ctrl->rangeSamples();
        std::vector<uint16_t> s(n);
        // Samples swing around 511. At 5 MHz a cycle is 40 / 5 = 8 samples long, with the trough
        // at sample 6 (511 - 200 = 311) and the crest at sample 10 (711).
        for (uint32_t i = 0; i < n; ++i)
            s[i] = uint16_t(511 + std::lround(amplitude * std::sin(2 * kPi * mhz * i / 40.0)));
        bus.backend<MemoryDigitizer>().setRange(std::move(s), n);
        ASSERT_TRUE(ctrl->AcquireOnce());
    }
    // A spectrum with one triangular peak of the given half width.
    void peak(int bin, int halfWidth, int height = 190)
    {
        // The triangle falls from the given height at the bin to 0 at halfWidth bins on either
        // side, so bin - halfWidth must not be negative and bin + halfWidth must stay below 1024.
        std::vector<int16_t> rows(1024, 0), signal(2, 511);
        for (int i = -halfWidth; i <= halfWidth; ++i)
            rows[size_t(bin + i)] = int16_t(height - std::abs(i) * height / halfWidth);
        ax->SetFFTValues(rows, signal, 2);
    }
    struct Measure {
        int16_t mode;
        float r1, r2;
        bool operator==(const Measure&) const = default;
    };
    std::vector<Measure> measures;
};

} // namespace

TEST_F(Spectrum, ASineOnTheRangePeaksAtItsFrequency)
{
    EXPECT_TRUE(bool(ax->IsFFTPossible()));
    shoot(5);
    EXPECT_EQ(ctrl->pointCount(), 300);
    const auto rows = ctrl->spectrum();
    const auto top = std::max_element(rows.begin(), rows.begin() + 1025) - rows.begin();
    // 5 MHz at 40 MHz sampling makes 5 x 4096 / 40 = 512 cycles in the transform, hence bin 512.
    EXPECT_EQ(top, 512);
    EXPECT_EQ(rows[512], 190);
    EXPECT_FLOAT_EQ(ax->FindFFTMax(0, 10), 5.0f);
    EXPECT_EQ(ctrl->fftPeakBin(), 512);
    // The curve is in the frame, at the peak's column 199 (bin 512 of 0..10 MHz).
    EXPECT_EQ(ctrl->frame().pixel(199, 9), 1);

    std::vector<int16_t> fft(1024), signal(300);
    EXPECT_EQ(ax->GetFFT(fft, signal), 300);
    EXPECT_EQ(fft[512], 190);
    // Pair 0 is the first 26 samples (six of them blank): the trough at 6 comes before the crest at 10.
    EXPECT_EQ(signal[0], 311);
    EXPECT_EQ(signal[1], 711);
    // The signal array must hold all 300 points; a shorter one raises an error.
    std::vector<int16_t> tooSmall(10);
    EXPECT_THROW(ax->GetFFT(fft, tooSmall), com::Error);
}

TEST_F(Spectrum, LiveAcquisitionKeepsTheSpectrumAndTheSignalWindowCurrent)
{
    const uint32_t n = ctrl->rangeSamples();
    std::vector<uint16_t> s(n);
    for (uint32_t i = 0; i < n; ++i)
        s[i] = uint16_t(511 + std::lround(150 * std::sin(2 * kPi * 2.5 * i / 40.0)));
    bus.backend<MemoryDigitizer>().setRange(std::move(s), n);
    ax->StartOperation();
    // Without a running acquisition the cycle count would stand still and the loop below would
    // never end, so the test stops here in that case.
    ASSERT_TRUE(ctrl->isRunning());
    while (ctrl->cycles() < 3)
        QApplication::processEvents(); // the signal window repaints on this thread
    std::vector<int16_t> fft(1024), signal(300);
    EXPECT_EQ(ax->GetFFT(fft, signal), 300);
    EXPECT_EQ(std::max_element(fft.begin(), fft.end()) - fft.begin(), 256); // 2.5 MHz
    EXPECT_EQ(ax->FindFFTMax(0, 10), 2.5f);
    ax->StopOperation();
    // The signal is drawn over the graticule: its crests reach row 49 - rnd(150 x 49 / 256) = 20.
    const CDibSurface& frame = ctrl->fftSignalDlg().frame();
    int crest = 0;
    // The graticule has crosses on row 20 as well, so only pixels that are dark in the graticule
    // count as signal.
    for (int x = 1; x < 149; ++x)
        crest += frame.pixel(x, 20) == 1 && ctrl->fftSignalDlg().graticule().pixel(x, 20) == 0;
    EXPECT_GT(crest, 5);
}

TEST_F(Spectrum, ShortRangeGivesOneSignalPointASample)
{
    ax->setRange(3); // 3 µs at 80 MHz: 240 samples; 1.5 µs: 120
    // 1.875 mm takes 1.875 µs there and back at 2000 m/s, which is 150 samples at 80 MHz. That is
    // below the 300 points of a long range, so samples are passed on singly and not as pairs of
    // extremes.
    ax->setRange(1.875f);
    ASSERT_EQ(ctrl->rangeSamples(), 150u);
    // The sine is built from sample numbers with a fixed rate of 40, so it still has eight samples
    // a cycle at this faster sampling, and sample 6 is again the trough.
    shoot(5);
    EXPECT_EQ(ctrl->pointCount(), 150);
    std::vector<int16_t> fft(1024), signal(300);
    EXPECT_EQ(ax->GetFFT(fft, signal), 150);
    EXPECT_EQ(signal[5], 511);                           // blank
    EXPECT_EQ(signal[6], 311); // the raw sample
    ax->setDisplayMode(0);
    // Outside the spectrum mode GetFFT reports no points and raises no error.
    EXPECT_EQ(ax->GetFFT(fft, signal), 0);
}

TEST_F(Spectrum, MaximumNeedsAVisiblePeakAndBandwidthFollowsIt)
{
    peak(400, 20);
    // The band's highest row decides; 18 or less is no peak.
    EXPECT_EQ(ax->FindFFTMax(-1, 5), -1.0f);
    // A search band that reaches past the displayed 0 to 10 MHz is refused with -1, even though
    // the peak lies inside it.
    EXPECT_EQ(ax->FindFFTMax(0, 11), -1.0f);
    const float f = ax->FindFFTMax(5, 2); // either order
    EXPECT_FLOAT_EQ(f, 400 * 10 / 1024.0f);
    // Mark 2 belongs to the maximum. Its row is 199 - 190 = 9, and its column is cut off, not
    // rounded: 399 x 3.90625 / 10 = 155.86 gives 155.
    EXPECT_EQ(ctrl->fftMarks()[2].y, 9);
    EXPECT_EQ(ctrl->fftMarks()[2].x, int(399 * f / 10));
    EXPECT_FALSE(ctrl->fftMarks()[2].shown); // the caller shows it

    float r1 = 0, r2 = 0;
    ASSERT_TRUE(bool(ax->FindFFTPoints(0, r1, r2)));
    // 70 % of 190 = 133 is crossed 6.6 bins either side of the peak.
    const float t = 0.7f * 190;
    // The crossings are interpolated between bins and then cut to a thousandth of a MHz. They fall
    // at about bins 394 and 406, so 3.8477 becomes 3.847 and 3.9648 becomes 3.964.
    const double lower = 393 + (t - 123) / (133 - 123.0), upper = 407 - (t - 123) / (133 - 123.0);
    EXPECT_FLOAT_EQ(r1, float(std::floor(1000 * lower * 10 / 1024) / 1000));
    EXPECT_FLOAT_EQ(r2, float(std::floor(1000 * upper * 10 / 1024) / 1000));
    EXPECT_FALSE(bool(ax->FindFFTPoints(2, r1, r2)));

    // A height of 18 is just too low. The failed search also drops the earlier peak, so the
    // bandwidth search then fails and leaves its arguments alone.
    peak(100, 10, 18);
    EXPECT_EQ(ax->FindFFTMax(0, 10), -1.0f);
    EXPECT_EQ(ctrl->fftPeakBin(), -1);
    r1 = r2 = 5;
    EXPECT_FALSE(bool(ax->FindFFTPoints(0, r1, r2)));
    EXPECT_EQ(r1, 5.0f);
}

TEST_F(Spectrum, ASkirtThatNeverFallsIsNotFound)
{
    // The skirt of 150 lies above 70 % of the peak (133), so neither side has a crossing. The call
    // still succeeds, and each missing side is given as -1.
    std::vector<int16_t> rows(1024, 150), signal(2, 511);
    rows[500] = 190;
    ax->SetFFTValues(rows, signal, 2);
    ASSERT_GT(ax->FindFFTMax(0, 10), 0);
    float r1 = 0, r2 = 0;
    EXPECT_TRUE(bool(ax->FindFFTPoints(0, r1, r2)));
    EXPECT_EQ(r1, -1.0f);
    EXPECT_EQ(r2, -1.0f);
}

TEST_F(Spectrum, AutomaticBandwidthSetsTheMarksAndReports)
{
    ax->StartVisualFFT(3, 0); // no maximum yet
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0], (Measure{3, -1, -1}));
    EXPECT_FALSE(ctrl->fftMarks()[0].shown);

    peak(400, 20);
    ax->FindFFTMax(0, 10);
    // Mode 3 pairs with FindFFTPoints(0) and mode 4 with FindFFTPoints(1). The event carries the
    // two frequencies rounded to a hundredth, while the marks keep the unrounded ones.
    for (int16_t mode : {3, 4}) {
        measures.clear();
        ax->StartVisualFFT(mode, 0);
        float r1 = 0, r2 = 0;
        ax->FindFFTPoints(mode == 3 ? 0 : 1, r1, r2);
        ASSERT_EQ(measures.size(), 1u);
        EXPECT_EQ(measures[0], (Measure{mode, float(RoundToHundredth(r1)), float(RoundToHundredth(r2))}));
        float f = 0;
        int16_t x = 0, y = 0;
        ax->GetFFTMark(0, f, x, y);
        EXPECT_EQ(f, r1);
        EXPECT_EQ(x, int(r1 * 399 / 10));
        // The marks sit at the height of the level itself: 199 - 134.35 gives row 64 in mode 3,
        // and a tenth of the peak gives row 180 in mode 4.
        EXPECT_EQ(y, mode == 3 ? int(199 - 190 / std::sqrt(2.0)) : int(199 - 19.0));
        ax->GetFFTMark(1, f, x, y);
        EXPECT_EQ(f, r2);
    }
    // Elsewhere nothing is measured.
    measures.clear();
    ax->StartVisualFFT(5, 0);
    ax->setDisplayMode(0); // leaving the spectrum clears the marks
    ax->StartVisualFFT(3, 0);
    EXPECT_EQ(measures, (std::vector<Measure>{{-1, -1, -1}}));
    // A cleared mark hands back the frequency -1 and does not write the position.
    float f = 0;
    int16_t x = 7, y = 7;
    ax->GetFFTMark(0, f, x, y);
    EXPECT_EQ(f, -1.0f);
    EXPECT_EQ(x, 7);
}

TEST_F(Spectrum, MarksFollowTheBandOrAreCleared)
{
    // A frequency of -1 stands for a mark that is not set; the other two are shown at once.
    const FFTMark set[3] = {{2.5f, 0, 50}, {-1, 0, 0}, {5, 0, 20}};
    ax->SetFFTMarks(std::span<const FFTMark, 3>(set));
    EXPECT_TRUE(ctrl->fftMarks()[0].shown);
    EXPECT_FALSE(ctrl->fftMarks()[1].shown);
    ax->setHighFFT(5);
    EXPECT_EQ(ctrl->fftMarks()[0].x, 200); // rnd(2.5 x 399 / 5) = rnd(199.5)
    EXPECT_EQ(ctrl->fftMarks()[2].x, 399);
    // Both marks still fit the band of 0 to 5 MHz, so they only move and no event is raised.
    EXPECT_TRUE(measures.empty());
    ax->setLowFFT(3); // mark 0 would fall left of the screen
    EXPECT_FALSE(ctrl->fftMarks()[0].shown);
    // Mark 2 at 5 MHz would still fit the band of 3 to 5 MHz, but one mark off the screen clears
    // them all, with a single event.
    EXPECT_FALSE(ctrl->fftMarks()[2].shown);
    EXPECT_EQ(measures, (std::vector<Measure>{{-1, -1, -1}}));
}

TEST_F(Spectrum, MarkIconsAreDrawnOnTheWindowOnly)
{
    peak(512, 20);
    // The mark is drawn at the column handed in, 100, and not at the column of 5 MHz in the band;
    // positions are worked out from the frequency when the band changes.
    const FFTMark set[3] = {{5, 100, 100}, {-1, 0, 0}, {-1, 0, 0}};
    ax->SetFFTMarks(std::span<const FFTMark, 3>(set));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    window.fill(Qt::black);
    QPainter dc(&window);
    ctrl->OnDraw(dc);
    dc.end();
    EXPECT_EQ(window.pixelColor(94, 100), QColor(255, 0, 0)); // the disc, centred on the mark
    EXPECT_EQ(ctrl->frame().pixel(100, 95), 0); // not in the frame
}

TEST_F(Spectrum, StoredSpectrumNeedsTheModeAndSizedArrays)
{
    std::vector<int16_t> rows(1024, 0), signal(1601, 511);
    rows[10] = 100;
    // 1600 signal points are accepted and 1601 are not, although the array is long enough for
    // both.
    EXPECT_THROW(ax->SetFFTValues(rows, signal, 1601), com::Error);
    EXPECT_THROW(ax->SetFFTValues(std::span(rows).first(100), signal, 2), com::Error);
    ax->SetFFTValues(rows, signal, 1600);
    EXPECT_EQ(ctrl->pointCount(), 1600);
    EXPECT_EQ(ctrl->spectrum()[10], 100);
    ax->setDisplayMode(0);
    rows[10] = 50;
    // Outside the spectrum mode the call is ignored without an error, and the spectrum stored
    // earlier stays.
    ax->SetFFTValues(rows, signal, 2);
    EXPECT_EQ(ctrl->spectrum()[10], 100);
}

// --- companion windows -------------------------------------------------------

TEST_F(Spectrum, SignalWindowLivesWithTheSpectrumMode)
{
    const CFFTSignalDlg& dlg = ctrl->fftSignalDlg();
    ASSERT_TRUE(dlg.IsWindow());
    QWidget* w = dlg.window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(150, 99));
    EXPECT_TRUE(w->isWindow()); // a popup on the instrument
    const QRect control(ctrl->Window()->widget()->mapToGlobal(QPoint(0, 0)), QSize(400, 210));
    // The window ends at the control's right edge; right() is the last column itself, hence the +
    // 1. With 99 rows starting 98 above the control, its last row covers the control's first.
    EXPECT_EQ(w->geometry(), QRect(control.right() + 1 - 150, control.top() - 98, 150, 99));
    EXPECT_TRUE(dlg.tracker().isAttached());

    // Graticule: outline and the crosses at columns 15 .. 134 and rows 20 .. 79.
    const CDibSurface& g = dlg.graticule();
    EXPECT_EQ(g.pixel(0, 50), 1);
    EXPECT_EQ(g.pixel(149, 50), 1);
    EXPECT_EQ(g.pixel(89, 59), 1);
    // The arm of the cross reaches two pixels to the right of its centre at column 89: 91 is lit
    // and 92 is dark.
    EXPECT_EQ(g.pixel(89 + 2, 59), 1);
    EXPECT_EQ(g.pixel(90, 59), 1);
    EXPECT_EQ(g.pixel(88 + 4, 59), 0);
    EXPECT_EQ(g.pixel(134, 79), 1);
    EXPECT_EQ(g.pixel(50, 50), 0);

    // Hiding keeps the window, so w stays usable. Leaving the spectrum mode removes it, and after
    // that only dlg may be asked.
    ax->ShowFFTSignal(vb::False);
    EXPECT_FALSE(w->isVisible());
    ax->ShowFFTSignal(vb::True);
    EXPECT_TRUE(w->isVisible());
    ax->setDisplayMode(0);
    EXPECT_FALSE(dlg.IsWindow());
    ax->ShowFFTSignal(vb::True); // nothing to show
}

TEST_F(Spectrum, SignalIsDrawnAcrossTheWindow)
{
    // The dialog works without a control or parent window, so the drawing can be checked on its
    // own.
    CFFTSignalDlg dlg;
    dlg.setUp(nullptr, false, 0, gdi::RGB(0, 255, 0), nullptr);
    dlg.Create();
    struct Case {
        std::vector<uint16_t> samples;
        std::vector<std::pair<int, int>> lit; // x, y
    };
    // A sample v is drawn at row 49 - (v - 511) x 49 / 256: 767 reaches row 0, 255 reaches row 98,
    // and 1023 would be at row -49. The first and last samples lie at columns 0 and 149.
    const Case cases[] = {
        {{511, 511}, {{0, 49}, {75, 49}, {149, 49}}},
        {{767, 255}, {{0, 0}, {149, 98}}},
        {{511, 1023, 511}, {{0, 49}, {149, 49}}}, // the peak leaves the window at the top
    };
    for (const Case& c : cases) {
        dlg.DrawSignal(c.samples, int32_t(c.samples.size()));
        for (auto [x, y] : c.lit)
            EXPECT_EQ(dlg.frame().pixel(x, y), 1) << x << "," << y;
    }
    dlg.DrawSignal(std::vector<uint16_t>{767}, 1); // one sample: the graticule alone
    EXPECT_EQ(dlg.frame().pixel(0, 0), 1);
    EXPECT_EQ(dlg.frame().pixel(1, 1), 0);
    // Colour entries take four bytes, so byte 5 is the green part of entry 1.
    EXPECT_EQ(dlg.frame().colorTable()[4 + 1], 255); // trace colour green
}

TEST_F(Spectrum, PopupFollowsTheHostWhileVisible)
{
    form.Show();
    QApplication::processEvents();
    QWidget* host = form.window();
    QWidget* w = ctrl->fftSignalDlg().window();
    host->move(host->pos() + QPoint(30, 20));
    // The popup is moved in answer to the host's move, so pending events must be handled before
    // its position is read.
    QApplication::processEvents();
    const QRect r(ctrl->Window()->widget()->mapToGlobal(QPoint(0, 0)), QSize(400, 210));
    EXPECT_EQ(w->pos(), QPoint(r.right() + 1 - 150, r.top() - 98));
    ax->ShowFFTSignal(vb::False);
    const QPoint kept = w->pos();
    host->move(host->pos() + QPoint(30, 20));
    QApplication::processEvents();
    ax->ShowFFTSignal(vb::True);
    EXPECT_EQ(w->pos(), kept); // at the old place until the host moves again
}

TEST_F(Spectrum, InteractiveMeasurementShowsTheLabelAndTheRightButtonEndsIt)
{
    auto* picture = form.add<forms::PictureBox>(QStringLiteral("Picture1"));
    picture->setBorderStyle(0);
    // Move takes twips, 15 to a pixel here, so the picture is 120 x 30 pixels; without a border
    // the label can fill it completely.
    picture->Move(0, 0, 120 * 15, 30 * 15);
    ax->StartVisualFFT(1, picture->hWnd());
    CFFTScreenWnd* label = ctrl->fftScreen();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 120, 30));
    EXPECT_EQ(label->windowTitle(), QStringLiteral("FFTScreen"));
    EXPECT_EQ(ctrl->fftMeasMode(), 1);
    QWidget* w = ctrl->Window()->widget();
    // The pointer is confined to rows 1 to 198 over the full width of the control.
    EXPECT_EQ(forms::CursorClip(), QRect(w->mapToGlobal(QPoint(0, 1)), QSize(400, 198)));
    // The label takes its size when the measurement starts and does not follow later changes of
    // the picture.
    picture->Move(0, 0, 200 * 15, 40 * 15);
    EXPECT_EQ(label->size(), QSize(120, 30));

    struct Text {
        float value;
        bool difference;
        const char* shown;
    };
    for (const Text t : {Text{2.5f, false, "2.50 MHz"}, Text{0.25f, true, "+0.25 MHz"}, Text{-0.25f, true, "-0.25 MHz"}}) {
        label->SetFrequency(t.value, t.difference);
        EXPECT_EQ(label->text(), QString::fromLatin1(t.shown));
    }

    measures.clear();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns only after the handler has run, so the results can be checked at once.
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(ctrl->fftMeasMode(), -1);
    EXPECT_EQ(ctrl->fftScreen(), nullptr);
    EXPECT_FALSE(forms::CursorClip().has_value());
    EXPECT_EQ(measures, (std::vector<Measure>{{-1, -1, -1}, {-1, -1, -1}}));
    QApplication::sendEvent(w, &release); // nothing running: nothing more
    EXPECT_EQ(measures.size(), 2u);

    // Leaving the spectrum during a measurement ends it too.
    ax->StartVisualFFT(0, picture->hWnd());
    // The clip must be in force first, or its absence after the mode change would prove nothing.
    ASSERT_TRUE(forms::CursorClip().has_value());
    ax->setDisplayMode(0);
    EXPECT_EQ(ctrl->fftMeasMode(), -1);
    EXPECT_EQ(ctrl->fftScreen(), nullptr);
    EXPECT_FALSE(forms::CursorClip().has_value());
}

TEST_F(Spectrum, OfficeModeWindowIsAChildBesideTheControl)
{
    // The spectrum mode set in SetUp has already made a popup. It is left first, office mode is
    // switched on in design mode, and entering the spectrum mode again then creates the child
    // window.
    ax->setDisplayMode(0);
    form.setDesignMode(true);
    ax->setOfficeMode(vb::True);
    form.setDesignMode(false);
    ax->setDisplayMode(4);
    QWidget* w = ctrl->fftSignalDlg().window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isWindow());
    // A child window moves with its parent, so no tracker is needed.
    EXPECT_FALSE(ctrl->fftSignalDlg().tracker().isAttached());
    QWidget* anchor = ctrl->Window()->widget();
    // The window starts on the control's last column, 399, so the two share one column.
    EXPECT_EQ(w->mapToGlobal(QPoint(0, 0)), anchor->mapToGlobal(QPoint(399, 0)));
}
