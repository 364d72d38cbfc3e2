/*
 * Implements a spin control of two arrow halves that changes a number while the mouse is held. A
 * press sets the direction, takes one step at once and starts a timer; each tick steps again, by
 * larger amounts the longer the hold lasts, until the button is released or the capture is lost.
 * direction_ is the shared state: 0 means idle, and it also tells OnDraw which half looks pressed.
 * The position is kept within the range and copied to a buddy label if there is one.
 */
#include "updown.h"

#include <forms/controls.h>
#include <system/clock.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace lornet {

namespace {
constexpr int kRepeatTimer = 1;
}

UpDown::UpDown(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
}

// The limits may come in either order. The present position is clamped to the new range without
// emitting Scrolled.
void UpDown::setRange(int low, int high)
{
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    setPosition(position_);
}

void UpDown::setPosition(int p)
{
    position_ = std::clamp(p, low_, high_);
    showInBuddy();
    InvalidateControl();
}

void UpDown::setBuddy(forms::Label* buddy)
{
    buddy_ = buddy;
    showInBuddy();
}

void UpDown::showInBuddy()
{
    if (buddy_)
        buddy_->setCaption(QString::number(position_));
}

void UpDown::step()
{
    const uint32_t heldSeconds = (sys::GetTickCount() - pressedAt_) / 1000;
    int inc = 1;
    // The last matching entry wins, so accel_ must rise by seconds: with {1, 5} and {2, 10}, a
    // hold of 2.3 seconds steps by 10.
    for (const auto& [seconds, amount] : accel_)
        if (heldSeconds >= uint32_t(seconds))
            inc = amount;
    const int next = std::clamp(position_ + direction_ * inc, low_, high_);
    // At a limit nothing changes, so listeners get no signal, though the timer keeps running.
    if (next == position_)
        return;
    setPosition(next);
    emit Scrolled(position_);
}

void UpDown::stop()
{
    direction_ = 0;
    KillTimer(kRepeatTimer);
    InvalidateControl();
}

void UpDown::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Enabled())
        return;
    direction_ = e->position().y() < widget()->height() / 2.0 ? 1 : -1;
    // Set before the first step, which reads it; an old time would make that step too large.
    pressedAt_ = sys::GetTickCount();
    SetCapture();
    step();
    SetTimer(kRepeatTimer, kRepeatDelay);
    InvalidateControl();
}

void UpDown::OnMouseRelease(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && direction_ != 0) {
        // Stopping first clears direction_, so if giving up the capture leads to OnCaptureLost,
        // stop merely repeats the same resets.
        stop();
        ReleaseCapture();
    }
}

void UpDown::OnCaptureLost() { stop(); }

void UpDown::OnTimer(int id)
{
    // A tick that arrives after stop finds direction_ at 0 and is dropped.
    if (id != kRepeatTimer || direction_ == 0)
        return;
    // Puts the repeat period in place of the first delay set by the press.
    SetTimer(kRepeatTimer, kRepeatPeriod);
    step();
}

void UpDown::OnDraw(QPainter& p, const QRect& bounds)
{
    const int half = bounds.height() / 2;
    const QRect up(bounds.left(), bounds.top(), bounds.width(), half);
    // Takes the odd row: a height of 25 splits into 12 and 13, leaving no gap.
    const QRect down(bounds.left(), bounds.top() + half, bounds.width(), bounds.height() - half);
    const QColor face = gdi::toQColor(gdi::vbButtonFace);
    for (const auto& [r, pressed, upward] : {std::tuple{up, direction_ > 0, true}, std::tuple{down, direction_ < 0, false}}) {
        p.fillRect(r, face);
        // Light and shadow edges change places for the pressed half, which makes it look sunken.
        p.setPen(gdi::toQColor(pressed ? gdi::vbButtonShadow : gdi::vb3DHighlight));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(gdi::toQColor(pressed ? gdi::vb3DHighlight : gdi::vbButtonShadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QPoint c = r.center();
        // A quarter of the shorter side, but at least 2 so the arrow stays visible: 16 x 12 gives
        // 3.
        const int s = std::max(2, std::min(r.width(), r.height()) / 4);
        QPolygon arrow = upward ? QPolygon({QPoint(c.x() - s, c.y() + s / 2), QPoint(c.x() + s, c.y() + s / 2),
                                            QPoint(c.x(), c.y() - s / 2)})
                                : QPolygon({QPoint(c.x() - s, c.y() - s / 2), QPoint(c.x() + s, c.y() - s / 2),
                                            QPoint(c.x(), c.y() + s / 2)});
        p.setPen(Qt::NoPen);
        p.setBrush(gdi::toQColor(Enabled() ? gdi::vbButtonText : gdi::vbGrayText));
        p.drawPolygon(arrow);
    }
}

} // namespace lornet

#include "moc_updown.cpp"
