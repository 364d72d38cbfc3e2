/*
 * Implements the position control: settings go in, readings of the shared simulated probe come
 * out. The COM members forward to the Corvex2006Ctrl behind them, whose setters store a value,
 * pass the geometry on to the shared arm where it matters, and log the call. The reading getters
 * and the drawing first call follow(), which copies the probe's state into the control's fields if
 * it is measuring and the module board lets the input through. Otherwise the last readings stand,
 * so the values after StopMeasure are those of the moment it was called.
 */
#include "corvexctrl.h"

#include "probe.h"

#include <com/dispatch.h>
#include <ports/simulation.h>

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <numbers>

namespace corvex2006 {

// These members have function-level try blocks, so a failure in control() itself reaches COM_CATCH
// just as one in the forwarded call does.
float CCorvex2006::AirVelocity() const try { return control().AirVelocity(); } COM_CATCH
void CCorvex2006::setAirVelocity(const vb::Variant& value) try { control().setAirVelocity(value); } COM_CATCH
float CCorvex2006::ZeroOffset() const try { return control().ZeroOffset(); } COM_CATCH
void CCorvex2006::setZeroOffset(const vb::Variant& value) try { control().setZeroOffset(value); } COM_CATCH
float CCorvex2006::Base() const try { return control().Base(); } COM_CATCH
void CCorvex2006::setBase(float mm) try { control().setBase(mm); } COM_CATCH
vb::Bool CCorvex2006::NoiseCheck() const try { return control().NoiseCheck(); } COM_CATCH
void CCorvex2006::setNoiseCheck(vb::Bool on) try { control().setNoiseCheck(bool(on)); } COM_CATCH
vb::Bool CCorvex2006::AngleEnabled() const try { return control().AngleEnabled(); } COM_CATCH
void CCorvex2006::setAngleEnabled(vb::Bool on) try { control().setAngleEnabled(bool(on)); } COM_CATCH
vb::Bool CCorvex2006::NoiseDetected() const try { return control().NoiseDetected(); } COM_CATCH
float CCorvex2006::XCoordinate() const try { return control().XCoordinate(); } COM_CATCH
float CCorvex2006::LCoordinate() const try { return control().LCoordinate(); } COM_CATCH
float CCorvex2006::AngleRad() const try { return control().AngleRad(); } COM_CATCH
int16_t CCorvex2006::Angle() const try { return control().Angle(); } COM_CATCH
void CCorvex2006::StartMeasure() try { control().StartMeasure(); } COM_CATCH
void CCorvex2006::StopMeasure() try { control().StopMeasure(); } COM_CATCH
int32_t CCorvex2006::TimeCount() const try { return control().TimeCount(); } COM_CATCH
int16_t CCorvex2006::PipeMode() const try { return control().PipeMode(); } COM_CATCH
void CCorvex2006::setPipeMode(int16_t mode) try { control().setPipeMode(mode); } COM_CATCH
float CCorvex2006::CurveDiameter() const try { return control().CurveDiameter(); } COM_CATCH
void CCorvex2006::setCurveDiameter(float mm) try { control().setCurveDiameter(mm); } COM_CATCH
int16_t CCorvex2006::MicHeight() const try { return control().MicHeight(); } COM_CATCH
void CCorvex2006::setMicHeight(int16_t mm) try { control().setMicHeight(mm); } COM_CATCH
vb::Bool CCorvex2006::Measuring() const try { return control().Measuring(); } COM_CATCH
QStringList CCorvex2006::CallLog() const try { return control().CallLog(); } COM_CATCH

namespace {

// A number, or an object whose Value is one (an inspection parameter).
float valueOf(const vb::Variant& v)
{
    // Value is fetched once, when the setting is made. If the object's Value changes later, the
    // control keeps the old number until the property is set again.
    if (v.isObject())
        return vb::CSng(com::invoke(v, u"Value", com::CallKind::Get));
    return vb::CSng(v);
}

// Whether the module board passes the coordinate and angle inputs. Only the
// simulated board can say; real boards and no boards pass them.
bool coordinateInput()
{
    // The null test must come first: without a simulation there is no board to ask, and the input
    // counts as passed.
    ports::Simulation* sim = ports::simulation();
    return !sim || sim->moduleBoard().coordinateEnabled();
}

bool angleInput()
{
    ports::Simulation* sim = ports::simulation();
    return !sim || sim->moduleBoard().angleEnabled();
}

// Seven significant digits hide the noise of a float widened to double: 0.1f is logged as 0.1, and
// 220 as 220. A bool passed here is logged as 1 or 0.
QString number(double v) { return QString::number(v, 'g', 7); }

} // namespace

Corvex2006Ctrl::Corvex2006Ctrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
    // Only a measuring control repaints when the probe moves, as the others hold their readings.
    // With this as the context object, the connection ends when the control is destroyed.
    connect(&ProbeState::instance(), &ProbeState::moved, this, [this] {
        if (m_measuring)
            InvalidateControl();
    });
}

void Corvex2006Ctrl::setAirVelocity(const vb::Variant& value)
{
    // The conversion comes before the log entry, so a value that fails to convert changes neither
    // the field nor the log.
    m_airVelocity = valueOf(value);
    log(QStringLiteral("AirVelocity ") + number(m_airVelocity));
}

void Corvex2006Ctrl::setZeroOffset(const vb::Variant& value)
{
    m_zeroOffset = valueOf(value);
    log(QStringLiteral("ZeroOffset ") + number(m_zeroOffset));
}

void Corvex2006Ctrl::setBase(float mm)
{
    m_base = mm;
    // Must follow the assignment, because setUpArm reads the fields rather than taking the new
    // value as an argument.
    setUpArm();
    log(QStringLiteral("Base ") + number(mm));
}

