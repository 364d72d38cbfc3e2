#include "views.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace volumeimaging {

namespace {

int lerp(float v, float from, float to, int a, int b)
{
    if (to == from)
        return a;
    return a + int(std::lround((v - from) / (to - from) * float(b - a)));
}

float unlerp(int px, int a, int b, float from, float to)
{
    if (a == b)
        return from;
    return from + float(px - a) / float(b - a) * (to - from);
}

QColor colour(uint32_t bgr) { return QColor::fromRgb(rgbOf(bgr)); }

} // namespace

QRgb rgbOf(uint32_t bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

QRgb levelColour(const Look& look, int16_t size)
{
    return rgbOf(look.colors[size_t(std::clamp<int>(kLevels - 1 - size, 0, kLevels - 1))]);
}

std::array<uint32_t, kLevels> greyPalette()
{
    std::array<uint32_t, kLevels> out{};
    for (int i = 0; i < kLevels; ++i) {
        const uint32_t g = uint32_t(i * 255 / (kLevels - 1));
        out[size_t(i)] = g | (g << 8) | (g << 16);
    }
    return out;
}

std::array<uint32_t, kLevels> thermalPalette()
{
    std::array<uint32_t, kLevels> out{};
    for (int i = 0; i < kLevels; ++i) {
        // Red rises over the first third, green over the second, blue over the last.
        const auto ramp = [i](int from) { return uint32_t(std::clamp((i * 3 - from * (kLevels - 1)) * 255 / (kLevels - 1), 0, 255)); };
        out[size_t(i)] = ramp(0) | (ramp(1) << 8) | (ramp(2) << 16);
    }
    return out;
}

// ---- geometry -------------------------------------------------------------------

std::pair<ViewGeometry::Range, ViewGeometry::Range> ViewGeometry::ranges(View v) const
{
    const Range l{0, extent_.lMax}, x{extent_.xMin, extent_.xMax}, depth{0, extent_.thickness};
    switch (v) {
    case View::Side: return {l, depth};
    case View::End: return {x, depth};
    default: return {l, x};
    }
}

QPoint ViewGeometry::pixel(View v, float across, float down) const
{
    const QRect r = rect(v);
    const auto [h, w] = ranges(v);
    return {lerp(across, h.from, h.to, r.left(), r.right()), lerp(down, w.from, w.to, r.top(), r.bottom())};
}

QPointF ViewGeometry::at(View v, QPoint px) const
{
    const QRect r = rect(v);
    const auto [h, w] = ranges(v);
    return {unlerp(px.x(), r.left(), r.right(), h.from, h.to), unlerp(px.y(), r.top(), r.bottom(), w.from, w.to)};
}

std::optional<View> ViewGeometry::viewAt(QPoint px) const
{
    for (View v : {View::Top, View::Side, View::End, View::Pattern})
        if (rect(v).contains(px))
            return v;
    return std::nullopt;
}

// ---- the kept picture -------------------------------------------------------------

void drawFrame(QPainter& p, const QRect& r)
{
    if (r.isEmpty())
        return;
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(r.adjusted(-1, -1, 0, 0));
}

const QImage& ScanPainter::picture(const ViewGeometry& g, const Look& look, const Recording& rec,
                                   const Backdrop& backdrop)
{
    if (!valid_ || !(g == g_) || !(look == look_) || rec.ticks.size() < ticks_ ||
        rec.indications.size() < indications_) {
        g_ = g;
        look_ = look;
        drawWhole(rec, backdrop);
        return shown_;
    }
    if (!g_.extent().drawable)
        return shown_;
    for (; ticks_ < rec.ticks.size(); ++ticks_)
        drawTick(rec.ticks[ticks_]);
    for (; indications_ < rec.indications.size(); ++indications_)
        drawIndication(rec.indications[indications_]);
    return shown_;
}

void ScanPainter::drawWhole(const Recording& rec, const Backdrop& backdrop)
{
    ++wholeDraws_;
    const QSize size = g_.size().expandedTo(QSize(1, 1));
    base_ = QImage(size, QImage::Format_RGB32);
    base_.fill(Qt::white);
    marks_ = QImage(size, QImage::Format_ARGB32);
    marks_.fill(Qt::transparent);
    {
        QPainter p(&base_);
        for (int v = 0; v < kViewCount; ++v)
            drawFrame(p, g_.rect(View(v)));
        if (g_.extent().drawable && backdrop)
            backdrop(p, g_);
    }
    shown_ = base_;
    keyed_ = {};
    ticks_ = rec.ticks.size();
    indications_ = rec.indications.size();
    valid_ = true;
    if (!g_.extent().drawable)
        return;
    for (const Tick& t : rec.ticks)
        drawTick(t);
    for (const Indication& d : rec.indications)
        drawIndication(d);
}

void ScanPainter::drawTick(const Tick& t)
{
    const View v = g_.trackView();
    const QPoint px = g_.pixel(v, t.l, t.x);
    if (!g_.rect(v).contains(px))
        return;
    QRgb c = look_.patternBlack ? qRgb(0, 0, 0) : qRgb(140, 140, 140);
    if (const std::optional<int> mark = tickMark(look_, t)) {
        c = *mark == 0 ? kSwivelMark : kNoCouplingMark;
        drawKey(*mark);
    }
    base_.setPixel(px, c);
    // The indications stay over the track.
    if (qAlpha(marks_.pixel(px)) == 0)
        shown_.setPixel(px, c);
}

std::optional<int> tickMark(const Look& look, const Tick& t)
{
    if (look.swivelLimit >= 0 && t.swivelAbs > look.swivelLimit)
        return 0;
    if (look.noiseCheck && t.noise == 0)
        return 1;
    return std::nullopt;
}

QRect keyArea(const ViewGeometry& g)
{
    const QRect track = g.rect(g.trackView());
    return QRect(track.left(), track.bottom() - 24, track.width(), 25).intersected(track);
}

void ScanPainter::drawKey(int row)
{
    if (keyed_[size_t(row)])
        return;
    keyed_[size_t(row)] = true;
    const QRect track = g_.rect(g_.trackView());
    const QRect swatch(track.left() + 3, track.bottom() - 9 - 11 * row, 7, 7);
    const QString text = row == 0 ? QStringLiteral("swivel beyond \u00B1%1\u00B0").arg(double(look_.swivelLimit))
                                  : QStringLiteral("not coupled");
    // On the indications' layer, so that no tick covers it.
    for (QImage* img : {&marks_, &shown_}) {
        QPainter p(img);
        QFont f = p.font();
        f.setPixelSize(9);
        p.setFont(f);
        p.setClipRect(track.adjusted(1, 1, -1, -1));
        const QRect label(swatch.right() + 3, swatch.top() - 2, track.width() - 16, 11);
        const QRect behind = p.fontMetrics().boundingRect(label, Qt::AlignLeft | Qt::AlignVCenter, text);
        p.fillRect(swatch.united(behind).adjusted(-1, -1, 1, 1), Qt::white);
        p.fillRect(swatch, QColor::fromRgb(row == 0 ? kSwivelMark : kNoCouplingMark));
        p.setPen(Qt::black);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void ScanPainter::dot(View v, QPoint c, QRgb colour)
{
    const QRect clip = g_.rect(v);
    if (clip.isEmpty())
        return;
    const QRect r = QRect(c.x() - 1, c.y() - 1, 3, 3).intersected(clip);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            marks_.setPixel(x, y, colour);
            shown_.setPixel(x, y, colour);
        }
}

void ScanPainter::drawIndication(const Indication& d)
{
    if (!keeps(look_.filtration, d.size))
        return;
    const QRgb c = levelColour(look_, d.size);
    dot(View::Top, g_.topPixel(d.l, d.x), c);
    dot(View::Side, g_.sidePixel(d.l, d.depth), c);
    dot(View::End, g_.endPixel(d.x, d.depth), c);
}

// ---- over it ------------------------------------------------------------------------

void drawTrace(QPainter& p, const QRect& area, const std::vector<int16_t>& trace, uint32_t bgr)
{
    if (trace.size() < 2 || area.isEmpty())
        return;
    QPolygon line;
    const int n = int(trace.size());
    for (int i = 0; i < n; ++i) {
        const int v = std::clamp<int>(trace[size_t(i)], 0, 255);
        line << QPoint(area.left() + i * (area.width() - 1) / (n - 1), area.bottom() - v * (area.height() - 1) / 255);
    }
    p.setPen(colour(bgr));
    p.drawPolyline(line);
}

void drawOverlay(QPainter& p, const ViewGeometry& g, const Recording& rec, const Overlay& o)
{
    const QRect ascan = g.rect(View::AScan);
    if (!ascan.isEmpty() && o.trace)
        drawTrace(p, ascan, *o.trace, 0x007800); // green
    if (!g.extent().drawable)
        return;

    const QRect top = g.rect(View::Top), side = g.rect(View::Side);
    if (o.profile == 0 && !top.isEmpty()) {
        const QPoint c = g.topPixel(o.cursorL, o.cursorX);
        p.setPen(QColor(0, 0, 255));
        p.drawLine(c.x(), top.top(), c.x(), top.bottom());
        p.drawLine(top.left(), c.y(), top.right(), c.y());
    } else if (o.profile == 1) {
        const View v = !side.isEmpty() ? View::Side : View::End;
        const QRect r = g.rect(v);
        if (!r.isEmpty()) {
            const int y = g.pixel(v, 0, o.cursorDepth).y();
            p.setPen(QColor(0, 0, 255));
            p.drawLine(r.left(), y, r.right(), y);
        }
    }
    if (o.measureKind) {
        p.setPen(QColor(255, 0, 255));
        for (const QPointF& m : o.measurePoints) {
            const QPoint c = *o.measureKind == 2 ? g.sidePixel(float(m.x()), float(m.y()))
                                                 : g.topPixel(float(m.x()), float(m.y()));
            p.drawLine(c + QPoint(-4, 0), c + QPoint(4, 0));
            p.drawLine(c + QPoint(0, -4), c + QPoint(0, 4));
        }
    }
    const QRect track = g.rect(g.trackView());
    if (rec.ticks.empty() || track.isEmpty())
        return;
    const Tick& last = rec.ticks.back();
    if (o.probeMark) {
        const QPoint c = g.pixel(g.trackView(), last.l, last.x);
        p.save();
        p.setClipRect(track);
        p.setPen(QColor(0, 0, 160));
        p.drawRect(QRect(c - QPoint(3, 3), QSize(6, 6)));
        p.restore();
    }
    if (o.showCoordinate) {
        p.setPen(Qt::black);
        p.drawText(track.adjusted(3, 2, -3, -2), Qt::AlignTop | Qt::AlignRight,
                   QStringLiteral("L %1  X %2").arg(last.l, 0, 'f', 1).arg(last.x, 0, 'f', 1));
    }
}

QImage traceImage(const std::vector<int16_t>& trace, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawFrame(p, QRect(1, 1, size.width() - 2, size.height() - 2));
    drawTrace(p, QRect(2, 2, size.width() - 4, size.height() - 4), trace, 0x007800);
    return img;
}

} // namespace volumeimaging
