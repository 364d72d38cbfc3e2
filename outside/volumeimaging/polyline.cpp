#include "polyline.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace volumeimaging {

namespace {

// The way a segment's pixels run; a segment that turns back along the same
// axis caps the pixel they share.
enum Heading : int { NoHeading = 0, Down = 1, Up = 2, Rightward = 4, Leftward = 8 };
constexpr int kVertical = Down | Up, kHorizontal = Rightward | Leftward;
enum Cap : int { NoCap = 0, StartCap = 1, EndCap = 2 };

int swappedCaps(int caps) { return ((caps & StartCap) << 1) | ((caps & EndCap) >> 1); }

// num / den in 16.16 fixed point, truncated as integer division is (in 32
// bits while the shifted numerator fits).
int ratio(int num, int den)
{
    return std::abs(num) > 0x7fff ? int((int64_t(num) << 16) / den) : num * 65536 / den;
}

// The pen along a polyline: where the last segment ended and how it ran, so
// that the next one neither draws that pixel twice nor leaves a gap.
class Pen {
public:
    Pen(QImage& image, const QRect& clip, QRgb colour, std::pair<int, int>* columns)
        : bits_(reinterpret_cast<uint32_t*>(image.bits())), stride_(image.bytesPerLine() / 4), left_(clip.left()),
          top_(clip.top()), right_(clip.right()), bottom_(clip.bottom()), colour_(colour), columns_(columns)
    {
    }

    void segment(QPoint a, QPoint b, int caps);

private:
    template <bool Steep>
    void run(QPoint a, QPoint b, int caps);
    void plot(int x, int y) const
    {
        if (x < left_ || x > right_ || y < top_ || y > bottom_)
            return;
        bits_[qsizetype(y) * stride_ + x] = colour_;
        if (columns_) {
            std::pair<int, int>& c = columns_[x];
            c.first = std::min(c.first, y);
            c.second = std::max(c.second, y);
        }
    }

    uint32_t* bits_;
    qsizetype stride_;
    int left_, top_, right_, bottom_;
    uint32_t colour_;
    std::pair<int, int>* columns_;
    QPoint last_{INT_MIN, INT_MIN};
    int heading_ = NoHeading;
    bool lastAxisAligned_ = false;
};

void Pen::segment(QPoint a, QPoint b, int caps)
{
    if (std::abs(b.y() - a.y()) > std::abs(b.x() - a.x()))
        run<true>(a, b, caps);
    else if (a.x() != b.x())
        run<false>(a, b, caps);
    // else a single point: nothing drawn, nothing kept
}

// One segment stepped along its major axis (y when steep) in 26.6 fixed
// point, the minor coordinate in 16.16.
template <bool Steep>
void Pen::run(QPoint a, QPoint b, int caps)
{
    const auto major = [](QPoint p) { return Steep ? p.y() : p.x(); };
    const auto minorOf = [](QPoint p) { return Steep ? p.x() : p.y(); };
    const auto pixel = [](int along, int across) { return Steep ? QPoint(across, along) : QPoint(along, across); };

    int from = major(a) * 64, to = major(b) * 64;
    int across = minorOf(a) * 64, acrossTo = minorOf(b) * 64;
    int heading = Steep ? Down : Rightward;
    const bool backwards = from > to;
    if (backwards) {
        std::swap(from, to);
        std::swap(across, acrossTo);
        caps = swappedCaps(caps);
        heading = Steep ? Up : Leftward;
    }
    const int slope = ratio(acrossTo - across, to - from);
    int minor = across * 1024;
    if ((heading_ ^ (Steep ? kVertical : kHorizontal)) == heading)
        caps |= backwards ? EndCap : StartCap;
    if (caps & StartCap) {
        from -= 32;
        minor -= slope >> 1;
    }
    if (caps & EndCap)
        to += 32;
    int at = (from + 32) >> 6, end = (to + 32) >> 6;
    // A start cap that moved the first pixel off the one the last segment ended beside moves it back.
    if ((caps & StartCap) && major(last_) == at + 1)
        ++at;
    if (at == end)
        return;
    minor += ((at * 64) + (slope > 0 ? 32 : 0) - from) * slope >> 6;

    QPoint first = pixel(at, minor >> 16);
    QPoint lastHere = pixel(end - 1, (minor + (end - at - 1) * slope) >> 16);
    if (backwards)
        std::swap(first, lastHere);
    const bool axisAligned = std::abs(slope) < (1 << 14);
    if (last_.x() > INT_MIN) {
        const int gapX = std::abs(last_.x() - first.x()), gapY = std::abs(last_.y() - first.y());
        if (first == last_) {
            // The pixel the last segment drew.
            if (backwards)
                --end;
            else {
                ++at;
                minor += slope;
            }
        } else if (heading_ != heading
                   && ((axisAligned && lastAxisAligned_ && gapX != 0 && gapY != 0) || gapX > 1 || gapY > 1)) {
            // A pixel missing at the turn.
            if (backwards)
                ++end;
            else {
                --at;
                minor -= slope;
            }
        } else if (heading_ == heading && gapX <= 1 && gapY > 1) {
            minor += slope >> 1;
            const int endMinor = backwards ? minor >> 16 : (minor + (end - at - 1) * slope) >> 16;
            lastHere = Steep ? QPoint(endMinor, lastHere.y()) : QPoint(lastHere.x(), endMinor);
        }
    }
    heading_ = heading;
    lastAxisAligned_ = axisAligned;
    // At least one pixel, also where the end moved onto the start.
    do {
        if constexpr (Steep)
            plot(minor >> 16, at);
        else
            plot(at, minor >> 16);
        minor += slope;
    } while (++at < end);
    last_ = lastHere;
}

} // namespace

bool strokePolyline(QImage& image, std::span<const QPoint> points, QRgb colour, const QRect& clip,
                    std::vector<std::pair<int, int>>* columns)
{
    const QImage::Format f = image.format();
    if (points.size() < 2 || points.front() == points.back() || qAlpha(colour) != 255
        || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QRect inside = image.rect();
    const int w = image.width(), h = image.height();
    if (!std::all_of(points.begin(), points.end(),
                     [w, h](QPoint p) { return p.x() >= 0 && p.x() < w && p.y() >= 0 && p.y() < h; }))
        return false;
    if (columns && columns->size() < size_t(w))
        return false;
    Pen pen(image, clip & inside, colour, columns ? columns->data() : nullptr);
    int caps = StartCap;
    for (size_t i = 1; i < points.size(); ++i) {
        if (i + 1 == points.size())
            caps |= EndCap;
        pen.segment(points[i - 1], points[i], caps);
        caps = NoCap;
    }
    return true;
}

} // namespace volumeimaging
