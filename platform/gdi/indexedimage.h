#pragma once
// An 8-bit image whose bytes index a 256-entry colour table: the off-screen
// picture of the A-scan display. Rows are stored top row first, each padded to
// a multiple of 4 bytes. The colour table is kept as 256 entries of blue,
// green, red, reserved, so that rewriting an entry recolours every pixel of
// that index at the next draw, without touching the pixels.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace gdi {

class IndexedImage {
public:
    static constexpr int kColors = 256;
    static constexpr int kTableBytes = kColors * 4;

    IndexedImage() = default;
    // Pixels all index 0. An empty image for a size that is not positive.
    IndexedImage(int width, int height, std::span<const std::uint8_t, kTableBytes> table);

    bool isNull() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes per row: the width rounded up to a multiple of 4.
    int stride() const { return stride_; }
    // Bytes of pixels: stride x height.
    int byteCount() const { return int(pixels_.size()); }

    std::uint8_t* bits() { return pixels_.data(); }
    const std::uint8_t* bits() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * stride_; }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * stride_; }

    // Blue, green, red, reserved for each index.
    std::span<std::uint8_t, kTableBytes> colorTable() { return table_; }
    std::span<const std::uint8_t, kTableBytes> colorTable() const { return table_; }
    void setColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // An indexed QImage over these pixels (no copy; valid while this image
    // lives and keeps its size) with the present colour table.
    QImage view() const;
    // Shows the source block, limited to the image, in dest of the painter,
    // scaled without smoothing. A block cut at the image's edge shrinks the
    // destination in proportion (halves away from zero); the top-left stays.
    // The block is looked up into a true-colour buffer that the image keeps,
    // so a live display repaints without allocating, and the same block shown
    // again under the same colour table looks up only the pixels that changed
    // since; call it from one thread at a time (the window's).
    void stretchTo(QPainter& painter, QRect source, QRect dest) const;
    // The same, drawing only what lies in `within` (the part a paint
    // repaints), in rectangles of whole runs of columns, each under a clip of
    // its own: the painter copies far slower under a clip of many rectangles,
    // and each clip costs it a region of its own. A painter without a clip
    // of its own is left without one.
    void stretchTo(QPainter& painter, QRect source, QRect dest, const QRegion& within) const;

private:
    // Entry index of the table as 0xffRRGGBB.
    std::uint32_t rgb(int index) const
    {
        const std::uint8_t* e = table_.data() + index * 4;
        return 0xff000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
    }

    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::array<std::uint8_t, kTableBytes> table_{};
    // Looks up the pixels of `part` (in the block shown last) whose index
    // changed since they were last looked up.
    void lookUpChanged(const QRect& part) const;

    // The block as last shown, 0xffRRGGBB row by row, with the indices, the
    // place and the table it was looked up from, and a picture over it for
    // the painter.
    mutable std::vector<std::uint32_t> shown_;
    mutable std::vector<std::uint8_t> shownIndices_;
    mutable QRect shownBlock_;
    mutable std::array<std::uint8_t, kTableBytes> shownTable_{};
    mutable std::array<std::uint32_t, kColors> shownColours_{};
    mutable QImage shownImage_;
    // The rectangles a paint of part draws, and the columns they begin and end at.
    mutable std::vector<QRect> pieces_;
    mutable std::vector<int> edges_;
};

} // namespace gdi
