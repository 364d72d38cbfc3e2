/*
 * Composes the printed pages of an inspection report, writing text, tables and pictures to the
 * report printer in the order in which they appear. PrintWhole builds one document from three
 * steps: prr opens it, prrr continues it, and PrintResults adds the graphics page and sends it
 * off. PrintGraphics, PrintIP and PrintViewPage each open and print a document of their own. The
 * steps share the printer's font object, so a setting made in one stays in force until another
 * changes it, and each title therefore sets its font afresh. Values come from the Reader,
 * read-outs and pictures from the window and its imaging control, and differences between modules
 * from the ReportStyle.
 */
#include "reportpages.h"

#include "moduleclass.h"
#include "module1.h"
#include "prsettings.h"
#include "reader.h"

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <algorithm>
#include <cmath>

namespace tmpl {

namespace {

using reportprinter::AlignCentre;
using reportprinter::AlignLeft;

const QString kReportFont = QStringLiteral("Times New Roman");
const QString kProcessingTitle = QStringLiteral("Sorvik 2006 Inspection Report - Postprocessing Page");

// A number rounded to k decimals (halves to even) in its plain form.
QString rounded(double v, int k) { return vb::CStr(vb::Round(v, k)); }

vb::Variant get(QObject* o, QStringView member) { return com::invoke(o, member, com::CallKind::Get); }

// The height of the colour strip printed that wide, in its own proportions
// (its pixels give them exactly); a strip without width has no height either.
float stripHeight(const com::Ref<com::IPicture>& strip, float width)
{
    // A missing strip and a width of 0 both end here, ahead of the division.
    if (!strip || strip->widthPixels() <= 0)
        return 0;
    // A strip of 40 by 200 pixels printed 20 wide becomes 100 high.
    return width / float(strip->widthPixels()) * float(strip->heightPixels());
}

// The view sizes of the view page: base height, width limit, caption text.
struct ViewSize {
    float base, limit;
    int caption;
};
// Indexed by the view number 0 to 3; PrintViewPage checks that range before viewWithScale looks a
// row up.
constexpr ViewSize kViews[] = {{60, 170, 299}, {40, 170, 301}, {40, 170, 300}, {100, 150, 302}};

} // namespace

ReportPages::ReportPages(reportprinter::_ReportPrinter& report, Reader& reader, ReportWindow& window, Module& module,
                         ReportStyle style)
    : m_report(report), m_reader(reader), m_window(window), m_module(module), m_style(std::move(style))
{
}

ReportPages::~ReportPages() = default;

int16_t ReportPages::documentPaper() const
{
    // The truth values as paper flags unless the style numbers the papers: Letter is -1 or 1.
    if (m_window.a4Ticked())
        return 0;
    return m_style.letterAsTrue ? vb::True.value() : int16_t(1);
}

void ReportPages::setPage(int16_t paper, const ReportStyle::Margins& m)
{
    m_report.SetPage(paper, m.left, m.top, m.right, m.bottom);
}

QString ReportPages::text(int id) const { return LangString(m_module.context(), id); }

// Gives the label and the name with one opening quote, whether or not text 270 already ends in
// one, and without the dots at the name's end. The second trim is needed for a name such as
// "Rainbow ...", which still ends in a blank once its dots are gone.
QString ReportPages::coloringLine(const QString& name) const
{
    QString label = text(270);
    if (!label.endsWith(u'\''))
        label += u'\'';
    QString shown = name.trimmed();
    while (shown.endsWith(u'.'))
        shown.chop(1);
    return label + shown.trimmed() + u'\'';
}

QString ReportPages::value(QStringView param) const
{
    const InspParam* p = m_reader.param(param);
    // A parameter the file's module does not have prints as nothing, so its label stands alone.
    return p ? vb::CStr(p->Value()) : QString();
}

float ReportPages::number(QStringView param) const
{
    const InspParam* p = m_reader.param(param);
    // A missing parameter counts as 0, so tests such as > 0 or == 1 treat it as not set.
    return p ? float(p->Value().toDouble()) : 0.0f;
}

QString ReportPages::unit() const { return m_reader.InchFactorString(); }

// The pipe radius's caption: text 571 without its last five characters.
QString ReportPages::radiusCaption() const
{
    const QString label = text(571);
    // A label of 12 characters keeps its first 7. One shorter than five is cut to nothing, not
    // beyond its start.
    return label.chopped(std::min<qsizetype>(5, label.size())) + QStringLiteral(" = ");
}

// Lines of the selected cell, one after the other.
void ReportPages::cellLines(const QStringList& lines)
{
    bool first = true;
    for (const QString& line : lines) {
        // The break goes between lines and not behind the last, so the cell does not grow by an
        // empty line.
        if (!first)
            m_report.CellNewLine();
        first = false;
        m_report.CellText(line);
    }
}

// Tables have a font object apart from the one for running text. The methods here call this right
// after AddTable, before the first cell text.
void ReportPages::tableFont(float size, int32_t align)
{
    const auto t = m_report.TableFont();
    t->setBold(vb::False);
    t->setSize(size);
    t->setUnderline(vb::False);
    t->setName(kReportFont);
    m_report.CellAlign(align);
}

void ReportPages::titleFont(float size)
{
    const auto f = m_report.Font();
    f->setName(kReportFont);
    f->setUnderline(vb::True);
    // The file line leaves the shared font italic, so a title that follows it on a new page has to
    // turn that off.
    f->setItalic(vb::False);
    f->setBold(vb::False);
    f->setSize(size);
}

void ReportPages::ClosingBlock()
{
    siteLines();
    fileLine();
}

// Opens the document and composes its first page. The paper, margins and page numbers set here
// also hold for the pages of prrr and PrintResults(true), which set none. It ends with a page
// break, so prrr starts at the top of a page.
void ReportPages::prr()
{
    auto& r = m_report;
    const auto f = r.Font();
    r.NewDocument();
    setPage(paperFlag(), m_style.reportMargins);
    r.PageNumbers(m_style.pageNumbersText ? text(m_style.pageNumbersText) : QString());

    f->setBold(vb::False);
    f->setItalic(vb::False);
    r.setAlign(AlignCentre);
    f->setName(kReportFont);
    f->setUnderline(vb::True);
    f->setSize(m_style.reportTitleSize);
    r.PrintText(kReportTitle);
    r.NewLine();
    r.NewLine();

    f->setSize(m_style.headingSize);
    r.setAlign(AlignLeft);
    r.PrintText(text(243));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    f->setSize(10);
    f->setBold(vb::False);
    r.PrintText(text(103) + value(u"Date"));

    // One row 20 mm high with two columns of 80 mm; the other two-column text tables are built the
    // same way.
    r.AddTable(mm({20}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    r.SelectCell(1, 1);
    cellLines({text(244) + value(u"JobNo"),
               text(245) + value(u"Object"),
               text(105) + value(u"Manufacturer"),
               text(111) + value(u"Material")});
    r.SelectCell(1, 2);
    cellLines({text(110) + value(u"Location"),
               text(246) + value(u"DrawNo"),
               text(108) + value(u"WeldMethod"),
               text(247) + value(u"SurfCond")});

    r.NewLine();
    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(248));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    r.PrintText(text(249) + value(m_style.firstGeometryValue) + u' ' + unit());
    r.NewLine();
    r.PrintText(text(250) + value(u"WeldWidth") + unit());
    r.NewLine();
    r.PrintText(text(251) + value(u"WeldThick") + unit());
    r.NewLine();
    if (m_style.radiusLine) {
        r.PrintText(radiusCaption() + value(u"PipeRadius") + unit());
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

// Continues the document that prr opened: test conditions, instrument settings, probe and imaging
// settings. That takes one page on A4 paper and two on Letter, and ends with a page break for the
// graphics page.
void ReportPages::prrr()
{
    auto& r = m_report;
    const auto f = r.Font();

    titleFont(m_style.reportTitleSize);
    r.setAlign(AlignCentre);
    r.PrintText(kReportTitle);
    r.NewLine();

    f->setSize(m_style.headingSize);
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
    cellLines({text(119) + value(u"Specification"),
               text(118) + value(u"ScanPos"),
               text(256) + value(u"TransCor"),
               text(257) + rounded(number(u"ScanIndex"), 2) + unit()});
    r.SelectCell(1, 2);
    // SkipNo is printed halved, so a stored 3 appears as 1.5.
    cellLines({text(114) + value(u"TestClass"),
               text(258) + value(u"CorVal"),
               text(259) + value(u"Couplant"),
               text(260) + rounded(number(u"SkipNo") / 2.0, 1)});

    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(261));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    PrintInstrumentPage(m_reader);
    r.NewLine();

    // On A4 the probe section follows on the same page, so the closing block is printed once by
    // this method; on Letter it is printed at the foot of both pages.
    if (!m_window.a4Ticked()) {
        // Letter paper: the probe section starts a page of its own.
        ClosingBlock();
        r.NewPage();
        titleFont(m_style.reportTitleSize);
        r.setAlign(AlignCentre);
        r.PrintText(text(262));
        r.NewLine();
        f->setSize(10);
        r.NewLine();
        r.setAlign(AlignLeft);
        r.NewLine();
    }

    f->setUnderline(vb::True);
    r.PrintText(text(122) + value(u"ProbeName"));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    r.AddTable(mm({10}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    r.SelectCell(1, 1);
    // ProbeXValue is divided by the inch factor for inch files, so 12.7 prints as 0.5 in.
    // WeldWidth and ScanIndex, by contrast, print as stored with the unit behind them.
    if (unit() != u"mm")
        r.CellText(text(263) + rounded(number(u"ProbeXValue") / double(m_reader.InchFactor()), 2) + u' ' + unit());
    else
        r.CellText(text(263) + value(u"ProbeXValue") + u' ' + unit());
    r.CellNewLine();
    r.CellText(text(264) + value(u"ProbeAngle") + QStringLiteral(" deg"));
    r.SelectCell(1, 2);
    r.CellText(text(121) + rounded(number(u"ProbeDelay"), 2) + QStringLiteral(" µs"));

    r.NewLine();
    f->setUnderline(vb::True);
    r.PrintText(text(265));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    r.SelectCell(1, 1);
    r.CellText(text(266) + text(number(u"SviwCheck") != 0 ? 126 : 125));
    r.CellNewLine();
    // The factor is 0 until a file has been loaded; 1 takes its place so that the division below
    // holds.
    const double inch = m_reader.InchFactor() != 0 ? m_reader.InchFactor() : 1.0;
    // A stored 0.323 gives 3230 m/s. With an inch factor of 25.4 it gives 127.2 in/ms, the same
    // speed, since 1 m/s is 1 mm/ms.
    r.CellText(text(267) + rounded(double(number(u"AirBrnUS")) * 10000 / inch, 1)
               + (unit() == u"mm" ? QStringLiteral(" m/s") : QStringLiteral(" in/ms")));
    r.CellNewLine();
    // A level of 0 or below prints text 269 in place of a percentage.
    if (number(u"NoiseLevel") > 0)
        r.CellText(text(268) + value(u"NoiseLevel") + QStringLiteral(" %"));
    else
        r.CellText(text(269));
    r.CellNewLine();
    using C = ReportWindow::Coloring;
    QString coloring;
    // The first ticked entry wins, and the custom caption serves when none of the three is ticked.
    // The names bring the closing quote alone, so the opening one has to come from text 270.
    if (m_window.coloringTicked(C::Pseudo))
        coloring = QStringLiteral("Pseudo'");
    else if (m_window.coloringTicked(C::GrayScale))
        coloring = QStringLiteral("GrayScale'");
    else if (m_window.coloringTicked(C::Thermal))
        coloring = QStringLiteral("Thermal'");
    else
        coloring = m_window.customColoringCaption() + QStringLiteral(" '");
    r.CellText(text(270) + coloring);
    r.SelectCell(1, 2);
    r.CellText(text(271) + value(u"SviwThreshold") + QStringLiteral(" deg"));
    r.CellNewLine();
    r.CellText(text(272) + text(number(u"Root") == 0 ? 125 : 126));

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

void ReportPages::PrintInstrumentPage(Reader& TheReader)
{
    // The qualified name is needed: inside the class a plain PrintInstrumentPage finds this
    // member, which hides the free function.
    tmpl::PrintInstrumentPage(m_report, TheReader, m_module);
}

// Has the control's view drawn into a hidden picture box on the window's form and returns the
// box's image as a picture. Without a fixed size in the style, a first PrintView call reports
// width and height through its arguments. The view is then either copied from the device context
// that call left in the third argument, or drawn by a second PrintView call straight into the box.
com::Ref<com::IPicture> ReportPages::captureView()
{
    QObject* control = m_window.imagingControl();
    forms::Form& form = m_window.reportForm();
    const bool fixedSize = m_style.printViewWidth > 0 && m_style.printViewHeight > 0;
    vb::Variant size[] = {m_style.printViewWidth, m_style.printViewHeight, int32_t(0)};
    if (!fixedSize)
        com::invokeByRef(control, u"PrintView", com::CallKind::Method, size);
    const int32_t w = size[0].toLong(), h = size[1].toLong();
    if (m_style.captureByCopy)
        form.setScaleMode(forms::vbPixels); // and it stays so
    auto* pic = form.add<forms::PictureBox>(QStringLiteral("prnPic"));
    pic->setVisible(false);
    pic->setBorderStyle(0);
    // Must be set before the box's hDC is taken below: the drawing then goes into a lasting
    // bitmap, which Image returns although the box is hidden.
    pic->setAutoRedraw(true);
    // The form may measure in another unit than pixels, so the pixel size is converted to the
    // form's scale first.
    pic->Move(pic->Left(), pic->Top(), form.pixelsToScaleX(w), form.pixelsToScaleY(h));
    if (m_style.captureByCopy) {
        // The control answered the device context that holds its picture.
        forms::BitBlt(pic->hDC(), 0, 0, w, h, size[2].toLong(), 0, 0, forms::SRCCOPY);
    } else if (fixedSize) {
        vb::Variant draw[] = {pic->hDC()};
        com::invokeByRef(control, u"PrintView", com::CallKind::Method, draw);
    } else {
        vb::Variant draw[] = {w, h, pic->hDC()};
        com::invokeByRef(control, u"PrintView", com::CallKind::Method, draw);
    }
    com::Ref<com::IPicture> view = com::makePicture(pic->Image());
    // The picture is in the report: the capture picture goes.
    form.removeControl(pic);
    return view;
}

bool ReportPages::printOut(const QString& title)
{
    // Starts as False, so a PrintOut that leaves it untouched counts as failed and brings up the
    // message.
    vb::Bool ok = vb::False;
    m_report.PrintOut(m_window.currentPrinter(), ok);
    if (!ok)
        forms::MsgBox(text(294), forms::vbCritical | forms::vbOKOnly, title);
    return bool(ok);
}

void ReportPages::dataTable(float tableFontSize, bool graphicsPage)
{
    auto& r = m_report;
    r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
    tableFont(tableFontSize, AlignLeft);
    const auto line = [this](const ReportStyle::DataLine& l) {
        using D = ReportStyle::DataLine;
        // A line with text number 0 stands for the pipe radius, whose caption is cut from text
        // 571.
        const QString label = l.text ? text(l.text) : radiusCaption();
        // Rounded puts a blank before the unit, while Stored joins the stored value and unit
        // directly. Half turns 3 into 1.5, and Tenths keeps one decimal without a unit.
        switch (l.form) {
        case D::Rounded: return label + rounded(number(l.param), 2) + u' ' + unit();
        case D::Stored: return label + value(l.param) + unit();
        case D::Half: return label + rounded(number(l.param) / 2.0, 1);
        case D::Degrees: return label + value(l.param) + QStringLiteral(" deg");
        case D::Tenths: return label + rounded(number(l.param), 1);
        }
        return label;
    };
    const auto cell = [&](int16_t column, const std::vector<ReportStyle::DataLine>& lines) {
        r.SelectCell(1, column);
        QStringList texts;
        for (const ReportStyle::DataLine& l : lines)
            texts << line(l);
        cellLines(texts);
    };
    // A copy, so that the graphics page's extra lines do not pile up in the style from one print
    // to the next.
    std::vector<ReportStyle::DataLine> left = m_style.dataLeft;
    if (graphicsPage)
        left.insert(left.end(), m_style.graphicsLeftExtra.begin(), m_style.graphicsLeftExtra.end());
    cell(1, left);
    cell(2, m_style.dataRight);
}

// Prints the note that belongs to element 40 of the pulser-receiver values: text 308 for 2, texts
// 309 and 310 for 1, texts 311 and 312 for 4. Other values print nothing, not even blank lines.
void ReportPages::dacNotes()
{
    auto& r = m_report;
    float element40 = 0;
    m_reader.GetPRParam(40, element40);
    // The element is stored as a single, so it is rounded to a whole number before it is compared.
    const int mode = int(vb::Round(double(element40)));
    switch (mode) {
    case 2:
        r.PrintText(text(308));
        r.NewLine();
        r.NewLine();
        break;
    case 1:
    case 4: {
        const int first = mode == 1 ? 309 : 311;
        r.PrintText(text(first));
        r.NewLine();
        r.PrintText(text(first + 1));
        r.NewLine();
        r.NewLine();
        break;
    }
    default: break;
    }
}

void ReportPages::multiEchoLine()
{
    if (number(u"MultiEcho") != 1)
        return;
    m_report.NewLine();
    // The style swaps the two sides of the equals sign; the texts are the same either way.
    if (m_style.multiEchoValueFirst)
        m_report.PrintText(text(126) + QStringLiteral(" = ") + text(128));
    else
        m_report.PrintText(text(128) + QStringLiteral(" = ") + text(126));
    m_report.NewLine();
    m_report.NewLine();
}

void ReportPages::siteLines(bool closingGap)
{
    auto& r = m_report;
    r.PrintText(text(106) + value(u"InspSite"));
    r.NewLine();
    r.PrintText(text(107) + value(u"Company"));
    r.NewLine();
    r.PrintText(text(253) + value(u"Inspector"));
    r.NewLine();
    if (closingGap)
        r.NewLine();
    r.PrintText(text(254));
    r.NewLine();
}

// The printed view beside the colour strip: one row of 140 mm, 150 + 25 mm.
void ReportPages::viewBesideScale(const com::Ref<com::IPicture>& view)
{
    auto& r = m_report;
    r.AddTable(mm({140}), mm({150, 25}), AlignCentre);
    r.SelectCell(1, 1);
    // The view fills its cell of 150 by 140 mm whatever its pixel size, whereas the strip in the
    // next cell is 20 mm wide and as high as its own proportions give.
    r.CellPicture(view, 150, 140, AlignCentre);
    r.SelectCell(1, 2);
    const com::Ref<com::IPicture> scale = m_window.colourScalePicture();
    r.CellPicture(scale, 20, stripHeight(scale, 20), AlignCentre);
}

// The window's three rows of read-outs, name = value in two columns.
void ReportPages::readoutTable()
{
    auto& r = m_report;
    r.AddTable(mm({15}), mm({80, 80}), AlignLeft);
    tableFont(10, AlignLeft);
    // Each pass goes back to both cells and adds one line to each, which relies on a cell keeping
    // its lines when it is selected again.
    for (int i = 0; i < 3; ++i) {
        r.SelectCell(1, 1);
        r.CellText(m_window.readout(QStringLiteral("Label2"), i) + QStringLiteral(" = ")
                   + m_window.readout(QStringLiteral("Text1"), i));
        r.CellNewLine();
        r.SelectCell(1, 2);
        r.CellText(m_window.readout(QStringLiteral("Label3"), i) + QStringLiteral(" = ")
                   + m_window.readout(QStringLiteral("Text2"), i));
        r.CellNewLine();
    }
}

// Leaves the shared font italic and at size 8. Text printed afterwards has to set both again, as
// titleFont does.
void ReportPages::fileLine()
{
    const auto f = m_report.Font();
    f->setBold(vb::False);
    f->setItalic(vb::True);
    f->setSize(8);
    m_report.NewLine();
    m_report.PrintText(m_reader.FileName());
}

// Composes the graphics page. With WholeReport it goes on in the document opened by prr, on the
// page that prrr's last break started; otherwise it opens a document with the margins for the
// ticked paper. In both cases it ends by sending the whole document to the printer.
void ReportPages::PrintResults(bool WholeReport)
{
    auto& r = m_report;
    const bool a4 = m_window.a4Ticked();
    const QString title = WholeReport ? kReportTitle : kReportTitle + QStringLiteral(" - Graphics");
    if (!WholeReport) {
        r.NewDocument();
        setPage(documentPaper(), a4 ? m_style.graphicsA4 : m_style.graphicsLetter);
        r.PageNumbers(QString());
    }
    const com::Ref<com::IPicture> view = captureView();

    titleFont(m_style.graphicsTitleSize);
    r.setAlign(AlignCentre);
    r.PrintText(title);
    const auto f = r.Font();
    f->setBold(vb::False);
    f->setUnderline(vb::False);
    f->setSize(10);
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);

    viewBesideScale(view);

    r.NewLine();
    r.NewLine();
    r.PrintText(text(103) + value(u"Date"));
    r.NewLine();
    r.PrintText(text(244) + value(u"JobNo"));
    dataTable(m_style.graphicsTableSize, true);
    r.NewLine();
    r.NewLine();
    dacNotes();
    multiEchoLine();
    r.NewLine();
    siteLines();
    fileLine();
    printOut(m_style.graphicsPrintOutTitle);
}

// Prints one view on a page of its own. The picture comes from the source's device context when
// one is given, and otherwise from the control, which is asked for the size first and then draws
// into a hidden picture box. Without a printer nothing happens at all.
void ReportPages::PrintViewPage(int32_t View, bool Flag, const ViewPageStyle& style, const ViewSource* source)
{
    if (!m_window.printersPresent())
        return;
    auto& r = m_report;
    forms::Form& form = m_window.reportForm();
    forms::Screen.setMousePointer(forms::vbHourglass);
    // Puts the mouse pointer back on every way out, including the early return below and an
    // exception, and refreshes the menu bar where the style asks for it.
    struct Restore {
        ReportWindow& w;
        bool refresh;
        ~Restore()
        {
            forms::Screen.setMousePointer(forms::vbDefault);
            if (refresh)
                w.refreshMenuBar();
        }
    } restore{m_window, style.refreshesMenuBar};

    QObject* control = m_window.imagingControl();
    vb::Variant size[] = {int32_t(0), int32_t(0), int32_t(0)};
    if (source) {
        size[0] = source->width;
        size[1] = source->height;
    } else {
        com::invokeByRef(control, u"PrintView", com::CallKind::Method, size);
    }
    const int32_t W = size[0].toLong(), H = size[1].toLong();
    // Fetched and tested before the form or the report is touched, so a page that does not start
    // leaves neither a picture box nor an open document behind.
    const com::Ref<com::IPicture> scale = m_window.colourScalePicture();
    if (!PrintViewPageStarts(scale))
        return;
    // An unknown view, the end view while it is not offered and a view without
    // size give the page without a view: its title, note and closing lines.
    const bool withView = View >= 0 && View <= 3 && (View != 3 || m_window.endViewEnabled()) && W > 0 && H > 0;
    // Tested apart from the start of the page, so that viewWithScale puts no picture into the
    // strip's cell when there is none.
    const bool withStrip = scale && scale->widthPixels() > 0;

    // The box below is placed with W and H as they are, in pixels, so the form has to measure in
    // pixels by then.
    form.setScaleMode(forms::vbPixels);
    forms::PictureBox* pic = nullptr;
    if (withView) {
        pic = form.add<forms::PictureBox>(QStringLiteral("prnPic"));
        pic->setVisible(false);
        pic->setBorderStyle(0);
        pic->Move(pic->Left(), pic->Top(), W, H);
        pic->setAutoRedraw(true);
        if (source) {
            forms::BitBlt(pic->hDC(), 0, 0, W, H, source->dc, 0, 0, forms::SRCCOPY);
        } else {
            vb::Variant draw[] = {W, H, pic->hDC()};
            com::invokeByRef(control, u"PrintView", com::CallKind::Method, draw);
        }
    }

    r.NewDocument();
    r.SetPage(paperFlag(), 25, 20, 20, 20);
    r.PageNumbers(QString());
    const auto f = r.Font();
    f->setName(kReportFont);
    f->setUnderline(vb::True);
    f->setItalic(vb::False);
    f->setSize(24);
    f->setBold(vb::False);
    r.setAlign(AlignCentre);
    r.PrintText(text(297));
    f->setSize(10);
    r.NewLine();
    r.NewLine();
    r.setAlign(AlignLeft);

    if (withView)
        viewWithScale(View, W, H, scale, withStrip, *pic, style);
    // The style names one view that goes without this note. For the others Flag chooses between
    // the fixed text 303 and what the window's Label6 shows.
    if (View != style.viewWithoutFiltration) {
        r.NewLine();
        r.PrintText(Flag ? text(303) : m_window.readout(QStringLiteral("Label6")));
        r.NewLine();
    }
    r.NewLine();
    f->setUnderline(vb::True);
    r.NewLine();
    r.NewLine();
    r.NewLine();
    r.PrintText(text(298));
    r.NewLine();
    f->setUnderline(vb::False);
    fileLine();

    printOut(QStringLiteral("Wendrith"));
}

// Prints the caption and the view, scaled to its row of kViews, with the colour strip beside it
// for views 1 to 3. It also removes the picture box from the form, so the caller must not use its
// pointer afterwards.
void ReportPages::viewWithScale(int32_t View, int32_t W, int32_t H, const com::Ref<com::IPicture>& scale,
                                bool withStrip, forms::PictureBox& pic, const ViewPageStyle& style)
{
    auto& r = m_report;
    const auto f = r.Font();
    const float S = stripHeight(scale, 20);
    const ViewSize& v = kViews[View];
    float PW, PH;
    const auto whole = [&](double mm) { return float(style.roundSizes ? vb::Round(mm) : std::floor(mm)); };
    // The view first gets its base height, and the width gives way to the limit. In view 0, 400 by
    // 200 pixels become 120 by 60 mm. 800 by 220 pixels would be 218 mm wide, so the width is set
    // to 170 and the height to 46.75, printed as 47 when rounded or 46 when cut.
    if (double(W) * v.base / H > v.limit) {
        PW = v.limit;
        PH = whole(double(H) * v.limit / W);
    } else {
        PH = v.base;
        PW = whole(double(W) * v.base / H);
    }
    // For a height of 60 mm and 200 pixels this is 60 / 52.6, rounded to 1.14 and printed as 114
    // %. The cast to float below keeps stray digits of the double product out of the caption.
    const double factor = vb::Round(double(PH) / (H * 0.263), 2);
    r.PrintText(text(v.caption) + vb::CStr(float(factor * 100)) + QStringLiteral(" %)"));
    f->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    if (View == 0) {
        r.AddTable(mm({PH}), mm({PW}), AlignCentre);
    } else {
        // The row takes the larger height, so that a strip taller than a flat view still fits.
        r.AddTable(mm({std::max(PH, S)}), mm({PW, 25}), AlignCentre);
        if (withStrip) {
            r.SelectCell(1, 2);
            r.CellPicture(scale, 20, S, AlignCentre);
        }
    }
    r.SelectCell(1, 1);
    r.CellPicture(com::makePicture(pic.Image()), PW, PH, AlignCentre);
    m_window.reportForm().removeControl(&pic);
}

// A page without a colour strip to show is not started, although viewWithScale could do without
// one.
bool ReportPages::PrintViewPageStarts(const com::Ref<com::IPicture>& strip) const
{
    return strip && strip->widthPixels() > 0;
}

// Composes the post-processing page with view, read-outs and data table, then up to two pages of
// single points, and prints them as one document. The view is captured before the document is
// opened.
void ReportPages::PrintProcessingPage()
{
    auto& r = m_report;
    const bool a4 = m_window.a4Ticked();
    const com::Ref<com::IPicture> view = captureView();

    r.NewDocument();
    setPage(documentPaper(), a4 ? m_style.processingA4 : m_style.processingLetter);
    r.PageNumbers(QString());

    titleFont(m_style.processingTitleSize);
    r.setAlign(AlignCentre);
    r.PrintText(kProcessingTitle);
    const auto f = r.Font();
    f->setBold(vb::False);
    f->setSize(10);
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();
    r.setAlign(AlignLeft);

    viewBesideScale(view);

    r.NewLine();
    f->setUnderline(vb::True);
    r.NewLine();
    r.PrintText(m_window.readout(QStringLiteral("Label6")));
    r.NewLine();
    r.PrintText(m_window.readout(QStringLiteral("Label1")) + u' ' + m_window.readout(QStringLiteral("Label5")));
    r.NewLine();
    f->setUnderline(vb::False);
    r.NewLine();

    readoutTable();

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
    dataTable(m_style.processingTableSize);
    r.NewLine();
    dacNotes();
    multiEchoLine();
    siteLines(m_style.processingClosingGap);
    // The file's path under its label, on the label's page, also when point pages follow.
    fileLine();

    QObject* control = m_window.imagingControl();
    // Ten points are the most the two point pages hold: six in three rows on the first and four in
    // two rows on the second. The control is not asked for its count when the style has no point
    // pages.
    const int n = m_style.pointPages ? std::clamp(int(get(control, u"PointCount").toLong()), 0, 10) : 0;
    if (n > 0) {
        f->setItalic(vb::False); // the file line's
        const auto t = r.TableFont();
        // Each point page repeats the title, so size and underline are raised for it and put back
        // for the text that follows.
        const auto pointTitle = [&] {
            f->setSize(m_style.processingTitleSize);
            f->setName(kReportFont);
            f->setUnderline(vb::True);
            r.setAlign(AlignCentre);
            r.PrintText(kProcessingTitle);
            r.NewLine();
            f->setSize(10);
            f->setName(kReportFont);
            f->setUnderline(vb::False);
            r.NewLine();
        };
        const auto pointTable = [&](int rows, int cols) {
            std::vector<float> heights(size_t(rows), 78.0f), widths(size_t(cols), 70.0f);
            r.AddTable(vb::Array<float>::fromVector(heights), vb::Array<float>::fromVector(widths), AlignCentre);
            tableFont(10, AlignCentre);
        };
        r.NewPage();
        pointTitle();
        // One point gets a single cell, 4 points get 2 rows of two, and 7 get the full 3 rows, the
        // rest going to the next page.
        pointTable(std::min(3, (n - 1) / 2 + 1), n == 1 ? 1 : 2);
        for (int k = 0; k < n; ++k) {
            vb::Variant index[] = {int16_t(k)};
            // The point has to be selected before its texts and picture are fetched, since those
            // properties take no index and are read after the selection.
            com::invokeByRef(control, m_style.pointSelect, com::CallKind::Method, index);
            // The seventh point opens the second page, whose table has four cells however many
            // points are left.
            if (k == 6) {
                r.NewPage();
                pointTitle();
                pointTable(2, 2);
            }
            // Rows start again on the second page: k = 5 goes to row 3, column 2; k = 6 to row 1,
            // column 1; k = 9 to row 2, column 2.
            const int row = k < 6 ? k / 2 + 1 : (k - 6) / 2 + 1;
            r.SelectCell(int16_t(row), int16_t(k % 2 + 1));
            t->setBold(vb::True);
            t->setUnderline(vb::True);
            r.CellText(text(293) + QString::number(k + 1));
            r.CellNewLine();
            t->setBold(vb::False);
            t->setUnderline(vb::False);
            r.CellText(vb::CStr(get(control, m_style.pointFirstText)));
            r.CellNewLine();
            r.CellText(vb::CStr(get(control, m_style.pointSecondText)));
            r.CellNewLine();
            const vb::Variant picture = get(control, m_style.pointPicture);
            // An answer that is no picture object becomes a null reference instead of raising a
            // cast error.
            const com::Ref<com::IPicture> processing(
                picture.isObject() ? dynamic_cast<com::IPicture*>(picture.toObject()) : nullptr);
            r.CellPicture(processing, 50, 49, AlignCentre);
        }
    }
    if (n > 0 && m_style.cellAlignAfterPoints)
        r.CellAlign(0);
    printOut(m_style.processingPrintOutTitle);
}

// Runs one print job with the hourglass shown and the form disabled, so that the user cannot start
// a second job from it meanwhile.
void ReportPages::busy(const std::function<void()>& work)
{
    forms::Form& form = m_window.reportForm();
    forms::Screen.setMousePointer(forms::vbHourglass);
    form.setEnabled(false);
    {
        // Whatever the composing does, the window comes back usable.
        struct Restore {
            forms::Form& form;
            ~Restore()
            {
                form.setEnabled(true);
                forms::Screen.setMousePointer(forms::vbDefault);
            }
        } restore{form};
        work();
    }
    // Comes after the block above has ended, because a disabled form cannot take the focus. If the
    // work raises, the form is enabled again but this step is skipped.
    try {
        form.SetFocus();
    } catch (const vb::Error&) {
        // The focus is a courtesy; nothing depends on it.
    }
}

void ReportPages::PrintWhole()
{
    // The order is fixed: prr opens the document that the other two write into, and PrintResults
    // prints it.
    busy([this] {
        prr();
        prrr();
        PrintResults(true);
    });
}

void ReportPages::PrintGraphics()
{
    busy([this] { PrintResults(false); });
}

void ReportPages::PrintIP()
{
    busy([this] { PrintProcessingPage(); });
}

} // namespace tmpl
