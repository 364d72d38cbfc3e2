#pragma once
// Shared inside the forms runtime: the form window, the event router, colour
// and key conversion, errors.
#include <forms/form.h>

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace forms {

// True on a platform without a screen, where no one can answer a dialog.
bool withoutScreen();

// Raises the run-time error of that number.
[[noreturn]] void raiseError(int number);

using gdi::toQColor;

// The VB key code of a key event (0 for keys it has none for) and the shift
// state of modifiers.
int vbKeyCode(const QKeyEvent& e);
int vbShift(Qt::KeyboardModifiers m);
int vbButtons(Qt::MouseButtons b);
// The Qt key of a VB key code, for synthesised key events (Qt::Key_unknown
// for codes it has none for).
Qt::Key qtKey(int vbKeyCode);
// The keyboard state follows a Shift key a window saw (keyboardinput.cpp).
void noteShiftKey(bool down);

// The control that owns a widget (walking up to the nearest widget that
// belongs to one), or nullptr.
Control* controlOf(QWidget* w);

// VB's Refresh: the widget painted at once, or, while a widget of its window
// is being painted (a Paint handler refreshing a box), as soon as that paint
// is over: a paint cannot run inside another of its window.
void repaintNow(QWidget* w);

class FormClient;

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form);
    // The form while this is its window; nullptr once the form was unloaded
    // (the window waits for its deletion) or loaded again into a new window.
    Form* form() const;
    bool movingByCode = false;
    // Where the code put the frame's top left (a window that must not move
    // goes back there).
    QPoint placedAt;
    // The frame's place and size as the code and the window manager see
    // them, and the frame's margins round the client area. Until the manager
    // has framed a window shown under it, they come from the frame extents
    // it announces (waited for a moment where it has not yet), so a place
    // read or given then is the one the framed window has.
    struct Frame {
        QRect outer;
        QMargins margins;
        // The frame is still to come: Qt places the client area, not it.
        bool awaited = false;
    };
    Frame frame();
    // The frame's top left at pos, the frame (once it has come) outerSize
    // large; a window whose frame is not known and not awaited takes
    // outerSize as its client area's.
    void placeFrame(QPoint pos, QSize outerSize);
    // Places the client area below the menu bar (and the title bar the
    // window draws itself, where it has one).
    void layoutClient();
    FormClient* client = nullptr;
    QWidget* menuBar = nullptr;
    // A dialog that has neither a control box nor a move of its own, and
    // whose caption a window manager's title bar would cut short between the
    // icon and buttons it gives every frame, takes no frame from the manager:
    // it draws its title bar, its caption and nothing else, and a line round
    // itself. They lie outside the client, as a manager's frame does.
    QLabel* ownTitle = nullptr;
    QMargins ownFrame() const;
    void showOwnTitle();
    // The Motif hints of a framed form without a control box; Qt writes its
    // own whenever it makes the window or changes its flags.
    void tellManagerFrame();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    // The frame's top left asked before the window was made: the manager
    // puts the frame there, and Qt's geometry holds that place until its
    // answer comes.
    std::optional<QPoint> frameAskedAt_;
    // The margins the manager announced for the window as it is made now.
    std::optional<QMargins> announced_;
    // A window without a caption shows the application's title.
    void titleUntitled();
    void updateOwnTitle();
    Form& form_;
};

// Tells the window manager (X11 only, through the Motif hints) that the
// window has a title bar and a border but no close box, window menu,
// minimise or maximise button; it may move and resize as given. A manager
// that draws a close box all the same still sends its close, which the form
// answers (Form::windowClosing).
void tellManagerNoCloseBox(QWidget& window, bool sizable, bool moveable);

// The frame's margins the window manager announces for a window it manages
// (_NET_FRAME_EXTENTS, X11 only); where it has not announced them yet, they
// are waited for (up to a second, nothing else running meanwhile). None where
// no manager that announces them runs.
QMargins announcedFrameExtents(QWidget& window);

// The window whose window manager's close is being answered, while it is
// (null otherwise): a box its form raises meanwhile stands over it.
QWidget* closingWindow();
class ClosingWindow {
public:
    explicit ClosingWindow(QWidget* window);
    ~ClosingWindow();
    ClosingWindow(const ClosingWindow&) = delete;
    ClosingWindow& operator=(const ClosingWindow&) = delete;

private:
    QPointer<QWidget> previous_;
};

// A box's or a modal form's loop, for as long as it runs, with how nobody
// answers it (forms::AnswerModalLoops). Made on the stack around the loop.
class ModalLoop {
public:
    explicit ModalLoop(std::function<void()> answerUnasked);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    void answerUnasked() const { answer_(); }

private:
    std::function<void()> answer_;
};

// Whether a window manager's title bar would cut the window's caption short.
bool captionCutByManager(const QWidget& window);

// The client area of a form: paints the form's background and raises Paint.
class FormClient : public QWidget {
public:
    FormClient(Form& form, QWidget* parent);
    // As FormWindow::form.
    Form* form() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Form& form_;
};

// Installs the application-wide filter that turns window events into VB
// events (keys with KeyPreview, Default and Cancel, focus, mouse, Click).
void installEventRouter();

// Installs the per-widget filter that raises the mouse events of a control
// (and Click, for controls whose window has no click of its own), or of the
// form when c is nullptr.
void routeMouseOf(Control* c, QWidget* w);

// The pump of the timers (timer.cpp).
void stopTimersOf(Form& form);
int pumpDueTimers();

// A modal window takes the mouse from whoever holds it (controlbase.cpp).
void releaseMouseCapture();

// The time stamp of a synthesised key press (util.cpp): each press gets one
// of its own, as the platform stamps a real one, so that it is told from the
// press before it.
quint64 nextKeyTimestamp();

} // namespace forms
