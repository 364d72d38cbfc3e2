#pragma once
// The title bar a window manager draws round a framed window, as the
// desktop's manager lays it out, with or without a manager running: the
// window's icon at the left and three buttons at the right (minimise,
// maximise, close: what it gives every framed window, whatever the form asks
// for), each 13 px wide with 4 px between them and 5 px at either edge, and
// the caption centred on the frame in the manager's title font (sans, bold,
// 8 pt at the X server's resolution, at least 96 dots per inch), with the
// label's margin of 3 px either side.
#include <QString>

namespace forms {

// The pixels the caption takes on the title bar, its label's margins included.
int titleBarCaptionWidth(const QString& caption);
// The pixels a frame of that width leaves its centred caption: the width
// less twice the buttons' side.
int titleBarCaptionRoom(int frameWidth);

} // namespace forms
