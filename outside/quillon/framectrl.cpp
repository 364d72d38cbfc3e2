/*
 * Keeps the last frame as a polygon in pixels: DrawFrame() converts the points, stretches the
 * widget over its parent and asks for a repaint, and OnDraw() paints from the stored polygon.
 */
#include "framectrl.h"

#include <forms/form.h>

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quillon {

FrameCtrl::FrameCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container), ControlWithObject(*this)
{
}

void FrameCtrl::InitProperties()
{
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget()->setFocusPolicy(Qt::NoFocus);
}

void FrameCtrl::DrawFrame(vb::Array<int16_t>& X, vb::Array<int16_t>& Y, int16_t Count)
{
    log(QStringLiteral("DrawFrame %1").arg(Count));
    m_frame.clear();
    // The shortest of the three limits wins: Count 6 with a Y of 4 elements gives 4 points. An
    // unallocated array or a Count of 0 or less leaves the frame empty.
    const int n = std::min<int>({Count, X.isAllocated() ? X.count() : 0, Y.isAllocated() ? Y.count() : 0});
    for (int i = 0; i < n; ++i)
        m_frame << QPoint(int(std::lround(Parent().scaleToPixelsX(X(X.lbound() + i)))),
                          int(std::lround(Parent().scaleToPixelsY(Y(Y.lbound() + i)))));
    // Over the whole form, on top of what is there.
    if (QWidget* area = widget()->parentWidget())
        widget()->setGeometry(area->rect());
    widget()->raise();
    InvalidateControl();
}

void FrameCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    if (m_frame.size() < 2)
        return;
    // The low byte is red: 0x00804000 gives red 0, green 64, blue 128.
    const uint32_t c = kFrameColour;
    p.setPen(QPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), kFrameWidth));
    p.drawPolygon(m_frame);
}

} // namespace quillon

#include "moc_framectrl.cpp"
