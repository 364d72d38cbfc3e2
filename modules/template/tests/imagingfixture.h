#pragma once
// What the tests of a module's on-line imaging window share: the helpers that
// read a control's call log, and the stage the window is opened on — the
// position control, the widgets, the recording instrument and its notifier
// made in-process, with the imaging stand-in the module places.
#include "recordinginstrument.h"

#include <com/create.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/corvex2006/classes.h>
#include <testsupport/buildfiles.h>
#include <testsupport/libraries.h>

#include <QStringList>
#include <vector>

namespace tmpl::test {

// The member names of a call log, without their arguments.
inline QStringList members(const QStringList& log)
{
    QStringList names;
    for (const QString& line : log)
        names << line.section(u' ', 0, 0);
    return names;
}

inline QStringList linesStarting(const QStringList& log, const QString& prefix)
{
    QStringList out;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

// The numbers of a log line after its member's name (True logs as -1).
inline std::vector<double> numbersOf(const QString& line)
{
    std::vector<double> out;
    const QStringList parts = line.split(u' ');
    for (qsizetype i = 1; i < parts.size(); ++i)
        out.push_back(parts[i].toDouble());
    return out;
}

// The last tick a window handed the volume imaging control, as its log has it
// (the control keeps no tick for a probe off the image).
struct HandedTick {
    float l = 0, x = 0, swivelAbs = 0;
    int noise = 0, level = 0;
    float swivel = 0;
};
inline HandedTick lastHanded(const QStringList& log)
{
    const QStringList drawn = linesStarting(log, QStringLiteral("DrawIndication "));
    if (drawn.isEmpty())
        return {};
    const std::vector<double> n = numbersOf(drawn.last());
    if (n.size() < 6)
        return {};
    return {float(n[0]), float(n[1]), float(n[2]), int(n[3]), int(n[4]), float(n[5])};
}

// The libraries the window's other controls come from, registered once for
// the whole suite.
inline bool registerImagingLibraries()
{
    static const bool ok = testsupport::registerLibraries(testsupport::libraryFolder(),
                                                          {"Yarrow", "Brantle06", "Hollin", "Chimet", "Graven"})
                               .empty();
    return ok;
}

struct ImagingStage {
    explicit ImagingStage(const com::ClassEntry& imaging) : imagingClass(imaging) {}

    forms::test::Harness harness;
    com::ClassRegistration imagingClass;
    com::ClassRegistration positionClass{corvex2006::kClasses[0]};
    com::ClassRegistration positionClass2{corvex2006::kClasses[1]};
    com::ClassRegistration instrumentClass{kRecordingInstrumentClass};
    // The widgets in-process, so that the strip can be looked at.
    std::vector<com::ClassRegistration> widgetClasses = [] {
        std::vector<com::ClassRegistration> r;
        for (const auto& e : brantle06::kClasses)
            r.emplace_back(e);
        return r;
    }();
    FakePRNotifyClass notifyClass;
};

} // namespace tmpl::test
