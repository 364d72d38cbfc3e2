// Initialize, the layout of the image and the scan: A-scans at probe
// positions stored in their columns and painted along the sound path.
#include "scrollarrow.h"
#include "zunder35ctrl.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace zunder35 {

Sampling CZunder35Ctrl::sampling() const
{
    return {m_rfMode, m_normalized, std::span<const int16_t>(m_curve)};
}

vb::Bool CZunder35Ctrl::Initialize()
{
    if (postProcessing())
        return vb::Bool(false);
    // 1. Forget the previous image.
    for (ScrollArrow* a : {m_leftArrow.data(), m_rightArrow.data()})
        if (a)
            a->hide();
    int32_t U = -1;
    float S = -1, T = -1;
    int16_t alpha = -1, k = -1;
    m_dirty = false;
    m_initialized = false;
    FreeImage();

    // 2, 3. The geometry from the host.
    emit GeometryRequest(U, S, T, alpha, k);
    m_measUnit = U;
    m_scanLength = S;
    m_weldThick = T;
    m_probeAngle = alpha;
    m_skipNo = k;
    const ScanGeometry g{U, S, T, alpha, k};
    bool ok = g.valid();
    if (ok) {
        // 4, 5. The A-scan format for the whole sound path.
        const double a = g.beamAngle();
        m_rangePoints = -1;
        vb::Bool rf = vb::Bool(false);
        int32_t P = -1;
        emit AScanInfoRequest(float((k + 1) * T / std::cos(a)), rf, P);
        m_rfMode = bool(rf);
        m_rangePoints = P;
        ok = P > 0;
    }
    if (ok) {
        // 6. The DAC curve into the control's own points.
        m_curveMode = 0;
        emit DACRequest(m_curveMode, events::CurveBuffer(m_curve));
        if (m_curveMode != 0 && m_rfMode)
            m_curveMode = 9;
        // 7. A geometry that leaves no scan column fails like an invalid one.
        ok = makeLayout(g, m_rangePoints, m_clientHeight).has_value();
    }
    if (!ok) {
        // 8.
        m_initialized = false;
        m_measUnit = 0;
        m_scanLength = m_weldThick = 0;
        m_probeAngle = m_skipNo = 0;
        invalidate();
        return vb::Bool(false);
    }
    PrepareLayout();
    m_initialized = true;
    invalidate();
    return vb::Bool(true);
}

void CZunder35Ctrl::PrepareLayout()
{
    const ScanGeometry g{m_measUnit, m_scanLength, m_weldThick, m_probeAngle, m_skipNo};
    m_layout = makeLayout(g, m_rangePoints, m_clientHeight);
    if (!m_layout)
        return;
    const Layout& l = *m_layout;
    // 1, 2. Columns (in post-processing also the loaded and the snapshot ones).
    m_scroll = 0;
    m_columns = ColumnStore(l.G, m_rangePoints);
    if (postProcessing()) {
        m_loadedColumns = ColumnStore(l.G, m_rangePoints);
        m_snapColumns = ColumnStore(l.G, m_rangePoints);
    }
    // 3. The region covers every node.
    m_region.nodes = {0, l.C() - 1};
    // 4. The bitmaps, all background.
    const auto table = m_palette.table(postProcessing() ? m_filterLevel : kNoFilter);
    m_image = gdi::IndexedImage(l.W, l.H, table);
    std::memset(m_image.bits(), kIndexBackground, size_t(m_image.byteCount()));
    if (postProcessing()) {
        m_baseImage = m_image;
        m_snapImage = m_image;
    }
    // 5. The image in the client area.
    const int top = (m_clientHeight - l.H) / 2, left = (m_clientWidth - kViewWidth) / 2;
    m_imageRect = QRect(left, top, kViewWidth, l.H);
    // 6. Arrows for an image wider than the view.
    if (l.W > kViewWidth && m_leftArrow && m_rightArrow) {
        m_leftArrow->setGeometry(left, top + l.H + 1, 16, 15);
        m_rightArrow->setGeometry(left + kViewWidth - 16, top + l.H + 1, 16, 15);
        m_leftArrow->show();
        m_rightArrow->show();
    }
    // 7. Background, then the view near the scan start.
    DrawBackground();
    ScrollTo(std::min(std::max(0, l.D - 300), l.W - kViewWidth));
}

