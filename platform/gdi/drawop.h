#pragma once
// One drawing operation of a VB drawing surface, in the surface's own scale
// units with every "Step" already resolved, together with the drawing state
// it was made with. A target renders it; a recorder keeps it for tests.
#include "gdi/color.h"
#include "gdi/font.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace gdi {

// The map from scale units to device pixels at the time of an operation:
// device = (user - origin) * scale.
struct Mapping {
    double originX = 0, originY = 0;
    double scaleX = 1, scaleY = 1;
    double dpi = 96; // for font sizes in points

    QPointF toDevice(QPointF p) const
    {
        return {(p.x() - originX) * scaleX, (p.y() - originY) * scaleY};
    }
};

enum class FillStyle {
    Solid = 0, Transparent = 1, HorizontalLine = 2, VerticalLine = 3,
    UpwardDiagonal = 4, DownwardDiagonal = 5, Cross = 6, DiagonalCross = 7,
};

struct DrawOp {
    enum class Kind {
        Line,      // p1 to p2
        Box,       // outline p1-p2, filled with fillColor/fillStyle
        FilledBox, // p1-p2 filled with color
        Circle,    // centre p1, radius, optional arc and aspect
        Point,     // p1, a dot of drawWidth
        Text,      // top-left p1, text as shown (Symbol face converted)
        Picture,   // picture into dest, from source (picture pixels)
        Clear,     // whole surface in color
        NewPage,   // printer: the page is finished, the next begins
        EndDoc,    // printer: the document is finished and sent
        KillDoc,   // printer: the document is discarded
    };

    Kind kind = Kind::Line;
    QPointF p1, p2;
    OleColor color = 0;
    int drawWidth = 1;
    OleColor fillColor = 0;
    FillStyle fillStyle = FillStyle::Transparent;

    // Circle: radius in horizontal scale units; start/end in radians (a
    // negative one draws its radius too); aspect height / width.
    double radius = 0;
    bool arc = false;
    double start = 0, end = 0;
    double aspect = 1;

    QString text;
    FontDesc font;
    bool fontTransparent = true;
    OleColor backColor = 0xFFFFFF;

    QImage picture;
    QRectF dest;   // scale units
    QRectF source; // picture pixels

    // A compact line for exact comparisons in tests, e.g.
    // "Line 20,40 170,115 w1 c000000".
    QString describe() const;
};

} // namespace gdi
