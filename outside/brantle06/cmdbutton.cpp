#include "cmdbutton.h"

#include <forms/vbconst.h>
#include <gdi/color.h>
#include <gdi/font.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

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
// The least size, in points, a caption is drawn at to fit its button.
constexpr double kSmallestPoints = 6;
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
    QString shown = Caption();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // A caption longer than the button breaks at its words onto further
    // lines; one that still needs more room than the button has is drawn
    // smaller.
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    const auto fitsIn = [&shown](const QRect& box) {
        return [&shown, box](const forms::FontDesc& f) {
            const QRect needed = QFontMetrics(gdi::toQFont(f, 96)).boundingRect(box, kFlags, shown);
            return needed.width() <= box.width() && needed.height() <= box.height();
        };
    };
    if (m_picture && !m_picture->image().isNull()) {
        const QImage img = m_picture->image();
        // The caption beside the picture where it fits there, else under it.
        const QRect beside = text.adjusted(img.width() + 8, 0, 0, 0);
        if (shown.isEmpty() || fitsIn(beside)(m_font.desc())) {
            p.drawImage(QPoint(6 + offset, (bounds.height() - img.height()) / 2 + offset), img);
            text = beside;
        } else {
            const QFontMetrics metrics(gdi::toQFont(m_font.desc(), 96));
            const int captionHeight = std::min(metrics.boundingRect(text, kFlags, shown).height(),
                                               std::max(metrics.height(), bounds.height() - img.height() - 2));
            const int top = std::max(0, (bounds.height() - img.height() - 2 - captionHeight) / 2) + offset;
            p.drawImage(QPoint((bounds.width() - img.width()) / 2 + offset, top), img);
            text.setTop(top + img.height() + 2);
            text.setBottom(std::min(bounds.bottom(), text.top() + captionHeight - 1));
        }
    }
    p.setFont(gdi::toQFont(gdi::shrunkToFit(m_font.desc(), kSmallestPoints, fitsIn(text)), 96));
    p.setPen(Enabled() ? gdi::toQColor(ForeColor()) : QColor::fromRgb(kDisabledText));
    p.drawText(text, kFlags, shown);
}

} // namespace brantle06

#include "moc_cmdbutton.cpp"
