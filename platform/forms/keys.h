#pragma once
// Key strokes as the keyboard gives them: a VB key code and shift state
// (vbShiftMask | vbCtrlMask | vbAltMask) turned into the window system's key
// press and release, with the text the key types.
class QWidget;

namespace forms {

// Presses and releases the key on `target` (the release only when the press
// left the widget alive). Unknown codes go as Qt::Key_unknown.
void sendKeyStroke(QWidget* target, int vbKeyCode, int shift = 0);

} // namespace forms
