// Turns window events into the VB events of forms and controls.
#include "controls.h"
#include "form.h"
#include "forms_p.h"
#include "keyboardinput.h"

#include <system/keyboard.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace forms {

// Both instances share this class, but mouseMode_ splits the work: focused_ serves only the
// application-wide one, and routed_ only the one attached to single widgets. A filter result of
// true stops the event before the widget sees it.
class EventRouter : public QObject {
public:
    // One router filters the whole application (keys and focus), the other
    // the windows of controls and forms (mouse).
    static EventRouter& instance()
    {
        // The application object becomes the parent, so it must exist before the first call.
        static auto* r = new EventRouter(QCoreApplication::instance(), false);
        return *r;
    }
    static EventRouter& mouseInstance()
    {
        static auto* r = new EventRouter(QCoreApplication::instance(), true);
        return *r;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (mouseMode_) {
            switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: return mouse(o, static_cast<QMouseEvent*>(e));
            default: return false;
            }
        }
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return key(o, static_cast<QKeyEvent*>(e));
        // Focus events are only observed; returning false lets the widget handle them as usual.
        case QEvent::FocusIn: focusIn(o, static_cast<QFocusEvent*>(e)); return false;
        case QEvent::FocusOut: focusOut(o, static_cast<QFocusEvent*>(e)); return false;
        default: return false;
        }
    }

