#pragma once
// The arithmetic of the expert on-line window's acquisition, apart from the
// window: the gate table and minimum gate width taken from the weld, the gate
// that covers the weld at a probe position, where an echo lies in the weld,
// the arrow keys' threshold and gate-start steps and the raw B-scan's range.
#include "calden.h"

#include <inspform_geometry.h>

#include <array>
#include <cstdint>

namespace calden06 {

// What the window keeps of the weld and the probe for every tick.
struct TickGeometry {
    float weldThick = 0, weldWidth = 0;
    int skips = 0;         // legs, SkipNo rounded and kept to the table's size
    float xValueDisp = 0;  // the probe front in the module's unit
    tmpl::insp::Beam beam; // of the probe angle (pi 3.1415926)
    // [0] weld width / sin a, [1] probe front / sin a, [2 ... skips + 1] the
    // sound paths of the legs, [10] the index of the last filled entry.
    std::array<float, 11> gateTable{};
    float minWidth = 0; // the narrowest gate (velocity x 0.07 / 2000)
    float rootStart = 0, rootWidth = 0;
    bool aboveWeld = false;

    float last() const { return gateTable[size_t(gateTable[10])]; }
    // The horizontal length and the sound path of one leg.
    float legLength() const;
    float legPath() const;
};

TickGeometry MakeTickGeometry(float weldThick, float weldWidth, float skipNo, float angleDeg, float xValue,
                              float inchFactor, float velocity, bool aboveWeld, bool root);

struct GateSpan {
    float start = 0, end = 0;
};
// The gate of the weld at cross position x for a probe at distance d.
GateSpan GateWindow(const TickGeometry& g, float x, float d);

// Where an echo of that sound path lies, odd legs mirrored at the wall.
struct PeakPlace {
    float along = 0, cross = 0, depth = 0;
};
PeakPlace PlacePeak(const TickGeometry& g, float path, float scanPos, float probeDist, float cosSwivel,
                    float sinSwivel);

// The arrow keys of the stopper: 0 threshold up, 1 down, 2 gate start down, 3 up.
void StepArrowKey(Calden06Context& c, int16_t code);
// The threshold's lower stop, the mirror of its upper one.
inline constexpr int16_t kThresholdTop = 95, kThresholdBottom = -95;

// The range a raw B-scan of whole legs (and the root below or above) needs.
float RawScanRange(float weldThick, float skipNo, float angleDeg, bool aboveWeld, float topRoot, float bottomRoot);

} // namespace calden06
