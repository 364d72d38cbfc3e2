#pragma once
// What the parameter control and the spinner share: the raised and sunken
// button face, outlines and the border-bounded fill of the arrows, each
// button cached as a normal and a pressed image; and the auto-repeat of a
// held arrow.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <span>

class QPainter;

namespace forms {
class ControlBase;
}

namespace graven {

inline constexpr QRgb kBlack = 0xFF000000, kGray = 0xFF808080, kFace = 0xFFC0C0C0, kWhite = 0xFFFFFFFF,
                      kLight = 0xFFDFDFDF;

// Fills img (the button's size) with the normal or pressed face.
void drawButtonFace(QImage& img, bool pressed);
// The outline from the last point through every point in order, one pixel wide.
void drawOutline(QImage& img, std::span<const QPoint> corners, QRgb colour);
// Fills from `seed` outwards up to pixels of `border` colour (4-connected).
void floodFill(QImage& img, QPoint seed, QRgb border, QRgb fill);

// One button's two images: 0 normal, 1 pressed.
struct ButtonImage {
    std::array<QImage, 2> surface;
    bool built() const { return !surface[0].isNull(); }
    void release() { surface = {}; }
    // Both faces at size; the symbol is then drawn on surface 0 by the caller.
    void makeFaces(QSize size);
    // Copies the face of `pressed` into rect r of p.
    void paint(QPainter& p, const QRect& r, bool pressed) const;
};

// Timer 1 of the control: Interval ms between repeats, FastInterval from the
// fourth repeat of a slow phase on. `count` is the repeats of this phase.
class Repeater {
public:
    Repeater(forms::ControlBase& control, short fastInterval) : control_(control), fastInterval(fastInterval) {}
    ~Repeater() { stop(); }

    bool running() const { return running_; }
    // A slow phase from now on, counting afresh when asked.
    void restart(bool resetCount = true);
    void stop();
    // After each tick: the fast rhythm from the fourth repeat on, and a count
    // that never comes back to 4 within one press.
    void afterTick();

    forms::ControlBase& control_;
    short interval = 250;
    short fastInterval;
    int32_t count = 0;

private:
    bool running_ = false;
};

} // namespace graven
