/*
 * Drives forms from tests and stands in for the user. Message boxes and modal forms are answered
 * from queues filled beforehand, and an empty queue or an unfit answer fails the test but still
 * returns, so the run does not hang. Input helpers send synthetic Qt events straight to widgets,
 * which takes them through the same event filters as real input. Time either moves through a
 * virtual clock with advance or passes for real in waitFor and runFor.
 */
#include "testing.h"

#include "control.h"
#include "form.h"
#include "keys.h"
#include "timer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace forms::test {

namespace {
QString describe(const MessageBoxRequest& r)
{
    return QStringLiteral("\"%1\" (title \"%2\", flags %3)").arg(r.prompt, r.title).arg(r.flags);
}
} // namespace

int MessageBoxes::messageBox(const MessageBoxRequest& request)
{
    // Recorded before any check, so a box that fails the test is still listed among those shown.
    shown_.push_back(request);
    if (script_.empty()) {
        ADD_FAILURE() << "unanswered message box " << qPrintable(describe(request));
        return request.defaultAnswer();
    }
    const Answer a = script_.front();
    script_.pop_front();
    const auto buttons = request.buttons();
    // The scripted answer must be a plain button that this box offers. A text or a cancel is meant
    // for an input box and counts as a mismatch, though it has already left the queue.
    if (a.text || a.cancel || std::find(buttons.begin(), buttons.end(), a.result) == buttons.end()) {
        ADD_FAILURE() << "message box " << qPrintable(describe(request)) << " has no button for answer "
                      << a.result;
        return request.defaultAnswer();
    }
    return a.result;
}

std::optional<QString> MessageBoxes::inputBox(const MessageBoxRequest& request)
{
    shown_.push_back(request);
    if (script_.empty()) {
        ADD_FAILURE() << "unanswered input box " << qPrintable(describe(request));
        return std::nullopt;
    }
    const Answer a = script_.front();
    script_.pop_front();
    // A cancel is a valid answer and returns no text without failing the test.
    if (a.cancel)
        return std::nullopt;
    if (!a.text) {
        ADD_FAILURE() << "input box " << qPrintable(describe(request)) << " answered without a text";
        return std::nullopt;
    }
    return a.text;
}

ModalForms::ModalForms()
{
    setModalHandler([this](Form& f) {
        if (actions_.empty()) {
            ADD_FAILURE() << "modal form " << f.metaObject()->className() << " shown with no one to close it";
            f.Hide();
            return;
        }
        // Taken off the queue before it runs, so an action that opens a second modal form finds
        // its own successor at the front.
        auto action = std::move(actions_.front());
        actions_.pop_front();
        action(f);
        // The action may have unloaded the form, so isLoaded is tested before the window is
        // touched.
        if (f.isLoaded() && f.isModal() && f.window()->isVisible()) {
            ADD_FAILURE() << "modal form " << f.metaObject()->className() << " still open after its action";
            f.Hide();
        }
    });
}

// The handler captures this object and must not outlive it.
ModalForms::~ModalForms() { setModalHandler({}); }

// The delegated constructor installs the message responder first; only this one then creates
// clock_.
Harness::Harness() : Harness(RealClock{}) { clock_.emplace(); }

Harness::Harness(RealClock) : boxes_(std::make_shared<MessageBoxes>())
{
    previousResponder_ = setMessageResponder(boxes_);
}

// The order matters: the modal handler goes and the earlier responder returns before the forms
// unload, so a box shown during unloading no longer draws on this harness's script. Events still
// queued after that are delivered last.
Harness::~Harness()
{
    modal_.reset();
    setMessageResponder(previousResponder_);
    UnloadForms();
    QApplication::processEvents();
}


void advance(int64_t ms)
{
    auto* clock = dynamic_cast<sys::VirtualClock*>(&sys::clock());
    if (!clock) {
        ADD_FAILURE() << "advance needs a virtual clock";
        return;
    }
    // The end is fixed at the start, so time that handlers add themselves counts towards it.
    const int64_t target = clock->milliseconds() + ms;
    // The clock stops at each due time instead of jumping to the end. With a timer repeating every
    // 100 ms, advance(250) from 0 fires it at 100 and 200 and finishes at 250.
    for (;;) {
        const auto due = nextTimerDue();
        if (!due || *due > target)
            break;
        const int64_t now = clock->milliseconds();
        // A timer already overdue fires without moving the clock.
        if (*due > now)
            clock->advance(*due - now);
        pumpTimers();
        QApplication::processEvents();
    }
    const int64_t now = clock->milliseconds();
    if (target > now)
        clock->advance(target - now);
    QApplication::processEvents();
}

