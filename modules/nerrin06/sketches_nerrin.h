#pragma once
// The pictures of the floor-map pages: the microphone bar of the set-up page,
// the two microphone arrangements of the location monitor and the swivel
// monitor's probe.
#include <forms/vbconst.h>

#include <QImage>

namespace nerrin06 {

// The pages are designed in pixels; their places are given in twips.
constexpr double px(double pixels) { return pixels * forms::kTwipsPerPixel; }

// The two microphones on their bar above the surface, the base marked
// between their centres with its range (521 x 175).
QImage MicrophoneBarSketch();

// Bitmap 102: the bar held on the shell beside the probe on the floor;
// bitmap 101: the microphones behind the probe, away from the shell
// (533 x 175 each).
QImage MicrophonePositionSketch(int resource);

// The probe seen from above with its swivel angle gamma: above 0 to the
// left, below 0 to the right, 0 straight ahead (349 x 230).
QImage SwivelSketch();

} // namespace nerrin06
