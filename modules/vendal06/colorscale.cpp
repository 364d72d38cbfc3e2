/*
 * Draws the 255-band colour bar on a window's picture or on a report, and works out the colours
 * and depth texts that go with it. The three window functions differ only in the offsets they hand
 * to DrawBar, which draws bands, frame and title in pixels. PrintColorScale repeats the bar in the
 * report's own units and writes the label rows itself. FillColorTable and PPDepthLabels draw
 * nothing: they take the same bands, or the same twelfths of the region, as values for a map's
 * table and for label rows.
 */
#include "colorscale.h"

#include "module_vendal.h"
#include "vendal.h"

#include <module1.h>
#include <reader.h>

#include <outside/reportprinter/interface/reportprinter.h>

#include <com/dispatch.h>
#include <forms/picturebox.h>
#include <gdi/canvas.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace vendal06 {

namespace {

struct BarPlace {
    double firstTop;     // of band 0, from Y
    double frameInset;   // the frame stands this far outside the bands (left, right, bottom)
    double titleBelow;   // the title line below Y + 255 bands
};

// Works in pixels whatever scale mode the caller uses, then puts back the mode and the font size.
// AutoRedraw is left off and the current position moved, so a caller that goes on printing must
// set both again.
void DrawBar(forms::PictureBox& target, lornet::_DLornet& scale, int32_t x, int32_t y, int32_t width,
             float bandHeight, const BarPlace& place)
{
    const int mode = target.ScaleMode();
    target.setScaleMode(int(gdi::ScaleMode::Pixels));
    target.setAutoRedraw(true);
    const double band = bandHeight;
    const double top = y + place.firstTop;
    for (int i = 0; i < 255; ++i) {
        const gdi::OleColor c = scale.Colors(int16_t(i));
        target.Line(gdi::Pt{double(x), top + i * band}, gdi::Pt{double(x + width), top + (i + 1) * band}, c,
                    gdi::LineShape::FilledBox);
    }
    // The frame comes after the bands, or the filled boxes would cover it where the inset is 0.
    const double bottom = y + 255 * band + place.frameInset;
    target.Line(gdi::Pt{x - place.frameInset, double(y)}, gdi::Pt{x + width + place.frameInset, bottom}, gdi::vbBlack,
                gdi::LineShape::Box);
    gdi::Canvas& canvas = target.canvas();
    const float size = canvas.FontSize();
    canvas.setFontSize(8);
    const QString title = QStringLiteral("Color Scale");
    // The title's width is measured only now, with the font at 8 and the scale in pixels, because
    // both change what TextWidth gives for centring.
    target.setCurrentY(y + place.titleBelow + 255 * band);
    target.setCurrentX((target.ScaleWidth() - target.TextWidth(title)) * 0.5);
    target.Print(title);
    canvas.setFontSize(size);
    target.setAutoRedraw(false);
    target.setScaleMode(mode);
}

} // namespace

// With Y = 0 and a band height of 1 the bands run from 1 to 256, the frame from 0 to 256, and the
// title starts at 267.
void DrawPPColorScale(forms::PictureBox& Target, lornet::_DLornet& Scale, int32_t X, int32_t Y, int32_t Width,
                      float BandHeight)
{
    DrawBar(Target, Scale, X, Y, Width, BandHeight, {1, 1, 12});
}

void DrawShaColorScale(forms::PictureBox& Target, lornet::_DLornet& Scale, int32_t X, int32_t Y, int32_t Width,
                       float BandHeight)
{
    DrawBar(Target, Scale, X, Y, Width, BandHeight, {1, 1, 12});
}

void DrawOnlineColorScale(forms::PictureBox& Target, lornet::_DLornet& Scale, int32_t X, int32_t Y, int32_t Width,
                          float BandHeight)
{
    DrawBar(Target, Scale, X, Y, Width, BandHeight, {0, 0, kOnlineTitleBelow});
}

