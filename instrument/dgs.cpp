/*
 * Turns a probe file and a general DGS diagram into curve points for the instrument. Both files
 * are read as tagged numbers and checked, then the diagram is scaled to the probe, giving times in
 * microseconds and amplitudes as ratios. The maxima of the scaled columns yield the reference
 * gain, and a column becomes screen heights relative to a reference. Bad files and impossible
 * results come back as an empty optional. Whoever uses a scaled table must stop at its lastIndex.
 */
#include "dgs.h"

#include <system/folders.h>
#include <vb/error.h>
#include <vb/files.h>
#include <vb/filesystem.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <algorithm>
#include <cmath>

namespace dravik36 {

namespace {

// One folder per thread; an empty string means that no override is set.
QString& folderOverride()
{
    static thread_local QString folder;
    return folder;
}

constexpr int kProbeRecordLength = 16;
constexpr int kProbeRecords = 8;
constexpr int kTableRecordLength = 10;
constexpr int kTableRecords = 352;
// What a probe and a diagram can hold: a file with a value past these is a
// damaged one (its curve would lie far off any range the instrument shows).
constexpr float kMaxTableDistance = 1000; // near-field lengths
constexpr float kMaxProbeFrequency = 100; // MHz
constexpr float kMaxProbeLength = 1000;   // mm: crystal diameter, delay path
constexpr float kMinVelocity = 100, kMaxVelocity = 20000; // m/s

bool within(float v, float low, float high)
{
    return v >= low && v <= high;
}

// Reads the first `count` records of a random-access file of tagged numbers.
// A missing or short file, or a record that is not a number, gives nothing.
std::optional<std::vector<float>> readNumberRecords(const QString& path, int recordLength, int count)
{
    // Zero means that no file number has been obtained yet; the handler below relies on it to
    // decide whether there is something to close.
    int16_t f = 0;
    try {
        f = vb::FreeFile();
        vb::Open(path, vb::OpenMode::Random, f, recordLength, vb::Access::Read);
        // The probe file needs at least 16 * 8 = 128 bytes and the table 10 * 352 = 3520; longer
        // files are accepted.
        if (vb::LOF(f) < recordLength * count) {
            vb::Close(f);
            return std::nullopt;
        }
        std::vector<float> values;
        values.reserve(size_t(count));
        for (int r = 1; r <= count; ++r) {
            vb::Variant v;
            vb::Get(f, r, v);
            switch (v.varType()) {
            case vb::vbInteger:
            case vb::vbLong:
            case vb::vbSingle:
            case vb::vbDouble: values.push_back(v.toSingle()); break;
            default: vb::Close(f); return std::nullopt;
            }
            // Checked after the conversion to Single, so neither NaN nor infinity reaches the
            // range checks and formulas.
            if (!std::isfinite(values.back())) {
                vb::Close(f);
                return std::nullopt;
            }
        }
        vb::Close(f);
        return values;
    } catch (const vb::Error&) {
        if (f != 0) {
            // Closing can fail as well, for instance when Open was what raised the error, and that
            // must not escape from a function that reports failure by its result.
            try {
                vb::Close(f);
            } catch (const vb::Error&) {
            }
        }
        return std::nullopt;
    }
}

double att(double T, double alpha, const DGSProbeData& p)
{
    return Attenuation(float(T), float(alpha), p);
}

} // namespace

QString DGSFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // The function's own address tells which library is meant, so the folder is that of this
    // library and not of the program that loaded it.
    QString folder = sys::libraryFolder(reinterpret_cast<const void*>(&DGSFolder));
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + QStringLiteral("DGS\\");
}

// An empty folder brings back the default. The backslash is added because callers append file
// names directly.
void setDGSFolder(const QString& windowsFolder)
{
    QString f = windowsFolder;
    if (!f.isEmpty() && !f.endsWith(u'\\'))
        f += u'\\';
    folderOverride() = f;
}

std::optional<DGSProbeData> ReadDGSProbeFile(const QString& probeName)
{
    // The name comes from the folder listing; it must stay a name in it.
    if (probeName.isEmpty() || probeName.contains(u'\\') || probeName.contains(u'/') || probeName.contains(u".."))
        return std::nullopt;
    const auto r = readNumberRecords(DGSFolder() + probeName + QStringLiteral(".dgs"), kProbeRecordLength,
                                     kProbeRecords);
    if (!r)
        return std::nullopt;
    DGSProbeData p;
    p.dgsProbeFreq = (*r)[0];
    p.dgsCrstEffDia = (*r)[1];
    p.dgsDelayMM = (*r)[2];
    p.dgsAddGain = (*r)[3];
    p.rangeCode = (*r)[4];
    p.dgsDelayUSVel = (*r)[5];
    p.dgsMetUSVel = (*r)[6];
    p.dgsAngle = (*r)[7];
    // The velocities are divisors later on, and frequency and diameter must be above zero to give
    // a near-field length above zero.
    if (!within(p.dgsDelayUSVel, kMinVelocity, kMaxVelocity) || !within(p.dgsMetUSVel, kMinVelocity, kMaxVelocity)
        || !(p.dgsProbeFreq > 0 && p.dgsProbeFreq <= kMaxProbeFrequency)
        || !(p.dgsCrstEffDia > 0 && p.dgsCrstEffDia <= kMaxProbeLength) || !within(p.dgsDelayMM, 0, kMaxProbeLength))
        return std::nullopt;
    return p;
}

