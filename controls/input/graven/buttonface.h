#pragma once
// Drawing shared by the parameter control and the spinner: the raised and
// sunken button face, outlines and the border-bounded fill of the arrows,
// each button cached as a normal and a pressed image.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <span>

class QPainter;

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

} // namespace graven
