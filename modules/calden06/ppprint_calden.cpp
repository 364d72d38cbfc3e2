// The expert report and printouts: the template's pages with the base in the
// weld lines and no pipe radius, a view of fixed size drawn by the control,
// the control's A-scan points; the view page handed by the control's event,
// the page of one A-scan point drawn on the printer itself and the page of
// the B-scan the window shows.
#include "ppform_calden.h"

#include <module1.h>
#include <reader.h>
#include <reportpages.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <print/printer.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace calden06 {

namespace {

const QString kReportFont = QStringLiteral("Times New Roman");
// Pixel size of the hidden picture the A-scan is drawn into. PrintBScanPage places it 50 mm wide
// and derives the height from this ratio, so a change here also changes the space taken on paper.
constexpr int32_t kAScanWidth = 202, kAScanHeight = 150;

QString rounded(double v, int k) { return vb::CStr(vb::Round(v, k)); }

// The hourglass while a printout is composed, the default pointer after it, whatever happens.
struct Hourglass {
    // The destructor sets the default pointer, not the one shown before, so an outer hourglass
    // would end with the first inner one destroyed.
    Hourglass() { forms::Screen.setMousePointer(forms::vbHourglass); }
    ~Hourglass() { forms::Screen.setMousePointer(forms::vbDefault); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The template's pages and the expert's B-scan page, which reads the
// window's B-scan read-outs.
class ExpertPages : public tmpl::ReportPages {
public:
    // The style is moved into the template's pages. The form is kept by reference, so these pages
    // must not outlive the window that created them.
    ExpertPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                tmpl::Module& module, tmpl::ReportStyle style, PPForm& form)
        : ReportPages(report, reader, window, module, std::move(style)), m_form(form)
    {
    }

    void PrintBScanPage();

private:
    // "Label2(4)" = "Text1(4)" and the like, pair 0 for index 4, 1 for 5.
    QString readout(const std::array<forms::Label*, 2>& labels, const std::array<com::Ref<com::IUnknown>, 2>& boxes,
                    size_t pair) const
    {
        // A label that was never created gives an empty caption, and the line then begins with " =
        // ". The pair is used unchecked as an array index and must be 0 or 1.
        const QString caption = labels[pair] ? labels[pair]->Caption() : QString();
        return caption + QStringLiteral(" = ") + tmpl::PPForm::boxText(boxes[pair]);
    }
    QString filterLine() const
    {
        return (m_form.lblBFilter1 ? m_form.lblBFilter1->Caption() : QString()) + u' '
               + (m_form.lblBFilter2 ? m_form.lblBFilter2->Caption() : QString());
    }
    // The B-scan item ticked, 0 when none is.
    int tickedBScan() const
    {
        // The first ticked item in element order wins. A missing menu array also ends in 0, which
        // the caller passes on as a B-scan index.
        if (m_form.mnuBScanL)
            for (forms::Control* c : m_form.mnuBScanL->elements())
                if (auto* m = qobject_cast<forms::Menu*>(c); m && m->Checked())
                    return m->Index();
        return 0;
    }
    // A geometry value of the control in the unit's precision.
    QString geometry(QStringView member) const
    {
        // The member is read from the imaging control by name at run time. Millimetres are printed
        // as whole numbers, other units with two decimals: 12.345 gives 12 in mm.
        const double v = vb::CDbl(com::invoke(m_window.imagingControl(), member, com::CallKind::Get));
        return rounded(v, unit() == u"mm" ? 0 : 2) + u' ' + unit();
    }

    PPForm& m_form;
};

// Composes the page from top to bottom on the report printer and hands it over with printOut as
// the last step. Images come from the control through a hidden picture box; read-outs come from
// the window's labels and boxes, so the page shows what they hold at this moment.
void ExpertPages::PrintBScanPage()
{
    auto& r = m_report;
    forms::Form& form = m_window.reportForm();
    QObject* control = m_window.imagingControl();
    const Hourglass hourglass;

    r.NewDocument();
    r.SetPage(paperFlag(), 25, 20, 15, 15);
    r.PageNumbers(QString());
    // This font object is shared by the text that follows, so underline and size are switched on
    // it and switched back around the heading.
    const auto f = r.Font();
    f->setBold(vb::False);
    f->setItalic(vb::False);
    r.setAlign(reportprinter::AlignCentre);
    f->setName(kReportFont);
    f->setUnderline(vb::True);
    f->setSize(24);
    r.PrintText(text(262) + QStringLiteral(" - ") + (m_form.mnuBScan ? m_form.mnuBScan->Caption() : QString()));
    f->setUnderline(vb::False);
    f->setSize(10);
    r.setAlign(reportprinter::AlignLeft);
    r.NewLine();
    r.NewLine();

    // The control writes width and height back into these two variants, which is why the call goes
    // by reference with long integers prepared in them.
    vb::Variant size[] = {int32_t(0), int32_t(0)};
    com::invokeByRef(control, u"GetBScanSize", com::CallKind::Method, size);
    const int32_t W = size[0].toLong(), H = size[1].toLong();
    // Must come before the Move below: a control's position and size are taken in its container's
    // scale, and W and H are pixels.
    form.setScaleMode(forms::vbPixels);
    auto* pic = form.add<forms::PictureBox>(QStringLiteral("prnPic"));
    // The printing picture goes and the window's scale comes back also when composing fails.
    struct Remove {
        // Declared after the hourglass and therefore destroyed before it. The form is always put
        // into twips, whatever scale it had on entry.
        forms::Form& form;
        forms::PictureBox* pic;
        ~Remove()
        {
            form.removeControl(pic);
            form.setScaleMode(forms::vbTwips);
        }
    } remove{form, pic};
    pic->setVisible(false);
    pic->setBorderStyle(0);
    // Keeps the drawing in a persistent bitmap, which is what Image() returns; without it a hidden
    // picture would hold nothing to print.
    pic->setAutoRedraw(true);
    pic->Move(pic->Left(), pic->Top(), W, H);
    // The device context is fetched after the resize, so the control draws on the surface in its
    // final size.
    vb::Variant drawB[] = {pic->hDC()};
    com::invokeByRef(control, u"DrawBScan", com::CallKind::Method, drawB);

    // Height in mm that keeps the proportions at 170 mm width: 800 x 400 pixels give 85 mm. A zero
    // width gives zero height instead of a division by zero.
    const float g = W > 0 ? 170.0f * float(H) / float(W) : 0.0f;
    r.BeginDrawing(170, g, reportprinter::AlignCentre);
    r.DrawPicture(com::makePicture(pic->Image()), 0, 0, 170, g);
    r.EndDrawing();

    if (vb::CBool(com::invoke(control, u"NormalizeToDac", com::CallKind::Get))) {
        r.PrintText(text(1001));
        r.NewLine();
    }
    r.NewLine();

    // Taken once here because both layouts below print the same four lines, with and without an
    // A-scan.
    const QString x4 = readout(m_form.Label2B, m_form.Text1B, 0), x5 = readout(m_form.Label2B, m_form.Text1B, 1);
    const QString y4 = readout(m_form.Label3B, m_form.Text2B, 0), y5 = readout(m_form.Label3B, m_form.Text2B, 1);
    if (vb::CBool(com::invoke(control, u"AScanShown", com::CallKind::Get))) {
        // The B-scan is already on the page, so the same hidden picture is cleared and resized for
        // the A-scan.
        pic->Cls();
        pic->Move(pic->Left(), pic->Top(), kAScanWidth, kAScanHeight);
        vb::Variant drawA[] = {pic->hDC()};
        com::invokeByRef(control, u"DrawAScan", com::CallKind::Method, drawA);
        const QString position = m_form.lblPosition ? m_form.lblPosition->Caption() : QString();
        // 50 x 150 / 202, about 37.1 mm.
        const float ascanHeight = 50.0f * kAScanHeight / kAScanWidth;
        const float h = r.TextHeight(position);
        // Room for the position line, the picture one millimetre below it and 7 mm of space under
        // that. Lines added beside the picture must fit into this height.
        r.BeginDrawing(170, h + 8 + ascanHeight, reportprinter::AlignLeft);
        const auto d = r.DrawFont();
        d->setBold(vb::False);
        d->setItalic(vb::False);
        d->setName(kReportFont);
        d->setSize(10);
        r.DrawText(0, 0, position);
        r.DrawPicture(com::makePicture(pic->Image()), 0, h + 1, 50, ascanHeight);
        // The read-outs stand in two columns at 55 and 105 mm, right of the 50 mm picture; the
        // filter line follows after one empty line.
        r.DrawText(55, 0, x4);
        r.DrawText(105, 0, x5);
        const float w = r.TextHeight(x4);
        r.DrawText(55, w, y4);
        r.DrawText(105, w, y5);
        r.DrawText(55, 3 * w, filterLine());
        r.EndDrawing();
    } else {
        r.AddTable(vb::Array<float>::of({9}), vb::Array<float>::of({50, 50}), reportprinter::AlignLeft);
        tableFont(10, reportprinter::AlignLeft);
        r.SelectCell(1, 1);
        cellLines({x4, y4});
        r.SelectCell(1, 2);
        cellLines({x5, y5});
        r.NewLine();
        r.PrintText(filterLine());
    }
    r.NewLine();
    r.NewLine();

    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    r.NewLine();
    r.NewLine();

    // With no item ticked this asks for the position of B-scan 0.
    vb::Variant index[] = {int16_t(tickedBScan())};
    const double along = vb::CDbl(com::invokeByRef(control, u"BScanPosition", com::CallKind::Method, index));
    r.PrintText(QStringLiteral("L-Coordinate = ") + rounded(along, unit() == u"mm" ? 1 : 2) + u' ' + unit());
    r.NewLine();
    r.NewLine();

    r.AddTable(vb::Array<float>::of({25}), vb::Array<float>::of({80, 80}), reportprinter::AlignLeft);
    tableFont(10, reportprinter::AlignLeft);
    const auto t = r.TableFont();
    r.SelectCell(1, 1);
    cellLines({text(249) + geometry(u"BaseValue"), text(250) + geometry(u"WeldWidthValue"),
               text(251) + geometry(u"ThickValue"), text(941) + QStringLiteral(" = ") + geometry(u"BeadWidthValue")});
    r.CellNewLine();
    r.CellNewLine();
    t->setUnderline(vb::True);
    r.CellText(text(1002));
    t->setUnderline(vb::False);
    r.CellNewLine();
    cellLines({QStringLiteral("Top = ") + geometry(u"TopRootValue"),
               text(401) + QStringLiteral(" = ") + geometry(u"BottomRootValue")});
    r.SelectCell(1, 2);
    // SkipNo is held in half units: 3 prints as 1.5.
    cellLines({text(257) + rounded(number(u"ScanIndex"), 2) + u' ' + unit(),
               text(260) + rounded(number(u"SkipNo") / 2.0, 1), text(307) + value(u"ProbeAngle") + QStringLiteral(" deg")});
    r.NewLine();
    r.NewLine();
    r.NewLine();

    siteLines();
    r.NewLine();
    r.NewLine();
    f->setSize(8);
    f->setItalic(vb::True);
    r.PrintText(m_reader.FileName());
    f->setItalic(vb::False);

    printOut(QStringLiteral("Wendrith"));
}

} // namespace

// Describes to the template how the expert's pages differ. Each data line pairs a text number with
// a value name and a format; Half corresponds to the division of SkipNo by two on the B-scan page.
tmpl::ReportStyle PPForm::reportStyle() const
{
    using Line = tmpl::ReportStyle::DataLine;
    tmpl::ReportStyle style;
    style.graphicsTitleSize = 24;
    style.processingTitleSize = 20;
    style.radiusLine = false;
    style.firstGeometryValue = QStringLiteral("Base");
    style.dataLeft = {
        {249, QStringLiteral("Base"), Line::Rounded},
        {250, QStringLiteral("WeldWidth"), Line::Rounded},
        {260, QStringLiteral("SkipNo"), Line::Half},
    };
    style.dataRight = {
        {251, QStringLiteral("WeldThick"), Line::Rounded},
        {257, QStringLiteral("ScanIndex"), Line::Rounded},
        {307, QStringLiteral("ProbeAngle"), Line::Degrees},
    };
    style.printViewWidth = 325;
    style.printViewHeight = 400;
    style.cellAlignAfterPoints = true;
    // These are names of the control's members, looked up at run time, so a misspelling is not
    // caught by the compiler. Fenwright1_PrintPoint reads the last three under the same names.
    style.pointSelect = QStringLiteral("SelectPoint");
    style.pointFirstText = QStringLiteral("PointText");
    style.pointSecondText = QStringLiteral("PointText2");
    style.pointPicture = QStringLiteral("PointPicture");
    return style;
}

std::unique_ptr<tmpl::ReportPages> PPForm::newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                          tmpl::ReportWindow& window)
{
    // PrintBScanPage casts the result back to ExpertPages without a check, so this must go on
    // returning that type or one derived from it.
    return std::make_unique<ExpertPages>(report, reader, window, module(), reportStyle(), *this);
}

