/*
 * Answers the screen's size from Qt's primary screen, scaled to twips, and finds the active form
 * by matching Qt's active window against the loaded forms. The pointer is the only state kept
 * here, and it mirrors Qt's stack of override cursors.
 */
#include "screen.h"

#include "form.h"
#include "forms_p.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace forms {

ScreenObject Screen;

namespace {
QSize screenPixels()
{
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the size falls back to 800 by 600 pixels.
    return s ? s->geometry().size() : QSize(800, 600);
}
} // namespace

double ScreenObject::Width() const { return screenPixels().width() * double(kTwipsPerPixel); }
double ScreenObject::Height() const { return screenPixels().height() * double(kTwipsPerPixel); }
double ScreenObject::TwipsPerPixelX() const { return kTwipsPerPixel; }
double ScreenObject::TwipsPerPixelY() const { return kTwipsPerPixel; }

void ScreenObject::setMousePointer(int p)
{
    // Removing the previous override first keeps at most one on the stack, so a single vbDefault
    // undoes any series of changes.
    if (mousePointer_ != vbDefault)
        QGuiApplication::restoreOverrideCursor();
    mousePointer_ = p;
    if (p == vbDefault)
        return;
    // Values without a case show the arrow, yet MousePointer still returns them.
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (p) {
    case vbHourglass: shape = Qt::WaitCursor; break;
    case vbArrowHourglass: shape = Qt::BusyCursor; break;
    case vbCrosshair: shape = Qt::CrossCursor; break;
    case vbIbeam: shape = Qt::IBeamCursor; break;
    case vbNoDrop: shape = Qt::ForbiddenCursor; break;
    default: break;
    }
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

Form* ScreenObject::ActiveForm() const
{
    QWidget* active = QApplication::activeWindow();
    for (Form* f : Forms())
        if (f->window() == active)
            return f;
    return nullptr;
}

Control* ScreenObject::ActiveControl() const
{
    Form* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

} // namespace forms
