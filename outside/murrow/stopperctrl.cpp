#include "stopperctrl.h"

#include <com/error.h>
#include <forms/form.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace murrow {

namespace {

// The code of an arrow key, or -1 for any other key.
int arrowCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up: return ArrowUp;
    case Qt::Key_Down: return ArrowDown;
    case Qt::Key_Left: return ArrowLeft;
    case Qt::Key_Right: return ArrowRight;
    default: return -1;
    }
}

} // namespace

StopperCtrl::StopperCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container), ControlWithObject(*this)
{
}

StopperCtrl::~StopperCtrl()
{
    if (m_enabled)
        qApp->removeEventFilter(this);
}

void StopperCtrl::InitProperties() { setVisible(false); }

void StopperCtrl::Enable(bool On)
{
    log(QStringLiteral("Enable %1").arg(On ? 1 : 0));
    if (On == m_enabled)
        return;
    m_enabled = On;
    // The application's filter sees a key before the form does; the newest filter first.
    if (On)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void StopperCtrl::Press(int16_t Code)
{
    log(QStringLiteral("Press %1").arg(Code));
    if (Code < ArrowUp || Code > ArrowRight)
        throw com::Error(5);
    if (m_enabled)
        emit ArrowKey(Code);
}

bool StopperCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!m_enabled || !w || !Parent().isLoaded())
        return false;
    // Only keys of this control's form, seen once where they are delivered.
    QWidget* window = Parent().window();
    if (w->window() != window || w != (window->focusWidget() ? window->focusWidget() : window))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = arrowCode(key->key());
    if (code < 0)
        return false;
    if (event->type() == QEvent::KeyPress)
        emit ArrowKey(int16_t(code));
    return true;
}

} // namespace murrow

#include "moc_stopperctrl.cpp"
