/*
 * Composes the printed pages of a corrosion map: the report in several parts, the image-processing
 * report with its measuring points, and the single pages the map control asks for. Text comes from
 * the Reader's stored values and the language table, while pictures and current measurements come
 * from the map control by late-bound calls. Pages with a map picture first let the control draw
 * into the window's Picture1 and then place the copy in a table cell or a drawing. prr(), prrr()
 * and PrintResults(true) build one document and must run in that order, as the first opens it and
 * the last sends it to the printer. The other pages open and print a document of their own.
 */
#include "reportpages_wexley.h"

#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace wexley06 {

namespace {

using reportprinter::AlignCentre;
using reportprinter::AlignLeft;
using tmpl::kReportTitle;
using tmpl::mm;

const QString kReportFont = QStringLiteral("Times New Roman");
const QString kRoiNote = QStringLiteral("The present map was rebuilt based on the new Region of Interest Settings");
const QString kWendrith = QStringLiteral("Wendrith");

QString rounded(double v, int k) { return vb::CStr(vb::Round(v, k)); }

} // namespace

// The region length is handed in because the window works it out; the remaining values are read
// from the Reader or the map when a page needs them.
ReportPages::ReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader, tmpl::ReportWindow& window,
                         tmpl::Module& module, float regionLength)
    : tmpl::ReportPages(report, reader, window, module), m_regionLength(regionLength)
{
}

vb::Variant ReportPages::mapGet(QStringView member) const
{
    return com::invoke(map(), member, com::CallKind::Get);
}

// Tells whether the map can be captured. The window asks this before it runs a page, because page
// heights are worked out from the captured size and a width of 0 would be a divisor. With zoom
// set, the zoom picture must have a size as well.
bool ReportPages::HasPrintView(bool zoom) const
{
    // Despite its name this tests both dimensions: the control writes width and height back into
    // the two elements, and each must be above 0.
    const auto width = [this](QStringView member) {
        vb::Variant size[] = {int32_t(0), int32_t(0)};
        com::invokeByRef(map(), member, com::CallKind::Method, size);
        return size[0].toLong() > 0 && size[1].toLong() > 0;
    };
    // The null test has to stay first: it keeps the lambda from calling into a control that is not
    // loaded.
    return map() && width(u"GetPrintSize") && (!zoom || width(u"GetZoomSize"));
}

// Has the map control draw its print view, or its zoom picture, into Picture1 and returns a
// picture of the result with its size in pixels. Without a Picture1 on the form the size is still
// returned, but the picture stays empty. Picture1 is shared by all captures, so each one resizes
// and clears it again.
ReportPages::Captured ReportPages::capture(bool zoom)
{
    Captured c;
    vb::Variant size[] = {int32_t(0), int32_t(0)};
    com::invokeByRef(map(), zoom ? u"GetZoomSize" : u"GetPrintSize", com::CallKind::Method, size);
    c.width = size[0].toLong();
    c.height = size[1].toLong();
    forms::Form& form = m_window.reportForm();
    auto* pic = qobject_cast<forms::PictureBox*>(form.controlNamed(QStringLiteral("Picture1")));
    if (!pic)
        return c;
    // Must come before the hDC is taken: with AutoRedraw on, the device context belongs to the
    // kept image, which is what Image() hands out below.
    pic->setAutoRedraw(true);
    // The control reports pixels while Move() works in the form's scale units, hence the
    // conversion. The box has to be full size before the control draws, or the drawing would be
    // cut off at its edges.
    pic->Move(pic->Left(), pic->Top(), form.pixelsToScaleX(c.width), form.pixelsToScaleY(c.height));
    // Removes what an earlier capture left in the kept image.
    pic->Cls();
    const vb::Variant dc[] = {pic->hDC()};
    com::invoke(map(), zoom ? u"PrintZoom" : u"PrintView", com::CallKind::Method, dc);
    // The kept image holds the drawing; the visible surface is cleared.
    pic->setAutoRedraw(false);
    c.picture = com::makePicture(pic->Image());
    return c;
}

