#pragma once
// The fixed pictures of the corrosion module's set-up pages, on-line and
// stored: the region to be mapped, the microphone base, the curvature.
#include <QImage>

namespace wexley06 {

// 190 × 132 px: a wall in section with the region's width RW, depth RD and thickness RT.
QImage RegionSketch();
// 189 × 71 px: the microphone bar on the probe, the base B between its ends.
QImage BaseSketch();
// 132 × 130 px: the pipe in section with its curvature diameter D.
QImage DiameterSketch();

} // namespace wexley06
