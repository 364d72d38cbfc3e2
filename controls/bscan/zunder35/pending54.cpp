/*
 * Gives the measurement, filter, gain, region and input members of the control their plain
 * answers. The two property setters pass through requireRunTimeSet and store nothing.
 * GetMeasMarker returns -1 for every marker, and PreTranslateKey returns false for every key. The
 * remaining members return at once.
 */
#include "zunder35ctrl.h"

namespace zunder35 {
void CZunder35Ctrl::setNormalized(vb::Bool) { requireRunTimeSet(); }
void CZunder35Ctrl::setTmpGainChange(float) { requireRunTimeSet(); }
void CZunder35Ctrl::StartMeasurement(int16_t) {}
void CZunder35Ctrl::ClearMeasurement(int16_t) {}
float CZunder35Ctrl::GetMeasMarker(int16_t, int16_t) { return -1; }
void CZunder35Ctrl::RestoreAScan() {}
void CZunder35Ctrl::StopAScanRestore() {}
void CZunder35Ctrl::StartFiltering() {}
void CZunder35Ctrl::StopFiltering() {}
void CZunder35Ctrl::StartGainChange() {}
void CZunder35Ctrl::StopGainChange() {}
void CZunder35Ctrl::StartROI() {}
void CZunder35Ctrl::StopROI() {}
void CZunder35Ctrl::OnMouseMove(int, int) {}
void CZunder35Ctrl::OnLButtonUp(int, int) {}
void CZunder35Ctrl::OnRButtonUp() {}
void CZunder35Ctrl::OnKillFocus() {}
bool CZunder35Ctrl::PreTranslateKey(int, bool) { return false; }
void CZunder35Ctrl::OnFilterLevel(int) {}
void CZunder35Ctrl::CloseAScanWindows(bool) {}
} // namespace zunder35
