/*
 * Turns one stored A-scan into four short texts and paints them. computeReadouts searches the gate
 * for the first threshold crossing and the peak, then converts them to depth, distance, amplitude
 * and curve difference. labelLayout decides which of these texts appear and where, and
 * drawReadouts paints them into any painter. CReadoutLabel fixes its layout when constructed and
 * afterwards only takes new texts.
 */
#include "readout.h"


#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace zunder35 {

namespace {
const QString kNA = QStringLiteral(": N/A");
} // namespace

Readouts computeReadouts(const ReadoutInput& in)
{
    // This return must come first: with no samples P - 1 would be -1, and the clamps below would
    // get an upper bound under their lower one.
    if (in.samples.empty())
        return {kNA, kNA, kNA, kNA};
    const int P = int(in.samples.size());
    // The gate's 200 positions, 0 to 199, are spread over the sample indices. With 400 samples,
    // start 0 and width 200 give i0 = 0 and i1 = 399. Both ends are inclusive.
    const int i0 = std::clamp(rnd(double(P - 1) * in.start / 199), 0, P - 1);
    const int i1 = std::clamp(rnd(double(in.width + in.start - 1) * (P - 1) / 199), 0, P - 1);
    int crossing = -1, peakIndex = -1, h = 0;
    auto s = [&](int i) { return int(in.samples[size_t(i)]); };
    if (!in.rf) {
        int peak = 0;
        for (int i = i0; i <= i1; ++i) {
            if (crossing < 0 && s(i) >= in.threshold)
                crossing = i;
            if (s(i) > peak)
                peak = s(i), peakIndex = i;
        }
        // h is the echo height on a scale where 511 is 100 %. The value 1023 is a mark for an echo
        // beyond the scale, which the amplitude text shows as > 200%.
        h = peak >= 1022 ? 1023 : peak;
    } else if (in.threshold < 512) {
        // An RF signal swings around the middle of the sample range, so a threshold below 512
        // looks for the lowest sample. A peak of 255 gives h = 512, shown as 100%. If no sample
        // lies below 512, h is -2 and peakIndex stays -1.
        int peak = 512;
        for (int i = i0; i <= i1; ++i) {
            if (crossing < 0 && s(i) <= in.threshold)
                crossing = i;
            if (s(i) < peak)
                peak = s(i), peakIndex = i;
        }
        h = peak == 0 ? 1023 : (511 - peak) * 2;
    } else {
        int peak = 512;
        for (int i = i0; i <= i1; ++i) {
            if (crossing < 0 && s(i) >= in.threshold)
                crossing = i;
            if (s(i) > peak)
                peak = s(i), peakIndex = i;
        }
        h = peak >= 1022 ? 1023 : 2 * peak - 1022;
    }

    Readouts r;
    const ScanGeometry& g = in.geometry;
    const bool mm = g.unit == 0;
    const double T = g.thickness;
    if (crossing < 0) {
        // Only the position texts depend on a crossing; the amplitude and the curve difference are
        // still worked out from the peak.
        r.depth = r.distance = QStringLiteral(" < Thr");
    } else {
        double depth = 0, distance = 0;
        if (g.angle != 0) {
            const double a = g.angle * 3.1415926 / 180;
            // u is the length of one leg through the thickness and v the sound path up to the
            // crossing, over skip + 1 legs. On odd legs the beam travels back up, so the depth is
            // mirrored. Thickness 10 mm, angle 60, skip 1 and crossing 300 of 401 samples give u =
            // 20, v = 30 and n = 1, hence depth 5.00mm and distance 26.0mm.
            const double u = T / std::cos(a);
            const double v = P > 1 ? u * (g.skip + 1) * crossing / (P - 1) : 0;
            const int n = int(v / u);
            depth = std::cos(a) * (v - u * n);
            if (n % 2 == 1)
                depth = T - depth;
            distance = std::sin(a) * v;
        } else {
            depth = P > 1 ? crossing * T / (P - 1) : 0;
        }
        const char* df = mm ? (T > 10 ? " = %03.1fmm" : " = %04.2fmm") : (T > 0.5 ? " = %04.2fin" : " = %05.3fin");
        r.depth = QString::asprintf(df, depth);
        r.distance = QString::asprintf(mm ? " = %03.1fmm" : " = %04.2fin", distance);
    }
    r.amplitude = h == 1023 ? QStringLiteral(" > 200%") : QString::asprintf(" = %d%%", rnd(h * 200.0 / 1022));
    if (in.curveMode != 0) {
        // Without a peak the gate's first sample stands for it.
        const int at = peakIndex >= 0 ? peakIndex : i0;
        // The sample index is stretched over the curve's 400 points, so the last sample meets
        // point 399; a non-empty curve must therefore hold all 400.
        const int d = in.curve.empty() ? 0 : in.curve[size_t(P > 1 ? rnd(at * 399.0 / (P - 1)) : 0)];
        // Both values must be above zero for the logarithm. h = 1000 against a curve value of 500
        // gives 6.0 dB.
        r.dac = (h <= 0 || d <= 0) ? kNA : QString::asprintf(" = %03.1f dB", 20 * std::log10(double(h) / d));
    } else {
        r.dac = kNA;
    }
    return r;
}