// Sets the font of the running text. The object from Font() is live, so changes apply to the text
// printed next and nothing has to be assigned back. Table cells have a font of their own,
// TableFont().
void ReportPages::flowFont(bool bold, bool italic, bool underline, float size)
{
    const auto f = m_report.Font();
    f->setBold(vb::Bool(bold));
    f->setItalic(vb::Bool(italic));
    f->setUnderline(vb::Bool(underline));
    f->setSize(size);
}

// Paper and margins shared by the pages the map control asks for: flag 0 when the A4 entry is
// ticked, otherwise 1 with narrower margins. The callers run it straight after NewDocument().
void ReportPages::requestedPage()
{
    const bool a4 = m_window.a4Ticked();
    setPage(a4 ? 0 : 1, a4 ? tmpl::ReportStyle::Margins{25, 20, 20, 20} : tmpl::ReportStyle::Margins{25, 20, 15, 10});
    m_report.PageNumbers(QString());
}

// Formats a point's coordinate or thickness with a pattern from the language table, so the number
// of decimals follows the unit: text 290 for millimetres, 454 for any other unit.
QString ReportPages::pointValue(double v) const
{
    return vb::Format(v, text(unit() == u"mm" ? 290 : 454));
}

QString ReportPages::rounded2(QStringView param) const
{
    return rounded(number(param), 2);
}

QString ReportPages::lengthText() const
{
    return rounded(m_regionLength, 2);
}

bool ReportPages::roiActive() const
{
    // Compared with False instead of True because a Visual Basic True is -1, not 1.
    return vb::CBool(mapGet(u"RoiActive")) != vb::False;
}

// Decides whether the pages add the line of text 308. The local starts at 0, so a parameter 40
// that is not filled in counts as no; the exact comparison works because 2 has an exact float
// value.
bool ReportPages::tcg() const
{
    float element40 = 0;
    m_reader.GetPRParam(40, element40);
    return element40 == 2.0f;
}

// Height over width of the colour strip, used to keep its shape at a fixed printed width. It is 0
// without a picture or with a picture of no width, which avoids a division by zero.
float ReportPages::stripRatio() const
{
    const com::Ref<com::IPicture> strip = m_window.colourScalePicture();
    return strip && strip->widthPixels() > 0 ? float(strip->heightPixels()) / float(strip->widthPixels()) : 0.0f;
}

// The same ratio taken from the size of the MyColorScalePicture box instead of the strip's
// picture; the point page uses this one. It is 0 when the box is missing or has no width.
float ReportPages::hiddenStripRatio() const
{
    const forms::Control* p = m_window.reportForm().controlNamed(QStringLiteral("MyColorScalePicture"));
    return p && p->Width() > 0 ? float(p->Height() / p->Width()) : 0.0f;
}

// Puts the colour strip into row 1 of the current table, 20 wide and in proportion: a strip of 30
// by 150 pixels has the ratio 5 and prints 100 high. The strip columns are 23 or 25 wide, so 20
// leaves a margin.
void ReportPages::scaleCell(int16_t column, float heightRatio)
{
    m_report.SelectCell(1, column);
    m_report.CellPicture(m_window.colourScalePicture(), 20, 20 * heightRatio, AlignCentre);
}

// Fills the two cells of a one-row table. The table and its font must be set just before the call,
// because cells are selected in the current table. The lists may differ in length.
void ReportPages::dataLines(const QStringList& left, const QStringList& right)
{
    m_report.SelectCell(1, 1);
    cellLines(left);
    m_report.SelectCell(1, 2);
    cellLines(right);
}

// ---------------------------------------------------------------- the whole report

