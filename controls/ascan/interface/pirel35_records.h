#pragma once
// The records the A-scan control Pirel35 exchanges with the instrument
// library and its display scale: what the instrument's files and printouts
// need of the control without its interface (pirel35.h).
#include <cstdint>

namespace pirel35 {

// Display scale.
inline constexpr int kColumns = 400, kRows = 200;           // trace area, normal layout
inline constexpr int kWidth = 400, kHeight = 210;           // window, normal layout
inline constexpr int kSmallWidth = 200, kSmallHeight = 160; // window, small layout
inline constexpr int kSmallRows = 150;
inline constexpr int kMaxPoints = 1600; // TOFD trace
inline constexpr int kTracePoints = 400;
inline constexpr int kMaxDacPoints = 40;

// The sound path per microsecond of time of flight (mm per µs for a velocity
// in m/s): half the velocity in pulse echo, all of it through transmission.
inline float PathPerMicrosecond(float velocity, bool throughTransmission = false)
{
    return throughTransmission ? velocity * 0.001f : velocity * 0.0005f;
}

// A sound path measured from the left edge of the display, which shows the
// time of flight from DisplayDelay on while ProbeDelay of it is spent in the
// probe: the trace starts at the path (DisplayDelay - ProbeDelay) x k. The
// screen places its gates by this, and so does every print of the trace.
inline float PathFromDisplayStart(float path, float k, float displayDelay, float probeDelay)
{
    if (k == 0)
        return path;
    return k * (path / k + probeDelay - displayDelay);
}

// A curve point as the instrument library and the control exchange it.
struct DACPoint {
    float DACTime = 0; // µs
    int16_t Y = 0;     // amplitude, trace units
    int16_t unused = 0;
    float Gain = 0; // dB
};
static_assert(sizeof(DACPoint) == 12);

// An echo found in a gate.
struct EchoResult {
    float Time = 0;      // µs from the probe delay
    float Amplitude = 0; // dB; exactly 100 marks a saturated echo
};
static_assert(sizeof(EchoResult) == 8);

// A spectrum mark.
struct FFTMark {
    float Freq = -1; // MHz; negative: not set
    int16_t x = 0;
    int16_t y = 0;
};
static_assert(sizeof(FFTMark) == 8);

} // namespace pirel35
