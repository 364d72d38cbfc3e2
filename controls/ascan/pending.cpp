// Members whose behaviour is not built yet (gate read-outs, stored traces
// and snapshots): they fail with "not implemented" rather than answer
// something made up.
#include "pirel35ctrl.h"

namespace pirel35 {

namespace {
[[noreturn]] void notYet() { throw com::Error(com::E_NOTIMPL); }
} // namespace

void CPirel35Ctrl::setGainChange(float) { notYet(); }
void CPirel35Ctrl::GetMeasurement(int16_t, float&, int32_t&) { notYet(); }
vb::Bool CPirel35Ctrl::GetLogic(int16_t, int16_t) { notYet(); }
void CPirel35Ctrl::Freeze() { notYet(); }
void CPirel35Ctrl::Unfreeze() { notYet(); }
int16_t CPirel35Ctrl::GetAScanPoints(std::span<int16_t>) { notYet(); }
int16_t CPirel35Ctrl::GetAScanPoints(vb::Array<int16_t>&) { notYet(); }
void CPirel35Ctrl::SetAScanPoints(std::span<const int16_t>, int16_t) { notYet(); }
int16_t CPirel35Ctrl::GetAveragedAScan(std::span<int16_t>) { notYet(); }
int16_t CPirel35Ctrl::GetAveragedAScan(vb::Array<int16_t>&) { notYet(); }
void CPirel35Ctrl::MakeSnapshot() { notYet(); }
com::Ref<com::IPicture> CPirel35Ctrl::Snapshot() const { notYet(); }
com::Ref<com::IPicture> CPirel35Ctrl::FFTSnapshot() const { notYet(); }
int16_t CPirel35Ctrl::FindAll(int16_t, vb::Bool, int16_t, std::span<EchoResult, 8>) { notYet(); }
void CPirel35Ctrl::MeasOff() { notYet(); }

} // namespace pirel35
