// Gates moved by mouse: hover cursors, the drag outline, and the values a
// release reports with GateMouseMove (the gate itself stays until the host
// sets it). The cursor is confined to the trace area while a gate is held.
#include "pirel35ctrl.h"
#include "pirel35window.h"
#include "rounding.h"

#include <forms/cursor.h>

#include <QWidget>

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
    if (m_displayMode == 4)
        return; // the spectrum display has no gates to move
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
    if (m_displayMode == 4 || m_dragKind == 0)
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

} // namespace pirel35