void CZunder35Ctrl::StartScan()
{
    if (postProcessing() || m_scanning || !hasImage())
        return;
    m_arrowsWereVisible = m_leftArrow && m_leftArrow->isVisible();
    if (m_arrowsWereVisible) {
        m_leftArrow->hide();
        m_rightArrow->hide();
    }
    m_scanning = true;
    m_lastColumn = -1;
}

void CZunder35Ctrl::StopScan()
{
    if (postProcessing())
        return;
    m_scanning = false;
    if (m_arrowsWereVisible && m_leftArrow && m_rightArrow) {
        m_leftArrow->show();
        m_rightArrow->show();
    }
    m_arrowsWereVisible = false;
    m_lastColumn = -1;
    invalidate();
}

int CZunder35Ctrl::columnOf(float position) const
{
    return rnd(double(m_layout->G - 1) * position / m_scanLength);
}

void CZunder35Ctrl::storeAndPaint(int c, std::span<const int16_t> s, std::vector<int>& v)
{
    m_columns.store(c, s);
    sampleAScan(*m_layout, m_columns.column(c), sampling(), v);
    paintColumn(m_image, *m_layout, c, v, m_region.nodes);
}

void CZunder35Ctrl::SetAScan(float ProbePosition, std::span<const int16_t> TheSignal)
{
    if (!m_scanning || !hasImage() || TheSignal.size() < size_t(m_rangePoints))
        return;
    const Layout& l = *m_layout;
    // 1, 2. Both ends beyond the same side of the scan: nothing to draw.
    const int b = columnOf(ProbePosition);
    if ((b < 0 && m_lastColumn < 0) || (b >= l.G && m_lastColumn >= l.G))
        return;
    m_dirty = true;
    // 3.
    const int index = std::clamp(b, 0, l.G - 1);
    const int previous = std::clamp(m_lastColumn, 0, l.G - 1);
    // 4. Negative samples are no echo: stored as 0.
    std::array<int16_t, 4096> local;
    std::vector<int16_t> big;
    std::span<int16_t> s;
    if (size_t(m_rangePoints) <= local.size()) {
        s = std::span<int16_t>(local.data(), size_t(m_rangePoints));
    } else {
        big.resize(size_t(m_rangePoints));
        s = big;
    }
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::max<int16_t>(TheSignal[i], 0);
    // 5, 6.
    if (index == previous) {
        storeAndPaint(index, s, m_nodeValues);
    } else {
        const int step = index > previous ? 1 : -1;
        for (int c = previous + step;; c += step) {
            storeAndPaint(c, s, m_nodeValues);
            if (c == index)
                break;
        }
        if (l.D + b - m_scroll > 590)
            ScrollTo(std::min(m_scroll + 200, l.W - kViewWidth));
        else if (l.D + b - m_scroll < 10)
            ScrollTo(std::max(m_scroll - 200, 0));
    }
    // 7.
    m_lastColumn = b;
    // 8.
    invalidate(m_imageRect);
    DrawProbeStrip();
}

void CZunder35Ctrl::SetAScan(float ProbePosition, const vb::Array<int16_t>& TheSignal)
{
    SetAScan(ProbePosition, TheSignal.span());
}

void CZunder35Ctrl::RepaintAllColumns()
{
    if (!hasImage() && !m_layout)
        return;
    gdi::IndexedImage& target = postProcessing() ? m_baseImage : m_image;
    repaintAll(target, *m_layout, m_columns, sampling(), m_region.nodes);
}

} // namespace zunder35
