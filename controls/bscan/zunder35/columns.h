#pragma once
// The A-scans of the scan columns and how one becomes a column of the
// image: sampled onto the nodes of the sound path (rectified, RF or against
// the DAC curve), each node's value turned into a palette index, the
// stronger echo winning where paths overlap.
#include "geometry.h"

#include <gdi/indexedimage.h>

#include <cstdint>
#include <span>
#include <vector>

namespace zunder35 {

// G columns of P samples each, and whether a column has data.
class ColumnStore {
public:
    ColumnStore() = default;
    ColumnStore(int columns, int points);

    int columns() const { return int(has_.size()); }
    int points() const { return P_; }
    bool hasData(int c) const { return has_[size_t(c)] != 0; }
    std::span<int16_t> column(int c) { return {data_.data() + size_t(c) * P_, size_t(P_)}; }
    std::span<const int16_t> column(int c) const { return {data_.data() + size_t(c) * P_, size_t(P_)}; }
    // Copies the samples in, or keeps the sample-wise larger (signed) of
    // what the column holds and the new A-scan.
    void store(int c, std::span<const int16_t> samples);
    void set(int c, std::span<const int16_t> samples);
    void setHasData(int c, bool b) { has_[size_t(c)] = b; }
    void clear();

private:
    int P_ = 0;
    std::vector<int16_t> data_;
    std::vector<uint8_t> has_;
};

// First and last node of the region of interest.
struct NodeRange {
    int first = 0, last = 0;
};

// How an A-scan is read: RF samples centred on 511, and optionally each
// amplitude against the DAC curve point of its position.
struct Sampling {
    bool rf = false;
    bool normalised = false;
    std::span<const int16_t> curve; // 400 points, when normalised
};

// The A-scans of `loaded` amplified by gainDb into `out` (columns with data
// only): RF samples strictly between 0 and 1022 about 511, rectified ones
// below 1022; the results are not clamped (clampRf: into 0..1022, as the
// preview shows them).
void applyGain(std::span<const int16_t> loaded, std::span<int16_t> out, float gainDb, bool rf, bool clampRf = false);
void rebuildWithGain(const ColumnStore& loaded, ColumnStore& out, float gainDb, bool rf);

// One value per node of the path (0 .. 1022, or 0 .. 512 normalised).
void sampleAScan(const Layout& l, std::span<const int16_t> s, const Sampling& how, std::vector<int>& v);

// The palette index of a value: 252 no echo .. 0 strongest. `full` scales
// 0..1022 without saturation (the snapshot picture); otherwise values above
// 512 are the strongest.
int colorIndex(int v, bool full = false);

// Paints scan column c into the image: node i at (D + c + dx, dy), index 252
// outside the node range, a pixel only taking a lower index than it has.
void paintColumn(gdi::IndexedImage& image, const Layout& l, int c, std::span<const int> v, NodeRange range,
                 bool full = false);

// Fills the image with the background and paints every column with data.
void repaintAll(gdi::IndexedImage& image, const Layout& l, const ColumnStore& columns, const Sampling& how,
                NodeRange range, bool full = false);

} // namespace zunder35
