#pragma once
// The pictures of the TOFD pages: the scan's two directions.
#include <QImage>

namespace pesko06 {

// The probe pair moved along the weld line (along) or across it.
QImage DirectionSketch(bool along);

} // namespace pesko06