std::optional<DGSTable> ReadDGSTableFile()
{
    const auto r = readNumberRecords(DGSFolder() + QStringLiteral("dgstable.dat"), kTableRecordLength, kTableRecords);
    if (!r)
        return std::nullopt;
    // Record n (1-based) is (*r)[n - 1]; rows of 22 records.
    auto rec = [&](int n) { return (*r)[size_t(n - 1)]; };
    DGSTable t;
    for (int i = 0; i < kDGSDistances; ++i) {
        t.A[size_t(i)] = rec(i + 2);
        t.BackWall[size_t(i)] = rec(i + 24);
        if (!within(t.A[size_t(i)], 0, kMaxTableDistance))
            return std::nullopt;
    }
    for (int k = 0; k < kDGSReflectors; ++k) {
        // From record 45 on, a row holds the reflector's size followed by its curve: for k = 1 the
        // size is record 67 and the curve starts at 68.
        t.G[size_t(k)] = rec(22 * k + 45);
        for (int i = 0; i < kDGSDistances; ++i)
            t.Reflector[size_t(k)][size_t(i)] = rec(22 * k + 46 + i);
    }
    return t;
}

bool DGSTableFileExists()
{
    try {
        return !vb::Dir(DGSFolder() + QStringLiteral("dgstable.dat")).isEmpty();
    } catch (const vb::Error&) {
        return false;
    }
}

