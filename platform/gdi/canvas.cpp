/*
 * Turns drawing calls made in a chosen scale into DrawOp records and passes them to a Target.
 * Line, Circle and PSet resolve their points against the current position, take the pen, fill and
 * font state from baseOp() and go out through send(), which adds the mapping of that moment. Print
 * does the same line by line, and these four then move the position, with or without a target.
 * mapping() joins the scale mode, the origin and the target's size and resolution; text
 * measurement divides by the same scale, so the position advances in the units the caller draws
 * in.
 */
#include "gdi/canvas.h"
#include "gdi/error.h"
#include "gdi/target.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace gdi {

namespace {

[[noreturn]] void invalidValue()
{
    throw Error(380, QStringLiteral("Invalid property value"));
}

// The lines of a text broken at CR LF, LF or CR.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(from, i - from));
        // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb" gives
        // two lines, not three.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    // What follows the last break is a line even when empty, so there is one line more than there
    // are breaks: "a\n" gives "a" and an empty line. An empty text gives one line, which Print
    // relies on when it takes TextHeight(QString()) as the height of a line.
    lines.append(from == 0 ? text : text.mid(from));
    return lines;
}

// A picture's own resolution in whole dots per inch (dots per metre do not
// hold 96 dpi exactly); pictures without one are screen pictures, 96 dpi.
double pictureDpiX(const QImage& p) { return p.dotsPerMeterX() > 0 ? std::round(p.dotsPerMeterX() * 0.0254) : 96.0; }
// 96 dpi is stored as 3780 dots per metre, which comes back as 96.012 and rounds to 96.
double pictureDpiY(const QImage& p) { return p.dotsPerMeterY() > 0 ? std::round(p.dotsPerMeterY() * 0.0254) : 96.0; }

} // namespace

// The canvas does not own the target and never deletes it, so the pointer must stay valid for as
// long as it is set.
Canvas::Canvas(Target* target) : target_(target) {}
Canvas::~Canvas() = default;

void Canvas::setTarget(Target* target) { target_ = target; }

QSizeF Canvas::deviceSize() const { return target_ ? target_->size() : QSizeF(); }
double Canvas::dpiX() const { return target_ ? target_->dpiX() : 96.0; }
double Canvas::dpiY() const { return target_ ? target_->dpiY() : 96.0; }

double Canvas::unitsPerInchX(ScaleMode m) const
{
    switch (m) {
    case ScaleMode::Twips: return 1440;
    case ScaleMode::Points: return 72;
    case ScaleMode::Pixels: return dpiX();
    case ScaleMode::Characters: return 12; // 120 twips a character
    case ScaleMode::Inches: return 1;
    case ScaleMode::Millimeters: return 25.4;
    case ScaleMode::Centimeters: return 2.54;
    case ScaleMode::User: break;
    }
    // User has no fixed size per inch; mapping(), ScaleX() and ScaleY() handle it before they ask
    // here.
    return 1440;
}

double Canvas::unitsPerInchY(ScaleMode m) const
{
    switch (m) {
    case ScaleMode::Pixels: return dpiY();
    case ScaleMode::Characters: return 6; // 240 twips a line
    default: return unitsPerInchX(m);
    }
}

// In a fixed mode the scale comes from the resolution alone: twips at 96 dpi give 96 / 1440, so
// 1500 twips are 100 pixels. In User mode the extent is stretched over the device, so a new target
// size changes the pixels per unit but not the extent.
Mapping Canvas::mapping() const
{
    Mapping m;
    m.originX = left_;
    m.originY = top_;
    // Font sizes follow the vertical resolution, the same one TextWidth() and TextHeight() measure
    // with.
    m.dpi = dpiY();
    if (mode_ == ScaleMode::User) {
        const QSizeF d = deviceSize();
        // A negative extent gives a negative scale and flips the axis. After Scale(0, 100, 100, 0)
        // on a surface 200 pixels high, scaleY is -2 and y = 0 lands at (0 - 100) * -2 = 200, the
        // bottom edge.
        m.scaleX = d.width() / width_;
        m.scaleY = d.height() / height_;
    } else {
        m.scaleX = dpiX() / unitsPerInchX(mode_);
        m.scaleY = dpiY() / unitsPerInchY(mode_);
    }
    return m;
}

// mode_ must change last: ScaleWidth() and ScaleHeight() still have to measure in the old mode,
// and once it is User they would return the stored fields instead. Going to a fixed mode drops a
// user origin.
void Canvas::setScaleMode(ScaleMode mode)
{
    if (int(mode) < 0 || int(mode) > 7)
        invalidValue();
    if (mode == ScaleMode::User) {
        // Keeps the present extent as the user scale.
        width_ = ScaleWidth();
        height_ = ScaleHeight();
    } else {
        left_ = top_ = 0;
    }
    mode_ = mode;
}

double Canvas::ScaleWidth() const
{
    return mode_ == ScaleMode::User ? width_ : deviceSize().width() / mapping().scaleX;
}

