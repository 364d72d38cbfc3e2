#pragma once
// The test harness of the forms runtime: a virtual clock that drives the
// timers, a message-box responder that records every box and answers from a
// script (a box with no answer fails the test at once), scripted answers for
// modal forms, key presses and clicks as the operator gives them, and grabs of
// forms and controls as images.
#include <forms/form.h>
#include <forms/msgbox.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <system/clock.h>
#include <vector>

namespace forms {
class Control;
class Form;
}

namespace forms::test {

// Records every box shown while it is installed and answers from its script,
// in order. A box with no scripted answer, or an answer that is not one of the
// box's buttons, fails the running test and gets the box's default answer.
class MessageBoxes : public MessageResponder {
public:
    void answer(int result) { script_.push_back(Answer{result, std::nullopt, false}); }
    void answerInput(const QString& text) { script_.push_back(Answer{vbOK, text, false}); }
    void cancelInput() { script_.push_back(Answer{vbCancel, std::nullopt, true}); }

    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    // Answers scripted but not used yet.
    size_t pending() const { return script_.size(); }

    int messageBox(const MessageBoxRequest& request) override;
    std::optional<QString> inputBox(const MessageBoxRequest& request) override;

private:
    struct Answer {
        int result;
        std::optional<QString> text;
        bool cancel;
    };
    std::deque<Answer> script_;
    std::vector<MessageBoxRequest> shown_;
};

// Scripted modal forms while it is installed: the next modal form runs the
// first action left inside its loop. When the action leaves the form shown,
// the test fails and the form is hidden. A modal form with no action fails
// the test at once.
class ModalForms {
public:
    ModalForms();
    ~ModalForms();
    ModalForms(const ModalForms&) = delete;
    ModalForms& operator=(const ModalForms&) = delete;

    void whenModal(std::function<void(Form&)> action) { actions_.push_back(std::move(action)); }
    size_t pending() const { return actions_.size(); }

private:
    std::deque<std::function<void(Form&)>> actions_;
};

// One test's world: a virtual clock for the whole process, the message-box
// recorder, and scripted modal forms. Restores everything when it goes.
// Built with RealClock it leaves the platform's clock alone: timers, waits
// and the instrument's cycles run in real time (benchmarks of what the
// operator waits for).
class Harness {
public:
    struct RealClock {};
    Harness();
    explicit Harness(RealClock);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    sys::VirtualClock& clock() { return **clock_; }
    MessageBoxes& boxes() { return *boxes_; }

    // The next modal form runs action inside its loop (see ModalForms).
    void whenModal(std::function<void(Form&)> action) { modal_->whenModal(std::move(action)); }
    size_t modalPending() const { return modal_->pending(); }

private:
    std::optional<sys::ScopedVirtualClock> clock_;
    std::shared_ptr<MessageBoxes> boxes_;
    std::shared_ptr<MessageResponder> previousResponder_;
    std::optional<ModalForms> modal_{std::in_place};
};

// Moves the virtual clock on by ms, firing every timer that comes due on the
// way in order, each at its own due time; window events run after each.
void advance(int64_t ms);

// A key pressed and released on the control with the focus of the form (or
// on the form when none has it); shift is vbShiftMask | vbCtrlMask | vbAltMask.
void pressKey(Form& form, int vbKeyCode, int shift = 0);
// Types text into the focused control.
void typeText(Form& form, const QString& text);
// A left click in the middle of a control, as the mouse gives it.
void click(Control& control);

// The mouse on a control at a point of its window (pixels), as the operator
// moves it: button is vbLeftButton or vbRightButton, buttons the ones held.
// A release may lie outside the control: the window that saw the press gets it.
void mouseDown(Control& control, QPoint px, int button = vbLeftButton);
void mouseMoveTo(Control& control, QPoint px, int buttons = vbLeftButton);
void mouseUp(Control& control, QPoint px, int button = vbLeftButton);

// The form's control of that name as a T. A test that asks for one the form
// lacks fails and ends: inside a modal loop nothing may be thrown.
template <class T = Control>
T& control(Form& form, const char* name)
{
    auto* c = dynamic_cast<T*>(form.controlNamed(QString::fromLatin1(name)));
    if (!c) {
        ADD_FAILURE() << "no control " << name << " on " << form.Caption().toStdString();
        std::abort();
    }
    return *c;
}

QImage grab(Form& form);
QImage grab(Control& control);
// Whether `shown` holds `drawn` pixel for pixel with drawn's top left at `at`,
// over the part of drawn that lies on shown; else how many differ and where
// the first lies (in drawn's coordinates), with both colours.
::testing::AssertionResult samePixels(const QImage& shown, QPoint at, const QImage& drawn);
// Saves the grab as PNG; returns false when it could not be written.
bool saveGrab(Form& form, const QString& path);

// Waits on the real clock (for threads that pace themselves by it) until
// done() holds or ms have passed, letting window events run every 5 ms;
// returns done().
bool waitFor(const std::function<bool()>& done, int ms = 3000);
// Lets threads and window events run on the real clock for ms.
void runFor(int ms);

} // namespace forms::test
