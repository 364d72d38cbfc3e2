// The pulse-echo window's reports on scans opened in it, read from the report composer's operation log: the whole
// report by paper, the data page's lines, the DAC notes, the failing printer, the two pages the map control asks
// for, the image-processing report's point pages and the zoomed view printed on the printer object.
#include "pefixture.h"
#include "reportpages_vendal.h"

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <outside/reportprinter/document.h>
#include <print/printer.h>
#include <print/printers.h>
#include <testsupport/pdf.h>

#include <QDir>
#include <QRegularExpression>

namespace vendal06 {
namespace {

// These build log lines exactly as the composer writes them, quotes included. The tests compare
// whole lines, so a stray blank in a text counts as a difference.
QString peQuoted(const QString& s) { return u'"' + s + u'"'; }
QString pePrinted(const QString& s) { return "PrintText(" + peQuoted(s) + ")"; }
QString peCell(const QString& s) { return "CellText(" + peQuoted(s) + ")"; }

// The tests share one course: save() writes a scan with the given values, openClean() opens it and
// empties the composer's log, a menu click or a request of the map prints, and the log is then
// compared line by line. Texts come from lang(), so the expected lines follow the language library
// instead of fixed wording.
class PulseEchoReports : public test::PulseEchoPP {
protected:
    // The composer belongs to the window, so this works only while a scan is open.
    reportprinter::Document& doc() { return *qobject_cast<reportprinter::Document*>(w().report()); }
    QStringList log() { return doc().log(); }
    // Opens the saved scan, its composer's log cleared.
    void openClean()
    {
        ASSERT_TRUE(open());
        // Opening may already have written to the log. Emptied here, index 0 is the first
        // operation of the report under test.
        doc().ClearLog();
    }
    QString dump() { return log().join(u'\n'); }
    // Points set on the map, n of them.
    void setPoints(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Each point gets its own place, (10, 5), (20, 7) and so on, and is set through the
            // menu as an operator would do it.
            map().moveCursor(float(10 + 10 * i), float(5 + 2 * i));
            w().mnuPTOFSet->click();
        }
        ASSERT_EQ(map().PointCount(), n);
    }
};

TEST_F(PulseEchoReports, TheWholeReportOnA4AndOnLetter)
{
    for (const bool letter : {false, true}) {
        SCOPED_TRACE(letter);
        // Written before the scan is opened and printed. The value turns up again as the first
        // argument of SetPage: 0 for A4, 1 for Letter.
        reg::writeString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize",
                         letter ? QStringLiteral("1") : QStringLiteral("0"));
        save("mm", {{"RegionWidth", 40.0f}, {"RegionDepth", 5.0f}, {"RegionThick", 20.0f}, {"ScanIndex", 1.5f}});
        openClean();
        w().mnuPrintWhole->click();
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
        EXPECT_EQ(l[1], letter ? QStringLiteral("SetPage(1, 25, 15, 15, 15)") : QStringLiteral("SetPage(0, 25, 15, 15, 15)"));
        EXPECT_EQ(l[2], "PageNumbers(" + peQuoted(lang(242)) + ")");
        const qsizetype title = l.indexOf(pePrinted(QStringLiteral("Sorvik 2006 Inspection Report")));
        ASSERT_GT(title, 2);
        // Everything between the page set-up and the title. The title's font and alignment must be
        // set somewhere in this stretch, in whatever order.
        const QStringList head = l.mid(3, title - 3);
        for (const char* op : {"Font.Size = 24", "Font.Underline = True", "Align = 2", "Font.Name = \"Times New Roman\""})
            EXPECT_TRUE(head.contains(QString::fromLatin1(op))) << op << "\n" << dump().toStdString();
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        EXPECT_EQ(l.count(QStringLiteral("NewDocument")), 1) << "one document";
        const int signatures = int(l.count(pePrinted(lang(254))));
        // On Letter the data page runs over to a second sheet, which carries the signature block
        // once more.
        EXPECT_EQ(signatures, letter ? 4 : 3) << "Letter: the data page's block twice";
        const qsizetype continuation = l.indexOf(pePrinted(lang(262)));
        if (letter) {
            ASSERT_GT(continuation, 0);
            // The last page break before the continuation title must lie after the text 255;
            // otherwise the title would stand on the same sheet as the rows it continues.
            EXPECT_TRUE(l.mid(0, continuation).lastIndexOf(QStringLiteral("NewPage")) > l.indexOf(pePrinted(lang(255))))
                << "the break comes before the continuation title";
        } else {
            EXPECT_EQ(continuation, -1);
        }
        // Cell (1, 2) of the data page: block 1, then the cell selected again and block 2 straight after
        // block 1's last text, with no line break between them.
        const qsizetype scope = l.indexOf(pePrinted(lang(273)));
        // Only the operations between the two headings are searched, since other tables of the
        // report may select a cell (1, 2) too.
        const qsizetype heading = l.indexOf(pePrinted(lang(265)));
        const QStringList table = l.mid(heading, scope - heading);
        const qsizetype first = table.indexOf(QStringLiteral("SelectCell(1, 2)"));
        const qsizetype second = table.lastIndexOf(QStringLiteral("SelectCell(1, 2)"));
        ASSERT_GT(first, 0);
        const QString u = QStringLiteral("mm");
        const QStringList block1{peCell(lang(488) + QStringLiteral("110 mm")), QStringLiteral("CellNewLine"),
                                 peCell(lang(489) + QStringLiteral("40") + u),    QStringLiteral("CellNewLine"),
                                 peCell(lang(461) + QStringLiteral(" = 5") + u),  QStringLiteral("CellNewLine"),
                                 peCell(lang(490) + QStringLiteral("20") + u),    QStringLiteral("CellNewLine"),
                                 peCell(lang(507) + QStringLiteral(" = 200") + u)};
        const QStringList block2{peCell(lang(488) + QStringLiteral("110 mm")), QStringLiteral("CellNewLine"),
                                 peCell(lang(460) + QStringLiteral(" = 40") + u), QStringLiteral("CellNewLine"),
                                 peCell(lang(461) + QStringLiteral(" = 5") + u),  QStringLiteral("CellNewLine"),
                                 peCell(lang(462) + QStringLiteral(" = 20") + u), QStringLiteral("CellNewLine"),
                                 peCell(lang(365) + QStringLiteral(": 1.5") + u)};
        // Nine operations make up a block: five texts with four line breaks between them. The
        // second selection of the cell therefore follows at first + 1 + 9 = first + 10.
        EXPECT_EQ(table.mid(first + 1, 9), block1) << dump().toStdString();
        EXPECT_EQ(second, first + 10) << "block 2 selects the cell again straight after block 1";
        EXPECT_EQ(table.mid(second + 1, 9), block2) << dump().toStdString();
        EXPECT_EQ(vendalModule().vendal().LanguageLoaded, vb::True);
        EXPECT_TRUE(w().Enabled());
        // Unloaded before the next paper size, so the second round opens a window of its own.
        w().Unload();
    }
}

