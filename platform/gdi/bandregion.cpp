#include "bandregion.h"

#include <algorithm>
#include <vector>

namespace gdi {

QRegion bandRegion(std::span<const ColumnBand> bands, const QRect& clip)
{
    thread_local std::vector<ColumnBand> kept;
    thread_local std::vector<int> edges;
    thread_local std::vector<QRect> rects;
    kept.clear();
    edges.clear();
    rects.clear();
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
        edges.push_back(c.top);
        edges.push_back(c.bottom + 1);
    }
    if (kept.empty())
        return {};
    if (kept.size() == 1)
        return QRegion(QRect(QPoint(kept[0].left, kept[0].top), QPoint(kept[0].right, kept[0].bottom)));
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Strips between neighbouring edges, each the runs of columns whose bands
    // cover it. At each edge a band begins or ends, so no strip has the runs
    // of the one above it: the rectangles are as a union leaves them.
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int top = edges[k], bottom = edges[k + 1] - 1;
        const size_t first = rects.size();
        for (const ColumnBand& b : kept) {
            if (b.top > top || b.bottom < bottom)
                continue;
            if (rects.size() > first && rects.back().right() + 1 == b.left)
                rects.back().setRight(b.right);
            else
                rects.emplace_back(QPoint(b.left, top), QPoint(b.right, bottom));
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
