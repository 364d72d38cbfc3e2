#include "probe.h"

#include <forms/screen.h>
#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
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

void ProbeState::setDistance(float mm)
{
    position_.distance = mm;
    emit moved();
}

void ProbeState::setAir(const Air& air)
{
    air_ = air;
    emit moved();
}

int32_t Air::timeCount(float distance) const
{
    if (!(velocity > 0))
        return 0;
    return int32_t(std::lround((double(distance) - zero) / velocity));
}

void Probe::setTrueVelocity(float mmPerCount)
{
    Air air = ProbeState::instance().air();
    air.velocity = mmPerCount;
    ProbeState::instance().setAir(air);
}

void Probe::setTrueZero(float mm)
{
    Air air = ProbeState::instance().air();
    air.zero = mm;
    ProbeState::instance().setAir(air);
}

void ProbeState::setArm(const Arm& arm)
{
    arm_ = arm;
    emit moved();
}

float Arm::weldMiddle() const
{
    const double half = base / 2.0;
    if (pipeMode == 0 || curveDiameter <= 0)
        return float(half);
    const double r = curveDiameter / 2.0;
    return float(r * std::atan(half / (micHeight + r)));
}

int16_t ProbeState::measuredAngle() const
{
    return int16_t(position_.angle + (position_.x < arm_.weldMiddle() ? 45 : -45));
}

void ProbeState::reset()
{
    position_ = {};
    air_ = {};
    arm_ = {};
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
// The field shows X -100 ... 600 mm and L -50 ... 550 mm at 1 pixel per 2 mm.
constexpr float kMinX = -100, kMinL = -50, kMmPerPixel = 2;
constexpr int kFieldWidth = 350, kFieldHeight = 300;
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
    p.setPen(QColor(210, 210, 210));
    for (int mm = -100; mm <= 600; mm += 50)
        p.drawLine(toPixels(float(mm), kMinL), toPixels(float(mm), kMinL + kFieldHeight * kMmPerPixel));
    const ProbeState& state = ProbeState::instance();
    const Arm& arm = state.arm();
    const float middle = arm.weldMiddle(), right = arm.rightMicrophone();
    // The weld middle the location monitor checks X1 and X2 against.
    p.setPen(QPen(QColor(200, 120, 0), 1, Qt::DashLine));
    p.drawLine(toPixels(middle, 0), toPixels(middle, kMinL + kFieldHeight * kMmPerPixel));
    // The arm along L = 0 with the microphones at its ends.
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawLine(toPixels(0, 0), toPixels(right, 0));
    p.setPen(QColor(40, 40, 40));
    for (float x : {0.0f, right})
        p.fillRect(QRect(toPixels(x, 0) - QPoint(4, 4), QSize(9, 9)), QColor(40, 40, 40));
    p.drawText(toPixels(0, 0) + QPoint(-6, 18), QStringLiteral("L"));
    p.drawText(toPixels(right, 0) + QPoint(-6, 18), QStringLiteral("R"));
    p.setPen(QColor(200, 120, 0));
    p.drawText(toPixels(middle, 0) + QPoint(4, 32), QStringLiteral("weld middle %1").arg(middle, 0, 'f', 0));

    // The probe, pointing across the weld towards its middle, turned by its swivel.
    const ProbePosition pos = state.position();
    const QPoint c = toPixels(pos.x, pos.l);
    const double toward = pos.x < middle ? 0 : M_PI;
    const double a = toward + pos.angle * M_PI / 180;
    p.setPen(QPen(pos.noiseHeard ? QColor(0, 0, 200) : QColor(200, 0, 0), 2));
    p.drawEllipse(c, 6, 6);
    p.drawLine(c, c + QPoint(int(std::lround(14 * std::cos(a))), int(std::lround(14 * std::sin(a)))));
    p.setPen(Qt::black);
    p.drawText(bounds.adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignLeft,
               QStringLiteral("X %1 mm  L %2 mm  swivel %3°").arg(pos.x, 0, 'f', 0).arg(pos.l, 0, 'f', 0).arg(pos.angle));
}

void ProbeWindow::design()
{
    setCaption(QStringLiteral("Probe position (simulated)"));
    setScaleMode(forms::vbPixels);
    Field = add<ProbeField>(QStringLiteral("Field"));
    Field->Move(0, 0, kFieldWidth, kFieldHeight);
    // The time of flight: the distance to the reference and the air it crosses.
    const char* const captions[] = {"Distance, mm", "Air, mm/count", "Zero, mm"};
    forms::TextBox** boxes[] = {&txtDistance, &txtVelocity, &txtZero};
    const char* const names[] = {"txtDistance", "txtVelocity", "txtZero"};
    constexpr int kColumn = kFieldWidth / 3;
    for (int i = 0; i < 3; ++i) {
        auto* caption = add<forms::Label>(QStringLiteral("lbl%1").arg(i));
        caption->setCaption(QString::fromLatin1(captions[i]));
        caption->Move(i * kColumn + 2, kFieldHeight + 2, kColumn - 4, 16);
        forms::TextBox* box = add<forms::TextBox>(QString::fromLatin1(names[i]));
        box->Move(i * kColumn + 2, kFieldHeight + 18, kColumn - 4, 20);
        connect(box, &forms::TextBox::Change, this, [this, box] { takeValue(box); });
        *boxes[i] = box;
    }
    showValues();
    connect(&ProbeState::instance(), &ProbeState::moved, this, &ProbeWindow::showValues, Qt::UniqueConnection);
    setWidth((kFieldWidth + 8) * 15);
    setHeight((kFieldHeight + 70) * 15);
    // In the screen's lower right corner, clear of the host's list and the pages.
    setLeft(std::max(0.0, forms::Screen.Width() - Width()));
    setTop(std::max(0.0, forms::Screen.Height() - Height() - 600));
    setTopMost(true);
}

void ProbeWindow::showValues()
{
    if (showing_ || !isLoaded())
        return;
    showing_ = true;
    const ProbeState& s = ProbeState::instance();
    const auto show = [](forms::TextBox* box, double v) { box->setText(QString::number(v, 'g', 7)); };
    show(txtDistance, s.position().distance);
    show(txtVelocity, s.air().velocity);
    show(txtZero, s.air().zero);
    showing_ = false;
}

void ProbeWindow::takeValue(forms::TextBox* box)
{
    if (showing_)
        return;
    bool ok = false;
    const float v = box->Text().trimmed().toFloat(&ok);
    if (!ok)
        return;
    ProbeState& s = ProbeState::instance();
    showing_ = true;
    if (box == txtDistance) {
        s.setDistance(v);
    } else {
        Air air = s.air();
        (box == txtVelocity ? air.velocity : air.zero) = v;
        s.setAir(air);
    }
    showing_ = false;
}

} // namespace corvex2006

#include "moc_probe.cpp"