QStringList DGSProbeNames()
{
    QStringList names;
    try {
        // Dir without an argument continues the search begun by the first call, so the loop must
        // not start another search. The four characters cut off are the extension.
        for (QString f = vb::Dir(DGSFolder() + QStringLiteral("*.dgs")); !f.isEmpty(); f = vb::Dir())
            names << f.left(f.size() - 4).toUpper();
    } catch (const vb::Error&) {
        return {};
    }
    // By character codes, as the list has always been ordered.
    for (int i = 0; i + 1 < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            if (QString::compare(names[i], names[j], Qt::CaseSensitive) > 0)
                names.swapItemsAt(i, j);
    return names;
}

// The result is exactly ten characters: ABC gets seven spaces, and a longer text loses its end.
QString fitted10(const QString& text)
{
    return text.left(10).leftJustified(10, u' ');
}

// Rounds to hundredths of a millimetre first and then to tenths, halves upwards: 0.125 of a 10 mm
// crystal gives 125, then 12.5, then 13, so 1.3 mm.
float DGSDiameter(float g, float crstEffDia)
{
    const double a = vb::Round(double(g) * 100 * double(crstEffDia));
    const double b = a / 10;
    return float(std::floor(b + 0.5) / 10);
}

QString DGSDiameterText(float diameter)
{
    return vb::CStr(diameter) + QStringLiteral(" mm");
}

// This is D² * f / (4 * v) with mm, MHz and m/s, the 250 taking care of the units: 10 mm, 4 MHz
// and 2500 m/s give 400 / 10 = 40 mm.
double NearFieldLength(const DGSProbeData& p)
{
    return double(p.dgsCrstEffDia) * double(p.dgsCrstEffDia) * double(p.dgsProbeFreq)
           / (double(p.dgsDelayUSVel) / 250);
}

// Time there and back in microseconds: 10 mm at 2500 m/s take 8.
float DelayTime(const DGSProbeData& p)
{
    return float(double(p.dgsDelayMM) * 2000 / double(p.dgsDelayUSVel));
}

float Attenuation(float T, float alpha, const DGSProbeData& p)
{
    // The one-way path in the metal in mm, with the delay path's time taken off first. At 100 mm
    // and alpha 10 the factor is 10^-0.1 = 0.794, a loss of 2 dB over the 200 mm there and back.
    const float d = float((double(T) - double(DelayTime(p))) * double(p.dgsMetUSVel) / 2000);
    return float(std::pow(10.0, -double(d) * double(alpha) / 10000));
}

std::optional<DGSScaled> ScaleDGSTable(const DGSTable& table, int16_t reflector, const DGSProbeData& p)
{
    if (reflector < 0 || reflector >= kDGSReflectors || p.dgsMetUSVel <= 0 || p.dgsDelayUSVel <= 0)
        return std::nullopt;
    DGSScaled s;
    s.backWall = table.BackWall;
    s.reflector = table.Reflector[size_t(reflector)];
    const double n = NearFieldLength(p);
    const double delayPath = double(p.dgsDelayUSVel) * double(p.dgsDelayMM) / double(p.dgsMetUSVel);
    int negative = 0;
    for (int j = 0; j < kDGSDistances; ++j) {
        // Despite its name, times holds distances in mm until the last loop converts them.
        s.times[size_t(j)] = float(n * double(table.A[size_t(j)]) - delayPath);
        if (s.times[size_t(j)] < 0)
            ++negative;
    }
    if (negative >= kDGSDistances)
        return std::nullopt;
    s.lastIndex = int16_t(kDGSDistances - 1 - negative);
    // Points that fall inside the delay path are dropped by moving the rest to the front. This
    // counts on the table's distances rising, so that the negative ones come first.
    if (negative > 0) {
        for (int j = negative; j < kDGSDistances; ++j) {
            s.times[size_t(j - negative)] = s.times[size_t(j)];
            s.backWall[size_t(j - negative)] = s.backWall[size_t(j)];
            s.reflector[size_t(j - negative)] = s.reflector[size_t(j)];
        }
    }
    for (int j = 0; j <= s.lastIndex; ++j) {
        // The first point beyond 1500 microseconds is kept as the last one, so the curve still
        // runs past that limit.
        if (float(double(s.times[size_t(j)]) * 2000 / double(p.dgsMetUSVel)) > 1500) {
            s.lastIndex = int16_t(j);
            break;
        }
    }
    const float t0 = DelayTime(p);
    // Distances become times that include the delay, and dB values become amplitude ratios, 20 dB
    // giving 0.1. Entries after lastIndex stay unconverted.
    for (int k = 0; k <= s.lastIndex; ++k) {
        s.times[size_t(k)] = float(double(s.times[size_t(k)]) * 2000 / double(p.dgsMetUSVel) + double(t0));
        s.backWall[size_t(k)] = float(std::pow(10.0, -double(s.backWall[size_t(k)]) / 20));
        s.reflector[size_t(k)] = float(std::pow(10.0, -double(s.reflector[size_t(k)]) / 20));
    }
    return s;
}

float DGSMaximum(const DGSScaled& s, const std::array<float, kDGSDistances>& column, float alpha,
                 const DGSProbeData& p)
{
    // Starting at 0 means a column without positive values yields 0, which DGSReferenceGain
    // refuses as a maximum.
    float m = 0;
    for (int k = 0; k <= s.lastIndex; ++k)
        m = std::max(m, float(att(s.times[size_t(k)], alpha, p) * double(column[size_t(k)])));
    return m;
}

void DGSCurvePoints(const DGSScaled& s, const std::array<float, kDGSDistances>& column, float alpha,
                    float reference, int16_t floorY, const DGSProbeData& p,
                    std::array<pirel35::DACPoint, pirel35::kMaxDacPoints>& points)
{
    for (int k = 0; k <= s.lastIndex; ++k) {
        // An echo equal to the reference lands at 204 * 511 / 254 = 410.4, so Y is 410.
        const double v = double(column[size_t(k)]) * att(s.times[size_t(k)], alpha, p) * 204 / double(reference)
                         * 511 / 254;
        points[size_t(k)].DACTime = s.times[size_t(k)];
        // The value is clamped before the cast because it may exceed what int16_t holds; a zero
        // reference gives no finite value and ends at floorY.
        points[size_t(k)].Y = std::isfinite(v) ? int16_t(std::clamp(std::floor(v), double(floorY), 32767.0)) : floorY;
    }
}

std::optional<float> DGSReferenceGain(float gain, float backWallMax, float reflectorMax, float transferLoss,
                                      float addGain, bool refBlock)
{
    // Written as a negation so that NaN is refused together with zero and negative values; the
    // logarithm needs both above zero.
    if (!(backWallMax > 0) || !(reflectorMax > 0))
        return std::nullopt;
    const double ratio = 20 * std::log10(double(backWallMax) / double(reflectorMax));
    const double delta = refBlock ? double(transferLoss) + double(addGain) + ratio : ratio + double(transferLoss);
    // Doubling before rounding gives steps of half a dB: gain 40, a ratio of 10 (20 dB) and 0.3 dB
    // transfer loss make 60.3, which becomes 60.5. A result outside 0 to 120 is refused, not
    // clamped.
    const double g1 = vb::Round(2 * (double(gain) + delta)) / 2;
    if (!std::isfinite(g1) || g1 > 120 || g1 < 0)
        return std::nullopt;
    return float(g1);
}

} // namespace dravik36
