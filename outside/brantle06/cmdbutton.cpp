/*
 * Implements a push button in two halves: the COM object passes its properties on to the control,
 * and the control keeps the picture, font and pressed state. Mouse, Space and mnemonic all end in
 * press(), which raises Click only while the button is enabled. Drawing and captionBox() share
 * layout(), so the caption box reported is the one painted.
 */
#include "cmdbutton.h"

#include <forms/vbconst.h>
#include <gdi/color.h>
#include <gdi/font.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace brantle06 {

// Each of these is a function try block, so whatever the control throws ends up in COM_CATCH.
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

// The callback given to m_font copies its description to the base control and repaints;
// setFontObject does the same two steps itself after assigning a whole font.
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
    // With the mouse captured, a release outside the button still arrives here and can end the
    // press.
    SetCapture();
    InvalidateControl();
}

void CmdButtonCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    // Cleared before press() raises Click, so a handler already sees the button up. A release
    // outside the widget ends the press without a Click.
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
    // A button disabled while held down forgets the press, so the release that follows raises no
    // Click even if it is enabled again by then.
    if (!Enabled())
        m_pressed = false;
    InvalidateControl();
}

namespace {
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

QString shownCaption(QString caption)
{
    // A doubled ampersand is parked as \x01 while the single ones are removed: "Save && &Exit"
    // becomes "Save & Exit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}
} // namespace

CmdButtonCtrl::Layout CmdButtonCtrl::layout(const QRect& bounds) const
{
    const int offset = m_pressed ? 1 : 0;
    Layout out{bounds.translated(offset, offset), {}, m_font.desc()};
    const QString shown = shownCaption(Caption());
    // A caption longer than the button breaks at its words onto further
    // lines; one that still needs more room than the button has is drawn
    // smaller.
    const auto fitsIn = [&shown](const QRect& box) {
        // The box is captured by value because the returned test outlives the parameter it came
        // from. As the text wraps, it is too wide only when a single word is.
        return [&shown, box](const forms::FontDesc& f) {
            const QRect needed = QFontMetrics(gdi::toQFont(f, 96)).boundingRect(box, kCaptionFlags, shown);
            return needed.width() <= box.width() && needed.height() <= box.height();
        };
    };
    if (m_picture && !m_picture->image().isNull()) {
        const QSize img = m_picture->image().size();
        // The caption beside the picture where it fits there, else under it.
        const QRect beside = out.caption.adjusted(img.width() + 8, 0, 0, 0);
        // The picture starts at 6 and the caption at its width plus 8, a gap of 2. Positions use
        // only the width and height of bounds, which must therefore start at the origin.
        if (shown.isEmpty() || fitsIn(beside)(m_font.desc())) {
            out.picture = QPoint(6 + offset, (bounds.height() - img.height()) / 2 + offset);
            out.caption = beside;
        } else {
            const QFontMetrics metrics(gdi::toQFont(m_font.desc(), 96));
            const int captionHeight = std::min(metrics.boundingRect(out.caption, kCaptionFlags, shown).height(),
                                               std::max(metrics.height(), bounds.height() - img.height() - 2));
            const int top = std::max(0, (bounds.height() - img.height() - 2 - captionHeight) / 2) + offset;
            out.picture = QPoint((bounds.width() - img.width()) / 2 + offset, top);
            out.caption.setTop(top + img.height() + 2);
            out.caption.setBottom(std::min(bounds.bottom(), out.caption.top() + captionHeight - 1));
        }
    }
    out.font = gdi::shrunkToFit(m_font.desc(), kSmallestPoints, fitsIn(out.caption));
    return out;
}

std::optional<forms::Control::CaptionBox> CmdButtonCtrl::captionBox() const
{
    if (!widget() || !m_picture || m_picture->image().isNull())
        return std::nullopt;
    const Layout l = layout(widget()->rect());
    return CaptionBox{l.caption, gdi::toQFont(l.font, 96)};
}

void CmdButtonCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    // A one-pixel outline is drawn one pixel beyond the rectangle's right and bottom, hence the
    // reduction.
    const QRect r = bounds.adjusted(0, 0, -1, -1);
    p.fillRect(bounds, QColor::fromRgb(m_pressed ? kFacePressed : kFace));
    p.setPen(QColor::fromRgb(kEdge));
    p.drawRoundedRect(r, 4, 4);
    if (hasFocus())
        p.drawRect(r.adjusted(3, 3, -3, -3));
    const Layout l = layout(bounds);
    if (m_picture && !m_picture->image().isNull())
        p.drawImage(l.picture, m_picture->image());
    p.setFont(gdi::toQFont(l.font, 96));
    p.setPen(Enabled() ? gdi::toQColor(ForeColor()) : QColor::fromRgb(kDisabledText));
    p.drawText(l.caption, kCaptionFlags, shownCaption(Caption()));
}

} // namespace brantle06

#include "moc_cmdbutton.cpp"
