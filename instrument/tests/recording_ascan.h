/*
 * Keeps two things side by side for a test: a text log of what was done to the control, and the
 * values the control should answer with. Most property setters store the value and then log it
 * through let, methods log through call, and property getters read the stored value without
 * touching the log. Read-outs answer from public fields that a test fills beforehand. The stored
 * display mode links the two halves, since it decides whether the trace or the spectrum read-out
 * delivers data. Tests run the code under test, take the log, and compare it as strings.
 */
#pragma once
// A stand-in of the A-scan control for the instrument library's tests: it
// records every call (property lets and methods, not property gets) as text,
// in order, keeps what was set so that gets answer it, and gives configurable
// answers to the read-outs. Its events are signals like the real control's.
//
//   auto ascan = com::make<RecordingAScan>();
//   digitizer.setAScan(ascan);
//   EXPECT_THAT(ascan->takeCalls(), ElementsAre("TOFDMode=0", "StartOperation()"));
#include <controls/ascan/interface/pirel35.h>
#include <controls/ascan/testing/nullascan.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace dravik36::test {

// QObject has to stay the first base class, because moc requires it when a class has several
// bases.
class RecordingAScan : public QObject, public pirel35::standin::NullAScan {
    Q_OBJECT
public:
    using DACPoint = pirel35::DACPoint;

