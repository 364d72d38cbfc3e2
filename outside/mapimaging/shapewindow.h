#pragma once
// The real-shape window of a map control: a small borderless window of the
// control's own that shows a drawing of the object (its outline, its wall) at
// a screen pixel, outside the imaging window.
#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace mapimaging {

class ShapeForm;

class ShapeWindow {
public:
    using Paint = std::function<void(QPainter&, QSize)>;
    ShapeWindow(QSize size, Paint paint);
    ~ShapeWindow();

    // Shows the window with its top-left corner at a screen pixel.
    void showAt(QPoint screenPx);
    void hide();
    // Where the control puts it: its top-left corner at a screen pixel, or
    // centred there. A placed window shows while the control is active.
    void place(QPoint screenPx, bool centred);
    void setActive(bool active);
    // Draws afresh what it shows.
    void update();
    bool isVisible() const;
    QSize size() const { return size_; }

private:
    void follow();

    QSize size_;
    std::optional<QPoint> place_; // top-left corner
    bool active_ = true;
    std::unique_ptr<ShapeForm> form_;
};

} // namespace mapimaging