TEST_F(PulseEchoReports, TheDataPageLines)
{
    struct Line {
        int text;
        QString rest; // after the text; "#custom" stands for the custom colouring menu's caption
    };
    struct Case {
        const char* unit;
        int16_t noise;
        // A pointer to the menu member rather than to a menu, because each case opens its own
        // window and the menu has to be looked up in that one.
        forms::Menu* PPForm::*coloring;
        std::vector<Line> lines;
    };
    // The speed 0.033 is printed as 0.033 × 10000 = 330 m/s, or in an inch file as 330 / 25.4 =
    // 12.99, rounded to 13 in/ms. A noise level of zero gives the text 269 alone instead of 268
    // with a percentage.
    const Case cases[] = {
        // A named colouring and an apostrophe; the second pseudo colouring is not among the named ones and
        // takes the custom menu's caption, a blank and the apostrophe.
        {"mm", 0, &PPForm::mnuColDefault, {{267, "330 m/s"}, {269, ""}, {270, "Pseudo'"}}},
        {"mm", 5, &PPForm::mnuColDefault2, {{268, "5 %"}, {270, "#custom '"}}},
        {"in", 5, &PPForm::mnuColGray, {{267, "13 in/ms"}, {270, "GrayScale'"}}},
        {"mm", 5, &PPForm::mnuColThermal, {{270, "Thermal'"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        save(c.unit, {{"NoiseLevel", c.noise}, {"AirBrnUS", 0.033f}});
        openClean();
        w().mnuIP->click();
        (w().*c.coloring)->click();
        w().mnuIP->click();
        // Cleared after the menu clicks, so the lines searched below come from the report alone.
        doc().ClearLog();
        w().mnuPrintWhole->click();
        for (const Line& line : c.lines) {
            QString rest = line.rest;
            // The caption is read from the open window, as it depends on the language in use and
            // cannot stand in the table.
            rest.replace(QStringLiteral("#custom"), w().mnuColCustom->Caption());
            const QString text = lang(line.text) + rest;
            EXPECT_TRUE(log().contains(peCell(text))) << text.toStdString() << "\n" << dump().toStdString();
        }
        w().Unload();
    }
}

TEST_F(PulseEchoReports, TheDacNotesOfTheGraphicsAndThePointPage)
{
    struct Case {
        float mode, points;
        std::vector<int> graphics, point;
    };
    // The same set-up can give different notes on the two pages: mode 3 with two points is silent
    // on the graphics page but gives 309 and 310 on the point page, while mode 1 with one point
    // does the reverse.
    for (const Case& c : {Case{3, 2, {}, {309, 310}}, Case{4, 5, {311, 312}, {}}, Case{1, 1, {309, 310}, {}},
                          Case{2, 2, {308}, {308}}}) {
        SCOPED_TRACE(c.mode);
        pr(40) = c.mode;
        pr(41) = c.points;
        save("mm");
        // The answer has to be queued before the scan is opened, since the box appears during
        // opening. Mode 3 brings it only from two points on.
        if (c.mode == 2 || (c.mode == 3 && c.points >= 2))
            boxes().answer(forms::vbOK); // the notice at opening
        openClean();
        w().mnuPrintGraphics->click();
        const auto notes = [this] {
            std::vector<int> found;
            // Searched in rising order, so the lists expected in the cases have to be in rising
            // order too.
            for (int id : {308, 309, 310, 311, 312})
                if (log().contains(pePrinted(lang(id))))
                    found.push_back(id);
            return found;
        };
        EXPECT_EQ(notes(), c.graphics) << "graphics page";
        EXPECT_EQ(log()[1], QStringLiteral("SetPage(0, 25, 20, 20, 20)"));
        EXPECT_EQ(log()[2], QStringLiteral("PageNumbers(\"\")"));
        // The point is set after the graphics page was printed and checked; the point page needs
        // one to describe.
        setPoints(1);
        doc().ClearLog();
        int16_t index = 0;
        w().Ostrum1_PrintPointPage(index);
        EXPECT_EQ(notes(), c.point) << "point page";
        w().Unload();
    }
}

TEST_F(PulseEchoReports, APrinterThatFailsGivesOneBoxAndTheWindowStaysUsable)
{
    save("mm");
    openClean();
    // Changed only after the scan was opened, so the failure falls on the printing and not on the
    // window.
    currentPrinter = QStringLiteral("Nowhere");
    boxes().answer(forms::vbOK);
    w().mnuPrintWhole->click();
    // A failing report must be announced once, not once for each page or step. The window must be
    // enabled again afterwards, or the operator could not go on.
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(294));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(boxes().shown()[0].icon(), forms::vbCritical);
    EXPECT_TRUE(w().Enabled());

    // The pages the map asks for: "Wendrith".
    boxes().answer(forms::vbOK);
    map().raisePrintPage();
    // The list of shown boxes keeps growing, so the map's box is the second entry. The prompt's
    // title tells the two ways of printing apart.
    ASSERT_EQ(boxes().shown().size(), 2u);
    EXPECT_EQ(boxes().shown()[1].title, QStringLiteral("Wendrith"));
    EXPECT_TRUE(w().Enabled());
}

TEST_F(PulseEchoReports, TheViewPageTheMapAsksFor)
{
    save("mm");
    openClean();
    w().mnuIP->click();
    map().raisePrintPage();
    QStringList l = log();
    EXPECT_EQ(l[0], QStringLiteral("NewDocument"));
    EXPECT_EQ(l[1], QStringLiteral("SetPage(0, 25, 5, 20, 20)"));
    EXPECT_TRUE(l.contains(pePrinted(lang(292))));
    EXPECT_TRUE(l.contains(QStringLiteral("BeginDrawing(170, 190, 2)")));
    // The view keeps its proportions in the area of 170 by 190: 170 × 180 / 320 = 95.625 high,
    // which puts its top at 190 - 95.625 = 94.375.
    const QStringList pictures = l.filter(QStringLiteral("DrawPicture("));
    ASSERT_EQ(pictures.size(), 2) << dump().toStdString();
    EXPECT_TRUE(pictures[0].endsWith(QStringLiteral(", 0, 0, 150, 170)")));
    // 320 x 180: 170 wide, 95.625 high, its bottom on the area's.
    EXPECT_TRUE(pictures[1].startsWith(QStringLiteral("DrawPicture(320x180 px, 0, 94.375, 170, 95.625)")))
        << pictures[1].toStdString();
    // The library text is escaped because it may hold characters that mean something in a pattern.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^DrawText\\(145, .*") + QRegularExpression::escape(lang(435))))
                  .size(),
              1)
        << "the scale captioned as without a language";
    EXPECT_EQ(vendalModule().vendal().LanguageLoaded, vb::True) << "the module's flag left as it was";
    EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    // Checked before a cursor readout has arrived, so that the same line after it can be put down
    // to the readout.
    EXPECT_FALSE(l.contains(pePrinted((*w().Label2)(3)->Caption() + lang(464) + QStringLiteral("4.25 mm"))));

    w().Ostrum1_CursorReadout(1, 4.25f, 0);
    doc().ClearLog();
    map().raisePrintPage();
    EXPECT_TRUE(log().contains(pePrinted((*w().Label2)(3)->Caption() + lang(464) + QStringLiteral("4.25 mm"))))
        << "the Y profile's line";
}

TEST_F(PulseEchoReports, ThePointPageTheMapAsksFor)
{
    save("mm");
    openClean();
    w().mnuIP->click();
    // Two points, so that index 0 must pick the first one and not simply the only or the last one.
    setPoints(2);
    doc().ClearLog();
    int16_t index = 0;
    w().Ostrum1_PrintPointPage(index);
    QStringList l = log();
    EXPECT_TRUE(l.contains(peCell(lang(511) + QStringLiteral(" 1:")))) << "index 0 is point 1";
    EXPECT_TRUE(l.contains(peCell(QStringLiteral("SRVK2006"))));
    EXPECT_TRUE(l.contains(pePrinted(QStringLiteral("Signature: ________________________ "))));
    EXPECT_TRUE(l.filter(QStringLiteral("Geometrical Echo Suppression")).isEmpty());
    EXPECT_TRUE(l.contains(QStringLiteral("AddTable(10, 10; 65, 65; 0)")));
    EXPECT_EQ(vendalModule().vendal().LanguageLoaded, vb::True);
    // Checking this menu item is what brings in the suppression line, which was absent from the
    // page printed just before.
    w().mnuROIOn->setChecked(true);
    doc().ClearLog();
    map().raisePrintPointPage();
    EXPECT_TRUE(log().contains(pePrinted(QStringLiteral("64.6 W Geometrical Echo Suppression: "))));

    // No printer: the operator is told, nothing is composed.
    printers.clear();
    doc().ClearLog();
    boxes().answer(forms::vbOK);
    map().raisePrintPointPage();
    EXPECT_TRUE(log().isEmpty());
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(294));
}

