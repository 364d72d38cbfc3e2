#pragma once
// The real-shape window of a map control: a small borderless window of the
// control's own that shows a drawing of the object (its outline, its wall) at
// a screen pixel, outside the imaging window.
#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>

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
    // Draws afresh what it shows.
    void update();
    bool isVisible() const;
    QSize size() const { return size_; }

private:
    QSize size_;
    std::unique_ptr<ShapeForm> form_;
};

} // namespace mapimaging