void ReportPages::prr()
{
    // First part of the whole report: title, object data, region dimensions and comments. It opens
    // the document and sets paper, margins and page numbering for the parts that follow. It ends
    // with a new page and prints nothing by itself, so the next part starts on an empty sheet.
    auto& r = m_report;
    const QString u = unit();
    r.NewDocument();
    setPage(paperFlag(), {25, 15, 15, 15});
    r.PageNumbers(text(242));
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(kReportTitle);
    r.NewLine();
    r.NewLine();
    const auto f = r.Font();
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
    dataLines({text(244) + value(u"JobNo"), text(245) + value(u"Object"), text(105) + value(u"Manufacturer"),
               text(111) + value(u"Material")},
              {text(110) + value(u"Location"), text(246) + value(u"DrawNo"), text(247) + value(u"SurfCond")});
    r.NewLine();
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(248));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    // The region length comes from the window through lengthText(); the other dimensions are
    // parameters stored in the file.
    for (const QString& line : {text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u' ' + u,
                                text(488) + lengthText() + u' ' + u, text(489) + rounded2(u"RegionWidth") + u,
                                text(530) + rounded2(u"RegionDepth") + u, text(490) + rounded2(u"RegionThick") + u}) {
        r.PrintText(line);
        r.NewLine();
    }
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(252));
    f->setUnderline(vb::False);
    r.NewLine();
    r.PrintText(value(u"Comments"));
    r.NewLine();
    r.NewLine();
    r.NewLine();
    ClosingBlock();
    r.NewPage();
}

// Second part of the whole report: test data, instrument settings and the set-up of the region. It
// calls neither NewDocument() nor setPage(), so it needs the document that prr() left open on a
// new page. It leaves a new page in turn for PrintResults(true).
void ReportPages::prrr()
{
    auto& r = m_report;
    const QString u = unit();
    // This font object stays in use throughout the part, so size, bold and underline carry over
    // from one block to the next until they are set again.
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
    dataLines({text(119) + value(u"Specification"), text(118) + value(u"ScanPos"), text(256) + value(u"TransCor")},
              {text(114) + value(u"TestClass"), text(258) + value(u"CorVal"), text(259) + value(u"Couplant")});
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(261));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    PrintInstrumentPage(m_reader);
    r.NewLine();
    // Unless A4 is ticked, the sheet is closed here and the rest goes on a further page with its
    // own heading; on A4 both blocks follow each other on one page. The font is brought back to 10
    // and left alignment after the heading.
    if (!m_window.a4Ticked()) {
        ClosingBlock();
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
    f->setUnderline(vb::True);
    r.PrintText(text(265));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    r.AddTable(mm({20}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    const float factor = m_reader.InchFactor();
    // A factor of 0 would divide by zero, so the velocity is then given as 0. Otherwise, a stored
    // 0.0343 with a factor of 1 gives 0.0343 × 10000 / 1 = 343. The unit text is chosen by the
    // map's unit, apart from the factor.
    const QString velocity = rounded(factor != 0 ? number(u"AirBrnUS") * 10000.0 / factor : 0.0, 1)
                             + (u == u"mm" ? QStringLiteral(" m/s") : QStringLiteral(" in/ms"));
    const float noise = number(u"NoiseLevel");
    using C = tmpl::ReportWindow::Coloring;
    // The ticked menu entry decides first, so the report names the colouring in use. Without a
    // tick on the three fixed entries, the name stored in the file wins over the caption of the
    // custom entry.
    QString coloring;
    if (m_window.coloringTicked(C::Pseudo))
        coloring = QStringLiteral("Pseudo");
    else if (m_window.coloringTicked(C::GrayScale))
        coloring = QStringLiteral("GrayScale");
    else if (m_window.coloringTicked(C::Thermal))
        coloring = QStringLiteral("Thermal");
    else // the custom scale's name; a file's own palette has none
        coloring = value(u"Coloring").isEmpty() ? m_window.customColoringCaption() : value(u"Coloring");
    // A noise level of 0 or below has no percentage to show and is replaced by text 269.
    dataLines({text(267) + velocity,
               noise > 0 ? text(268) + value(u"NoiseLevel") + QStringLiteral(" %") : text(269),
               coloringLine(coloring), text(122) + value(u"ProbeName")},
              {text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u' ' + u, text(488) + lengthText() + u' ' + u,
               text(489) + rounded2(u"RegionWidth") + u, text(530) + rounded2(u"RegionDepth") + u,
               text(490) + rounded2(u"RegionThick") + u, text(257) + rounded2(u"ScanIndex") + u});
    r.NewLine();
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(273));
    f->setUnderline(vb::False);
    r.NewLine();
    f->setSize(8);
    r.PrintText(value(u"Scope"));
    r.NewLine();
    f->setSize(10);
    r.NewLine();
    ClosingBlock();
    r.NewPage();
}

// ---------------------------------------------------------------- the graphics page

void ReportPages::PrintResults(bool WholeReport)
{
    // Prints the map beside its colour strip with the main dimensions below. As the last part of
    // the whole report it goes on in the open document; on its own it is a complete document with
    // "- Graphics" added to the title. In both cases the printOut() at the end finishes the job.
    auto& r = m_report;
    const QString u = unit();
    const bool a4 = m_window.a4Ticked();
    const QString title = WholeReport ? kReportTitle : kReportTitle + QStringLiteral(" - Graphics");
    // NewDocument() has to be skipped for the whole report, since prr() and prrr() have already
    // composed their pages in the open document.
    if (!WholeReport) {
        r.NewDocument();
        setPage(a4 ? 0 : 1, a4 ? tmpl::ReportStyle::Margins{25, 20, 20, 20} : tmpl::ReportStyle::Margins{25, 15, 10, 20});
        r.PageNumbers(QString());
    }
    const Captured view = capture(false);
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(title);
    // Undoes the heading's font before the lines below; the size of 10 then holds for the rest of
    // the page.
    flowFont(false, false, false, 10);
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);
    r.AddTable(mm({140}), mm({150, 25}), AlignCentre);
    r.SelectCell(1, 1);
    r.CellPicture(view.picture, 150, 140, AlignCentre);
    scaleCell(2, stripRatio());
    r.NewLine();
    r.NewLine();
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    dataLines({text(488) + lengthText() + u' ' + u, text(530) + rounded2(u"RegionDepth") + u' ' + u,
               text(257) + rounded2(u"ScanIndex") + u' ' + u},
              {text(489) + rounded2(u"RegionWidth") + u' ' + u, text(490) + value(u"RegionThick") + u' ' + u,
               text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u' ' + u});
    r.NewLine();
    r.NewLine();
    if (tcg()) {
        r.PrintText(text(308));
        r.NewLine();
        r.NewLine();
    }
    r.NewLine();
    siteLines();
    fileLine();
    printOut(QStringLiteral("Sorvik 2006"));
}

