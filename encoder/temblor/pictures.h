#pragma once
// The applet's pictures, drawn by the applet itself: the calibration's
// instruction panel (bitmap 2007), scene (2004) and wrong-direction warning
// (2009), and the icons 2012 (check mark) and 2013 (red arrow).
#include <QImage>

namespace temblor {

inline constexpr int kPanelBitmap = 2007, kSceneBitmap = 2004, kWarningBitmap = 2009;
inline constexpr int kCheckIcon = 2012, kArrowIcon = 2013;

// A bitmap or icon by its number; a null image for another number.
QImage LoadAppletPicture(int id);

} // namespace temblor
