#include "gdi/indexedimage.h"

#include "gdi/rastercopy.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

namespace {

// The region as rectangles of whole runs of columns, left to right. A
// region keeps its rectangles in bands of rows, each band split into runs of
// columns: a line's bands of columns, each over rows of its own, come back as
// one rectangle a band of columns (where neighbours reach the same rows, one
// for both) in place of a rectangle for every band of rows each crosses.
void columnRects(const QRegion& region, std::vector<QRect>& out, std::vector<int>& edges)
{
    out.clear();
    edges.clear();
    for (const QRect& r : region) {
        edges.push_back(r.left());
        edges.push_back(r.right() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Every rectangle of the region covers a slab between neighbouring edges
    // whole or not at all; those covering it lie top to bottom.
    std::size_t before = 0, beforeCount = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int left = edges[k], right = edges[k + 1] - 1;
        const std::size_t first = out.size();
        for (const QRect& r : region) {
            if (r.left() > left || r.right() < right)
                continue;
            if (out.size() > first && out.back().bottom() + 1 == r.top())
                out.back().setBottom(r.bottom());
            else
                out.emplace_back(QPoint(left, r.top()), QPoint(right, r.bottom()));
        }
        // Over the same rows as the slab before it: that slab's rectangles widen.
        const std::size_t count = out.size() - first;
        bool same = count > 0 && count == beforeCount && out[before].right() + 1 == left;
        for (std::size_t i = 0; same && i < count; ++i)
            same = out[before + i].top() == out[first + i].top() && out[before + i].bottom() == out[first + i].bottom();
        if (same) {
            for (std::size_t i = 0; i < count; ++i)
                out[before + i].setRight(right);
            out.resize(first);
        } else {
            before = first;
            beforeCount = count;
        }
    }
}

} // namespace

IndexedImage::IndexedImage(int width, int height, std::span<const std::uint8_t, kTableBytes> table)
{
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    stride_ = (width + 3) & ~3;
    pixels_.assign(std::size_t(stride_) * height, 0);
    std::memcpy(table_.data(), table.data(), kTableBytes);
}

void IndexedImage::setColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (index < 0 || index >= kColors)
        return;
    table_[index * 4] = blue;
    table_[index * 4 + 1] = green;
    table_[index * 4 + 2] = red;
    table_[index * 4 + 3] = 0;
}

QImage IndexedImage::view() const
{
    if (isNull())
        return {};
    QImage image(pixels_.data(), width_, height_, stride_, QImage::Format_Indexed8);
    QList<QRgb> colors(kColors);
    for (int i = 0; i < kColors; ++i)
        colors[i] = rgb(i);
    image.setColorTable(colors);
    return image;
}

void IndexedImage::stretchTo(QPainter& painter, QRect source, QRect dest) const
{
    stretchTo(painter, source, dest, QRegion(dest));
}