void Corvex2006Ctrl::setNoiseCheck(bool on)
{
    m_noiseCheck = on;
    log(QStringLiteral("NoiseCheck ") + number(on));
}

void Corvex2006Ctrl::setAngleEnabled(bool on)
{
    m_angleEnabled = on;
    log(QStringLiteral("AngleEnabled ") + number(on));
}

void Corvex2006Ctrl::setPipeMode(int16_t mode)
{
    m_pipeMode = mode;
    setUpArm();
    log(QStringLiteral("PipeMode ") + number(mode));
}

void Corvex2006Ctrl::setCurveDiameter(float mm)
{
    m_curveDiameter = mm;
    setUpArm();
    log(QStringLiteral("CurveDiameter ") + number(mm));
}

void Corvex2006Ctrl::setMicHeight(int16_t mm)
{
    m_micHeight = mm;
    setUpArm();
    log(QStringLiteral("MicHeight ") + number(mm));
}

void Corvex2006Ctrl::setMicPosition(const vb::Variant& value)
{
    // Rounds to the nearest whole number, halves away from zero: 0.4 gives 0, 0.5 gives 1. The
    // value is stored and logged but is not part of the arm's set-up.
    m_micPosition = int16_t(std::lround(valueOf(value)));
    log(QStringLiteral("MicPosition ") + number(m_micPosition));
}

void Corvex2006Ctrl::setUseMicPosition(bool on)
{
    m_useMicPosition = on;
    log(QStringLiteral("UseMicPosition ") + (on ? QStringLiteral("True") : QStringLiteral("False")));
}

// Sends all four geometry fields each time, so changing one also sends the current values of the
// rest. On a new control setBase(220) hands over base 220, pipe mode 0, curve diameter 0 and
// microphone height 80. The constructor does not call it, so a control leaves the arm alone until
// one of the four is set.
void Corvex2006Ctrl::setUpArm()
{
    // One arm stands over the probe: the control set up last places it.
    ProbeState::instance().setArm(Arm{m_base, m_pipeMode, m_curveDiameter, m_micHeight});
}

void Corvex2006Ctrl::StartMeasure()
{
    // The previous readings are not reset here; the next follow() replaces those whose input the
    // board passes.
    m_measuring = true;
    log(QStringLiteral("StartMeasure"));
    InvalidateControl();
}

void Corvex2006Ctrl::StopMeasure()
{
    // Takes the final position while m_measuring is still true. After the flag is cleared follow()
    // returns at once, and the readings would stay at whatever was last asked for or drawn.
    follow();
    m_measuring = false;
    log(QStringLiteral("StopMeasure"));
    InvalidateControl();
}

void Corvex2006Ctrl::follow() const
{
    if (!m_measuring)
        return;
    const ProbePosition& p = ProbeState::instance().position();
    // X, L and the time count share one gate, so they are refreshed or held together. The angle
    // has its own gate and can move on while they stand still.
    if (coordinateInput()) {
        m_x = p.x;
        m_l = p.l;
        m_timeCount = ProbeState::instance().timeCount();
    }
    // The angle is measured whenever the board passes it; AngleEnabled only
    // tells the on-line window whether to read it.
    // With the microphones' position in use (a floor, no weld) the angle is
    // the swivel itself.
    if (angleInput())
        m_angle = m_useMicPosition ? ProbeState::instance().position().angle : ProbeState::instance().measuredAngle();
}

float Corvex2006Ctrl::XCoordinate() const
{
    follow();
    return m_x;
}

float Corvex2006Ctrl::LCoordinate() const
{
    follow();
    return m_l;
}

int16_t Corvex2006Ctrl::Angle() const
{
    follow();
    return m_angle;
}

// Goes through Angle() so that the probe is followed first. The result has whole-degree steps: 90
// gives about 1.5708.
float Corvex2006Ctrl::AngleRad() const { return float(Angle() * std::numbers::pi / 180); }

int32_t Corvex2006Ctrl::TimeCount() const
{
    follow();
    return m_timeCount;
}

bool Corvex2006Ctrl::NoiseDetected() const
{
    // Without a running check the answer is true, so a caller waiting for noise is not held up.
    // During one the probe is read directly: this value is neither kept after StopMeasure nor
    // gated by the board.
    if (!m_noiseCheck || !m_measuring)
        return true;
    return ProbeState::instance().position().noiseHeard;
}

void Corvex2006Ctrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, QColor(240, 240, 240));
    p.setPen(m_measuring ? QColor(0, 110, 0) : QColor(120, 120, 120));
    // The outline of drawRect extends one pixel past the rectangle's width and height, so both are
    // cut by one to keep the right and bottom edges inside the bounds.
    p.drawRect(bounds.adjusted(0, 0, -1, -1));
    // A box too small for the read-out (the corner a window leaves of it)
    // shows the frame alone.
    const QRect inside = bounds.adjusted(3, 1, -3, -1);
    const QString text = readout();
    const QRect needed = p.fontMetrics().boundingRect(inside, Qt::AlignCenter, text);
    // The height may exceed the inner box by one pixel: bounds 20 high leave 18 inside, and text
    // up to 19 high is still drawn. The width has no such allowance.
    if (needed.width() <= inside.width() && needed.height() <= inside.height() + 1)
        p.drawText(inside, Qt::AlignCenter, text);
}

QString Corvex2006Ctrl::readout() const
{
    // Refreshes m_x and m_l before they are formatted, so a repaint shows the probe's present
    // place while measuring.
    follow();
    const Stance& stance = ProbeState::instance().stance();
    return QStringLiteral("%1 %2  %3 %4").arg(stance.xShort, coordinateText(m_x, 1), stance.lShort, coordinateText(m_l, 1));
}

} // namespace corvex2006

#include "moc_corvexctrl.cpp"