tmpl::ViewPageStyle PPForm::viewPageStyle() const
{
    tmpl::ViewPageStyle style;
    style.viewWithoutFiltration = 1;
    return style;
}

void PPForm::Fenwright1_PrintPage(int32_t View, bool Filtered, int32_t Width, int32_t Height, int32_t SourceDC)
{
    // Bundles the size and device context delivered by the event into one source for the
    // template's view page.
    PrintViewPageFrom(View, Filtered, tmpl::ViewSource{Width, Height, SourceDC});
}

void PPForm::PrintBScanPage()
{
    // The unchecked cast relies on newReportPages creating ExpertPages.
    withReportPages([](tmpl::ReportPages& pages) { static_cast<ExpertPages&>(pages).PrintBScanPage(); });
}

// Draws directly on the printer rather than through the report pages, so every position is
// computed here. Without a printer it returns before touching one.
void PPForm::Fenwright1_PrintPoint()
{
    if (!m_printersPresent)
        return;
    const Hourglass hourglass;
    QObject* control = imaging();
    const auto get = [control](QStringView member) { return com::invoke(control, member, com::CallKind::Get); };
    print::Printer& p = print::printer();
    // Set before any measuring, as the text widths and positions below are all in millimetres.
    p.setScaleMode(gdi::ScaleMode::Millimeters);
    p.setFontName(kReportFont);
    p.setFontUnderline(true);
    p.setFontSize(20);
    const QString title = text(292);
    // Centres the title on x = 100: a title 60 mm wide starts at 70.
    p.setCurrentX(100 - p.TextWidth(title) / 2);
    p.setCurrentY(18);
    p.Print(title);

    p.setFontSize(10);
    p.setFontUnderline(false);
    // Each line centred in the 50 mm column of the picture, one millimetre below the last.
    double y = vb::Round(p.TextHeight(title) + 40);
    const auto line = [&](const QString& s) {
        p.setCurrentX(vb::Round(75 + (50 - p.TextWidth(s)) / 2));
        p.setCurrentY(y);
        p.Print(s);
        // Captured by reference, so after the last line y is the top edge of the picture.
        y = vb::Round(y + p.TextHeight(s) + 1);
    };
    p.setFontBold(true);
    p.setFontUnderline(true);
    line(text(293) + vb::CStr(get(u"PointNumber")));
    p.setFontBold(false);
    p.setFontUnderline(false);
    line(vb::CStr(get(u"PointText")));
    line(vb::CStr(get(u"PointText2")));
    const vb::Variant picture = get(u"PointPicture");
    // A value that is no object, or an object of another kind, leaves this null, and an empty
    // image is painted instead.
    const auto* point = picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject()) : nullptr;
    p.PaintPicture(point ? point->image() : QImage(), 75, y, 50, 49);
    // Closes the print job; the page is complete only after this call.
    p.EndDoc();
}

} // namespace calden06
