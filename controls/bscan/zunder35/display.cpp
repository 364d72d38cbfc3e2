// The face of the control with an image: the background with the frame and
// the length scale, the 600-pixel view and its scrolling, the marker strips
// and, in post-processing, the displayed image composed from the base image,
// the marker lines and the sound path.
#include "resources.h"
#include "scrollarrow.h"
#include "zunder35ctrl.h"


#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace zunder35 {

namespace {
// The pale ground colour is used for the whole face and for wiping the scale band; blue draws the
// frame, ticks and labels.
const QColor kBackground(192, 255, 255);
const QColor kBlue(0, 0, 255);
} // namespace

// Rebuilds the background from nothing and copies it over the work surface, so marker icons drawn
// there are lost and must be drawn again afterwards.
void CZunder35Ctrl::DrawBackground()
{
    if (m_background.isNull() || !m_layout)
        return;
    const int top = m_imageRect.top(), left = m_imageRect.left(), right = m_imageRect.left() + kViewWidth;
    const int H = m_layout->H;
    m_background.fill(kBackground);
    QPainter p(&m_background);
    p.setPen(kBlue);
    // QPainter outlines a rectangle one pixel wider and higher than the size given, so this frame
    // runs from left - 1 to right and from top - 1 to top + H, just outside the view.
    p.drawRect(left - 1, top - 1, kViewWidth + 1, H + 1);
    p.fillRect(left, top, kViewWidth, H, Qt::white);
    p.fillRect(left - 1, top - 4, 1, 4, kBlue);
    p.fillRect(right, top - 4, 1, 4, kBlue);
    // DrawScale opens its own painter on m_background, and an image takes only one painter at a
    // time, so this one must end first.
    p.end();
    m_work = m_background.copy();
    DrawScale(false);
}

// Values rise to the left of the zero at the start of the scan and fall to the right of it. With
// show false nothing is invalidated and the marker strips are not redrawn.
void CZunder35Ctrl::DrawScale(bool show)
{
    if (m_background.isNull() || !m_layout)
        return;
    const Layout& l = *m_layout;
    const int top = m_imageRect.top(), left = m_imageRect.left();
    const double L = l.L, S = m_scanLength;
    const int step = l.tick;
    QPainter p(&m_background);
    // 1. The band above the view.
    const QRect band(0, top - 31, m_clientWidth, 30);
    p.fillRect(band, kBackground);
    p.setPen(kBlue);
    const QFont font = gdi::toQFont(m_scaleFont, 96);
    p.setFont(font);
    const QFontMetrics fm(font);
    m_scaleLabels.clear();
    auto mark = [&](int x, int value) {
        p.fillRect(x, top - 5, 1, 4, kBlue);
        const QString text = QString::asprintf("%d", value);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w / 2, top - 16, w, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
        m_scaleLabels.emplace_back(text, x);
    };
    // With L = 1200, S = 1100 and W = 1200, the value -300 falls on image column 400, which a
    // scroll of 330 puts at left + 70.
    auto xOf = [&](int v) { return rnd((L - S - v) * (l.W - 1) / L) + left - m_scroll; };
    // 3.
    const int A = rnd(L - L * m_scroll / (l.W - 1) - S);
    // A and B are the values at the left and right edges of the view; in the same example they are
    // -230 and -830.
    const int B = rnd(L - L * (m_scroll + kViewWidth - 1) / (l.W - 1) - S);
    const int c = l.D - m_scroll;
    if (c < 0) {
        // Zero lies left of the view. Integer division cuts toward zero, so A = -230 with a step
        // of 100 gives -200, which is outside the view; one more step down gives -300.
        int u = A / step * step;
        if (u > A)
            u -= step;
        for (int v = u; v >= B; v -= step)
            mark(xOf(v), v);
    } else if (c < kViewWidth) {
        mark(left + c, 0);
        for (int v = -step; v >= B; v -= step)
            mark(xOf(v), v);
        for (int v = step; v <= A; v += step)
            mark(xOf(v), v);
    } else {
        // Zero lies right of the view, so the marks start at B; where the division lands below B,
        // one step up gives the first multiple inside.
        int u = B / step * step;
        if (u < B)
            u += step;
        for (int v = u; v <= A; v += step)
            mark(xOf(v), v);
    }
    p.end();
    // The work surface keeps the band the strips are drawn over.
    if (!m_work.isNull()) {
        QPainter w(&m_work);
        w.drawImage(band, m_background, band);
    }
    // The probe icon's strip lies within the band just copied, so the icon has been wiped and is
    // drawn again.
    if (!postProcessing() && m_scanning)
        DrawProbeStrip();
    if (show) {
        invalidate(band);
        if (postProcessing())
            DrawMarkerStrips();
    }
}

