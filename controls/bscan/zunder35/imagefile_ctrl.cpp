// SaveToFile and LoadFromFile: the scan of an inspection written to its
// image file, and a file read back for post-processing.
#include "imagefile.h"
#include "zunder35ctrl.h"
#include "zunder35window.h"

#include <system/paths.h>

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace zunder35 {

void CZunder35Ctrl::SaveToFile(const QString& FileName)
{
    // Without unsaved data or an image nothing happens, and m_lastSaveOk keeps its earlier value.
    if (!m_dirty || !hasImage())
        return;
    // Set to false before the work starts, so that each early return below reports a failure; only
    // the commit can make it true.
    m_lastSaveOk = false;
    ImageHeader h;
    h.instrument = m_instrument;
    h.date = m_date;
    h.comments = m_comments;
    h.charset = m_commentsCharset;
    h.geometry = {m_measUnit, m_scanLength, m_weldThick, m_probeAngle, m_skipNo};
    h.colorMode = m_colorMode;
    h.time = m_time;
    h.encoderName = m_encoderName;
    h.rf = m_rfMode ? 1 : 0;
    h.P = m_rangePoints;
    h.curveMode = m_curveMode;
    h.curve = m_curve;
    const auto bytes = writeImageFile(h, m_mode08, *m_layout, m_columns, m_image);
    if (!bytes)
        return;
    // Beside the target, then renamed over it: a failed save leaves an
    // existing file as it was and no partial one.
    QSaveFile f(sys::hostPath(FileName));
    if (!f.open(QIODevice::WriteOnly))
        return;
    // A short write counts as a failure, and cancelling keeps the target untouched.
    if (f.write(*bytes) != bytes->size()) {
        f.cancelWriting();
        return;
    }
    m_lastSaveOk = f.commit();
}

// Brings the control back to its empty state and tells listeners of each change.
void CZunder35Ctrl::ResetForLoad()
{
    for (ScrollArrow* a : {m_leftArrow.data(), m_rightArrow.data()})
        if (a)
            a->hide();
    // A mode still in progress is ended while its image exists, before FreeImage below.
    if (m_mode >= 0)
        endMode();
    m_snapshots.clear();
    emit SnapCountChanged();
    FreeImage();
    CloseAScanWindows(false);
    emit AScanClosed();
    m_region = Region{};
    emit ROIChanged();
    m_gainChange = 0;
    emit GainChangeEvent();
    m_markers = {};
    emit NewMeasurement(0);
    emit NewMeasurement(1);
    m_normalized = false;
    m_initialized = false;
}

vb::Bool CZunder35Ctrl::LoadFromFile(const QString& FileName)
{
    if (!postProcessing())
        return vb::Bool(false);
    // The reset comes before the file is opened, so a load that fails leaves the control empty,
    // not with the former scan.
    ResetForLoad();
    invalidate();
    QFile f(sys::hostPath(FileName));
    if (!f.open(QIODevice::ReadOnly))
        return vb::Bool(false);
    const QByteArray bytes = f.readAll();
    f.close();
    auto loaded = readImageFile(bytes, m_mode08, m_clientHeight);
    if (!loaded)
        return vb::Bool(false);

    const ImageHeader& h = loaded->header;
    m_instrument = h.instrument;
    m_date = h.date;
    m_comments = h.comments;
    m_commentsCharset = h.charset;
    m_measUnit = h.geometry.unit;
    m_scanLength = h.geometry.scanLength;
    m_weldThick = h.geometry.thickness;
    m_probeAngle = h.geometry.angle;
    m_skipNo = h.geometry.skip;
    // An unknown colour mode falls back to 0, since the palette is chosen from this value further
    // down.
    m_colorMode = (h.colorMode >= 0 && h.colorMode <= 3) ? h.colorMode : int16_t(0);
    m_time = h.time;
    m_encoderName = h.time == 0 ? h.encoderName : QString();
    m_rfMode = h.rf != 0;
    m_rangePoints = h.P;
    m_curveMode = h.curveMode;
    m_curve = h.curve;
    m_filterLevel = kNoFilter;
    // PrepareLayout takes no arguments, so the fields read from the file must be in place before
    // it runs; the loop below then relies on m_layout.
    PrepareLayout();
    for (int c = 0; c < m_layout->G; ++c) {
        if (!loaded->columns.hasData(c))
            continue;
        // The same samples go into both stores; columns without data are set in neither.
        m_columns.set(c, loaded->columns.column(c));
        m_loadedColumns.set(c, loaded->columns.column(c));
    }
    // The stored bitmap may be shorter than the image, so the smaller size bounds the copy and
    // neither buffer is overrun.
    std::memcpy(m_image.bits(), loaded->bitmap.constData(), size_t(std::min<qsizetype>(loaded->bitmap.size(), m_image.byteCount())));
    m_region = regionFor(0, 200, 10);
    ComposeImage(true);
    m_initialized = true;
    m_palette = Palette::forMode(m_colorMode);
    // The palette has just been replaced, so the filter level is applied after it and not before.
    ApplyFilterLevel(kNoFilter);
    DrawMarkerStrips();
    invalidate();
    return vb::Bool(true);
}

} // namespace zunder35
