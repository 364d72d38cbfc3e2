// The TOFD report: the inspection data page, the map page in portrait or
// landscape, the snapshot pages, the page head and footer, and the two print
// commands that compose and print them.
#include "module_pesko.h"
#include "ppform_pesko.h"

#include "pesko.h"

#include <module1.h>
#include <prsettings.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printer.h>
#include <vb/format.h>
#include <vb/rounding.h>

namespace pesko06 {

namespace {

// Used for the sizes AddTable takes, row heights first and column widths second: singles({40})
// with singles({100, 51}) makes one row of two columns.
vb::Array<float> singles(std::initializer_list<float> values)
{
    return vb::Array<float>::fromVector(std::vector<float>(values));
}

// A negative n gives an empty array; without the max it would turn into a huge size_t.
// repeated(35, 3) gives {35, 35, 35}.
vb::Array<float> repeated(float value, int n)
{
    return vb::Array<float>::fromVector(std::vector<float>(size_t(std::max(n, 0)), value));
}

} // namespace

// Gives a null reference when the member holds no object or one that is not a picture, so callers
// test the result before they ask for its size.
com::Ref<com::IPicture> PPForm::picture(QStringView member) const
{
    const vb::Variant v = get(member);
    return com::Ref<com::IPicture>(v.isObject() ? dynamic_cast<com::IPicture*>(v.toObject()) : nullptr);
}

// Sets each font property it depends on, because the font object is shared by the whole report and
// keeps what the previous page left. It ends at size 10, not bold, with alignment 2, and pages
// that need something else set it afterwards. Like the other page methods it uses composer()
// untested; printReport() makes sure there is one before it composes.
void PPForm::PrintPageHeader()
{
    reportprinter::_ReportPrinter& r = *composer();
    const com::Ref<com::IFont> font = r.Font();
    font->setName(QStringLiteral("Arial"));
    font->setUnderline(vb::False);
    font->setStrikethrough(vb::False);
    font->setItalic(vb::False);
    font->setSize(20);
    font->setBold(vb::True);
    r.setAlign(2);
    r.PrintText(QStringLiteral("Sorvik 2006 Inspection Report"));
    r.NewLine();
    font->setSize(18);
    r.PrintText(text(728));
    r.NewLine();
    font->setSize(10);
    font->setBold(vb::False);
    r.NewLine();
    r.NewLine();
}

void PPForm::PrintInspectionDataPage()
{
    reportprinter::_ReportPrinter& r = *composer();
    PrintPageHeader();
    const com::Ref<com::IFont> font = r.Font();
    font->setSize(10);
    font->setBold(vb::True);
    font->setUnderline(vb::True);
    r.setAlign(2);
    r.PrintText(text(215));
    font->setBold(vb::False);
    font->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();
    r.setAlign(0);
    r.AddTable(singles({6}), singles({50, 50}), 0);
    r.SelectCell(1, 1);
    r.CellAlign(0);
    r.CellText(text(667) + vb::Format(getInt(u"ReportLength"), u"0")
               + (vb::CLng(get(u"InchUnits")) == 0 ? QStringLiteral(" mm") : QStringLiteral(" in")));
    r.SelectCell(1, 2);
    r.CellAlign(0);
    // A step of zero or less prints the scan length instead; a positive step is printed as a time
    // in seconds.
    const int16_t step = getInt(u"ScanStep");
    r.CellText(step <= 0 ? text(671) + vb::CStr(get(u"ScanLength"))
                         : text(669) + vb::Format(step) + QStringLiteral(" sec"));
    r.NewLine();
    const QString comments = vb::CStr(get(u"Comments"));
    if (!comments.trimmed().isEmpty()) {
        font->setUnderline(vb::True);
        r.setAlign(0);
        r.PrintText(QStringLiteral("Inspector's comments:"));
        r.NewLine();
        font->setUnderline(vb::False);
        // The comments may need another character set than the rest of the report, so the font's
        // own one is kept and put back straight after them.
        const int16_t charset = font->Charset();
        font->setCharset(int16_t(vb::CInt(get(u"CommentCharset"))));
        r.setAlign(3);
        r.PrintText(comments);
        font->setCharset(charset);
        r.NewLine();
    }
    r.NewLine();
    // Without a reader the page ends after the comments.
    if (m_reader)
        tmpl::PrintInstrumentPage(r, *m_reader, m_module);
}

// Closes a page with the site, company, inspector and file name. A missing reader or parameter
// leaves its caption with nothing behind it. Bold is not touched here, so a page must switch it
// off before its footer; size and italic are put back to 10 and off at the end.
void PPForm::PrintPageFooter()
{
    reportprinter::_ReportPrinter& r = *composer();
    const com::Ref<com::IFont> font = r.Font();
    font->setSize(7);
    font->setItalic(vb::True);
    r.setAlign(0);
    r.NewLine();
    r.NewLine();
    const auto value = [](tmpl::InspParam* p) { return p ? vb::CStr(p->Value()) : QString(); };
    r.PrintText(text(106) + (m_reader ? value(m_reader->InspSite()) : QString()));
    r.NewLine();
    r.PrintText(text(107) + (m_reader ? value(m_reader->Company()) : QString()));
    r.NewLine();
    r.PrintText(text(253) + (m_reader ? value(m_reader->InspectorParam()) : QString()));
    r.NewLine();
    r.NewLine();
    r.PrintText(text(254));
    r.NewLine();
    r.NewLine();
    r.NewLine();
    r.PrintText(m_reader ? m_reader->FileName() : QString());
    font->setSize(10);
    font->setItalic(vb::False);
    r.NewLine();
}

// Writes the text of one map point, counted from 0, into the cell the caller has selected, one
// cell line for each part between separators. An empty separator is caught first, because
// QString::split would then cut the text into single characters.
void PPForm::pointLines(reportprinter::_ReportPrinter& r, int16_t index)
{
    const vb::Variant args[] = {index};
    const QString pointText = vb::CStr(com::invoke(map(), u"PointText", com::CallKind::Method, args));
    const QString separator = text(694);
    for (const QString& part : separator.isEmpty() ? QStringList{pointText} : pointText.split(separator)) {
        r.CellText(part);
        r.CellNewLine();
    }
}

// Prints the map with its settings, A-scan and up to ten points. sizeMap() must have run before,
// as it sets m_printWidth, m_printHeight and the m_landscape flag that picks the layout. In
// portrait everything stays on one page; in landscape the A-scan and points move to a second page.
// The last page is left open, without a footer.
void PPForm::PrintMapPage()
{
    reportprinter::_ReportPrinter& r = *composer();
    const com::Ref<com::IFont> font = r.Font();
    PrintPageHeader();
    // Selects number 0 before the map is read; the snapshot pages pass their numbers from 1 up.
    // The argument goes by reference, so the array cannot be const.
    vb::Variant zero[] = {int16_t(0)};
    com::invokeByRef(map(), u"SelectSnapshot", com::CallKind::Method, zero);
    font->setSize(10);
    font->setBold(vb::True);
    r.setAlign(2);
    r.PrintText(text(917));
    font->setBold(vb::False);
    r.NewLine();
    r.NewLine();
    if (const auto p = picture(u"MapPicture"); p && p->Width() > 0 && p->Height() > 0)
        r.PrintPicture(p, m_printWidth, m_printHeight, 2);
    r.setAlign(2);
    if (getBool(u"ViewStraighteningOn")) {
        r.PrintText(text(724));
        r.NewLine();
    }
    if (getBool(u"ViewLateralOn")) {
        r.PrintText(text(725));
        r.NewLine();
    }

    const bool inch = peskoModule().pesko().TfdInchUnits != 0;
    const QString u = inch ? QStringLiteral(" in") : QStringLiteral(" mm");
    // An inch scan keeps its velocity in in/ms, and says so.
    const QString V = text(726) + vb::Format(getSingle(u"ViewVelocity"), inch ? u"0.0" : u"0") +
                      (inch ? QStringLiteral(" in/ms") : QStringLiteral(" m/s"));
    const QString B = text(668) + vb::Format(getSingle(u"ViewBase"), inch ? u"0.0" : u"0") + u;
    const QString D = text(121) + vb::Format(getSingle(u"ViewProbeDelay"), u"0.0#") + QStringLiteral(" \u00b5s");
    // Rounded before the sign is tested, so the caption fits the printed number: 0.04 becomes 0
    // and takes text 693, 0.06 becomes 0.1 and takes text 692.
    const double g = vb::Round(double(getSingle(u"ViewGainChange")), 1);
    const QString G = text(g > 0 ? 692 : 693) + vb::Format(g) + QStringLiteral(" dB");
    // A negative position means there is no A-scan to print; both layouts then leave out its
    // column.
    const float position = getSingle(u"AScanPosition");
    const QString P = text(304) + vb::Format(position, inch ? u"0.0#" : u"0.0") + u;
    const int16_t points = getInt(u"PointCount");
    // Fills the cell the caller has selected, so both layouts can place it. The column made for it
    // is 51 wide, for a picture 50 wide.
    const auto aScan = [&] {
        r.CellAlign(2);
        r.CellText(P);
        if (const auto a = picture(u"AScanPicture"); a && a->Width() > 0 && a->Height() > 0)
            r.CellPicture(a, 50, 40, 2);
    };

    if (!m_landscape) {
        if (position >= 0) {
            r.AddTable(singles({40}), singles({100, 51}), 2);
            // The right cell is filled first; the text below then goes into cell (1, 1).
            r.SelectCell(1, 2);
            aScan();
        } else {
            r.AddTable(singles({40}), singles({150}), 2);
        }
        r.SelectCell(1, 1);
        r.CellAlign(0);
        const com::Ref<com::IFont> cell = r.TableFont();
        cell->setBold(vb::True);
        cell->setUnderline(vb::True);
        r.CellText(text(953));
        r.CellNewLine();
        r.CellNewLine();
        cell->setBold(vb::False);
        cell->setUnderline(vb::False);
        for (const QString& line : {V, B, D}) {
            r.CellText(line);
            r.CellNewLine();
        }
        r.CellText(G);
        r.NewLine();
        r.NewLine();
        if (points < 1)
            return;
        // Up to four points get a single row with a column each; from five on the grid is two rows
        // of five. Point 7 lands in row 2, column 2. Points after the tenth are not printed.
        const int n = std::min<int>(points, 10);
        r.AddTable(repeated(20, n >= 5 ? 2 : 1), repeated(35, n >= 5 ? 5 : n), 2);
        for (int16_t k = 1; k <= n; ++k) {
            r.SelectCell(k <= 5 ? 1 : 2, k <= 5 ? k : int16_t(k - 5));
            cell->setSize(8);
            r.CellAlign(0);
            cell->setBold(vb::True);
            r.CellText(QStringLiteral("Point %1").arg(k));
            cell->setBold(vb::False);
            r.CellNewLine();
            pointLines(r, int16_t(k - 1));
        }
        return;
    }

    font->setSize(6);
    r.NewLine();
    font->setSize(10);
    font->setBold(vb::True);
    font->setUnderline(vb::True);
    r.PrintText(text(954));
    font->setBold(vb::False);
    font->setUnderline(vb::False);
    r.NewLine();
    font->setSize(6);
    r.NewLine();
    font->setSize(8);
    const QString S = V + text(695) + B + text(695) + D + text(695) + G;
    r.PrintText(S);
    // With neither points nor an A-scan there is no second page, and the map page stays open.
    // Otherwise this method closes the map page with its own footer and starts the next one.
    if (points == 0 && position < 0)
        return;
    PrintPageFooter();
    r.NewPage();
    PrintPageHeader();
    font->setBold(vb::True);
    r.setAlign(2);
    r.PrintText(text(955));
    font->setBold(vb::False);
    r.NewLine();
    r.NewLine();
    font->setBold(vb::True);
    font->setUnderline(vb::True);
    r.PrintText(text(954));
    font->setBold(vb::False);
    font->setUnderline(vb::False);
    r.NewLine();
    font->setSize(6);
    r.NewLine();
    font->setSize(8);
    r.PrintText(S);
    r.NewLine();
    r.NewLine();
    // The landscape table has one row of at most five point columns; points 6 to 10 go below
    // points 1 to 5 in the same cells.
    const int m = std::clamp<int>(points, 0, 5);
    int a = m;
    if (position >= 0) {
        // The A-scan takes an extra column after the points: with three points the widths are 35,
        // 35, 35 and 51, and it sits in column 4. With no points it is the sole column.
        std::vector<float> widths(size_t(m), 35);
        widths.push_back(51);
        r.AddTable(singles({35}), vb::Array<float>::fromVector(widths), 2);
        a = m + 1;
        r.SelectCell(1, int16_t(a));
        aScan();
    } else {
        if (m < 1)
            return;
        r.AddTable(singles({30}), repeated(35, m), 2);
    }
    if (points < 1)
        return;
    const com::Ref<com::IFont> cell = r.TableFont();
    for (int16_t k = 1; k <= m; ++k) {
        r.SelectCell(1, k);
        r.CellAlign(0);
        cell->setSize(8);
        cell->setBold(vb::True);
        r.CellText(QStringLiteral("Point %1").arg(k));
        r.CellNewLine();
        cell->setBold(vb::False);
        pointLines(r, int16_t(k - 1));
        // With seven points, columns 1 and 2 also hold points 6 and 7, while column 3 fails the
        // test since 7 is less than 8. The index k + 4 is point k + 5 counted from 0.
        if (points >= k + 5) {
            r.CellNewLine();
            cell->setBold(vb::True);
            r.CellText(QStringLiteral("Point %1").arg(k + 5));
            r.CellNewLine();
            cell->setBold(vb::False);
            pointLines(r, int16_t(k + 4));
        }
    }
}

// Prints one snapshot with its zoom, settings, A-scan and chosen points. The number is given to
// the map once, at the start, and the later reads do not repeat it, so SelectSnapshot has to stay
// ahead of them. The picture size comes from the last sizeMap() call.
void PPForm::PrintSnapshotPage(int16_t Snapshot)
{
    reportprinter::_ReportPrinter& r = *composer();
    const com::Ref<com::IFont> font = r.Font();
    PrintPageHeader();
    vb::Variant number[] = {Snapshot};
    com::invokeByRef(map(), u"SelectSnapshot", com::CallKind::Method, number);
    font->setSize(10);
    font->setBold(vb::True);
    r.setAlign(2);
    r.PrintText(text(696) + vb::Format(Snapshot));
    font->setBold(vb::False);
    r.NewLine();
    r.NewLine();
    if (const auto p = picture(u"SnapshotValueI"); p && p->Width() > 0 && p->Height() > 0)
        r.PrintPicture(p, m_printWidth, m_printHeight, 2);
    r.setAlign(2);
    // ReportValueE is passed on to ReportValueD, which returns the figure printed as the
    // percentage.
    const vb::Variant option[] = {get(u"ReportValueE")};
    r.PrintText(QStringLiteral("Zoom: ")
                + vb::Format(com::invoke(map(), u"ReportValueD", com::CallKind::Method, option)) + u'%');
    if (getBool(u"SnapshotValueF")) {
        r.PrintText(text(724));
        r.NewLine();
    }
    if (getBool(u"SnapshotValueE")) {
        r.PrintText(text(725));
        r.NewLine();
    }
    const float position = getSingle(u"SnapshotValueH");
    if (position < 0) {
        r.AddTable(singles({40}), singles({150}), 2);
    } else {
        r.AddTable(singles({40}), singles({100, 51}), 2);
        r.SelectCell(1, 2);
        r.CellAlign(2);
        r.CellText(text(304) + vb::Format(position, u"0.0") + QStringLiteral(" mm"));
        if (const auto a = picture(u"SnapshotValueG"); a && a->Width() > 0 && a->Height() > 0)
            r.CellPicture(a, 50, 40, 2);
    }
    r.SelectCell(1, 1);
    r.CellAlign(0);
    const com::Ref<com::IFont> cell = r.TableFont();
    cell->setBold(vb::True);
    cell->setUnderline(vb::True);
    r.CellText(text(953));
    r.CellNewLine();
    r.CellNewLine();
    cell->setBold(vb::False);
    cell->setUnderline(vb::False);
    r.CellText(text(726) + vb::Format(getSingle(u"SnapshotValueB"), u"0") + QStringLiteral(" m/s"));
    r.CellNewLine();
    r.CellText(text(668) + vb::Format(getSingle(u"SnapshotValueA"), u"0") + QStringLiteral(" mm"));
    r.CellNewLine();
    r.CellText(text(121) + vb::Format(getSingle(u"SnapshotValueC"), u"0.0#") + QStringLiteral(" \u00b5s"));
    r.CellNewLine();
    const double g = vb::Round(double(getSingle(u"MapGainChange")), 1);
    r.CellText(text(g > 0 ? 692 : 693) + vb::Format(g) + QStringLiteral(" dB"));
    r.NewLine();
    r.NewLine();
    // This count only shapes the table; the loop below finds the points themselves. The two must
    // agree for fewer than five points, as each printed point needs its own column.
    const int16_t n = getInt(u"PrintPointCount");
    if (n < 1)
        return;
    r.AddTable(repeated(20, n >= 5 ? 2 : 1), repeated(35, n >= 5 ? 5 : n), 2);
    const int16_t total = getInt(u"SnapshotValueD");
    int c = 0;
    // p walks the snapshot's points and c counts the printed ones, so a point keeps its own number
    // while the cells fill without gaps. If only points 2 and 4 are marked, they appear as "Point
    // 2" in column 1 and "Point 4" in column 2. The loop ends after ten printed points.
    for (int16_t p = 1; p <= total && c < 10; ++p) {
        const vb::Variant index[] = {int16_t(p - 1)};
        if (!vb::CBool(com::invoke(map(), u"PointPrinted", com::CallKind::Method, index)))
            continue;
        ++c;
        r.SelectCell(c <= 5 ? 1 : 2, int16_t(c <= 5 ? c : c - 5));
        cell->setSize(8);
        r.CellAlign(0);
        cell->setBold(vb::True);
        r.CellText(QStringLiteral("Point %1").arg(p));
        cell->setBold(vb::False);
        r.CellNewLine();
        const QString t = vb::CStr(com::invoke(map(), u"SnapshotText", com::CallKind::Method, index));
        const QString separator = text(694);
        for (const QString& part : separator.isEmpty() ? QStringList{t} : t.split(separator)) {
            r.CellText(part);
            r.CellNewLine();
        }
    }
}

// Starts from a height of 120 mm with the width in proportion: a picture of 3000 by 1000 gives 360
// mm. If that is wider than the page and turning is allowed, the report goes to landscape.
// m_landscape is only ever set here, not cleared, so the callers reset it first.
void PPForm::sizeMap(const com::Ref<com::IPicture>& p, bool landscape, float minHeight)
{
    reportprinter::_ReportPrinter& r = *composer();
    m_printHeight = 120;
    // A picture of no size prints nowhere: its page goes without it.
    m_printWidth = p && p->Height() > 0 ? float(120.0 / p->Height() * p->Width()) : 0;
    if (!landscape || m_printWidth <= r.PageWidth())
        return;
    r.setLandscape(vb::True);
    m_landscape = true;
    // The page width is read again after the turn. If the map is still too wide it is fitted to
    // the page: at a width of 267, 3000 by 1000 gives a height of 89, which a minHeight of 100
    // raises to 100, giving up the proportions. A null p cannot get here, since its width of 0 has
    // already returned.
    if (m_printWidth > r.PageWidth() && p->Width() > 0) {
        m_printWidth = r.PageWidth();
        m_printHeight = std::max(float(double(r.PageWidth()) / p->Width() * p->Height()), minHeight);
    }
}

void PPForm::printReport(const std::function<void(reportprinter::_ReportPrinter&)>& compose)
{
    const com::Ref<reportprinter::_ReportPrinter> report = composer();
    // Stays False when there is no composer or a vb::Error ends the work, so those cases show the
    // same message as a failed PrintOut.
    vb::Bool ok = vb::False;
    forms::Screen.setMousePointer(forms::vbHourglass);
    setEnabled(false);
    try {
        if (report) {
            compose(*report);
            report->PrintOut(printerSource().current(), ok);
        }
    } catch (const vb::Error&) {
        ok = vb::False;
    }
    // Reached after a caught error too, and placed before the message so that the window and
    // pointer are back to normal when it appears.
    setEnabled(true);
    forms::Screen.setMousePointer(forms::vbDefault);
    if (!bool(ok))
        forms::MsgBox(text(294), forms::vbCritical, QStringLiteral("Wendrith"));
}

void PPForm::mnuPrintGraphics_Click()
{
    printReport([this](reportprinter::_ReportPrinter& r) {
        r.NewDocument();
        r.SetPage(int16_t(mnuA4->Checked() ? 0 : -1), 15, 15, 15, 15);
        r.PageNumbers(text(242));
        PrintInspectionDataPage();
        // The map is sized only after the data page is written, because sizeMap() may turn the
        // report to landscape. In portrait the data page is closed here.
        m_landscape = false;
        sizeMap(picture(u"ReportValueB"), true, 100);
        if (!m_landscape) {
            PrintPageFooter();
            r.NewPage();
        }
        PrintMapPage();
        PrintPageFooter();
    });
}

void PPForm::mnuPrintAll_Click()
{
    printReport([this](reportprinter::_ReportPrinter& r) {
        r.NewDocument();
        if (mnuA4->Checked())
            r.SetPage(0, 25, 20, 20, 15);
        else
            r.SetPage(-1, 25, 20, 15, 15);
        r.PageNumbers(text(242));
        // The snapshots plus the data page and the map page. With three snapshots the count is 5,
        // and the loop below runs i from 3 to 5 for snapshots 1 to 3.
        m_pageCount = int16_t(getInt(u"ReportValueA") + 2);
        PrintInspectionDataPage();
        m_landscape = false;
        sizeMap(picture(u"ReportValueB"), true, 60);
        if (m_landscape) {
            PrintMapPage();
            // The snapshot pages are portrait, so a turn made for the map is undone before they
            // start.
            r.setLandscape(vb::False);
            m_landscape = false;
        } else {
            PrintPageFooter();
            r.NewPage();
            PrintMapPage();
            PrintPageFooter();
            r.NewPage();
        }
        // Turning is not allowed here, so the height stays 120 and the minimum plays no part. The
        // size worked out once serves each snapshot page.
        sizeMap(picture(u"SnapshotValueI"), false, 0);
        for (int16_t i = 3; i <= m_pageCount; ++i) {
            PrintSnapshotPage(int16_t(i - 2));
            // Footer and new page go between snapshots only; the footer after the loop closes the
            // last one, so no blank page follows.
            if (i < m_pageCount) {
                PrintPageFooter();
                r.NewPage();
            }
        }
        PrintPageFooter();
    });
}

} // namespace pesko06
