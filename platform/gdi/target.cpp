/*
 * Paints drawing operations through a QPainter, turning their coordinates into device pixels with
 * a Mapping. render draws one operation and restores the painter's state afterwards. ImageTarget
 * paints each operation into its image at once and also remembers where text went. Recorder keeps
 * the operations in order, can describe them as lines, and hands each on to a second target when
 * it has one.
 */
#include "gdi/target.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <numbers>

namespace gdi {

namespace {

QPen penFor(const DrawOp& op)
{
    // Wide lines of the original end and join round.
    QPen pen(toQColor(op.color), std::max(1, op.drawWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

QBrush brushFor(const DrawOp& op)
{
    static constexpr Qt::BrushStyle kStyles[] = {
        Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
    };
    const int i = int(op.fillStyle);
    const Qt::BrushStyle style = i >= 0 && i < 8 ? kStyles[i] : Qt::NoBrush;
    return style == Qt::NoBrush ? QBrush() : QBrush(toQColor(op.fillColor), style);
}

QRectF deviceRect(const Mapping& m, QPointF a, QPointF b)
{
    // Corners may arrive in either order, or be swapped by a flipped axis; normalizing keeps width
    // and height from being negative.
    return QRectF(m.toDevice(a), m.toDevice(b)).normalized();
}

void renderCircle(QPainter& p, const DrawOp& op, const Mapping& m)
{
    const QPointF c = m.toDevice(op.p1);
    // Only the horizontal scale sizes the radius, without its sign, as the axis may be flipped. An
    // r of 100 gives rx 100 and ry 50 for aspect 0.5, and rx 50 and ry 100 for aspect 2.
    const double r = op.radius * std::abs(m.scaleX);
    // The radius is the longer axis: horizontal for aspects below 1.
    const double rx = op.aspect <= 1 ? r : r / op.aspect;
    const double ry = op.aspect <= 1 ? r * op.aspect : r;
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    p.setPen(penFor(op));
    if (!op.arc) {
        p.setBrush(brushFor(op));
        p.drawEllipse(box);
        return;
    }
    constexpr double deg = 180.0 / std::numbers::pi;
    // The sign of start and end only asks for a line to the centre, so the angles use absolute
    // values. An end before the start wraps round: 270 to 90 degrees gives -180, then a sweep of
    // 180.
    const double a0 = std::abs(op.start) * deg;
    double sweep = std::abs(op.end) * deg - a0;
    if (sweep < 0)
        sweep += 360;
    QPainterPath path;
    if (op.start < 0) {
        path.moveTo(c);
        // A sweep of 0 adds just the line from the centre to where the arc begins.
        path.arcTo(box, a0, 0);
    } else {
        path.arcMoveTo(box, a0);
    }
    path.arcTo(box, a0, sweep);
    const bool pie = op.start < 0 && op.end < 0;
    if (op.end < 0)
        path.lineTo(c);
    if (pie)
        path.closeSubpath();
    // Qt fills an open path as if it were closed, so only a full pie slice gets the brush.
    p.setBrush(pie ? brushFor(op) : QBrush());
    p.drawPath(path);
}

} // namespace

void render(QPainter& p, const DrawOp& op, const Mapping& m)
{
    using K = DrawOp::Kind;
    p.save();
    switch (op.kind) {
    case K::Line:
        p.setPen(penFor(op));
        p.drawLine(m.toDevice(op.p1), m.toDevice(op.p2));
        break;
    case K::Box:
        p.setPen(penFor(op));
        p.setBrush(brushFor(op));
        p.drawRect(deviceRect(m, op.p1, op.p2));
        break;
    case K::FilledBox:
        p.setPen(penFor(op));
        // The fill takes the line colour here, whatever fillColor and fillStyle hold.
        p.setBrush(toQColor(op.color));
        p.drawRect(deviceRect(m, op.p1, op.p2));
        break;
    case K::Circle:
        renderCircle(p, op, m);
        break;
    case K::Point:
        p.setPen(penFor(op));
        p.drawPoint(m.toDevice(op.p1));
        break;
    case K::Text: {
        const auto measured = measuredFont(op.font, m.dpi);
        const QFontMetricsF& fm = measured->metrics();
        const QPointF at = m.toDevice(op.p1);
        if (!op.fontTransparent)
            p.fillRect(QRectF(at, QSizeF(measured->advance(op.text), fm.height())), toQColor(op.backColor));
        p.setFont(measured->font());
        p.setPen(toQColor(op.color));
        // p1 is the top left of the text while drawText wants the baseline, so the ascent is
        // added.
        p.drawText(at + QPointF(0, fm.ascent()), op.text);
        break;
    }
    case K::Picture:
        // Pixels as they are: a printed map keeps each cell's colour (no smoothing, no lossy compression).
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::LosslessImageRendering, true);
        p.drawImage(deviceRect(m, op.dest.topLeft(), op.dest.bottomRight()), op.picture, op.source);
        break;
    case K::Clear:
        if (QPaintDevice* d = p.device())
            p.fillRect(QRect(0, 0, d->width(), d->height()), toQColor(op.backColor));
        break;
    case K::NewPage:
    case K::EndDoc:
    case K::KillDoc:
        break;
    }
    p.restore();
}

QSizeF ImageTarget::size() const
{
    return image_ ? QSizeF(image_->size()) : QSizeF();
}

void ImageTarget::draw(const DrawOp& op, const Mapping& m)
{
    if (op.kind == DrawOp::Kind::Clear)
        placed_.clear();
    else if (op.kind == DrawOp::Kind::Text) {
        // Text is noted before the image is checked, so its place is kept even when there is
        // nothing to paint on.
        const auto measured = measuredFont(op.font, m.dpi);
        place({op.text,
               QRectF(m.toDevice(op.p1), QSizeF(measured->advance(op.text), measured->metrics().height())), {}});
    }
    if (!image_ || image_->isNull())
        return;
    QPainter p(image_);
    render(p, op, m);
}

void ImageTarget::place(PlacedText text)
{
    // Dropping the oldest 128 at once bounds the list at 256 and saves shifting it on every later
    // call.
    if (placed_.size() >= 256)
        placed_.erase(placed_.begin(), placed_.begin() + 128);
    placed_.push_back(std::move(text));
}

void Recorder::draw(const DrawOp& op, const Mapping& m)
{
    // Nothing is dropped here, not even on Clear, so the list still holds what was drawn before
    // one.
    ops_.push_back(op);
    if (alsoTo_)
        alsoTo_->draw(op, m);
}

QStringList Recorder::lines() const
{
    QStringList out;
    for (const DrawOp& op : ops_)
        out << op.describe();
    return out;
}

QStringList Recorder::lines(DrawOp::Kind only) const
{
    QStringList out;
    for (const DrawOp& op : ops_)
        if (op.kind == only)
            out << op.describe();
    return out;
}

} // namespace gdi
