// The polyline written straight into a picture against the raster painter's
// own stroke of it: pixel for pixel the same over traces like the A-scan's
// (a noisy base line, echoes, repeated points) and over wandering and
// scattered lines, and refused where the painter's rules would differ.
#include <outside/volumeimaging/polyline.h>
#include <outside/volumeimaging/views.h>

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace volumeimaging;

namespace {

// Opaque, and the same green that rgbOf makes of kTraceColour; strokePolyline refuses a
// translucent colour.
const QRgb kGreen = qRgb(0, 120, 0);

// The reference picture: white, with the line stroked by a plain one-pixel pen and no
// antialiasing, so it can be compared pixel for pixel.
QImage painted(QSize size, const std::vector<QPoint>& line, const QRect& clip)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setClipRect(clip);
    p.setPen(QColor(kGreen));
    p.drawPolyline(line.data(), int(line.size()));
    return img;
}

enum class Kind { Trace, Wandering, Scattered, AxisSteps };

// Makes 2 to 421 steps of the given kind, every point kept inside `area`, because strokePolyline
// refuses a line that leaves the picture.
std::vector<QPoint> line(Kind kind, std::mt19937& rng, const QRect& area)
{
    const int n = 2 + int(rng() % 420);
    std::vector<QPoint> pts;
    const auto inside = [&](QPoint q) {
        return QPoint(std::clamp(q.x(), area.left(), area.right()), std::clamp(q.y(), area.top(), area.bottom()));
    };
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case Kind::Trace: {
            // Mostly noise of 0 to 5, else an echo of up to 299, which is capped at 255 below.
            const int v = rng() % 100 < 85 ? int(rng() % 6) : int(rng() % 300);
            // The first point lies on the left edge and the last on the right; with more points
            // than columns, several share one. In an area 161 rows high, a value of 5 rises 5 *
            // 160 / 255 = 3 rows and 255 reaches the top row.
            pts.emplace_back(area.left() + i * (area.width() - 1) / (n - 1),
                             area.bottom() - std::min(v, 255) * (area.height() - 1) / 255);
            // A repeated point gives a segment of no length.
            if (rng() % 12 == 0)
                pts.push_back(pts.back());
            break;
        }
        case Kind::Wandering:
            pts.push_back(inside(pts.empty() ? area.center()
                                             : pts.back() + QPoint(int(rng() % 7) - 3, int(rng() % 7) - 3)));
            break;
        case Kind::Scattered:
            pts.emplace_back(area.left() + int(rng() % uint32_t(area.width())),
                             area.top() + int(rng() % uint32_t(area.height())));
            break;
        case Kind::AxisSteps: {
            // From -10 to 10; a 0, or a step clamped at the edge, repeats the point.
            const int d = int(rng() % 21) - 10;
            pts.push_back(inside(pts.empty() ? area.center() : pts.back() + (rng() % 2 ? QPoint(d, 0) : QPoint(0, d))));
            break;
        }
        }
    }
    return pts;
}

} // namespace

TEST(StrokePolyline, DrawsThePixelsThePainterDraws)
{
    // A fixed seed, so that a failing line comes up again at the same kind and number.
    std::mt19937 rng(2006);
    const QSize size(320, 200);
    for (const Kind kind : {Kind::Trace, Kind::Wandering, Kind::Scattered, Kind::AxisSteps}) {
        int compared = 0;
        for (int t = 0; t < 1500; ++t) {
            // At most column 309 and row 189, inside the 320 by 200 picture.
            const QRect area(int(rng() % 30), int(rng() % 30), 2 + int(rng() % 280), 2 + int(rng() % 160));
            const std::vector<QPoint> pts = line(kind, rng, area);
            // A line that ends where it began is refused, as the next test checks, so it cannot be
            // compared.
            if (pts.front() == pts.back())
                continue;
            // Clipped to the line's area, as a trace is, or to a part of it.
            const QRect clip = t % 4 == 0 ? area.adjusted(int(rng() % 20), 3, -int(rng() % 20), -3) : area;
            QImage own(size, QImage::Format_RGB32);
            own.fill(Qt::white);
            ASSERT_TRUE(strokePolyline(own, pts, kGreen, clip));
            ASSERT_EQ(own, painted(size, pts, clip)) << "kind " << int(kind) << ", line " << t;
            ++compared;
        }
        // Guards against the skipped lines leaving too little compared.
        EXPECT_GT(compared, 1000);
    }
}

