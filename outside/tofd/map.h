#pragma once
// The TOFD map of a scan: the processing the post-processing map applies
// (flip, straightening, lateral-wave removal, gain change, linearisation,
// zoom), the time and depth of a sample, and the drawing. Both maps draw
// through drawMap, so a scan shows alike on either.
//
// Columns run over the positions of the traces (the nearest trace at each
// column), rows over the samples (time), or over depth when linearised.
// A sample is an RF value of the instrument: 511 is the centre line and
// 511 +- 256 the A-scan's screen edges (+-100 %). Its amplitude, the distance
// from the centre line over 256, picks one of the 13 palette levels: level 6
// is the centre line on a map that is not rectified, 0 and 12 are -100 % and
// +100 % (or beyond).
#include "scan.h"

#include <QImage>
#include <QSize>
#include <array>
#include <cmath>
#include <vector>

namespace tofd {

// The centre line of an RF trace and the distance from it that is 100 %.
inline constexpr int kCentreLine = 511;
inline constexpr float kFullScale = 256;
// A sample's amplitude: -1 ... 1 within the screen, beyond it outside.
inline float amplitudeOf(int16_t sample) { return float(sample - kCentreLine) / kFullScale; }

struct Settings {
    float base = 0, velocity = 0, probeDelay = 0;
    // In the set-up's unit: the base in mm or inches, the velocity in m/s or
    // (inches) in/ms. Linearisation and depths need a velocity of 1000 to
    // 10000 m/s, a base above 0 and a probe delay of at least 0.
    bool valid(const Setup& s) const;
    bool operator==(const Settings&) const = default;
};

struct Display {
    int16_t palette = 0; // 0 grey, 1 thermal
    bool rectified = false;
    int16_t logic = 1;    // 0 negative, 1 positive
    int16_t contrast = 0; // 0 natural, 1 soft, 2 sharp
    bool operator==(const Display&) const = default;
};

// What the post-processing does to the scan; the on-line map uses none of it.
struct Processing {
    bool flipped = false;
    int32_t straightenRow = -1; // the row the traces are aligned on, -1 off
    int32_t lateralRow = -1;    // the row of the lateral wave removed, -1 off
    float gainDb = 0;
    bool linearized = false;
    int16_t zoom = 0; // 0 100 %, 1 200 %, 2 400 %
    Settings settings;
    bool operator==(const Processing&) const = default;
};

inline constexpr int16_t kZoomMax = 2;
int16_t zoomPercent(int16_t option);

// The samples of each trace after straightening, lateral-wave removal and the
// gain change, as amplitudes (amplitudeOf, clamped to ±1),
// in the order the map shows them (positions ascending, or mirrored when flipped).
// A sample is worked out when it is read: a map shows a few hundred of a full
// scan's millions, and a gain preview changes them all at once. Reads the scan
// it was made from, which must stay as it is.
class Processed {
public:
    std::vector<float> positions;

    size_t traceCount() const { return positions.size(); }
    // Sample k of the t-th trace shown; 0 (the centre line) outside the trace.
    float at(size_t t, int k) const;
    std::vector<float> trace(size_t t) const;

private:
    friend Processed process(const Scan& scan, const Processing& p);
    float raw(size_t t, int k) const;

    const Scan* scan_ = nullptr;
    std::vector<uint32_t> source_; // the scan's trace shown at each place
    std::vector<int32_t> shift_;   // sample k shows the trace's sample k - shift
    int points_ = 0;
    float gain_ = 1;
    int lateralFrom_ = 0;
    std::vector<float> lateralMean_; // taken from the rows from lateralFrom_ on
};
Processed process(const Scan& scan, const Processing& p);

// Times in µs and depths in the scan's unit. Sample i lies at the sound path
// (display delay - probe delay) x velocity / 2000 + range x i / n from the
// probe's face (the instrument's frame), at the time display delay +
// range x i / n x 2000 / velocity after the pulse.
float sampleTime(const Setup& s, float sample);
float timeToSample(const Setup& s, float time);
// The depth of a time of flight, or -1 when the settings give none.
float depthOf(const Setup& s, const Settings& k, float time);
float timeOfDepth(const Setup& s, const Settings& k, float depth);

// Where the map is: rows and columns to samples and traces.
class MapFrame {
public:
    MapFrame(const Scan& scan, const Processed& data, const Processing& p, QSize size);
    // The frame refers to what it is given: never to a temporary.
    MapFrame(const Scan&&, const Processed&, const Processing&, QSize) = delete;
    MapFrame(const Scan&, const Processed&&, const Processing&, QSize) = delete;
    MapFrame(const Scan&, const Processed&, const Processing&&, QSize) = delete;
    QSize size() const { return size_; }
    // The trace shown at a column (-1: none) and the column of a trace.
    int traceAt(int column) const;
    int columnOf(int trace) const;
    // The sample shown at a row (may lie outside the trace), and the row of a sample.
    float sampleAt(int row) const;
    int rowOf(float sample) const;

private:
    const Scan& scan_;
    const Processed& data_;
    const Processing& p_;
    QSize size_;
    float from_ = 0, to_ = 0;
};

// The colour of each of the 13 levels, and the level of an amplitude, as the
// display shows them.
std::array<QRgb, 13> levelColours(const Display& d);
int levelOf(float amplitude, const Display& d);
// The sample at the middle of each row of a frame.
std::vector<int> rowSamples(const MapFrame& frame);
// The samples each row covers, first and last: a row shows the one farthest
// from the centre line, so that an echo shorter than a row still shows.
struct RowSpan {
    int first = 0, last = 0;
};
std::vector<RowSpan> rowSpans(const MapFrame& frame);
// The amplitude a row shows of a trace: of its samples in the span, the one
// farthest from zero (the first of equals).
template <class SampleAt>
float rowAmplitude(const RowSpan& span, SampleAt&& at)
{
    float shown = at(span.first);
    for (int k = span.first + 1; k <= span.last; ++k)
        if (const float a = at(k); std::fabs(a) > std::fabs(shown))
            shown = a;
    return shown;
}

QImage drawMap(const Scan& scan, const Processed& data, const Processing& p, const Display& d, QSize size);
// One processed trace as an A-scan picture.
QImage aScanPicture(const std::vector<float>& samples, QSize size);

} // namespace tofd