// Needs the drawing area open. The draw width of 1 and the blue of the last level row stay set on
// the report afterwards.
void PrintColorScale(reportprinter::_ReportPrinter& Report, lornet::_DLornet& Scale, tmpl::Reader& Reader,
                     Vendal06Module& Module, float X, float Y, float W, float H)
{
    const com::Ref<com::IFont> font = Report.DrawFont();
    QObject* f = com::qobjectOf(font.get());
    auto let = [f](const char16_t* name, const vb::Variant& v) {
        const vb::Variant args[] = {v};
        com::invoke(f, name, com::CallKind::Let, args);
    };
    let(u"Bold", vb::Variant(vb::False));
    let(u"Underline", vb::Variant(vb::False));
    let(u"Name", vb::Variant(QStringLiteral("Times New Roman")));
    let(u"Size", vb::Variant(8.0f));
    Report.setDrawWidth(1);
    const float band = H / 255;
    for (int i = 0; i < 255; ++i) {
        vb::Variant colour(int32_t(Scale.Colors(int16_t(i))));
        Report.DrawBox(X, Y + float(i) * band, X + W, Y + float(i + 1) * band, vb::True, colour);
    }
    vb::Variant black(int32_t(0));
    Report.DrawBox(X, Y, X + W, Y + H, vb::False, black);
    // Measured after the font is set, since it depends on it. The same distance puts the caption
    // below the bar and each level line below its depth line.
    const float l = 0.8f * Report.TextHeight(QStringLiteral("0"));
    const tmpl::ModuleContext& context = Module.context();
    Report.DrawText(X, Y + H + l,
                    tmpl::LangString(context, Module.vendal().LanguageLoaded == vb::True ? 100 : 435));

    const QString unit = Reader.InchFactorString();
    const int16_t decimals = unit == u"mm" ? 2 : 3;
    // A region parameter that is absent counts as 0, so the rows are still printed.
    const float rd = Reader.RegionDepth() ? Reader.RegionDepth()->single() : 0;
    const float rt = Reader.RegionThick() ? Reader.RegionThick()->single() : 0;
    const float r = rt / 12;
    auto depth = [&](float v) { return tmpl::LangString(context, 466) + vb::CStr(vb::Round(v, decimals)) + unit; };
    for (int i = 0; i <= 12; ++i) {
        // Heights go by thirteenths but depths by twelfths: with H = 130 the rows stand at 0, 10
        // up to 120, which leaves the last one room above the bar's foot while it still reads the
        // full depth rd + rt.
        const float y = i == 0 ? Y : Y + H * float(i) / 13;
        Report.setDrawColor(int32_t(gdi::vbBlack));
        Report.DrawText(X + W, y, depth(i == 0 ? rd : i == 12 ? rd + rt : rd + float(i) * r));
        Report.setDrawColor(int32_t(gdi::vbBlue));
        // The end rows carry texts, the others a percentage: row 6 gives 125 - 62.5 = 62.5,
        // printed as 63, and row 11 gives 10.4, printed as 10.
        QString level;
        if (i == 0)
            level = tmpl::LangString(context, 467);
        else if (i == 12)
            level = tmpl::LangString(context, 469);
        else // "#0": a half rounds up
            level = tmpl::LangString(context, 468) + QString::number(std::floor(125.0 - 125.0 * i / 12 + 0.5))
                    + QStringLiteral(" %");
        Report.DrawText(X + W, y + l, level);
    }
}

void FillColorTable(vb::Array<int32_t>& Table, const lornet::_DLornet& Scale)
{
    // The clamp keeps the band within 0 to 254 and a count of 0 or less at one colour. With 5
    // colours the steps take bands 0, 64, 127, 191 and 254, as lround moves 63.5 and 190.5 up.
    const int count = std::clamp(int(Scale.NumberOfColors()), 1, 255);
    for (int32_t i = Table.lbound(); i <= Table.ubound(); ++i) {
        const int k = i - Table.lbound();
        const int band = count > 1 ? int(std::lround(k * 254.0 / (count - 1))) : 0;
        Table(i) = k < count ? int32_t(Scale.Colors(int16_t(band))) : 0;
    }
}

QStringList PPDepthLabels(float RegionDepth, float RegionThick, bool Millimetres)
{
    const int d = Millimetres ? 0 : 2;
    // In single precision, so that 2.5 + 3 x (20 / 12) is 7.5 and rounds to 8.
    const float twelfth = RegionThick / 12;
    // Row 0 keeps 2 decimals in either unit. For a region of 0 to 1 inch the next rows are 0.08,
    // 0.17 and 0.25; the last row is taken from the plain sum, not from twelve added steps.
    QStringList rows{vb::CStr(vb::Round(double(RegionDepth), 2))};
    for (int i = 1; i <= 11; ++i)
        rows << vb::CStr(vb::Round(double(float(RegionDepth + float(float(i) * twelfth))), d));
    rows << vb::CStr(vb::Round(double(float(RegionDepth + RegionThick)), d));
    return rows;
}

} // namespace vendal06

