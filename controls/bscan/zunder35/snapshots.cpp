// Snapshots: up to ten evaluation states of the loaded scan, restored onto
// the control or rendered into the two snapshot pictures with their
// measurements reported by events.
#include "resources.h"
#include "waitcursor.h"
#include "zunder35ctrl.h"
#include "zunder35window.h"

#include <forms/handles.h>

#include <QPainter>
#include <cstring>

namespace zunder35 {

// Appends the current state and announces the new count. In another working mode, without an image
// or with the list full, it returns without an event.
void CZunder35Ctrl::AddSnapshot()
{
    if (!postProcessing() || !hasImage() || int(m_snapshots.size()) >= kMaxSnapshots)
        return;
    Snapshot s;
    // The flag counts only with a curve: at curve mode 0 the snapshot is stored as not normalised.
    s.normalised = m_curveMode != 0 && m_normalized;
    s.filterLevel = m_filterLevel;
    s.gainChange = m_gainChange;
    s.markers = m_markers;
    s.scroll = m_scroll;
    s.roiStart = m_region.start;
    s.roiWidth = m_region.width;
    s.roiThreshold = m_region.threshold;
    m_snapshots.push_back(s);
    emit SnapCountChanged();
}

// Index counts from 1, and later snapshots move down: with three stored, deleting 2 makes the old
// 3 the new 2.
void CZunder35Ctrl::DeleteSnapshot(int16_t Index)
{
    if (!postProcessing() || !hasImage() || Index < 1 || Index > int(m_snapshots.size()))
        return;
    m_snapshots.erase(m_snapshots.begin() + (Index - 1));
    emit SnapCountChanged();
}

void CZunder35Ctrl::RestoreSnapshot(int16_t Index)
{
    if (!postProcessing() || !hasImage() || Index < 1 || Index > int(m_snapshots.size()))
        return;
    // A copy, because handlers of the events below may add or delete snapshots, which would
    // invalidate a reference into the vector.
    const Snapshot s = m_snapshots[size_t(Index - 1)];
    if (m_mode >= 0)
        endMode();
    // 1, 2, 3.
    m_gainChange = s.gainChange;
    m_normalized = s.normalised;
    m_region = regionFor(s.roiStart, s.roiWidth, s.roiThreshold);
    emit ROIChanged();
    m_markers = s.markers;
    {
        // 4, 5.
        WaitCursor wait;
        // The gain is applied to the loaded columns, not to those on show, so restoring several
        // snapshots in turn does not add up their gain changes.
        rebuildWithGain(m_loadedColumns, m_columns, s.gainChange, m_rfMode);
        ComposeImage(true);
        // 6.
        const int p = m_markers.ascan;
        const Layout& l = *m_layout;
        if (p >= 0) {
            if (!m_ascanWnd) {
                int32_t parent = 0;
                int16_t x = 0, y = 0;
                emit IHaveAScan(parent, x, y);
                // The host names the parent window through the event's reference arguments. If
                // parent stays 0 or names no known window, no A-scan window is created and the
                // host is told that it is closed.
                if (QWidget* host = forms::windowFromHWnd(parent)) {
                    m_ascanWnd = new CAScanWnd(host, x, y, true);
                    m_ascanWnd->SetGate(m_region.start, m_region.width, m_region.threshold, m_rfMode);
                } else {
                    emit AScanClosed();
                }
            }
            if (m_ascanWnd) {
                m_ascanWnd->SetGate(m_region.start, m_region.width, m_region.threshold, m_rfMode);
                m_ascanWnd->SetDac(m_curveMode != 0 ? std::span<const int16_t>(m_curve) : std::span<const int16_t>(),
                                   m_rfMode, curveOffsets());
                // Column 0 is position 0 and column G - 1 is minus the scan length: for a length
                // of 100 on 500 columns, column 250 is at about -50.1.
                emit NewAScan(float(-double(p) * m_scanLength / (l.G - 1)));
                ShowColumnInAScanWindow(p);
            }
        } else if (m_ascanWnd) {
            CloseAScanWindows(true);
        }
        // 7, 8.
        emit NewMeasurement(0);
        emit NewMeasurement(1);
        ApplyFilterLevel(s.filterLevel);
        // 9.
        DrawMarkerStrips();
    }
    emit GainChangeEvent();
    // An image narrower than the view would make the upper bound negative, and std::clamp is
    // undefined when its bounds are reversed, hence the inner max.
    ScrollTo(std::clamp(s.scroll, 0, std::max(0, m_layout->W - kViewWidth)));
}

// Converts an image column to a length position, from L - S at column 0 down to -S at the last
// one. With L = 120, S = 100 and W = 600, column 0 gives 20, column 100 about -0.03 and column 599
// gives -100.
float CZunder35Ctrl::lengthPosition(int32_t marker) const
{
    const Layout& l = *m_layout;
    return float(l.L - m_scanLength - double(marker) * l.L / (l.W - 1));
}

// Works in m_snapColumns and m_snapImage, so the columns and image on show stay as they are. The
// picture starts as a copy of the background, so the scale must already be drawn for the
// snapshot's scroll.
void CZunder35Ctrl::RenderSnapshot(const Snapshot& s, const Region& r)
{
    const Layout& l = *m_layout;
    QImage picture = m_background.copy();
    // 2.
    rebuildWithGain(m_loadedColumns, m_snapColumns, s.gainChange, m_rfMode);
    // 3. The full palette, the snapshot's filter levels in the filtered colour.
    const auto table = m_palette.table(s.filterLevel);
    std::copy(table.begin(), table.end(), m_snapImage.colorTable().begin());
    // 4. Graded up to 1022, unlike the screen.
    repaintAll(m_snapImage, l, m_snapColumns, {m_rfMode, s.normalised, m_curve}, r.nodes, true);
    // 5.
    for (int32_t m : {s.markers.lengthRed, s.markers.lengthGreen})
        if (m >= 0 && m < l.W)
            for (int y = 0; y < l.H; ++y)
                m_snapImage.row(y)[m] = kIndexMarker;
    for (int32_t m : {s.markers.depthRed, s.markers.depthGreen})
        if (m >= 0 && m < l.H)
            std::memset(m_snapImage.row(m), kIndexMarker, size_t(l.W));
    // Scan column c meets the surface at image column D + c, and each node adds its dx: with D =
    // 100, c = 50 and dx = -100 the node lies at 50. The first node outside the image ends the
    // trace.
    if (s.markers.ascan >= 0) {
        for (const PathNode& n : l.path) {
            const int x = l.D + s.markers.ascan + n.dx;
            if (x < 0 || x >= l.W || n.dy < 0 || n.dy >= l.H)
                break;
            m_snapImage.row(n.dy)[x] = kIndexPath;
        }
    }
    // 6, 7.
    QPainter p(&picture);
    const int left = m_imageRect.left(), top = m_imageRect.top();
    // Length icons move with the scroll and are left out when their column is outside the view: at
    // scroll 200, marker 250 is drawn at left + 48. Depth icons depend on the row alone.
    for (auto [m, id] : {std::pair{s.markers.lengthRed, int(IconLengthRed)}, {s.markers.lengthGreen, IconLengthGreen}})
        if (m >= 0 && m >= s.scroll && m < s.scroll + kViewWidth)
            p.drawImage(left + m - s.scroll - 2, top - 6, resourceImage(id));
    for (auto [m, id] : {std::pair{s.markers.depthRed, int(IconDepthRed)}, {s.markers.depthGreen, IconDepthGreen}})
        if (m >= 0)
            p.drawImage(left - 6, top + m - 2, resourceImage(id));
    if (s.markers.ascan >= 0)
        p.drawImage(left + l.D + s.markers.ascan - s.scroll - 2, top - 6, resourceImage(IconAScan));
    m_snapImage.stretchTo(p, QRect(s.scroll, 0, kViewWidth, l.H), m_imageRect);
    p.end();
    m_snapshotPicture->setImage(picture);
}

// Reads the columns that RenderSnapshot() left in m_snapColumns with the snapshot's gain, so it
// has to run after it. The curve is drawn first, then the readouts over rows 160 to 239.
void CZunder35Ctrl::RenderSnapshotAScan(const Snapshot& s, const Region& r)
{
    const int c = s.markers.ascan;
    QImage picture = m_snapshotAScan->image().convertToFormat(QImage::Format_RGB32);
    // A missing picture or one of another size is replaced by a white one.
    if (picture.size() != QSize(200, 240)) {
        picture = QImage(200, 240, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    // A marker beyond the columns, or on a column without data, yields an empty span instead of an
    // invalid access.
    const bool data = c >= 0 && c < m_snapColumns.columns() && m_snapColumns.hasData(c);
    const std::span<const int16_t> samples = data ? m_snapColumns.column(c) : std::span<const int16_t>();
    {
        // A hidden window of the control's parent, drawn and gone again.
        QWidget* parent = m_window && m_window->widget() ? m_window->widget()->parentWidget() : nullptr;
        CAScanWnd w(parent, 0, 0, false);
        w.SetGate(r.start, r.width, r.threshold, m_rfMode);
        w.SetDac(m_curveMode != 0 ? std::span<const int16_t>(m_curve) : std::span<const int16_t>(), m_rfMode,
                 curveOffsets());
        w.ShowAScan(samples);
        // This painter must end with the block, as an image takes only one active painter at a
        // time and another is opened on it below.
        QPainter p(&picture);
        w.DrawBlackOnWhite(p, 0, 0);
    }
    QPainter p(&picture);
    p.fillRect(0, 160, 200, 80, Qt::white);
    p.setPen(Qt::black);
    const Readouts texts = computeReadouts(readoutInput(samples, r));
    const bool straight = m_probeAngle == 0, dac = m_curveMode != 0;
    std::vector<ReadoutCell> cells;
    const ReadoutCell t{QStringLiteral("t"), false, 0, {}}, a{QStringLiteral("a"), false, 1, {}};
    const ReadoutCell H{QStringLiteral("H"), false, 2, {}}, vc{QStringLiteral("VC"), true, 3, {}};
    auto at = [](ReadoutCell cell, int x, int y) {
        cell.cell = QRect(x, y, 200 - x, 40);
        return cell;
    };
    // A straight beam has no a readout, so H moves up beside t and VC starts the second row. VC
    // appears only with a curve.
    if (!straight) {
        cells = {at(t, 0, 160), at(a, 100, 160), at(H, 0, 200)};
        if (dac)
            cells.push_back(at(vc, 80, 200));
    } else {
        cells = {at(t, 0, 160), at(H, 100, 160)};
        if (dac)
            cells.push_back(at(vc, 0, 200));
    }
    drawReadouts(p, cells, texts, m_textFont, m_symbolFont);
    p.end();
    m_snapshotAScan->setImage(picture);
}

// Index 0 renders the current state without storing it, 1 and up a stored snapshot. Nothing is
// restored onto the control; the results go out as pictures and events.
void CZunder35Ctrl::GetSnapshot(int16_t Index)
{
    if (!postProcessing() || !hasImage() || Index < 0 || Index > int(m_snapshots.size()))
        return;
    // 1, 2. The rendering's own region; the state kept.
    Snapshot s;
    if (Index == 0) {
        s.normalised = m_normalized;
        s.filterLevel = m_filterLevel;
        s.gainChange = m_gainChange;
        s.markers = m_markers;
        s.scroll = m_scroll;
        s.roiStart = m_region.start;
        s.roiWidth = m_region.width;
        s.roiThreshold = m_region.threshold;
    } else {
        s = m_snapshots[size_t(Index - 1)];
    }
    const Region r = regionFor(s.roiStart, s.roiWidth, s.roiThreshold);
    const int32_t keptScroll = m_scroll;
    // The scale of the snapshot's view.
    m_scroll = s.scroll;
    DrawScale(false);
    // 3, 4.
    RenderSnapshot(s, r);
    if (s.markers.ascan >= 0)
        RenderSnapshotAScan(s, r);
    m_scroll = keptScroll;
    DrawScale(false);
    // 5, 6.
    const Layout& l = *m_layout;
    const float S = m_scanLength;
    // An unset length marker is reported as -S - 1, just below the lowest real position: -101 for
    // a scan length of 100.
    if (s.markers.lengthRed < 0)
        emit SnapshotMeasurement(0, -S - 1, -1);
    else
        emit SnapshotMeasurement(0, lengthPosition(s.markers.lengthRed),
                                 s.markers.lengthGreen < 0 ? -S - 1 : lengthPosition(s.markers.lengthGreen));
    // Rows 0 to H - 1 span the weld thickness: with 100 rows and a thickness of 20, row 99 is
    // depth 20. An unset marker gives -1, which no row can.
    auto depth = [&](int32_t m) { return m < 0 ? -1.0f : float(double(m) * m_weldThick / (l.H - 1)); };
    if (s.markers.depthRed < 0)
        emit SnapshotMeasurement(1, -1, -1);
    else
        emit SnapshotMeasurement(1, depth(s.markers.depthRed), depth(s.markers.depthGreen));
    // 7. While the host hears it, ROIState is the snapshot's.
    const float position = s.markers.ascan < 0 ? 1.0f : float(-double(s.markers.ascan) * S / (l.G - 1));
    // Set before the event, because directly connected handlers run inside the emit.
    m_snapshotRoiState = r.state;
    m_inSnapshotInfo = true;
    emit SnapshotInfo(vb::Bool(s.normalised), s.gainChange, filterThresholdFor(s.filterLevel, s.normalised), position);
    // 8.
    m_inSnapshotInfo = false;
}

} // namespace zunder35
