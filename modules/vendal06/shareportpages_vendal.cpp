/*
 * Composes the printed reports of the attenuation window: the graphics page of the standard
 * report, the view page, the image-processing report and the page of one point. Numbers come from
 * the Reader by parameter name, while pictures, measured points and some region values are asked
 * from the map through the form. The pages are written in flow order, so a font or alignment set
 * in one step carries into the next until it is changed. Where the view is drawn on Picture1, the
 * scale mode is set and the drawing is captured before the page content that uses it.
 */
#include "shareportpages_vendal.h"

#include "shappform_vendal.h"

#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <forms/menu.h>
#include <forms/picturebox.h>

namespace vendal06 {

namespace {

using reportprinter::AlignCentre;
using reportprinter::AlignLeft;

} // namespace

ShaReportPages::ShaReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                               tmpl::ReportWindow& window, ShaPPForm& form)
    : PostReportPages(report, reader, window, form), m_form(form)
{
}

// Read from the form at each call, so the pages print the base the form holds at that moment.
float ShaReportPages::regionLength() const { return m_form.SurfaceBase; }

void ShaReportPages::methodLine()
{
    // Only the value 2 prints as Attenuation; any other number falls to Pulse echo.
    m_report.PrintText(number(u"InspMethod") == 2.0f ? QStringLiteral("Inspection Method: Attenuation")
                                                     : QStringLiteral("Inspection Method: Pulse echo"));
    m_report.NewLine();
}

QStringList ShaReportPages::specificationLines() const
{
    // The + operators bind tighter than <<, so label, number and unit are joined first and
    // appended as one line after the base class's lines.
    return PostReportPages::specificationLines() << text(257) + rounded(number(u"ScanIndex"), 2) + unit();
}

void ShaReportPages::scanCell(const QString&) { cellLines(regionLines()); }

void ShaReportPages::instrumentPage() { m_form.PrintInstrumentPage(m_reader); }

// The colouring's name is the caption of the first ticked entry in this list. Custom is not
// tested: it is the answer when none of the five is ticked.
QString ShaReportPages::coloringText() const
{
    for (forms::Menu* m : {m_form.mnuColDefault, m_form.mnuColDefault2, m_form.mnuColDefault3, m_form.mnuColGray,
                           m_form.mnuColThermal})
        if (m->Checked())
            return m->Caption();
    return m_form.mnuColCustom->Caption();
}

// The map paints itself into the device context of Picture1. PrintResults and PrintProcessingPage
// give Picture1 a fixed size before they call this; PrintViewPage takes it at its current size.
com::Ref<com::IPicture> ShaReportPages::captureView()
{
    return drawnOnPicture1([this](int32_t hDC) { m_form.mapCall(u"PrintView", {hDC}); });
}

void ShaReportPages::PrintResults(bool WholeReport)
{
    auto& r = m_report;
    const QString title = graphicsDocument(WholeReport);
    // Both stay so afterwards.
    m_form.setScaleMode(forms::vbPixels);
    forms::PictureBox& pic = *m_form.Picture1;
    // The 332 by 226 pixels are converted through the form's scale, so the scale mode is set
    // first, and the box must have its new size before captureView draws on it.
    pic.Move(pic.Left(), pic.Top(), m_form.pixelsToScaleX(332), m_form.pixelsToScaleY(226));
    const com::Ref<com::IPicture> view = captureView();
    graphicsTop(title, view);
    graphicsRegionCells();
    r.NewLine();
    r.NewLine();
    graphicsNotes();
    r.NewLine();
    signatureBlock(text(254));
    printOut(tmpl::kSystemTitle);
}

void ShaReportPages::graphicsRegionCells()
{
    // The r2 helper reads a parameter, rounds it to two decimals and adds the unit.
    const QString u = unit();
    const auto r2 = [&](QStringView param) { return rounded(number(param), 2) + u' ' + u; };
    m_report.SelectCell(1, 1);
    cellLines({text(488) + lengthText() + u' ' + u, text(489) + r2(u"RegionWidth"),
               text(461) + QStringLiteral(" = ") + r2(u"RegionDepth")});
    m_report.SelectCell(1, 2);
    cellLines({text(490) + r2(u"RegionThick"), text(257) + r2(u"ScanIndex")});
}

void ShaReportPages::graphicsNotes()
{
    auto& r = m_report;
    storedDacNote();
    // The multi-echo line is added only when the parameter is exactly 1.
    if (number(u"MultiEcho") == 1.0f) {
        r.NewLine();
        r.PrintText(text(128) + QStringLiteral(" = ") + text(126));
        r.NewLine();
    }
}

