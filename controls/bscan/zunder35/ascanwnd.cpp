/*
 * Draws one A-scan as an indexed picture in three stages, each starting as a copy of the one
 * before: grid_ holds the frame, ticks and DAC curves, work_ adds the trace and display_ adds the
 * gate. A change redraws from its own stage on, so SetDac runs all three, ShowAScan the last two
 * and SetGate only the last. Both SetDac and SetGate set rf_, which picks the vertical scale that
 * ShowAScan uses. Painting and the black-on-white picture read display_ alone.
 */
#include "ascanwnd.h"

#include "geometry.h"


#include <QPainter>
#include <cmath>

namespace zunder35 {

AScanBuffer::AScanBuffer() = default;

// The clip test is also the only bounds check before the write, so a clip area must never reach
// beyond the 200 x 160 buffer.
void AScanBuffer::plot(int x, int y, uint8_t index)
{
    if (clip_.contains(x, y))
        pixels_[size_t(y * kAScanWidth + x)] = index;
}

void AScanBuffer::line(float x0, float y0, float x1, float y1, uint8_t index)
{
    const float dx = x1 - x0, dy = y1 - y0;
    if (std::fabs(dx) >= std::fabs(dy)) {
        // Sorting the ends lets callers pass them in either order, as the right-hand ticks do with
        // 199 to 196.
        const int a = rnd(std::min(x0, x1)), b = rnd(std::max(x0, x1));
        for (int x = a; x <= b; ++x) {
            // dx can be 0 here only when dy is 0 too, since the longer axis was chosen; the test
            // avoids 0 / 0 and the line becomes a single point.
            const float y = dx == 0 ? y0 : y0 + (float(x) - x0) * dy / dx;
            plot(x, rnd(y), index);
        }
    } else {
        const int a = rnd(std::min(y0, y1)), b = rnd(std::max(y0, y1));
        for (int y = a; y <= b; ++y) {
            const float x = x0 + (float(y) - y0) * dx / dy;
            plot(rnd(x), y, index);
        }
    }
}

CAScanWnd::CAScanWnd(QWidget* parent, int x, int y, bool visible) : QWidget(parent)
{
    setObjectName(QStringLiteral("AScanWnd"));
    setProperty("controlId", kAScanWndId);
    // Qt does not erase the background first, so paintEvent has to cover the whole widget; it does
    // because the widget has exactly the size of the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(x, y, kAScanWidth, kAScanHeight);
    palette_.fill(qRgb(0, 0, 0));
    palette_[1] = qRgb(0, 255, 0);
    palette_[2] = qRgb(0, 128, 255);
    palette_[3] = qRgb(0, 176, 0);
    palette_[4] = qRgb(255, 0, 0);
    palette_[5] = qRgb(0, 0, 255);
    palette_[6] = qRgb(255, 255, 255);
    palette_[7] = qRgb(255, 0, 255);
    DrawGrid();
    work_ = grid_;
    display_ = grid_;
    setVisible(visible);
}

void CAScanWnd::DrawGrid()
{
    AScanBuffer& g = grid_;
    g.setClip({0, 0, kAScanWidth, kAScanHeight});
    g.fill(0);
    g.line(0, 0, 199, 0, 1);
    g.line(199, 0, 199, 149, 1);
    g.line(199, 149, 0, 149, 1);
    g.line(0, 0, 0, 149, 1);
    for (int i = 1; i <= 9; ++i) {
        const int x = rnd(i * 199 * 0.1);
        for (int j = 1; j <= 9; ++j) {
            const int y = rnd(j * 149 * 0.1);
            g.line(float(x - 2), float(y), float(x + 2), float(y), 3);
            g.line(float(x), float(y - 2), float(x), float(y + 2), 3);
        }
        g.line(float(x), 0, float(x), 3, 3);
    }
    for (int j = 1; j <= 9; ++j) {
        const int y = rnd(j * 149 * 0.1);
        g.line(0, float(y), 3, float(y), 3);
        g.line(199, float(y), 196, float(y), 3);
    }
    // The scale ticks reach into the rows below 149. The trace and the gate are clipped to the 150
    // graph rows and so cannot overwrite those parts.
    for (int v = 4; v <= 196; v += 4) {
        const int x = rnd(v * 199 * 0.005);
        // Multiples of 40 are tested first because they are multiples of 20 as well: v = 40 gives
        // rows 147 to 154, v = 20 gives 148 to 152 and v = 4 gives 149 to 151.
        const int from = v % 40 == 0 ? 147 : v % 20 == 0 ? 148 : 149;
        const int to = v % 40 == 0 ? 154 : v % 20 == 0 ? 152 : 151;
        g.line(float(x), float(from), float(x), float(to), 3);
    }
}

// A curve on the rectified scale, clipped to 0..511: where it leaves the
// range the line runs to the edge at the crossing and resumes where it
// comes back.
void CAScanWnd::DrawCurve(std::span<const int16_t> points, uint8_t index)
{
    auto row = [](double v) { return float(149 - v * 149 / 511); };
    // Two points share a pixel column, so 400 points fill columns 0 to 199. Value 0 lies on row
    // 149 and 511 on row 0.
    for (size_t i = 1; i < points.size(); ++i) {
        double v0 = points[i - 1], v1 = points[i];
        double x0 = double((i - 1) / 2), x1 = double(i / 2);
        if ((v0 < 0 && v1 < 0) || (v0 > 511 && v1 > 511))
            continue;
        // Moves an end that is out of range along the segment to the limit it crosses. From 500 at
        // x = 0 to 522 at x = 1 the second end becomes 511 at x = 0.5. The divisor cannot be 0,
        // because segments wholly beyond one limit were skipped above.
        auto cut = [&](double& va, double& xa, double vb, double xb) {
            const double edge = va < 0 ? 0 : 511;
            if (va < 0 || va > 511) {
                xa = xa + (xb - xa) * (edge - va) / (vb - va);
                va = edge;
            }
        };
        cut(v0, x0, v1, x1);
        cut(v1, x1, v0, x0);
        grid_.line(float(x0), row(v0), float(x1), row(v1), index);
    }
}

void CAScanWnd::SetDac(std::span<const int16_t> curve, bool rf, const std::array<float, 3>& offsets)
{
    hasCurve_ = !curve.empty();
    rf_ = rf;
    offsets_ = offsets;
    // Redrawing the grid wipes the curves of the previous call, which share its buffer.
    DrawGrid();
    if (hasCurve_) {
        std::copy_n(curve.begin(), std::min<size_t>(curve.size(), 400), curve_.begin());
        DrawCurve(curve_, 4);
        std::array<int16_t, 400> derived{};
        // For RF the curve is mirrored about the middle at half height: a point of 200 gives 356
        // and 156. This matches the RF trace, where a sample 100 away from 511 lies at the same
        // height.
        if (rf) {
            for (size_t i = 0; i < 400; ++i)
                derived[i] = int16_t(rnd(256 + curve_[i] / 2.0));
            DrawCurve(derived, 5);
            for (size_t i = 0; i < 400; ++i)
                derived[i] = int16_t(rnd(256 - curve_[i] / 2.0));
            DrawCurve(derived, 6);
        } else {
            for (int k = 0; k < 3; ++k) {
                // An offset of 0 dB would only draw the main curve again. Otherwise the factor is
                // 10^(dB / 20), so 6 dB nearly doubles each point.
                if (offsets[size_t(k)] == 0)
                    continue;
                const double f = std::pow(10.0, offsets[size_t(k)] / 20.0);
                for (size_t i = 0; i < 400; ++i)
                    derived[i] = int16_t(std::clamp(rnd(curve_[i] * f), -32768, 32767));
                DrawCurve(derived, uint8_t(5 + k));
            }
        }
    }
    ShowAScan(hasTrace_ ? std::span<const int16_t>(shown_) : std::span<const int16_t>());
}

void CAScanWnd::SetGate(int start, int width, int threshold, bool rf)
{
    gateStart_ = start;
    gateWidth_ = width;
    gateThreshold_ = threshold;
    rf_ = rf;
    // RF thresholds run from -100 to 100 over the graph height, rectified ones from 0 to 100. A
    // threshold of 40 lies near row 45 in RF and near row 89 rectified.
    thresholdRow_ = rf ? rnd(149 - (threshold + 100) * 149 * 0.005) : rnd(149 - threshold * 1.49);
    ComposeDisplay();
}

void CAScanWnd::ShowAScan(std::span<const int16_t> v)
{
    shown_.assign(v.begin(), v.end());
    hasTrace_ = !v.empty();
    work_ = grid_;
    work_.setClip({0, 0, kAScanWidth, kAScanGraphRows});
    const size_t n = v.size();
    // An RF sample of 511 lies on row 74, and about 256 to either side reaches the edge of the
    // graph; the clip area cuts off what goes beyond. Rectified samples use 0 to 511 for the full
    // height.
    auto row = [&](int s) {
        return float(rf_ ? rnd(74 - (s - 511) * 149.0 / 512) : rnd(149 - s * 149.0 / 511));
    };
    // A single sample has no neighbour and would make n - 1 zero below, so it becomes a level
    // line. An empty trace draws nothing and leaves the plain grid.
    if (n == 1) {
        work_.line(0, row(v[0]), 199, row(v[0]), 1);
    } else {
        for (size_t i = 1; i < n; ++i)
            work_.line(float(rnd((i - 1) * 199.0 / (n - 1))), row(v[i - 1]), float(rnd(i * 199.0 / (n - 1))),
                       row(v[i]), 1);
    }
    work_.setClip({0, 0, kAScanWidth, kAScanHeight});
    ComposeDisplay();
}

void CAScanWnd::ComposeDisplay()
{
    display_ = work_;
    // A negative start, the initial state, means no gate.
    if (gateStart_ >= 0) {
        display_.setClip({0, 0, kAScanWidth, kAScanGraphRows});
        // The end column is inclusive: start 20 and width 30 cover columns 20 to 49. The bar is
        // two rows thick and each end mark two columns wide.
        const int b = thresholdRow_, s = gateStart_, e = gateStart_ + gateWidth_ - 1;
        display_.line(float(s), float(b), float(e), float(b), 4);
        display_.line(float(s), float(b - 1), float(e), float(b - 1), 4);
        for (int x : {s, s + 1, e - 1, e})
            display_.line(float(x), float(b - 3), float(x), float(b + 2), 4);
        display_.setClip({0, 0, kAScanWidth, kAScanHeight});
    }
    update();
}

QImage CAScanWnd::image(const std::array<QRgb, 256>& palette) const
{
    // QImage only wraps the buffer here, so the deep copy returned is what lets the picture
    // outlive later changes to display_. The stride is passed because the rows are packed without
    // padding.
    QImage img(display_.pixels().data(), kAScanWidth, kAScanHeight, kAScanWidth, QImage::Format_Indexed8);
    img.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    return img.copy();
}

void CAScanWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image(palette_));
}

void CAScanWnd::DrawBlackOnWhite(QPainter& p, int x, int y) const
{
    std::array<QRgb, 256> bw;
    bw.fill(qRgb(0, 0, 0));
    bw[0] = qRgb(255, 255, 255);
    p.drawImage(x, y, image(bw));
}

} // namespace zunder35

#include "moc_ascanwnd.cpp"
