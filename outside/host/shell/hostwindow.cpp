#include "hostwindow.h"

#include <forms/controls.h>
#include <forms/screen.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace sorvikhost {

namespace {
constexpr double kRowHeight = 900, kLeft = 240, kTop = 240;
constexpr forms::OleColor kBack = 0x00FFF0E4; // RGB(228, 240, 255)
} // namespace

HostWindow::HostWindow(Actions actions) : actions_(std::move(actions)) {}

void HostWindow::setModules(const std::vector<ModuleEntry>& modules)
{
    modules_ = modules;
    if (isLoaded()) {
        const bool shown = Visible();
        Unload();
        if (shown)
            Show();
    }
}

forms::CommandButton* HostWindow::startButton(const QString& module)
{
    return qobject_cast<forms::CommandButton*>(controlNamed(QStringLiteral("cmdStart_") + module));
}

void HostWindow::design()
{
    setCaption(QStringLiteral("Sorvik 2006"));
    setBackColor(kBack);
    const double width = 9000;
    double y = kTop;
    auto* heading = add<forms::Label>(QStringLiteral("lblHeading"));
    heading->setBackStyle(0);
    heading->setFont(gdi::makeFont(QStringLiteral("Arial"), 14, true));
    heading->setCaption(modules_.empty() ? QStringLiteral("No module is installed.")
                                         : QStringLiteral("Choose a module to start, or open a stored inspection."));
    heading->Move(kLeft, y, width - 2 * kLeft, 420);
    y += 600;
    for (const ModuleEntry& m : modules_) {
        auto* icon = add<forms::Image>(QStringLiteral("imgIcon_") + m.name);
        icon->setPicture(m.icon);
        icon->Move(kLeft, y, 480, 480);
        auto* title = add<forms::Label>(QStringLiteral("lblTitle_") + m.name);
        title->setBackStyle(0);
        title->setFont(gdi::makeFont(QStringLiteral("Arial"), 10, true));
        title->setCaption(m.title.isEmpty() ? m.name : m.title);
        title->Move(kLeft + 660, y, 5400, 300);
        auto* description = add<forms::Label>(QStringLiteral("lblDescription_") + m.name);
        description->setBackStyle(0);
        description->setWordWrap(true);
        description->setCaption(m.description);
        description->Move(kLeft + 660, y + 300, 5400, 480);
        auto* start = add<forms::CommandButton>(QStringLiteral("cmdStart_") + m.name);
        start->setCaption(QStringLiteral("Start"));
        start->Move(width - kLeft - 1500, y + 60, 1500, 420);
        const QString name = m.name;
        QObject::connect(start, &forms::Control::Click, this, [this, name] {
            if (actions_.start)
                actions_.start(name);
        });
        y += kRowHeight;
    }
    cmdOpen = add<forms::CommandButton>(QStringLiteral("cmdOpen"));
    cmdOpen->setCaption(QStringLiteral("Open Inspection..."));
    cmdOpen->Move(kLeft, y + 120, 2400, 450);
    QObject::connect(cmdOpen, &forms::Control::Click, this, [this] {
        if (actions_.open)
            actions_.open();
    });
    cmdExit = add<forms::CommandButton>(QStringLiteral("cmdExit"));
    cmdExit->setCaption(QStringLiteral("Exit"));
    cmdExit->setCancel(true);
    cmdExit->Move(width - kLeft - 1500, y + 120, 1500, 450);
    // exit, not quit: quit asks every window to close first, and a window that
    // unloads instead of closing (the probe window) would cancel it.
    QObject::connect(cmdExit, &forms::Control::Click, this, [] { QCoreApplication::exit(0); });
    // In the middle of the screen, as the pages stand, so that the simulated
    // probe's window at the left edge leaves it free.
    const double height = y + 1500;
    Move(std::max(0.0, (forms::Screen.Width() - width) / 2), std::max(0.0, (forms::Screen.Height() - height) / 2), width,
         height);
}

} // namespace sorvikhost

namespace sorvikhost {

void HostWindow::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu)
        QCoreApplication::exit(0);
}

} // namespace sorvikhost

#include "moc_hostwindow.cpp"
