#pragma once
// CDibSurface: an off-screen picture of palette indices that the control
// draws everything into, then copies or stretches onto its window. Drawing
// is limited to the clip rectangle; nothing allocates after Create.
#include <gdi/indexedimage.h>

#include <QRegion>

#include <cstdint>
#include <span>

class QPainter;

namespace pirel35 {

// left <= x < right, top <= y < bottom.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    Rect intersected(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class CDibSurface {
public:
    using Table = std::span<const std::uint8_t, gdi::IndexedImage::kTableBytes>;

    CDibSurface() = default;
    virtual ~CDibSurface() { Release(); }
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

    // False, and no change, for a size that is not positive, a missing table
    // or a surface that exists already.
    bool Create(int width, int height, const std::uint8_t* table);
    void Release();
    bool isCreated() const { return !image_.isNull(); }

    void SetClip(int left, int top, int right, int bottom) { clip_ = {left, top, right, bottom}; }
    Rect clip() const { return clip_; }

    void FillBox(const Rect& r, int index);
    void FrameBox(const Rect& r, int index);
    // Both end points included.
    void DrawLine(int x1, int y1, int x2, int y2, int index);
    void PutPixel(int x, int y, int index);
    // The 7-row marker centred on (x, y), in index 5.
    void DrawDiamond(int x, int y);
    void CopyBlock(CDibSurface& dst, int dstX, int dstY, int srcX, int srcY, int w, int h) const;
    // Shows a block of the surface in a rectangle of a window's painter, only
    // within the part a paint repaints.
    void StretchToDC(int srcX, int srcY, int srcW, int srcH, QPainter& dc, int dstX, int dstY, int dstW,
                     int dstH, const QRegion& within = QRegion(0, 0, 1 << 14, 1 << 14)) const;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int stride() const { return image_.stride(); }
    int size() const { return image_.byteCount(); }
    std::uint8_t* pixels() { return image_.bits(); }
    const std::uint8_t* pixels() const { return image_.bits(); }
    int pixel(int x, int y) const { return image_.row(y)[x]; }
    // Blue, green, red, reserved per index; written directly by the control.
    std::span<std::uint8_t, gdi::IndexedImage::kTableBytes> colorTable() { return image_.colorTable(); }
    std::span<const std::uint8_t, gdi::IndexedImage::kTableBytes> colorTable() const { return image_.colorTable(); }
    void setColor(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) { image_.setColor(index, r, g, b); }
    const gdi::IndexedImage& image() const { return image_; }

private:
    gdi::IndexedImage image_;
    Rect clip_;
};

} // namespace pirel35
