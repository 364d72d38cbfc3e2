#pragma once
// On a real display (the desktop suite) the server exposes a shown window a
// moment after the show, and a page acts on its first paint (it sets its
// focus and its values then): an operator's keys come only after it. The
// offscreen platform paints at once.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace testsupport {

// Lets the window be exposed and painted, in real time, for at most 2 s.
inline void waitUntilPainted(QWidget* window)
{
    if (!window || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QElapsedTimer waited;
    waited.start();
    while (window->isVisible() && !(window->windowHandle() && window->windowHandle()->isExposed())
           && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

} // namespace testsupport
