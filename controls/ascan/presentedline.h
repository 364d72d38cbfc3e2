#pragma once
// A line presented a trace at a time over a background that stays: the rows
// each band of columns reaches, so that a new trace repaints only the bands'
// rows where the line shown before or the new one lies, and all of it when
// the background was drawn again between the two.
#include <gdi/bandregion.h>

#include <QRect>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace pirel35 {

class PresentedLine {
public:
    // Bands of 25 columns: a few rectangles a repaint, each fitting its line.
    static constexpr int kBand = 25, kBands = 16;

    // A line over `rows` rows of `width` columns (at most kBands bands).
    PresentedLine(int width, int rows) : width_(width), rows_(rows), bands_((width + kBand - 1) / kBand) {}

    // A new line begins.
    void begin() { next_.fill({int16_t(rows_), int16_t(-1)}); }
    // The box between two corners, in any order, is drawn on (clipped to the
    // line's rows and columns).
    void reach(int x1, int y1, int x2, int y2)
    {
        const int top = std::max(0, std::min(y1, y2)), bottom = std::min(rows_ - 1, std::max(y1, y2));
        if (top > bottom)
            return;
        const int first = std::clamp(std::min(x1, x2), 0, width_ - 1) / kBand;
        const int last = std::clamp(std::max(x1, x2), 0, width_ - 1) / kBand;
        for (int band = first; band <= last; ++band) {
            auto& r = next_[size_t(band)];
            r = {int16_t(std::min<int>(r.first, top)), int16_t(std::max<int>(r.second, bottom))};
        }
    }
    // The line is complete, over the background of draw number `background`.
    void end(uint64_t background)
    {
        if (shown_ && background == background_) {
            std::array<gdi::ColumnBand, kBands> reached;
            for (int band = 0; band < bands_; ++band)
                reached[size_t(band)] = {band * kBand, band * kBand + kBand - 1,
                                         std::min(next_[size_t(band)].first, line_[size_t(band)].first),
                                         std::max(next_[size_t(band)].second, line_[size_t(band)].second)};
            const QRegion bands = gdi::bandRegion(std::span(reached.data(), size_t(bands_)), QRect(0, 0, width_, rows_));
            if (changed_.isEmpty())
                changed_ = bands;
            else
                changed_ += bands;
        } else {
            all_ = true;
        }
        line_ = next_;
        shown_ = true;
        kept_ = true;
        background_ = background;
    }
    // Everything changed (a picture drawn by other means).
    void changeAll()
    {
        all_ = true;
        kept_ = false;
    }
    // When the picture holds the line shown last over the background of draw
    // number `background` and nothing else, calls box(left, right, top,
    // bottom) (right one past the last column) for the rows each band of that
    // line reached, all a new line needs of the background; else false, and
    // the whole picture is to be taken from the background.
    template <class Box>
    bool eachBoxShown(uint64_t background, Box box) const
    {
        if (!shown_ || !kept_ || background != background_)
            return false;
        for (int band = 0; band < bands_; ++band)
            if (const auto [top, bottom] = line_[size_t(band)]; top <= bottom)
                box(band * kBand, std::min(width_, band * kBand + kBand), int(top), int(bottom));
        return true;
    }
    // What the lines presented since the last call changed; `all` when the
    // whole picture did.
    QRegion takeChanged(bool& all)
    {
        all = std::exchange(all_, false);
        return std::exchange(changed_, QRegion());
    }

private:
    int width_, rows_, bands_;
    std::array<std::pair<int16_t, int16_t>, kBands> line_{}, next_{};
    bool shown_ = false, kept_ = false;
    uint64_t background_ = 0;
    QRegion changed_;
    bool all_ = true;
};

} // namespace pirel35
