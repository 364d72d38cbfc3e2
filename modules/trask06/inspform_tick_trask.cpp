// The acquisition tick of the nozzle on-line window: where the probe stands
// across the weld and round the nozzle, the gates for that place (the
// stopper's threshold and lowest start above the weld), the echo (one gate
// echo or every peak) folded into the weld and turned by the swivel, and
// exactly one DrawIndication with the trace as read.
#include "inspform_trask.h"

#include "trask.h"

#include <inspector.h>
#include <module1.h>

#include <com/dispatch.h>
#include <forms/screen.h>
#include <instrument/interface/dravik36.h>
#include <outside/fenwright/interface/fenwright.h>
#include <vb/format.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace trask06 {

using forms::Screen;
namespace insp = tmpl::insp;

namespace {

// Gate thresholds in per cent away from the stopper's zone.
constexpr int16_t kGateAThreshold = 10, kGateBThreshold = 12;

} // namespace

void InspForm::GateSpan(float P, float& GateStart, float& GateEnd) const
{
    tmpl::Inspector& in = *m_inspector;
    const insp::Beam& beam = m_rec.beam;
    const float t = value(in.WeldThick()), w = value(in.WeldWidth()), n = value(in.SkipNo());
    const float legWidth = insp::Quotient(t * beam.sinAngle, beam.cosAngle);
    const float legPath = insp::Quotient(t, beam.cosAngle);
    if (P > n * legWidth) {
        GateStart = GateEnd = n * legPath;
    } else if (!aboveWeld() || m_nz.probeL > m_nz.xValue) {
        const float leg = float(vb::Int(double(insp::Quotient(P, legWidth)) + 1));
        GateEnd = legPath * leg;
        GateStart = legPath * (leg - 1) + insp::Quotient(P - legWidth * (leg - 1), beam.sinAngle);
        GateEnd = std::min(GateEnd, insp::Quotient(w + P, beam.sinAngle));
    } else {
        const float reach = insp::Quotient(w + P, beam.sinAngle);
        GateEnd = std::min(legPath, reach);
        GateStart = w + P <= w ? 0.0f : insp::Quotient(P, beam.cosAngle);
    }
}

void InspForm::setOutsideGates(bool firstZone)
{
    tmpl::Inspector& in = *m_inspector;
    const float start = insp::Quotient(m_nz.xValue, m_rec.beam.sinAngle);
    const int16_t a = insp::ToInteger(value(m_dravik->AThreshold()));
    const int16_t b = insp::ToInteger(value(m_dravik->BThreshold()));
    if (value(in.Root()) == 0)
        m_dravik->SetGates(1, vb::True, a, start, m_rec.idleGateWidth, vb::False, 0, 0, 0);
    else if (firstZone)
        m_dravik->SetGates(2, vb::True, a, value(m_dravik->AStart()), value(m_dravik->AWidth()), vb::True, b, start,
                           m_rec.idleGateWidth);
    else
        m_dravik->SetGates(2, vb::False, 0, 0, 0, vb::True, b, start, m_rec.idleGateWidth);
}

