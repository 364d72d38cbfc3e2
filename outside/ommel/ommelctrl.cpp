/*
 * Implements the control's side of a scan that the imaging base class records and draws.
 * SetupGeometry fills the weld geometry in m_scan, and layout() and drawBackdrop() read it back to
 * scale the views and paint the weld. GetScanPoint and DrawIndication turn their arguments into
 * records and hand them to the base, which reaches the same m_scan through recording().
 * ImageDataReady packs m_scan into one block, and LoadImageData replaces it as a whole from such a
 * block.
 */
#include "ommelctrl.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ommel {

OmmelCtrl::OmmelCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ImagingCtrl(form, name, container), ControlWithObject(*this)
{
    // The probe's last place is marked in the scanning pattern.
    overlay().probeMark = true;
}

// ---- geometry --------------------------------------------------------------------

ViewGeometry OmmelCtrl::layout(QSize size) const
{
    const Geometry& w = m_scan.geometry;
    // The extent keeps its defaults when the weld cannot be drawn, but the views are still placed
    // below, so their frames exist without a scale. With width 20 and heat-affected zone 5, X runs
    // from -30 to 30.
    volumeimaging::Extent e;
    e.drawable = w.drawable();
    if (e.drawable) {
        e.lMax = w.weldLength;
        e.xMin = -w.reach();
        e.xMax = w.reach();
        e.thickness = w.weldThick;
    }
    ViewGeometry g(size, e);
    g.setTrackView(View::Pattern);
    const View small = SmallView() == EndView ? View::End : View::Side;
    // A zoomed view takes the whole area and is the only one placed. Every other value falls to
    // the three-band layout.
    switch (zoomView()) {
    case ZoomTop: g.place(View::Top, g.whole()); break;
    case ZoomSide: g.place(View::Side, g.whole()); break;
    case ZoomEnd: g.place(View::End, g.whole()); break;
    default: {
        // The scanning pattern, the top view and the small view, one above the other.
        const int m = volumeimaging::kMargin;
        const int band = size.height() / 3;
        for (int i = 0; i < 3; ++i) {
            // The last band ends at the full height and so takes the rows lost in the division: at
            // height 602 the bands are 200 high and the last one has 202, before margins.
            const int bottom = i == 2 ? size.height() : (i + 1) * band;
            const QRect r(QPoint(m, i * band + m), QPoint(size.width() - m, bottom - m));
            g.place(i == 0 ? View::Pattern : i == 1 ? View::Top : small, r);
        }
        break;
    }
    }
    return g;
}

void OmmelCtrl::drawBackdrop(QPainter& p, const ViewGeometry& g) const
{
    const Geometry& w = m_scan.geometry;
    const QColor weld(225, 225, 225), zone(244, 240, 226), edge(90, 90, 90), zoneEdge(150, 150, 150);
    // Pattern and top view: the weld band across the whole length with both heat-affected zones.
    for (View v : {View::Pattern, View::Top}) {
        const QRect r = g.rect(v);
        // A zoomed layout leaves views unplaced, and those are skipped.
        if (r.isEmpty())
            continue;
        // The clip belongs to this view alone; without the restore at the end of the loop it would
        // cut off the next view and the end view.
        p.save();
        p.setClipRect(r);
        const auto row = [&](float x) { return g.pixel(v, 0, x).y(); };
        const auto band = [&](float x0, float x1, const QColor& c) {
            p.fillRect(QRect(QPoint(r.left(), row(x0)), QPoint(r.right(), row(x1))), c);
        };
        // The zones go first because neighbouring bands share their boundary row, which the weld
        // then takes. With width 20 and zone 5 the bands are -15 to -10, 10 to 15, and -10 to 10
        // for the weld.
        band(-w.halfZone(), -w.halfWeld(), zone);
        band(w.halfWeld(), w.halfZone(), zone);
        band(-w.halfWeld(), w.halfWeld(), weld);
        p.setPen(QPen(edge, 1));
        for (float x : {-w.halfWeld(), w.halfWeld()})
            p.drawLine(r.left(), row(x), r.right(), row(x));
        p.setPen(QPen(zoneEdge, 1, Qt::DashLine));
        // Without a zone halfZone() equals halfWeld(), and the dashed lines would fall on the
        // solid weld edges.
        if (w.haz > 0)
            for (float x : {-w.halfZone(), w.halfZone()})
                p.drawLine(r.left(), row(x), r.right(), row(x));
        p.restore();
    }
    // End view: the weld's cross-section, band and zones through the thickness.
    const QRect end = g.rect(View::End);
    if (!end.isEmpty()) {
        const auto column = [&](float x) { return g.endPixel(x, 0).x(); };
        const auto band = [&](float x0, float x1, const QColor& c) {
            p.fillRect(QRect(QPoint(column(x0), end.top()), QPoint(column(x1), end.bottom())), c);
        };
        band(-w.halfZone(), -w.halfWeld(), zone);
        band(w.halfWeld(), w.halfZone(), zone);
        band(-w.halfWeld(), w.halfWeld(), weld);
    }
}

