#pragma once
// What the end-to-end suite and its benchmark share: the libraries a module
// finds registered, and waiting on the real clock while windows live.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/server.h>
#include <forms/msgbox.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace e2e {

// The folder the instrument library was built into.
inline QString buildLibraryFolder()
{
    return QFileInfo(testsupport::builtLibrary(u"Dravik36.so")).absolutePath();
}

// Registers the instrument library and every control library its windows
// place, from a folder (the build's, or a program folder linking to it).
inline bool registerInstrumentLibraries(const QString& folder)
{
    return testsupport::registerLibraries(folder, {"Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35"})
        .empty();
}

inline bool registerInstrumentLibraries()
{
    static const bool ok = registerInstrumentLibraries(buildLibraryFolder());
    return ok;
}

// Registers the instrument's libraries with an imaging control's, the
// position control's and the widgets' for a benchmark of an imaging window;
// the benchmark cannot run without them, so it stops if one is missing.
inline void requireImagingLibraries(const char* imaging)
{
    const bool instrument = registerInstrumentLibraries();
    const std::string failed =
        testsupport::registerLibraries(buildLibraryFolder(), {imaging, "Corvex2006", "Brantle06"});
    if (!instrument || !failed.empty()) {
        std::fprintf(stderr, "the libraries could not be registered: %s\n", failed.c_str());
        std::exit(1);
    }
}

// The first window shown (the instrument's panel), or null.
inline QWidget* shownTopLevel()
{
    // The line that says where a report went is no window of the program's.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != forms::ShownNotice())
            return w;
    return nullptr;
}

// Lets the acquisition thread and the window timers run for ms of real time.
inline void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

} // namespace e2e
