/*
 * Replaces the A-scan control in tests by plain storage. Calls that change curves or pictures add
 * a text to one list in the order they arrive, so a test can compare a whole sequence; settings
 * such as range and velocity are stored without an entry there. Captures copy out of fields the
 * test fills and restores copy into separate fields, so what was read and what was shown can be
 * told apart. Whatever is not overridden falls to the null control.
 */
#pragma once
// An A-scan control that keeps what it is told: the curve calls in order,
// the curves' points, the frozen picture and the display settings, and
// answers captures from a picture the test gives it.
#include <controls/ascan/interface/pirel35.h>
#include <controls/ascan/testing/nullascan.h>

#include <QObject>
#include <QStringList>
#include <array>
#include <vector>

namespace dravik36::test {

// QObject stands first among the bases, as moc requires, and a source file has to include the moc
// output for this header.
class StoreAScan : public QObject, public pirel35::standin::NullAScan {
    Q_OBJECT
public:
    // The calls that change curves and pictures, e.g. "SetCurveMileStones(1,21)".
    QStringList calls;
    // Indexed by curve number; a SetCurveMileStones call replaces that curve's points as a whole.
    std::array<std::vector<DACPoint>, 3> curves;
    std::array<bool, 3> visible{};
    int32_t dacMode = 0;
    int16_t curveMode = 0;
    int16_t displayMode = 0;
    bool frozen = false;
    bool freezePeak = false;
    float curvatureDiameter = 0, curvatureThickness = 0;
    // What captures answer and what restores were given.
    std::vector<int16_t> trace;
    std::vector<int16_t> signal;
    std::array<int16_t, 1024> spectrum{};
    std::array<FFTMark, 3> marks{};
    // These fields take what the restoring calls pass in, so a test can compare them with the
    // capture fields above.
    std::vector<int16_t> shownTrace;
    std::vector<int16_t> shownSignal;
    std::array<int16_t, 1024> shownSpectrum{};
    std::array<FFTMark, 3> shownMarks{};
    float range = 0, velocity = 0, displayDelay = 0, probeDelay = 0, dbmm = 0;

    void clearCalls() { calls.clear(); }

