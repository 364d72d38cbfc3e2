#pragma once
// The Zoomed property of a map control: switched on, the control takes its
// larger size at once (the window reads it straight after); switched off,
// it gets back the size it had.
#include <QSize>

namespace forms {
class Control;
}

namespace mapimaging {

class ZoomedSize {
public:
    ZoomedSize(QSize normal, QSize zoomed) : normal_(normal), zoomed_(zoomed) {}
    bool on() const { return on_; }
    // The size the control has when not zoomed (also before it has a window).
    QSize normal() const { return normal_; }
    QSize zoomed() const { return zoomed_; }
    void set(forms::Control& control, bool on);

private:
    QSize normal_, zoomed_;
    bool on_ = false;
};

} // namespace mapimaging
