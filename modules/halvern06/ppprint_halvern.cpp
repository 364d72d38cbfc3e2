// The transverse report: the template's pages without the pipe radius, with
// the probe width on the graphics page and no point pages after the
// post-processing page (the window has no A-scan points); and the page of one
// view, drawn on the printer itself.
#include "ppform_halvern.h"

#include <moduleclass.h>
#include <module1.h>
#include <reader.h>
#include <reportpages.h>

#include <com/dispatch.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <print/printer.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace halvern06 {

tmpl::ReportStyle PPForm::reportStyle() const
{
    using Line = tmpl::ReportStyle::DataLine;
    tmpl::ReportStyle style;
    style.radiusLine = false;
    style.dataRight = {
        {251, QStringLiteral("WeldThick"), Line::Rounded},
        {257, QStringLiteral("ScanIndex"), Line::Rounded},
        {307, QStringLiteral("ProbeAngle"), Line::Degrees},
    };
    style.graphicsLeftExtra = {{988, QStringLiteral("ProbeWidth"), Line::Tenths}};
    style.pointPages = false;
    return style;
}

namespace {

// The views' captions and printed heights (mm).
struct ViewRow {
    int caption;
    double base;
};
constexpr ViewRow kViewRows[4] = {{299, 60}, {301, 40}, {300, 40}, {302, 60}};
constexpr double kMaxWidth = 170, kPixelWidth = 0.263;

} // namespace

PrintedView printedView(int W, int H, double base)
{
    PrintedView v{std::floor(double(W) * base / H), base, 0};
    if (double(W) * base / H > kMaxWidth) {
        v.width = kMaxWidth;
        v.height = std::floor(double(H) * kMaxWidth / W);
    }
    const float s = float(vb::Round(v.height / (H * kPixelWidth), 2));
    v.percent = s * 100;
    return v;
}

void PPForm::Fenwright1_PrintPage(int32_t View, int32_t)
{
    if (!m_printersPresent)
        return;
    const tmpl::ModuleContext& c = module().context();
    forms::Screen.setMousePointer(forms::vbHourglass);
    vb::Variant size[] = {int16_t(0), int16_t(0), int32_t(0)};
    imagingCallByRef(u"PrintView", size);
    const int W = size[0].toLong(), H = size[1].toLong();
    auto* pic = add<forms::PictureBox>(QStringLiteral("prnPic"));
    pic->setVisible(false);
    pic->setBorderStyle(0);
    pic->setScaleMode(forms::vbPixels);
    pic->setAutoRedraw(true);
    pic->Move(pic->Left(), pic->Top(), pixelsToScaleX(W), pixelsToScaleY(H));
    vb::Variant draw[] = {int16_t(W), int16_t(H), pic->hDC()};
    imagingCallByRef(u"PrintView", draw);

    print::Printer& p = print::printer();
    p.setScaleMode(gdi::ScaleMode::Millimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(24);
    p.setFontUnderline(true);
    const QString title = tmpl::LangString(c, 297);
    p.setCurrentX(std::floor(100 - p.TextWidth(title) * 0.5));
    p.setCurrentY(18);
    p.Print(title);
    p.setFontSize(10);
    p.setFontUnderline(false);
    const double y0 = p.CurrentY() + 10;
    // A view the table holds, of a picture with a size; else the title and
    // the file name only.
    if (View >= 0 && View <= 3 && (View != 3 || mnuZoomEnd->Enabled()) && W > 0 && H > 0) {
        const ViewRow& row = kViewRows[View];
        const PrintedView v = printedView(W, H, row.base);
        p.setCurrentX(20);
        p.setCurrentY(y0);
        p.Print(tmpl::LangString(c, row.caption) + vb::CStr(v.percent) + QStringLiteral(" %)"));
        p.setCurrentX(20);
        p.Print(tmpl::LangString(c, 298));
        p.PaintPicture(pic->Image(), 25, y0 + 25, v.width, v.height);
    }
    removeControl(pic);
    p.setCurrentX(30);
    p.setCurrentY(250);
    p.setFontSize(8);
    p.setFontItalic(true);
    p.Print(reader()->FileName());
    p.setFontItalic(false);
    p.EndDoc();
    forms::Screen.setMousePointer(forms::vbDefault);
}

} // namespace halvern06
