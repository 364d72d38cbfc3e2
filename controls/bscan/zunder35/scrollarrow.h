#pragma once
// A scroll arrow of the control: an owner-drawn 15 x 15 button that, while
// it is held, sends one line step to the control at once and another every
// 100 ms of the platform clock until it is released, disabled or hidden.
#include <forms/timer.h>

#include <QAbstractButton>
#include <functional>

namespace zunder35 {

class ScrollArrow : public QAbstractButton {
    Q_OBJECT
public:
    // step: called for each line step.
    ScrollArrow(QWidget* parent, bool left, std::function<void()> step);
    bool isLeft() const { return left_; }
    bool repeating() const { return repeat_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void pressedChanged(bool down);
    bool left_;
    std::function<void()> step_;
    forms::ClockTimer repeat_;
};

} // namespace zunder35
