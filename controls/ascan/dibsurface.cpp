/*
 * Draws palette indices into an in-memory image and copies blocks of it to other surfaces or to a
 * painter. Create has to succeed first; until then the calls that touch pixels return without
 * doing anything. Boxes, pixels and lines are cut to both the clip rectangle and the image, while
 * CopyBlock and StretchToDC ignore the clip. Horizontal and vertical lines become one-pixel boxes,
 * and other lines are plotted point by point.
 */
#include "dibsurface.h"

#include "rounding.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pirel35 {

Rect Rect::intersected(const Rect& o) const
{
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

bool CDibSurface::Create(int width, int height, const std::uint8_t* table)
{
    // An existing image is refused, so a change of size or table needs Release first.
    if (width <= 0 || height <= 0 || !table || isCreated())
        return false;
    image_ = gdi::IndexedImage(width, height, Table(table, gdi::IndexedImage::kTableBytes));
    // The clip starts as the whole image, which also replaces one left over from before a Release.
    clip_ = {0, 0, width, height};
    return isCreated();
}

void CDibSurface::Release() { image_ = gdi::IndexedImage(); }

void CDibSurface::FillBox(const Rect& r, int index)
{
    // The range check comes before the cast to a byte, which would turn 256 into 0.
    if (!isCreated() || index < 0 || index > 255)
        return;
    // SetClip stores whatever it is given, so the clip may reach past the image; the second
    // intersection is what keeps the writes inside the pixel memory.
    const Rect b = r.intersected(clip_).intersected({0, 0, width(), height()});
    if (b.isEmpty())
        return;
    if (b.right - b.left == 1) {
        // A column (the steep steps of a trace): a byte a row.
        std::uint8_t* p = image_.row(b.top) + b.left;
        for (int y = b.top; y < b.bottom; ++y, p += stride())
            *p = std::uint8_t(index);
        return;
    }
    for (int y = b.top; y < b.bottom; ++y)
        std::memset(image_.row(y) + b.left, index, std::size_t(b.right - b.left));
}

void CDibSurface::FrameBox(const Rect& rect, int index)
{
    // The cut comes before the edges are taken, so a side that lies outside the clip is drawn
    // along the clip's border instead of vanishing.
    const Rect r = rect.intersected(clip_);
    if (r.isEmpty())
        return;
    FillBox({r.left, r.top, r.right, r.top + 1}, index);
    FillBox({r.left, r.top, r.left + 1, r.bottom}, index);
    FillBox({r.left, r.bottom - 1, r.right, r.bottom}, index);
    // Right and bottom are exclusive, so the last column is right - 1 and the last row bottom - 1.
    FillBox({r.right - 1, r.top, r.right, r.bottom}, index);
}

void CDibSurface::PutPixel(int x, int y, int index)
{
    if (!isCreated() || index < 0 || index > 255)
        return;
    if (clip_.contains(x, y) && x >= 0 && y >= 0 && x < width() && y < height())
        image_.row(y)[x] = std::uint8_t(index);
}

void CDibSurface::DrawLine(int x1, int y1, int x2, int y2, int index)
{
    if (!isCreated() || index < 0 || index > 255)
        return;
    if (x1 == x2 && y1 == y2) {
        PutPixel(x1, y1, index);
        return;
    }
    if (x1 == x2) {
        // The end point belongs to the line but a box excludes its bottom, hence the + 1: rows 3
        // to 7 become the box 3..8.
        FillBox({x1, std::min(y1, y2), x1 + 1, std::max(y1, y2) + 1}, index);
        return;
    }
    if (y1 == y2) {
        FillBox({std::min(x1, x2), y1, std::max(x1, x2) + 1, y1 + 1}, index);
        return;
    }
    // The line's bounding box, already cut to clip and image, gives plot a single test that covers
    // both clipping and memory bounds.
    const Rect box = Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1}
                         .intersected(clip_)
                         .intersected({0, 0, width(), height()});
    if (box.isEmpty())
        return;
    bool drawn = false;
    // Returns false to stop the loop. Points before the line enters the box are skipped; once it
    // has left, a straight line cannot come back, so the rest need not be computed.
    auto plot = [&](int x, int y) {
        if (box.contains(x, y)) {
            image_.row(y)[x] = std::uint8_t(index);
            drawn = true;
            return true;
        }
        return !drawn; // the first point outside after the line entered ends it
    };
    // Stepping along the longer axis gives one pixel per step and leaves no gaps. Equal lengths
    // take this branch. Neither slope divides by zero, as vertical and horizontal lines have
    // returned above. From (0,0) to (4,2), m is 0.5 and b is 0, so x = 2 gives row 1.
    if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
        const float m = float(y2 - y1) / float(x2 - x1);
        const float b = float(y2) - float(x2) * m;
        const int step = x2 > x1 ? 1 : -1;
        for (int x = x1;; x += step) {
            if (!plot(x, RoundHalfAway(float(x) * m + b)))
                return;
            if (x == x2)
                break;
        }
    } else {
        const float m = float(x2 - x1) / float(y2 - y1);
        const float b = float(x2) - float(y2) * m;
        const int step = y2 > y1 ? 1 : -1;
        for (int y = y1;; y += step) {
            if (!plot(RoundHalfAway(float(y) * m + b), y))
                return;
            if (y == y2)
                break;
        }
    }
}

