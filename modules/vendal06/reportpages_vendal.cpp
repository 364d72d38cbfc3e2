/*
 * Composes the report pages of the post-processing window by sending text, tables and pictures in
 * print order to the report printer, with labels from numbered language texts and values from the
 * reader. PostReportPages holds the parts that need no more than the PostWindow, while ReportPages
 * adds those that use the map control, its menus and read-outs. Pictures of the map are drawn on
 * the window's one Picture1 and taken from its kept image. Pages that end in printOut close a job;
 * prr and prrr end in a page break and leave the document open. PrintZoomPage bypasses the
 * composer and draws on the printer directly.
 */
#include "reportpages_vendal.h"

#include "ppform_vendal.h"
#include "postwindow_vendal.h"
#include "vendal.h"

#include <datafile.h>
#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <print/printer.h>
#include <print/printers.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>

namespace vendal06 {

namespace {

using reportprinter::AlignCentre;
using reportprinter::AlignLeft;

const QString kReportFont = QStringLiteral("Times New Roman");

// The module-wide LanguageLoaded as it was when the page began, put back after it.
struct KeptLanguageFlag {
    // A reference, so that the destructor writes to the shared context itself; the context must
    // outlive this object.
    Vendal06Context& context;
    vb::Bool kept;
    // Reads the flag at construction, so the object has to be made before the page clears
    // LanguageLoaded; made afterwards it would keep and put back the cleared value.
    explicit KeptLanguageFlag(Vendal06Context& c) : context(c), kept(c.LanguageLoaded) {}
    ~KeptLanguageFlag() { context.LanguageLoaded = kept; }
};

} // namespace

PostReportPages::PostReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                 tmpl::ReportWindow& window, PostWindow& post)
    : tmpl::ReportPages(report, reader, window, post.module()), m_post(post)
{
}

// The same form is handed on twice, as the PostWindow of the base and as the PPForm kept here, so
// both references name one object and must stay valid as long as the pages.
ReportPages::ReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                         PPForm& form)
    : PostReportPages(report, reader, window, form), m_form(form)
{
}

QString ReportPages::signatureText() const { return QString::fromLatin1(tmpl::kSignature); }

float ReportPages::regionLength() const { return m_form.BaseArcLength; }

QString ReportPages::coloringText() const
{
    // The first ticked item in this order gives the name. The custom menu is the fallback without
    // its own tick being tested, so the text is its caption also when nothing is ticked.
    for (forms::Menu* m : {m_form.mnuColDefault, m_form.mnuColDefault2, m_form.mnuColGray, m_form.mnuColThermal})
        if (m->Checked())
            return m->Caption();
    return m_form.mnuColCustom->Caption();
}

// The named colourings close the name with an apostrophe; anything else,
// the second pseudo colouring among them, is named by the custom menu, a
// blank before the apostrophe.
QString ReportPages::coloringCellLine() const
{
    for (forms::Menu* m : {m_form.mnuColDefault, m_form.mnuColGray, m_form.mnuColThermal})
        if (m->Checked())
            return text(270) + m->Caption() + u'\'';
    return text(270) + m_form.mnuColCustom->Caption() + QStringLiteral(" '");
}

QString PostReportPages::coloringCellLine() const { return coloringLine(coloringText()); }

// Rounds the number and turns it into text without a fixed pattern, unlike the depths of the point
// page, which go through vb::Format.
QString PostReportPages::rounded(double v, int decimals) const { return vb::CStr(vb::Round(v, decimals)); }

// The length is asked of regionLength, which ReportPages answers with the window's arc length, so
// the region lists that print a length agree on it.
QString PostReportPages::lengthText() const { return rounded(regionLength(), 2); }

// Common way to a picture of something that draws on a device context. AutoRedraw has to be on
// before hDC is asked for, so that the drawing lands in the kept image, and Cls removes what an
// earlier capture left there. Afterwards AutoRedraw is off, whatever it was before.
com::Ref<com::IPicture> PostReportPages::drawnOnPicture1(const std::function<void(int32_t hDC)>& draw)
{
    forms::PictureBox& pic = *m_post.Picture1;
    pic.setAutoRedraw(true);
    pic.Cls();
    draw(pic.hDC());
    // The kept image holds the drawing.
    pic.setAutoRedraw(false);
    return com::makePicture(pic.Image());
}

// The mode goes straight to the map's PrintView: PrintViewPage passes 1, the other pages here pass
// 0. The result replaces whatever Picture1 held.
com::Ref<com::IPicture> ReportPages::captureView(int32_t mode)
{
    return drawnOnPicture1([&](int32_t hDC) { m_form.mapCall(u"PrintView", {hDC, mode}); });
}

com::Ref<com::IPicture> PostReportPages::scalePicture() const
{
    return com::makePicture(m_post.MyColorScalePicture->Image());
}

