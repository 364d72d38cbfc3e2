#include "gdi/indexedimage.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace gdi {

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
    if (isNull() || source.width() <= 0 || source.height() <= 0)
        return;
    const QRect limited = source & QRect(0, 0, width_, height_);
    if (limited.isEmpty())
        return;
    if (limited.size() != source.size()) {
        dest.setWidth(int(std::lround(double(dest.width()) * limited.width() / source.width())));
        dest.setHeight(int(std::lround(double(dest.height()) * limited.height() / source.height())));
    }
    // Looking the block up here, once, keeps the painter from converting the
    // whole indexed image (on worker threads, into a new buffer) at every paint.
    std::array<std::uint32_t, kColors> colours;
    for (int i = 0; i < kColors; ++i)
        colours[std::size_t(i)] = rgb(i);
    const int w = limited.width(), h = limited.height();
    shown_.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = row(limited.top() + y) + limited.left();
        std::uint32_t* out = shown_.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = colours[in[x]];
    }
    const QImage block(reinterpret_cast<const uchar*>(shown_.data()), w, h, w * 4, QImage::Format_RGB32);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(dest, block);
    painter.restore();
}

} // namespace gdi
