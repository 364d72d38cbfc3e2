// Conversions shared by the forms runtime.
#include "forms_p.h"

#include "keys.h"
#include "vbconst.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <atomic>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <vb/beep.h>
#include <vb/error.h>

#include <QApplication>

namespace forms {

namespace {
// The Beep statement sounds the desktop's beep once the window system is here.
[[maybe_unused]] const bool desktopBeep = (vb::setBeepSound([] {
                              // The application is looked up at each beep, not here: this is
                              // registered during static initialisation, before main has made one.
                              // Without a QApplication the beep stays silent.
                              if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                                  QApplication::beep();
                          }),
                          true);
} // namespace

void raiseError(int number)
{
    vb::raiseError(number);
}

// Paints w before returning where it can. While w's window or a widget in it is inside its paint
// event, a repaint would recurse, which Qt forbids, so the paint is left to the event loop through
// update(). A null w does nothing.
void repaintNow(QWidget* w)
{
    if (!w)
        return;
    QWidget* window = w->window();
    bool painting = window->testAttribute(Qt::WA_WState_InPaintEvent);
    // findChildren goes down through the whole tree but leaves out the window itself, which is why
    // its own attribute is read first.
    for (const QWidget* c : window->findChildren<QWidget*>())
        painting = painting || c->testAttribute(Qt::WA_WState_InPaintEvent);
    if (painting)
        w->update();
    else
        w->repaint();
}

bool withoutScreen()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// Goes from a VB key code to Qt's key. A code with no case gives Key_unknown, the number pad's
// digits among them: sendKeyStroke sets those itself.
Qt::Key qtKey(int code)
{
    // Only capitals count as letters here: the codes of small ones belong to other keys, as 97 is
    // both 'a' and vbKeyNumpad0 + 1.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return Qt::Key(code);
    // F1 to F12 are a run in both numberings, so the offset carries over: 116 is 4 past vbKeyF1
    // and gives Key_F5.
    if (code >= vbKeyF1 && code <= vbKeyF1 + 11)
        return Qt::Key(Qt::Key_F1 + (code - vbKeyF1));
    switch (code) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyShift: return Qt::Key_Shift;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    // The other character keys, by their place on the US keyboard.
    case 186: return Qt::Key_Semicolon;
    case 187: return Qt::Key_Equal;
    case 188: return Qt::Key_Comma;
    case 189: return Qt::Key_Minus;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    case 192: return Qt::Key_QuoteLeft;
    case 219: return Qt::Key_BracketLeft;
    case 220: return Qt::Key_Backslash;
    case 221: return Qt::Key_BracketRight;
    case 222: return Qt::Key_Apostrophe;
    default: return Qt::Key_unknown;
    }
}

namespace {

Qt::KeyboardModifiers qtModifiers(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask)
        m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask)
        m |= Qt::ControlModifier;
    if (shift & vbAltMask)
        m |= Qt::AltModifier;
    return m;
}

} // namespace

// A counter, not a time. It starts at 1, so a stamp from here differs from the 0 of an event that
// was given none, and the atomic keeps stamps distinct across threads.
quint64 nextKeyTimestamp()
{
    static std::atomic<quint64> stamp{0};
    return ++stamp;
}

// Sends a press and its release straight to target, and both are handled before this returns. The
// shift state travels only as modifiers on the two events; no Shift, Ctrl or Alt key is pressed
// for it.
void sendKeyStroke(QWidget* target, int vbKeyCode, int shift)
{
    Qt::Key key = qtKey(vbKeyCode);
    Qt::KeyboardModifiers modifiers = qtModifiers(shift);
    // Stays empty for keys that type nothing, such as the arrows, and for letters with Ctrl or
    // Alt. A letter's code is its capital, so without Shift 32 is added: 65 becomes 97, 'a'.
    QString text;
    // The number pad's digits: the digit with the keypad's modifier.
    if (vbKeyCode >= vbKeyNumpad0 && vbKeyCode <= vbKeyNumpad0 + 9) {
        // Replaces the Key_unknown that qtKey gave: 101 becomes Key_5 with the text "5". The
        // keypad modifier is what lets vbKeyCode turn it back into 101 rather than 53.
        key = Qt::Key(Qt::Key_0 + (vbKeyCode - vbKeyNumpad0));
        modifiers |= Qt::KeypadModifier;
        text = QChar(u'0' + (vbKeyCode - vbKeyNumpad0));
    } else if (vbKeyCode >= 'A' && vbKeyCode <= 'Z' && !(shift & (vbCtrlMask | vbAltMask)))
        text = QChar((shift & vbShiftMask) ? vbKeyCode : vbKeyCode + 32);
    else if ((vbKeyCode >= '0' && vbKeyCode <= '9') || vbKeyCode == vbKeySpace)
        text = QChar(vbKeyCode);
    else if (vbKeyCode == vbKeyReturn)
        text = QStringLiteral("\r");
    else if (vbKeyCode == vbKeyEscape)
        text = QChar(27);
    // A handler of the press may delete the target, by closing its form for instance. The guarded
    // pointer is then null and the release is not sent.
    const QPointer<QWidget> alive(target);
    // Press and release share one stamp, which marks them as the same stroke.
    const quint64 stamp = nextKeyTimestamp();
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    down.setTimestamp(stamp);
    QCoreApplication::sendEvent(target, &down);
    if (!alive)
        return;
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    up.setTimestamp(stamp);
    QCoreApplication::sendEvent(target, &up);
}

// The way back from a Qt key event to the VB key code; 0 means that the key has none here.
int vbKeyCode(const QKeyEvent& e)
{
    const int k = e.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // same codes
    // Qt gives both rows of digits the same key, so the modifier decides: Key_5 is 101 from the
    // number pad and 53 otherwise.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e.modifiers() & Qt::KeypadModifier) ? vbKeyNumpad0 + (k - Qt::Key_0) : k;
    // Reaches further than qtKey, which takes back F1 to F12 only: F24 gives 112 + 23 = 135.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the VB code is the same Tab, with the Shift told by
    // vbShift.
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Asterisk: return vbKeyMultiply;
    case Qt::Key_Plus: return vbKeyAdd;
    // Minus, slash and period each have two VB codes, one for the number pad and one for the main
    // keys.
    case Qt::Key_Minus: return (e.modifiers() & Qt::KeypadModifier) ? vbKeySubtract : 189;
    case Qt::Key_Slash: return (e.modifiers() & Qt::KeypadModifier) ? vbKeyDivide : 191;
    case Qt::Key_Period: return (e.modifiers() & Qt::KeypadModifier) ? vbKeyDecimal : 190;
    case Qt::Key_Comma: return 188;
    // The other character keys, by their place on the US keyboard.
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

// The reverse of qtModifiers: Shift with Alt gives 1 + 4 = 5. Other modifiers, the keypad's
// included, are dropped.
int vbShift(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0)
        | ((m & Qt::AltModifier) ? vbAltMask : 0);
}

// Adds up the buttons held, so left and right together give 3; buttons beyond these three are
// dropped.
int vbButtons(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? vbLeftButton : 0) | ((b & Qt::RightButton) ? vbRightButton : 0)
        | ((b & Qt::MiddleButton) ? vbMiddleButton : 0);
}

} // namespace forms