// Height over width, used to keep the bar's proportions in a cell of fixed width: an image of 40
// by 160 pixels gives 4, so a width of 20 mm becomes a height of 80 mm. An empty image gives 0
// instead of a division by zero.
float PostReportPages::scaleRatio() const
{
    const QImage image = m_post.MyColorScalePicture->Image();
    return image.width() > 0 ? float(image.height()) / float(image.width()) : 0.0f;
}

// Closes a page with site, company, inspector, the signature line and the file line. The signature
// line is a parameter because the point page passes a fixed English one where the others pass text
// 254.
void PostReportPages::signatureBlock(const QString& signatureLine)
{
    auto& r = m_report;
    r.PrintText(text(106) + value(u"InspSite"));
    r.NewLine();
    r.PrintText(text(107) + value(u"Company"));
    r.NewLine();
    r.PrintText(text(253) + value(u"Inspector"));
    r.NewLine();
    r.NewLine();
    r.PrintText(signatureLine);
    r.NewLine();
    fileLine();
}

// For the graphics page it selects both cells itself and needs a table with two columns already
// added. Otherwise it writes into the cell the caller has selected, with width and thickness as
// the reader's text and not rounded.
void ReportPages::regionCell(bool graphicsPage)
{
    const QString u = unit();
    if (graphicsPage) {
        m_report.SelectCell(1, 1);
        cellLines({text(488) + lengthText() + u' ' + u, text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u,
                   text(461) + QStringLiteral(" = ") + value(u"RegionDepth") + u});
        m_report.SelectCell(1, 2);
        cellLines({text(490) + rounded(number(u"RegionThick"), 2) + u' ' + u,
                   text(257) + rounded(number(u"ScanIndex"), 2) + u' ' + u,
                   text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u});
        return;
    }
    cellLines(regionLines());
}

// The flag tells whether point pages follow; here the signature block is printed in either case.
void PostReportPages::processingPageEnd(bool) { signatureBlock(text(254)); }

// Prints the note for a mode, or nothing at all for a mode without one. Mode 4 counts only with
// dgs set: storedDacNote passes true and gets texts 311 and 312, while the point page passes false
// and gets no note for the same mode.
void PostReportPages::dacNote(int16_t mode, bool dgs)
{
    auto& r = m_report;
    std::vector<int> lines;
    if (mode == 2)
        lines = {308};
    else if (mode == 1)
        lines = {309, 310};
    else if (mode == 4 && dgs)
        lines = {311, 312};
    for (int id : lines) {
        r.PrintText(text(id));
        r.NewLine();
    }
    // The blank line belongs to the note, so a page without a note gets no gap in its place.
    if (!lines.empty())
        r.NewLine();
}

// ---------------------------------------------------------------- the whole report

QStringList PostReportPages::regionLines() const
{
    const QString u = unit();
    // These five lines serve both as plain lines in prr and as cell lines in regionCell, so a
    // change of order or number shows in both places. Apart from the length, the values are the
    // reader's text as it stands.
    return {text(488) + lengthText() + u' ' + u, text(489) + value(u"RegionWidth") + u,
            text(461) + QStringLiteral(" = ") + value(u"RegionDepth") + u, text(490) + value(u"RegionThick") + u,
            text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u};
}

QStringList PostReportPages::specificationLines() const
{
    return {text(119) + value(u"Specification"), text(118) + value(u"ScanPos"), text(256) + value(u"TransCor")};
}

void PostReportPages::instrumentPage() { PrintInstrumentPage(m_reader); }

// The region in its two forms, the second selected anew and run straight on
// after the first's last line: the same lengths under the labels of the
// point page, then the scan index.
void ReportPages::scanCell(const QString& scanIndexLine)
{
    const QString u = unit();
    // Writes into the cell that is selected at the moment, so dataTable must have selected one
    // before calling.
    regionCell(false);
    m_report.SelectCell(1, 2);
    cellLines({text(488) + lengthText() + u' ' + u, text(460) + QStringLiteral(" = ") + value(u"RegionWidth") + u,
               text(461) + QStringLiteral(" = ") + value(u"RegionDepth") + u,
               text(462) + QStringLiteral(" = ") + value(u"RegionThick") + u, scanIndexLine});
}

// Looks like the graphics form of regionCell, but the values under texts 461 and 490 are asked of
// the map, as ReportValueA and ReportValueB, and not of the reader's RegionDepth and RegionThick.
// The other values are still the stored ones.
void ReportPages::processingRegionTable()
{
    auto& r = m_report;
    const QString u = unit();
    r.AddTable(mm({25}), mm({80, 80}), AlignLeft);
    tableFont(8, AlignLeft);
    r.SelectCell(1, 1);
    cellLines({text(488) + lengthText() + u' ' + u, text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u,
               text(461) + QStringLiteral(" = ") + rounded(vb::CDbl(m_form.mapGet(u"ReportValueA")), 2) + u});
    r.SelectCell(1, 2);
    cellLines({text(490) + rounded(vb::CDbl(m_form.mapGet(u"ReportValueB")), 2) + u' ' + u,
               text(257) + rounded(number(u"ScanIndex"), 2) + u' ' + u,
               text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u});
}