void IndexedImage::stretchTo(QPainter& painter, QRect source, QRect dest, const QRegion& within) const
{
    if (isNull() || source.width() <= 0 || source.height() <= 0)
        return;
    const QRect limited = source & QRect(0, 0, width_, height_);
    if (limited.isEmpty())
        return;
    if (limited.size() != source.size()) {
        dest.setWidth(int(std::lround(double(dest.width()) * limited.width() / source.width())));
        dest.setHeight(int(std::lround(double(dest.height()) * limited.height() / source.height())));
    }
    // Looking the block up here keeps the painter from converting the whole
    // indexed image (on worker threads, into a new buffer) at every paint.
    // The true-colour copy of the block remembers the indices it was looked up
    // from: a live display shows the same block again and again with most
    // pixels as they were (a trace over a fixed background), so only indices
    // that changed are looked up. Another block, size or colour table looks
    // the whole block up once.
    const QRegion part = dest.contains(within.boundingRect()) ? within : within & dest;
    const bool whole = part.rectCount() == 1 && part.boundingRect() == dest;
    const bool unscaled = dest.size() == limited.size();
    if (!whole)
        columnRects(part, pieces_, edges_);
    const std::size_t count = std::size_t(limited.width()) * std::size_t(limited.height());
    if (shownBlock_ != limited || shownTable_ != table_ || shown_.size() != count) {
        shown_.resize(count);
        shownIndices_.resize(count);
        shownBlock_ = limited;
        shownTable_ = table_;
        for (int i = 0; i < kColors; ++i)
            shownColours_[std::size_t(i)] = rgb(i);
        for (int y = 0; y < limited.height(); ++y) {
            const std::uint8_t* in = row(limited.top() + y) + limited.left();
            std::uint8_t* seen = shownIndices_.data() + std::size_t(y) * std::size_t(limited.width());
            std::uint32_t* out = shown_.data() + std::size_t(y) * std::size_t(limited.width());
            std::memcpy(seen, in, std::size_t(limited.width()));
            for (int x = 0; x < limited.width(); ++x)
                out[x] = shownColours_[in[x]];
        }
    } else {
        // The indices kept are those each pixel was last looked up from, so
        // a paint looks up only what it shows: when unscaled, the block under
        // each of its rectangles.
        if (unscaled && !whole)
            for (const QRect& r : pieces_)
                lookUpChanged(r.translated(-dest.topLeft()));
        else
            lookUpChanged(QRect(0, 0, limited.width(), limited.height()));
    }
    // One picture over the copy, made again only when the copy moved or took
    // another size (another block, or a copied image).
    const auto* bits = reinterpret_cast<const uchar*>(shown_.data());
    if (shownImage_.constBits() != bits || shownImage_.size() != limited.size())
        shownImage_ = QImage(bits, limited.width(), limited.height(), limited.width() * 4, QImage::Format_RGB32);
    // Unscaled into a picture the painter writes with no more than a shift
    // (a window's backing store): each rectangle is copied into its pixels,
    // as drawing the opaque copy there puts them.
    if (unscaled) {
        const std::optional<DirectTarget> direct = directTarget(painter);
        if (direct && withinSystemClip(painter, *direct, part)) {
            const auto copied = [&](const QRect& r) {
                return copyInto(*direct, r, shownImage_, r.topLeft() - dest.topLeft());
            };
            if (whole ? copied(dest) : std::all_of(pieces_.begin(), pieces_.end(), copied))
                return;
        }
    }
    // Scaled without smoothing; only the hint changes, so no whole state is saved.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (whole) {
        painter.drawImage(dest, shownImage_);
    } else {
        // The part in as few rectangles as it takes, each under a clip of
        // its own. A painter that clips nothing of its own is given each
        // rectangle as its clip and no clip afterwards; one that clips keeps
        // its clip, each rectangle within it.
        const bool ownClip = painter.hasClipping();
        for (const QRect& r : pieces_) {
            if (ownClip) {
                painter.save();
                painter.setClipRect(r, Qt::IntersectClip);
            } else {
                painter.setClipRect(r, Qt::ReplaceClip);
            }
            if (unscaled)
                painter.drawImage(r.topLeft(), shownImage_, r.translated(-dest.topLeft()));
            else
                painter.drawImage(dest, shownImage_);
            if (ownClip)
                painter.restore();
        }
        if (!ownClip)
            painter.setClipping(false);
    }
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void IndexedImage::lookUpChanged(const QRect& part) const
{
    const QRect block = shownBlock_;
    const int w = block.width();
    const QRect within = part & QRect(0, 0, w, block.height());
    const int from = within.left(), to = within.right() + 1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const std::uint8_t* in = row(block.top() + y) + block.left();
        std::uint8_t* seen = shownIndices_.data() + std::size_t(y) * std::size_t(w);
        std::uint32_t* out = shown_.data() + std::size_t(y) * std::size_t(w);
        // The eight indices from x on, where any of them changed.
        auto lookUpEight = [&](int x) {
            std::uint64_t now, before;
            std::memcpy(&now, in + x, 8);
            std::memcpy(&before, seen + x, 8);
            if (now == before)
                return;
            std::memcpy(seen + x, in + x, 8);
            for (int k = x; k < x + 8; ++k)
                out[k] = shownColours_[in[k]];
        };
        // Thirty-two indices at a time, then eight; most of a row is as it was.
        int x = from;
        for (; x + 32 <= to; x += 32) {
            std::uint64_t now[4], before[4];
            std::memcpy(now, in + x, 32);
            std::memcpy(before, seen + x, 32);
            if (((now[0] ^ before[0]) | (now[1] ^ before[1]) | (now[2] ^ before[2]) | (now[3] ^ before[3])) == 0)
                continue;
            for (int k = x; k < x + 32; k += 8)
                lookUpEight(k);
        }
        for (; x + 8 <= to; x += 8)
            lookUpEight(x);
        for (; x < to; ++x) {
            seen[x] = in[x];
            out[x] = shownColours_[in[x]];
        }
    }
}

} // namespace gdi