void InspForm::Fenwright1_ScanTick()
{
    tmpl::Inspector& in = *m_inspector;
    Trask06Context& stop = stopper();
    const float inch = in.InchFactor();

    // 1: where the probe is.
    const float l = Veltimer->LCoordinate(), x = Veltimer->XCoordinate();
    float zero = 0;
    in.GetCoordZero(zero);
    m_nz.probeL = insp::Quotient(zero - l, inch);
    m_nz.probeX = value(in.Base()) - insp::Quotient(x, inch);

    // 2: the nozzle from above, once the "B" box asked for it.
    if (m_nz.setupPending) {
        m_nz.setupPending = false;
        const bool metric = in.InchFactorString() == u"mm";
        QString caption = LangString(561)
                          + vb::Format(m_nz.probeX, metric ? u"0.0" : u"0.0##")
                          + (metric ? QStringLiteral(" mm") : QStringLiteral(" in"));
        const double pX = Screen.TwipsPerPixelX(), pY = Screen.TwipsPerPixelY();
        vb::Variant args[] = {m_nz.probeX, caption, insp::ToInteger(Left() / pX),
                              insp::ToInteger((Top() + Height()) / pY), int16_t(2)};
        com::invokeByRef(m_fenwright, u"SetupNozzle", com::CallKind::Method, args);
    }

    // 3, 4: the noise, the swivel.
    m_nz.noise = value(in.NoiseLevel()) > 0 && bool(Veltimer->NoiseDetected());
    if (Veltimer->AngleEnabled()) {
        m_nz.swivel = Veltimer->Angle();
        const float rad = Veltimer->AngleRad();
        m_nz.cosSwivel = std::cos(rad);
        m_nz.sinSwivel = std::sin(rad);
    } else {
        m_nz.swivel = 0;
        m_nz.cosSwivel = 1;
        m_nz.sinSwivel = 0;
    }

    // 5: outside the imaged zone only the probe's trace is drawn.
    const bool above = aboveWeld();
    const bool root = value(in.Root()) != 0;
    const float w = value(in.WeldWidth());
    if ((above && m_nz.probeL < -w) || (!above && m_nz.probeL < m_nz.xValue)) {
        setOutsideGates(above);
        readTrace();
        m_nz.level = -1;
        drawIndication(fenwright::kOutsideZone, above ? -w : 0.0f);
        return;
    }

    // 6: the gate's span; above the weld the stopper sets threshold and lowest start.
    float gs = 0, ge = 0;
    GateSpan(m_nz.probeL, gs, ge);
    float drawnL = 0;
    int16_t ta = kGateAThreshold, tb = kGateBThreshold;
    const bool stopperZone = above && m_nz.probeL < m_nz.xValue;
    if (above) {
        drawnL = m_nz.probeL + w;
        if (stopperZone) {
            gs = std::max(gs, stop.GateStartLimit);
            ta = stop.ArrowThreshold;
            if (root)
                tb = stop.ArrowThreshold;
            if (!m_nz.zoomed && !m_nz.instrumentZoomed && !m_nz.arrowsActive) {
                m_nz.arrowsActive = true;
                enableStopper(true);
                showArrows(true);
            }
        } else if (!m_nz.zoomed && m_nz.arrowsActive) {
            m_nz.arrowsActive = false;
            enableStopper(false);
            showArrows(false);
        }
    } else {
        drawnL = m_nz.probeL - m_nz.xValue;
    }

    // 7: the gates.
    const float gw = ge - gs;
    if (root && above && stopperZone)
        m_dravik->SetGates(3, vb::True, ta, gs, gw, vb::True, tb, gs, gw);
    else if (root && above)
        m_dravik->SetGates(3, vb::True, kGateAThreshold, m_rec.rootGateStart, m_rec.rootGateWidth, vb::True,
                           kGateBThreshold, gs, gw);
    else if (root)
        m_dravik->SetGates(2, vb::False, 0, 0, 0, vb::True, kGateBThreshold, gs, gw);
    else
        m_dravik->SetGates(1, vb::True, ta, gs, gw, vb::False, 0, 0, 0);

    // 8: the echo, or every peak.
    plotEchoes(m_nz.normToDac, m_nz.level);

    // 9: the probe mark with the trace as read.
    readTrace();
    drawIndication(m_nz.probeX, drawnL);
}

void InspForm::drawIndication(float x, float l)
{
    recordTick(l, x, m_nz.level);
    fenwright(u"DrawIndication", {x, l, float(std::abs(m_nz.swivel)), m_nz.noise, m_trace, m_nz.level,
                                  float(m_nz.swivel)});
}

void InspForm::plotEcho(float soundPath, int16_t size)
{
    tmpl::Inspector& in = *m_inspector;
    const float t = value(in.WeldThick()), w = value(in.WeldWidth());
    const insp::Beam& beam = m_rec.beam;
    // The depth folded at the back wall and the surface.
    float depth = soundPath * beam.cosAngle;
    const int16_t legs = insp::ToInteger(vb::Int(double(insp::Quotient(depth, t))));
    depth -= legs * t;
    if (legs % 2 != 0)
        depth = t - depth;
    const float across = soundPath * beam.sinAngle;
    const float L = w - (across * m_nz.cosSwivel - m_nz.probeL);
    const float X = across * m_nz.sinSwivel + m_nz.probeX;
    plotScanPoint(u"AddIndication", X, L, depth, size);
}

} // namespace trask06