void ShaReportPages::PrintViewPage()
{
    busy([this] {
        auto& r = m_report;
        forms::PictureBox& pic = *m_form.Picture1;
        // The mode is kept before the switch to pixels and the size after it, so that the kept
        // width and height are in the same scale as the Move that puts them back. The restoring
        // below therefore moves the box first and resets the mode last.
        const int keptMode = pic.ScaleMode();
        m_form.setScaleMode(forms::vbPixels);
        const double keptWidth = pic.Width(), keptHeight = pic.Height();
        const com::Ref<com::IPicture> view = captureView();
        requestedPage();
        requestedTitle();
        r.AddTable(mm({viewPageRowHeight()}), mm({150, 25}), AlignCentre);
        r.SelectCell(1, 1);
        r.CellPicture(view, 150, 100, AlignCentre);
        r.SelectCell(1, 2);
        r.CellPicture(scalePicture(), 20, 20 * scaleRatio(), AlignCentre);
        // The map's report picture; a map that answers no size gives none.
        vb::Variant size[] = {int16_t(0), int16_t(0)};
        // The map writes its answer into the two elements, which start at zero and so stay zero if
        // it writes nothing.
        com::invokeByRef(m_form.map(), u"GetPrintSize", com::CallKind::Method, size);
        const int w = vb::CInt(size[0]), h = vb::CInt(size[1]);
        r.NewLine();
        // The test also guards the division by w. The picture is 170 wide with its height in
        // proportion: a size of 340 by 200 gives 170 * 200 / 340 = 100.
        if (w > 0 && h > 0) {
            pic.Move(pic.Left(), pic.Top(), m_form.pixelsToScaleX(w), m_form.pixelsToScaleY(h));
            const com::Ref<com::IPicture> report =
                drawnOnPicture1([this](int32_t hDC) { m_form.mapCall(u"PrintReport", {hDC}); });
            r.PrintPicture(report, 170, 170.0f * float(h) / float(w), AlignCentre);
        }
        pic.Move(pic.Left(), pic.Top(), keptWidth, keptHeight);
        m_form.setScaleMode(keptMode);
        viewPageEnd();
        signatureBlock(text(254));
        printOut(kWendrith);
    });
}

void ShaReportPages::viewPageEnd()
{
    m_report.NewLine();
    m_report.NewLine();
    m_report.Font()->setUnderline(vb::False);
}

// ---------------------------------------------------------------- the image-processing report

com::Ref<com::IPicture> ShaReportPages::mapPicture(QStringView member) const
{
    // A value that is no object, or an object that is no picture, gives a null reference.
    const vb::Variant picture = m_form.mapGet(member);
    return com::Ref<com::IPicture>(picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject()) : nullptr);
}

// Starts a new document with the title centred at size 20, then leaves the flow left-aligned, at
// size 10 and without underline. PrintProcessingPage and PrintPointPage both continue from that
// state.
void ShaReportPages::processingHead()
{
    auto& r = m_report;
    const bool a4 = m_window.a4Ticked();
    r.NewDocument();
    // A4 and other paper differ in the first argument and in the third margin, 15 against 10.
    setPage(a4 ? 0 : 1, a4 ? tmpl::ReportStyle::Margins{25, 5, 15, 15} : tmpl::ReportStyle::Margins{25, 5, 10, 15});
    r.PageNumbers(text(242));
    const auto f = r.Font();
    titleFont(20);
    r.setAlign(AlignCentre);
    r.PrintText(kReportTitle + QStringLiteral(" - Postprocessing Page"));
    f->setSize(10);
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.setAlign(AlignLeft);
}

// The font size stays at 8 afterwards, so text that follows outside a table must set its own size
// if it needs another.
void ShaReportPages::objectBlock()
{
    auto& r = m_report;
    const auto f = r.Font();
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
}