QString PostReportPages::airVelocity() const
{
    // The stored value times 10000, divided by the inch factor: 0.59 gives 5900 with a factor of 1
    // and 232.3 with a factor of 25.4. A factor of 0 gives 0 instead of a division by zero. The
    // suffix is chosen by the unit text, not by the factor, so the two have to agree.
    const float factor = m_reader.InchFactor();
    return rounded(factor != 0 ? double(number(u"AirBrnUS")) * 10000.0 / double(factor) : 0.0, 1)
           + (unit() == u"mm" ? QStringLiteral(" m/s") : QStringLiteral(" in/ms"));
}

void PostReportPages::dataTable()
{
    auto& r = m_report;
    const QString u = unit();
    r.AddTable(mm({25}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    const float noise = number(u"NoiseLevel");
    // Built once and printed in both cells, as the last line of the left one and, through
    // scanCell, of the right one.
    const QString scanIndex = text(365) + QStringLiteral(": ") + rounded(number(u"ScanIndex"), 2) + u;
    r.SelectCell(1, 1);
    // A noise level of 0 or below is not shown as a number; text 269 takes the place of the
    // percentage.
    cellLines({text(267) + airVelocity(),
               noise > 0 ? text(268) + value(u"NoiseLevel") + QStringLiteral(" %") : text(269),
               coloringCellLine(), text(122) + value(u"ProbeName"), scanIndex});
    r.SelectCell(1, 2);
    scanCell(scanIndex);
}

// Opens the document and writes its first page. The font object is fetched once and changed in
// place, so a setting such as underline stays in force until it is switched off; that is why each
// heading is followed by a reset.
void PostReportPages::prr()
{
    auto& r = m_report;
    r.NewDocument();
    setPage(paperFlag(), {25, 15, 15, 15});
    r.PageNumbers(text(242));
    const auto f = r.Font();
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(kReportTitle);
    r.NewLine();
    r.NewLine();
    f->setSize(16);
    r.setAlign(AlignLeft);
    r.PrintText(text(243));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    f->setSize(10);
    f->setBold(vb::False);
    r.PrintText(text(103) + value(u"Date"));
    r.AddTable(mm({20}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    r.SelectCell(1, 1);
    cellLines({text(244) + value(u"JobNo"), text(245) + value(u"Object"), text(105) + value(u"Manufacturer"),
               text(111) + value(u"Material")});
    r.SelectCell(1, 2);
    cellLines({text(110) + value(u"Location"), text(246) + value(u"DrawNo"), text(247) + value(u"SurfCond")});
    r.NewLine();
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(248));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    for (const QString& line : regionLines()) {
        r.PrintText(line);
        r.NewLine();
    }
    methodLine();
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(252));
    f->setUnderline(vb::False);
    r.NewLine();
    r.PrintText(value(u"Comments"));
    r.NewLine();
    r.NewLine();
    r.NewLine();
    signatureBlock(text(254));
    // A page break and not printOut, so the document stays open and prrr can go on in it.
    r.NewPage();
}

// Does not open a document itself: one must be open already, as prr leaves it, and the writing
// starts at the top of the current page.
void PostReportPages::prrr()
{
    auto& r = m_report;
    const auto f = r.Font();
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(kReportTitle);
    r.NewLine();
    f->setSize(16);
    r.NewLine();
    r.setAlign(AlignLeft);
    r.PrintText(text(255));
    r.NewLine();
    f->setSize(10);
    r.NewLine();
    f->setBold(vb::False);
    f->setUnderline(vb::False);
    r.PrintText(text(103) + value(u"Date"));
    r.AddTable(mm({20}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    r.SelectCell(1, 1);
    cellLines(specificationLines());
    r.SelectCell(1, 2);
    cellLines({text(114) + value(u"TestClass"), text(258) + value(u"CorVal"), text(259) + value(u"Couplant")});
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(261));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    instrumentPage();
    r.NewLine();
    // Without the A4 tick the content is spread over two pages: this one is signed and closed, and
    // the next gets its own title from text 262. With the tick the probe part goes on below on the
    // same page.
    if (!m_window.a4Ticked()) {
        signatureBlock(text(254));
        r.NewPage();
        titleFont(24);
        r.setAlign(AlignCentre);
        r.PrintText(text(262));
        r.NewLine();
        f->setSize(10);
        r.NewLine();
        r.setAlign(AlignLeft);
        r.NewLine();
    }
    // Counts from 1, so a value of 3 gives two blank lines and 0 or 1 gives none; the loop before
    // the scope heading counts from 0 and gives the full number.
    for (int i = 1; i < linesBeforeProbeHeading(); ++i)
        r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(265));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    dataTable();
    for (int i = 0; i < linesBeforeScope(); ++i)
        r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(273));
    f->setUnderline(vb::False);
    r.NewLine();
    // The scope is set in 8 point; the size goes back to 10 before the signature block, which sets
    // no size of its own.
    f->setSize(8);
    r.PrintText(value(u"Scope"));
    r.NewLine();
    f->setSize(10);
    r.NewLine();
    signatureBlock(text(254));
    r.NewPage();
}

QString PostReportPages::graphicsDocument(bool WholeReport)
{
    // Within a whole report the document is already open, so nothing is opened and the page setup
    // stays; the caller gets the bare title. On its own the page opens a document and the title is
    // marked as graphics.
    if (WholeReport)
        return kReportTitle;
    const bool a4 = m_window.a4Ticked();
    m_report.NewDocument();
    setPage(a4 ? 0 : 1, a4 ? tmpl::ReportStyle::Margins{25, 20, 20, 20} : tmpl::ReportStyle::Margins{25, 15, 10, 20});
    m_report.PageNumbers(QString());
    return kReportTitle + QStringLiteral(" - Graphics");
}

// Writes the head of the graphics page and ends with a new table added but no cell selected;
// PrintResults relies on regionCell(true) to select both. The view fills its cell of 150 by 140
// mm, while the bar is 20 mm wide with a height that follows its image.
void PostReportPages::graphicsTop(const QString& title, const com::Ref<com::IPicture>& view)
{
    auto& r = m_report;
    const auto f = r.Font();
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(title);
    f->setBold(vb::False);
    f->setUnderline(vb::False);
    f->setSize(10);
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);
    r.AddTable(mm({140}), mm({150, 25}), AlignCentre);
    r.SelectCell(1, 1);
    r.CellPicture(view, 150, 140, AlignCentre);
    r.SelectCell(1, 2);
    r.CellPicture(scalePicture(), 20, 20 * scaleRatio(), AlignCentre);
    r.NewLine();
    r.NewLine();
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    if (jobLineEnds())
        r.NewLine();
    r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
}