// ---------------------------------------------------------------- the image-processing report

void ReportPages::PrintProcessingPage()
{
    // Composes the image-processing report: the processed map, notes on the changes made to it,
    // the read-outs and the file data, then one or two pages of measuring points. The map is
    // captured before the document is opened. Notes on gain and region of interest appear only
    // when they apply.
    auto& r = m_report;
    const QString u = unit();
    const Captured view = capture(false);
    r.NewDocument();
    setPage(paperFlag(), {25, 5, 15, 15});
    r.PageNumbers(QStringLiteral("Page # ") + QStringLiteral("of ") + QStringLiteral(" ##"));
    titleFont(20);
    r.setAlign(AlignCentre);
    r.PrintText(text(292));
    const auto f = r.Font();
    f->setBold(vb::False);
    f->setSize(10);
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.setAlign(AlignLeft);
    r.AddTable(mm({135}), mm({112, 23}), AlignCentre);
    r.SelectCell(1, 1);
    r.CellPicture(view.picture, 112, 135, AlignCentre);
    scaleCell(2, stripRatio());
    r.NewLine();
    if (tcg()) {
        r.PrintText(text(308));
        r.NewLine();
    }
    // Rounding comes before the test, so a change of 0.04 dB counts as 0 and prints no line, while
    // 0.26 dB prints as 0.3.
    const float gain = vb::Round(vb::CSng(mapGet(u"GainChange")), 1);
    if (gain != 0)
        r.PrintText(QStringLiteral("Gain Change: ") + vb::CStr(gain) + QStringLiteral(" dB"));
    if (roiActive()) {
        r.PrintText(kRoiNote);
        r.NewLine();
    }
    f->setUnderline(vb::True);
    // The depth-filter line is taken from the window's label as the operator sees it, not from the
    // file.
    r.PrintText(m_window.readout(QStringLiteral("Label6")));
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    readoutTable();
    f->setSize(8);
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(306));
    r.NewLine();
    r.NewLine();
    f->setUnderline(vb::False);
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    r.NewLine();
    r.AddTable(mm({20}), mm({80, 80}), AlignLeft);
    tableFont(8, AlignLeft);
    // Depth and thickness are asked from the map control here, while the other lines hold the
    // file's stored values. The two sources can differ, for example after the map was rebuilt for
    // a new region of interest.
    dataLines({text(488) + lengthText() + u, text(530) + vb::CStr(vb::CSng(mapGet(u"MapRegionDepth"))) + u,
               text(257) + value(u"ScanIndex") + u},
              {text(489) + value(u"RegionWidth") + u, text(490) + vb::CStr(vb::CSng(mapGet(u"MapRegionThick"))) + u,
               text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u' ' + u});
    r.NewLine();
    siteLines();
    f->setUnderline(vb::False);
    fileLine();

    // Six points go on the first page and the remaining ones on a second: 9 points give 1 to 6 and
    // then 7 to 9. With no points no page is added.
    const int n = vb::CInt(mapGet(u"PointCount"));
    if (n > 0) {
        pointPage(1, std::min(n, 6));
        if (n > 6) {
            r.NewLine();
            f->setUnderline(vb::False);
            fileLine();
            // pointPage() leaves the size at 8, so it is set back to 10 after the file line.
            f->setSize(10);
            pointPage(7, n);
        }
        r.NewLine();
        f->setUnderline(vb::False);
        fileLine();
        f->setSize(10);
    }

    // Starts as False, so a PrintOut() that returns without setting it is reported as a failure.
    vb::Bool ok = vb::False;
    r.PrintOut(m_window.currentPrinter(), ok);
    forms::Screen.setMousePointer(forms::vbDefault);
    if (!ok)
        forms::MsgBox(text(294), forms::vbCritical | forms::vbOKOnly, kWendrith);
}