// Fills the cell the caller has already selected. The printed number k counts from 1 while the map
// counts its points from 0, hence k - 1 in both calls to the map.
void ShaReportPages::pointCell(int k)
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
    // Element 0 passes the index in; the map fills the others with L, X and the amplitude.
    vb::Variant point[] = {int16_t(k - 1), 0.0f, 0.0f, 0.0f};
    com::invokeByRef(m_form.map(), u"GetTofPoint", com::CallKind::Method, point);
    const bool negative = vb::CLng(m_form.mapGet(u"ColorMode")) == 4;
    // In colour mode 4 the sign is turned before rounding: 6.04 prints as "A = -6 dB". An
    // amplitude that rounds to zero, such as 0.04, prints as a bound instead, "A <= 0 dB" in mode
    // 4 and "A => 0 dB" in the others.
    const double a = vb::Round(negative ? -vb::CDbl(point[3]) : vb::CDbl(point[3]), 1);
    const QString amplitude = a == 0 ? (negative ? QStringLiteral(", A <= 0 dB") : QStringLiteral(", A => 0 dB"))
                                     : QStringLiteral(", A = ") + vb::CStr(a) + QStringLiteral(" dB");
    r.CellText(QStringLiteral("L=") + rounded(vb::CDbl(point[1]), d) + u + QStringLiteral(", X=")
               + rounded(vb::CDbl(point[2]), d) + u + amplitude);
    r.CellNewLine();
    vb::Variant select[] = {int16_t(k - 1)};
    // PointPicture takes no index, so the point has to be selected before its picture is read. The
    // selection is not put back afterwards.
    com::invokeByRef(m_form.map(), u"SelectPoint", com::CallKind::Method, select);
    r.CellPicture(mapPicture(u"PointPicture"), 50, 40, AlignCentre);
}

void ShaReportPages::pointFooter(bool withFileLine)
{
    auto& r = m_report;
    const auto f = r.Font();
    // Alignment, size and italics are set afresh because the pages before it may have left others,
    // such as the centring of the point pages.
    r.setAlign(AlignLeft);
    f->setSize(10);
    f->setItalic(vb::False);
    r.NewLine();
    for (const auto& [id, param] :
         {std::pair{106, u"InspSite"}, std::pair{107, u"Company"}, std::pair{112, u"Inspector"}}) {
        r.PrintText(text(id) + value(param));
        r.NewLine();
    }
    r.NewLine();
    r.PrintText(text(254));
    r.NewLine();
    if (withFileLine) {
        f->setUnderline(vb::False);
        fileLine();
    }
}

