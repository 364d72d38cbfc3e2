#pragma once
// The title bar a window manager draws round a framed window, as the
// desktop's manager lays it out, with or without a manager running: the
// window's icon at the left and three buttons at the right (minimise,
// maximise, close: what it gives every framed window, whatever the form asks
// for), 57 px with their gaps and the frame's edge, and the caption centred
// on the frame in the manager's title font (sans, bold, 8 pt at 96 dots per
// inch, as the manager draws it) with its label's margin of 3 px either side.
// The numbers are the manager's as the desktop suite's screenshots show it:
// a caption it cuts ("Probe positi... (simulated)" on a frame of 277 px) and
// one it shows whole on a frame just wide enough.
#include <QString>

namespace forms {

// The pixels the caption takes on the title bar, its label's margins included.
int titleBarCaptionWidth(const QString& caption);
// The pixels a frame of that width leaves its centred caption: the width
// less twice the buttons' side.
int titleBarCaptionRoom(int frameWidth);

} // namespace forms