namespace {
QWidget* keyTarget(Form& form)
{
    QWidget* w = form.window();
    // This is the same choice the event router makes, and it ignores keys sent to any other widget
    // of the form.
    return w->focusWidget() ? w->focusWidget() : w;
}
} // namespace

void pressKey(Form& form, int vbKeyCode, int shift)
{
    sendKeyStroke(keyTarget(form), vbKeyCode, shift);
}

void typeText(Form& form, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // The target is looked up for each character, so when a handler moves the focus, the rest
        // of the text follows it.
        QApplication::sendEvent(keyTarget(form), &down);
    }
}

void click(Control& control)
{
    QWidget* w = control.widget();
    if (!w) {
        ADD_FAILURE() << "control " << qPrintable(control.Name()) << " has no window to click";
        return;
    }
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    // The press lists the left button as held and the release lists none, since Qt reports the
    // state after the event.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

namespace {

Qt::MouseButtons qtButtons(int vbButtons)
{
    // Flags combine, and 0 gives no button, which is what a mouse move passes as its own button.
    Qt::MouseButtons b;
    if (vbButtons & vbLeftButton)
        b |= Qt::LeftButton;
    if (vbButtons & vbRightButton)
        b |= Qt::RightButton;
    if (vbButtons & vbMiddleButton)
        b |= Qt::MiddleButton;
    return b;
}

void sendMouse(Control& control, QEvent::Type type, QPoint px, int button, int held)
{
    QWidget* w = control.widget();
    if (!w) {
        ADD_FAILURE() << "control " << qPrintable(control.Name()) << " has no window for the mouse";
        return;
    }
    const QPointF local(px);
    QMouseEvent e(type, local, w->mapToGlobal(local), Qt::MouseButton(int(qtButtons(button))), qtButtons(held),
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

void mouseDown(Control& control, QPoint px, int button)
{
    sendMouse(control, QEvent::MouseButtonPress, px, button, button);
}

void mouseMoveTo(Control& control, QPoint px, int buttons)
{
    sendMouse(control, QEvent::MouseMove, px, 0, buttons);
}

void mouseUp(Control& control, QPoint px, int button)
{
    // No button remains held after the release, so overlapping presses of two buttons are not
    // modelled.
    sendMouse(control, QEvent::MouseButtonRelease, px, button, 0);
}

QImage grab(Form& form)
{
    QWidget* w = form.window();
    return w->grab().toImage();
}

QImage grab(Control& control)
{
    // A control without a window gives a null image, not a failure.
    return control.widget() ? control.widget()->grab().toImage() : QImage();
}

::testing::AssertionResult samePixels(const QImage& shownImage, QPoint at, const QImage& drawnImage)
{
    // A common format without alpha makes the raw pixel values comparable.
    const QImage shown = shownImage.convertToFormat(QImage::Format_RGB32);
    const QImage drawn = drawnImage.convertToFormat(QImage::Format_RGB32);
    // Only the overlap is compared. An image 20 pixels wide placed at x = 10 on one 25 wide is
    // checked for columns 10 to 24.
    const QRect seen = QRect(at, drawn.size()).intersected(shown.rect());
    int differ = 0;
    QPoint first;
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x - at.x(), y - at.y()) && differ++ == 0)
                first = QPoint(x, y) - at;
    if (differ == 0)
        return ::testing::AssertionSuccess();
    // The first difference is given in coordinates of the drawn image; adding the offset finds it
    // in the shown one.
    return ::testing::AssertionFailure() << differ << " pixels differ, the first at (" << first.x() << ", " << first.y()
                                         << "): shown " << std::hex << shown.pixel(first + at) << ", drawn "
                                         << drawn.pixel(first);
}

bool saveGrab(Form& form, const QString& path)
{
    return grab(form).save(path, "PNG");
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before any events run, so one that already holds returns at once.
    while (!done() && t.elapsed() < ms) {
        DoEvents();
        QThread::msleep(5);
    }
    // Asked once more, so a condition met in the last round still counts; done must therefore bear
    // repeated calls.
    return done();
}

void runFor(int ms)
{
    // A condition that never holds keeps events running for the full time.
    waitFor([] { return false; }, ms);
}

} // namespace forms::test
