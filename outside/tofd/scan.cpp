#include "scan.h"

#include <outside/volumeimaging/recording.h>

namespace tofd {

using volumeimaging::BlockReader;
using volumeimaging::BlockWriter;

namespace {
constexpr char kMagic[4] = {'T', 'F', 'D', '1'};
constexpr uint16_t kVersion = 1;
// Position, direction and at least no sample.
constexpr qsizetype kTraceHead = 4 + 2;
} // namespace

QByteArray fileBytes(const Scan& scan)
{
    BlockWriter w;
    w.raw(kMagic, 4);
    w.u16(kVersion);
    const Setup& s = scan.setup;
    w.i32(s.inches);
    w.f32(s.base);
    w.f32(s.displayDelay);
    w.f32(s.range);
    w.i32(s.points);
    w.f32(s.probeDelay);
    w.f32(s.velocity);
    w.i16(s.regionLength);
    w.i16(scan.palette);
    w.i32(scan.durationMs);
    w.u16(uint16_t(scan.comments.size()));
    w.raw(scan.comments.constData(), int(scan.comments.size()));
    w.i16(scan.commentCharset);
    w.u32(uint32_t(scan.traces.size()));
    for (const Trace& t : scan.traces) {
        w.f32(t.position);
        w.i16(t.direction);
        for (int32_t i = 0; i < s.points; ++i)
            w.i16(i < int32_t(t.samples.size()) ? t.samples[size_t(i)] : int16_t(0));
    }
    return w.out;
}

std::optional<Scan> readFile(QByteArrayView bytes)
{
    BlockReader r(bytes);
    uint16_t version = 0;
    if (!r.magic(kMagic) || !r.u16(version) || version != kVersion)
        return std::nullopt;
    Scan scan;
    Setup& s = scan.setup;
    uint16_t commentLength = 0;
    if (!r.i32(s.inches) || !r.f32(s.base) || !r.f32(s.displayDelay) || !r.f32(s.range) || !r.i32(s.points)
        || !r.f32(s.probeDelay) || !r.f32(s.velocity) || !r.i16(s.regionLength) || !r.i16(scan.palette)
        || !r.i32(scan.durationMs) || !r.u16(commentLength))
        return std::nullopt;
    if (s.points < 0 || s.points > kMaxPoints || scan.palette < 0 || scan.palette > 1)
        return std::nullopt;
    uint32_t count = 0;
    if (!r.raw(commentLength, scan.comments) || !r.i16(scan.commentCharset) || !r.u32(count))
        return std::nullopt;
    const qsizetype traceBytes = kTraceHead + 2 * qsizetype(s.points);
    if (!r.fits(count, traceBytes))
        return std::nullopt;
    scan.traces.resize(count);
    for (Trace& t : scan.traces) {
        r.f32(t.position);
        r.i16(t.direction);
        if (t.direction < -1 || t.direction > 1)
            return std::nullopt;
        t.samples.resize(size_t(s.points));
        r.i16s(t.samples);
    }
    if (!r.atEnd())
        return std::nullopt;
    return scan;
}

} // namespace tofd