// Prints the processed map with its read-outs and region values, then the measured points on pages
// of their own, all as one document that is sent to the printer once at the end.
void ShaReportPages::PrintProcessingPage()
{
    auto& r = m_report;
    // Both stay so afterwards.
    m_form.setScaleMode(forms::vbPixels);
    forms::PictureBox& pic = *m_form.Picture1;
    pic.Move(pic.Left(), pic.Top(), m_form.pixelsToScaleX(332), m_form.pixelsToScaleY(226));
    const com::Ref<com::IPicture> view = captureView();
    processingHead();
    r.AddTable(mm({processingMapHeight()}), mm({150, 25}), AlignCentre);
    r.SelectCell(1, 1);
    r.CellPicture(view, 150, processingMapHeight(), AlignCentre);
    r.SelectCell(1, 2);
    r.CellPicture(scalePicture(), 20, 20 * scaleRatio(), AlignCentre);
    r.NewLine();
    const auto f = r.Font();
    if (m_form.mnuROIOn->Checked()) {
        r.PrintText(QStringLiteral("The present map was rebuilt based on the new Region of Interest Settings"));
        r.NewLine();
    }
    f->setUnderline(vb::True);
    r.NewLine();
    r.PrintText(m_form.Label6->Caption());
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.AddTable(mm({10}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    // Coordinates go to the left cell and projections to the right. The second pass selects the
    // same two cells again and adds its lines below the first.
    for (int i = 0; i < 2; ++i) {
        r.SelectCell(1, 1);
        r.CellText((*m_form.Label2)(i)->Caption() + QStringLiteral(" = ") + ShaPPForm::boxText(m_form.Text1[size_t(i)]));
        r.CellNewLine();
        r.SelectCell(1, 2);
        r.CellText((*m_form.Label3)(i)->Caption() + QStringLiteral(" = ") + ShaPPForm::boxText(m_form.Text2[size_t(i)]));
        r.CellNewLine();
    }
    objectBlock();
    processingRegionTable();
    r.NewLine();
    int first = 1;
    // Each entry is the number of points on one page; an empty list means no point pages, which
    // processingPageEnd is told. The variable first carries the running point number from page to
    // page.
    const std::vector<int> pages = vendal06::ReportPages::pointPageSizes(vb::CInt(m_form.mapGet(u"TofPointCount")));
    processingPageEnd(!pages.empty());
    for (size_t page = 0; page < pages.size(); ++page) {
        const int count = pages[page];
        r.NewPage();
        r.PageNumbers(text(242));
        titleFont(24);
        r.setAlign(AlignCentre);
        r.PrintText(QStringLiteral("Sorvik Inspection Report - Postprocessing Page"));
        f->setSize(10);
        r.NewLine();
        f->setUnderline(vb::False);
        r.NewLine();
        // Points stand two to a row, with bounds counted from 0: 5 points give (5 - 1) / 2 = 2, so
        // rows 0 to 2, three in all.
        vb::Array<float> rows(0, (count - 1) / 2);
        for (int i = 0; i <= (count - 1) / 2; ++i)
            rows(i) = 55;
        r.AddTable(rows, mm({70, 70}), AlignCentre);
        for (int k = first; k < first + count; ++k) {
            // Cells count from 1 and fill left to right: the fifth point of a page has offset 4
            // and lands in row 3, column 1.
            r.SelectCell(int16_t((k - first) / 2 + 1), int16_t((k - first) % 2 + 1));
            pointCell(k);
        }
        pointPageEnd(page);
        first += count;
    }
    printOut(kWendrith);
}

void ShaReportPages::processingRegionTable()
{
    const QString u = unit();
    m_report.AddTable(mm({25}), mm({80, 80}), AlignLeft);
    tableFont(8, AlignLeft);
    m_report.SelectCell(1, 1);
    // The pipe diameter is printed as value returns it, while the width is rounded to two
    // decimals.
    cellLines({text(488) + lengthText() + u' ' + u, text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u,
               text(507) + QStringLiteral(" = ") + value(u"PipeDiameter") + u});
    processingValuesCell();
}

void ShaReportPages::processingValuesCell()
{
    const QString u = unit();
    const auto r2 = [&](double v) { return rounded(v, 2) + u' ' + u; };
    m_report.SelectCell(1, 2);
    // Depth and thickness are asked from the map here, not from the Reader's region parameters as
    // in graphicsRegionCells; only the scan index still comes from the Reader.
    cellLines({text(461) + QStringLiteral(" = ") + r2(vb::CDbl(m_form.mapGet(u"ReportValueF"))),
               text(490) + QStringLiteral(" = ") + r2(vb::CDbl(m_form.mapGet(u"ReportValueG"))),
               text(257) + r2(number(u"ScanIndex"))});
}


// Unlike pointCell, this selects no point: both pictures are taken as the map holds them at the
// call, and PointNo is only printed.
void ShaReportPages::PrintPointPage(int16_t PointNo, const QString& Values)
{
    busy([&] {
        auto& r = m_report;
        const QString u = unit();
        m_form.setScaleMode(forms::vbPixels);
        processingHead();
        r.AddTable(mm({110}), mm({150, 25}), AlignCentre);
        r.SelectCell(1, 1);
        r.CellPicture(mapPicture(u"MapPicture"), 150, 102, AlignCentre);
        r.SelectCell(1, 2);
        r.CellPicture(scalePicture(), 20, 20 * scaleRatio(), AlignCentre);
        r.NewLine();
        const auto f = r.Font();
        f->setUnderline(vb::True);
        r.PrintText(m_form.Label6->Caption());
        r.NewLine();
        f->setUnderline(vb::False);
        // A text of fewer parts prints the missing ones empty.
        const QStringList parts = Values.split(u';');
        // Just three parts are printed, so anything after the third semicolon is dropped.
        const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
        r.AddTable(mm({35}), mm({50, 50}), AlignCentre);
        r.SelectCell(1, 2);
        r.CellAlign(AlignLeft);
        const auto t = r.TableFont();
        t->setBold(vb::True);
        r.CellText(QStringLiteral("Point ") + vb::CStr(int32_t(PointNo)));
        t->setBold(vb::False);
        for (int i = 0; i < 3; ++i) {
            r.CellNewLine();
            r.CellText(part(i));
        }
        r.SelectCell(1, 1);
        // 43.75 by 35 keeps the 5 to 4 proportion of the 50 by 40 picture in pointCell.
        r.CellPicture(mapPicture(u"PointPicture"), 43.75f, 35, AlignCentre);
        r.NewLine();
        objectBlock();
        r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
        tableFont(8, AlignLeft);
        r.SelectCell(1, 1);
        cellLines({text(488) + lengthText() + u' ' + u,
                   text(489) + rounded(number(u"RegionWidth"), 2) + u' ' + u});
        r.SelectCell(1, 2);
        r.CellText(text(257) + rounded(number(u"ScanIndex"), 2) + u' ' + u);
        r.NewLine();
        signatureBlock(text(254));
        printOut(kWendrith);
    });
}

} // namespace vendal06
