#pragma once
// What the applet's modal dialogs share: a result that is Cancel unless the
// dialog ends otherwise, an end that unloads the window once, and a modal
// run that leaves the window unloaded.
#include <forms/form.h>

#include <functional>

namespace temblor {

// The dialog font: MS Sans Serif of that size.
forms::FontDesc dialogFont(float fontSize = 8);
// The frame every dialog of the applet has: the dialog font, the caption, a
// fixed dialog border and no taskbar button. Answers the font, which the
// dialog's units are measured in.
forms::FontDesc designDialogFrame(forms::Form& dialog, const QString& caption, float fontSize = 8);

class AppletDialog : public forms::Form {
protected:
    // Loads and shows the dialog modally; whenShown runs once the window is
    // up. Answers the result (IDCANCEL unless an end said otherwise).
    int runModal(const std::function<void()>& whenShown);
    // Ends the dialog with its result; nothing while it is already ending.
    void end(int result);
    bool ending() const { return m_ending; }

    int m_result = 2;

private:
    bool m_ending = false;
};

} // namespace temblor
