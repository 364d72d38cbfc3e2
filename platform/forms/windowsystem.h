#pragma once
// What a program of the system asks of the window system before its
// QApplication exists.
#include <QtGlobal>

namespace forms {

// On X, repaints go to the server through the connection, not through a
// shared-memory image: the live windows repaint small parts many times a
// second, and a shared image makes every repaint wait for the server to have
// read the last one (a round trip a paint). QT_XCB_NO_MITSHM set in the
// environment is left as it is.
inline void prepareWindowSystem()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace forms
