/*
 * Turns a press into line steps: the first at once, the rest from a timer that checks before each
 * step that the button is still down, enabled and visible. The base class's pressed and released
 * signals drive both through one handler.
 */
#include "scrollarrow.h"

#include "resources.h"

#include <QEvent>
#include <QPainter>

namespace zunder35 {

ScrollArrow::ScrollArrow(QWidget* parent, bool left, std::function<void()> step)
    : QAbstractButton(parent), left_(left), step_(std::move(step)), repeat_([this] {
          if (isDown() && isEnabled() && isVisible())
              step_();
          else
              repeat_.stop();
      })
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::pressed, this, [this] { pressedChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressedChanged(false); });
}

void ScrollArrow::pressedChanged(bool down)
{
    if (!down) {
        repeat_.stop();
        update();
        return;
    }
    update();
    step_();
    // If the first step disables the button, the timer still starts here, and its callback stops
    // it at the first tick without a step.
    repeat_.start(100);
}

void ScrollArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    int id;
    if (!isEnabled())
        id = left_ ? ArrowLeftDisabled : ArrowRightDisabled;
    else if (isDown())
        id = left_ ? ArrowLeftPressed : ArrowRightPressed;
    else
        id = left_ ? ArrowLeft : ArrowRight;
    p.drawImage(0, 0, resourceImage(id));
}

void ScrollArrow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        // setDown() emits no released signal, so the timer is stopped here directly.
        repeat_.stop();
        setDown(false);
    }
    QAbstractButton::changeEvent(e);
}

void ScrollArrow::hideEvent(QHideEvent* e)
{
    repeat_.stop();
    setDown(false);
    QAbstractButton::hideEvent(e);
}

} // namespace zunder35

#include "moc_scrollarrow.cpp"
