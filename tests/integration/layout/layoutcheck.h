#pragma once
// What an operator would see wrong on a shown window, found from the
// windows themselves: text that does not fit the box it is drawn in at the
// control's font (including where the container or the screen cuts the box
// off, and what a control draws of its own: a map's captions and legends,
// each inside the clip it is drawn under; a widget button's caption in the
// box it lays it out in), the lettering of the pictures a control or the
// form paints and what the code printed or drew on a picture box, cut by
// the part of it the operator sees or lying under a control placed over it,
// a check box's or option's mark cut off, two visible controls of one
// container lying on each other where the one above hides something of the
// one below, a window whose title bar shows no caption of its own (or
// buttons its form says it has none of) or a caption cut short, a menu
// entry that shows a separator's mark as text, and text of the window in
// use that another shown window above it covers.
//
// The title bar: the rule of forms/titlebar.h, with and without a window
// manager.
#include <QList>
#include <QString>
#include <vector>

class QWidget;

namespace forms {
class Form;
}

namespace layoutcheck {

struct Finding {
    QString window;  // the window's class and caption
    QString control; // the control (a pair for an overlap), or empty
    QString what;    // "clipped", "overlap", "no caption", "title", "control box", "separator", "covered"
    QString detail;

    // "window | control | what: detail", the form a failure lists.
    QString text() const;
};

// Every finding on a shown, loaded form.
std::vector<Finding> check(forms::Form& form);

// Every text the operator reads while working in the window in use that
// another shown window lies on (one the module shows beside it): the
// window's own under the windows above it, and what a background behind it
// (a window kept at the bottom) shows beside it under any window but the
// one in use. The shown windows from the bottom of the screen's stack up
// (forms::StackedForms).
std::vector<Finding> checkStack(const QList<forms::Form*>& bottomUp, forms::Form& inUse);


} // namespace layoutcheck