// A page of the points first to last in rows of two.
void ReportPages::pointPage(int first, int last)
{
    auto& r = m_report;
    const QString u = unit();
    const auto f = r.Font();
    r.NewPage();
    f->setItalic(vb::False);
    f->setSize(20);
    f->setBold(vb::True);
    f->setUnderline(vb::True);
    r.setAlign(AlignCentre);
    r.PrintText(text(292));
    r.NewLine();
    r.NewLine();
    f->setSize(10);
    f->setUnderline(vb::False);
    f->setBold(vb::False);
    // Integer division rounds an odd count up to a full row: points 1 to 6 give 5 / 2 + 1 = 3
    // rows, points 7 to 9 give 2 / 2 + 1 = 2.
    const int rows = (last - first) / 2 + 1;
    vb::Array<float> heights(1, rows);
    for (int i = 1; i <= rows; ++i)
        heights(i) = 50;
    r.AddTable(heights, mm({60, 60}), AlignCentre);
    const auto t = r.TableFont();
    for (int k = first; k <= last; ++k) {
        // Odd numbers go left and even ones right, which fits the row formula only if first is
        // odd; the calls pass 1 and 7. With first = 7, point 8 lands in row 1, column 2 and point
        // 9 in row 2, column 1.
        r.SelectCell(int16_t((k - first) / 2 + 1), int16_t(k % 2 == 1 ? 1 : 2));
        r.CellAlign(AlignCentre);
        t->setBold(vb::True);
        r.CellText(text(511) + u' ' + vb::CStr(int32_t(k)) + u':');
        r.CellNewLine();
        t->setBold(vb::False);
        // Points are numbered from 1 on paper but from 0 in the control, hence k - 1. The control
        // fills the later elements by reference: 1 and 2 are the coordinates and 3 is the
        // thickness.
        vb::Variant area[] = {int16_t(k - 1), 0.0f, 0.0f, 0.0f, int32_t(0)};
        com::invokeByRef(map(), u"GetPrintArea", com::CallKind::Method, area);
        // Of this second call only element 2 is used, the value printed after "H = ".
        vb::Variant ex[] = {int16_t(k - 1), 0.0f, int16_t(0), 0.0f, vb::False, 0.0f};
        com::invokeByRef(map(), u"GetPrintAreaEx", com::CallKind::Method, ex);
        r.CellText(text(532) + pointValue(area[1].toDouble()) + u' ' + u + QStringLiteral("; ") + text(533)
                   + pointValue(area[2].toDouble()) + u' ' + u);
        r.CellNewLine();
        // A point without a reading (a thickness below 0) says so, without a thickness or an H.
        if (area[3].toDouble() < 0)
            r.CellText(text(534) + text(537));
        else
            r.CellText(text(534) + pointValue(area[3].toDouble()) + u' ' + u + QStringLiteral("; ") + QStringLiteral("H = ")
                       + vb::CStr(ex[2]) + u'%');
        const vb::Variant index[] = {int16_t(k - 1)};
        // Must precede the read of PointPicture: that property takes no index and so depends on
        // the point selected here.
        com::invoke(map(), u"SelectPrintPage", com::CallKind::Method, index);
        const vb::Variant picture = mapGet(u"PointPicture");
        // A value that is no object, or no picture, becomes an empty reference instead of a failed
        // cast.
        r.CellPicture(com::Ref<com::IPicture>(picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject())
                                                                 : nullptr),
                      50, 40, AlignCentre);
    }
    f->setSize(8);
    r.setAlign(AlignLeft);
    r.NewLine();
    r.NewLine();
    f->setUnderline(vb::False);
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    r.NewLine();
    r.NewLine();
    r.PrintText(text(106) + value(u"InspSite"));
    r.NewLine();
    r.PrintText(text(107) + value(u"Company"));
    r.NewLine();
    r.PrintText(text(253) + value(u"Inspector"));
    r.NewLine();
    r.NewLine();
    r.PrintText(text(254));
}

