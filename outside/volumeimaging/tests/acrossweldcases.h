#pragma once
// The places across the weld a test of an imaging control's frame lays down
// (Fenwright's, Drossel's): a weld W wide, a probe of X-value XV; places q past
// the zero's edge, into the weld (0 ... W). Each case the probe beside the
// weld or above it, the index point's distance D from the zero's edge as the
// location monitor reads it, the flaw's q, and the q of the place the window
// hands: the probe's front beside the weld, its index point above it.
namespace volumeimaging::test {

inline constexpr float kAcrossWeldW = 16, kAcrossWeldXValue = 13;

struct AcrossWeldCase {
    bool above;
    float d;
    float flaw;
    float probe;
};

inline constexpr AcrossWeldCase kAcrossWeldCases[] = {
    {false, 30, 4, -(30 - kAcrossWeldXValue)},
    {false, 30, 12, -(30 - kAcrossWeldXValue)},
    {true, 6, 12, -6},
    {true, -5, 12, 5},
    {true, -11, 14, 11},
};

} // namespace volumeimaging::test
