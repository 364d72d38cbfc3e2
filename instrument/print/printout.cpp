/*
 * Draws captured instrument data on the printer in millimetres: a graph at the top and a
 * two-column setup list below it. Run is the entry: PrintAScanPage draws the frame, then either
 * the spectrum or the trace with gates, curves and measured values, and leaves in m_listTop the
 * height where the list may start. PrintSetupList begins there and ends the document, so it has to
 * come last. The methods share the printer's current position, font and draw width, so each
 * depends on what the one before it left behind.
 */
#include "printout.h"
#include "markicons.h"

#include "../prmodule.h"

#include <forms/form.h>
#include <print/printer.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <algorithm>
#include <cmath>

namespace dravik36 {

namespace {

using gdi::LineShape;
using gdi::PrintEnd;
using gdi::Pt;
using gdi::Step;

const QString kTimes = QStringLiteral("Times New Roman");
const QString kSymbol = QStringLiteral("Symbol");

// Frame of the A-scan or spectrum.
constexpr double kLeft = 20, kTop = 40, kRight = 170, kBottom = 115;
// Halfway between 40 and 115; the zero line of an RF trace.
constexpr double kMiddle = 77.5;

// The signal box of the FFT page.
constexpr double kBoxLeft = 113.75, kBoxTop = 120, kBoxWidth = 56.25, kBoxHeight = 37.5;
// Halfway down the box, 120 + 18.75; the zero line of the gated signal.
constexpr double kBoxMiddle = 138.75;

// Chooses unit and decimals in measLineText.
enum ReadingKind { Time, Length, Decibel, Percent };

// The number indexes PrintCapture::Measurements and must agree with the numbers CapturePrintData
// fetches. A "_D" in the name is printed as a delta by MeasText, so such names must not go
// straight to Print.
struct MeasItem {
    int number;
    const char16_t* name;
    ReadingKind kind;
};

constexpr MeasItem kGateA[] = {{1, u"T(A)", Time},   {2, u"s(A)", Length},   {3, u"t(A)", Length},
                               {4, u"a(A)", Length}, {5, u"V(A)", Decibel}, {6, u"H(A)", Percent}};
constexpr MeasItem kGateB[] = {{7, u"T(B)", Time},    {8, u"s(B)", Length},   {9, u"t(B)", Length},
                               {10, u"a(B)", Length}, {11, u"V(B)", Decibel}, {12, u"H(B)", Percent}};
constexpr MeasItem kCurveA = {18, u"_DVC(A)", Decibel};
constexpr MeasItem kCurveB = {19, u"_DVC(B)", Decibel};
constexpr MeasItem kDifference[] = {{13, u"_DT", Time},   {14, u"_Ds", Length}, {15, u"_Dt", Length},
                                    {16, u"_Da", Length}, {17, u"_DV", Decibel}};

// A number as the list prints it: a blank or the minus sign, the number, a blank.
QString num(float v) { return vb::Str(v) + u' '; }

// A code of a parameter as the tables index it.
int code(float v) { return int(vb::Round(double(v))); }

// The text for a code, "" for a code without one.
QString pick(int c, std::initializer_list<QString> texts)
{
    // Codes come from instrument parameters, so one outside the list gives an empty text instead
    // of reading past its end.
    if (c < 0 || c >= int(texts.size()))
        return {};
    return *(texts.begin() + c);
}

} // namespace

Printout::Printout(const PrintCapture& data, print::Printer& printer) : d_(data), p_(printer)
{
    m_symbolFont.Name = kSymbol;
}

QString Printout::text(int id) const { return LoadLangString(d_.MultilanguageID, id); }

void Printout::Run()
{
    // Starts from a default font each time, because MeasText copies size and style into this
    // member.
    m_symbolFont = gdi::FontDesc{};
    m_symbolFont.Name = kSymbol;
    p_.setFontName(kTimes);
    p_.setFontSize(10);
    PrintAScanPage();
    PrintSetupList();
}

void Printout::PrintAScanPage()
{
    // The default start of the setup list. The velocity block and the measured values can only
    // push it further down; the FFT page sets its own value.
    m_listTop = 125;
    p_.setScaleMode(gdi::ScaleMode::Millimeters);
    p_.setDrawWidth(1);
    p_.Line(Pt{kLeft, kTop}, Pt{kRight, kBottom}, std::nullopt, LineShape::Box);

    for (double y : {55.0, 70.0, 85.0, 100.0}) {
        p_.Line(Pt{20, y}, Pt{22, y});
        p_.Line(Pt{170, y}, Pt{168, y});
    }
    // The frame is 150 by 75 mm, divided into ten parts each way: 15 mm across and 7.5 mm down.
    // The ticks, and the crosses below, sit on that grid; i = 1 gives y = 47.5.
    for (int i = 1; i <= 9; ++i) {
        const double y = kTop + 7.5 * i;
        p_.Line(Pt{20, y}, Pt{21, y});
        p_.Line(Pt{170, y}, Pt{169, y});
    }
    for (double x : {50.0, 80.0, 110.0, 140.0}) {
        p_.Line(Pt{x, 40}, Pt{x, 41.5});
        p_.Line(Pt{x, 117}, Pt{x, 113.5});
    }
    for (int i = 1; i <= 9; ++i) {
        const double x = kLeft + 15.0 * i;
        p_.Line(Pt{x, 40}, Pt{x, 41});
        p_.Line(Pt{x, 116.5}, Pt{x, 114});
    }
    // Fine scale below the frame: 49 ticks, 3 mm apart, divide the width into 50 parts.
    for (int i = 1; i <= 49; ++i) {
        const double x = kLeft + 3.0 * i;
        p_.Line(Pt{x, 115}, Pt{x, 116});
    }
    for (int i = 1; i <= 9; ++i) {
        const double x = kLeft + 15.0 * i;
        for (int j = 1; j <= 9; ++j) {
            const double y = kTop + 7.5 * j;
            p_.Line(Pt{x, y - 0.8}, Pt{x, y + 0.8});
            p_.Line(Pt{x - 0.8, y}, Pt{x + 0.8, y});
        }
    }

    // The spectrum shares only the frame and grid; trace, gates, curves and measured values belong
    // to the other displays.
    if (d_.fftDisplay()) {
        PrintFFTPage();
        return;
    }
    p_.setDrawWidth(3);
    // Must run before PrintMeasList, which compares its own end with the m_listTop that this block
    // has already raised.
    if (d_.DeltaSDialogOpen)
        PrintVelocityBlock(20, 40);
    PrintMeasList(20, 120);
    PrintTrace();
    PrintGates();
    PrintCurves();
    PrintPeakFreezeNote();
}

void Printout::ClippedSegment(double x1, double y1, double x2, double y2, double top, double bottom)
{
    // Both ends beyond the same edge means nothing is visible. This also removes level lines
    // outside the frame, so clip never divides by a slope of zero.
    if ((y1 > bottom && y2 > bottom) || (y1 < top && y2 < top))
        return;
    // The slope needs x1 and x2 to differ, which holds for the callers as they step along the
    // samples. Example with top 40: from (20, 30) to (30, 50) the slope is 2 and b is -10, so the
    // first end moves to x = (40 + 10) / 2 = 25 on the top edge.
    const double a = (y2 - y1) / (x2 - x1);
    const double b = y2 - x2 * a;
    const auto clip = [&](double& x, double& y) {
        if (y > bottom) {
            y = bottom;
            x = (bottom - b) / a;
        } else if (y < top) {
            y = top;
            x = (top - b) / a;
        }
    };
    clip(x1, y1);
    clip(x2, y2);
    p_.Line(Pt{x1, y1}, Pt{x2, y2}, gdi::vbBlack);
}

void Printout::PrintTrace()
{
    p_.setDrawWidth(7);
    const vb::Array<int16_t>& points = d_.m_printPoints;
    const int u = vb::UBound(points);
    const bool rf = d_.rfDisplay();
    // Spreads samples 0 to u over the 150 mm from the left edge at 20 to the right edge at 170.
    const auto x = [u](int k) { return double(k) / u * 150 + 20; };
    // In the rectified displays 0 lies on the bottom edge and 511 reaches the top: 115 - 511 /
    // 1022 * 150 = 40. In RF 511 is the zero line at 77.5. Larger swings leave the frame and are
    // cut by ClippedSegment.
    const auto y = [rf](int s) { return rf ? kMiddle - (s - 511) / 511.0 * 75 : kBottom - s / 1022.0 * 150; };
    for (int k = 1; k <= u; ++k)
        ClippedSegment(x(k - 1), y(points(k - 1)), x(k), y(points(k)), kTop, kBottom);
}

void Printout::PrintGates()
{
    p_.setDrawWidth(3);
    // The gate letters use a smaller font; the old size is put back for the text that follows.
    const float size = p_.FontSize();
    p_.setFontSize(8);
    printGate(d_.GateA, QStringLiteral("A"));
    printGate(d_.GateB, QStringLiteral("B"));
    p_.setFontSize(size);
}

void Printout::printGate(const PrintGate& gate, const QString& letter)
{
    // Without a range the gate has no place on the frame.
    if (gate.Switch == 0 || d_.Range == 0)
        return;
    const double threshold = gate.Threshold;
    // Thresholds are percentages of the frame height, or of half of it in RF. A threshold of 40
    // lies at 115 - 30 = 85 in the rectified displays and at 77.5 - 15 = 62.5 in RF.
    const double y = d_.rfDisplay() ? kMiddle - threshold * 0.375 : kBottom - threshold * 0.75;
    // On the path scale of the trace printed, as the screen places the gate.
    const double p = pirel35::PathFromDisplayStart(gate.Start, pirel35::PathPerMicrosecond(d_.USVelocity),
                                                   d_.DisplayDelay, d_.ProbeDelay);
    // The range fills 150 mm. With range 100, p = 20 and width 30 the gate runs from 50 to 95.
    double xs = p * 150 / d_.Range + 20;
    double xe = (p + gate.Width) * 150 / d_.Range + 20;
    // Tested before the clamping below, which would otherwise pull a gate outside the display onto
    // the frame's edge.
    if (xs > kRight || xe < kLeft)
        return;
    xs = std::max(xs, kLeft);
    xe = std::min(xe, kRight);
    p_.Line(Pt{xs, y}, Pt{xe, y});

    const double tw = p_.TextWidth(letter);
    const double th = p_.TextHeight(letter);
    // Centres the letter on the visible part of the gate, so it stays in the frame when the gate
    // runs out of it. From 50 to 95 with a letter 2 mm wide, it starts at 71.5.
    const double lx = xs + (xe - xs - tw) / 2;
    const double ly = y - th / 2;

    // The end marks are two slanted strokes reaching 0.5 mm up and down, shortened where the frame
    // is nearer than that.
    const double up = y - kTop >= 0.5 ? y - 0.5 : kTop;
    const double down = kBottom - y >= 0.5 ? y + 0.5 : kBottom;
    // An end clamped to the frame gets no mark, since the gate goes on beyond it.
    if (xs > kLeft) {
        const double e = xs - kLeft >= 0.5 ? xs - 0.5 : kLeft;
        p_.Line(Pt{xs, y}, Pt{e, up});
        p_.Line(Pt{xs, y}, Pt{e, down});
    }
    if (xe < kRight) {
        const double e = kRight - xe >= 0.5 ? xe + 0.5 : kRight;
        p_.Line(Pt{xe, y}, Pt{e, up});
        p_.Line(Pt{xe, y}, Pt{e, down});
    }

    // The grey box covers the gate line first; the letter then goes on top with a transparent
    // background, so the order matters.
    p_.Line(Pt{lx, ly}, Pt{lx + tw, ly + th}, gdi::RGB(192, 192, 192), LineShape::FilledBox);
    p_.setFontTransparent(true);
    p_.setCurrentX(lx);
    p_.setCurrentY(ly);
    p_.Print(letter, PrintEnd::Semicolon);
}

void Printout::PrintCurves()
{
    if (!d_.curveShown())
        return;
    p_.setDrawWidth(3);
    // Held as int, so the scaled values below need not fit into 16 bits.
    std::array<int, 400> dac{};
    std::copy(d_.DacArray.begin(), d_.DacArray.end(), dac.begin());
    printCurve(dac);

    std::array<int, 400> upper{}, lower{};
    if (d_.rfDisplay()) {
        for (size_t j = 0; j < dac.size(); ++j) {
            // Half amplitude on either side of 256, which printCurve places close to the middle
            // line. A curve value of 200 gives 356 and 156.
            upper[j] = int(vb::Round(dac[j] / 2.0 + 256));
            lower[j] = int(vb::Round(256 - dac[j] / 2.0));
        }
    } else if (d_.DacCurve > 1) {
        // Each step of DacCurve above 1 adds 2 dB to the distance, matching the "± dB" text of the
        // setup list. DacCurve 3 means 4 dB: the factor is 10^0.2 = 1.585, so a value of 400 gives
        // 634 and 252.
        const double f = std::pow(10.0, (double(d_.DacCurve) - 1) / 10);
        for (size_t j = 0; j < dac.size(); ++j) {
            upper[j] = int(vb::Round(dac[j] * f));
            lower[j] = int(vb::Round(dac[j] / f));
        }
    } else {
        return;
    }
    printCurve(upper);
    printCurve(lower);
}

void Printout::printCurve(const std::array<int, 400>& values)
{
    // The 400 values lie on the same horizontal scale as a trace of 400 points, so curve and
    // echoes line up.
    const auto x = [](int j) { return double(j) / 399 * 150 + 20; };
    const auto y = [&](int j) { return kBottom - values[size_t(j)] / 1022.0 * 150; };
    for (int j = 1; j < 400; ++j)
        ClippedSegment(x(j - 1), y(j - 1), x(j), y(j), kTop, kBottom);
}

void Printout::PrintPeakFreezeNote()
{
    p_.setDrawWidth(1);
    if (!d_.PeakFreezeActive)
        return;
    const QString note = text(322);
    // Right-aligned with the frame, so the width of the translated text has to be measured first.
    p_.setCurrentX(kRight - p_.TextWidth(note));
    p_.setCurrentY(116);
    p_.Print(note);
}

QString Printout::measLineText(int number, const QString& name, int kind, int decimals) const
{
    const PrintMeasurement& m = d_.Measurements[size_t(number)];
    // Only flag 0 carries a number. Flags 1 and 2 print a fixed remark, and any other flag returns
    // an empty string, on which the caller skips the line without leaving a gap.
    switch (m.flag) {
    case 0:
        break;
    case 1:
        return name + QStringLiteral(": <Threshold");
    case 2:
        return name + QStringLiteral(": >200%");
    default:
        return {};
    }
    QString value;
    switch (kind) {
    case Time:
        value = vb::Format(m.value, u"0.00") + QStringLiteral(" µs");
        break;
    case Decibel:
        value = vb::Format(m.value, u"0.0") + QStringLiteral(" dB");
        break;
    case Percent:
        value = vb::Format(m.value, u"0") + QStringLiteral(" %");
        break;
    default:
        // Lengths are rounded and then converted plainly, so no zeros are added at the end: 12.5
        // stays "12.5" even with two decimals, whereas a time prints as "12.50".
        value = vb::CStr(vb::Round(m.value, decimals)) + u' ' + d_.UnitText;
        break;
    }
    return name + QStringLiteral(" = ") + value;
}

void Printout::PrintMeasList(float X, float Y)
{
    int decimals = 1;
    // Three decimals for a unit factor above 1; otherwise short ranges get two and longer ones
    // one. Range 10 gives 10 / 200 = 0.05 and so two decimals; range 50 gives 0.25 and so one.
    if (d_.UnitFactor > 1)
        decimals = 3;
    else if (d_.Range / 200.0f < 0.1)
        decimals = 2;
    double bottom = Y;
    double x = X;

    // Prints one gate's column at the current x, which it captures by reference. The x position is
    // set again for each line, because ending a line moves the print position. The curve line is
    // added only when a curve is shown.
    const auto column = [&](const auto& items, const MeasItem& curve) {
        p_.setCurrentY(Y);
        for (const MeasItem& item : items) {
            p_.setCurrentX(x);
            const QString line = measLineText(item.number, QString::fromUtf16(item.name), item.kind, decimals);
            if (!line.isEmpty())
                p_.Print(line);
        }
        p_.setCurrentX(x);
        if (d_.curveShown()) {
            const QString line = measLineText(curve.number, QString::fromUtf16(curve.name), curve.kind, decimals);
            if (!line.isEmpty())
                MeasText(line, true);
        }
    };

    if (d_.GateA.Switch != 0) {
        column(kGateA, kCurveA);
        bottom = p_.CurrentY();
        // The next column moves right only if this one was printed. With both gates on, the
        // columns start at 20, 55 and 90; gate B alone starts at 20.
        x += 35;
    }
    if (d_.GateB.Switch != 0) {
        column(kGateB, kCurveB);
        bottom = std::max(bottom, p_.CurrentY());
        x += 35;
    }
    if (d_.GateA.Switch != 0 && d_.GateB.Switch != 0) {
        p_.setCurrentY(Y);
        for (const MeasItem& item : kDifference) {
            p_.setCurrentX(x);
            const QString line = measLineText(item.number, QString::fromUtf16(item.name), item.kind, decimals);
            if (!line.isEmpty())
                MeasText(line, true);
        }
        bottom = std::max(bottom, p_.CurrentY());
    }
    // Leaves 5 mm below the longest column. The start of the list is only ever raised here, so a
    // taller velocity block keeps its room.
    bottom += 5;
    if (bottom > m_listTop)
        m_listTop = float(bottom);
}

void Printout::MeasText(QString Text, bool EndLine)
{
    // Each turn either prints the text before the next "_D" or, when "_D" stands first, prints the
    // delta and removes the two characters. "_DT = 1.00 µs" gives the delta and then "T = 1.00
    // µs". The text shrinks or moves "_D" to the front each time, so the loop ends.
    for (qsizetype at = Text.indexOf(u"_D"); at >= 0; at = Text.indexOf(u"_D")) {
        if (at == 0) {
            // Size and style are copied so the delta matches the text around it; the whole font is
            // put back afterwards.
            const gdi::FontDesc kept = p_.Font();
            m_symbolFont.Bold = kept.Bold;
            m_symbolFont.Weight = kept.Weight;
            m_symbolFont.Charset = kept.Charset;
            m_symbolFont.Italic = kept.Italic;
            m_symbolFont.Size = kept.Size;
            m_symbolFont.Strikethrough = kept.Strikethrough;
            m_symbolFont.Underline = kept.Underline;
            p_.setFont(m_symbolFont);
            p_.Print(QStringLiteral("D"), PrintEnd::Semicolon);
            Text = Text.mid(2);
            p_.setFont(kept);
        } else {
            p_.Print(Text.left(at), PrintEnd::Semicolon);
            Text = Text.mid(at);
        }
    }
    // Runs even for an empty remainder, because this call also ends the line.
    p_.Print(Text, EndLine ? PrintEnd::NewLine : PrintEnd::Semicolon);
}

void Printout::PrintVelocityBlock(float X, float Y)
{
    const int keptWidth = p_.DrawWidth();
    p_.setDrawWidth(1);
    // With the Y of 40 passed in, the block starts at 120, just below the frame.
    const double top = double(Y) + 80;

    QString label = QStringLiteral("US Velocity");
    if (d_.MultilanguageID != 0) {
        // A translation without " = " is taken whole.
        const QString t = text(223);
        const qsizetype at = t.indexOf(u" = ");
        // The translation holds its own " = ", but a small "1" must go between the label and the
        // sign, so the label is cut off before it.
        label = (at >= 0 ? t.left(at) : t).trimmed();
    }
    const QString value = vb::CStr(d_.DeltaSVelocity) + u' '
        + (d_.UnitText != u"mm" ? QStringLiteral("in/ms") : QStringLiteral("m/s"));
    // Used only for measuring; the line itself is printed in pieces further down.
    const QString velocityLine = label + QStringLiteral("1 = ") + value;

    // The second line as printed: the delta sign in the Symbol face, then "s = " and the result.
    const QString deltaRest = QStringLiteral("s = ") + d_.DeltaSText;
    const QString face = p_.FontName();
    // The delta is narrower or wider in another face, so its width is taken in Symbol before the
    // text font returns.
    p_.setFontName(kSymbol);
    const double deltaWidth = p_.TextWidth(QStringLiteral("D"));
    p_.setFontName(face);
    const double deltaLine = deltaWidth + p_.TextWidth(deltaRest);

    // Two line heights plus 6 mm: 2 above, 2 between and 2 below the lines, as the positions below
    // use them.
    const double h = p_.TextHeight(d_.DeltaSText) + p_.TextHeight(velocityLine) + 6;
    const double w = std::max(deltaLine, p_.TextWidth(velocityLine)) + 4;
    m_listTop = float(m_listTop + h);
    // Puts the right edge of the box at X + 150, the right side of the frame.
    const double lx = double(X) + 150 - w;

    p_.setCurrentX(lx + 2);
    p_.setCurrentY(top + 2);
    p_.Print(label, PrintEnd::Semicolon);
    const double y1 = p_.CurrentY();
    // The "1" is printed 3 mm lower and two points smaller as an index; y and size are then put
    // back so the rest continues on the old line.
    p_.setCurrentY(y1 + 3);
    p_.setFontSize(p_.FontSize() - 2);
    p_.Print(QStringLiteral("1"), PrintEnd::Semicolon);
    p_.setFontSize(p_.FontSize() + 2);
    p_.setCurrentY(y1);
    p_.Print(QStringLiteral(" = ") + value);

    p_.setCurrentY(p_.CurrentY() + 2);
    p_.setCurrentX(lx + 2);
    p_.setFontName(kSymbol);
    p_.Print(QStringLiteral("D"), PrintEnd::Semicolon);
    p_.setFontName(face);
    p_.Print(deltaRest);

    // The outline starts from this position and goes round in four relative steps, each beginning
    // where the last one ended.
    p_.setCurrentX(lx);
    p_.setCurrentY(top);
    p_.Line(std::nullopt, Step(w, 0));
    p_.Line(std::nullopt, Step(0, h));
    p_.Line(std::nullopt, Step(-w, 0));
    p_.Line(std::nullopt, Step(0, -h));
    p_.setDrawWidth(keptWidth);
}

void Printout::PrintFFTPage()
{
    p_.setDrawWidth(5);
    const std::array<int16_t, 1024>& spectrum = d_.m_fftSpectrum;
    const float lo = d_.LowFFT;
    const float hi = d_.HighFFT;
    const float fmax = d_.HighFFTMax;
    // An empty span or a spectrum without bins has nothing to spread across the frame.
    if (fmax > 0 && hi > lo) {
        const auto f = [fmax](int i) { return i / 1023.0 * fmax; };
        // The spectrum window's rows count downwards: a value of 199 lies on the top edge at 40
        // and 0 at 114.625, just above the bottom edge.
        const auto y = [](double s) { return kTop + (199 - s) * 0.375; };
        // p and q are the span's limits as fractional bin numbers. With a maximum of 102.3, limits
        // of 10 and 20 give p = 100 and q = 200. The clamps keep the indices inside the 1024 bins.
        const float p = lo / fmax * 1023;
        const float q = hi / fmax * 1023;
        const int i0 = std::clamp(int(vb::Round(double(p))), 0, 1023);
        int i1 = std::clamp(int(vb::Round(double(q + 1))), 0, 1023);
        // Rounded up past the bin after hi, the last bin drawn would lie right of
        // the frame and the line would run back to its edge.
        if (i1 > i0 + 1 && f(i1 - 1) > hi)
            --i1;
        const auto s = [&](int i) { return double(spectrum[size_t(i)]); };

        // The curve has to start exactly on the left edge, which mostly falls between two bins.
        // For p = 100.4 the first bin is 100 and the start is its value plus 0.4 of the step to
        // bin 101. If p is rounded up, that bin's value is taken unchanged.
        double s0 = s(i0);
        if (f(i0) < lo && i0 < 1023)
            s0 = s(i0) + (p - i0) * (s(i0 + 1) - s(i0));
        p_.PSet(Pt{20, y(s0)});
        const float across = 150 / (hi - lo);
        // Each line continues from the last position, so PSet must come first. The last bin is
        // left out, as the end point is worked out separately for the right edge.
        for (int i = i0 + 1; i <= i1 - 1; ++i)
            p_.Line(std::nullopt, Pt{across * (f(i) - lo) + 20, y(s(i))});
        // Counterpart of the start: for q = 200.4, i1 is 201 and the end is bin 200 plus 0.4 of
        // the step to bin 201. For q = 200.6, i1 is first 202 and is lowered to 201, so the same
        // formula adds 0.6.
        double s1 = s(i1);
        if (f(i1) > hi && i1 > 0)
            s1 = s(i1 - 1) + (q - i1 + 1) * (s(i1) - s(i1 - 1));
        p_.Line(std::nullopt, Pt{170, y(s1)});
    }

    for (int16_t k = 0; k < 3; ++k) {
        const FFTMark& mark = d_.m_fftMarks[size_t(k)];
        if (mark.Freq != -1)
            PrintPicture(k, float((mark.x - 8) / 399.0 * 150 + 20), float((mark.y - 8) / 200.0 * 75 + 40));
    }

    p_.setDrawWidth(1);
    // Below the signal box, which ends at 157.5. printFFTMeasurements counts back from this value,
    // so both belong together.
    m_listTop = 170;
    p_.Line(Pt{kBoxLeft, kBoxTop}, Step(kBoxWidth, 0));
    p_.Line(std::nullopt, Step(0, kBoxHeight));
    p_.Line(std::nullopt, Step(-kBoxWidth, 0));
    p_.Line(std::nullopt, Step(0, -kBoxHeight));
    constexpr double kBoxRight = kBoxLeft + kBoxWidth, kBoxBottom = kBoxTop + kBoxHeight;
    // The box is divided into ten parts of 5.625 mm across and five of 7.5 mm down.
    for (int j = 1; j <= 4; ++j) {
        const double y = kBoxTop + 7.5 * j;
        p_.Line(Pt{kBoxLeft, y}, Pt{kBoxLeft + 1, y});
        p_.Line(Pt{kBoxRight, y}, Pt{kBoxRight - 1, y});
    }
    for (int n = 1; n <= 9; ++n) {
        const double x = kBoxLeft + 5.625 * n;
        p_.Line(Pt{x, kBoxTop}, Pt{x, kBoxTop + 1});
        p_.Line(Pt{x, kBoxBottom}, Pt{x, kBoxBottom - 1});
    }
    for (int n = 1; n <= 9; ++n) {
        const double x = kBoxLeft + 5.625 * n;
        for (int j = 1; j <= 4; ++j) {
            const double y = kBoxTop + 7.5 * j;
            p_.Line(Pt{x - 0.75, y}, Step(1.5, 0));
            p_.Line(Pt{x, y - 0.75}, Step(0, 1.5));
        }
    }

    p_.setDrawWidth(3);
    const vb::Array<int16_t>& signal = d_.m_printPoints;
    const int u = vb::UBound(signal);
    const auto sx = [u](int k) { return double(k) / u * kBoxWidth + kBoxLeft; };
    // 511 lies on the middle line; a swing of half that, about 255, already reaches the edge of
    // the box and anything larger is clipped.
    const auto sy = [](int v) { return kBoxMiddle - (v - 511) / 511.0 * kBoxHeight; };
    for (int k = 1; k <= u; ++k)
        ClippedSegment(sx(k - 1), sy(signal(k - 1)), sx(k), sy(signal(k)), kBoxTop, kBoxBottom);
}

void Printout::PrintPicture(int16_t Index, float X, float Y)
{
    // 12 mm is the icon's 32 pixels at 0.375 mm per pixel, the scale of the spectrum frame.
    p_.PaintPicture(resourcePictures().LoadResPicture(kFirstMarkIcon + Index, com::vbResIcon)->image(), X, Y, 12, 12);
}

void Printout::PrintSetupList()
{
    const bool language = d_.languageSet();
    const bool fft = d_.fftDisplay();
    // Both arguments are evaluated before the choice, so the language texts are looked up even
    // when no language is set.
    const auto label = [language](const QString& builtIn, const QString& translated) {
        return language ? translated : builtIn;
    };
    const auto t = [this](int id) { return text(id); };
    const auto at = [this](double x) { p_.setCurrentX(x); };
    // Keeps the print position on the line for a second entry; its counterpart below ends the
    // line.
    const auto stay = [this](const QString& s) { p_.Print(s, PrintEnd::Semicolon); };
    const auto end = [this](const QString& s) { p_.Print(s); };
    const auto heading = [this](double x, const QString& s) {
        p_.setCurrentX(x);
        p_.setFontBold(true);
        p_.Print(s);
        p_.setFontBold(false);
    };
    const QString unit = QStringLiteral(" ") + d_.UnitText;
    const QString off = label(QStringLiteral("OFF"), t(110));
    const QString on = label(QStringLiteral("ON"), t(159));

    p_.setFontName(kTimes);
    p_.setFontSize(22);
    p_.setFontBold(false);
    p_.setCurrentX(55);
    p_.setCurrentY(25);
    if (fft)
        end(label(QStringLiteral("Korin3-4 FFT and Setup List"), d_.BoardName + u' ' + t(314)));
    else
        end(label(QStringLiteral("Korin3-4 A-Scan and Setup List"), t(310)));
    p_.setFontSize(10);

    // Group 1: basics and pulser.
    p_.setCurrentY(m_listTop);
    heading(20, label(QStringLiteral("BASICS:"), t(217)));
    at(20);
    stay(label(QStringLiteral("Gain = "), t(218)) + num(d_.Gain) + QStringLiteral(" dB"));
    at(60);
    end(label(QStringLiteral("Range = "), t(219)) + num(d_.Range) + unit);
    at(20);
    // In RF and FFT display the reject is printed as 0, whatever the parameter holds.
    const bool noReject = d_.Display == 3 || d_.Display == 4;
    stay(label(QStringLiteral("Reject = "), t(220)) + (noReject ? vb::Str(int16_t(0)) + u' ' : num(d_.Reject))
         + QStringLiteral(" %"));
    at(60);
    end(label(QStringLiteral("Display Delay = "), t(221)) + num(d_.DisplayDelay) + QStringLiteral(" µs"));
    at(20);
    end(label(QStringLiteral("US Velocity = "), t(223)) + num(d_.USVelocity)
        + (d_.UnitText == u"mm" ? QStringLiteral(" m/s") : QStringLiteral(" in/ms")));

    // Back to the top of the group for the right-hand column. The next group starts where this
    // column ends, so it has to reach at least as far down as the left one; the blank lines see to
    // that.
    p_.setCurrentY(m_listTop);
    heading(105, label(QStringLiteral("PULSER:"), t(119)));
    at(105);
    stay(label(QStringLiteral("Pulser Mode = "), t(224))
         + pick(code(d_.PulserMode), {label(QStringLiteral("SINGLE"), t(173)), label(QStringLiteral("DUAL"), t(174))}));
    at(145);
    end(label(QStringLiteral("Pulse Width = "), t(312) + QStringLiteral(" = ")) + d_.PulseWidthName);
    at(105);
    stay(label(QStringLiteral("PRF = "), t(227)) + num(d_.PRF) + QStringLiteral(" Hz"));
    at(145);
    stay(label(QStringLiteral("Damping = "), t(226)));
    if (language)
        for (int i = 0; i < 100; ++i)
            forms::DoEvents();
    // Only the damping text is printed in the Symbol face; the text face must return before the
    // next entry.
    p_.setFontName(kSymbol);
    end(d_.DampingName);
    p_.setFontName(kTimes);
    if (language)
        for (int i = 0; i < 100; ++i)
            forms::DoEvents();
    at(105);
    end(QStringLiteral("Tuning = ") + d_.TuningName);
    end({});

    // A gate's lines under its heading: switch and start, threshold and width.
    const auto gateLines = [&](QChar g, const PrintGate& gate, int switchText) {
        at(20);
        // Each gate has its own translated switch label, passed as a text number, while the other
        // labels are shared and get the gate's letter in front.
        stay(label(g + QStringLiteral("Switch = "), t(switchText)) + (gate.Switch == 0 ? off : on));
        at(60);
        end(label(g + QStringLiteral("Start = "), g + t(241)) + num(gate.Start) + unit);
        at(20);
        stay(label(g + QStringLiteral("Threshold = "), g + t(243)) + num(gate.Threshold) + QStringLiteral(" %"));
        at(60);
        end(label(g + QStringLiteral("Width = "), g + t(242)) + num(gate.Width) + unit);
    };

    // Group 2: gate A and receiver.
    double groupTop = p_.CurrentY();
    heading(20, label(QStringLiteral("GATE A:"), t(231)));
    gateLines(u'a', d_.GateA, 232);
    end({});
    end({});

    p_.setCurrentY(groupTop);
    heading(105, label(QStringLiteral("RECEIVER:"), t(228)));
    at(105);
    end(QStringLiteral("Frequency = ") + vb::CStr(d_.HPF) + u'-' + vb::CStr(d_.LPF) + QStringLiteral(" MHz"));
    at(105);
    end(d_.BPF != 0 ? QStringLiteral("Filter = ") + vb::CStr(d_.BPF) + QStringLiteral(" MHz")
                    : QStringLiteral("Filter = BB"));
    at(105);
    end(label(QStringLiteral("Display = "), t(230))
        + pick(code(d_.Display),
               {label(QStringLiteral("FULL"), t(167)), label(QStringLiteral("POSITIVE HAlF"), t(169)),
                label(QStringLiteral("NEGATIVE HALF"), t(170)), label(QStringLiteral("RF"), t(168)),
                QStringLiteral("FFT")}));
    if (fft) {
        at(105);
        end(QStringLiteral("LowFreq = ") + vb::CStr(d_.LowFFT) + QStringLiteral(" MHz"));
        at(105);
        end(QStringLiteral("UpperFreq = ") + vb::CStr(d_.HighFFT) + QStringLiteral(" MHz"));
    }
    end({});

    // Group 3: gate B and alarm.
    groupTop = p_.CurrentY();
    heading(20, label(QStringLiteral("GATE B:"), t(233)));
    gateLines(u'b', d_.GateB, 234);

    p_.setCurrentY(groupTop);
    heading(105, label(QStringLiteral("ALARM:"), t(122) + u':'));
    const auto logic = [&](int16_t l) {
        return pick(l, {off, label(QStringLiteral("POSITIVE"), t(157)), label(QStringLiteral("NEGATIVE"), t(158))});
    };
    at(105);
    end(label(QStringLiteral("aLogic = "), t(245)) + logic(d_.GateA.Logic));
    at(105);
    end(label(QStringLiteral("bLogic = "), t(246)) + logic(d_.GateB.Logic));
    end({});
    end({});

    // Group 4: curves and measurement.
    groupTop = p_.CurrentY();
    heading(20, label(QStringLiteral("DAC/TCG/DGS:"), t(163) + u'/' + t(165) + u'/' + t(164) + u':'));
    // Codes 2 to 8 print their distance unless the display is RF: code 3 gives "± 4dB", as
    // PrintCurves draws it. Code 1, RF and codes above 8 print a plain ON.
    const int curve = code(d_.DacCurve);
    QString curveText;
    if (curve == 0)
        curveText = label(QStringLiteral("OFF"), t(160));
    else if (curve == 1 || d_.rfDisplay() || curve > 8)
        curveText = label(QStringLiteral("ON"), t(161));
    else
        curveText = label(QStringLiteral("ON"), t(159)) + QStringLiteral(" ± %1dB").arg(2 * (curve - 1));
    const QString curveLabel = label(QStringLiteral("Curve = "), t(248));
    // DGS has its own block of probe and attenuation values and shows no number of recorded
    // points.
    if (d_.DacMode == 4) {
        at(20);
        end(label(QStringLiteral("Mode = DGS"), t(235) + t(164)));
        at(20);
        end(curveLabel + curveText);
        at(20);
        end(label(QStringLiteral("Probe = "), t(175)) + d_.DGSProbName);
        at(20);
        end(label(QStringLiteral("Equivalent Diameter (FBH) = "), t(236)) + d_.DGSDiam);
        at(20);
        end(label(QStringLiteral("Reference Attenuation = "), t(237)) + num(d_.DGSRefAtten) + QStringLiteral(" dB/m"));
        at(20);
        end(label(QStringLiteral("Material Attenuation = "), t(238)) + num(d_.DGSMatAtten) + QStringLiteral(" dB/m"));
        at(20);
        end(label(QStringLiteral("Transfer Loss = "), t(239)) + num(d_.DGSTransferLoss) + QStringLiteral(" dB"));
    } else {
        const int mode = code(d_.DacMode);
        QString modeText = pick(mode, {off, label(QStringLiteral("DAC"), t(163)), label(QStringLiteral("TCG"), t(165)),
                                       label(QStringLiteral("Update"), t(166))});
        // The limit keeps out values that would round to 0.000; anything above 0.0009 prints as at
        // least 0.001.
        if ((mode == 1 || mode == 3) && d_.DBMM > 0.0009f)
            modeText += QStringLiteral(", ") + vb::CStr(vb::Round(d_.DBMM, 3)) + QStringLiteral("dB/") + d_.UnitText;
        at(20);
        stay(label(QStringLiteral("Mode = "), t(235)) + modeText);
        at(60);
        end(label(QStringLiteral("Rec = "), t(247)) + num(d_.DacPoints));
        at(20);
        end(curveLabel + curveText);
    }

    p_.setCurrentY(groupTop);
    heading(105, label(QStringLiteral("MEASURE:"), t(123) + u':'));
    at(105);
    stay(label(QStringLiteral("Probe Delay = "), t(222)) + num(d_.ProbeDelay) + QStringLiteral(" µs"));
    at(145);
    end(label(QStringLiteral("Angle = "), t(178) + QStringLiteral(" = ")) + num(d_.Angle) + QStringLiteral("°"));
    at(105);
    end(label(QStringLiteral("Measuring Mode = "), t(249))
        + pick(code(d_.MeasMode), {label(QStringLiteral("FLANK"), t(171)), label(QStringLiteral("TOP"), t(172))}));
    if (fft)
        printFFTMeasurements();
    else
        printMeasuredValueLine();
    // Sends the document, so all drawing has to be finished before this point.
    p_.EndDoc();
}

void Printout::printMeasuredValueLine()
{
    p_.setCurrentX(105);
    if (d_.MeasValue == 0) {
        p_.Print(d_.languageSet() ? text(115) + d_.MeasValueName : QStringLiteral("Measure: OFF"));
        return;
    }
    // "_" puts the next character in the Symbol face.
    QString name = d_.MeasValueName;
    // Any character may follow the "_" here, unlike in MeasText. "_Ds" prints "D" in Symbol, then
    // "s = " and the read-out. Every turn removes the "_" and the character after it, so the loop
    // ends even if "_" is the last character.
    for (qsizetype at = name.indexOf(u'_'); at >= 0; at = name.indexOf(u'_')) {
        if (at > 0)
            p_.Print(name.left(at), PrintEnd::Semicolon);
        const QString face = p_.FontName();
        p_.setFontName(kSymbol);
        p_.Print(name.mid(at + 1, 1), PrintEnd::Semicolon);
        p_.setFontName(face);
        name = name.mid(at + 2);
    }
    p_.Print(name + QStringLiteral(" = ") + d_.MeasureReadoutText);
}

void Printout::printSubscripted(const QString& lead, const QString& subscript)
{
    p_.Print(lead, PrintEnd::Semicolon);
    const double y0 = p_.CurrentY();
    // Height of the full-size line. Subtracting the height of the small text aligns both at the
    // bottom, so it must be measured before the font shrinks.
    const double h = vb::Round(p_.TextHeight(QStringLiteral("f")));
    p_.setFontSize(p_.FontSize() - 4);
    p_.setCurrentY(y0 + h - p_.TextHeight(subscript));
    p_.Print(subscript, PrintEnd::Semicolon);
    p_.setFontSize(p_.FontSize() + 4);
    p_.setCurrentY(y0);
}

void Printout::printFFTMeasurements()
{
    const auto& marks = d_.m_fftMarks;
    const bool set0 = marks[0].Freq != -1, set1 = marks[1].Freq != -1, set2 = marks[2].Freq != -1;
    if (!set0 && !set1 && !set2)
        return;
    // Goes back up to 130, the free space to the left of the signal box, although the setup list
    // has already been printed further down.
    p_.setCurrentY(m_listTop - 40);
    p_.setCurrentX(20);
    p_.setFontBold(true);
    p_.Print(d_.languageSet() ? text(257) : QStringLiteral("FFT MEASUREMENTS:"));
    p_.setFontBold(false);

    const auto line = [this](const QString& subscript, float freq) {
        p_.setCurrentX(20);
        printSubscripted(QStringLiteral("f"), subscript);
        p_.Print(QStringLiteral(" = ") + vb::Format(freq, u"#0.0#") + QStringLiteral(" MHz"));
    };
    // Without the third mark, a single mark prints its own frequency, while two print only their
    // difference: marks at 2 and 5 give "f2 - f1 = 3.0 MHz".
    if (!set2) {
        if (set0 && !set1) {
            line(QStringLiteral("1"), marks[0].Freq);
        } else if (set1 && !set0) {
            line(QStringLiteral("2"), marks[1].Freq);
        } else {
            p_.setCurrentX(20);
            printSubscripted(QStringLiteral("f"), QStringLiteral("2"));
            printSubscripted(QStringLiteral(" - f"), QStringLiteral("1"));
            p_.Print(QStringLiteral(" = ") + vb::Format(marks[1].Freq - marks[0].Freq, u"#0.0#")
                     + QStringLiteral(" MHz"));
        }
        return;
    }
    // With the third mark set it comes first, followed by whichever of the other two are set, and
    // no difference is printed.
    line(QStringLiteral("m"), marks[2].Freq);
    if (set0)
        line(QStringLiteral("1"), marks[0].Freq);
    if (set1)
        line(QStringLiteral("2"), marks[1].Freq);
}

} // namespace dravik36