TEST_F(PulseEchoReports, TheImageProcessingReportAndItsPointPages)
{
    // At most six points go on a page and the rest on the next: 7 splits into 6 and 1. No points
    // means no point page, not an empty one.
    EXPECT_EQ(ReportPages::pointPageSizes(0), std::vector<int>{});
    EXPECT_EQ(ReportPages::pointPageSizes(3), std::vector<int>{3});
    EXPECT_EQ(ReportPages::pointPageSizes(7), (std::vector<int>{6, 1}));
    EXPECT_EQ(ReportPages::pointPageSizes(10), (std::vector<int>{6, 4}));
    save("mm");
    struct Case {
        int points;
        QStringList tables; // the point tables' AddTable lines
        const char* lastCell; // where the last point went
    };
    // Points fill a table of two columns row by row, and the rows are as many as needed. Of 10
    // points the second page holds four, in two rows, and the last is in cell (2, 2); of 3 points
    // the last is in (2, 1).
    const Case cases[] = {
        {0, {}, nullptr},
        {3, {"AddTable(55, 55; 70, 70; 2)"}, "SelectCell(2, 1)"},
        {7, {"AddTable(55, 55, 55; 70, 70; 2)", "AddTable(55; 70, 70; 2)"}, "SelectCell(1, 1)"},
        {10, {"AddTable(55, 55, 55; 70, 70; 2)", "AddTable(55, 55; 70, 70; 2)"}, "SelectCell(2, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        openClean();
        w().mnuIP->click();
        setPoints(c.points);
        doc().ClearLog();
        w().mnuPrintIP->click();
        const QStringList l = log();
        EXPECT_EQ(l[1], QStringLiteral("SetPage(0, 25, 5, 15, 15)"));
        EXPECT_TRUE(l.contains(pePrinted(QStringLiteral("Sorvik 2006 Inspection Report - Postprocessing Page"))));
        // The first page needs no break, so the breaks equal the point pages.
        EXPECT_EQ(l.count(QStringLiteral("NewPage")), c.tables.size()) << "pages: " << c.tables.size() + 1;
        EXPECT_EQ(l.filter(QStringLiteral("AddTable(55")), c.tables);
        if (c.lastCell) {
            const qsizetype last = l.indexOf(peCell(lang(511) + QStringLiteral(" %1:").arg(c.points)));
            ASSERT_GT(last, 0);
            // The cell of a text is the last one selected before it in the log.
            EXPECT_EQ(l.mid(0, last).filter(QStringLiteral("SelectCell(")).back(), QString::fromLatin1(c.lastCell));
        }
        if (c.points == 10) {
            // Point 6 has to close the first point page and point 7 to open the second, so the
            // last break lies between them.
            const qsizetype second = l.lastIndexOf(QStringLiteral("NewPage"));
            EXPECT_TRUE(l.indexOf(peCell(lang(511) + QStringLiteral(" 7:"))) > second);
            EXPECT_TRUE(l.indexOf(peCell(lang(511) + QStringLiteral(" 6:"))) < second);
        }
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

TEST_F(PulseEchoReports, TheZoomedViewFitsThePrintableArea)
{
    save("mm");
    openClean();
    w().mnuIP->click();
    for (const int32_t view : {0, 2}) {
        SCOPED_TRACE(view);
        // Made anew in each round, so a view's lines are not mixed with those of the one before.
        // It ends with the loop, and the print after it goes to a real file.
        print::RecordingScope recording;
        w().Ostrum1_PrintZoomPage(view);
        const QStringList lines = recording.lines();
        const QStringList pictures = lines.filter(QStringLiteral("Picture 25,"));
        ASSERT_EQ(pictures.size(), 1) << lines.join(u'\n').toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Picture 25,([\\d.]+) ([\\d.]+)x([\\d.]+)")).match(pictures[0]);
        ASSERT_TRUE(m.hasMatch());
        const double top = m.captured(1).toDouble(), width = m.captured(2).toDouble(),
                     height = m.captured(3).toDouble();
        print::Printer& p = print::printer();
        // The page size is read in millimetres, the unit of the logged figures; the 0.01 allows
        // for their rounding.
        p.setScaleMode(gdi::ScaleMode::Millimeters);
        EXPECT_LE(25 + width, p.ScaleWidth() + 0.01) << "inside the printable width";
        EXPECT_LE(top + height, p.ScaleHeight() + 0.01) << "inside the printable height";
        EXPECT_TRUE(lines.join(u'\n').contains(peQuoted(lang(view == 0 ? 472 : 474))));
        EXPECT_TRUE(lines.endsWith(QStringLiteral("EndDoc")));
    }
    // On the "PDF" printer: one page.
    const QStringList before = testsupport::pdfFiles();
    w().Ostrum1_PrintZoomPage(1);
    const QStringList after = testsupport::pdfFiles();
    ASSERT_EQ(after.size(), before.size() + 1);
    QString added;
    for (const QString& f : after)
        if (!before.contains(f))
            added = f;
    QFile pdf(print::outputFolder() + u'/' + added);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(testsupport::pdfPages(pdf.readAll()), 1);
}

} // namespace
} // namespace vendal06
