#include "textboxpage.h"

namespace tmpl {

TextBoxPage::TextBoxPage(Module& module, std::span<const TextBoxRow> rows) : WizardPage(module), m_rows(rows) {}

QString TextBoxPage::boxName(size_t i)
{
    return QStringLiteral("EditBox%1").arg(i + 1);
}

void TextBoxPage::placeBoxes()
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TextBoxRow& r = m_rows[i];
        placeTextBox(boxName(i), QString::fromLatin1(r.label), QString::fromLatin1(r.caption), r.left, r.top,
                     r.width, r.height);
    }
}

void TextBoxPage::setBoxCaptions()
{
    for (const TextBoxRow& r : m_rows)
        setCaptionOf(QString::fromLatin1(r.label), LangString(r.text));
}

void TextBoxPage::FillControls()
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].param)
            fillBox(boxName(i), QString::fromLatin1(m_rows[i].param));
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
