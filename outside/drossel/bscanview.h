#pragma once
// A raw-data B-scan as a picture: one column per trace across, the trace's
// samples down, each sample's height (0 ... 255) a shade.
#include "scan.h"

#include <QImage>
#include <QSize>

namespace drossel {

QImage bscanImage(const BScan& b, QSize size);

} // namespace drossel
