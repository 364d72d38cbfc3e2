// Members whose behaviour is not built yet (gate read-outs, DAC recording,
// the spectrum, stored traces and snapshots): they fail with "not
// implemented" rather than answer something made up.
#include "pirel35ctrl.h"

namespace pirel35 {

namespace {
[[noreturn]] void notYet() { throw com::Error(com::E_NOTIMPL); }
} // namespace

vb::Bool CPirel35Ctrl::AddDACPoint(float, std::span<DACPoint>) { notYet(); }
void CPirel35Ctrl::DelDACPoint() { notYet(); }
void CPirel35Ctrl::StartVisualFFT(int16_t, QWidget*) { notYet(); }
vb::Bool CPirel35Ctrl::IsFFTPossible() { notYet(); }
int16_t CPirel35Ctrl::GetFFT(std::span<int16_t>, std::span<int16_t>) { notYet(); }
void CPirel35Ctrl::GetFFTMark(int16_t, float&, int16_t&, int16_t&) { notYet(); }
vb::Bool CPirel35Ctrl::FindFFTPoints(int16_t, float&, float&) { notYet(); }
float CPirel35Ctrl::FindFFTMax(float, float) { notYet(); }
void CPirel35Ctrl::SetFFTValues(std::span<const int16_t>, std::span<const int16_t>, int16_t) { notYet(); }
void CPirel35Ctrl::SetFFTMarks(std::span<const FFTMark, 3>) { notYet(); }
void CPirel35Ctrl::ShowFFTSignal(vb::Bool) { notYet(); }

// Clearing the marks is all the spectrum needs from the display modes yet.
void CPirel35Ctrl::ClearFFTMarks()
{
    for (auto& m : m_fftMarks)
        m = FFTMark{};
    emit NewFFTMeasure(-1, -1, -1);
}

} // namespace pirel35
