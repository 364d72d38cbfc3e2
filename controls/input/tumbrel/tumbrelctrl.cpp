/*
 * Implements the button: painting, mouse and key input, and saved properties. buildSkin prepares
 * the two faces when the size changes and buildBadge the two badge images when key or font
 * changes; OnDraw picks among them and lays out the caption afresh on each paint. The mouse
 * handlers share m_tracking, a press in progress, and m_pressed, whether it shows as pressed.
 * Changes end in InvalidateControl, which leads back to OnDraw.
 */
#include "tumbrelctrl.h"

#include "skin.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace tumbrel {

namespace {

forms::FontDesc defaultHeadingFont()
{
    forms::FontDesc f;
    f.Name = QStringLiteral("Arial");
    f.Size = 12;
    return f;
}

constexpr QRgb kDisabledGray = 0xFF808080;
constexpr int kPressedOffset = 2;

} // namespace

// Each interface method forwards to the control inside a function try block, so an exception from
// the control ends in COM_CATCH instead of passing straight to the caller.
vb::Bool CTumbrel::Enabled() const try { return control().Enabled(); } COM_CATCH
void CTumbrel::setEnabled(vb::Bool v) try { control().setEnabled(bool(v)); } COM_CATCH
com::Ref<com::IFont> CTumbrel::Font() const try { return control().fontObject(); } COM_CATCH
void CTumbrel::setFont(com::Ref<com::IFont> font) try { control().setFontObject(font); } COM_CATCH
gdi::OleColor CTumbrel::ForeColor() const try { return control().ForeColor(); } COM_CATCH
void CTumbrel::setForeColor(gdi::OleColor c) try { control().setForeColor(c); } COM_CATCH
QString CTumbrel::AltKey() const try { return control().AltKey(); } COM_CATCH
void CTumbrel::setAltKey(const QString& key) try { control().setAltKey(key); } COM_CATCH
QString CTumbrel::Caption() const try { return control().Caption(); } COM_CATCH
void CTumbrel::setCaption(const QString& caption) try { control().setCaption(caption); } COM_CATCH

CTumbrelCtrl::CTumbrelCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this),
      m_font(defaultHeadingFont(), [this] {
          // The badge is a ready-made image of the letter, so a change inside the font needs a new
          // one. The caption needs only the repaint.
          buildBadge();
          InvalidateControl();
      })
{
}

void CTumbrelCtrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(1, 0);
    // Values go in through the setters, so a loaded key also gets its badge and its access key.
    px.exchange("AltKey", m_altKey, QString(), [this](const QString& key) { setAltKey(key); });
    px.exchange("HeadingFont", m_font);
    // The default is the control's name, which is what an unsaved button shows.
    px.exchange("Caption", Caption(), AmbientDisplayName(), [this](const QString& c) { setCaption(c); });
    px.exchange("Enabled", Enabled(), true, [this](bool b) { setEnabled(b); });
    px.exchange("ForeColor", ForeColor(), gdi::OleColor(0x800000), [this](gdi::OleColor c) { setForeColor(c); });
}

void CTumbrelCtrl::InitProperties() { buildSkin(); }

void CTumbrelCtrl::setFontObject(const com::Ref<com::IFont>& font)
{
    // Covers replacing the font object; later changes within it arrive through the callback given
    // to m_font.
    m_font.assign(font);
    buildBadge();
    InvalidateControl();
}

void CTumbrelCtrl::setAltKey(const QString& key)
{
    // "abc" becomes "A", and an empty string removes the key. The member must be set first because
    // buildBadge reads it.
    m_altKey = key.left(1).toUpper();
    buildBadge();
    setAccessKeys(m_altKey);
    InvalidateControl();
}

void CTumbrelCtrl::OnMnemonic(QChar)
{
    // A disabled button is not pressed by its key either.
    if (Enabled())
        emit Click();
}

void CTumbrelCtrl::OnEnabledChanged()
{
    // Forgets a press in progress, so the release that follows raises no Click and the button does
    // not come back sunken when enabled again.
    if (!Enabled())
        m_tracking = m_pressed = false;
}

void CTumbrelCtrl::OnSize() { buildSkin(); }

void CTumbrelCtrl::buildSkin()
{
    const int W = widget()->width(), H = widget()->height();
    // The null check forces the first build even when the size equals the initial 0 × 0.
    if (W == m_width && H == m_height && !m_up.isNull())
        return;
    m_width = W;
    m_height = H;
    m_up = buildFace(W, H, false);
    m_down = buildFace(W, H, true);
    QPainterPath rounded;
    // The outline is one pixel larger than the widget, so the last column and row stay inside the
    // mask.
    rounded.addRoundedRect(QRectF(0, 0, W + 1, H + 1), 6, 6);
    widget()->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void CTumbrelCtrl::buildBadge()
{
    // Reset before the early return, so that without a key the badge is empty and takes no width.
    m_badge = m_grayBadge = QImage();
    m_badgeWidth = m_badgeHeight = 0;
    if (m_altKey.isEmpty())
        return;
    const QFont font = gdi::toQFont(m_font.desc(), 96);
    const QFontMetrics fm(font);
    const int side = std::max(fm.horizontalAdvance(m_altKey) + 6, fm.height() + 6);
    m_badgeWidth = m_badgeHeight = side;
    auto make = [&](QRgb frame) {
        QImage img(side, side, QImage::Format_RGB32);
        // Filled with the frame colour first; refilling all but the outer pixel with the face
        // colour leaves a one-pixel border.
        img.fill(frame);
        QPainter p(&img);
        p.fillRect(1, 1, side - 2, side - 2, QColor::fromRgb(kFaceColour));
        p.setFont(font);
        p.setPen(QColor::fromRgb(frame));
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter | Qt::TextSingleLine, m_altKey);
        return img;
    };
    m_badge = make(gdi::toQColor(ForeColor()).rgb());
    m_grayBadge = make(kDisabledGray);
}

