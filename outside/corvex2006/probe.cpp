#include "probe.h"

#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace corvex2006 {

ProbeState& ProbeState::instance()
{
    static ProbeState* state = new ProbeState; // lives as long as the process
    return *state;
}

void ProbeState::moveTo(float x, float l)
{
    position_.x = x;
    position_.l = l;
    emit moved();
}

void ProbeState::setAngle(int16_t degrees)
{
    position_.angle = degrees;
    emit moved();
}

void ProbeState::setNoiseHeard(bool heard)
{
    position_.noiseHeard = heard;
    emit moved();
}

void ProbeState::reset()
{
    position_ = {};
    emit moved();
}

void ProbeState::showWindow()
{
    if (!window_)
        window_ = std::make_unique<ProbeWindow>();
    window_->Show();
}

void ProbeState::hideWindow()
{
    if (window_)
        window_->Hide();
}

// ---- the field --------------------------------------------------------------

namespace {
// The field shows X -300 ... 300 mm and L -50 ... 550 mm at 1 pixel per 2 mm.
constexpr float kMinX = -300, kMinL = -50, kMmPerPixel = 2;
constexpr int kFieldPixels = 300;
} // namespace

ProbeField::ProbeField(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
    connect(this, &Control::KeyDown, this, &ProbeField::keyDown);
    connect(&ProbeState::instance(), &ProbeState::moved, this, [this] { InvalidateControl(); });
}

QPointF ProbeField::toMm(QPoint px) const { return {kMinX + px.x() * kMmPerPixel, kMinL + px.y() * kMmPerPixel}; }

QPoint ProbeField::toPixels(float x, float l) const
{
    return {int(std::lround((x - kMinX) / kMmPerPixel)), int(std::lround((l - kMinL) / kMmPerPixel))};
}

void ProbeField::keyDown(int& keyCode, int shift)
{
    ProbeState& s = ProbeState::instance();
    const ProbePosition p = s.position();
    const float step = (shift & forms::vbShiftMask) ? 10.0f : 1.0f;
    switch (keyCode) {
    case forms::vbKeyLeft: s.moveTo(p.x - step, p.l); break;
    case forms::vbKeyRight: s.moveTo(p.x + step, p.l); break;
    case forms::vbKeyUp: s.moveTo(p.x, p.l - step); break;
    case forms::vbKeyDown: s.moveTo(p.x, p.l + step); break;
    case forms::vbKeyPageUp: s.setAngle(int16_t(p.angle + 1)); break;
    case forms::vbKeyPageDown: s.setAngle(int16_t(p.angle - 1)); break;
    default: return;
    }
    keyCode = 0;
}

void ProbeField::OnMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    SetCapture();
    OnMouseMove(e);
}

void ProbeField::OnMouseMove(QMouseEvent* e)
{
    if (!dragging_)
        return;
    const QPointF mm = toMm(e->position().toPoint());
    ProbeState::instance().moveTo(float(mm.x()), float(mm.y()));
}

void ProbeField::OnMouseRelease(QMouseEvent*)
{
    dragging_ = false;
    ReleaseCapture();
}

void ProbeField::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, QColor(250, 250, 240));
    p.setPen(QColor(200, 200, 200));
    for (int mm = -300; mm <= 300; mm += 50) {
        const QPoint a = toPixels(float(mm), kMinL), b = toPixels(float(mm), kMinL + kFieldPixels * kMmPerPixel);
        p.drawLine(a, b);
    }
    // The microphone arm along L = 0.
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawLine(toPixels(-150, 0), toPixels(150, 0));
    const ProbePosition pos = ProbeState::instance().position();
    const QPoint c = toPixels(pos.x, pos.l);
    const double a = pos.angle * M_PI / 180;
    p.setPen(QPen(pos.noiseHeard ? QColor(0, 0, 200) : QColor(200, 0, 0), 2));
    p.drawEllipse(c, 6, 6);
    p.drawLine(c, c + QPoint(int(std::lround(14 * std::sin(a))), int(std::lround(-14 * std::cos(a)))));
    p.setPen(Qt::black);
    p.drawText(bounds.adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignLeft,
               QStringLiteral("X %1 mm  L %2 mm  %3°").arg(pos.x, 0, 'f', 0).arg(pos.l, 0, 'f', 0).arg(pos.angle));
}

void ProbeWindow::design()
{
    setCaption(QStringLiteral("Probe"));
    setScaleMode(forms::vbPixels);
    Field = add<ProbeField>(QStringLiteral("Field"));
    Field->Move(0, 0, kFieldPixels, kFieldPixels);
    setWidth((kFieldPixels + 8) * 15);
    setHeight((kFieldPixels + 30) * 15);
    setTopMost(true);
}

} // namespace corvex2006

#include "moc_probe.cpp"
