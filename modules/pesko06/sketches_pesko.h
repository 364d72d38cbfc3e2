#pragma once
// The pictures of the TOFD pages: the scan's two directions.
#include <QImage>

namespace pesko06 {

// The probe pair moved along the weld line (along) or across it: 626 × 240
// px, drawn smaller as a whole for a smaller size.
QImage DirectionSketch(bool along, QSize size = {626, 240});

} // namespace pesko06
