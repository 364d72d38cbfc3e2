#pragma once
// Probe file <name>.pr1 in the probe folder: 16 records of 16 bytes, each a
// little-endian single in its first 4 bytes (the rest zero): records 1 to 13
// hold 9999, 14 the delay (µs), 15 the X-value (mm, whole), 16 the angle
// (degrees). Files of the probe folder are outside input: any bytes may be
// there.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tmpl {

// The bounds of the probe page's values.
struct ProbeLimits {
    float delayMin = 0, delayMax = 25;
    int16_t angleMin = 25, angleMax = 75;
    float xValueMin = 0, xValueMax = 50;
};

struct ProbeRecords {
    float delay = 0;  // record 14
    float xValue = 0; // record 15
    float angle = 0;  // record 16
};

// Records 14 to 16 of a probe file; nothing for a file that is missing,
// cannot be read, is shorter than its 16 records or holds no numbers there.
std::optional<ProbeRecords> ReadProbeRecords(const QString& path);

// What the page takes of a file's records: rounded as it shows them (the
// delay to hundredths, the X-value and angle whole) and held within its bounds.
struct ProbeValues {
    float delay = 0, xValue = 0;
    int16_t angle = 0;
};
ProbeValues ProbeValuesWithin(const ProbeRecords& records, const ProbeLimits& limits);

// v held within lowest ... highest.
float bounded(float v, float lowest, float highest);

// Whether a file of that path exists.
bool ProbeFileExists(const QString& path);
// A probe file written beside the target and put in its place when whole (a
// failed write keeps what was there and raises its error): records 1 to 13
// unused, then what `more` puts from record 14 on into the open file.
void WriteProbeFile(const QString& path, const std::function<void(int16_t file)>& more = {});

} // namespace tmpl