void CTumbrelCtrl::OnDraw(QPainter& p, const QRect&)
{
    const int W = m_width, H = m_height;
    const bool pressed = m_pressed && Enabled();
    p.drawImage(0, 0, pressed ? m_down : m_up);

    const QFont font = gdi::toQFont(m_font.desc(), 96);
    p.setFont(font);
    const QFontMetrics fm(font);
    const bool badge = !m_altKey.isEmpty();
    const int bw = m_badgeWidth, bh = m_badgeHeight;
    // The area inside the frame, with inclusive corners. At 195 × 49 without a badge it spans 9 to
    // 185 and 9 to 39. With one, the left side leaves 11 pixels, the badge and a gap of 4.
    const QRect box = badge ? QRect(QPoint(bw + 15, 9), QPoint(W - 9 - 1, H - 9 - 1))
                            : QRect(QPoint(9, 9), QPoint(W - 9 - 1, H - 9 - 1));
    QString text = Caption();
    QRect r;
    int flags = Qt::TextShowMnemonic;
    auto centred = [&](QSize block) {
        return QRect(box.left() + (box.width() - block.width()) / 2, box.top() + (box.height() - block.height()) / 2,
                     block.width(), block.height());
    };
    // Badge and text block side by side, centred as a group; the badge x.
    auto centreGroup = [&](QSize block) {
        const int top = box.top() + (box.height() - block.height()) / 2;
        // With W = 195, a badge of 24 and text 80 wide, x0 is (195 - 24 - 80 - 4) / 2 = 43 and the
        // text starts at 71.
        const int x0 = (W - bw - block.width() - 4) / 2;
        r = QRect(x0 + bw + 4, top, block.width(), block.height());
        return x0;
    };
    int badgeX = 0;
    if (Enabled()) {
        flags |= Qt::TextWordWrap | (badge ? Qt::AlignLeft : Qt::AlignHCenter);
        // The huge height lets the wrapped text report its full height, which then decides whether
        // it fits the box.
        const QSize block = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), flags, text).size();
        if (block.height() > box.height()) {
            r = badge ? box.adjusted(0, 2, -2, -2) : box.adjusted(2, 2, -2, -2);
            badgeX = 11;
        } else if (badge) {
            badgeX = centreGroup(block);
        } else {
            r = centred(block);
        }
    } else {
        flags |= Qt::TextSingleLine;
        // Disabled text is a single line, shortened with an ellipsis to the box width.
        text = fm.elidedText(text, Qt::ElideRight, box.width(), Qt::TextShowMnemonic);
        const QSize block = fm.boundingRect(box, flags, text).size();
        if (badge)
            badgeX = centreGroup(block);
        else
            r = centred(block);
    }
    // Centres the badge vertically on the text: text rows 15 to 32 and a badge 24 high put its top
    // at 24 - 12 = 12.
    m_badgeRect = badge ? QRect(badgeX, (r.top() + r.bottom() + 1) / 2 - bh / 2, bw, bh) : QRect();
    if (pressed) {
        // Moved only after the layout is done, so badge and text shift together and wrapping is
        // the same in both states.
        r.translate(kPressedOffset, kPressedOffset);
        m_badgeRect.translate(kPressedOffset, kPressedOffset);
    }
    m_textRect = r;
    if (badge)
        p.drawImage(m_badgeRect.topLeft(), Enabled() ? m_badge : m_grayBadge);
    // Cuts off lines of a caption that is too tall, before they run into the frame.
    p.setClipRect(r);
    if (Enabled()) {
        p.setPen(gdi::toQColor(ForeColor()));
        p.drawText(r, flags, text);
    } else {
        // Embossed: a light copy one pixel down-right under the grey text.
        p.setPen(Qt::white);
        p.drawText(r.translated(1, 1), flags, text);
        p.setPen(QColor::fromRgb(kDisabledGray));
        p.drawText(r, flags, text);
    }
}

void CTumbrelCtrl::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Enabled())
        return;
    // With the capture held, moves and the release arrive even when the pointer has left the
    // button.
    SetCapture();
    m_tracking = m_pressed = true;
    InvalidateControl();
}

void CTumbrelCtrl::OnMouseMove(QMouseEvent* e)
{
    if (!m_tracking)
        return;
    const bool inside = widget()->rect().contains(e->position().toPoint());
    // Dragging out raises the button and dragging back sinks it again; it repaints only when the
    // pointer crosses the edge.
    if (inside != m_pressed) {
        m_pressed = inside;
        InvalidateControl();
    }
}

void CTumbrelCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_tracking)
        return;
    // Decided before the flags are cleared. Click comes last, so a handler finds the press
    // finished and the capture released.
    const bool click = m_pressed && widget()->rect().contains(e->position().toPoint());
    m_tracking = m_pressed = false;
    ReleaseCapture();
    InvalidateControl();
    if (click)
        emit Click();
}

void CTumbrelCtrl::OnCaptureLost()
{
    // A press that loses the capture is dropped without a Click.
    m_tracking = m_pressed = false;
    InvalidateControl();
}

} // namespace tumbrel

#include "moc_tumbrelctrl.cpp"
