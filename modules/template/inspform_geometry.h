#pragma once
// The arithmetic of on-line imaging, apart from its window: the colour-scale
// labels, the heat-affected zone taken from the wall thickness, the size of
// the A-scan area, echo levels and size classes, and where an echo of a given
// sound path lies in the weld cross-section.
//
// Every division whose divisor comes from the operator's parameters (the
// unit factor, the wall thickness, the weld width, the sine and cosine of
// the probe angle) goes through Quotient: a zero divisor gives 0, so that no
// infinity or NaN reaches the instrument or the imaging control.
#include <QString>
#include <cstdint>

namespace tmpl::insp {

// x / d; 0 when d is 0 or the quotient is not a finite number.
float Quotient(double x, double d);

// A real value made a 16-bit integer: halves to even, clamped to the 16-bit range.
int16_t ToInteger(double v);

// The label of colour-scale entry i (0 to 12): "<= 12 dB" ... "<= -12 dB".
QString ScaleLabel(int i);

// The heat-affected zone a wall of thickness t is given (mm or inches).
float HazForThickness(float t, bool metric);

// The A-scan area's width and height for the weld's width and thickness:
// the larger of the two is 54.
struct AScanArea {
    int16_t width = 0;
    int16_t height = 0;
};
AScanArea AScanAreaFor(float weldWidth, float weldThick);

// An echo level in dB clamped to -12 ... +12 and classed in 2 dB steps:
// 0 for +12 dB, 12 for -12 dB. The imaging control's level is 12 - class.
int16_t SizeClass(float dB);
// The level against 50 % screen height of an amplitude in per cent.
float LevelAgainstHalfScreen(float amplitude);

// The probe's beam (cosine and sine of its angle) and where the probe stands
// on this tick.
struct Beam {
    float cosAngle = 1;
    float sinAngle = 0;
};
struct ProbePose {
    float xDist = 0;     // from the weld edge on the probe's side to the index point
    float lPos = 0;      // along the weld from the L zero
    float cosSwivel = 1;
    float sinSwivel = 0;
    bool probeSide = false; // on the X1 side
};
// One point of the weld cross-section: along the weld, across it, depth.
struct EchoPoint {
    float l = 0;
    float x = 0;
    float depth = 0;
};
// The point an echo of that sound path comes from, the beam folded at the
// back wall and the surface of a wall of thickness t, in a weld of width w.
EchoPoint PlaceEcho(float soundPath, const Beam& beam, const ProbePose& pose, float t, float w);

} // namespace tmpl::insp