std::vector<ReadoutCell> labelLayout(QSize size, bool straight, bool dac)
{
    const int w = size.width(), h = size.height();
    // The right and bottom cells take the odd pixel, so the four cells cover the whole size. The
    // field numbers set below must match the choice made in drawReadouts.
    const QRect tl(0, 0, w / 2, h / 2), tr(w / 2, 0, w - w / 2, h / 2);
    const QRect bl(0, h / 2, w / 2, h - h / 2), br(w / 2, h / 2, w - w / 2, h - h / 2);
    const ReadoutCell t{QStringLiteral("t"), false, 0, {}}, a{QStringLiteral("a"), false, 1, {}};
    const ReadoutCell H{QStringLiteral("H"), false, 2, {}}, vc{QStringLiteral("VC"), true, 3, {}};
    auto at = [](ReadoutCell c, QRect r) {
        c.cell = r;
        return c;
    };
    if (!straight && !dac)
        return {at(t, tl), at(a, tr), at(H, bl)};
    if (!straight)
        return {at(t, tl), at(a, tr), at(H, bl), at(vc, br)};
    if (dac)
        return {at(t, tl), at(H, tr), at(vc, bl)};
    return {at(t, QRect(0, 0, w / 2, h)), at(H, QRect(w / 2, 0, w - w / 2, h))};
}

void drawReadouts(QPainter& p, const std::vector<ReadoutCell>& cells, const Readouts& r, const gdi::FontDesc& text,
                  const gdi::FontDesc& symbol)
{
    const QFont tf = gdi::toQFont(text, 96), sf = gdi::toQFont(symbol, 96);
    const QFontMetrics tm(tf), sm(sf);
    for (const ReadoutCell& c : cells) {
        int x = c.cell.left() + 5;
        // The baseline comes from the text font alone, so the delta and the caption after it stand
        // on one line.
        const int base = c.cell.top() + (c.cell.height() - tm.height()) / 2 + tm.ascent();
        if (c.delta) {
            p.setFont(sf);
            const QString d = gdi::displayText(symbol, QStringLiteral("D"));
            p.drawText(x, base, d);
            x += sm.horizontalAdvance(d);
        }
        p.setFont(tf);
        const QString value = c.field == 0 ? r.depth : c.field == 1 ? r.distance : c.field == 2 ? r.amplitude : r.dac;
        const QString all = c.caption + value;
        p.drawText(x, base, all);
    }
}

CReadoutLabel::CReadoutLabel(QWidget* parent, QRect rect, bool straight, bool dac, const gdi::FontDesc& text,
                             const gdi::FontDesc& symbol)
    : QWidget(parent), text_(text), symbol_(symbol)
{
    setProperty("controlId", kLabelId);
    // Qt does not clear the background with this attribute set, so paintEvent has to fill the
    // whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(rect);
    // The sunken edge takes two pixels on each side.
    cells_ = labelLayout(rect.size() - QSize(4, 4), straight, dac);
    // The layout starts at 0, 0; the shift moves it inside the edge.
    for (ReadoutCell& c : cells_)
        c.cell.translate(2, 2);
    show();
}

void CReadoutLabel::SetTexts(const Readouts& r)
{
    texts_ = r;
    // repaint draws before it returns, so new texts show even while the caller keeps the event
    // loop busy.
    repaint();
}

void CReadoutLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.setPen(QColor(0, 255, 0));
    drawReadouts(p, cells_, texts_, text_, symbol_);
}

} // namespace zunder35

#include "moc_readout.cpp"