void CZunder35Ctrl::ScrollTo(int x)
{
    if (!m_layout)
        return;
    // The drawing below reads m_scroll, so it is set first. The value is stored as given; callers
    // keep it within the image, as OnHScroll does.
    m_scroll = x;
    DrawScale(true);
    showView();
    if (m_leftArrow)
        m_leftArrow->setEnabled(x != 0);
    if (m_rightArrow)
        m_rightArrow->setEnabled(x != m_layout->W - kViewWidth);
}

void CZunder35Ctrl::OnHScroll(ScrollCode code)
{
    if (!m_layout)
        return;
    // The scroll code is the index into this table, so its values must stay within 0..3 and follow
    // this order.
    static constexpr int kSteps[] = {-30, 30, -100, 100};
    // std::clamp needs an upper bound that is not below the lower one, hence the inner max. A step
    // beyond an end stops at it: -30 from 20 gives 0.
    ScrollTo(std::clamp(m_scroll + kSteps[code], 0, std::max(0, m_layout->W - kViewWidth)));
}

void CZunder35Ctrl::showView() { invalidate(m_imageRect); }

void CZunder35Ctrl::DrawProbeStrip()
{
    if (m_work.isNull() || !m_layout)
        return;
    const Layout& l = *m_layout;
    const int top = m_imageRect.top(), left = m_imageRect.left(), right = left + kViewWidth;
    const QRect strip(0, top - 14, m_clientWidth, 13);
    QPainter p(&m_work);
    // Restoring the strip from the background removes the icon's former position before the new
    // one is drawn.
    p.drawImage(strip, m_background, strip);
    int x, id;
    if (m_lastColumn < 0) {
        x = left + l.D - 1;
        id = IconProbeOff;
    } else if (m_lastColumn < l.G) {
        // Scan columns begin D pixels into the image: D = 100, column 250 and a scroll of 200 give
        // left + 150.
        x = left + l.D + m_lastColumn - m_scroll;
        id = IconProbe;
    } else {
        x = right;
        id = IconProbeOff;
    }
    if (x > 0) {
        p.setClipRect(strip);
        p.drawImage(x - 12, strip.top(), resourceImage(id));
        invalidate(strip);
    }
}

void CZunder35Ctrl::DrawMarkerStrips()
{
    if (m_work.isNull() || !m_layout)
        return;
    const Layout& l = *m_layout;
    const int top = m_imageRect.top(), left = m_imageRect.left();
    const QRect above(left - 3, top - 6, l.W + 6, 6);
    const QRect beside(left - 6, top - 3, 6, l.H + 6);
    QPainter p(&m_work);
    p.drawImage(above, m_background, above);
    p.drawImage(beside, m_background, beside);
    // A negative marker is unset and gets no icon. Depth icons ignore the scroll because the view
    // only moves sideways.
    auto icon = [&](int32_t marker, int id, bool horizontal, int offset) {
        if (marker < 0)
            return;
        if (horizontal) {
            p.setClipRect(above);
            p.drawImage(left + offset + marker - m_scroll - 2, top - 6, resourceImage(id));
        } else {
            p.setClipRect(beside);
            p.drawImage(left - 6, top + marker - 2, resourceImage(id));
        }
    };
    icon(m_markers.lengthRed, IconLengthRed, true, 0);
    icon(m_markers.lengthGreen, IconLengthGreen, true, 0);
    icon(m_markers.depthRed, IconDepthRed, false, 0);
    icon(m_markers.depthGreen, IconDepthGreen, false, 0);
    // This marker counts scan columns while the length markers count image columns, hence the
    // offset D.
    icon(m_markers.ascan, IconAScan, true, l.D);
    p.end();
    invalidate(above);
    invalidate(beside);
}

// Only the pixels of m_image change here; the caller has to invalidate the view to show them.
void CZunder35Ctrl::ComposeImage(bool repaint)
{
    if (!m_layout || m_baseImage.isNull())
        return;
    const Layout& l = *m_layout;
    if (repaint)
        RepaintAllColumns();
    // Starting from the base image removes the old lines. The copy takes its size from m_image, so
    // both images must have the same dimensions.
    std::memcpy(m_image.bits(), m_baseImage.bits(), size_t(m_image.byteCount()));
    for (int32_t m : {m_markers.lengthRed, m_markers.lengthGreen})
        if (m >= 0 && m < l.W)
            for (int y = 0; y < l.H; ++y)
                m_image.row(y)[m] = kIndexMarker;
    for (int32_t m : {m_markers.depthRed, m_markers.depthGreen})
        if (m >= 0 && m < l.H)
            std::memset(m_image.row(m), kIndexMarker, size_t(l.W));
    if (m_markers.ascan >= 0) {
        const int x0 = l.D + m_markers.ascan;
        // Drawn last, the path covers the marker lines where they cross. Its nodes run steadily to
        // the left, so once one passes column 0 the rest would too, and the loop can stop.
        for (const PathNode& n : l.path) {
            const int x = x0 + n.dx;
            if (x < 0 || x >= l.W || n.dy < 0 || n.dy >= l.H)
                break;
            m_image.row(n.dy)[x] = kIndexPath;
        }
    }
}

} // namespace zunder35