// With WholeReport true it continues the open document, otherwise it starts one; in both cases
// printOut at the end finishes the job, so nothing can be added after it.
void ReportPages::PrintResults(bool WholeReport)
{
    auto& r = m_report;
    const QString title = graphicsDocument(WholeReport);
    m_form.setScaleMode(forms::vbPixels); // and it stays so
    const com::Ref<com::IPicture> view = captureView(0);
    graphicsTop(title, view);
    regionCell(true);
    r.NewLine();
    r.NewLine();
    graphicsNotes();
    r.NewLine();
    signatureBlock(text(254));
    printOut(tmpl::kSystemTitle);
}

void ReportPages::graphicsNotes() { storedDacNote(); }

void PostReportPages::storedDacNote()
{
    // Starts at 0, so the note is left out if the reader writes nothing. The parameter is a float,
    // but 1, 2 and 4 are exact in it and can be compared directly; another value, such as 3,
    // becomes mode 0 and prints nothing.
    float dac = 0;
    m_reader.GetPRParam(40, dac);
    dacNote(dac == 1.0f ? 1 : dac == 2.0f ? 2 : dac == 4.0f ? 4 : 0, true);
}

// ---------------------------------------------------------------- the pages the map asks for

void PostReportPages::requestedPage()
{
    // Opens a new document, so a page asked for by the map is a job of its own and its method has
    // to end with printOut.
    const bool a4 = m_window.a4Ticked();
    m_report.NewDocument();
    setPage(a4 ? 0 : 1, a4 ? tmpl::ReportStyle::Margins{25, 5, 20, 20} : tmpl::ReportStyle::Margins{25, 5, 15, 10});
    m_report.PageNumbers(QString());
}

// Leaves the font at 8 point without bold or underline and the alignment at left, which the text
// after it builds on.
void PostReportPages::requestedTitle()
{
    auto& r = m_report;
    const auto f = r.Font();
    titleFont(20);
    r.setAlign(AlignCentre);
    r.PrintText(text(292));
    f->setBold(vb::False);
    f->setSize(8);
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.setAlign(AlignLeft);
}