TEST(StrokePolyline, LeavesToThePainterWhatItsRulesDoNotCover)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QImage before = img;
    // Each line breaks one rule, except the diagonal: it is acceptable in itself, so its refusals
    // below come from the colour and the picture's format.
    const std::vector<QPoint> closed{{2, 2}, {10, 4}, {2, 2}}, outside{{2, 2}, {25, 4}}, single{{3, 3}},
        diagonal{{2, 2}, {9, 9}};
    EXPECT_FALSE(strokePolyline(img, closed, kGreen, img.rect()));
    EXPECT_FALSE(strokePolyline(img, outside, kGreen, img.rect()));
    EXPECT_FALSE(strokePolyline(img, single, kGreen, img.rect()));
    EXPECT_FALSE(strokePolyline(img, diagonal, qRgba(0, 120, 0, 128), img.rect()));
    QImage indexed(20, 20, QImage::Format_Indexed8);
    EXPECT_FALSE(strokePolyline(indexed, diagonal, kGreen, indexed.rect()));
    // A refusal must leave the pixels untouched, since drawTrace then has the painter draw the
    // line over them.
    EXPECT_EQ(img, before);
}

// The A-scan view shown trace after trace, each over the pixels the last one
// left, and repainted only where either line lies, is what a painter draws.
TEST(TraceView, EachTraceOverTheLastEqualsTheViewDrawnAfresh)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        drawFrame(p, QRect(20, 30, 240, 130));
        // The grey band lies under the echo's path, so putting back white instead of the picture's
        // own pixels would show.
        p.fillRect(QRect(40, 100, 180, 20), QColor(235, 235, 235));
    }
    const QRect area(22, 32, 236, 126);
    TraceView view;
    QImage screen = picture;
    std::mt19937 rng(7);
    for (int t = 0; t < 60; ++t) {
        std::vector<int16_t> trace(400);
        for (size_t k = 0; k < trace.size(); ++k) {
            const int at = int(k) - t % 40; // a walking echo
            // Values of 0 to 4 all fall on the bottom row (4 * 125 / 511 = 0), while an echo of
            // 299 rises 73 rows, through the grey band.
            trace[k] = int16_t(at > 150 && at < 165 ? rng() % 300 : rng() % 5);
        }
        // Asked before show, while the view still holds the last trace; afterwards the old line's
        // pixels would be missed.
        const QRegion changed = view.changedBy(area, trace);
        // The version stays 1 because the picture never changes, so later traces restore only the
        // pixels under the last line.
        const QImage* shown = view.show(picture, 1, area, trace, kTraceColour);
        ASSERT_NE(shown, nullptr);
        {
            QPainter p(&screen);
            // The view's own origin is the area's top left corner, hence the shift of each source
            // rectangle.
            for (const QRect& r : changed)
                p.drawImage(r.topLeft(), *shown, r.translated(-area.topLeft()));
        }
        QImage drawn = picture;
        {
            QPainter p(&drawn);
            drawTrace(p, area, trace, kTraceColour);
        }
        // Fails if the region misses a changed pixel or the view restores one wrongly.
        ASSERT_EQ(screen, drawn) << "after trace " << t;
        int pixels = 0;
        for (const QRect& r : changed)
            pixels += r.width() * r.height();
        // Keeps the region from passing merely by covering everything.
        if (t > 0)
            EXPECT_LT(pixels, area.width() * area.height() / 2) << "after trace " << t;
        else
            EXPECT_EQ(changed, QRegion(area)) << "nothing shown yet: the whole view";
    }
    // Another area (the view laid out again) comes whole.
    const QRect moved = area.adjusted(0, 0, -1, -1);
    // The empty trace does not matter: a different area is answered before the trace is looked at.
    EXPECT_EQ(view.changedBy(moved, {}), QRegion(moved));
}
