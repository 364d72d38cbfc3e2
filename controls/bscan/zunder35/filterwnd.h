#pragma once
// The filter window: a colour bar of the palette's levels 0..244 under the
// image on which the operator picks the filter level with the mouse or the
// arrow keys. Each move sends the level to the control (its message 1282);
// a left release keeps it, a right release (or Escape) turns filtering off.
#include "confinement.h"
#include "palette.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace zunder35 {

inline constexpr int kFiltWindowId = 4661;
inline constexpr int kLevelMessage = 1282;

class CFiltWindow : public QWidget {
    Q_OBJECT
public:
    // level(x) is the control's answer to the level message.
    CFiltWindow(QWidget* parent, QRect rect, const Confinement& confinement, std::function<void(int)> level);
    void SetPalette(const Palette& p, int filterLevel);
    void Begin(int level);
    bool active() const { return active_; }
    int marker() const { return marker_; }
    QRect clientRect() const;
    uint8_t pixel(int x, int y) const { return bits_[size_t(y * kStride + x)]; }

    // The mouse and keys as the window gets them (client pixels).
    void MouseMove(int x);
    void LeftRelease();
    void RightRelease();
    // Arrows, Enter and Escape while the window is open; true when used.
    bool Key(int key, bool press);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    static constexpr int kStride = 248;
    void close();
    const Confinement& confinement_;
    std::function<void(int)> level_;
    std::vector<uint8_t> bits_;
    std::array<QRgb, 256> colors_{};
    bool active_ = false;
    int marker_ = 0;
};

} // namespace zunder35