double Canvas::ScaleHeight() const
{
    return mode_ == ScaleMode::User ? height_ : deviceSize().height() / mapping().scaleY;
}

// Moves the origin and keeps the extent. A surface 200 pixels wide in twips at 96 dpi is 3000
// units wide, so setScaleLeft(100) makes it run from 100 to 3100.
void Canvas::setScaleLeft(double v)
{
    setScaleMode(ScaleMode::User);
    left_ = v;
}

void Canvas::setScaleTop(double v)
{
    setScaleMode(ScaleMode::User);
    top_ = v;
}

void Canvas::setScaleWidth(double v)
{
    // Checked before the mode changes, so a refused value leaves the scale as it was; mapping()
    // divides by this extent.
    if (v == 0)
        invalidValue();
    setScaleMode(ScaleMode::User);
    // Set after the switch, which overwrites width_ with the present extent.
    width_ = v;
}

void Canvas::setScaleHeight(double v)
{
    if (v == 0)
        invalidValue();
    setScaleMode(ScaleMode::User);
    height_ = v;
}

void Canvas::Scale(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 || y1 == y2)
        invalidValue();
    // Sets the mode directly, because all four fields that setScaleMode() would keep are replaced
    // here.
    mode_ = ScaleMode::User;
    left_ = x1;
    top_ = y1;
    width_ = x2 - x1;
    height_ = y2 - y1;
}

void Canvas::Scale() { setScaleMode(ScaleMode::Twips); }

// Goes through device pixels and ignores the origin, since this is a length: 2 inches at 96 dpi
// are 192 pixels, or 50.8 millimeters. User means the current scale, even when that is a fixed
// mode.
double Canvas::ScaleX(double width, ScaleMode from, ScaleMode to) const
{
    const Mapping m = mapping();
    const auto perUnit = [&](ScaleMode s) { return s == ScaleMode::User ? m.scaleX : dpiX() / unitsPerInchX(s); };
    return width * perUnit(from) / perUnit(to);
}

double Canvas::ScaleY(double height, ScaleMode from, ScaleMode to) const
{
    const Mapping m = mapping();
    const auto perUnit = [&](ScaleMode s) { return s == ScaleMode::User ? m.scaleY : dpiY() / unitsPerInchY(s); };
    return height * perUnit(from) / perUnit(to);
}

void Canvas::setDrawWidth(int pixels)
{
    if (pixels < 1 || pixels > 32767)
        invalidValue();
    drawWidth_ = pixels;
}

void Canvas::setFontSize(float points)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(points > 0) || points > 2160)
        invalidValue();
    font_.Size = points;
}

void Canvas::setFontBold(bool v)
{
    font_.Bold = v;
    // toQFont() uses Weight when Bold is off, so a leftover 700 would keep the text bold.
    font_.Weight = v ? 700 : 400;
}

DrawOp Canvas::baseOp(DrawOp::Kind kind) const
{
    DrawOp op;
    op.kind = kind;
    op.color = fore_;
    op.drawWidth = drawWidth_;
    op.fillColor = fillColor_;
    op.fillStyle = fillStyle_;
    op.font = font_;
    op.fontTransparent = fontTransparent_;
    op.backColor = back_;
    return op;
}

// Without a target the operation is dropped, but the callers still update the position.
void Canvas::send(const DrawOp& op)
{
    if (target_)
        target_->draw(op, mapping());
}

QPointF Canvas::resolve(Pt p, QPointF base) const
{
    return p.step ? QPointF(base.x() + p.x, base.y() + p.y) : QPointF(p.x, p.y);
}

void Canvas::printLine(const QString& line)
{
    if (line.isEmpty())
        return;
    DrawOp op = baseOp(DrawOp::Kind::Text);
    op.p1 = {x_, y_};
    op.text = displayText(font_, line);
    send(op);
    // Takes the line as given, not op.text, because TextWidth() applies displayText() itself.
    x_ += TextWidth(line);
}

void Canvas::Print(const QString& text, PrintEnd end)
{
    // Negative when the vertical scale is flipped, so adding it to y_ still moves down the
    // surface.
    const double lineHeight = TextHeight(QString());
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        printLine(lines[i]);
        if (i + 1 < lines.size()) {
            x_ = left_;
            y_ += lineHeight;
        }
    }
    switch (end) {
    case PrintEnd::NewLine:
        x_ = left_;
        y_ += lineHeight;
        break;
    case PrintEnd::Semicolon:
        break;
    case PrintEnd::Comma: {
        // Print zones are 14 average characters wide, counted from the left edge.
        const Mapping m = mapping();
        // Worked out in device pixels and converted back at the end.
        const double zone = 14 * measuredFont(font_, dpiY())->metrics().averageCharWidth();
        const double at = (x_ - left_) * m.scaleX;
        // Goes to the next zone even from an exact boundary: with zones of 70 pixels, 0 goes to
        // 70, 100 to 140 and 70 to 140. The small addend makes a position that rounding left just
        // under a boundary count as on it; otherwise the comma would hardly move.
        const double next = (std::floor(at / zone + 1e-9) + 1) * zone;
        x_ = left_ + next / m.scaleX;
        break;
    }
    }
}

