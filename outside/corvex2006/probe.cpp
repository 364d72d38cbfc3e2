#include "probe.h"

#include <QApplication>
#include <QKeyEvent>

#include "mapnote.h"

#include <com/dispatch.h>
#include <forms/screen.h>
#include <forms/titlebar.h>
#include <forms/vbconst.h>
#include <vb/error.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <ports/simulation.h>

namespace corvex2006 {

QString coordinateText(double mm, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(mm * scale) / scale;
    return QString::number(shown == 0 ? 0.0 : shown, 'f', decimals);
}

ProbeState& ProbeState::instance()
{
    static ProbeState* state = [] {
        auto* s = new ProbeState; // lives as long as the process
        // The simulated boards follow the probe and the module it is held for.
        QObject::connect(s, &ProbeState::moved, s, [s] { s->handPose(); });
        return s;
    }();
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

void ProbeState::handPose() const
{
    if (const ports::Beam b = beam(); handedBeam_ != b) {
        handedBeam_ = b;
        ports::handProbeBeam(b);
    }
    ports::handProbePose({position_.x, position_.l, beamHeadingDeg()});
}

namespace {
// A number the module's object gives, late by name: a member of its own
// (InchFactor) or the value of one of its parameters (ProbeAngle); the
// fallback where it has none.
double numberOf(QObject* module, QStringView member, bool parameter, double fallback)
{
    if (!module)
        return fallback;
    try {
        vb::Variant v = com::invoke(module, member, com::CallKind::Get);
        if (parameter)
            v = com::invoke(v, u"Value", com::CallKind::Get);
        const double n = vb::CDbl(v);
        return std::isfinite(n) ? n : fallback;
    } catch (const vb::Error&) {
        return fallback;
    }
}
} // namespace

ports::Beam ProbeState::beam() const
{
    // A module named without its object (a script's) sends its kind's
    // usual probe: 45 degrees, a pair 260 mm apart.
    ports::Beam b;
    if (stance_.sends == Stance::Sends::Straight)
        return b;
    QObject* module = moduleObject_.data();
    b.angleDeg = std::clamp(numberOf(module, u"ProbeAngle", true, 45), 0.0, 85.0);
    if (stance_.sends == Stance::Sends::TofdPair) {
        // The module keeps the separation in its unit of length.
        const double inch = numberOf(module, u"InchFactor", false, 1);
        b.tofdSeparationMm = std::clamp(numberOf(module, u"Base2", true, 260) * (inch > 0 ? inch : 1), 1.0, 10000.0);
    }
    return b;
}

void ProbeState::setModuleObject(QObject* module)
{
    unwatch();
    moduleObject_ = module;
    watchModuleProbe();
    handPose();
}

void ProbeState::unwatch()
{
    for (const QPointer<QObject>& param : watched_)
        if (param)
            disconnect(param, nullptr, this, nullptr);
    watched_.clear();
    moduleObject_ = nullptr;
}

void ProbeState::watchModuleProbe()
{
    // The parameters' objects tell each change; they go with the module.
    for (const char* name : {"ProbeAngle", "Base2"}) {
        if (!moduleObject_)
            return;
        try {
            const vb::Variant v = com::invoke(moduleObject_.data(), QString::fromLatin1(name), com::CallKind::Get);
            if (QObject* param = v.isObject() ? com::qobjectOf(v.toObject()) : nullptr) {
                connect(param, SIGNAL(ValueChanged()), this, SLOT(probeSettingChanged()), Qt::UniqueConnection);
                watched_.emplace_back(param);
            }
        } catch (const vb::Error&) {
        }
    }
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

com::Ref<com::IUnknown> Probe::moduleObjectRef() const
{
    QObject* module = ProbeState::instance().moduleObject();
    return module ? com::objectHandle(module) : com::Ref<com::IUnknown>();
}

void Probe::setModuleObject(const com::Ref<com::IUnknown>& module)
{
    ProbeState::instance().setModuleObject(module ? com::qobjectOf(module.get()) : nullptr);
}

QString Probe::specimenNote() const
{
    const ports::Simulation* sim = ports::simulation();
    return sim ? sim->specimenNote() : QString();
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

Stance stanceOf(const QString& module)
{
    using Beam = Stance::Beam;
    using Marks = Stance::Marks;
    Stance s;
    s.module = module;
    const QString m = module.toLower();
    // Modules whose pages take the angle as read: the probe's beam goes along
    // the weld (transverse) or across it from one side, which the position
    // system's L axis runs along (nozzle, planar, expert), or over a floor.
    if (m == u"halvern06" || m == u"trask06" || m == u"golith06" || m == u"calden06" || m == u"nerrin06") {
        s.turnedTowardsWeld = false;
        s.beam = Beam::TowardsArm;
    }
    if (m == u"nerrin06" || m == u"pesko06" || m == u"vendal06" || m == u"ostrum06" ||
        m == u"wexley06" || m == u"calibration")
        s.marks = Marks::None;
    // One coordinate from a zero the operator sets with the probe's front at
    // the weld: the location monitor's "X-coordinate" runs along L.
    // The zero both monitors keep lies the X-value before the probe, towards
    // the arm: the weld edge its front is set to.
    if (m == u"golith06" || m == u"calden06") {
        s.marks = Marks::XValueLine;
        s.xAxis = QStringLiteral("L (along the weld)");
        s.lAxis = QStringLiteral("X-coordinate (across the weld)");
        s.xShort = QStringLiteral("L");
        s.lShort = QStringLiteral("X");
        s.weldEdgeL = 60;
    }
    // The nozzle monitor's zero lies the X-value beyond the probe, away from
    // the arm; its read-out calls L "X-coordinate", the on-line window "L".
    if (m == u"trask06") {
        s.marks = Marks::XValueLine;
        s.beam = Beam::AwayFromArm;
        s.weldEdgeL = 140;
        s.lAxis = QStringLiteral("L (location monitor: X-coordinate)");
    }
    if (m == u"vendal06" || m == u"ostrum06" || m == u"wexley06")
        s.lAxis = QStringLiteral("L (location monitor: X-coordinate)");
    // The weld modules send an angle beam, the TOFD module a pair; the
    // mapping modules, the floor map and the calibration a straight beam.
    if (m == u"quolan06" || m == u"marnix06" || m == u"halvern06" || m == u"brisel06" || m == u"trask06" ||
        m == u"golith06" || m == u"calden06")
        s.sends = Stance::Sends::AngleBeam;
    if (m == u"pesko06")
        s.sends = Stance::Sends::TofdPair;
    return s;
}

void ProbeState::setModule(const QString& module)
{
    // A module that ends takes its arm with it: nothing of it stays drawn.
    if (module.isEmpty() && !stance_.module.isEmpty())
        arm_ = {};
    // Another module's object says nothing of this one's probe.
    if (module.compare(stance_.module, Qt::CaseInsensitive) != 0)
        unwatch();
    stance_ = stanceOf(module);
    emit moved();
}

int16_t ProbeState::measuredAngle() const
{
    if (!stance_.turnedTowardsWeld)
        return position_.angle;
    return int16_t(position_.angle + (position_.x < arm_.weldMiddle() ? 45 : -45));
}

double ProbeState::beamHeadingDeg() const
{
    double toward = position_.x < arm_.weldMiddle() ? 0 : 180;
    if (stance_.beam == Stance::Beam::TowardsArm)
        toward = -90;
    else if (stance_.beam == Stance::Beam::AwayFromArm)
        toward = 90;
    return toward + position_.angle;
}

void ProbeState::reset()
{
    unwatch();
    position_ = {};
    air_ = {};
    arm_ = {};
    stance_ = {};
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
// The field shows X -100 ... 600 mm and L -50 ... 550 mm, at 2 mm a pixel
// where the screen leaves room for it, else at what fits.
constexpr float kMinX = -100, kMinL = -50, kSpanX = 700, kSpanL = 600;
// The band at the field's left edge that the L axis's caption, written
// downwards, takes.
constexpr int kAxisCaptionRoom = 28;
// How far from the marker's middle a press still picks it up (pixels).
constexpr int kMarkerReach = 10;
// The simulated specimen's weld, a band under the marks.
const QColor kSpecimenWeld(222, 222, 240);
} // namespace

ProbeField::ProbeField(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
    connect(this, &Control::KeyDown, this, &ProbeField::keyDown);
    connect(&ProbeState::instance(), &ProbeState::moved, this, [this] { InvalidateControl(); });
    connect(&MapNote::instance(), &MapNote::changed, this, [this] { InvalidateControl(); });
}

QPointF ProbeField::toMm(QPoint px) const { return {kMinX + px.x() * mmPerPixel_, kMinL + px.y() * mmPerPixel_}; }

QPoint ProbeField::toPixels(float x, float l) const
{
    return {int(std::lround((x - kMinX) / mmPerPixel_)), int(std::lround((l - kMinL) / mmPerPixel_))};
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
    // A click takes the keys; only a press on the marker picks the probe up.
    vb::quietly([this] { SetFocus(); });
    const ProbePosition& p = ProbeState::instance().position();
    const QPoint offset = e->position().toPoint() - toPixels(p.x, p.l);
    if (offset.manhattanLength() > kMarkerReach)
        return;
    dragging_ = true;
    SetCapture();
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
        p.drawLine(toPixels(float(mm), kMinL), toPixels(float(mm), kMinL + kSpanL));
    const ProbeState& state = ProbeState::instance();
    const Stance& stance = state.stance();
    const Arm& arm = state.arm();
    const float middle = arm.weldMiddle(), right = arm.rightMicrophone();
    const float bottom = kMinL + kSpanL;
    if (stance.marks == Stance::Marks::WeldMiddle) {
        // The simulated specimen's weld, where its echoes come from.
        ports::Simulation* sim = ports::simulation();
        if (const auto specimen = sim ? sim->testBlock().specimen() : nullptr; specimen && specimen->weldWidth > 0) {
            const auto from = float(specimen->weldMiddle - specimen->weldWidth / 2);
            const auto to = float(specimen->weldMiddle + specimen->weldWidth / 2);
            const QRect band(toPixels(from, kMinL), toPixels(to, bottom));
            p.fillRect(band, kSpecimenWeld);
            p.setPen(QColor(110, 110, 150));
            p.drawText(toPixels(to, 0) + QPoint(3, 46),
                       QStringLiteral("specimen's weld %1\u2013%2").arg(from, 0, 'f', 0).arg(to, 0, 'f', 0));
        }
    }
    if (stance.marks == Stance::Marks::WeldMiddle && arm.base > 0) {
        // The middle of the arm's base: where the location monitor wants the
        // weld middle, which it checks X1 and X2 against.
        p.setPen(QPen(QColor(200, 120, 0), 1, Qt::DashLine));
        p.drawLine(toPixels(middle, 0), toPixels(middle, bottom));
        p.setPen(QColor(200, 120, 0));
        p.drawText(toPixels(middle, 0) + QPoint(4, 32),
                   QStringLiteral("arm's middle %1: the monitor's weld middle").arg(middle, 0, 'f', 0));
    } else if (stance.marks == Stance::Marks::XValueLine) {
        // The weld edge: the probe's front set to it fixes the zero.
        p.setPen(QPen(QColor(200, 120, 0), 1, Qt::DashLine));
        const float edge = stance.weldEdgeL;
        p.drawLine(toPixels(kMinX, edge), toPixels(kMinX + kSpanX, edge));
        p.setPen(QColor(200, 120, 0));
        // Right of the L axis's caption, which runs down the field's left edge.
        const QPoint at = toPixels(kMinX, edge);
        p.drawText(QRect(bounds.left() + kAxisCaptionRoom, at.y() + 2, bounds.width() - kAxisCaptionRoom - 4, 14),
                   Qt::AlignRight | Qt::AlignTop, QStringLiteral("weld edge: the probe's front here"));
    }
    // The arm along L = 0 with the microphones at its ends.
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawLine(toPixels(0, 0), toPixels(right, 0));
    p.setPen(QColor(40, 40, 40));
    for (float x : {0.0f, right})
        p.fillRect(QRect(toPixels(x, 0) - QPoint(4, 4), QSize(9, 9)), QColor(40, 40, 40));
    p.drawText(toPixels(0, 0) + QPoint(-6, 18), QStringLiteral("L"));
    p.drawText(toPixels(right, 0) + QPoint(-6, 18), QStringLiteral("R"));
    // The axes, named as the module's read-outs name them.
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(bounds.left() + 4, bounds.top() + 2, bounds.width() - 8, 14), Qt::AlignRight,
               stance.xAxis + QStringLiteral(" \u2192"));
    p.save();
    p.translate(bounds.left() + kAxisCaptionRoom - 14, bounds.top() + 40);
    p.rotate(90);
    p.drawText(QPoint(0, 0), stance.lAxis + QStringLiteral(" \u2192"));
    p.restore();

    // The probe, its beam turned by the swivel from where the module's
    // operator points it.
    const ProbePosition pos = state.position();
    const QPoint c = toPixels(pos.x, pos.l);
    const double a = state.beamHeadingDeg() * M_PI / 180;
    p.setPen(QPen(pos.noiseHeard ? QColor(0, 0, 200) : QColor(200, 0, 0), 2));
    p.drawEllipse(c, 6, 6);
    p.drawLine(c, c + QPoint(int(std::lround(14 * std::cos(a))), int(std::lround(14 * std::sin(a)))));
    drawMapNote(p, bounds);
    drawSpecimenNote(p, bounds);
    p.setPen(Qt::black);
    p.drawText(bounds.adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignLeft,
               QStringLiteral("%1 %2 mm  %3 %4 mm  swivel %5\u00b0")
                   .arg(stance.xShort, coordinateText(pos.x, 0), stance.lShort, coordinateText(pos.l, 0))
                   .arg(pos.angle));
}

namespace {
// The frame the window manager puts round the client area (pixels), and the
// band of the screen's middle where the pages, the panel and the host's list
// stand.
constexpr int kFrameWidth = 4, kFrameHeight = 30, kMiddleBand = 800;
constexpr int kBelowField = 120;
} // namespace

void ProbeWindow::design()
{
    setCaption(QStringLiteral("Probe position (simulated)"));
    setScaleMode(forms::vbPixels);
    // As wide as the room beside the middle band, between 220 and 350 pixels.
    const QSize screen(int(forms::Screen.Width() / 15), int(forms::Screen.Height() / 15));
    const int room = (screen.width() - kMiddleBand) / 2 - kFrameWidth;
    // At least as wide as the manager's title bar needs to show the caption
    // whole (its frame: a pixel each side).
    const int forCaption = forms::titleBarCaptionWidth(Caption()) + (100 - forms::titleBarCaptionRoom(100)) - 2;
    const int fieldWidth = std::clamp(std::max(room, forCaption), 220, int(kSpanX / 2));
    const float mmPerPixel = kSpanX / float(fieldWidth);
    const int fieldHeight = int(std::lround(kSpanL / mmPerPixel));
    Field = add<ProbeField>(QStringLiteral("Field"));
    Field->setMmPerPixel(mmPerPixel);
    Field->Move(0, 0, fieldWidth, fieldHeight);
    // The time of flight: the distance to the reference and the air it crosses.
    const char* const captions[] = {"Distance, mm", "Air, mm/count", "Zero, mm"};
    forms::TextBox** boxes[] = {&txtDistance, &txtVelocity, &txtZero};
    const char* const names[] = {"txtDistance", "txtVelocity", "txtZero"};
    const int column = fieldWidth / 2;
    for (int i = 0; i < 3; ++i) {
        const int top = fieldHeight + 4 + i * 24;
        auto* caption = add<forms::Label>(QStringLiteral("lbl%1").arg(i));
        caption->setCaption(QString::fromLatin1(captions[i]));
        caption->Move(4, top + 2, column - 8, 18);
        forms::TextBox* box = add<forms::TextBox>(QString::fromLatin1(names[i]));
        box->Move(column, top, fieldWidth - column - 4, 22);
        connect(box, &forms::TextBox::Change, this, [this, box] { takeValue(box); });
        *boxes[i] = box;
    }
    // Its keys, in a line of their own.
    lblKeys = add<forms::Label>(QStringLiteral("lblKeys"));
    lblKeys->setWordWrap(true);
    lblKeys->setCaption(QStringLiteral("Drag the probe. Arrows: 1 mm, Shift+arrows: 10 mm. PgUp/PgDn: swivel 1\u00b0."));
    lblKeys->Move(4, fieldHeight + 78, fieldWidth - 8, 36);
    showValues();
    connect(&ProbeState::instance(), &ProbeState::moved, this, &ProbeWindow::showValues, Qt::UniqueConnection);
    // The window sees the keys before its controls: it hands Escape on.
    setKeyPreview(true);
    connect(qApp, &QApplication::focusChanged, this, &ProbeWindow::focusMoved, Qt::UniqueConnection);
    noteActive(QApplication::activeWindow());
    setWidth(fieldWidth * 15.0);
    setHeight((fieldHeight + kBelowField) * 15.0);
    // Beside the pages, not kept above them.
    const QRect place = openingPlace(QSize(fieldWidth + kFrameWidth, fieldHeight + kBelowField + kFrameHeight), screen);
    setLeft(place.left() * 15.0);
    setTop(place.top() * 15.0);
}

void ProbeWindow::focusMoved(QWidget*, QWidget* now)
{
    noteActive(now);
}

void ProbeWindow::noteActive(QWidget* now)
{
    QWidget* top = now ? now->window() : nullptr;
    if (top && isLoaded() && top != window() && top->isVisible() && !top->isHidden())
        lastOther_ = top;
}

void ProbeWindow::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode != forms::vbKeyEscape)
        return;
    KeyCode = 0;
    QWidget* to = lastOther_;
    if (to && to->isVisible() && to->isEnabled()) {
        to->activateWindow();
        QWidget* target = to->focusWidget() ? to->focusWidget() : to;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }
}

QRect ProbeWindow::openingPlace(QSize window, QSize screen)
{
    // At the left edge, low on the screen: the pages, the panel and the
    // host's list stand in the middle band, the on-line windows at the right.
    return QRect(QPoint(0, std::max(0, screen.height() - window.height() - 40)), window);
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
