/*
 * Lets a text box work with byte-based character sets. The control holds the text as it looks in
 * the font's character set, while callers exchange strings read in the system code page. Both
 * directions and each font change go through m_charset, which must match the text held.
 */
#include "editbox.h"

#include <system/codepage.h>

#include <QSignalBlocker>
#include <QWidget>

namespace brantle06 {

QString CEditBox::Text() const try { return control().ansiText(); } COM_CATCH
void CEditBox::setText(const QString& text) try { control().setAnsiText(text); } COM_CATCH
vb::Bool CEditBox::Locked() const try { return control().Locked(); } COM_CATCH
void CEditBox::setLocked(vb::Bool locked) try { control().setLocked(bool(locked)); } COM_CATCH
com::Ref<com::IFont> CEditBox::Font() const try { return control().fontObject(); } COM_CATCH
void CEditBox::setFont(com::Ref<com::IFont> font) try { control().setFontObject(font); } COM_CATCH
int32_t CEditBox::hWnd() const try { return control().hWnd(); } COM_CATCH

namespace {
forms::FontDesc editFont()
{
    forms::FontDesc f;
    f.Name = QStringLiteral("MS Sans Serif");
    f.Size = 8.25f;
    return f;
}
} // namespace

EditBoxCtrl::EditBoxCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : TextBox(form, name, container), ControlWithObject(*this), m_font(editFont(), [this] { fontChanged(); })
{
    TextBox::setText(QString());
    fontChanged();
}

// The same bytes are read again in the system code page: a Cyrillic А is byte 0xC0, which a
// Western system hands out as À. setAnsiText is the reverse.
QString EditBoxCtrl::ansiText() const { return sys::fromSystem(sys::toAnsi(TextBox::Text(), m_charset)); }

void EditBoxCtrl::setAnsiText(const QString& text) { TextBox::setText(sys::fromAnsi(sys::toSystem(text), m_charset)); }

void EditBoxCtrl::setFontObject(const com::Ref<com::IFont>& font)
{
    m_font.assign(font);
    fontChanged();
}

void EditBoxCtrl::fontChanged()
{
    const forms::FontDesc desc = m_font.desc();
    if (desc.Charset != m_charset) {
        // The bytes stay; they now show in the other script, and nothing was typed.
        const QByteArray bytes = sys::toAnsi(TextBox::Text(), m_charset);
        // Changed only after the bytes were taken with the old set, and before they are decoded
        // with the new one.
        m_charset = desc.Charset;
        const QSignalBlocker quiet(widget());
        TextBox::setText(sys::fromAnsi(bytes, m_charset));
    }
    Control::setFont(desc);
}

} // namespace brantle06

#include "moc_editbox.cpp"