// ---------------------------------------------------------------- the requested pages

void ReportPages::PrintPointPage(int16_t Index)
{
    // Prints one measuring point on a page of its own: the whole map with the strip on top, then
    // the point's picture beside its values. Index counts from 0, as in the control, unlike the
    // numbers given to pointPage().
    auto& r = m_report;
    const QString u = unit();
    r.NewDocument();
    requestedPage();
    const Captured view = capture(false);
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(text(292));
    flowFont(false, false, false, 10);
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);
    r.AddTable(mm({110}), mm({100, 25}), AlignCentre);
    r.SelectCell(1, 1);
    r.CellPicture(view.picture, 97, 107, AlignCentre);
    scaleCell(2, hiddenStripRatio());
    r.NewLine();
    if (tcg()) {
        r.PrintText(text(308));
        r.NewLine();
    }
    if (roiActive()) {
        r.PrintText(kRoiNote);
        r.NewLine();
        r.NewLine();
    } else {
        r.NewLine();
    }
    const vb::Variant index[] = {Index};
    // Selects the point whose picture the PointPicture property returns below, so the order of the
    // two must be kept.
    com::invoke(map(), u"SelectPrintPage", com::CallKind::Method, index);
    r.AddTable(mm({40}), mm({55, 40}), AlignCentre);
    r.SelectCell(1, 1);
    const vb::Variant picture = mapGet(u"PointPicture");
    r.CellPicture(com::Ref<com::IPicture>(picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject()) : nullptr),
                  50, 40, AlignCentre);
    r.SelectCell(1, 2);
    r.CellAlign(AlignLeft);
    const auto t = r.TableFont();
    // The table's font is set in full, because flowFont() above reaches only the running text.
    t->setSize(12);
    t->setName(kReportFont);
    t->setBold(vb::False);
    t->setUnderline(vb::False);
    t->setItalic(vb::False);
    vb::Variant area[] = {Index, 0.0f, 0.0f, 0.0f, int32_t(0)};
    com::invokeByRef(map(), u"GetPrintArea", com::CallKind::Method, area);
    vb::Variant ex[] = {Index, 0.0f, int16_t(0), 0.0f, vb::False, 0.0f};
    com::invokeByRef(map(), u"GetPrintAreaEx", com::CallKind::Method, ex);
    t->setBold(vb::True);
    r.CellAlign(AlignLeft);
    // The printed number is one higher than the index: Index 0 is headed as point 1.
    r.CellText(text(511) + u' ' + vb::CStr(int32_t(Index) + 1) + u':');
    r.CellNewLine();
    r.CellNewLine();
    t->setBold(vb::False);
    QStringList lines = {text(304) + pointValue(area[1].toDouble()) + u' ' + u,
                         text(521) + pointValue(area[2].toDouble()) + u' ' + u};
    if (area[3].toDouble() < 0) // no reading: no thickness, no H
        lines << text(457) + text(537);
    else
        lines << text(457) + pointValue(area[3].toDouble()) + u' ' + u
              << QStringLiteral("H = ") + vb::Format(ex[2].toDouble(), u"0.0") + QStringLiteral(" %");
    cellLines(lines);
    r.NewLine();
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    r.AddTable(mm({20}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    dataLines({text(488) + lengthText() + u, text(530) + rounded2(u"RegionDepth") + u,
               text(257) + rounded2(u"ScanIndex") + u},
              {text(489) + rounded2(u"RegionWidth") + u, text(490) + rounded2(u"RegionThick") + u,
               text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u' ' + u});
    r.NewLine();
    r.NewLine();
    ClosingBlock();
    printOut(kWendrith);
}

// Prints the map's print view under the zoom title. ThinnestMarked changes nothing but the line
// below the picture; any marks have to be in the view the control draws. The hourglass stays until
// PrintOut() returns and is removed before a failure message can appear.
void ReportPages::PrintZoomPage(bool ThinnestMarked)
{
    auto& r = m_report;
    forms::Screen.setMousePointer(forms::vbHourglass);
    const Captured view = capture(false);
    r.NewDocument();
    requestedPage();
    titleFont(24);
    r.setAlign(AlignCentre);
    r.PrintText(QStringLiteral("Sorvik Zooms"));
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);
    const auto f = r.Font();
    f->setSize(10);
    f->setBold(vb::False);
    r.PrintText(QStringLiteral("Zoom of Top View"));
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.BeginDrawing(150, 95, AlignCentre);
    // The width is fixed at 130 and the height follows from the captured size, so the map is not
    // distorted.
    r.DrawPicture(view.picture, 0, 0, 130, view.heightAt(130));
    r.EndDrawing();
    if (roiActive()) {
        r.NewLine();
        r.PrintText(kRoiNote);
        r.NewLine();
    }
    r.NewLine();
    f->setUnderline(vb::True);
    r.NewLine();
    r.PrintText(ThinnestMarked ? QStringLiteral("The Thinnest Areas are indicated") : QStringLiteral("Zoom of Top View"));
    r.NewLine();
    f->setUnderline(vb::False);
    fileLine();
    vb::Bool ok = vb::False;
    r.PrintOut(m_window.currentPrinter(), ok);
    forms::Screen.setMousePointer(forms::vbDefault);
    if (!ok)
        forms::MsgBox(text(294), forms::vbCritical | forms::vbOKOnly, kWendrith);
    // Has the window redraw its menu bar once printing is over, whether it succeeded or not.
    m_window.refreshMenuBar();
}

