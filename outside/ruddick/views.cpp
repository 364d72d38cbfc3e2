/*
 * Fits a weld scan into a window and paints it. ViewGeometry divides the window into rectangles
 * and converts both ways between scan positions and pixels; drawScan paints through those
 * conversions in a fixed order, from frames and weld band over probe pattern and indications to
 * the A-scan, lines and text. A view that isn't shown has an empty rectangle, so its frame and
 * contents are skipped. Scan, state and painter belong to the caller.
 */
#include "views.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace ruddick {

namespace {

// Red sits in the low byte and blue in the third, so 0x000000FF is pure red and 0x00FF0000 pure
// blue.
QColor colour(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Maps from…to linearly onto pixels a…b without clamping, so a value outside the range lands
// outside the view. With 0…1000 on pixels 4…256, 500 gives 4 + 126 = 130.
int lerp(float v, float from, float to, int a, int b)
{
    if (to == from)
        return a;
    return a + int(std::lround((v - from) / (to - from) * (b - a)));
}

float unlerp(int px, int a, int b, float from, float to)
{
    // A view one pixel across has no slope to invert, so the start of the range is returned
    // instead of dividing by zero.
    if (a == b)
        return from;
    return from + float(px - a) / float(b - a) * (to - from);
}

constexpr int kMargin = 4;

} // namespace

ViewGeometry::ViewGeometry(QSize size, const WeldSetup& weld, int smallView, int zoom) : smallView_(smallView)
{
    lMax_ = weld.length > 0 ? weld.length : 1000;
    const float w = std::max(weld.width, 0.0f);
    // The top view shows this much on both sides of the weld, at least 20. With width 10,
    // zoneLimit 15 and haz 5 the reach is 30, and X runs from -30 to 40.
    const float reach = std::max({20.0f, 2 * weld.zoneLimit, 2 * weld.haz, 2 * w});
    xMin_ = -reach;
    xMax_ = w + reach;
    thickness_ = weld.thickness > 0 ? weld.thickness : 20;

    const QRect all(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin);
    if (zoom == 1) {
        top_ = all;
    } else if (zoom == 2 || zoom == 3) {
        small_ = all;
        // The zoomed view overrides the caller's smallView, because rect() hands out small_ only
        // to the view that smallView_ names.
        smallView_ = zoom == 2 ? 0 : 1;
    } else {
        // A 400 by 300 window gives split 260 and middle 150: the top view spans (4,4) to
        // (256,146), the small view (4,154) to (256,296) and the A-scan (264,4) to (396,146),
        // corners included.
        const int split = size.width() * 65 / 100;
        const int middle = size.height() / 2;
        top_ = QRect(QPoint(kMargin, kMargin), QPoint(split - kMargin, middle - kMargin));
        small_ = QRect(QPoint(kMargin, middle + kMargin), QPoint(split - kMargin, size.height() - kMargin));
        ascan_ = QRect(QPoint(split + kMargin, kMargin), QPoint(size.width() - kMargin, middle - kMargin));
    }
}

QRect ViewGeometry::rect(View v) const
{
    switch (v) {
    case View::Top: return top_;
    case View::Side: return smallView_ == 0 ? small_ : QRect();
    case View::End: return smallView_ == 1 ? small_ : QRect();
    case View::AScan: return ascan_;
    }
    return {};
}

QPoint ViewGeometry::topPixel(float l, float x) const
{
    return {lerp(l, 0, lMax_, top_.left(), top_.right()), lerp(x, xMin_, xMax_, top_.top(), top_.bottom())};
}

QPoint ViewGeometry::sidePixel(float l, float depth) const
{
    return {lerp(l, 0, lMax_, small_.left(), small_.right()),
            lerp(depth, 0, thickness_, small_.top(), small_.bottom())};
}

QPoint ViewGeometry::endPixel(float x, float depth) const
{
    return {lerp(x, xMin_, xMax_, small_.left(), small_.right()),
            lerp(depth, 0, thickness_, small_.top(), small_.bottom())};
}

QPointF ViewGeometry::topAt(QPoint px) const
{
    return {unlerp(px.x(), top_.left(), top_.right(), 0, lMax_),
            unlerp(px.y(), top_.top(), top_.bottom(), xMin_, xMax_)};
}

QPointF ViewGeometry::sideAt(QPoint px) const
{
    return {unlerp(px.x(), small_.left(), small_.right(), 0, lMax_),
            unlerp(px.y(), small_.top(), small_.bottom(), 0, thickness_)};
}

QPointF ViewGeometry::endAt(QPoint px) const
{
    return {unlerp(px.x(), small_.left(), small_.right(), xMin_, xMax_),
            unlerp(px.y(), small_.top(), small_.bottom(), 0, thickness_)};
}

namespace {

void drawWeldBand(QPainter& p, const ViewGeometry& g, const WeldSetup& weld)
{
    const QRect top = g.rect(View::Top);
    if (top.isEmpty())
        return;
    p.save();
    p.setClipRect(top);
    const int y0 = g.topPixel(0, 0).y(), y1 = g.topPixel(0, weld.width).y();
    p.fillRect(QRect(QPoint(top.left(), y0), QPoint(top.right(), y1)), QColor(235, 235, 235));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(top.left(), y0, top.right(), y0);
    p.drawLine(top.left(), y1, top.right(), y1);
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    for (float x : {-weld.haz, weld.width + weld.haz, -weld.zoneLimit, weld.width + weld.zoneLimit}) {
        // A haz or zoneLimit of 0 falls on the weld's own edge, where a dashed line would paint
        // over the solid one.
        if (x == 0 || x == weld.width)
            continue;
        const int y = g.topPixel(0, x).y();
        p.drawLine(top.left(), y, top.right(), y);
    }
    p.restore();
}

void drawFrame(QPainter& p, const QRect& r)
{
    if (r.isEmpty())
        return;
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0, 0, 0));
    // drawRect's one-pixel outline reaches one pixel past the rectangle's right and bottom, so
    // this shift puts the frame just outside r and leaves all of r for data.
    p.drawRect(r.adjusted(-1, -1, 0, 0));
}

