#pragma once
// A wizard page of free texts: edit boxes with their captions, each bound to
// a text parameter of the Inspector, filled at attach and written back at
// unload in table order, and visited in that order by the focus cycle. A box
// reached by the keyboard or by the page (not by a click) offers its text
// selected, so that typing replaces it (the last run's Job No) rather than
// running on after it.
#include "wizardpage.h"

#include <QSet>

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

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::span<const TextBoxRow> m_rows;
    // The boxes not focused since they were filled: the first focus that is
    // not a click selects what they offer.
    QSet<QObject*> m_offered;
};

} // namespace tmpl