// Prints the whole map and below it the zoom picture. It is the one page here that captures the
// zoom, so the window checks the zoom's size too before calling it.
void ReportPages::PrintMapPage()
{
    auto& r = m_report;
    r.NewDocument();
    requestedPage();
    const Captured view = capture(false);
    titleFont(20);
    r.setAlign(AlignCentre);
    r.PrintText(text(292));
    flowFont(false, false, false, 10);
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);
    r.BeginDrawing(135, 95, AlignCentre);
    r.DrawPicture(view.picture, 0, 0, 112, view.heightAt(112));
    r.EndDrawing();
    if (roiActive()) {
        r.PrintText(kRoiNote);
        r.NewLine();
        r.NewLine();
    } else {
        r.NewLine();
    }
    // Reuses Picture1, so it is taken after the first picture has been placed in its drawing.
    const Captured zoom = capture(true);
    // This drawing is made exactly as high as the scaled zoom picture, so the closing lines follow
    // directly beneath it.
    r.BeginDrawing(150, zoom.heightAt(150), AlignCentre);
    r.DrawPicture(zoom.picture, 0, 0, 150, zoom.heightAt(150));
    r.EndDrawing();
    r.NewLine();
    ClosingBlock();
    printOut(kWendrith);
}

} // namespace wexley06
