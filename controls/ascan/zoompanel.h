#pragma once
// CZoomPanel: the readout at the right edge of the zoomed view (gain, one
// selected measurement, the gate values). The object lives with the control
// and keeps its values; its window exists only while the view is zoomed.
#include <QString>
#include <array>
#include <cstdint>

namespace pirel35 {

class CZoomPanel {
public:
    // [0] the text for no measurement; [1]..[19] the measurement names.
    std::array<QString, 20> names;
    QString caption;                           // gain caption
    QString prefix = QStringLiteral("Value: "); // before every measurement name
    float gainValue = 0;
    bool twoRows = false; // gate blocks with V and s only
    bool noGain = false;
    int32_t gateMode = 0; // 0 none, 1 gate A, 2 gate B, 3 both
    int16_t measIndex = 0;
    std::array<QString, 8> gateTexts; // V, s, t, a of gate A, then of gate B

    CZoomPanel() { names[0] = QStringLiteral("OFF"); }

    // The gate values of a measurement; shown at once while the window exists.
    void ShowGateValues(const std::array<QString, 8>& texts);
};

} // namespace pirel35
