#pragma once
// What a program asks of the window system before it makes its application
// object.
#include <QtGlobal>

namespace forms {

// The windows repaint small parts of themselves many times a second (a
// scan's tick, the live A-scan). With images in memory shared with the X
// server, the repaint of a part the server may still be reading waits for a
// round trip to the server first, and every such repaint of each window
// pays it again; sent with the request, images of these sizes cost less and
// need no reply. A setting of the environment's own is kept.
inline void prepareWindowSystem()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace forms
