// The evaluation tools of post-processing: measurement markers, A-scan
// restore, gain change, region of interest, amplitude filtering and
// normalisation, driven by the mouse and the keys while the cursor is
// confined by the mouse hook library.
#include "ascanwnd.h"
#include "filterwnd.h"
#include "readout.h"
#include "roidlg.h"
#include "waitcursor.h"
#include "zunder35ctrl.h"
#include "zunder35window.h"

#include <forms/cursor.h>
#include <forms/handles.h>

#include <QWidget>
#include <cmath>

namespace zunder35 {

// --- helpers ---------------------------------------------------------------

QRect CZunder35Ctrl::toScreen(const QRect& client) const
{
    if (!m_window || !m_window->widget())
        return client;
    return client.translated(m_window->widget()->mapToGlobal(QPoint(0, 0)));
}

void CZunder35Ctrl::confine(const QRect& clientRect, QPoint clientCursor)
{
    m_confineRect = toScreen(clientRect);
    if (m_window && m_window->widget())
        forms::SetCursorPos(m_window->widget()->mapToGlobal(clientCursor));
    m_confinement.Restrict(m_confineRect);
}

void CZunder35Ctrl::endMode()
{
    m_mode = -1;
    m_confinement.Free();
}

std::array<float, 3> CZunder35Ctrl::curveOffsets() const
{
    return {float(rnd(m_instrument[27])), float(rnd(m_instrument[28])), float(rnd(m_instrument[29]))};
}

Region CZunder35Ctrl::regionFor(int start, int width, int threshold) const
{
    Region r;
    r.start = start;
    r.width = width;
    r.threshold = threshold;
    r.state = !(start == 0 && width == 200 && threshold == 10);
    const int C = m_layout ? m_layout->C() : 1;
    r.nodes.first = rnd(double(start) * (C - 1) / 199);
    r.nodes.last = std::min(r.nodes.first + rnd(double(C) * width / 200) - 1, C - 1);
    r.thresholdSamples = m_rfMode ? rnd(threshold * 5.11) + 511 : rnd(threshold * 10.22);
    return r;
}

ReadoutInput CZunder35Ctrl::readoutInput(int p, const Region& r) const
{
    const bool data = p >= 0 && p < m_columns.columns() && m_columns.hasData(p);
    return readoutInput(data ? m_columns.column(p) : std::span<const int16_t>(), r);
}

ReadoutInput CZunder35Ctrl::readoutInput(std::span<const int16_t> samples, const Region& r) const
{
    ReadoutInput in;
    in.samples = samples;
    in.start = r.start;
    in.width = r.width;
    in.threshold = r.thresholdSamples;
    in.rf = m_rfMode;
    in.geometry = {m_measUnit, m_scanLength, m_weldThick, m_probeAngle, m_skipNo};
    in.curveMode = m_curveMode;
    in.curve = m_curve;
    return in;
}

// --- measurement -------------------------------------------------------------

void CZunder35Ctrl::redrawWithMarkers()
{
    ComposeImage(false);
    showView();
    DrawMarkerStrips();
}

void CZunder35Ctrl::StartMeasurement(int16_t MeasMode)
{
    if (!hasImage() || !postProcessing() || m_mode != -1 || (MeasMode != 0 && MeasMode != 1))
        return;
    m_window->TrySetFocus();
    m_currentMarker = 0;
    m_mode = MeasMode;
    m_markers.clearPair(MeasMode);
    redrawWithMarkers();
    confine(m_imageRect, m_imageRect.center());
}

void CZunder35Ctrl::ClearMeasurement(int16_t ClearMode)
{
    if (!hasImage() || !postProcessing() || ClearMode < 0 || ClearMode > 2)
        return;
    if (ClearMode != 1)
        m_markers.clearPair(0);
    if (ClearMode != 0)
        m_markers.clearPair(1);
    redrawWithMarkers();
    if (ClearMode != 1)
        emit NewMeasurement(0);
    if (ClearMode != 0)
        emit NewMeasurement(1);
}

float CZunder35Ctrl::GetMeasMarker(int16_t MeasMode, int16_t MarkerColor)
{
    if (!hasImage() || !postProcessing() || (MeasMode != 0 && MeasMode != 1) || (MarkerColor != 0 && MarkerColor != 1))
        return -1;
    const Layout& l = *m_layout;
    if (MeasMode == 1) {
        const int32_t b = MarkerColor == 0 ? m_markers.depthRed : m_markers.depthGreen;
        return b < 0 ? -1.0f : float(double(b) * m_weldThick / (l.H - 1));
    }
    const int32_t b = MarkerColor == 0 ? m_markers.lengthRed : m_markers.lengthGreen;
    return b < 0 ? -m_scanLength - 1 : float(l.L - m_scanLength - double(b) * l.L / (l.W - 1));
}

// --- the A-scan window --------------------------------------------------------

bool CZunder35Ctrl::OpenAScanWindow(int mode)
{
    // 1.
    CloseAScanWindows(false);
    m_window->TrySetFocus();
    const Layout& l = *m_layout;
    // 2.
    if (l.D - m_scroll > 590)
        ScrollTo(l.D - 10);
    // 3.
    if (mode == 4)
        StopFiltering();
    // 4.
    int32_t parent = 0;
    int16_t x = 0, y = 0;
    emit IHaveAScan(parent, x, y);
    QWidget* host = forms::windowFromHWnd(parent);
    if (!host) {
        emit AScanClosed();
        return false;
    }
    // 5.
    m_ascanWnd = new CAScanWnd(host, x, y, true);
    m_ascanWnd->SetGate(m_region.start, m_region.width, m_region.threshold, m_rfMode);
    if (m_curveMode != 0)
        m_ascanWnd->SetDac(m_curve, m_rfMode, curveOffsets());
    // 6.
    if (mode == 2) {
        int32_t labelParent = 0;
        int16_t lx = 0, ly = 0, lw = 0, lh = 0;
        emit IHaveLabel(labelParent, lx, ly, lw, lh);
        if (QWidget* lp = forms::windowFromHWnd(labelParent))
            m_label = new CReadoutLabel(lp, QRect(lx, ly, lw, lh), m_probeAngle == 0, m_curveMode != 0, m_textFont,
                                        m_symbolFont);
    }
    // 7. The strip above the image, from the scan start or the view's left edge.
    const int left = m_imageRect.left(), top = m_imageRect.top(), right = left + kViewWidth;
    const int x0 = std::max(left, left + l.D - m_scroll);
    const QRect strip(x0, top - 3, right - x0, 1);
    confine(strip, QPoint(mode == 4 ? x0 : (x0 + right) / 2, top - 3));
    m_mode = mode;
    return true;
}

void CZunder35Ctrl::CloseAScanWindows(bool fireClosed)
{
    const bool wasOpen = m_ascanWnd;
    delete m_ascanWnd.data();
    delete m_label.data();
    if (fireClosed && wasOpen)
        emit AScanClosed();
}

void CZunder35Ctrl::ShowColumnInAScanWindow(int p)
{
    if (!m_ascanWnd)
        return;
    if (p >= 0 && p < m_columns.columns() && m_columns.hasData(p))
        m_ascanWnd->ShowAScan(m_columns.column(p));
    else
        m_ascanWnd->ShowAScan({});
}

void CZunder35Ctrl::UpdateLabel(int p)
{
    if (m_label)
        m_label->SetTexts(computeReadouts(readoutInput(p, m_region)));
}

void CZunder35Ctrl::RestoreAScan()
{
    if (postProcessing() && hasImage() && m_mode == -1)
        OpenAScanWindow(2);
}

void CZunder35Ctrl::StartGainChange()
{
    if (postProcessing() && hasImage() && m_mode == -1)
        OpenAScanWindow(4);
}

void CZunder35Ctrl::StartROI()
{
    if (postProcessing() && hasImage() && m_mode == -1)
        OpenAScanWindow(5);
}

void CZunder35Ctrl::StopAScanRestore()
{
    if (m_mode == 2)
        endMode();
    if (!m_ascanWnd)
        return;
    m_markers.ascan = -1;
    CloseAScanWindows(true);
    redrawWithMarkers();
}

// --- mouse and keys ------------------------------------------------------------

void CZunder35Ctrl::OnMouseMove(int x, int y)
{
    if (!postProcessing() || !hasImage() || m_mode < 0)
        return;
    const Layout& l = *m_layout;
    const int left = m_imageRect.left(), top = m_imageRect.top();
    if (m_mode == 0 || m_mode == 1) {
        if (m_mode == 0) {
            const int b = std::clamp(m_scroll + x - left, 0, l.W - 1);
            (m_currentMarker == 0 ? m_markers.lengthRed : m_markers.lengthGreen) = b;
        } else {
            const int b = std::clamp(y - top, 0, l.H - 1);
            (m_currentMarker == 0 ? m_markers.depthRed : m_markers.depthGreen) = b;
        }
        redrawWithMarkers();
        emit NewMeasurement(m_mode);
        return;
    }
    const int p = m_scroll + x - l.D - left;
    if (p < 0 || p >= l.G)
        return;
    m_markers.ascan = p;
    redrawWithMarkers();
    ShowColumnInAScanWindow(p);
    if (m_mode != 5) {
        emit NewAScan(float(-double(p) * m_scanLength / (l.G - 1)));
        UpdateLabel(p);
    }
}

void CZunder35Ctrl::OnLButtonUp(int, int)
{
    if (!postProcessing() || !hasImage() || m_mode < 0)
        return;
    switch (m_mode) {
    case 0:
    case 1:
        if (m_currentMarker == 0) {
            m_currentMarker = 1;
            if (m_mode == 0)
                m_markers.lengthGreen = m_markers.lengthRed;
            else
                m_markers.depthGreen = m_markers.depthRed;
            DrawMarkerStrips();
            emit NewMeasurement(m_mode);
        } else {
            endMode();
        }
        break;
    case 2:
        endMode();
        break;
    case 4:
        endMode();
        DoGainChange();
        break;
    case 5: {
        const int p = m_markers.ascan;
        if (p < 0 || !m_columns.hasData(p))
            return;
        endMode();
        m_markers.ascan = -1;
        CloseAScanWindows(true);
        redrawWithMarkers();
        const auto column = m_columns.column(p);
        CROIDlg dlg({{m_region.start, m_region.width, m_region.threshold},
                     m_rfMode,
                     m_curveMode,
                     m_curve,
                     curveOffsets(),
                     std::span<const int16_t>(column)});
        if (dlg.DoModal())
            ApplyRegion(dlg.values().start, dlg.values().width, dlg.values().threshold);
        break;
    }
    default:
        break;
    }
}

void CZunder35Ctrl::OnRButtonUp()
{
    if (!postProcessing() || m_mode < 0)
        return;
    const int m = m_mode;
    if (m == 0 || m == 1) {
        m_markers.clearPair(m);
        redrawWithMarkers();
        emit NewMeasurement(m);
    } else {
        m_markers.ascan = -1;
        CloseAScanWindows(true);
        redrawWithMarkers();
    }
    endMode();
}

void CZunder35Ctrl::OnKillFocus()
{
    if (postProcessing() && m_mode >= 0)
        OnRButtonUp();
}

bool CZunder35Ctrl::PreTranslateKey(int key, bool press)
{
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const QPoint step = key == Qt::Key_Left ? QPoint(-1, 0)
                        : key == Qt::Key_Right ? QPoint(1, 0)
                        : key == Qt::Key_Up    ? QPoint(0, -1)
                                               : QPoint(0, 1);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter, escape = key == Qt::Key_Escape;
    if (m_filterWnd && m_filterWnd->active()) {
        if (press) {
            const QRect c = m_filterWnd->clientRect();
            const QRect screen(m_filterWnd->mapToGlobal(c.topLeft()), c.size());
            const QPoint at = forms::GetCursorPos();
            if (arrow && screen.contains(at) && screen.contains(at + step)) {
                forms::SetCursorPos(at + step);
                m_filterWnd->MouseMove(at.x() + step.x() - screen.left());
            }
            return true;
        }
        if (enter)
            m_filterWnd->LeftRelease();
        else if (escape)
            m_filterWnd->RightRelease();
        return enter || escape;
    }
    if (m_mode < 0 || !m_window || !m_window->widget())
        return false;
    if (press) {
        const QPoint at = forms::GetCursorPos();
        if (arrow && m_confineRect.contains(at) && m_confineRect.contains(at + step)) {
            forms::SetCursorPos(at + step);
            const QPoint c = m_window->widget()->mapFromGlobal(at + step);
            OnMouseMove(c.x(), c.y());
        }
        return true;
    }
    if (enter) {
        const QPoint c = m_window->widget()->mapFromGlobal(forms::GetCursorPos());
        OnLButtonUp(c.x(), c.y());
        return true;
    }
    if (escape) {
        OnRButtonUp();
        return true;
    }
    return false;
}

// --- gain change -----------------------------------------------------------------

void CZunder35Ctrl::DoGainChange()
{
    float answer = 0;
    m_gainRequest = true;
    emit GainChangeRequest(answer);
    m_gainRequest = false;
    if (!(answer >= -6 && answer <= 6))
        return;
    WaitCursor wait;
    m_gainChange = answer;
    rebuildWithGain(m_loadedColumns, m_columns, answer, m_rfMode);
    ComposeImage(true);
    const int p = m_markers.ascan;
    if (m_ascanWnd && p >= 0 && m_columns.hasData(p))
        ShowColumnInAScanWindow(p);
    showView();
    emit GainChangeEvent();
}

void CZunder35Ctrl::setTmpGainChange(float v)
{
    requireRunTimeSet();
    const int p = m_markers.ascan;
    if (!m_gainRequest || !m_ascanWnd || p < 0 || p >= m_loadedColumns.columns())
        return;
    std::vector<int16_t> preview(m_loadedColumns.column(p).begin(), m_loadedColumns.column(p).end());
    applyGain(m_loadedColumns.column(p), preview, v, m_rfMode, true);
    m_ascanWnd->ShowAScan(m_loadedColumns.hasData(p) ? std::span<const int16_t>(preview) : std::span<const int16_t>());
}

void CZunder35Ctrl::StopGainChange()
{
    if (!hasImage() || !postProcessing())
        return;
    WaitCursor wait;
    StopFiltering();
    m_gainChange = 0;
    for (int c = 0; c < m_loadedColumns.columns(); ++c)
        if (m_loadedColumns.hasData(c))
            m_columns.set(c, m_loadedColumns.column(c));
    ComposeImage(true);
    const int p = m_markers.ascan;
    if (m_ascanWnd && p >= 0 && m_columns.hasData(p))
        ShowColumnInAScanWindow(p);
    emit GainChangeEvent();
    showView();
}

// --- region of interest --------------------------------------------------------------

void CZunder35Ctrl::ApplyRegion(int start, int width, int threshold)
{
    m_region = regionFor(start, width, threshold);
    ComposeImage(true);
    showView();
    emit ROIChanged();
}

void CZunder35Ctrl::StopROI()
{
    if (!hasImage() || !postProcessing())
        return;
    m_region = regionFor(0, 200, 10);
    if (m_ascanWnd) {
        delete m_ascanWnd.data();
        emit AScanClosed();
        delete m_label.data();
    }
    ComposeImage(true);
    showView();
    emit ROIChanged();
}

// --- filtering --------------------------------------------------------------------------

float CZunder35Ctrl::filterThresholdFor(int level, bool normalised) const
{
    if (level > 244)
        return -20.0f;
    if (normalised)
        return level == 244 ? -14.0f : float((255 - level) * 28.0 / 255 - 14);
    return float(std::min(20 * std::log10((255 - level) / 31.0), 18.0));
}

void CZunder35Ctrl::ApplyFilterLevel(int level)
{
    m_filterLevel = int16_t(level);
    m_filterThreshold = filterThresholdFor(level, m_normalized);
    ApplyPalette();
    emit FilterChanged();
    ComposeImage(false);
    showView();
}

void CZunder35Ctrl::OnFilterLevel(int level) { ApplyFilterLevel(level); }

void CZunder35Ctrl::StartFiltering()
{
    if (!hasImage() || !postProcessing() || !m_window)
        return;
    delete m_filterWnd.data();
    const int w = 245 + 2 * 2;
    const QRect r((m_clientWidth - w) / 2, m_clientHeight - 25, w, 20);
    m_filterWnd = new CFiltWindow(m_window->widget(), r, m_confinement, [this](int level) { OnFilterLevel(level); });
    m_filterWnd->SetPalette(m_palette, kNoFilter);
    m_filterWnd->Begin(m_filterLevel);
    m_window->TrySetFocus();
}

void CZunder35Ctrl::StopFiltering()
{
    if (!hasImage() || !postProcessing())
        return;
    ApplyFilterLevel(kNoFilter);
}

// --- normalisation ------------------------------------------------------------------------

void CZunder35Ctrl::setNormalized(vb::Bool v)
{
    requireRunTimeSet();
    const bool b = bool(v);
    if (!postProcessing() || !hasImage() || b == m_normalized)
        return;
    // Without a curve there is nothing to normalise to.
    if (b && m_curveMode == 0)
        return;
    StopFiltering();
    m_normalized = b;
    ComposeImage(true);
    showView();
}

// --- test hook ------------------------------------------------------------------------------

void CZunder35Ctrl::setLoadedForTest(const ScanGeometry& g, int32_t P, bool rf, int16_t curveMode,
                                     std::span<const int16_t> curve, const std::vector<std::vector<int16_t>>& columns)
{
    m_measUnit = g.unit;
    m_scanLength = g.scanLength;
    m_weldThick = g.thickness;
    m_probeAngle = g.angle;
    m_skipNo = g.skip;
    m_rangePoints = P;
    m_rfMode = rf;
    m_curveMode = curveMode;
    std::copy_n(curve.begin(), std::min(curve.size(), m_curve.size()), m_curve.begin());
    PrepareLayout();
    for (size_t c = 0; c < columns.size() && int(c) < m_columns.columns(); ++c) {
        if (columns[c].empty())
            continue;
        m_columns.set(int(c), columns[c]);
        m_loadedColumns.set(int(c), columns[c]);
    }
    m_region = regionFor(0, 200, 10);
    m_initialized = true;
    ComposeImage(true);
    ApplyFilterLevel(kNoFilter);
    invalidate();
}

} // namespace zunder35
