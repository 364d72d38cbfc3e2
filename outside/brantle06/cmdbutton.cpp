#include "cmdbutton.h"

#include <forms/vbconst.h>
#include <gdi/color.h>
#include <gdi/font.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace brantle06 {

QString CCmdButton::Caption() const try { return control().Caption(); } COM_CATCH
void CCmdButton::setCaption(const QString& caption) try { control().setCaption(caption); } COM_CATCH
vb::Bool CCmdButton::Enabled() const try { return control().Enabled(); } COM_CATCH
void CCmdButton::setEnabled(vb::Bool enabled) try { control().setEnabled(bool(enabled)); } COM_CATCH
com::Ref<com::IPicture> CCmdButton::Picture() const try { return control().Picture(); } COM_CATCH
void CCmdButton::setPicture(com::Ref<com::IPicture> picture) try { control().setPicture(picture); } COM_CATCH
com::Ref<com::IFont> CCmdButton::Font() const try { return control().fontObject(); } COM_CATCH
void CCmdButton::setFont(com::Ref<com::IFont> font) try { control().setFontObject(font); } COM_CATCH

namespace {
forms::FontDesc buttonFont() { return gdi::makeFont(QStringLiteral("Arial"), 10, true); }
constexpr QRgb kFace = 0xFFD4E4F7, kFacePressed = 0xFFB0C8E8, kEdge = 0xFF203060, kDisabledText = 0xFF808080;
} // namespace

CmdButtonCtrl::CmdButtonCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this), m_font(buttonFont(), [this] {
          ControlBase::setFont(m_font.desc());
          InvalidateControl();
      })
{
    connect(this, &Control::KeyDown, this, &CmdButtonCtrl::keyDown);
}

void CmdButtonCtrl::InitProperties()
{
    setCaption(AmbientDisplayName());
    ControlBase::setFont(m_font.desc());
}

void CmdButtonCtrl::setPicture(const com::Ref<com::IPicture>& picture)
{
    m_picture = picture;
    InvalidateControl();
}

void CmdButtonCtrl::setFontObject(const com::Ref<com::IFont>& font)
{
    m_font.assign(font);
    ControlBase::setFont(m_font.desc());
    InvalidateControl();
}

void CmdButtonCtrl::press()
{
    if (Enabled())
        emit Click();
}

void CmdButtonCtrl::keyDown(int& keyCode, int shift)
{
    if (keyCode == forms::vbKeySpace && shift == 0)
        press();
}

void CmdButtonCtrl::OnMnemonic(QChar) { press(); }

void CmdButtonCtrl::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Enabled())
        return;
    m_pressed = true;
    SetCapture();
    InvalidateControl();
}

void CmdButtonCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    ReleaseCapture();
    InvalidateControl();
    if (widget() && widget()->rect().contains(e->position().toPoint()))
        press();
}

void CmdButtonCtrl::OnCaptureLost()
{
    m_pressed = false;
    InvalidateControl();
}

void CmdButtonCtrl::OnEnabledChanged()
{
    if (!Enabled())
        m_pressed = false;
    InvalidateControl();
}

void CmdButtonCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    const QRect r = bounds.adjusted(0, 0, -1, -1);
    p.fillRect(bounds, QColor::fromRgb(m_pressed ? kFacePressed : kFace));
    p.setPen(QColor::fromRgb(kEdge));
    p.drawRoundedRect(r, 4, 4);
    if (hasFocus())
        p.drawRect(r.adjusted(3, 3, -3, -3));
    const int offset = m_pressed ? 1 : 0;
    QRect text = bounds.translated(offset, offset);
    if (m_picture && !m_picture->image().isNull()) {
        const QImage img = m_picture->image();
        const int y = (bounds.height() - img.height()) / 2 + offset;
        p.drawImage(QPoint(6 + offset, y), img);
        text.setLeft(text.left() + img.width() + 8);
    }
    p.setFont(gdi::toQFont(m_font.desc(), 96));
    p.setPen(Enabled() ? gdi::toQColor(ForeColor()) : QColor::fromRgb(kDisabledText));
    QString shown = Caption();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // A caption longer than the button breaks at its words onto further lines.
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

} // namespace brantle06

#include "moc_cmdbutton.cpp"
