/*
 * Converts a Scan to the bytes of its file and back. head makes the variable part up to the trace
 * count, and putTrace fills one fixed-size record per trace; fileBytes and writeFile share both,
 * so their output is identical. readFile takes the fields in the order head writes them, so a
 * change to one needs the same change in the other. It checks each count before using it to size
 * anything.
 */
#include "scan.h"

#include <outside/volumeimaging/recording.h>

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace tofd {

using volumeimaging::BlockReader;
using volumeimaging::BlockWriter;

namespace {
constexpr char kMagic[4] = {'T', 'F', 'D', '1'};
constexpr uint16_t kVersion = 1;
// Position, direction and at least no sample.
constexpr qsizetype kTraceHead = 4 + 2;
} // namespace

namespace {

// Everything before the first trace.
QByteArray head(const Scan& scan)
{
    BlockWriter w;
    w.out.reserve(48 + scan.comments.size());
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
    return w.out;
}

// The same for each trace whatever samples it holds, 606 bytes for 300 points, so the file's size
// is a plain product and records can be placed by index.
qsizetype traceBytes(const Scan& scan) { return kTraceHead + 2 * qsizetype(std::max(scan.setup.points, 0)); }

// One trace at p, traceBytes long: its position, its direction and the
// point count's samples (those it lacks zero, those past it left out).
void putTrace(char* p, const Trace& t, int32_t points)
{
    qToLittleEndian(t.position, p);
    qToLittleEndian(t.direction, p + 4);
    char* samples = p + kTraceHead;
    const size_t count = std::min(size_t(std::max(points, 0)), t.samples.size());
    // On a little-endian machine the samples already lie in memory as the file wants them and can
    // be copied in one block.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // An empty vector may have a null data pointer, which memcpy must not be given even for a
        // length of 0.
        if (count > 0)
            std::memcpy(samples, t.samples.data(), 2 * count);
    } else {
        for (size_t i = 0; i < count; ++i)
            qToLittleEndian(t.samples[i], samples + 2 * i);
    }
    // Callers pass uninitialised buffers, or one still holding the previous piece, so the rest of
    // the record must be cleared.
    std::memset(samples + 2 * count, 0, 2 * (size_t(std::max(points, 0)) - count));
}

} // namespace

qsizetype fileSize(const Scan& scan)
{
    return head(scan).size() + qsizetype(scan.traces.size()) * traceBytes(scan);
}

QByteArray fileBytes(const Scan& scan)
{
    const QByteArray first = head(scan);
    const qsizetype each = traceBytes(scan);
    QByteArray out(first.size() + qsizetype(scan.traces.size()) * each, Qt::Uninitialized);
    char* p = out.data();
    std::memcpy(p, first.constData(), size_t(first.size()));
    p += first.size();
    for (const Trace& t : scan.traces) {
        putTrace(p, t, scan.setup.points);
        p += each;
    }
    return out;
}

bool writeFile(QIODevice& out, const Scan& scan)
{
    const QByteArray first = head(scan);
    if (out.write(first) != first.size())
        return false;
    // The traces in pieces of about a megabyte, each written as one.
    const qsizetype each = traceBytes(scan);
    // At 606 bytes a trace this is 1730 traces. A record has at least its 6-byte head, so the
    // division is never by zero.
    const size_t perPiece = size_t(std::max<qsizetype>(1, (qsizetype(1) << 20) / each));
    QByteArray piece(qsizetype(std::min(perPiece, std::max<size_t>(scan.traces.size(), 1))) * each, Qt::Uninitialized);
    // Inside this loop first is a trace index and hides the head's bytes of the same name.
    for (size_t first = 0; first < scan.traces.size(); first += perPiece) {
        const size_t n = std::min(perPiece, scan.traces.size() - first);
        for (size_t i = 0; i < n; ++i)
            putTrace(piece.data() + qsizetype(i) * each, scan.traces[first + i], scan.setup.points);
        // The last piece may be shorter than the buffer, so only its n records go out. A partial
        // write counts as a failure, and what was already written stays in the device.
        if (out.write(piece.constData(), qsizetype(n) * each) != qsizetype(n) * each)
            return false;
    }
    return true;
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
    // The point count sizes each trace below, so it is bounded before anything is allocated.
    if (s.points < 0 || s.points > kMaxPoints || !s.timed() || scan.palette < 0 || scan.palette > 1)
        return std::nullopt;
    uint32_t count = 0;
    if (!r.raw(commentLength, scan.comments) || !r.i16(scan.commentCharset) || !r.u32(count))
        return std::nullopt;
    const qsizetype traceBytes = kTraceHead + 2 * qsizetype(s.points);
    // Must come before the resize: a count of 2147483647 in a short file is refused here instead
    // of being allocated.
    if (!r.fits(count, traceBytes))
        return std::nullopt;
    scan.traces.resize(count);
    for (Trace& t : scan.traces) {
        // The reads in this loop go unchecked because fits has already covered all the records.
        r.f32(t.position);
        r.i16(t.direction);
        if (t.direction < -1 || t.direction > 1)
            return std::nullopt;
        t.samples.resize(size_t(s.points));
        r.i16s(t.samples);
    }
    // Bytes left over mean the counts do not describe this file.
    if (!r.atEnd())
        return std::nullopt;
    return scan;
}

} // namespace tofd
