/*
 * Draws two triangle buttons and raises ValueUp or ValueDown on a left press and again on timer
 * ticks while it is held. CISpin forwards the interface calls to CISpinCtrl. Direction decides the
 * minimum size, the split made by OnSize and the triangles made by buildImage, so setDirection has
 * to bring these up to date together. The mouse handlers share m_pressedButton, m_tracking and the
 * pressed flags; a release or a lost capture ends the press through endPress.
 */
#include "spin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace graven {

vb::Bool CISpin::Enabled() const try { return control().Enabled(); } COM_CATCH
void CISpin::setEnabled(vb::Bool v) try { control().setEnabled(bool(v)); } COM_CATCH
ISpinDirections CISpin::Direction() const try { return ISpinDirections(control().Direction()); } COM_CATCH
void CISpin::setDirection(ISpinDirections d) try { control().setDirection(d); } COM_CATCH
int16_t CISpin::Interval() const try { return control().Interval(); } COM_CATCH
void CISpin::setInterval(int16_t ms) try { control().setInterval(ms); } COM_CATCH
int16_t CISpin::FastInterval() const try { return control().FastInterval(); } COM_CATCH
void CISpin::setFastInterval(int16_t ms) try { control().setFastInterval(ms); } COM_CATCH

CISpinCtrl::CISpinCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
    widget()->resize(20, 40);
}

CISpinCtrl::~CISpinCtrl() = default;

// A loaded Direction goes straight into m_direction and does not swap width and height as
// setDirection does.
void CISpinCtrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(1, 0);
    px.exchange("Direction", m_direction, int32_t(spnVertical));
    px.exchange("Interval", m_repeat.interval, short(250));
    px.exchange("FastInterval", m_repeat.fastInterval, short(150));
    px.exchange("Enabled", m_enabled, true);
    if (px.isLoading())
        freeImages();
}

void CISpinCtrl::InitProperties() { applyMinimum(); }

// The minimum turns with the spinner, so it has to be applied again after a change of m_direction.
void CISpinCtrl::applyMinimum()
{
    setMinimumExtent(m_direction == spnVertical ? QSize(15, 30) : QSize(30, 15));
}

void CISpinCtrl::setEnabled(bool b)
{
    m_enabled = b;
    freeImages();
    if (!b) {
        m_repeat.stop();
        m_upPressed = m_downPressed = false;
    }
    InvalidateControl();
}

// Other values and the present direction are ignored, so setting the same direction twice does not
// turn the spinner back.
void CISpinCtrl::setDirection(int d)
{
    if ((d != spnVertical && d != spnHorizontal) || d == m_direction)
        return;
    m_direction = d;
    // The spinner turns by a quarter.
    const double w = Width(), h = Height();
    // The new minimum has to come before the move. A spinner of 20 by 40 becomes 40 by 20, and the
    // old minimum height of 30 would not allow that.
    applyMinimum();
    Move(kKeep, kKeep, h, w);
    OnSize(); // the split follows the direction even when the size stays
}

// Unlike the parameter control, a restart keeps the repeat count.
void CISpinCtrl::setInterval(short ms)
{
    if (ms < 0)
        return;
    m_repeat.interval = ms;
    if (m_repeat.running())
        m_repeat.restart(false);
}

void CISpinCtrl::setFastInterval(short ms)
{
    if (ms < 0)
        return;
    m_repeat.fastInterval = ms;
    if (m_repeat.running())
        m_repeat.restart(false);
}

// With an odd size the lower or right button gets the extra pixel: H = 41 gives 20 rows above and
// 21 below. Side by side, the up button is the right one.
void CISpinCtrl::OnSize()
{
    const int W = widget()->width(), H = widget()->height();
    if (m_direction == spnVertical) {
        m_upRect = QRect(0, 0, W, H / 2);
        m_downRect = QRect(QPoint(0, H / 2), QPoint(W - 1, H - 1));
    } else {
        m_upRect = QRect(QPoint(W / 2, 0), QPoint(W - 1, H - 1));
        m_downRect = QRect(0, 0, W / 2, H);
    }
    freeImages();
}

void CISpinCtrl::freeImages()
{
    m_upImage.release();
    m_downImage.release();
    m_redraw = true;
}