void dot(QPainter& p, QPoint c, const QColor& col, const QRect& clip)
{
    const QRect r(c.x() - 1, c.y() - 1, 3, 3);
    p.fillRect(r.intersected(clip), col);
}

void drawTrace(QPainter& p, const QRect& area, const std::vector<int16_t>& trace, const QColor& col)
{
    // Two samples are the least that make a line, and n - 1 divides below.
    if (trace.size() < 2 || area.isEmpty())
        return;
    QPolygon line;
    const int n = int(trace.size());
    for (int i = 0; i < n; ++i) {
        const int v = std::clamp<int>(trace[i], 0, 255);
        // The first sample falls on the left edge and the last on the right; 0 lies on the bottom
        // row and 255 on the top. With 401 samples in an area 101 wide, sample 200 is drawn 50
        // pixels in.
        line << QPoint(area.left() + i * (area.width() - 1) / (n - 1), area.bottom() - v * (area.height() - 1) / 255);
    }
    p.setPen(col);
    p.drawPolyline(line);
}

} // namespace

void drawScan(QPainter& p, const ViewGeometry& g, const Scan& scan, const DrawState& s)
{
    for (View v : {View::Top, View::Side, View::End, View::AScan})
        drawFrame(p, g.rect(v));
    drawWeldBand(p, g, scan.weld);

    // The scanning pattern: where the probe was at each tick.
    const QRect top = g.rect(View::Top);
    if (!top.isEmpty()) {
        for (const Tick& t : scan.ticks) {
            QColor c = s.patternBlack ? QColor(0, 0, 0) : QColor(140, 140, 140);
            if ((s.swivelLimit >= 0 && t.swivelAbs > s.swivelLimit) || (s.noiseCheck && t.noise == 0))
                c = QColor(220, 0, 0);
            const QPoint px = g.topPixel(t.l, t.x);
            if (top.contains(px))
                p.fillRect(QRect(px, QSize(1, 1)), c);
        }
    }

    // Indications, in the palette colour of their level, as filtration keeps them.
    const QRect side = g.rect(View::Side), end = g.rect(View::End);
    for (const Indication& d : scan.indications) {
        if (!keeps(s.filtration, d.size))
            continue;
        // The largest size class takes the first palette entry: 12 maps to 0, 5 to 7 and 0 to 12.
        // Sizes outside 0…12 are held to the ends.
        const QColor c = colour(s.colors[size_t(std::clamp<int>(12 - d.size, 0, 12))]);
        if (!top.isEmpty())
            dot(p, g.topPixel(d.l, d.x), c, top);
        if (!side.isEmpty())
            dot(p, g.sidePixel(d.l, d.depth), c, side);
        if (!end.isEmpty())
            dot(p, g.endPixel(d.x, d.depth), c, end);
    }

    const QRect ascan = g.rect(View::AScan);
    if (!ascan.isEmpty()) {
        if (scan.dac.size() >= 2)
            drawTrace(p, ascan, scan.dac, QColor(200, 120, 0));
        if (s.trace)
            drawTrace(p, ascan, *s.trace, QColor(0, 120, 0));
    }

    // Profiling lines.
    if (s.profile == 0 && !top.isEmpty()) {
        const QPoint c = g.topPixel(s.cursorL, s.cursorX);
        p.setPen(QColor(0, 0, 255));
        p.drawLine(c.x(), top.top(), c.x(), top.bottom());
        p.drawLine(top.left(), c.y(), top.right(), c.y());
    } else if (s.profile == 1) {
        const QRect r = !side.isEmpty() ? side : end;
        if (!r.isEmpty()) {
            // sidePixel serves the end view too, as both map depth onto the same rows of small_;
            // only the y is used.
            const int y = g.sidePixel(0, s.cursorDepth).y();
            p.setPen(QColor(0, 0, 255));
            p.drawLine(r.left(), y, r.right(), y);
        }
    }
    if (s.measureKind) {
        p.setPen(QColor(255, 0, 255));
        for (const QPointF& m : s.measurePoints) {
            // Kind 2 holds its points as L and depth, other kinds as L and X.
            const QPoint c = *s.measureKind == 2 ? g.sidePixel(float(m.x()), float(m.y()))
                                                 : g.topPixel(float(m.x()), float(m.y()));
            p.drawLine(c + QPoint(-4, 0), c + QPoint(4, 0));
            p.drawLine(c + QPoint(0, -4), c + QPoint(0, 4));
        }
    }
    if (s.showCoordinate && !scan.ticks.empty() && !top.isEmpty()) {
        const Tick& t = scan.ticks.back();
        p.setPen(Qt::black);
        p.drawText(top.adjusted(3, 2, -3, -2), Qt::AlignTop | Qt::AlignRight,
                   QStringLiteral("L %1  X %2").arg(t.l, 0, 'f', 1).arg(t.x, 0, 'f', 1));
    }
}

QImage traceImage(const std::vector<int16_t>& trace, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The frame is drawn one pixel outside its rectangle, so starting at 1 keeps it on the image's
    // border pixels.
    drawFrame(p, QRect(1, 1, size.width() - 2, size.height() - 2));
    drawTrace(p, QRect(2, 2, size.width() - 4, size.height() - 4), trace, QColor(0, 120, 0));
    return img;
}

} // namespace ruddick