// ---- members ---------------------------------------------------------------------

void OmmelCtrl::setScanDirection(int32_t direction)
{
    // Stored as 0 or 1, while the log keeps the number as given: 7 is stored as 1 and logged as 7.
    m_scanDirection = direction == 0 ? 0 : 1;
    log(QStringLiteral("ScanDirection ") + num(direction));
}

void OmmelCtrl::SetupGeometry(float WeldLength, float WeldWidth, float HeatAffectedZone, float WeldThick,
                              float ScanIndex, float ProbeWidth, int16_t ProbeAngle, float& XValue,
                              int16_t RespectAngle, float SkipNo, int32_t Unit)
{
    log(QStringLiteral("SetupGeometry %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
            .arg(num(WeldLength), num(WeldWidth), num(HeatAffectedZone), num(WeldThick), num(ScanIndex),
                 num(ProbeWidth))
            .arg(ProbeAngle)
            .arg(num(XValue))
            .arg(RespectAngle)
            .arg(num(SkipNo))
            .arg(Unit));
    // The values follow the member order of Geometry. Many neighbours are floats, so a swapped
    // pair would still compile. Ticks and indications already recorded stay and are redrawn on the
    // new geometry.
    m_scan.geometry = {WeldLength, WeldWidth, HeatAffectedZone, WeldThick, ScanIndex, ProbeWidth,
                       ProbeAngle, XValue, RespectAngle, SkipNo, Unit};
    redrawAll();
}

void OmmelCtrl::GetScanPoint(float& L, float& X, float& Depth, int16_t& LevelIndex)
{
    logNumbers(QStringLiteral("GetScanPoint"), L, X, Depth, LevelIndex);
    // There are 13 levels, so -1 is kept as 0 and 15 as 12.
    addIndication({L, X, Depth, std::clamp<int16_t>(LevelIndex, 0, 12)});
}

void OmmelCtrl::DrawIndication(float& L, float& X, float Swivel, bool& Noise)
{
    logNumbers(QStringLiteral("DrawIndication"), L, X, Swivel, int(Noise));
    // The swivel goes in twice, as a magnitude and with its sign. The block carries only the
    // signed value, and readImageBlock derives the magnitude again.
    addTick({L, X, std::fabs(Swivel), Swivel, int16_t(Noise ? 1 : 0), -1, {}});
}

int32_t OmmelCtrl::ImageDataReady()
{
    log(QStringLiteral("ImageDataReady"));
    const QByteArray block = imageBlock(m_scan);
    const auto data = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
    // Handlers connected directly run inside this emit, so they have the block before the caller
    // gets its length.
    emit ImageData(int32_t(block.size()), data);
    return int32_t(block.size());
}

void OmmelCtrl::LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data)
{
    log(QStringLiteral("LoadImageData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    // A size that yields no bytes and a block that cannot be read end the same way, with nothing
    // loaded.
    std::optional<Scan> loaded = bytes ? readImageBlock(*bytes) : std::nullopt;
    // A damaged block leaves the control empty, not half loaded.
    m_scan = loaded ? std::move(*loaded) : Scan{};
    // Comes after m_scan is replaced, since the base sees the records through recording(), which
    // refers to m_scan.
    recordsLoaded();
}

void OmmelCtrl::PrintView(int16_t& Width, int16_t& Height, int32_t hDC)
{
    log(QStringLiteral("PrintView %1").arg(hDC));
    const QSize size = printView(hDC);
    // A call with hDC 0 asks for the size; with a real hDC the caller's Width and Height stay as
    // they were.
    if (hDC == 0) {
        Width = int16_t(size.width());
        Height = int16_t(size.height());
    }
}

} // namespace ommel

#include "moc_ommelctrl.cpp"
