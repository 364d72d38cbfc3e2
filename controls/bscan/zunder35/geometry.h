#pragma once
// The scan geometry and the image layout it gives: the total length, the
// image width with its visible span and tick step, the scan columns, the
// image height and stride, the projection offset, the refracted sound path
// (mirrored at the back wall for a full skip) and the map from the A-scan's
// samples to the nodes of that path.
#include <cstdint>
#include <optional>
#include <vector>

namespace zunder35 {

struct ScanGeometry {
    int32_t unit = 0;    // 0 mm, 1 in
    float scanLength = 0; // S
    float thickness = 0;  // T
    int16_t angle = 0;    // α, whole degrees
    int16_t skip = 0;     // k: 0 half skip, 1 full skip

    bool valid() const;
    // a, radians, from the control's own constant.
    double beamAngle() const { return angle * 0.017453292222222222; }
    // L: the scan plus the projection of the sound path.
    float totalLength() const;
};

struct PathNode {
    int dx = 0; // column offset from the probe's column, 0 or less
    int dy = 0; // image row
};

// A node's samples: the run [first, first + count) of the A-scan.
struct SampleRun {
    int first = 0;
    int count = 1;
};

struct Layout {
    float L = 0;     // total length
    int W = 0;       // image width
    int span = 0;    // visible span, units
    int tick = 0;    // tick step, units
    int G = 0;       // scan columns
    int H = 0;       // image height
    int R = 0;       // row stride
    int D = 0;       // projection offset
    int N = 0;       // columns of one leg
    std::vector<PathNode> path;
    std::vector<SampleRun> runs; // one per node
    bool runsPerNode = false;    // C < P: each node takes a run

    int C() const { return int(path.size()); }
};

// Rounding half away from zero into an int, saturating (NaN gives 0), so
// that values read from a file never overflow a conversion.
int roundToInt(double v);
// The control's "round": half away from zero.
inline int rnd(double v) { return roundToInt(v); }

// The most the column store of one image may take (G x P samples), so that a
// geometry or a format from a file cannot ask for more memory than a scan needs.
inline constexpr long long kMaxColumnSamples = 1LL << 26;

// The layout for a valid geometry, P samples per A-scan and a client area
// of the given height; nullopt when it leaves no scan column, or when the
// image or its columns would be larger than any scan makes them.
std::optional<Layout> makeLayout(const ScanGeometry& g, int P, int clientHeight);

// The table of image width, visible span and tick step for a total length.
struct WidthRow {
    int W, span, tick;
};
WidthRow widthFor(int32_t unit, float L);

} // namespace zunder35
