/*
 * Computes the frame pieces of the button and assembles them into whole faces. buildFace fills an
 * image with the face colour, takes the placements from skinLayout and draws the named part of
 * each piece from skinPiece. The pieces are made once, on the first call to skinPiece, and shared
 * by later faces. The resource number alone selects shape, side and pressed state, so makePiece,
 * skinLayout and the Piece values must agree.
 */
#include "skin.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

namespace tumbrel {

namespace {

constexpr int kThick = 9;
constexpr int kTile = 20;

enum Side { Light, Dark };

QRgb mix(QRgb a, QRgb b, double t)
{
    auto ch = [&](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

// The colour at depth d (pixels in from the outline) of a side of the frame:
// a dark outline, a bevel ring, then a blend into the face. The raised face
// is light top-left and dark bottom-right; the sunken one the other way, darker.
QRgb frameColour(double d, Side side, bool pressed)
{
    const QRgb outline = qRgb(32, 64, 112);
    const QRgb ring = pressed ? (side == Light ? qRgb(96, 132, 186) : qRgb(176, 204, 240))
                              : (side == Light ? qRgb(196, 222, 252) : qRgb(112, 152, 210));
    if (d < 1)
        return outline;
    if (d < 3)
        return ring;
    // Past the ring the blend runs over the remaining six pixels: d = 6 gives t = 0.5, and d = 9
    // reaches the face colour.
    return mix(ring, kFaceColour, std::clamp((d - 3) / (kThick - 3), 0.0, 1.0));
}

QImage makePiece(int resource)
{
    // Pressed pieces are the second group of four corners and the even numbers among the edges.
    const bool pressed = (resource >= 205 && resource <= 208) || (resource >= 209 && resource % 2 == 0);
    QImage img;
    auto fill = [&](auto depthAndSide) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Sampling at pixel centres keeps d symmetric between opposite sides. Corner
                // pixels beyond the outline have a negative d and turn white: the top-left pixel
                // gets 9 - hypot(8.5, 8.5), about -3.
                auto [d, side] = depthAndSide(x + 0.5, y + 0.5);
                img.setPixel(x, y, d < 0 ? 0xFFFFFFFF : frameColour(d, side, pressed));
            }
    };
    if (resource <= 208) {
        img = QImage(kThick, kThick, QImage::Format_RGB32);
        // Normal and pressed corners share the order, so 202 and 206 both give 1.
        const int corner = (resource - 201) % 4; // 0 TL, 1 TR, 2 BL, 3 BR
        const bool right = corner == 1 || corner == 3, bottom = corner >= 2;
        fill([&](double x, double y) {
            // Distance in from a rounded outline of radius 9 centred at the inner corner.
            const double cx = right ? 0 : kThick, cy = bottom ? 0 : kThick;
            const double d = kThick - std::hypot(x - cx, y - cy);
            // The top-right and bottom-left corners join a light side to a dark one, split along
            // the diagonal x + y = 9.
            const bool dark = corner == 3 || (corner == 1 && x > kThick - y) || (corner == 2 && x > kThick - y);
            return std::pair{d, dark ? Dark : Light};
        });
    } else if (resource <= 212) {
        img = QImage(kTile, kThick, QImage::Format_RGB32);
        const bool bottom = resource <= 210;
        fill([&](double, double y) { return std::pair{bottom ? kThick - y : y, bottom ? Dark : Light}; });
    } else {
        img = QImage(kThick, kTile, QImage::Format_RGB32);
        const bool right = resource >= 215;
        fill([&](double x, double) { return std::pair{right ? kThick - x : x, right ? Dark : Light}; });
    }
    return img;
}

} // namespace

const QImage& skinPiece(int resource)
{
    static const std::map<int, QImage> pieces = [] {
        std::map<int, QImage> m;
        for (int r = 201; r <= 216; ++r)
            m.emplace(r, makePiece(r));
        return m;
    }();
    // Throws std::out_of_range for a number outside 201 to 216.
    return pieces.at(resource);
}

std::vector<Placement> skinLayout(int W, int H, bool pressed)
{
    std::vector<Placement> out;
    const int p = pressed ? 4 : 0;
    const QSize corner(kThick, kThick);
    out.push_back({kCornerTopLeft + p, {0, 0}, corner});
    out.push_back({kCornerTopRight + p, {W - kThick, 0}, corner});
    out.push_back({kCornerBottomLeft + p, {0, H - kThick}, corner});
    out.push_back({kCornerBottomRight + p, {W - kThick, H - kThick}, corner});
    const int q = pressed ? 1 : 0;
    for (int y = kThick; y < H - kThick; y += kTile) {
        // The last tile is cut to what is left: with H = 49 the edges start at 9 and 29, with
        // heights 20 and 11.
        const QSize s(kThick, std::min(kTile, H - kThick - y));
        out.push_back({kLeftEdge + q, {0, y}, s});
        out.push_back({kRightEdge + q, {W - kThick, y}, s});
    }
    // From one column over the left corner.
    for (int x = kThick - 1; x < W - kThick; x += kTile) {
        const QSize s(std::min(kTile, W - kThick - x), kThick);
        out.push_back({kTopEdge + q, {x, 0}, s});
        out.push_back({kBottomEdge + q, {x, H - kThick}, s});
    }
    return out;
}

QImage buildFace(int W, int H, bool pressed)
{
    // At least one pixel each way, since a painter cannot work on a null image.
    QImage face(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    face.fill(kFaceColour);
    QPainter p(&face);
    for (const Placement& pl : skinLayout(W, H, pressed))
        p.drawImage(pl.at, skinPiece(pl.piece), QRect(QPoint(0, 0), pl.size));
    if (W > 2 * kThick && H > 2 * kThick)
        p.fillRect(kThick, kThick, W - 2 * kThick, H - 2 * kThick, QColor::fromRgb(kFaceColour));
    return face;
}

} // namespace tumbrel
