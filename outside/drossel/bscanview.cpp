#include "bscanview.h"

#include <algorithm>

namespace drossel {

QImage bscanImage(const BScan& b, QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    const int columns = b.columns();
    if (columns == 0 || b.points <= 0)
        return img;
    // Each pixel shows the sample it falls on; the picture is the B-scan stretched or squeezed to its size.
    for (int x = 0; x < img.width(); ++x) {
        const int c = std::min(columns - 1, x * columns / img.width());
        const int16_t* column = b.data.data() + size_t(c) * size_t(b.points);
        for (int y = 0; y < img.height(); ++y) {
            const int s = std::min(int(b.points) - 1, y * int(b.points) / img.height());
            const int v = 255 - std::clamp<int>(column[s], 0, 255);
            img.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return img;
}

} // namespace drossel
