/*
 * Reads and writes a probe file of numbered 16-byte records and fits the numbers read to given
 * limits. ReadProbeRecords() returns the raw numbers or nothing, and ProbeValuesWithin() rounds
 * and bounds them. WriteProbeFile() fills the first records itself and leaves the others to its
 * caller.
 */
#include "probefile.h"

#include <vb/error.h>
#include <vb/files.h>
#include <vb/filesystem.h>
#include <vb/rounding.h>

#include <cmath>

namespace tmpl {

namespace {
constexpr int32_t kRecordLength = 16;
constexpr int32_t kRecords = 16;
constexpr float kUnused = 9999.0f;
} // namespace

std::optional<ProbeRecords> ReadProbeRecords(const QString& path)
{
    int16_t f = 0;
    try {
        f = vb::FreeFile();
        vb::Open(path, vb::OpenMode::Random, f, kRecordLength, vb::Access::Read);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
    std::optional<ProbeRecords> r;
    try {
        // Sixteen records of 16 bytes make 256; a shorter file gives no result.
        if (vb::LOF(f) >= int64_t(kRecordLength) * kRecords) {
            ProbeRecords v;
            vb::Get(f, 14, v.delay);
            vb::Get(f, 15, v.xValue);
            vb::Get(f, 16, v.angle);
            if (std::isfinite(v.delay) && std::isfinite(v.xValue) && std::isfinite(v.angle))
                r = v;
        }
    } catch (const vb::Error&) {
        r.reset();
    }
    try {
        vb::Close(f);
    } catch (const vb::Error&) {
    }
    return r;
}

float bounded(float v, float lowest, float highest)
{
    return v < lowest ? lowest : v > highest ? highest : v;
}

ProbeValues ProbeValuesWithin(const ProbeRecords& r, const ProbeLimits& lim)
{
    ProbeValues v;
    // Rounding comes first so that the limits have the last word: with a delayMax of 3, a delay of
    // 3.456 becomes 3.46 and then 3.
    v.delay = bounded(vb::Round(r.delay, 2), lim.delayMin, lim.delayMax);
    v.xValue = bounded(vb::Round(r.xValue), lim.xValueMin, lim.xValueMax);
    v.angle = int16_t(bounded(vb::Round(r.angle), lim.angleMin, lim.angleMax));
    return v;
}

bool ProbeFileExists(const QString& path)
{
    try {
        vb::FileLen(path);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

void WriteProbeFile(const QString& path, const std::function<void(int16_t file)>& more)
{
    const int16_t f = vb::FreeFile();
    vb::OpenReplacing(path, vb::OpenMode::Random, f, kRecordLength);
    try {
        for (int32_t r = 1; r <= 13; ++r)
            vb::Put(f, r, kUnused);
        // Records 14 to 16, which ReadProbeRecords() needs, have to come from this call.
        if (more)
            more(f);
    } catch (const vb::Error&) {
        vb::Discard(f);
        throw;
    }
    vb::Close(f);
}

} // namespace tmpl