void CDibSurface::DrawDiamond(int x, int y)
{
    // Widths 1, 3, 5, 7 from row y - 3 down to the centre row; the second loop adds 5, 3, 1 below
    // it, so the centre row is drawn once. Each point goes through PutPixel, so a marker at the
    // border is cut, not refused.
    for (int k = 0; k <= 3; ++k)
        for (int c = x - k; c <= x + k; ++c)
            PutPixel(c, y - 3 + k, 5);
    for (int k = 0; k <= 2; ++k)
        for (int c = x - k; c <= x + k; ++c)
            PutPixel(c, y + 3 - k, 5);
}

void CDibSurface::CopyBlock(CDibSurface& dst, int dstX, int dstY, int srcX, int srcY, int w, int h) const
{
    if (!isCreated() || !dst.isCreated())
        return;
    Rect s{srcX, srcY, srcX + w, srcY + h};
    Rect d{dstX, dstY, dstX + w, dstY + h};
    // memcpy must not be given overlapping memory, so an overlapping copy within one surface is
    // refused.
    if (&dst == this && !s.intersected(d).isEmpty())
        return;
    // Whole surface to one of the same size: a single memcpy of all bytes instead of one per row.
    if (s == Rect{0, 0, width(), height()} && d == Rect{0, 0, dst.width(), dst.height()} &&
        width() == dst.width() && height() == dst.height()) {
        std::memcpy(dst.pixels(), pixels(), std::size_t(size()));
        return;
    }
    // Each block limited to its own surface, then both cut to the smaller.
    const Rect sl = s.intersected({0, 0, width(), height()});
    const Rect dl = d.intersected({0, 0, dst.width(), dst.height()});
    if (sl.isEmpty() || dl.isEmpty())
        return;
    const int cw = std::min(sl.right - sl.left, dl.right - dl.left);
    const int ch = std::min(sl.bottom - sl.top, dl.bottom - dl.top);
    std::uint8_t* to = dst.image_.row(dl.top) + dl.left;
    const std::uint8_t* from = image_.row(sl.top) + sl.left;
    // For a width of 20 the two words cover bytes 0..15 and 4..19. Below 16 the second would start
    // before the row's block, and above 32 a gap would stay between them, so both limits matter.
    if (cw >= 16 && cw <= 32) {
        // A narrow block (a band of a trace): each row as two words of 16
        // that overlap, not a call for each row.
        for (int row = 0; row < ch; ++row, to += dst.stride(), from += stride()) {
            std::memcpy(to, from, 16);
            std::memcpy(to + cw - 16, from + cw - 16, 16);
        }
        return;
    }
    for (int row = 0; row < ch; ++row, to += dst.stride(), from += stride())
        std::memcpy(to, from, std::size_t(cw));
}

void CDibSurface::StretchToDC(int srcX, int srcY, int srcW, int srcH, QPainter& dc, int dstX, int dstY, int dstW,
                              int dstH, const QRegion& within) const
{
    if (!isCreated())
        return;
    image_.stretchTo(dc, QRect(srcX, srcY, srcW, srcH), QRect(dstX, dstY, dstW, dstH), within);
}

} // namespace pirel35
