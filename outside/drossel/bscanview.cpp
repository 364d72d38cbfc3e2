#include "bscanview.h"

#include <algorithm>
#include <cmath>

namespace drossel {

namespace {

int lerp(int a, int b, int v) { return a + (b - a) * v / 255; }

QRgb ramp(std::initializer_list<QRgb> stops, int value)
{
    // Evenly spaced stops from value 0 to 255.
    const std::vector<QRgb> s(stops);
    const int n = int(s.size()) - 1;
    const int at = std::clamp(value, 0, 255) * n;
    const int i = std::min(at / 255, n - 1), f = (at - i * 255);
    const QRgb a = s[size_t(i)], b = s[size_t(i + 1)];
    return qRgb(lerp(qRed(a), qRed(b), f), lerp(qGreen(a), qGreen(b), f), lerp(qBlue(a), qBlue(b), f));
}

} // namespace

QRgb bscanColour(int16_t palette, int value)
{
    switch (palette) {
    case Pseudo2: return ramp({qRgb(255, 255, 255), qRgb(0, 160, 255), qRgb(0, 200, 0), qRgb(255, 0, 0)}, value);
    case Thermal: return ramp({qRgb(0, 0, 0), qRgb(200, 0, 0), qRgb(255, 220, 0), qRgb(255, 255, 255)}, value);
    case GrayScale: return ramp({qRgb(255, 255, 255), qRgb(0, 0, 0)}, value);
    default: return ramp({qRgb(0, 0, 128), qRgb(0, 200, 255), qRgb(255, 255, 0), qRgb(255, 0, 0)}, value);
    }
}

int columnAt(const BScan& b, int x, int width)
{
    if (b.columns() == 0 || width <= 0)
        return 0;
    return std::clamp(x * b.columns() / width, 0, b.columns() - 1);
}

int xOfColumn(const BScan& b, int column, int width)
{
    if (b.columns() == 0)
        return 0;
    return (2 * column + 1) * width / (2 * b.columns());
}

float depthAt(const Geometry& g, int y, int height)
{
    const float top = -std::max(g.topRoot, 0.0f), bottom = g.depthMax();
    return height <= 1 ? top : top + float(std::clamp(y, 0, height - 1)) / float(height - 1) * (bottom - top);
}

int yOfDepth(const Geometry& g, float depth, int height)
{
    const float top = -std::max(g.topRoot, 0.0f), bottom = g.depthMax();
    if (bottom <= top || height <= 1)
        return 0;
    return std::clamp(int(std::lround((depth - top) / (bottom - top) * float(height - 1))), 0, height - 1);
}

QImage bscanImage(const BScan& b, QSize size, const BScanLook& look)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    const int columns = b.columns();
    if (columns == 0 || b.points <= 0)
        return img;
    // -6 dB of full scale.
    const int floor = look.filtered ? int(std::lround(255 * std::pow(10.0, kFilterOnLevel / 20))) : 0;
    const bool normalize = look.normalized && b.dac.size() == size_t(volumeimaging::kDacPoints);
    for (int x = 0; x < img.width(); ++x) {
        const int16_t* column = b.data.data() + size_t(columnAt(b, x, img.width())) * size_t(b.points);
        for (int y = 0; y < img.height(); ++y) {
            const int s = std::min(int(b.points) - 1, y * int(b.points) / img.height());
            int v = std::clamp<int>(column[s], 0, 255);
            if (normalize) {
                const int curve = std::max<int>(1, b.dac[size_t(s * volumeimaging::kDacPoints / b.points)]);
                v = std::clamp(v * 128 / curve, 0, 255);
            }
            if (v < floor)
                v = 0;
            img.setPixel(x, y, bscanColour(look.palette, v));
        }
    }
    return img;
}

} // namespace drossel