private:
    EventRouter(QObject* parent, bool mouseMode) : QObject(parent), mouseMode_(mouseMode) {}

    static bool usable(CommandButton* b)
    {
        // The properties alone are not enough: the widget also counts as hidden or disabled when a
        // parent is, so Enter cannot press a button inside a hidden container. A null button is
        // accepted and is not usable.
        return b && b->Visible() && b->Enabled() && b->widget()->isVisible() && b->widget()->isEnabled();
    }

    // Takes a key through a fixed order: keyboard hooks, Enter and Esc buttons, KeyDown, then
    // KeyPress, with the form ahead of the control in the last two. Any stage may consume the key
    // by returning true, and the later ones then never run.
    bool key(QObject* o, QKeyEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        auto* fw = dynamic_cast<FormWindow*>(w->window());
        Form* form = fw ? fw->form() : nullptr;
        if (!form)
            return false;
        // Seen once, at the widget the key goes to; not again as it travels up.
        if (w != (fw->focusWidget() ? fw->focusWidget() : fw))
            return false;
        Form& f = *form;
        // Handlers called below may destroy the control; the QPointer then reads null and the
        // later checks skip it.
        QPointer<Control> c = controlOf(w);
        const int code = vbKeyCode(*e);
        const int shift = vbShift(e->modifiers());

        // The thread's keyboard hooks see the key first; one may take it.
        const bool released = e->type() == QEvent::KeyRelease;
        if (code == vbKeyShift)
            noteShiftKey(!released);
        // Recorded before the hooks run, and also for keys that a hook goes on to take.
        sys::setKeyDown(code, !released);
        const QPointer<QWidget> alive(w);
        if (code != 0 && callKeyboardHooks(code, released))
            return true;
        // A hook may have closed the form (F12 as OK).
        if (!alive || !f.isLoaded())
            return true;

        if (e->type() == QEvent::KeyRelease) {
            // The handlers work on k, which the form may set to 0 to keep the release from the
            // control.
            int k = code;
            if (f.KeyPreview() || !c)
                f.Form_KeyUp(k, shift);
            if (k && c)
                emit c->KeyUp(k, shift);
            return k == 0;
        }

        // Enter presses the focused button, else the default button; Esc
        // presses the cancel button.
        if (code == vbKeyReturn && !(shift & (vbCtrlMask | vbAltMask))) {
            // Shift+Enter still counts here, as only Ctrl and Alt are excluded, whereas Esc below
            // needs no modifier at all. A key used to press a button raises no KeyDown or
            // KeyPress.
            if (auto* b = qobject_cast<CommandButton*>(c.data())) {
                b->click();
                return true;
            }
            if (CommandButton* d = f.defaultButton(); usable(d)) {
                d->click();
                return true;
            }
        }
        if (code == vbKeyEscape && shift == 0) {
            if (CommandButton* d = f.cancelButton(); usable(d)) {
                d->click();
                return true;
            }
        }

        // A key with no key code of its own (a typed letter of another
        // script) still types: only a code the handler zeroed cancels it.
        int k = code;
        // The form hears the key first if it previews keys, or if no control has the focus and
        // nothing else could receive it.
        if (f.KeyPreview() || !c) {
            f.Form_KeyDown(k, shift);
            if (code != 0 && k == 0)
                return true;
        }
        // Tested again because the form's handler may have destroyed the control. The control
        // receives k as the form left it, so a code changed there carries over.
        if (c) {
            emit c->KeyDown(k, shift);
            if (code != 0 && k == 0)
                return true;
        }
        const QString text = e->text();
        // KeyPress is raised only for a single character below 256 typed without Ctrl or Alt. "A"
        // arrives as 65, while a Greek omega, 937, skips both handlers and goes straight to the
        // widget.
        if (text.size() == 1 && text[0].unicode() < 256 && !(shift & (vbCtrlMask | vbAltMask))) {
            int ascii = text[0].unicode();
            // A KeyDown handler may have unloaded the form, so its state is checked again.
            if (f.isLoaded() && (f.KeyPreview() || !c)) {
                f.Form_KeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
            if (c) {
                emit c->KeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
        }
        // Nobody consumed the key, so the widget does its own work with it.
        return false;
    }

    void focusIn(QObject* o, QFocusEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        Control* c = w ? controlOf(w) : nullptr;
        // The same control again means that focus moved between its inner widgets or that the
        // application became active again; neither is a new GotFocus.
        if (!c || c == focused_)
            return;
        // Set before the signal, so a handler that moves the focus on already finds this control
        // recorded.
        focused_ = c;
        emit c->GotFocus();
    }

    void focusOut(QObject* o, QFocusEvent* e)
    {
        // Switching to another application is no loss of focus to a control.
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
            return;
        auto* w = qobject_cast<QWidget*>(o);
        Control* c = w ? controlOf(w) : nullptr;
        if (!c || c != focused_)
            return;
        // Focus went to another widget of the same control, so the control has not lost it.
        if (controlOf(QApplication::focusWidget()) == c)
            return;
        focused_ = nullptr;
        emit c->LostFocus();
    }

    bool mouse(QObject* o, QMouseEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        // Only widgets registered through route are handled. A null control in the map stands for
        // the client area of a form.
        const auto it = routed_.find(w);
        if (it == routed_.end())
            return false;
        Control* c = it->second;
        const int shift = vbShift(e->modifiers());
        if (!c) {
            // The client area of a form.
            auto* fw = dynamic_cast<FormWindow*>(w->window());
            Form* form = fw ? fw->form() : nullptr;
            if (!form)
                return false;
            Form& f = *form;
            const double x = f.pixelsToScaleX(e->position().x());
            const double y = f.pixelsToScaleY(e->position().y());
            switch (e->type()) {
            case QEvent::MouseButtonPress: f.Form_MouseDown(vbButtons(e->button()), shift, x, y); break;
            case QEvent::MouseButtonRelease:
                f.Form_MouseUp(vbButtons(e->button()), shift, x, y);
                // A click needs the left button released inside the window; dragging out before
                // letting go raises MouseUp alone.
                if (e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint()))
                    f.Form_Click();
                break;
            case QEvent::MouseButtonDblClick: f.Form_DblClick(); break;
            // A move has no button of its own, so the set of held buttons is passed instead.
            default: f.Form_MouseMove(vbButtons(e->buttons()), shift, x, y); break;
            }
            return false;
        }
        if (c->retired())
            return false;
        // The watched widget need not be the control's main widget, so the position goes through
        // global coordinates to become relative to the control.
        const QPointF at = c->widget()->mapFromGlobal(e->globalPosition());
        const double x = c->pixelsToScaleX(at.x());
        const double y = c->pixelsToScaleY(at.y());
        // MouseUp may destroy the control, so the guard is read before Click and again for the
        // result.
        QPointer<Control> guard(c);
        switch (e->type()) {
        case QEvent::MouseButtonPress: emit c->MouseDown(vbButtons(e->button()), shift, x, y); break;
        case QEvent::MouseButtonRelease:
            emit c->MouseUp(vbButtons(e->button()), shift, x, y);
            if (guard && c->clicksOnMouseUp() && e->button() == Qt::LeftButton
                && c->widget()->rect().contains(at.toPoint()))
                emit c->Click();
            break;
        // Qt reports the second press of a double click as this event in place of a press.
        // Controls that do not click on mouse up therefore get it as a MouseDown, or they would
        // see two MouseUps for one MouseDown.
        case QEvent::MouseButtonDblClick:
            if (c->clicksOnMouseUp())
                emit c->DblClick();
            else
                emit c->MouseDown(vbButtons(e->button()), shift, x, y);
            break;
        default: emit c->MouseMove(vbButtons(e->buttons()), shift, x, y); break;
        }
        // Controls without a click of their own keep the mouse to themselves,
        // so that their container sees nothing of it.
        return guard && c->clicksOnMouseUp();
    }

public:
    void route(Control* c, QWidget* w)
    {
        routed_[w] = c;
        w->installEventFilter(this);
        // The entry leaves with its widget; otherwise a new widget at the same address would be
        // taken for the old one.
        QObject::connect(w, &QObject::destroyed, this, [this, w] { routed_.erase(w); });
    }

private:
    bool mouseMode_;
    // Becomes null by itself when the control is destroyed, so a dead control is never matched.
    QPointer<Control> focused_;
    std::map<QWidget*, Control*> routed_;
};

void installEventRouter()
{
    static bool installed = false;
    if (installed)
        return;
    // Only the key and focus router goes on the application, and repeated calls have no effect.
    // Mouse routing is attached widget by widget in routeMouseOf.
    installed = true;
    qApp->installEventFilter(&EventRouter::instance());
}

void routeMouseOf(Control* c, QWidget* w)
{
    EventRouter::mouseInstance().route(c, w);
}

} // namespace forms
