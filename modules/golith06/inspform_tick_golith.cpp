// The acquisition tick of the planar on-line window: where the probe stands
// from the weld reference line and along the weld, the gates for that place
// (the stopper's threshold and lowest start over the weld), the echo (the
// gate echo or every peak) folded into the plate and turned by the swivel,
// and exactly one DrawIndication with the trace as read.
#include "inspform_golith.h"

#include <arrowsform.h>
#include <inspector.h>

#include <com/dispatch.h>
#include <instrument/interface/dravik36.h>
#include <outside/fenwright/interface/fenwright.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace golith06 {

namespace insp = tmpl::insp;

void InspForm::outsideRange(float P)
{
    tmpl::Inspector& in = *m_inspector;
    const float start = insp::Quotient(m_pl.xValue, m_rec.beam.sinAngle);
    const int16_t a = insp::ToInteger(value(m_dravik->AThreshold()));
    const int16_t b = insp::ToInteger(value(m_dravik->BThreshold()));
    if (value(in.Root()) == 0)
        m_dravik->SetGates(1, vb::True, a, start, m_rec.idleGateWidth, 0, 0, 0, 0);
    else if (aboveWeld())
        m_dravik->SetGates(2, vb::True, a, value(m_dravik->AStart()), value(m_dravik->AWidth()), vb::True, b, start,
                           m_rec.idleGateWidth);
    else
        m_dravik->SetGates(2, 0, 0, 0, 0, vb::True, b, start, m_rec.idleGateWidth);
    readTrace();
    m_pl.level = -1;
    m_pl.drawnL = fenwright::kOutsideZone;
    m_pl.drawnP = P;
    DrawDefects();
}

void InspForm::Fenwright1_ScanTick()
{
    tmpl::Inspector& in = *m_inspector;
    Golith06Context& stop = stopper();
    const float inch = in.InchFactor();

    // 1 - 3: the position, the noise, the swivel.
    const float r8 = Veltimer->LCoordinate(), r7 = Veltimer->XCoordinate();
    float zero = 0;
    in.GetCoordZero(zero);
    m_pl.D = insp::Quotient(r8 - zero, inch);
    m_pl.L = insp::Quotient(r7, inch);
    m_pl.noise = value(in.NoiseLevel()) > 0 && bool(Veltimer->NoiseDetected());
    if (Veltimer->AngleEnabled()) {
        m_pl.swivel = Veltimer->Angle();
        const float rad = Veltimer->AngleRad();
        m_pl.cosSwivel = std::cos(rad);
        m_pl.sinSwivel = std::sin(rad);
    } else {
        m_pl.swivel = 0;
        m_pl.cosSwivel = 1;
        m_pl.sinSwivel = 0;
    }

    // 4: outside the scanning range only the trace is drawn.
    const bool above = aboveWeld();
    const bool root = value(in.Root()) != 0;
    const float w = value(in.WeldWidth());
    const float D = m_pl.D;
    if (!above && D < m_pl.xValue) {
        outsideRange(0);
        return;
    }
    if (above && D < -w) {
        outsideRange(-w);
        return;
    }

    // 5, 6: the gate window; over the weld the stopper sets threshold and lowest start.
    GateWindow g = GetGateWindow(D, m_rec.beam, weld());
    float P = 0;
    int16_t thrA = 10, thrB = 12;
    const bool overWeld = above && D < m_pl.xValue;
    if (above) {
        P = D + w;
        if (overWeld) {
            g.start = std::max(g.start, stop.StopperPos);
            thrA = stop.StopperThreshold;
            if (root)
                thrB = stop.StopperThreshold;
            if (!m_pl.zoomed && !m_pl.arrowsShown && !m_pl.smallZoomed) {
                m_pl.arrowsShown = true;
                enableStopper(true);
                showArrows(true);
            }
        } else if (!m_pl.zoomed && m_pl.arrowsShown) {
            m_pl.arrowsShown = false;
            enableStopper(false);
            showArrows(false);
        }
    } else {
        P = D - m_pl.xValue;
    }

    // 7: the gates.
    const GateSettings s = ScanGates(root, above, overWeld, thrA, thrB, g, m_rec.rootGateStart, m_rec.rootGateWidth);
    m_dravik->SetGates(s.flags, s.aSwitch, s.aThreshold, s.aStart, s.aWidth, s.bSwitch, s.bThreshold, s.bStart,
                       s.bWidth);

    // 8: the gate echo, or every peak.
    plotEchoes(m_rec.dacNormalised, m_pl.level);

    // 9: the probe mark with the trace as read.
    readTrace();
    m_pl.drawnL = m_pl.L;
    m_pl.drawnP = P;
    DrawDefects();
}

void InspForm::DrawDefects()
{
    // L and the place across the weld; the trace as GetValues returned it.
    recordTick(m_pl.drawnL, m_pl.drawnP, m_pl.level);
    fenwright(u"DrawIndication", {m_pl.drawnL, m_pl.drawnP, float(std::abs(m_pl.swivel)), m_pl.noise, m_trace,
                                  m_pl.level, float(m_pl.swivel)});
}

void InspForm::plotEcho(float soundPath, int16_t size)
{
    tmpl::Inspector& in = *m_inspector;
    insp::ProbePose pose;
    pose.xDist = m_pl.D;
    pose.lPos = m_pl.L;
    pose.cosSwivel = m_pl.cosSwivel;
    pose.sinSwivel = m_pl.sinSwivel;
    pose.probeSide = true;
    const insp::EchoPoint p = insp::PlaceEcho(soundPath, m_rec.beam, pose, value(in.WeldThick()),
                                              value(in.WeldWidth()));
    plotScanPoint(u"PutScanPoint", p.l, p.x, p.depth, size);
}

} // namespace golith06
