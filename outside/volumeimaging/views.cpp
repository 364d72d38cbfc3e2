#include "views.h"

#include "polyline.h"

#include <gdi/bandregion.h>

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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
    strongest_.assign(size_t(size.width()) * size_t(size.height()), int8_t(kLevels));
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

void ScanPainter::dot(View v, QPoint c, int16_t size, QRgb colour)
{
    const QRect clip = g_.rect(v);
    if (clip.isEmpty())
        return;
    const QRect r = QRect(c.x() - 1, c.y() - 1, 3, 3).intersected(clip);
    const int width = marks_.width();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // A pixel shows the strongest indication over it, whatever came first.
            int8_t& strongest = strongest_[size_t(y) * size_t(width) + size_t(x)];
            if (size > strongest)
                continue;
            strongest = int8_t(size);
            marks_.setPixel(x, y, colour);
            shown_.setPixel(x, y, colour);
        }
}

void ScanPainter::drawIndication(const Indication& d)
{
    if (!keeps(look_.filtration, d.size))
        return;
    const QRgb c = levelColour(look_, d.size);
    dot(View::Top, g_.topPixel(d.l, d.x), d.size, c);
    dot(View::Side, g_.sidePixel(d.l, d.depth), d.size, c);
    dot(View::End, g_.endPixel(d.x, d.depth), d.size, c);
}

// ---- over it ------------------------------------------------------------------------

void tracePoints(const QRect& area, const std::vector<int16_t>& trace, std::vector<QPoint>& points)
{
    points.clear();
    const int n = int(trace.size());
    if (n < 2 || area.isEmpty())
        return;
    points.reserve(size_t(n));
    // Point i's column, i * (width - 1) / (n - 1), carried from point to
    // point without a division each.
    const int steps = n - 1, whole = (area.width() - 1) / steps, part = (area.width() - 1) % steps;
    int column = area.left(), rest = 0;
    for (int i = 0; i < n; ++i) {
        // Above the screen's full height the line stays at the top edge.
        const int v = std::clamp<int>(trace[size_t(i)], 0, kFullHeight);
        points.emplace_back(column, area.bottom() - v * (area.height() - 1) / kFullHeight);
        column += whole;
        rest += part;
        if (rest >= steps) {
            rest -= steps;
            ++column;
        }
    }
}

void drawTrace(QPainter& p, const QRect& area, const std::vector<int16_t>& trace, uint32_t bgr)
{
    thread_local std::vector<QPoint> points;
    tracePoints(area, trace, points);
    if (points.empty())
        return;
    // On a picture with nothing between the painter and its pixels the
    // line is written straight in, as the painter would draw it.
    QPaintDevice* device = p.device();
    if (device && device->devType() == QInternal::Image && !p.hasClipping() && p.deviceTransform().isIdentity()
        && p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0
        && strokePolyline(*static_cast<QImage*>(device), points, rgbOf(bgr), area))
        return;
    // The line lies within the area; under the area's own clip the painter
    // strokes it several times faster than under a paint's clip of many
    // rectangles.
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.setPen(colour(bgr));
    p.drawPolyline(points.data(), int(points.size()));
    p.restore();
}

namespace {

// The rows a line through `points` (in the view) reaches in each band of
// columns: a segment's pixels lie within its ends' box and a pixel beyond it
// (the pen fills a gap at a turn), so a band spans every such box that
// reaches it.
constexpr int kBand = 32;

void lineRows(const std::vector<QPoint>& points, int width, std::vector<std::pair<int, int>>& rows)
{
    constexpr int kMargin = 2;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const QPoint a = points[i], b = points[i + 1];
        const int x0 = std::max(0, std::min(a.x(), b.x()) - kMargin);
        const int x1 = std::min(width - 1, std::max(a.x(), b.x()) + kMargin);
        const int y0 = std::min(a.y(), b.y()) - kMargin, y1 = std::max(a.y(), b.y()) + kMargin;
        for (int band = x0 / kBand; band <= x1 / kBand; ++band) {
            auto& r = rows[size_t(band)];
            r.first = std::min(r.first, y0);
            r.second = std::max(r.second, y1);
        }
    }
}

} // namespace

