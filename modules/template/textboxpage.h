#pragma once
// A wizard page of free texts: edit boxes with their captions, each bound to
// a text parameter of the Inspector, filled at attach and written back at
// unload in table order, and visited in that order by the focus cycle.
#include "wizardpage.h"

#include <span>

namespace tmpl {

struct TextBoxRow {
    const char* param;   // the Inspector's text parameter; null: a box of the page's own
    const char* label;   // the caption's control name
    int text;            // the caption's language text
    const char* caption; // its design-time wording
    double left, top, width, height; // the box, in twips
};

class TextBoxPage : public WizardPage {
    Q_OBJECT

public:
    // The box of row i: EditBox1, EditBox2, …
    static QString boxName(size_t i);

protected:
    TextBoxPage(Module& module, std::span<const TextBoxRow> rows);

    void placeBoxes();
    void setBoxCaptions();
    void FillControls() override;
    void WriteBack() override;
    // The boxes in table order, then the given buttons.
    QStringList boxesThen(const QStringList& buttons) const;

private:
    std::span<const TextBoxRow> m_rows;
};

} // namespace tmpl
