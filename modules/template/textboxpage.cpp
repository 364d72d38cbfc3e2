/*
 * Turns a table of rows into captioned edit boxes and moves their texts to and from the
 * Inspector's parameters. Row i and its box are tied only by boxName(), so every step walks the
 * same table. placeBoxes() has to come first, as it also installs the event filter that, together
 * with m_offered, decides when a text is selected.
 */
#include "textboxpage.h"

#include <forms/controls.h>

#include <QFocusEvent>
#include <QLineEdit>

namespace tmpl {

// Only a span is kept: the caller's table must outlive the page.
TextBoxPage::TextBoxPage(Module& module, std::span<const TextBoxRow> rows) : WizardPage(module), m_rows(rows) {}

QString TextBoxPage::boxName(size_t i)
{
    return QStringLiteral("EditBox%1").arg(i + 1);
}

namespace {

QLineEdit* lineOf(forms::Control* box)
{
    return box ? qobject_cast<QLineEdit*>(box->widget()) : nullptr;
}

} // namespace

void TextBoxPage::placeBoxes()
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TextBoxRow& r = m_rows[i];
        placeTextBox(boxName(i), QString::fromLatin1(r.label), QString::fromLatin1(r.caption), r.left, r.top,
                     r.width, r.height);
        if (QLineEdit* line = lineOf(controlNamed(boxName(i))))
            line->installEventFilter(this);
    }
}

bool TextBoxPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* line = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A window activated again keeps where the operator was, unless the
        // box has not been visited since it was filled.
        const bool first = m_offered.remove(watched);
        // A click takes the box out of m_offered as well, though it selects nothing; a later
        // window activation then leaves the cursor where it was.
        if (line && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
            && (first || reason != Qt::ActiveWindowFocusReason))
            line->selectAll();
    }
    return WizardPage::eventFilter(watched, event);
}

void TextBoxPage::setBoxCaptions()
{
    for (const TextBoxRow& r : m_rows)
        setCaptionOf(QString::fromLatin1(r.label), LangString(r.text));
}

void TextBoxPage::FillControls()
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].param)
            continue;
        fillBox(boxName(i), QString::fromLatin1(m_rows[i].param));
        if (QLineEdit* line = lineOf(controlNamed(boxName(i)))) {
            // A box that already has the focus gets no FocusIn, so its text is selected at once.
            // The others wait in m_offered for their first visit.
            if (line->hasFocus())
                line->selectAll();
            else
                m_offered.insert(line);
        }
    }
}

void TextBoxPage::WriteBack()
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].param)
            takeBox(boxName(i), QString::fromLatin1(m_rows[i].param));
}

QStringList TextBoxPage::boxesThen(const QStringList& buttons) const
{
    QStringList order;
    for (size_t i = 0; i < m_rows.size(); ++i)
        order << boxName(i);
    return order << buttons;
}

} // namespace tmpl

#include "moc_textboxpage.cpp"