const QImage* TraceView::show(const QImage& picture, int version, const QRect& area,
                              const std::vector<int16_t>& trace, uint32_t bgr)
{
    if (area.isEmpty() || !picture.rect().contains(area) || picture.format() != QImage::Format_RGB32) {
        shown_ = false; // the caller draws what the screen shows
        return nullptr;
    }
    const bool same = shown_ && version == version_ && area == area_;
    if (same && trace == trace_)
        return &view_;
    if (!same) {
        // The whole view from the picture.
        if (view_.size() != area.size())
            view_ = QImage(area.size(), QImage::Format_RGB32);
        const size_t row = size_t(area.width()) * 4;
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(view_.scanLine(y), picture.constScanLine(area.top() + y) + size_t(area.left()) * 4, row);
    } else {
        // Only the pixels under the last line: in each column, the rows it set there.
        auto* out = reinterpret_cast<QRgb*>(view_.bits());
        const qsizetype stride = view_.bytesPerLine() / 4, inStride = picture.bytesPerLine() / 4;
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constBits()) + area.top() * inStride + area.left();
        for (size_t x = 0; x < drawn_.size(); ++x)
            for (int y = drawn_[x].first; y <= drawn_[x].second; ++y)
                out[y * stride + qsizetype(x)] = in[y * inStride + qsizetype(x)];
    }
    shown_ = false;
    drawn_.assign(size_t(view_.width()), {INT_MAX, INT_MIN});
    if (nextSize_ == view_.size() && nextTrace_ == trace) {
        std::swap(points_, nextPoints_);
        std::swap(rows_, nextRows_);
    } else {
        tracePoints(view_.rect(), trace, points_);
        rows_.assign(size_t((view_.width() + kBand - 1) / kBand), {INT_MAX, INT_MIN});
        lineRows(points_, view_.width(), rows_);
    }
    nextSize_ = QSize();
    if (!points_.empty() && !strokePolyline(view_, points_, rgbOf(bgr), view_.rect(), &drawn_))
        return nullptr;
    trace_ = trace;
    area_ = area;
    version_ = version;
    shown_ = true;
    return &view_;
}

QRegion TraceView::changedBy(const QRect& area, const std::vector<int16_t>& trace) const
{
    if (!shown_ || area != area_)
        return QRegion(area);
    // The bands of both lines, neighbours that reach the same rows as one
    // rectangle: a paint pays for each rectangle.
    const int bands = (area.width() + kBand - 1) / kBand;
    tracePoints(QRect(QPoint(0, 0), area.size()), trace, nextPoints_);
    nextTrace_ = trace;
    nextSize_ = area.size();
    nextRows_.assign(size_t(bands), {INT_MAX, INT_MIN});
    lineRows(nextPoints_, area.width(), nextRows_);
    // With the rows the shown line reaches, found as it was made.
    thread_local std::vector<std::pair<int, int>> rows;
    rows.resize(size_t(bands));
    for (size_t b = 0; b < rows.size(); ++b)
        rows[b] = {std::min(rows_[b].first, nextRows_[b].first), std::max(rows_[b].second, nextRows_[b].second)};
    thread_local std::vector<gdi::ColumnBand> reached;
    reached.clear();
    for (int band = 0; band < bands; ++band)
        if (const auto r = rows[size_t(band)]; r.first <= r.second)
            reached.push_back({area.left() + band * kBand,
                               area.left() + std::min(area.width(), (band + 1) * kBand) - 1, area.top() + r.first,
                               area.top() + r.second});
    return gdi::bandRegion(reached, area);
}