    // Calls since the last take, e.g. "Range=100", "SetCurvature(-1, -1)".
    QStringList calls;
    // The exchange empties the log while returning it, so the next take sees only calls made after
    // this one.
    QStringList takeCalls() { return std::exchange(calls, {}); }
    // Only the calls whose text starts with one of the prefixes.
    QStringList takeCalls(const QStringList& prefixes)
    {
        QStringList out;
        // The whole log is consumed, not just the matches. With "Range=100" and "Freeze()" logged,
        // the prefix "Range" returns the first and discards the second. An empty prefix list
        // matches nothing and still clears the log.
        for (const QString& c : takeCalls())
            if (std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return c.startsWith(p); }))
                out << c;
        return out;
    }

    // Answers.
    vb::Bool fftPossible = vb::True;
    // The same answer goes to each GetLogic call, whichever gate or logic mode is asked for.
    vb::Bool logic = vb::False;
    // Handed out for whichever measurement number is requested; the number itself appears only in
    // the log.
    float measurement = 0;
    // Independent of measurement: a nonzero flag does not stop the result from being written, so a
    // test can set both.
    int32_t measurementError = 0;
    // An empty vector makes FindAll return 0 and leave the caller's results as they were.
    std::vector<pirel35::EchoResult> echoes; // FindAll: up to 8
    std::vector<int16_t> trace;              // GetAScanPoints
    std::vector<int16_t> spectrum;           // GetFFT: up to 1024
    // The length of this vector, capped by the caller's buffer, is what GetFFT returns; the
    // spectrum's length is not reported.
    std::vector<int16_t> signal;             // GetFFT's gated signal
    std::array<pirel35::FFTMark, 3> marks{};  // GetFFTMark; Freq < 0: not set
    std::vector<int16_t> dacLevels;          // GetDACArray
    // AddDACPoint: answers false when unset; otherwise the function's answer.
    std::function<bool(float gain, std::span<DACPoint> points)> addDacPoint;
    // Optional; it runs after the call is logged, so anything it triggers on the control appears
    // later in the log.
    std::function<void()> delDacPoint;

    // Raises the control's dB/mm events as the real control does.
    void raiseDBMMChange(int16_t count, std::span<const DACPoint> computed = {})
    {
        pirel35::events::DACPointBuffer buffer;
        emit DBMMChange(count, buffer);
        std::copy_n(computed.begin(), std::min(computed.size(), buffer.size()), buffer.begin());
    }
    // The gain travels back through the signal's reference parameter, so the slot must be
    // connected directly and run before emit returns. With no slot connected, or one that leaves
    // the gain alone, the result is 0.
    float raiseDBMMCancelled()
    {
        float gain = 0;
        emit DBMMCancelled(gain);
        return gain;
    }

    float USVelocity() const override { return usVelocity_; }
    // Storing comes before logging here and in the setters that follow. Setting an unchanged value
    // is logged again, so a test can detect redundant writes.
    void setUSVelocity(float v) override { usVelocity_ = v; let("USVelocity", v); }
    float Range() const override { return range_; }
    void setRange(float v) override { range_ = v; let("Range", v); }
    float DisplayDelay() const override { return displayDelay_; }
    void setDisplayDelay(float v) override { displayDelay_ = v; let("DisplayDelay", v); }
    float ProbeDelay() const override { return probeDelay_; }
    void setProbeDelay(float v) override { probeDelay_ = v; let("ProbeDelay", v); }
    int16_t DisplayMode() const override { return displayMode_; }
    // Besides being logged, the mode switches the read-outs: at 4 GetFFT delivers and
    // GetAScanPoints returns 0, at other values it is the reverse.
    void setDisplayMode(int16_t v) override { displayMode_ = v; let("DisplayMode", v); }
    vb::Bool TTMode() const override { return ttMode_; }
    void setTTMode(vb::Bool v) override { ttMode_ = v; let("TTMode", v); }
    float GateAStart() const override { return gateAStart_; }
    void setGateAStart(float v) override { gateAStart_ = v; let("GateAStart", v); }
    float GateAWidth() const override { return gateAWidth_; }
    void setGateAWidth(float v) override { gateAWidth_ = v; let("GateAWidth", v); }
    int16_t GateAThreshold() const override { return gateAThreshold_; }
    void setGateAThreshold(int16_t v) override { gateAThreshold_ = v; let("GateAThreshold", v); }
    float GateBStart() const override { return gateBStart_; }
    void setGateBStart(float v) override { gateBStart_ = v; let("GateBStart", v); }
    float GateBWidth() const override { return gateBWidth_; }
    void setGateBWidth(float v) override { gateBWidth_ = v; let("GateBWidth", v); }
    int16_t GateBThreshold() const override { return gateBThreshold_; }
    void setGateBThreshold(int16_t v) override { gateBThreshold_ = v; let("GateBThreshold", v); }
    vb::Bool GateAVisible() const override { return gateAVisible_; }
    void setGateAVisible(vb::Bool v) override { gateAVisible_ = v; let("GateAVisible", v); }
    vb::Bool GateBVisible() const override { return gateBVisible_; }
    void setGateBVisible(vb::Bool v) override { gateBVisible_ = v; let("GateBVisible", v); }
    int16_t PRF() const override { return prf_; }
    void setPRF(int16_t v) override { prf_ = v; let("PRF", v); }
    vb::Bool SmallScreen() const override { return smallScreen_; }
    void setSmallScreen(vb::Bool v) override { smallScreen_ = v; let("SmallScreen", v); }
    int32_t MeasMode() const override { return measMode_; }
    void setMeasMode(int32_t v) override { measMode_ = v; let("MeasMode", v); }
    int16_t ProbeAngle() const override { return probeAngle_; }
    void setProbeAngle(int16_t v) override { probeAngle_ = v; let("ProbeAngle", v); }
    int32_t DACMode() const override { return dacMode_; }
    void setDACMode(int32_t v) override { dacMode_ = v; let("DACMode", v); }
    int16_t CurveMode() const override { return curveMode_; }
    void setCurveMode(int16_t v) override { curveMode_ = v; let("CurveMode", v); }
    float HighFFT() const override { return highFFT_; }
    void setHighFFT(float v) override { highFFT_ = v; let("HighFFT", v); }
    float LowFFT() const override { return lowFFT_; }
    void setLowFFT(float v) override { lowFFT_ = v; let("LowFFT", v); }
    // Shares its field with HighFFT, so setHighFFT(15) makes both getters answer 15.
    float HighestFFTFreq() const override { return highFFT_; }
    int16_t Reject() const override { return reject_; }
    void setReject(int16_t v) override { reject_ = v; let("Reject", v); }
    int32_t Averaging() const override { return averaging_; }
    void setAveraging(int32_t v) override { averaging_ = v; let("Averaging", v); }
    float GainChange() const override { return gainChange_; }
    void setGainChange(float v) override { gainChange_ = v; let("GainChange", v); }
    // Logged as "StartOperation()" with empty brackets. No running state is kept, so the read-outs
    // answer the same before and after.
    void StartOperation() override { call("StartOperation", {}); }
    void StopOperation() override { call("StopOperation", {}); }
    void GetMeasurement(int16_t RequiredMeasurement, float& Result, int32_t& ErrorFlag) override
    {
        call("GetMeasurement", {n(RequiredMeasurement)});
        Result = measurement;
        ErrorFlag = measurementError;
    }
    vb::Bool GetLogic(int16_t GateIndex, int16_t LogicMode) override
    {
        call("GetLogic", {n(GateIndex), n(LogicMode)});
        return logic;
    }
    vb::Bool AddDACPoint(float Gain, std::span<DACPoint> DACPointStruct) override
    {
        call("AddDACPoint", {n(Gain)});
        // An empty std::function is tested first, because calling it would throw
        // std::bad_function_call. The callback receives the caller's own span and can therefore
        // fill in or change the points.
        return addDacPoint && addDacPoint(Gain, DACPointStruct);
    }
    void DelDACPoint() override
    {
        call("DelDACPoint", {});
        if (delDacPoint)
            delDacPoint();
    }
    void SetCurveMileStones(int16_t CurveIndex, int16_t PointsCount, std::span<const DACPoint> PointsArray) override
    {
        // The count is logged as passed, before it is clamped, so a test sees what the caller
        // really asked for.
        call("SetCurveMileStones", {n(CurveIndex), n(PointsCount)});
        // Clamping keeps the copy inside the span: a count of 10 with 3 points copies 3, and a
        // count of -1 copies none and leaves curvePoints empty.
        curvePoints.assign(PointsArray.begin(), PointsArray.begin() + std::clamp<int>(PointsCount, 0, int(PointsArray.size())));
    }
    // One store serves all curve indexes, so setting curve 1 replaces what was kept for curve 0.
    // ClearCurvePoints is only logged and does not empty it.
    std::vector<DACPoint> curvePoints; // the last SetCurveMileStones
    void ClearFFTMarks() override { call("ClearFFTMarks", {}); }
    // The second argument is left out of the text, so a mode of 2 reads "StartVisualFFT(2)"
    // whatever was passed with it.
    void StartVisualFFT(int16_t MeasMode, int32_t) override { call("StartVisualFFT", {n(MeasMode)}); }
    void Freeze() override { call("Freeze", {}); }
    void Unfreeze() override { call("Unfreeze", {}); }
    vb::Bool IsFFTPossible() override
    {
        call("IsFFTPossible", {});
        return fftPossible;
    }
    int16_t GetAScanPoints(std::span<int16_t> ArrayPointer) override
    {
        call("GetAScanPoints", {n(int(ArrayPointer.size()))});
        // In display mode 4 the buffer stays untouched and the count is 0, though the call is
        // still logged.
        if (displayMode_ == 4)
            return 0;
        // The smaller size wins: a trace of 400 samples read into a buffer of 320 gives 320, and a
        // longer buffer keeps its old values past the trace. The count must fit an int16_t, so
        // keep test traces to 32767 samples or fewer.
        const size_t count = std::min(trace.size(), ArrayPointer.size());
        std::copy_n(trace.begin(), count, ArrayPointer.begin());
        return int16_t(count);
    }
    int16_t GetFFT(std::span<int16_t> FFTArray, std::span<int16_t> SignalArray) override
    {
        call("GetFFT", {n(int(FFTArray.size())), n(int(SignalArray.size()))});
        // The counterpart of the check in GetAScanPoints: outside mode 4 neither array is written.
        if (displayMode_ != 4)
            return 0;
        std::copy_n(spectrum.begin(), std::min(spectrum.size(), FFTArray.size()), FFTArray.begin());
        const size_t count = std::min(signal.size(), SignalArray.size());
        std::copy_n(signal.begin(), count, SignalArray.begin());
        return int16_t(count);
    }
    void GetFFTMark(int16_t MarkNo, float& Freq, int16_t& x, int16_t& y) override
    {
        call("GetFFTMark", {n(MarkNo)});
        // Valid mark numbers are 0 to 2. Others throw std::out_of_range, including -1, which
        // becomes a huge index in the conversion to size_t.
        const pirel35::FFTMark& m = marks.at(size_t(MarkNo));
        // Any negative frequency is reported as exactly -1, so a stored -5 reads back as -1 and x
        // and y keep the caller's values. A frequency of 0 counts as set.
        Freq = m.Freq < 0 ? -1 : m.Freq;
        if (m.Freq >= 0) {
            x = m.x;
            y = m.y;
        }
    }
    vb::Bool FindFFTPoints(int16_t Level, float&, float&) override
    {
        call("FindFFTPoints", {n(Level)});
        // The two frequency outputs are not written, so callers must rely on the returned false.
        return vb::False;
    }
    float FindFFTMax(float Freq1, float Freq2) override
    {
        call("FindFFTMax", {n(Freq1), n(Freq2)});
        return 0;
    }
    void SetAScanPoints(std::span<const int16_t>, int16_t PointsCount) override
    {
        call("SetAScanPoints", {n(PointsCount)});
    }
    void SetFFTValues(std::span<const int16_t>, std::span<const int16_t>, int16_t SignalPointsCount) override
    {
        call("SetFFTValues", {n(SignalPointsCount)});
    }
    void SetFFTMarks(std::span<const pirel35::FFTMark, 3> data) override
    {
        // The span's extent is fixed at 3, which makes these three indexes valid without a check.
        // Positions of the marks are not logged.
        call("SetFFTMarks", {n(data[0].Freq), n(data[1].Freq), n(data[2].Freq)});
    }
    int16_t GetAveragedAScan(std::span<int16_t> ArrayPointer) override
    {
        call("GetAveragedAScan", {});
        return 0;
    }
    void ShowFFTSignal(vb::Bool ShowState) override { call("ShowFFTSignal", {b(ShowState)}); }
    void GetDACArray(std::span<int16_t> TheArray) override
    {
        call("GetDACArray", {n(int(TheArray.size()))});
        // Elements of the caller's array beyond the configured levels are not cleared.
        std::copy_n(dacLevels.begin(), std::min(dacLevels.size(), TheArray.size()), TheArray.begin());
    }
    vb::Bool CurveVisible(int16_t CurveIndex) const override { return curveVisible_.at(size_t(CurveIndex)); }
    void setCurveVisible(int16_t CurveIndex, vb::Bool v) override
    {
        // Only curves 0 to 2 exist; another index throws before anything is logged.
        curveVisible_.at(size_t(CurveIndex)) = v;
        // let takes a plain name only, so the indexed form is built here: the index goes in
        // brackets before the equals sign, as in "CurveVisible(1)=0".
        calls << QStringLiteral("CurveVisible(%1)=%2").arg(CurveIndex).arg(b(v));
    }
    vb::Bool OfficeMode() const override { return officeMode_; }
    void setOfficeMode(vb::Bool v) override { officeMode_ = v; let("OfficeMode", v); }
    void MakeSnapshot() override { call("MakeSnapshot", {}); }
    void SetCurvature(float Diameter, float Thickness) override { call("SetCurvature", {n(Diameter), n(Thickness)}); }
    QString GainString() const override { return gainString_; }
    // Text is logged raw and without quotes, so an empty string leaves just "GainString=".
    void setGainString(const QString& v) override { gainString_ = v; calls << "GainString=" + v; }
    float GainValue() const override { return gainValue_; }
    void setGainValue(float v) override { gainValue_ = v; let("GainValue", v); }
    QString OffString() const override { return offString_; }
    void setOffString(const QString& v) override { offString_ = v; calls << "OffString=" + v; }
    QString MeasString() const override { return measString_; }
    void setMeasString(const QString& v) override { measString_ = v; calls << "MeasString=" + v; }
    // Nothing is stored for the two zoom setters; the log is the only trace of them.
    void setZoomMeasure(int16_t v) override { let("ZoomMeasure", v); }
    void setZoomValue(const QString& v) override { calls << "ZoomValue=" + v; }
    void SetGates(int16_t Flags, vb::Bool aSwitch, int16_t aThreshold, float aStart, float aWidth, vb::Bool bSwitch,
                  int16_t bThreshold, float bStart, float bWidth) override
    {
        // The gate fields are not updated, so GateAStart and its siblings still answer what their
        // own setters stored.
        call("SetGates", {n(Flags), b(aSwitch), n(aThreshold), n(aStart), n(aWidth), b(bSwitch), n(bThreshold),
                          n(bStart), n(bWidth)});
    }
    int16_t FindAll(int16_t GateIndex, vb::Bool NormalizeToDac, int16_t MeasMode,
                    std::span<pirel35::EchoResult, 8> resultsArray) override
    {
        call("FindAll", {n(GateIndex), b(NormalizeToDac), n(MeasMode)});
        const size_t count = std::min<size_t>(echoes.size(), 8);
        if (count == 0)
            return 0;
        // Slots past the found echoes are reset: with 3 echoes, elements 3 to 7 hold default
        // results instead of leftovers from an earlier search.
        std::fill(resultsArray.begin(), resultsArray.end(), pirel35::EchoResult{});
        std::copy_n(echoes.begin(), count, resultsArray.begin());
        return int16_t(count);
    }
    int16_t ColorScheme() const override { return colorScheme_; }
    void setColorScheme(int16_t v) override { colorScheme_ = v; let("ColorScheme", v); }
    void MeasOff() override { call("MeasOff", {}); }
    void CalibrateZero() override { call("CalibrateZero", {}); }
    vb::Bool FreezePeak() const override { return freezePeak_; }
    void setFreezePeak(vb::Bool v) override { freezePeak_ = v; let("FreezePeak", v); }
    QString MeasUnit() const override { return measUnit_; }
    void setMeasUnit(const QString& v) override { measUnit_ = v; calls << "MeasUnit=" + v; }
    vb::Bool TOFDMode() const override { return tofdMode_; }
    void setTOFDMode(vb::Bool v) override { tofdMode_ = v; let("TOFDMode", v); }
    float DBMM() const override { return dbmm_; }
    void setDBMM(float v) override { dbmm_ = v; let("DBMM", v); }
    void AllowSmallZoom() override { call("AllowSmallZoom", {}); }
    void NoZoomGain() override { call("NoZoomGain", {}); }
    void DisableSmallZoom() override { call("DisableSmallZoom", {}); }
    void ClearCurvePoints() override { call("ClearCurvePoints", {}); }
    void SetCurveShifts(float Shift1, float Shift2, float Shift3) override
    {
        call("SetCurveShifts", {n(Shift1), n(Shift2), n(Shift3)});
    }

    // Sets a value as a test's precondition, without a record.
    void presetDisplayMode(int16_t v) { displayMode_ = v; }
    // Use this instead of setDBMM when the value is only a starting condition; otherwise
    // "DBMM=..." would turn up in the calls being checked.
    void presetDBMM(float v) { dbmm_ = v; }