void ReportPages::PrintViewPage()
{
    // The page's printed scale is captioned as without a language; the module's flag is left as it was.
    KeptLanguageFlag flag(vendalContext(m_module));
    vendalContext(m_module).LanguageLoaded = vb::False;
    busy([this] {
        auto& r = m_report;
        forms::PictureBox& pic = *m_form.Picture1;
        const int keptMode = pic.ScaleMode();
        m_form.setScaleMode(forms::vbPixels);
        // Read after the change to pixels and put back before the old scale mode returns, so that
        // both moves use the same unit; in another order the box would come back with a wrong
        // size.
        const double keptWidth = pic.Width(), keptHeight = pic.Height();
        const com::Ref<com::IPicture> view = captureView(1);
        requestedPage();
        requestedTitle();
        // The drawing area is 170 by 190 mm, and the positions up to EndDrawing, those of
        // PrintColorScale included, are millimetres within it.
        r.BeginDrawing(170, 190, AlignCentre);
        r.DrawPicture(view, 0, 0, 150, 170);
        m_form.PrintColorScale(145, 10, 5, 80);
        // The map's own report image, its full width along the bottom of the area.
        vb::Variant size[] = {int16_t(0), int16_t(0)};
        // The map writes width and height into the two variants through their references. They
        // start at 0, so a call that leaves them alone skips the report image and with it a
        // division by zero.
        com::invokeByRef(m_form.map(), u"GetPrintSize", com::CallKind::Method, size);
        const int w = vb::CInt(size[0]), h = vb::CInt(size[1]);
        if (w > 0 && h > 0) {
            pic.setAutoRedraw(true);
            pic.Cls();
            // The box takes the size of the report image before its device context is handed to
            // the map, so that the drawing is not cut off at the old edges.
            pic.Move(pic.Left(), pic.Top(), m_form.pixelsToScaleX(w), m_form.pixelsToScaleY(h));
            m_form.mapCall(u"PrintReport", {pic.hDC()});
            pic.setAutoRedraw(false);
            // Scaled to the full width of 170 mm, with the lower edge on the bottom of the area:
            // 800 by 200 pixels give a height of 42.5 mm and a top at 147.5 mm.
            const float height = 170.0f * float(h) / float(w);
            r.DrawPicture(com::makePicture(pic.Image()), 0, 190 - height, 170, height);
        }
        // Picture1 is shared with the other captures, so it gets its former size back whether or
        // not the report image was drawn.
        pic.Move(pic.Left(), pic.Top(), keptWidth, keptHeight);
        m_form.setScaleMode(keptMode);
        r.EndDrawing();
        r.NewLine();
        // ProfileY is -1 while no position has been reported; the line is printed for positions
        // above 0.
        if (m_form.ProfileY > 0) {
            const auto f = r.Font();
            f->setUnderline(vb::True);
            r.NewLine();
            r.PrintText((*m_form.Label2)(3)->Caption() + text(464) + rounded(m_form.ProfileY, m_form.RoundConst) + u' '
                        + unit());
            f->setUnderline(vb::False);
            r.NewLine();
        }
        r.NewLine();
        viewPageNotes();
        signatureBlock(text(254));
        printOut(kWendrith);
    });
}

void ReportPages::pointPageRoiNote()
{
    m_report.PrintText(QStringLiteral("64.6 W") + u' ' + QStringLiteral("Geometrical Echo Suppression: "));
    m_report.NewLine();
}

