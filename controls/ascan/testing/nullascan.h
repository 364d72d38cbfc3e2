/*
 * Gives the control's interface empty bodies and value-initialised results, so that a derived
 * class can be created with only a few overrides. Nothing is stored: a set is not seen by the
 * matching get, and calls may come in whatever order. Results passed back through references or
 * spans stay as the caller left them. The members do not call one another either, so overriding
 * one leaves the answers of the others unchanged.
 */
#pragma once
// An A-scan control that does nothing: every member is accepted and every
// get answers zero. Hosts' tests derive their stand-ins from it and override
// only what they record or answer, so a stand-in lists its own behaviour and
// not the whole interface.
#include <controls/ascan/interface/pirel35.h>

namespace pirel35::standin {

// Extra: further interfaces the stand-in answers besides the control's.
template <class... Extra>
class NullAScanOf : public com::Object<_DPirel35, Extra...> {
public:
    using DACPoint = pirel35::DACPoint;
    using FFTMark = pirel35::FFTMark;

    // The braces value-initialise whatever type is declared, here to 0.0f. Code under test that
    // divides by the velocity needs an override with a value other than zero. Since the members
    // are marked override, a signature changed in the interface stops the build here and does not
    // leave a stray function behind.
    float USVelocity() const override { return {}; }
    void setUSVelocity(float) override {}
    float Range() const override { return {}; }
    void setRange(float) override {}
    float DisplayDelay() const override { return {}; }
    void setDisplayDelay(float) override {}
    float ProbeDelay() const override { return {}; }
    void setProbeDelay(float) override {}
    // Zero is a real mode of the control, one of those that hand out a plain trace, so a host sees
    // an ordinary display and not an invalid one.
    int16_t DisplayMode() const override { return {}; }
    void setDisplayMode(int16_t) override {}
    vb::Bool TTMode() const override { return {}; }
    void setTTMode(vb::Bool) override {}
    float GateAStart() const override { return {}; }
    void setGateAStart(float) override {}
    float GateAWidth() const override { return {}; }
    void setGateAWidth(float) override {}
    int16_t GateAThreshold() const override { return {}; }
    void setGateAThreshold(int16_t) override {}
    float GateBStart() const override { return {}; }
    void setGateBStart(float) override {}
    float GateBWidth() const override { return {}; }
    void setGateBWidth(float) override {}
    int16_t GateBThreshold() const override { return {}; }
    void setGateBThreshold(int16_t) override {}
    vb::Bool GateAVisible() const override { return {}; }
    void setGateAVisible(vb::Bool) override {}
    vb::Bool GateBVisible() const override { return {}; }
    void setGateBVisible(vb::Bool) override {}
    int16_t PRF() const override { return {}; }
    void setPRF(int16_t) override {}
    vb::Bool SmallScreen() const override { return {}; }
    void setSmallScreen(vb::Bool) override {}
    int32_t MeasMode() const override { return {}; }
    void setMeasMode(int32_t) override {}
    int16_t ProbeAngle() const override { return {}; }
    void setProbeAngle(int16_t) override {}
    int32_t DACMode() const override { return {}; }
    void setDACMode(int32_t) override {}
    int16_t CurveMode() const override { return {}; }
    void setCurveMode(int16_t) override {}
    float HighFFT() const override { return {}; }
    void setHighFFT(float) override {}
    float LowFFT() const override { return {}; }
    void setLowFFT(float) override {}
    // There is no setter for this one. A host that scales a frequency axis by it has to be given a
    // value through an override.
    float HighestFFTFreq() const override { return {}; }
    int16_t Reject() const override { return {}; }
    void setReject(int16_t) override {}
    // The answer stays 0 even after setAveraging(1), so a host that compares it with 1 does not
    // see averaging as switched off.
    int32_t Averaging() const override { return {}; }
    void setAveraging(int32_t) override {}
    // Zero is also the neutral gain, a factor of 10^(0 / 20) = 1. The setter takes values outside
    // -6 to 6 without the control's range check, so a test of that limit cannot rest on this
    // class.
    float GainChange() const override { return {}; }
    void setGainChange(float) override {}
    // No thread is started and no event raised; a test that waits for cycles or for an error must
    // produce them itself.
    void StartOperation() override {}
    void StopOperation() override {}
    // Neither reference is written, so a caller must set both variables before the call or it
    // reads indeterminate values.
    void GetMeasurement(int16_t, float&, int32_t&) override {}
    vb::Bool GetLogic(int16_t, int16_t) override { return {}; }
    // Answers false and leaves the span alone, so a host takes the point as not added.
    vb::Bool AddDACPoint(float, std::span<DACPoint>) override { return {}; }
    void DelDACPoint() override {}
    void SetCurveMileStones(int16_t, int16_t, std::span<const DACPoint>) override {}
    void ClearFFTMarks() override {}
    void StartVisualFFT(int16_t, int32_t) override {}
    // No frozen state is kept, so Freeze does not open the way for SetAScanPoints as it does in
    // the control; that call is accepted at all times.
    void Freeze() override {}
    void Unfreeze() override {}
    vb::Bool IsFFTPossible() override { return {}; }
    // The result is the number of points copied. With 0, a caller that loops up to it reads
    // nothing from its buffer, which still holds its former contents.
    int16_t GetAScanPoints(std::span<int16_t>) override { return {}; }
    int16_t GetFFT(std::span<int16_t>, std::span<int16_t>) override { return {}; }
    void GetFFTMark(int16_t, float&, int16_t&, int16_t&) override {}
    // False comes with both frequencies unwritten, so they mean something only after an override
    // that answers true.
    vb::Bool FindFFTPoints(int16_t, float&, float&) override { return {}; }
    float FindFFTMax(float, float) override { return {}; }
    void SetAScanPoints(std::span<const int16_t>, int16_t) override {}
    void SetFFTValues(std::span<const int16_t>, std::span<const int16_t>, int16_t) override {}
    void SetFFTMarks(std::span<const FFTMark, 3>) override {}
    int16_t GetAveragedAScan(std::span<int16_t>) override { return {}; }
    void ShowFFTSignal(vb::Bool) override {}
    void GetDACArray(std::span<int16_t>) override {}
    vb::Bool CurveVisible(int16_t) const override { return {}; }
    void setCurveVisible(int16_t, vb::Bool) override {}
    vb::Bool OfficeMode() const override { return {}; }
    void setOfficeMode(vb::Bool) override {}
    void MakeSnapshot() override {}
    // The reference is value-initialised and stays so after MakeSnapshot; a host that prints the
    // picture needs an override that returns one.
    com::Ref<com::IPicture> Snapshot() const override { return {}; }
    com::Ref<com::IPicture> FFTSnapshot() const override { return {}; }
    void SetCurvature(float, float) override {}
    // Stays 0 after SetCurvature too, as does Thickness.
    float Diameter() const override { return {}; }
    float Thickness() const override { return {}; }
    QString GainString() const override { return {}; }
    void setGainString(const QString&) override {}
    float GainValue() const override { return {}; }
    void setGainValue(float) override {}
    QString OffString() const override { return {}; }
    void setOffString(const QString&) override {}
    QString MeasString() const override { return {}; }
    void setMeasString(const QString&) override {}
    int16_t ZoomMeasure() const override { return {}; }
    void setZoomMeasure(int16_t) override {}
    QString ZoomValue() const override { return {}; }
    void setZoomValue(const QString&) override {}
    void SetGates(int16_t, vb::Bool, int16_t, float, float, vb::Bool, int16_t, float, float) override {}
    // The span has a fixed length of 8, so the caller always brings room for eight results. The
    // answer 0 leaves them all untouched.
    int16_t FindAll(int16_t, vb::Bool, int16_t, std::span<pirel35::EchoResult, 8>) override { return {}; }
    int16_t ColorScheme() const override { return {}; }
    void setColorScheme(int16_t) override {}
    void MeasOff() override {}
    void CalibrateZero() override {}
    vb::Bool FreezePeak() const override { return {}; }
    void setFreezePeak(vb::Bool) override {}
    QString MeasUnit() const override { return {}; }
    void setMeasUnit(const QString&) override {}
    vb::Bool TOFDMode() const override { return {}; }
    void setTOFDMode(vb::Bool) override {}
    float DBMM() const override { return {}; }
    void setDBMM(float) override {}
    void AllowSmallZoom() override {}
    void NoZoomGain() override {}
    void DisableSmallZoom() override {}
    void ClearCurvePoints() override {}
    void SetCurveShifts(float, float, float) override {}
};

using NullAScan = NullAScanOf<>;

} // namespace pirel35::standin
