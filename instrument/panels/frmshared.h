#pragma once
// The look the instrument library's dialogs share: a caption label (yellow on
// black, white while its value box has the focus), the value box (black,
// yellow text) and a parameter control to its right.
#include <controls/input/graven/interface/graven.h>

#include <QObject>
#include <QString>

namespace forms {
class Form;
class Label;
class PictureBox;
} // namespace forms

namespace dravik36 {

inline constexpr uint32_t kDialogYellow = 0x00FFFF, kDialogWhite = 0xFFFFFF, kDialogBlack = 0;
inline constexpr uint32_t kDialogDarkGrey = 0x404040, kDialogDarkRed = 0x000080, kDialogSilver = 0xC0C0C0;

// The frame every dialog of the library has: fixed border, no title bar or
// control box, not in the task bar; width and height in twips.
void dialogFrame(forms::Form& form, double width, double height, bool movable = true);

// Places in twips.
forms::Label* addCaptionLabel(forms::Form& form, const QString& name, double left, double top, double width,
                              double height);
forms::PictureBox* addValueBox(forms::Form& form, const QString& name, double left, double top, double width,
                               double height);
com::Ref<graven::_DIParamControl> addParamControl(forms::Form& form, const QString& name, double left, double top);
// The label turns white while the box has the focus, yellow otherwise.
void followFocus(forms::PictureBox& box, forms::Label& label);
// Clears the box to its background and prints text centred on it.
void printCentred(forms::PictureBox& box, const QString& text);
// Gives the box the focus; a box that cannot take it is left alone.
void focusQuietly(forms::PictureBox& box);

// The library's hot-key manager, or null while the host has given none.
QObject* hotKeyManager();
// The dialog's m_chimet: its slot m_chimet_HotKeyPressed hears the library's
// hot-key manager from now on (subscribe) or no longer (drop).
void subscribeHotKeys(QObject& dialog);
void dropHotKeys(QObject& dialog);

} // namespace dravik36
