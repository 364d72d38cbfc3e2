#pragma once
// What the TOFD maps keep of a scan and the file the on-line map writes and
// the post-processing map reads back.
//
// The file is little-endian: magic "TFD1", 16-bit version (1), the set-up
// (unit flag 32-bit, base, display delay, range as singles, point count
// 32-bit, probe delay, velocity as singles, region length 16-bit), the
// palette (16-bit), the scan's duration in ms (32-bit), the comments (16-bit
// length, that many ANSI bytes, 16-bit character set), the trace count
// (32-bit), then per trace its position (single), its direction (16-bit: -1,
// 0 or 1) and the point count's samples (16-bit each). The counts must
// account for every byte of the file, and the set-up must give its samples
// times (Setup::timed).
#include <outside/tofd/interface/tofd.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace tofd {

struct Setup {
    int32_t inches = 0;
    float base = 0, displayDelay = 0, range = 0;
    int32_t points = 0;
    float probeDelay = 0, velocity = 0;
    int16_t regionLength = 0;
    // Whether its samples have times: a velocity and a range above 0 (and
    // finite). A set-up without is refused, by the on-line map and in a file.
    bool timed() const { return velocity > 0 && range > 0 && std::isfinite(velocity) && std::isfinite(range); }
    bool operator==(const Setup&) const = default;
};

struct Trace {
    float position = 0;
    int16_t direction = 0;
    std::vector<int16_t> samples;
    bool operator==(const Trace&) const = default;
};

struct Scan {
    Setup setup;
    int16_t palette = 0;
    int32_t durationMs = 0;
    QByteArray comments;
    int16_t commentCharset = 0;
    std::vector<Trace> traces;
    bool operator==(const Scan&) const = default;
};

// The file's bytes, made in one pass into an array of their size.
QByteArray fileBytes(const Scan& scan);
// Its length in bytes.
qsizetype fileSize(const Scan& scan);
// The same bytes written to `out` in one pass, the part before the first
// trace in one write, then pieces of about a megabyte (no copy of the whole
// file in memory); false when a write fails.
bool writeFile(QIODevice& out, const Scan& scan);
// The scan of a file's bytes, or nothing when they are not a whole file of ours.
std::optional<Scan> readFile(QByteArrayView bytes);

} // namespace tofd
