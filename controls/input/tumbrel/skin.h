#pragma once
// The button's skin: sixteen frame pieces (our own artwork, drawn once) and
// where they go on a face of a given size.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace tumbrel {

inline constexpr QRgb kFaceColour = 0xFFE4F0FF; // RGB(228, 240, 255)

// The pieces by their resource numbers 201 … 216.
enum Piece {
    kCornerTopLeft = 201, kCornerTopRight, kCornerBottomLeft, kCornerBottomRight,
    kPressedCornerTopLeft, kPressedCornerTopRight, kPressedCornerBottomLeft, kPressedCornerBottomRight,
    kBottomEdge = 209, kPressedBottomEdge, kTopEdge, kPressedTopEdge,
    kLeftEdge = 213, kPressedLeftEdge, kRightEdge, kPressedRightEdge,
};

const QImage& skinPiece(int resource);

// One piece placed on a face: the part (0, 0)–size of the piece at `at`.
struct Placement {
    int piece;
    QPoint at;
    QSize size;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The pieces of the normal (pressed = false) or pressed face of W × H, in
// drawing order: corners, left and right edges, top and bottom edges.
std::vector<Placement> skinLayout(int W, int H, bool pressed);

// A whole face: face colour, the pieces, then the inside again.
QImage buildFace(int W, int H, bool pressed);

} // namespace tumbrel
