#pragma once
// DGS (distance, gain, size) data: the probe files and the general diagram
// in the DGS folder beside the library, and the arithmetic that scales the
// diagram to a probe and turns it into curve points for the A-scan control.
// Everything here works on plain values; the digitizer applies the results.
#include <controls/ascan/interface/pirel35_records.h>

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace dravik36 {

inline constexpr int kDGSDistances = 21;
inline constexpr int kDGSReflectors = 14;

// Records 1..8 of a probe file.
struct DGSProbeData {
    float dgsProbeFreq = 0;  // MHz
    float dgsCrstEffDia = 0; // mm
    float dgsDelayMM = 0;    // mm of delay line or wedge
    float dgsAddGain = 0;    // dB, reference-block correction
    float rangeCode = 0;     // 1 → 300 mm, 2 → 200 mm, 3 → 100 mm
    float dgsDelayUSVel = 0; // m/s
    float dgsMetUSVel = 0;   // m/s
    float dgsAngle = 0;      // degrees
    float range() const { return (4 - rangeCode) * 100; }
};

// The general diagram: normalised distances A, the back-wall gains and, for
// each of 14 reflectors, its normalised diameter G and its gains.
struct DGSTable {
    std::array<float, kDGSDistances> A{};
    std::array<float, kDGSDistances> BackWall{};
    std::array<float, kDGSReflectors> G{};
    std::array<std::array<float, kDGSDistances>, kDGSReflectors> Reflector{};
};

// <library folder>\DGS\ (a Windows path with the trailing backslash).
QString DGSFolder();
// Tests point the folder elsewhere; an empty text goes back to the library's.
void setDGSFolder(const QString& windowsFolder);

// Nothing when the file is missing, shorter than the records read, holds a
// record that is not a number, or gives a velocity of zero or less.
std::optional<DGSProbeData> ReadDGSProbeFile(const QString& probeName);
std::optional<DGSTable> ReadDGSTableFile();
bool DGSTableFileExists();

// The probe list: every DGS\*.dgs without its last four characters, in upper
// case, sorted by character codes.
QStringList DGSProbeNames();

// A text fitted into 10 characters: cut, or padded with blanks.
QString fitted10(const QString& text);

// The equivalent diameter of reflector k in mm (one decimal) and its list entry.
float DGSDiameter(float g, float crstEffDia);
QString DGSDiameterText(float diameter);

// Near-field length (mm), delay-line time t0 (µs) and the two-way
// attenuation factor of a point at time T with attenuation alpha (dB/m).
double NearFieldLength(const DGSProbeData& p);
float DelayTime(const DGSProbeData& p);
float Attenuation(float T, float alpha, const DGSProbeData& p);

// The diagram scaled to a probe: the columns hold times (µs, delay line
// included) and amplitude ratios; lastIndex is the last usable point.
struct DGSScaled {
    std::array<float, kDGSDistances> times{};
    std::array<float, kDGSDistances> backWall{};
    std::array<float, kDGSDistances> reflector{};
    int16_t lastIndex = 0;
    int16_t points() const { return int16_t(lastIndex + 1); }
};
// Drops the distances inside the delay line and the points past the first
// one beyond 1500 µs of material time. Nothing when no point is left.
std::optional<DGSScaled> ScaleDGSTable(const DGSTable& table, int16_t reflector, const DGSProbeData& p);

// The largest attenuated amplitude of a column (over points 0..lastIndex).
float DGSMaximum(const DGSScaled& s, const std::array<float, kDGSDistances>& column, float alpha,
                 const DGSProbeData& p);
// Curve points: Y = ⌊column × att × 204 / reference × 511 / 254⌋, at least
// floorY; Gain is left as it is in points.
void DGSCurvePoints(const DGSScaled& s, const std::array<float, kDGSDistances>& column, float alpha,
                    float reference, int16_t floorY, const DGSProbeData& p,
                    std::array<pirel35::DACPoint, pirel35::kMaxDacPoints>& points);

// The gain for the reference echo on a 0.5 dB grid; nothing when it leaves
// 0..120 dB or the maxima cannot give one.
std::optional<float> DGSReferenceGain(float gain, float backWallMax, float reflectorMax, float transferLoss,
                                      float addGain, bool refBlock);

} // namespace dravik36