// Prints one measured point with its picture and values. Index counts from 0 as in the map's
// calls, while the heading counts from 1, so Index 0 is headed with 1.
void ReportPages::PrintPointPage(int16_t Index)
{
    KeptLanguageFlag flag(vendalContext(m_module));
    vendalContext(m_module).LanguageLoaded = vb::False;
    // The language text is used as a number format for the values below; which of the two is taken
    // depends on the unit.
    const QString pattern = text(unit() == u"mm" ? 290 : 454);
    busy([&] {
        auto& r = m_report;
        const QString u = unit();
        // Captured before SelectPoint is called further down, so the view shows the map as it was
        // before this page changes the selection.
        const com::Ref<com::IPicture> view = captureView(0);
        requestedPage();
        requestedTitle();
        r.AddTable(mm({120}), mm({100, 25}), AlignCentre);
        r.SelectCell(1, 1);
        r.CellPicture(view, 100, 120, AlignCentre);
        r.SelectCell(1, 2);
        r.CellPicture(scalePicture(), 23, 23 * scaleRatio(), AlignCentre);
        r.NewLine();
        if (m_form.mnuROIOn->Checked())
            pointPageRoiNote();
        r.Font()->setSize(10);
        int16_t index = Index;
        // Element 0 carries the point's index in, and elements 1 to 4 are floats the map fills in
        // through their references; the last is printed as dB.
        vb::Variant values[] = {index, 0.0f, 0.0f, 0.0f, 0.0f};
        com::invokeByRef(m_form.map(), u"GetPointValues", com::CallKind::Method, values);
        // PointPicture is read without an index, so the point has to be selected first for the
        // picture to belong to it.
        vb::Variant select[] = {index};
        com::invokeByRef(m_form.map(), u"SelectPoint", com::CallKind::Method, select);
        r.AddTable(mm({40}), mm({50, 70}), AlignLeft);
        r.SelectCell(1, 1);
        const vb::Variant picture = m_form.mapGet(u"PointPicture");
        // A value that is no object, or an object that is no picture, ends as a null reference and
        // not as a bad cast.
        r.CellPicture(com::Ref<com::IPicture>(picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject())
                                                                 : nullptr),
                      50, 40, AlignCentre);
        r.SelectCell(1, 2);
        const auto t = r.TableFont();
        t->setUnderline(vb::True);
        t->setBold(vb::True);
        r.CellText(text(511) + u' ' + vb::CStr(int32_t(Index) + 1) + u':');
        t->setUnderline(vb::False);
        t->setBold(vb::False);
        const auto in = [&](const vb::Variant& v) { return vb::Format(vb::CDbl(v), pattern); };
        r.CellNewLine();
        cellLines({text(304) + in(values[1]) + u' ' + u, text(456) + in(values[2]) + u' ' + u,
                   text(457) + in(values[3]) + u' ' + u, text(458) + in(values[4]) + QStringLiteral(" dB")});
        r.NewLine();
        r.AddTable(mm({10, 10}), mm({65, 65}), AlignLeft);
        t->setBold(vb::False);
        t->setSize(8);
        t->setUnderline(vb::True);
        t->setName(kReportFont);
        r.CellAlign(AlignLeft);
        r.SelectCell(1, 1);
        t->setUnderline(vb::True);
        r.CellText(signatureText());
        r.CellNewLine();
        t->setUnderline(vb::False);
        cellLines({text(103) + value(u"Date"), text(244) + value(u"JobNo")});
        r.SelectCell(2, 1);
        cellLines({text(459) + QStringLiteral(" = ") + lengthText() + u,
                   text(460) + QStringLiteral(" = ") + value(u"RegionWidth") + u,
                   text(461) + QStringLiteral(" = ") + value(u"RegionDepth") + u});
        r.SelectCell(2, 2);
        cellLines({text(462) + QStringLiteral(" = ") + value(u"RegionThick") + u,
                   text(365) + value(u"ScanIndex") + u});
        r.CellNewLine();
        r.NewLine();
        int16_t mode = 0;
        // GetPRMode belongs to this module's own reader. With another reader the mode stays 0 and
        // dacNote prints nothing.
        if (auto* own = qobject_cast<vendal06::Reader*>(&m_reader))
            own->GetPRMode(mode);
        dacNote(mode, false);
        signatureBlock(QStringLiteral("Signature: ________________________ "));
        printOut(kWendrith);
    });
}

// ---------------------------------------------------------------- the image-processing report

std::vector<int> ReportPages::pointPageSizes(int points)
{
    // Splits the points over at most two pages, six on the first and up to four on the second: 4
    // gives {4}, 6 gives {6}, 8 gives {6, 2}. From 10 upwards the result is {6, 4}, so later
    // points are not printed. No size in the list is 0, which the row count of the point pages
    // relies on.
    if (points <= 0)
        return {};
    if (points <= 6)
        return {points};
    return {6, std::min(points, 10) - 6};
}

// Fills the cell the caller has selected. k counts from 1 for the heading, so the calls to the map
// use k - 1.
void ReportPages::pointCell(int k)
{
    auto& r = m_report;
    const QString u = unit();
    const int16_t d = m_form.RoundConst;
    r.CellAlign(AlignCentre);
    const auto t = r.TableFont();
    t->setBold(vb::True);
    r.CellText(text(511) + u' ' + vb::CStr(int32_t(k)) + u':');
    r.CellNewLine();
    t->setBold(vb::False);
    vb::Variant values[] = {int16_t(k - 1), 0.0f, 0.0f, 0.0f, 0.0f};
    com::invokeByRef(m_form.map(), u"GetPointValues", com::CallKind::Method, values);
    const double distance = vb::CDbl(values[3]);
    r.CellText(QStringLiteral("L=") + rounded(vb::CDbl(values[1]), d) + u + QStringLiteral(", X=")
               + rounded(vb::CDbl(values[2]), d) + u);
    r.CellNewLine();
    // The words for depth and amplitude are borrowed from the top-view menu items, so they follow
    // those captions; trimming removes blanks around them.
    const QString depthCaption = m_form.mnuDTopView->Caption().trimmed();
    const QString amplitudeCaption = m_form.mnuATopView->Caption().trimmed();
    // -1 marks a point without a distance: it is shown as N/A, and the value in element 4 is not
    // printed either.
    if (distance == -1)
        r.CellText(depthCaption + QStringLiteral(": N/A, ") + amplitudeCaption);
    else
        r.CellText(depthCaption + QStringLiteral(": ") + rounded(distance, d) + u + QStringLiteral(", ")
                   + amplitudeCaption + QStringLiteral(": ") + vb::Format(vb::CDbl(values[4]), u"0.0")
                   + QStringLiteral("dB"));
    r.CellNewLine();
    // As on the single point page, the selection comes before PointPicture, which would otherwise
    // show another point.
    vb::Variant select[] = {int16_t(k - 1)};
    com::invokeByRef(m_form.map(), u"SelectPoint", com::CallKind::Method, select);
    const vb::Variant picture = m_form.mapGet(u"PointPicture");
    r.CellPicture(com::Ref<com::IPicture>(picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject())
                                                             : nullptr),
                  50, 40, AlignCentre);
}