// Corners keep three pixels from the edges, clear of the bevel. For an up button of 20 by 20 the
// triangle is (10, 3), (16, 16), (3, 16) and the fill starts at (10, 15), just above the base.
void CISpinCtrl::buildImage(ButtonImage& img, QSize size, bool up)
{
    img.makeFaces(size);
    const int w = size.width(), h = size.height();
    const bool vertical = m_direction == spnVertical;
    std::array<QPoint, 3> corners;
    QPoint seed;
    if (up && vertical) {
        corners = {QPoint(w / 2, 3), QPoint(w - 4, h - 4), QPoint(3, h - 4)};
        seed = QPoint(w / 2, h - 5);
    } else if (up) {
        corners = {QPoint(3, 3), QPoint(3, h - 4), QPoint(w - 4, h / 2)};
        seed = QPoint(5, h / 2);
    } else if (vertical) {
        corners = {QPoint(w - 4, 3), QPoint(w / 2, h - 4), QPoint(3, 3)};
        seed = QPoint(w / 2, 4);
    } else {
        corners = {QPoint(3, h / 2), QPoint(w - 4, 3), QPoint(w - 4, h - 4)};
        seed = QPoint(w - 5, h / 2);
    }
    const QRgb colour = m_enabled ? kBlack : kGray;
    // Pass 0 draws the normal face and pass 1 the pressed one. The seed moves along with the
    // corners so that it stays inside the triangle.
    for (int i = 0; i < 2; ++i) {
        drawOutline(img.surface[size_t(i)], corners, colour);
        floodFill(img.surface[size_t(i)], seed, colour, colour);
        // The pressed triangle sits one pixel lower and further right.
        for (QPoint& c : corners)
            c += QPoint(1, 1);
        seed += QPoint(1, 1);
    }
}

void CISpinCtrl::OnDraw(QPainter& p, const QRect&)
{
    if (m_redraw) {
        buildImage(m_upImage, m_upRect.size(), true);
        buildImage(m_downImage, m_downRect.size(), false);
        m_redraw = false;
    }
    m_upImage.paint(p, m_upRect, m_upPressed);
    m_downImage.paint(p, m_downRect, m_downPressed);
}

void CISpinCtrl::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_enabled)
        return;
    // Set before the event, so that a handler which loses the capture can end the press through
    // endPress.
    m_tracking = true;
    SetCapture();
    // A press that misses the up button counts as down; there is no third area.
    const bool up = m_upRect.contains(e->position().toPoint());
    // 0 is up and 1 is down here, unlike IParamButtons, where 0 is down.
    m_pressedButton = up ? 0 : 1;
    (up ? m_upPressed : m_downPressed) = true;
    if (widget()->isVisible())
        widget()->repaint();
    if (up)
        emit ValueUp();
    else
        emit ValueDown();
    // No repeat begins if the handler cost the control its capture, for instance by opening a
    // message box.
    if (HasCapture())
        m_repeat.restart();
    InvalidateControl();
}

// With the pointer off the held button neither branch applies: no event and no count, but
// afterTick still runs.
void CISpinCtrl::OnTimer(int)
{
    if (m_pressedButton == 1 && m_downPressed) {
        ++m_repeat.count;
        emit ValueDown();
    } else if (m_pressedButton == 0 && m_upPressed) {
        ++m_repeat.count;
        emit ValueUp();
    }
    m_repeat.afterTick();
}

void CISpinCtrl::OnMouseMove(QMouseEvent* e)
{
    if (!m_tracking)
        return;
    const bool up = m_pressedButton == 0;
    bool& pressed = up ? m_upPressed : m_downPressed;
    const bool inside = (up ? m_upRect : m_downRect).contains(e->position().toPoint());
    if (inside == pressed)
        return;
    pressed = inside;
    // Leaving the button begins the slow phase again, but must not start a timer that is not
    // running.
    if (!inside && m_repeat.running())
        m_repeat.restart();
    InvalidateControl();
}

// The right button is answered anywhere on the spinner, enabled or not, and the event does not
// tell which arrow was hit.
void CISpinCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        emit RightClick();
        return;
    }
    if (e->button() == Qt::LeftButton)
        endPress();
}

// Shared by the release and the lost capture; it raises no event.
void CISpinCtrl::endPress()
{
    m_repeat.stop();
    m_upPressed = m_downPressed = false;
    ReleaseCapture();
    m_tracking = false;
    InvalidateControl();
}

void CISpinCtrl::OnCaptureLost() { endPress(); }

} // namespace graven

#include "moc_spin.cpp"
