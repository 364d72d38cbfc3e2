// Gates moved by mouse: hover cursors, the drag outline, and the values a
// release reports with GateMouseMove (the gate itself stays until the host
// sets it). The cursor is confined to the trace area while a gate is held.
#include "pirel35ctrl.h"
#include "fftsignaldlg.h"
#include "pirel35window.h"
#include "rounding.h"

#include <forms/cursor.h>

#include <QWidget>
#include <cmath>

namespace pirel35 {

QPoint CPirel35Ctrl::logicalPoint(int x, int y) const
{
    if (!m_zoomed)
        return {x, y};
    return {RoundHalfAway(x * m_zoomScaleX), RoundHalfAway(y * m_zoomScaleY)};
}

void CPirel35Ctrl::setCursorInUse(int id)
{
    m_cursor = id;
    if (!m_window)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (id) {
    case CursorBar: shape = Qt::SizeAllCursor; break;
    case CursorHandle: shape = Qt::SizeHorCursor; break;
    case CursorSpectrum: shape = Qt::CrossCursor; break;
    default: break;
    }
    m_window->widget()->setCursor(shape);
}

void CPirel35Ctrl::drawDragOutline(CDibSurface& s)
{
    const int a = m_dragPreview.startColumn, e = m_dragPreview.endColumn, r = m_dragPreview.thresholdRow;
    s.DrawLine(a, r, e, r, 4);
    s.DrawLine(a, r, a - 3, r - 3, 4);
    s.DrawLine(a, r, a - 3, r + 3, 4);
    s.DrawLine(e, r, e + 3, r - 3, 4);
    s.DrawLine(e, r, e + 3, r + 3, 4);
}

void CPirel35Ctrl::OnMouseMove(int x, int y)
{
    if (m_smallScreen)
        return;
    if (m_displayMode == 4) {
        SpectrumMouseMove(x, y);
        return; // the spectrum display has no gates to move
    }
    QPoint l = logicalPoint(x, y);
    if (m_dragKind != 0) {
        // Kept inside the trace area whether or not the window system confines the cursor.
        l = {std::clamp(l.x(), 0, kColumns - 1), std::clamp(l.y(), 0, kRows - 1)};
        const CGate& gate = m_hoverGate == 1 ? m_gateA : m_gateB;
        m_dragPreview = gate.DragPixels(m_dragKind, l.x() - m_dragStart[0], l.y() - m_dragStart[1]);
        auto lock = lockIfLive();
        DrawBackground();
        if (!AmbientUserMode() || !isRunning() || m_frozen)
            PresentTrace();
        return;
    }
    int z = m_gateA.HitTest(l.x(), l.y());
    int gate = 1;
    if (z == 0) {
        z = m_gateB.HitTest(l.x(), l.y());
        gate = 2;
    }
    if (z != 0) {
        setCursorInUse(z == 1 ? CursorBar : CursorHandle);
        m_hoverGate = gate;
        m_cursorChanged = true;
    } else {
        if (m_cursorChanged) {
            setCursorInUse(CursorPlain);
            m_cursorChanged = false;
        }
        m_hoverGate = 0;
    }
}

void CPirel35Ctrl::OnLButtonDown(int x, int y)
{
    if (m_smallScreen || m_hoverGate == 0 || m_displayMode == 4)
        return;
    const QPoint l = logicalPoint(x, y);
    m_dragStart[0] = l.x();
    m_dragStart[1] = l.y();
    m_dragKind = (m_hoverGate == 1 ? m_gateA : m_gateB).HitTest(l.x(), l.y());
    // The gate moved away under a still mouse: no drag, and nothing to confine.
    if (m_dragKind == 0 || !m_window)
        return;
    QWidget* w = m_window->widget();
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    const int right = m_zoomed ? RoundHalfAway(kColumns / m_zoomScaleX) : kColumns;
    const int bottom = m_zoomed ? RoundHalfAway(kRows / m_zoomScaleY) : kRows;
    forms::ClipCursor(QRect(origin, QSize(right, bottom)));
    m_window->SetCapture();
    OnMouseMove(x, y);
}

void CPirel35Ctrl::OnLButtonUp(int x, int y)
{
    if (m_smallScreen || (m_dragKind == 0 && m_fftMeasMode == -1))
        return;
    if (m_displayMode == 4) {
        SpectrumClick(x, y);
        return;
    }
    if (m_dragKind == 0)
        return;
    QPoint l = logicalPoint(x, y);
    l = {std::clamp(l.x(), 0, kColumns - 1), std::clamp(l.y(), 0, kRows - 1)};
    const CGate& gate = m_hoverGate == 1 ? m_gateA : m_gateB;
    const CGate::Values v = gate.DragToValues(m_dragKind, l.x() - m_dragStart[0], l.y() - m_dragStart[1]);
    m_dragKind = 0;
    forms::ClipCursor(std::nullopt);
    if (m_window)
        m_window->ReleaseCapture();
    emit GateMouseMove(int16_t(m_hoverGate - 1), v.start, v.width, v.threshold);
}

// --- spectrum marks ----------------------------------------------------------

void CPirel35Ctrl::SpectrumMouseMove(int x, int y)
{
    if (m_zoomed)
        return;
    if (m_ignoreNextMove) {
        m_ignoreNextMove = false; // the echo of our own cursor positioning
        return;
    }
    if (m_fftMeasMode == -1 || !m_window)
        return;
    // The cursor rides on the spectrum curve.
    const float f = m_lowFFT + (m_highFFT - m_lowFFT) * float(x) / 399;
    const float g = m_highestFFT > 0 ? f / m_highestFFT * 1024 : 0;
    const int i = std::clamp(int(std::floor(g)), 0, kSpectrumBins - 2);
    const float r0 = m_spectrum[size_t(i)], r1 = m_spectrum[size_t(i + 1)];
    const int ry = g == std::floor(g) ? int(r0) : int(r0 + (g - float(i)) * (r1 - r0));
    forms::SetCursorPos(m_window->widget()->mapToGlobal(QPoint(x, 199 - ry)));
    m_ignoreNextMove = true;
    if (m_fftScreen) {
        if (m_fftMeasMode == 2 && m_fftMarkCount > 0)
            m_fftScreen->SetFrequency(f - m_fftMarks[0].freq, true);
        else
            m_fftScreen->SetFrequency(f, false);
    }
}

void CPirel35Ctrl::SpectrumClick(int x, int y)
{
    if (m_fftMeasMode == -1 || m_zoomed)
        return;
    const float f = float(std::floor((m_lowFFT + (m_highFFT - m_lowFFT) * float(x) / 399) * 1000) * 0.001);
    auto repaint = [this] {
        if (isRunning() && !m_frozen)
            return; // live acquisition shows the marks with the next spectrum
        auto lock = lockIfLive();
        PresentTrace();
    };
    auto finish = [this] {
        m_ignoreNextMove = true;
        forms::ClipCursor(std::nullopt);
        m_fftMeasMode = -1;
        setCursorInUse(CursorPlain);
        closeFFTScreen();
        if (m_window)
            m_window->ReleaseCapture();
    };
    const SpectrumMark clicked{x, y, true, f};
    if (m_fftMeasMode == 0) {
        m_fftMarks[0] = clicked;
        emit NewFFTMeasure(0, float(RoundToHundredth(f)), -2);
        repaint();
        finish();
        return;
    }
    if (m_fftMarkCount == 0) {
        m_fftMarks[0] = clicked;
        m_fftMarkCount = 1;
        repaint();
        return;
    }
    // The marks in order from left to right.
    if (x >= m_fftMarks[0].x) {
        m_fftMarks[1] = clicked;
    } else {
        m_fftMarks[1] = m_fftMarks[0];
        m_fftMarks[0] = clicked;
    }
    const int16_t mode = int16_t(m_fftMeasMode);
    float result;
    if (mode == 1) {
        const float m = FindFFTMax(m_fftMarks[0].freq, m_fftMarks[1].freq);
        m_fftMarks[0].shown = m_fftMarks[1].shown = false;
        if (m > 0) {
            m_fftMarks[2].freq = float(std::floor(m * 1000) * 0.001);
            m_fftMarks[2].shown = true;
            result = float(RoundToHundredth(m));
        } else {
            result = m;
        }
    } else {
        m_fftMarks[1].shown = true;
        result = float(RoundToHundredth(m_fftMarks[1].freq - m_fftMarks[0].freq));
    }
    repaint();
    emit NewFFTMeasure(mode, result, -2);
    finish();
}

} // namespace pirel35
