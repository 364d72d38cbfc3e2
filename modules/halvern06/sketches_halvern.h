#pragma once
// The pictures of the transverse-scan monitors: the plate seen from above
// with the weld across it, the microphone bar of the position system along
// its top edge and the probe where the operator is to put it.
#include <QImage>

namespace halvern06 {

// The location monitor's panels: the probe against the first (X1) or the
// second (X2) edge of the weld, its beam across the weld.
QImage drawWeldEdgeSketch(bool secondEdge);

// The probe-width page's pictures (405 x 238 pixels): the probe's one side
// against the reference line at position 1, its other side at position 2.
// The page prints its labels over them at fixed places.
QImage drawProbeWidthSketch(bool secondPosition);

} // namespace halvern06