namespace {

// `v` with one decimal as QString::number(v, 'f', 1) writes it (a half
// rounded away from zero, a sign wherever v is below zero), onto `out`.
// Ten times a float is exact in a double, so the rounding is of the exact
// value; beyond what 64 bits hold, and for what is no number, as Qt writes it.
char16_t* oneDecimal(float v, char16_t* out)
{
    const double tenths = std::fabs(double(v) * 10);
    if (!(tenths < 1e15)) {
        const QString s = QString::number(double(v), 'f', 1);
        return std::copy(s.utf16(), s.utf16() + s.size(), out);
    }
    if (v < 0)
        *out++ = u'-';
    const auto n = int64_t(std::floor(tenths + 0.5));
    char16_t digits[20];
    int k = 0;
    for (int64_t whole = n / 10; k == 0 || whole > 0; whole /= 10)
        digits[k++] = char16_t(u'0' + whole % 10);
    while (k > 0)
        *out++ = digits[--k];
    *out++ = u'.';
    *out++ = char16_t(u'0' + n % 10);
    return out;
}

} // namespace

QString coordinateReadout(const Tick& t)
{
    // Made at every tick while recording: the numbers written into the text
    // at once, not placed by looking for markers in a pattern.
    char16_t text[128];
    char16_t* end = text;
    *end++ = u'L';
    *end++ = u' ';
    end = oneDecimal(t.l, end);
    for (char16_t c : u"  X ")
        if (c)
            *end++ = c;
    end = oneDecimal(t.x, end);
    return QString(reinterpret_cast<const QChar*>(text), end - text);
}

QRect readoutBox(const QRect& track) { return track.adjusted(3, 2, -3, -2); }

void drawOverlay(QPainter& p, const ViewGeometry& g, const Recording& rec, const Overlay& o)
{
    const QRect ascan = g.rect(View::AScan);
    if (!ascan.isEmpty() && o.trace)
        drawTrace(p, ascan, *o.trace, kTraceColour);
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
    if (o.recoveryPoints && !o.recoveryPoints->empty() && !top.isEmpty()) {
        // Each recovery point where it was set, with its number.
        p.save();
        p.setClipRect(top, Qt::IntersectClip);
        p.setPen(QColor(0, 128, 0));
        for (size_t k = 0; k < o.recoveryPoints->size(); ++k) {
            const QPointF& at = (*o.recoveryPoints)[k];
            const QPoint c = g.topPixel(float(at.x()), float(at.y()));
            p.drawEllipse(c, 4, 4);
            p.drawText(c + QPoint(6, -3), QString::number(k + 1));
        }
        p.restore();
    }
    const QRect track = g.rect(g.trackView());
    if (rec.ticks.empty() || track.isEmpty())
        return;
    const Tick& last = rec.ticks.back();
    if (o.probeMark) {
        const QPoint c = g.pixel(g.trackView(), last.l, last.x);
        const QRect mark(c - QPoint(3, 3), QSize(6, 6));
        // Within the track view: a mark wholly inside it needs no clip of its own.
        if (track.contains(mark.adjusted(-1, -1, 2, 2))) {
            const QPen pen = p.pen();
            p.setPen(QColor(0, 0, 160));
            p.drawRect(mark);
            p.setPen(pen);
        } else {
            p.save();
            p.setClipRect(track);
            p.setPen(QColor(0, 0, 160));
            p.drawRect(mark);
            p.restore();
        }
    }
    if (o.showCoordinate) {
        // Within the track view, as the line above.
        const QRect box = readoutBox(track);
        const QString text = o.coordinate.isEmpty() ? coordinateReadout(last) : o.coordinate;
        if (!o.readout || !o.area || !o.readout->blendTopRight(p, box, text, qRgb(0, 0, 0), *o.area, track)) {
            p.save();
            p.setClipRect(track, Qt::IntersectClip);
            p.setPen(Qt::black);
            if (o.readout)
                o.readout->drawTopRight(p, box, text);
            else
                p.drawText(box, Qt::AlignTop | Qt::AlignRight, text);
            p.restore();
        }
    }
}

QImage traceImage(const std::vector<int16_t>& trace, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawFrame(p, QRect(1, 1, size.width() - 2, size.height() - 2));
    drawTrace(p, QRect(2, 2, size.width() - 4, size.height() - 4), trace, kTraceColour);
    return img;
}

} // namespace volumeimaging