// Prints the processed view with the filter and measuring read-outs, then up to two pages of
// points, as one job. The read-outs are taken from the window's labels and boxes at this moment,
// so the page shows what the operator sees.
void ReportPages::PrintProcessingPage()
{
    auto& r = m_report;
    m_form.setScaleMode(forms::vbPixels); // and it stays so
    const com::Ref<com::IPicture> view = captureView(0);
    r.NewDocument();
    const bool a4 = m_window.a4Ticked();
    setPage(a4 ? 0 : 1, a4 ? tmpl::ReportStyle::Margins{25, 5, 15, 15} : tmpl::ReportStyle::Margins{25, 5, 10, 15});
    r.PageNumbers(text(242));
    const auto f = r.Font();
    titleFont(20);
    r.setAlign(AlignCentre);
    r.PrintText(kReportTitle + QStringLiteral(" - Postprocessing Page"));
    f->setBold(vb::False);
    f->setSize(10);
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.setAlign(AlignLeft);
    r.AddTable(mm({140}), mm({150, 25}), AlignCentre);
    r.SelectCell(1, 1);
    r.CellPicture(view, 150, 140, AlignCentre);
    r.SelectCell(1, 2);
    r.CellPicture(scalePicture(), 20, 20 * scaleRatio(), AlignCentre);
    r.NewLine();
    if (m_form.mnuROIOn->Checked()) {
        r.PrintText(QStringLiteral("The present map was rebuilt based on the new Region of Interest Settings"));
        r.NewLine();
    }
    f->setUnderline(vb::True);
    r.NewLine();
    r.PrintText(m_form.Label6->Caption());
    r.NewLine();
    r.PrintText(m_form.Label1->Caption());
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    for (int i = 0; i < 3; ++i) {
        // Both cells are selected again in each turn, and the text goes on after the line end the
        // previous turn left there; without CellNewLine the three read-outs would run together.
        r.SelectCell(1, 1);
        r.CellText((*m_form.Label2)(i)->Caption() + QStringLiteral(" = ") + PPForm::boxText(m_form.Text1[size_t(i)]));
        r.CellNewLine();
        r.SelectCell(1, 2);
        r.CellText((*m_form.Label3)(i)->Caption() + QStringLiteral(" = ") + PPForm::boxText(m_form.Text2[size_t(i)]));
        r.CellNewLine();
    }
    f->setSize(8);
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(306));
    r.NewLine();
    f->setUnderline(vb::False);
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    r.NewLine();
    processingRegionTable();
    r.NewLine();
    storedDacNote();
    if (number(u"MultiEcho") == 1.0f) {
        r.NewLine();
        r.PrintText(text(128) + QStringLiteral(" = ") + text(126));
        r.NewLine();
        r.NewLine();
    }
    // Worked out before the page is closed, because processingPageEnd is told whether point pages
    // follow. With no points the list is empty and the loop below does not run.
    const std::vector<int> pages = pointPageSizes(vb::CInt(m_form.mapGet(u"PointCount")));
    processingPageEnd(!pages.empty());
    f->setUnderline(vb::False);

    // Number of the first point on the page, counted from 1 and moved on by each page's count:
    // after a page of six the next one starts at 7.
    int first = 1;
    for (const int count : pages) {
        r.NewPage();
        r.PageNumbers(text(242));
        titleFont(24);
        r.setAlign(AlignCentre);
        r.PrintText(QStringLiteral("Sorvik Inspection Report - Postprocessing Page"));
        f->setBold(vb::False);
        f->setSize(10);
        r.NewLine();
        f->setUnderline(vb::False);
        r.NewLine();
        // Two points to a row, rounded up: 5 or 6 points need 3 rows, 1 or 2 need one. The rows
        // are 55 mm high, to hold the 40 mm picture and the text lines above it.
        const int rowCount = (count - 1) / 2 + 1;
        vb::Array<float> rows(0, rowCount - 1);
        for (int i = 0; i < rowCount; ++i)
            rows(i) = 55;
        r.AddTable(rows, mm({70, 70}), AlignCentre);
        for (int k = first; k < first + count; ++k) {
            // Fills the table row by row. On the second page, where first is 7, point 7 goes to
            // row 1 column 1, point 8 to row 1 column 2 and point 9 to row 2 column 1.
            r.SelectCell(int16_t((k - first) / 2 + 1), int16_t((k - first) % 2 + 1));
            pointCell(k);
        }
        r.setAlign(AlignLeft);
        r.NewLine();
        f->setSize(10);
        // Repeats the lines of signatureBlock, with text 112 in place of 253 for the inspector, so
        // a change to that block has to be made here as well.
        for (const auto& [id, param] : {std::pair{106, u"InspSite"}, std::pair{107, u"Company"},
                                        std::pair{112, u"Inspector"}}) {
            r.PrintText(text(id) + value(param));
            r.NewLine();
        }
        r.NewLine();
        r.PrintText(text(254));
        r.NewLine();
        fileLine();
        first += count;
    }
    printOut(kWendrith);
}