void Canvas::Line(std::optional<Pt> from, Pt to, std::optional<OleColor> color, LineShape shape)
{
    const QPointF current(x_, y_);
    const QPointF a = from ? resolve(*from, current) : current;
    // A Step here counts from the first point: from (10, 10), Step(5, 5) to Step(20, 0) runs from
    // (15, 15) to (35, 15).
    const QPointF b = resolve(to, a);
    const auto kind = shape == LineShape::Line ? DrawOp::Kind::Line
        : shape == LineShape::Box              ? DrawOp::Kind::Box
                                               : DrawOp::Kind::FilledBox;
    DrawOp op = baseOp(kind);
    op.p1 = a;
    op.p2 = b;
    op.color = color.value_or(fore_);
    send(op);
    x_ = b.x();
    y_ = b.y();
}

void Canvas::Circle(Pt centre, double radius, std::optional<OleColor> color, std::optional<double> start,
                    std::optional<double> end, std::optional<double> aspect)
{
    constexpr double kTwoPi = 6.283185307179586;
    // The sign only asks for a radius line, so the size alone is checked, with a little room for a
    // rounded full turn.
    if (start && std::abs(*start) > kTwoPi + 1e-9)
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    if (end && std::abs(*end) > kTwoPi + 1e-9)
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    const QPointF c = resolve(centre, QPointF(x_, y_));
    DrawOp op = baseOp(DrawOp::Kind::Circle);
    op.p1 = c;
    op.radius = radius;
    op.color = color.value_or(fore_);
    // One given angle is enough for an arc; the missing one becomes 0 or a full turn.
    op.arc = start.has_value() || end.has_value();
    op.start = start.value_or(0);
    op.end = end.value_or(kTwoPi);
    op.aspect = aspect.value_or(1);
    // Also refuses NaN. It throws before send(), so a failed call draws nothing and leaves the
    // position alone.
    if (!(op.aspect > 0))
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    send(op);
    x_ = c.x();
    y_ = c.y();
}

void Canvas::PSet(Pt p, std::optional<OleColor> color)
{
    const QPointF at = resolve(p, QPointF(x_, y_));
    DrawOp op = baseOp(DrawOp::Kind::Point);
    op.p1 = at;
    op.color = color.value_or(fore_);
    send(op);
    x_ = at.x();
    y_ = at.y();
}

void Canvas::PaintPicture(const QImage& picture, double x1, double y1, std::optional<double> w1,
                          std::optional<double> h1, std::optional<double> x2, std::optional<double> y2,
                          std::optional<double> w2, std::optional<double> h2)
{
    if (picture.isNull())
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    const Mapping m = mapping();
    // Scale units to picture pixels, through the physical size of both.
    const double pxX = pictureDpiX(picture) / dpiX(); // picture pixels per device pixel
    const double pxY = pictureDpiY(picture) / dpiY();
    // A picture 300 pixels wide at 300 dpi on a 96 dpi surface has pxX = 3.125, so it covers 96
    // pixels, or 1440 twips.
    const double naturalW = picture.width() / pxX / m.scaleX;
    const double naturalH = picture.height() / pxY / m.scaleY;

    DrawOp op = baseOp(DrawOp::Kind::Picture);
    op.picture = picture;
    op.dest = QRectF(x1, y1, w1.value_or(naturalW), h1.value_or(naturalH));
    // The source offset is a length from the picture's own corner, so the scale origin plays no
    // part. With the same picture, 720 twips are 48 device pixels and 150 picture pixels.
    const double sx = x2 ? *x2 * m.scaleX * pxX : 0;
    const double sy = y2 ? *y2 * m.scaleY * pxY : 0;
    // Without a width the part runs to the picture's right edge.
    const double sw = w2 ? *w2 * m.scaleX * pxX : picture.width() - sx;
    const double sh = h2 ? *h2 * m.scaleY * pxY : picture.height() - sy;
    op.source = QRectF(sx, sy, sw, sh);
    send(op);
}

void Canvas::Cls()
{
    send(baseOp(DrawOp::Kind::Clear));
    x_ = left_;
    y_ = top_;
}

double Canvas::TextWidth(const QString& text) const
{
    const auto measured = measuredFont(font_, dpiY());
    double widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, double(measured->advance(displayText(font_, line))));
    // Advances are in device pixels; the horizontal scale turns them into units.
    return widest / mapping().scaleX;
}

double Canvas::TextHeight(const QString& text) const
{
    return splitLines(text).size() * measuredFont(font_, dpiY())->metrics().height() / mapping().scaleY;
}

} // namespace gdi
