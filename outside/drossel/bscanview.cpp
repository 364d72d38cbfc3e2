/*
 * Turns a B-scan's stored samples into a coloured image and converts pixel positions to columns,
 * samples and depths. bscanImage picks a column and a sample for each pixel, optionally scales the
 * sample by the DAC curve, filters it and colours it through bscanColour. depthAt takes a row
 * through sampleAt, soundPathOf and depthOfPath in turn. Image and depth share sampleAt, so a
 * row's depth belongs to the sample drawn there.
 */
#include "bscanview.h"

#include <outside/drossel/interface/drossel.h>
#include <outside/volumeimaging/views.h>

#include <algorithm>
#include <cmath>

namespace drossel {

namespace {

// A sample's height on the instrument's screen, 0 ... its full height.
constexpr int kTop = volumeimaging::kFullHeight;

int lerp(int a, int b, int v) { return a + (b - a) * v / kTop; }

QRgb ramp(std::initializer_list<QRgb> stops, int value)
{
    // Evenly spaced stops from the screen's foot to its full height.
    const std::vector<QRgb> s(stops);
    const int n = int(s.size()) - 1;
    const int at = std::clamp(value, 0, kTop) * n;
    // At full height at / kTop equals n, so i is held at n - 1 and f becomes kTop, which gives
    // exactly the last stop.
    const int i = std::min(at / kTop, n - 1), f = (at - i * kTop);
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
    // The middle of the column's strip, so columnAt leads back to it: with 4 columns over 100
    // pixels, column 1 gives 37, and 37 * 4 / 100 is 1.
    return (2 * column + 1) * width / (2 * b.columns());
}

int sampleAt(const BScan& b, int y, int height)
{
    if (b.points <= 0 || height <= 0)
        return 0;
    return std::min(int(b.points) - 1, std::clamp(y, 0, height - 1) * int(b.points) / height);
}

float soundPathOf(const Geometry& g, const BScan& b, int sample)
{
    const float range = rawScanRange(g.weldThick, g.skipNo, g.probeAngle, g.aboveWeld != 0, g.topRoot, g.bottomRoot);
    return b.points > 0 ? range * float(sample) / float(b.points) : 0.0f;
}

float depthOfPath(const Geometry& g, float path)
{
    const double t = g.weldThick, down = path * rawBeamCos(g.probeAngle);
    const int legs = std::max<int>(g.skipNo, 0);
    // Written as negations so that a NaN is turned away too.
    if (!(t > 0) || !(down > 0))
        return 0;
    // Past the last leg's wall: on into the root bead or the cap.
    if (down >= legs * t)
        return float(legs % 2 != 0 ? down - (legs - 1) * t : legs * t - down);
    const int leg = int(std::floor(down / t));
    const double on = down - leg * t;
    // Odd legs run back up: t 10 and 13 down give 7.
    return float(leg % 2 != 0 ? t - on : on);
}

float depthAt(const Geometry& g, const BScan& b, int y, int height)
{
    return depthOfPath(g, soundPathOf(g, b, sampleAt(b, y, height)));
}

QImage bscanImage(const BScan& b, QSize size, const BScanLook& look)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    const int columns = b.columns();
    if (columns == 0 || b.points <= 0)
        return img;
    // -6 dB of full scale.
    const int floor = look.filtered ? int(std::lround(kTop * std::pow(10.0, kFilterOnLevel / 20))) : 0;
    const bool normalize = look.normalized && b.dac.size() == size_t(volumeimaging::kDacPoints);
    for (int x = 0; x < img.width(); ++x) {
        const int16_t* column = b.data.data() + size_t(columnAt(b, x, img.width())) * size_t(b.points);
        for (int y = 0; y < img.height(); ++y) {
            const int s = sampleAt(b, y, img.height());
            int v = std::clamp<int>(column[s], 0, kTop);
            if (normalize) {
                // A sample at the curve's height reads half scale, which the filter keeps.
                const int curve = std::max<int>(1, b.dac[size_t(s * volumeimaging::kDacPoints / b.points)]);
                // Uses the raw sample, not the clamped v, so one above full height still scales
                // correctly.
                v = int(std::clamp<long>(std::lround(double(column[s]) * kTop / (2.0 * curve)), 0, kTop));
            }
            // Applied after normalizing, so the threshold is then relative to the curve.
            if (v < floor)
                v = 0;
            img.setPixel(x, y, bscanColour(look.palette, v));
        }
    }
    return img;
}

} // namespace drossel
