/*
 * Packs a scan into two byte blocks, unpacks them again, and works out how far the views reach
 * across and below the weld. Each image reader takes the fields in exactly the order its writer
 * put them, so a change on one side needs the same change on the other. Indications travel in the
 * defect block alone, so restoring a full scan takes both blocks.
 */
#include "scan.h"

#include <algorithm>
#include <cmath>

namespace drossel {

namespace {

using volumeimaging::BlockReader;
using volumeimaging::BlockWriter;

constexpr char kImageMagic[4] = {'D', 'R', 'S', '1'};
constexpr char kDefectMagic[4] = {'D', 'R', 'S', '2'};
constexpr uint16_t kVersion = 1;

bool positive(float v) { return std::isfinite(v) && v > 0; }
// A negative, NaN or infinite value counts as 0, so such a skip distance or root adds nothing to
// an extent.
float atLeastZero(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }

// Relies on data holding b.points values for each entry of cross, as addColumn leaves it, so
// points must not change while columns are stored. With 400 points, column 2 starts at value 800.
void writeBScan(BlockWriter& w, const BScan& b)
{
    w.f32(b.position);
    w.f32(b.xValue);
    w.i16(b.display);
    w.i16(b.curveMode);
    volumeimaging::writeDac(w, b.dac);
    w.i16(b.points);
    w.u32(uint32_t(b.columns()));
    for (int32_t c = 0; c < b.columns(); ++c) {
        w.f32(b.cross[size_t(c)]);
        w.i16s(std::span<const int16_t>(b.data).subspan(size_t(c) * size_t(b.points), size_t(b.points)));
    }
}

bool readBScan(BlockReader& r, BScan& b)
{
    uint32_t columns = 0;
    if (!r.f32(b.position) || !r.f32(b.xValue) || !r.i16(b.display) || !r.i16(b.curveMode) || !volumeimaging::readDac(r, b.dac) ||
        !r.i16(b.points) || !r.u32(columns))
        return false;
    if (b.points < 0 || b.points > volumeimaging::kMaxTrace || columns > uint32_t(kMaxColumns))
        return false;
    // Without points per column there is nothing to store, so a column count other than 0 is
    // refused.
    if (b.points == 0)
        return columns == 0;
    // Checked before the vectors grow, so a damaged count fails here instead of allocating. A
    // column of 400 points needs 4 + 800 = 804 bytes.
    if (!r.fits(columns, 4 + qsizetype(b.points) * 2))
        return false;
    b.cross.resize(columns);
    b.data.resize(size_t(columns) * size_t(b.points));
    for (uint32_t c = 0; c < columns; ++c)
        if (!r.f32(b.cross[c]) ||
            !r.i16s(std::span<int16_t>(b.data).subspan(size_t(c) * size_t(b.points), size_t(b.points))))
            return false;
    return true;
}

} // namespace

bool Geometry::drawable() const { return positive(base) && positive(weldWidth) && positive(weldThick); }

// The far side gets at least one weld width: width 20 with skip 50 gives 70, with skip 5 it gives
// 40.
float Geometry::crossMax() const { return weldWidth + std::max(atLeastZero(skipDistance), weldWidth); }

float Geometry::depthMax() const { return weldThick + atLeastZero(bottomRoot); }

// Cross and data grow together, which keeps columns() in step with the values. With points at 5, a
// trace of 3 values is followed by two zeros.
void BScan::addColumn(std::span<const int16_t> trace, float across)
{
    cross.push_back(across);
    const size_t n = std::min(trace.size(), size_t(points));
    data.insert(data.end(), trace.begin(), trace.begin() + qsizetype(n));
    data.insert(data.end(), size_t(points) - n, int16_t(0));
}

QByteArray imageBlock(const Scan& scan)
{
    BlockWriter w;
    w.raw(kImageMagic, 4);
    w.u16(kVersion);
    const Geometry& g = scan.geometry;
    w.i16(g.unit);
    for (float v : {g.base, g.weldWidth, g.weldThick, g.scanIndex, g.skipDistance})
        w.f32(v);
    w.i16(g.aboveWeld);
    w.i16(g.skipNo);
    for (float v : {g.probeAngle, g.topRoot, g.bottomRoot, g.beadWidth, g.swivelLimit})
        w.f32(v);
    w.i16(scan.noiseCheck);
    w.f32s(scan.probe);
    volumeimaging::writeDac(w, scan.dac);
    w.u32(uint32_t(scan.ticks.size()));
    volumeimaging::writeTracedTicks(w, scan.ticks);
    w.u32(uint32_t(scan.bscans.size()));
    for (const BScan& b : scan.bscans)
        writeBScan(w, b);
    return w.out;
}

QByteArray defectBlock(const Scan& scan) { return volumeimaging::indicationBlock(kDefectMagic, scan.indications, scan.indicationTicks); }

std::optional<Scan> readImageBlock(QByteArrayView block)
{
    BlockReader r(block);
    uint16_t version = 0;
    if (!r.magic(kImageMagic) || !r.u16(version) || version != kVersion)
        return std::nullopt;
    // Filled locally, so a failure part way hands the caller nothing half read. Its indications
    // stay empty.
    Scan s;
    Geometry& g = s.geometry;
    if (!r.i16(g.unit))
        return std::nullopt;
    for (float* v : {&g.base, &g.weldWidth, &g.weldThick, &g.scanIndex, &g.skipDistance})
        if (!r.f32(*v))
            return std::nullopt;
    if (!r.i16(g.aboveWeld) || !r.i16(g.skipNo))
        return std::nullopt;
    for (float* v : {&g.probeAngle, &g.topRoot, &g.bottomRoot, &g.beadWidth, &g.swivelLimit})
        if (!r.f32(*v))
            return std::nullopt;
    uint32_t ticks = 0, bscans = 0;
    // The order matters: each count is read and held to its limit before it is used to read or
    // size anything.
    if (!r.i16(s.noiseCheck) || !r.f32s(s.probe) || !volumeimaging::readDac(r, s.dac) || !r.u32(ticks) ||
        ticks > kMaxTicks || !volumeimaging::readTracedTicks(r, ticks, s.ticks) || !r.u32(bscans) ||
        bscans > uint32_t(kMaxBScans))
        return std::nullopt;
    s.bscans.resize(bscans);
    for (BScan& b : s.bscans)
        if (!readBScan(r, b))
            return std::nullopt;
    if (!r.atEnd())
        return std::nullopt;
    return s;
}

std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block, std::vector<uint32_t>* ticks)
{
    return volumeimaging::readIndicationBlock(kDefectMagic, block, ticks);
}

} // namespace drossel