// ---------------------------------------------------------------- the zoomed view

void ReportPages::PrintZoomPage(int32_t ViewKind)
{
    // Comes before the pointer is changed and the printer is touched, so the early return leaves
    // nothing to undo.
    if (tmpl::PPWindow::printerSource().list().isEmpty())
        return;
    m_form.setMousePointer(forms::vbHourglass);
    forms::PictureBox& pic = *m_form.Picture1;
    pic.setAutoRedraw(true);
    pic.Cls();
    m_form.mapCall(u"PrintZoom", {pic.hDC()});
    pic.setAutoRedraw(false);
    // Kept as a QImage, since its pixel size is needed below for the proportions.
    const QImage zoom = pic.Image();

    print::Printer& p = print::printer();
    p.setFontName(kReportFont);
    // Set before positions are used: the numbers that follow, and the sizes read back from the
    // printer, are in millimetres.
    p.setScaleMode(gdi::ScaleMode::Millimeters);
    p.setFontSize(24);
    p.setFontUnderline(true);
    const QString title = text(297);
    p.setCurrentX(std::floor(100 - p.TextWidth(title) / 2));
    p.setCurrentY(18);
    p.Print(title);
    p.setFontSize(10);
    p.setFontUnderline(false);
    const double y = p.CurrentY() + 10;
    p.setCurrentX(20);
    p.setCurrentY(y);
    p.Print(text(ViewKind == 0 ? 472 : ViewKind == 1 ? 473 : 474));
    // The square of the view kept inside the printable area, in the picture's proportions.
    double side = ViewKind == 2 ? 280 : 170;
    // 25 and y + 10 are the left and top edge of the picture, so what lies beyond them is the room
    // left. With 200 by 287 mm and y at 40, a side of 280 shrinks to 175. Too little room makes
    // the side negative, and the picture is then left out by the next test.
    side = std::min({side, p.ScaleWidth() - 25, p.ScaleHeight() - (y + 10)});
    if (zoom.width() > 0 && zoom.height() > 0 && side > 0) {
        const double aspect = double(zoom.height()) / double(zoom.width());
        // The longer edge takes the full side: at 170 mm, 800 by 400 pixels become 170 by 85 mm,
        // and 400 by 800 become 85 by 170 mm.
        const double w = aspect <= 1 ? side : side / aspect, h = aspect <= 1 ? side * aspect : side;
        p.PaintPicture(zoom, 25, y + 10, w, h);
    }
    p.PaintPicture(m_form.MyColorScalePicture->Image(), 165, 150, 20, 80);
    p.setFontName(kReportFont);
    p.setFontSize(10);
    p.setCurrentX(30);
    p.setCurrentY(160);
    p.setFontUnderline(true);
    if (vb::CBool(m_form.mapGet(u"ReportValueD")) != vb::False) {
        // Text 475 needs both the view kind 0 and a TopViewKind of 0; in the other cases text 303
        // is printed.
        const bool distance = ViewKind == 0 && vb::CLng(m_form.mapGet(u"TopViewKind")) == 0;
        p.Print(text(distance ? 475 : 303));
        // Print ends its line, so the left position has to be set again for the next one.
        p.setCurrentX(30);
    }
    p.Print(m_form.Label6->Caption());
    p.setCurrentX(30);
    p.Print(m_form.Label1->Caption());
    p.setFontUnderline(false);
    p.Print();
    // Each view kind has its own profile position and label text. -1 means that no position was
    // reported, and the line is then omitted.
    const float position = ViewKind == 0 ? m_form.ProfileY : ViewKind == 1 ? m_form.ProfileX : m_form.ProfileL;
    const int label = ViewKind == 0 ? 464 : ViewKind == 1 ? 477 : 476;
    if (position != -1) {
        p.setCurrentX(30);
        p.Print((*m_form.Label2)(3)->Caption() + text(label) + rounded(position, m_form.RoundConst) + u' ' + unit());
    }
    m_form.setMousePointer(forms::vbDefault);
    p.EndDoc();
}

} // namespace vendal06
