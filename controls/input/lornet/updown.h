#pragma once
// A vertical up-down control: the upper arrow raises the position, the lower
// lowers it, within a range (no wrapping). Held down it repeats, stepping by
// larger amounts the longer it is held (accelerations). Each change shows the
// position in the buddy label and raises Scrolled.
#include <forms/controlbase.h>

#include <utility>
#include <vector>

namespace forms {
class Label;
}

namespace lornet {

class UpDown : public forms::ControlBase {
    Q_OBJECT
public:
    // Delay before a held arrow repeats, and the repeat period (ms).
    static constexpr int kRepeatDelay = 500;
    static constexpr int kRepeatPeriod = 100;

    UpDown(forms::Form& form, const QString& name, forms::Control* container);

    void setRange(int low, int high);
    int Position() const { return position_; }
    // Sets the position (held to the range) without raising Scrolled.
    void setPosition(int p);
    // Pairs of (seconds held, step), in rising seconds.
    void setAccelerations(std::vector<std::pair<int, int>> steps) { accel_ = std::move(steps); }
    void setBuddy(forms::Label* buddy);

signals:
    void Scrolled(int position);

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnCaptureLost() override;
    void OnTimer(int id) override;

private:
    void step();
    void stop();
    void showInBuddy();

    int low_ = 0, high_ = 100, position_ = 0;
    std::vector<std::pair<int, int>> accel_{{0, 1}};
    forms::Label* buddy_ = nullptr;
    int direction_ = 0; // +1 upper arrow held, -1 lower, 0 none
    uint32_t pressedAt_ = 0;
};

} // namespace lornet
