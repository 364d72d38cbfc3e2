#include "bandregion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace gdi {

QRegion bandRegion(std::span<const ColumnBand> bands, const QRect& clip)
{
    thread_local std::vector<ColumnBand> kept;
    thread_local std::vector<uint64_t> edges;
    thread_local std::vector<uint64_t> covering;
    thread_local std::vector<QRect> rects;
    kept.clear();
    edges.clear();
    rects.clear();
    // An edge is a row where a band begins or ends (one past its last row),
    // with the band and which of the two; in row order they sort as numbers.
    const auto edge = [](int row, size_t band, bool ends) {
        return uint64_t(uint32_t(row) ^ 0x80000000u) << 32 | uint64_t(band) << 1 | uint64_t(ends);
    };
    const auto edgeRow = [](uint64_t e) { return int(uint32_t(e >> 32) ^ 0x80000000u); };
    for (const ColumnBand& b : bands) {
        const ColumnBand c{std::max(b.left, clip.left()), std::min(b.right, clip.right()),
                           std::max(b.top, clip.top()), std::min(b.bottom, clip.bottom())};
        if (c.left > c.right || c.top > c.bottom)
            continue;
        // Neighbours over the same rows are one band.
        if (!kept.empty() && kept.back().right + 1 == c.left && kept.back().top == c.top &&
            kept.back().bottom == c.bottom) {
            kept.back().right = c.right;
            continue;
        }
        kept.push_back(c);
    }
    if (kept.empty())
        return {};
    if (kept.size() == 1)
        return QRegion(QRect(QPoint(kept[0].left, kept[0].top), QPoint(kept[0].right, kept[0].bottom)));
    for (size_t i = 0; i < kept.size(); ++i) {
        edges.push_back(edge(kept[i].top, i, false));
        edges.push_back(edge(kept[i].bottom + 1, i, true));
    }
    std::sort(edges.begin(), edges.end());
    // Strips between neighbouring rows with edges, each the runs of columns
    // whose bands cover it. At each such row a band begins or ends, so no
    // strip has the runs of the one above it: the rectangles are as a union
    // leaves them. The bands over the strip are a set of bits, in the order
    // of the bands, left to right.
    const size_t words = (kept.size() + 63) / 64;
    covering.assign(words, 0);
    for (size_t e = 0; e < edges.size();) {
        const int top = edgeRow(edges[e]);
        for (; e < edges.size() && edgeRow(edges[e]) == top; ++e) {
            const size_t band = size_t(edges[e] & 0xFFFFFFFFu) >> 1;
            const uint64_t bit = uint64_t(1) << (band % 64);
            if (edges[e] & 1)
                covering[band / 64] &= ~bit;
            else
                covering[band / 64] |= bit;
        }
        if (e == edges.size())
            break;
        const int bottom = edgeRow(edges[e]) - 1;
        const size_t first = rects.size();
        for (size_t w = 0; w < words; ++w) {
            for (uint64_t bits = covering[w]; bits; bits &= bits - 1) {
                const ColumnBand& b = kept[w * 64 + size_t(std::countr_zero(bits))];
                if (rects.size() > first && rects.back().right() + 1 == b.left)
                    rects.back().setRight(b.right);
                else
                    rects.emplace_back(QPoint(b.left, top), QPoint(b.right, bottom));
            }
        }
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

QRegion rectsRegion(std::span<const QRect> rects)
{
    thread_local std::vector<QRect> sorted;
    sorted.clear();
    for (const QRect& r : rects)
        if (!r.isEmpty())
            sorted.push_back(r);
    const auto byTop = [](const QRect& a, const QRect& b) { return a.top() < b.top(); };
    if (!std::is_sorted(sorted.begin(), sorted.end(), byTop))
        std::sort(sorted.begin(), sorted.end(), byTop);
    bool apart = true;
    for (size_t i = 0; apart && i + 1 < sorted.size(); ++i) {
        const QRect &a = sorted[i], &b = sorted[i + 1];
        // Rows apart; where they touch, bands of different columns (those of the same would be one).
        apart = a.bottom() < b.top() &&
                (a.bottom() + 1 < b.top() || a.left() != b.left() || a.right() != b.right());
    }
    QRegion region;
    if (apart) {
        region.setRects(sorted.data(), int(sorted.size()));
    } else {
        for (const QRect& r : sorted)
            region += r;
    }
    return region;
}

} // namespace gdi
