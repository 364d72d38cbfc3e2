#pragma once
// What an operator would see wrong on a shown window, found from the
// windows themselves: text that does not fit the box it is drawn in at the
// control's font (including where the container or the screen cuts the box
// off), two visible controls of one container lying on each other, a
// window whose title bar shows no caption of its own (or buttons its form
// says it has none of), and a menu entry that shows a separator's mark as
// text.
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
    QString what;    // "clipped", "overlap", "no caption", "control box", "separator"
    QString detail;

    // "window | control | what: detail", the form a failure lists.
    QString text() const;
};

// Every finding on a shown, loaded form.
std::vector<Finding> check(forms::Form& form);

} // namespace layoutcheck
