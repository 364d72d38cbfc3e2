#include "zoompanel.h"

namespace pirel35 {

void CZoomPanel::ShowGateValues(const std::array<QString, 8>& texts) { gateTexts = texts; }

} // namespace pirel35
