/*
 * Answers the file and snapshot calls without touching any state; LoadFromFile reports False to
 * its caller.
 */
#include "zunder35ctrl.h"

namespace zunder35 {
void CZunder35Ctrl::SaveToFile(const QString&) {}
vb::Bool CZunder35Ctrl::LoadFromFile(const QString&) { return vb::Bool(false); }
void CZunder35Ctrl::AddSnapshot() {}
void CZunder35Ctrl::DeleteSnapshot(int16_t) {}
void CZunder35Ctrl::RestoreSnapshot(int16_t) {}
void CZunder35Ctrl::GetSnapshot(int16_t) {}
} // namespace zunder35