signals:
    void GateMouseMove(int16_t GateIndex, float NewStart, float NewWidth, int16_t NewThreshold);
    void HighestFFTChanged();
    void NewFFTMeasure(int16_t MeasMode, float Result1, float Result2);
    void BeforeZoom();
    void AfterZoom();
    void ZoomKey(int16_t KeyIndex);
    void DBMMChange(int16_t PointCount, pirel35::events::DACPointBuffer& DACPointStruct);
    // Gain is a non-const reference because the slot answers through it; raiseDBMMCancelled reads
    // it after the emit.
    void DBMMCancelled(float& Gain);

private:
    // Integers come through here too, and QString::number keeps six significant digits: 5920.5
    // stays "5920.5", while 1234567 becomes "1.23457e+06". Expected strings have to use that form.
    static QString n(double v) { return QString::number(v); }
    static QString b(vb::Bool v) { return QString::number(v.value()); }
    // Float and integer properties reach this overload by conversion to double, and vb::Bool has
    // its own below. Both texts go into one arg call, so a percent sign in the first is not taken
    // as a placeholder for the second.
    void let(const char* name, double v) { calls << QStringLiteral("%1=%2").arg(QLatin1String(name), n(v)); }
    void let(const char* name, vb::Bool v) { calls << QStringLiteral("%1=%2").arg(QLatin1String(name), b(v)); }
    void call(const char* name, const QStringList& args)
    {
        // Arguments are joined with a comma and a space, so expected strings need the same
        // spacing, as in "SetCurvature(-1, -1)".
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), args.join(QStringLiteral(", ")));
    }

    // The numeric fields start at 0, which is what a getter answers until the matching setter or
    // preset has run.
    float usVelocity_ = 0, range_ = 0, displayDelay_ = 0, probeDelay_ = 0;
    int16_t displayMode_ = 0;
    vb::Bool ttMode_;
    float gateAStart_ = 0, gateAWidth_ = 0, gateBStart_ = 0, gateBWidth_ = 0;
    int16_t gateAThreshold_ = 0, gateBThreshold_ = 0;
    vb::Bool gateAVisible_, gateBVisible_;
    int16_t prf_ = 0;
    vb::Bool smallScreen_;
    int32_t measMode_ = 0;
    int16_t probeAngle_ = 0;
    int32_t dacMode_ = 0;
    int16_t curveMode_ = 0;
    float highFFT_ = 0, lowFFT_ = 0;
    int16_t reject_ = 0;
    int32_t averaging_ = 0;
    float gainChange_ = 0;
    std::array<vb::Bool, 3> curveVisible_{};
    vb::Bool officeMode_;
    QString gainString_, offString_, measString_, measUnit_;
    float gainValue_ = 0;
    int16_t colorScheme_ = 0;
    vb::Bool freezePeak_, tofdMode_;
    float dbmm_ = 0;
};

} // namespace dravik36::test
