#pragma once
// A map control's pictures handed to a device context of the window (a
// picture box's, the printer's).
#include <QImage>
#include <cstdint>

namespace mapimaging {

// Draws the image over the whole surface the device context names, or at its
// own size from the top-left corner; error 5 when the context names nothing.
void printImage(int32_t hDC, const QImage& image, bool stretched = true);

} // namespace mapimaging