    float USVelocity() const override { return velocity; }
    void setUSVelocity(float v) override { velocity = v; }
    float Range() const override { return range; }
    void setRange(float v) override { range = v; }
    float DisplayDelay() const override { return displayDelay; }
    void setDisplayDelay(float v) override { displayDelay = v; }
    float ProbeDelay() const override { return probeDelay; }
    void setProbeDelay(float v) override { probeDelay = v; }
    int16_t DisplayMode() const override { return displayMode; }
    void setDisplayMode(int16_t v) override { displayMode = v; }
    int32_t DACMode() const override { return dacMode; }
    void setDACMode(int32_t v) override
    {
        dacMode = v;
        // The entry carries the value, so a test can see both the mode and its place among the
        // curve calls.
        calls << QStringLiteral("DACMode=%1").arg(v);
    }
    int16_t CurveMode() const override { return curveMode; }
    void setCurveMode(int16_t v) override { curveMode = v; }
    float HighestFFTFreq() const override { return 20; }
    void GetMeasurement(int16_t, float& r, int32_t& e) override { r = 0, e = 1; }
    void SetCurveMileStones(int16_t c, int16_t n, std::span<const DACPoint> points) override
    {
        // Logged with the caller's own n and before the index check, so a wrong number stays
        // visible to the test.
        calls << QStringLiteral("SetCurveMileStones(%1,%2)").arg(c).arg(n);
        // Copies no more points than the span holds: n = 25 with 21 points stores 21, and a
        // negative n stores none. Other curve numbers leave the stored curves as they are.
        if (c >= 0 && c < 3)
            curves[size_t(c)].assign(points.begin(), points.begin() + std::clamp<int>(n, 0, int(points.size())));
    }
    void Freeze() override
    {
        frozen = true;
        calls << QStringLiteral("Freeze");
    }
    // As the control: unfreezing also ends a peak hold.
    void Unfreeze() override
    {
        frozen = false;
        freezePeak = false;
        calls << QStringLiteral("Unfreeze");
    }
    vb::Bool IsFFTPossible() override { return vb::True; }
    int16_t GetAScanPoints(std::span<int16_t> out) override
    {
        // The smaller of buffer and trace sets the count, which is also the answer; the rest of a
        // larger buffer keeps its old content.
        const size_t n = std::min(out.size(), trace.size());
        std::copy_n(trace.begin(), n, out.begin());
        return int16_t(n);
    }
    int16_t GetFFT(std::span<int16_t> fft, std::span<int16_t> sig) override
    {
        // The answer counts signal points alone; the spectrum is copied up to the smaller of the
        // two sizes and its length is not reported.
        std::copy_n(spectrum.begin(), std::min(fft.size(), spectrum.size()), fft.begin());
        const size_t n = std::min(sig.size(), signal.size());
        std::copy_n(signal.begin(), n, sig.begin());
        return int16_t(n);
    }
    void GetFFTMark(int16_t i, float& f, int16_t& x, int16_t& y) override
    {
        // i must be 0 to 2, since it indexes the array directly.
        f = marks[size_t(i)].Freq, x = marks[size_t(i)].x, y = marks[size_t(i)].y;
    }
    void SetAScanPoints(std::span<const int16_t> p, int16_t n) override
    {
        calls << QStringLiteral("SetAScanPoints(%1)").arg(n);
        shownTrace.assign(p.begin(), p.begin() + std::clamp<int>(n, 0, int(p.size())));
    }
    void SetFFTValues(std::span<const int16_t> fft, std::span<const int16_t> sig, int16_t n) override
    {
        calls << QStringLiteral("SetFFTValues(%1)").arg(n);
        // n applies to the signal alone. A spectrum shorter than 1024 values overwrites just the
        // front of the stored one.
        std::copy_n(fft.begin(), std::min(fft.size(), shownSpectrum.size()), shownSpectrum.begin());
        shownSignal.assign(sig.begin(), sig.begin() + std::clamp<int>(n, 0, int(sig.size())));
    }
    void SetFFTMarks(std::span<const FFTMark, 3> m) override
    {
        calls << QStringLiteral("SetFFTMarks");
        std::copy(m.begin(), m.end(), shownMarks.begin());
    }
    vb::Bool CurveVisible(int16_t c) const override { return visible[size_t(c)] ? vb::True : vb::False; }
    void setCurveVisible(int16_t c, vb::Bool v) override
    {
        // c must be 0 to 2. The log shows 1 or 0, whatever number stands for true in vb::Bool.
        visible[size_t(c)] = bool(v);
        calls << QStringLiteral("CurveVisible(%1)=%2").arg(c).arg(bool(v) ? 1 : 0);
    }
    void SetCurvature(float d, float t) override
    {
        curvatureDiameter = d, curvatureThickness = t;
        // A value of -1 is stored as it comes; DialogDravik passes it for a measure that does not
        // apply.
        calls << QStringLiteral("SetCurvature(%1,%2)").arg(d).arg(t);
    }
    float Diameter() const override { return curvatureDiameter; }
    float Thickness() const override { return curvatureThickness; }
    vb::Bool FreezePeak() const override { return freezePeak ? vb::True : vb::False; }
    void setFreezePeak(vb::Bool v) override
    {
        // Holding the peak leaves the frozen flag alone, whereas Unfreeze clears both.
        freezePeak = bool(v);
        calls << QStringLiteral("FreezePeak=%1").arg(freezePeak ? 1 : 0);
    }
    float DBMM() const override { return dbmm; }
    void setDBMM(float v) override { dbmm = v; }
    void ClearCurvePoints() override
    {
        // Empties the points but keeps the visibility flags, so a curve can be visible and empty
        // afterwards.
        calls << QStringLiteral("ClearCurvePoints");
        for (auto& c : curves)
            c.clear();
    }
};

} // namespace dravik36::test
