// The corrosion module's reports on stored maps opened in its window, read
// from the report composer's operation log: the second page of the whole
// report by paper, coupling check, colouring and unit; the three pages the map
// control asks for; the image-processing report with its point pages; the
// printer that refuses a document.
#include "corrosionpp.h"

#include <forms/menu.h>
#include <print/printers.h>
#include <testsupport/pdf.h>
#include <vb/format.h>
#include <vb/numtext.h>

#include <QDir>
#include <QRegularExpression>

namespace wexley06 {
namespace {

// Puts a text in the quotes the composer's log uses. The two helpers below build whole log lines
// from it, and these must match the log character for character, as logged() and count() compare
// complete lines.
QString q(const QString& s) { return u'"' + s + u'"'; }
QString printed(const QString& s) { return "PrintText(" + q(s) + ")"; }
QString cell(const QString& s) { return "CellText(" + q(s) + ")"; }

// Compared as a whole line, so it has to stay identical to the text the report prints.
const QString kRoiNote = QStringLiteral("The present map was rebuilt based on the new Region of Interest Settings");

// Opens stored maps and reads back what the report composer logged. The helpers work on the
// window's present document, so they may be called only after the map has been opened.
class CorrosionReports : public test::CorrosionPP {
protected:
    // Gives the saved maps readings; the test of printed text turns this off again before it
    // saves.
    CorrosionReports() { readings = true; }

    reportprinter::Document& doc() { return *qobject_cast<reportprinter::Document*>(w().report()); }
    QStringList log() { return doc().log(); }
    bool logged(const QString& line) { return log().contains(line); }
    int count(const QString& line) { return int(log().count(line)); }
    // Opens the saved map, its composer's log cleared.
    void openClean()
    {
        // The log is cleared last because NewDocument writes a line of its own. Tests may then
        // take the first entry of the log as the start of the report they asked for.
        ASSERT_TRUE(open());
        doc().NewDocument();
        doc().ClearLog();
    }
    // Measuring points over the map, n of them.
    void addPoints(int n)
    {
        // Point i goes to x = 4 + 8i and y = 2 + 4(i mod 8), so point 6 is at (52, 26) and no two
        // points coincide. Image processing must be on already, and n may not exceed ten, at which
        // the Add item is disabled.
        for (int i = 0; i < n; ++i) {
            map().moveCursor(float(4 + 8 * i), float(2 + 4 * (i % 8)));
            w().mnuPointAdd->click();
        }
        ASSERT_EQ(map().PointCount(), n);
    }
    // The texts the pages carry where they print (page numbers among them).
    QStringList pageTexts(size_t page)
    {
        QStringList t;
        const auto pages = doc().pages();
        // Pages count from 0; a page beyond the last gives an empty list rather than a failure.
        if (page < pages.size())
            for (const auto& item : pages[page].items)
                t << item.text;
        return t;
    }
    // The cell a point's caption went into, as logged before it.
    QString cellOf(const QString& caption)
    {
        const QStringList l = log();
        // Walks back from the first line with this caption to the nearest SelectCell before it. If
        // the caption is missing, indexOf gives -1, the loop is skipped and the result is empty.
        for (qsizetype i = l.indexOf(cell(caption)); i > 0; --i)
            if (l[i].startsWith(u"SelectCell"))
                return l[i];
        return {};
    }
};

// Composes the second page alone by calling prrr() and compares it under three combinations of
// unit, paper, noise level and colouring.
TEST_F(CorrosionReports, TheSecondPageByPaperCouplingColouringAndUnit)
{
    // Gives the custom menu its first item, which the case with the null colouring clicks. The
    // colours are the Thermal ones, so the report can only call it Blue by its stored name.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(QStringLiteral("Blue"), tmpl::ScaleBytes(tmpl::ThermalPalette()));
    struct Case {
        const char* what;
        const char* unit;
        bool letter;
        int16_t noise;
        forms::Menu* PPForm::*coloring; // null: the first custom scale
        int pages;
        std::vector<std::pair<int, const char*>> cells; // text id and what follows it
    };
    // The text follows its id's wording with nothing added between. Width and scan index come
    // without a blank before the unit, the region length with one. On Letter the page is broken
    // once more, hence 2; the scan index 0.125 prints as 0.12.
    const Case cases[] = {
        {"mm on A4", "mm", false, 0, &PPForm::mnuColDefault, 1,
         {{269, ""}, {270, "'Pseudo'"}, {489, "120mm"}, {488, "110 mm"}}},
        {"mm on Letter", "mm", true, 35, &PPForm::mnuColGray, 2, {{268, "35 %"}, {270, "'GrayScale'"}}},
        {"inches, a custom scale", "in", false, 0, nullptr, 1, {{489, "4.5in"}, {257, "0.12in"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool mm = c.unit[0] == 'm';
        save(c.unit, {{"NoiseLevel", c.noise}, {"RegionWidth", mm ? 120.0f : 4.5f}, {"ScanIndex", mm ? 3.0f : 0.125f},
                      {"AirBrnUS", 0.033f}});
        ASSERT_TRUE(open());
        (c.letter ? w().mnuLetter : w().mnuA4)->click();
        if (c.coloring)
            (w().*c.coloring)->click();
        else
            (*w().mnuSubCustom)(0)->click();
        // Done after the paper and colouring clicks, so that the log holds nothing but what prrr()
        // writes.
        doc().NewDocument();
        doc().ClearLog();
        w().prrr();
        for (const auto& [id, rest] : c.cells) {
            const QString line = cell(lang(id) + QString::fromUtf8(rest));
            EXPECT_TRUE(logged(line)) << line.toStdString() << "\n" << log().join(u'\n').toStdString();
        }
        if (!c.coloring) {
            EXPECT_TRUE(logged(cell(lang(270) + "'Blue'"))) << "the custom scale by its name";
        }
        // Text 262 belongs to the Letter layout alone and must be absent on A4.
        EXPECT_EQ(logged(printed(lang(262))), c.letter);
        // A noise level of 0 means there was no coupling check: text 269 then stands by itself,
        // while 35 gives text 268 with "35 %".
        EXPECT_EQ(logged(cell(lang(269))), c.noise == 0) << "269 alone when there is no check";
        EXPECT_EQ(count("NewPage"), c.pages) << "each page ends by a new page";
        // The velocity itself is not fixed here. Cutting the last two characters, the closing
        // quote and bracket, turns the line into a prefix that finds text 267 with whatever number
        // follows; exactly one such line is allowed.
        const QStringList velocity = log().filter(cell(lang(267)).chopped(2));
        ASSERT_EQ(velocity.size(), 1);
        EXPECT_TRUE(velocity[0].endsWith(mm ? " m/s\")" : " in/ms\")")) << velocity[0].toStdString();
        EXPECT_EQ(log().back(), "NewPage");
        EXPECT_FALSE(log().join(u'\n').contains(u"PrintOut")) << "a page of the whole report is not printed alone";
        w().Unload();
    }
}

// Asks for the page of the first point as the map control does and compares the block of lines
// beside its picture, in both units.
TEST_F(CorrosionReports, ThePointPageInTheUnitsPattern)
{
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        const bool mm = unit[0] == 'm';
        save(unit, {{"JobNo", QStringLiteral("J-9")}, {"PipeDiameter", mm ? 200.0f : 8.0f}});
        openClean();
        w().mnuIP->click();
        addPoints(2);
        newCalls();
        // Cleared together with the control's calls, because switching on image processing and
        // adding points come before the request under test.
        doc().ClearLog();
        map().raisePrintPointPage(0);

        float a = 0, b = 0, c = 0;
        // The expected numbers are taken from the map's own answers for point 0, so the test
        // checks how they are formatted and ordered, not how they are measured.
        map().GetPrintArea(0, a, b, c, 0);
        float e1 = 0, e3 = 0, e4 = 0;
        int16_t h = 0;
        bool d = false;
        map().GetPrintAreaEx(0, e1, h, e3, d, e4);
        // Each unit has its own number pattern among the language texts: 290 for mm, 454 for
        // inches.
        const QString pattern = lang(mm ? 290 : 454);
        const QString u = QString::fromLatin1(unit);
        // Index 0 is captioned as point 1. The lines must follow one another without a gap, so an
        // extra line break in the report fails the comparison as well.
        const QStringList expected = {
            cell(lang(511) + " 1:"),
            "CellNewLine",
            "CellNewLine",
            "TableFont.Bold = False",
            cell(lang(304) + vb::Format(a, pattern) + " " + u),
            "CellNewLine",
            cell(lang(521) + vb::Format(b, pattern) + " " + u),
            "CellNewLine",
            cell(lang(457) + vb::Format(c, pattern) + " " + u),
            "CellNewLine",
            cell("H = " + vb::Format(h, u"0.0") + " %"),
        };
        const qsizetype at = log().indexOf(expected[0]);
        // Without this, a missing caption would give -1 as the start and the comparison below
        // would report something misleading.
        ASSERT_GE(at, 0) << log().join(u'\n').toStdString();
        EXPECT_EQ(log().mid(at, expected.size()), expected);
        EXPECT_TRUE(logged(cell(lang(507) + " = " + (mm ? "200 mm" : "8 in"))));
        EXPECT_EQ(log().mid(0, 3), (QStringList{"NewDocument", "SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
        // The print view captured at the size the control reports, the point's picture after selecting it.
        const QSize view = map().viewImage().size();
        // The size is asked from the control, since the view depends on its layout; the log must
        // show the picture unscaled in pixels.
        EXPECT_TRUE(logged(QStringLiteral("CellPicture(%1x%2 px, 97, 107, 2)").arg(view.width()).arg(view.height())))
            << log().filter(u"CellPicture").join(u'\n').toStdString();
        const QStringList calls = newCalls();
        EXPECT_TRUE(calls.contains(QStringLiteral("SelectPrintPage 0"))) << calls.join(u'\n').toStdString();
        EXPECT_TRUE(logged(printed(lang(254))));
        EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
        // Neither element 40 nor the region of interest was set for this file, so neither note may
        // appear.
        EXPECT_FALSE(logged(printed(lang(308))));
        EXPECT_FALSE(logged(printed(kRoiNote)));
        w().Unload();
    }
}

// Turns on both notes and then asks for each of the three pages, to show which note goes where.
TEST_F(CorrosionReports, TheTcgNoteAndTheRoiNoteOnTheRequestedPages)
{
    // Set before saving, so that the file carries it.
    pr(40) = 2;
    save("mm");
    boxes().answer(forms::vbOK); // the TCG note at opening
    openClean();
    w().mnuIP->click();
    addPoints(1);
    w().mnuROIOn->click();
    ASSERT_TRUE(map().RoiActive());
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"point page", [&] { map().raisePrintPointPage(0); }},
        {"zoom page", [&] { map().raisePrintZoomPage(); }},
        {"map page", [&] { map().raisePrintMapPage(); }},
    };
    for (const auto& [what, request] : requests) {
        SCOPED_TRACE(what);
        // Each request is judged by its own log, otherwise the counts of one would add to the
        // next.
        doc().ClearLog();
        request();
        EXPECT_EQ(count("NewDocument"), 1);
        EXPECT_EQ(count(printed(kRoiNote)), 1);
        // The region note goes on all three pages, the TCG note on the point page only. The
        // std::string is needed to compare the characters and not two pointers.
        EXPECT_EQ(logged(printed(lang(308))), std::string(what) == "point page");
        EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    }
    doc().ClearLog();
    // The region of interest is still active here, so the note is left out because of the page and
    // not because of the state.
    w().prr();
    w().prrr();
    EXPECT_FALSE(logged(printed(kRoiNote))) << "the whole report's own pages carry no note";
}

// Checks the zoom page in its two forms and then the map page, whose zoom picture has a height
// that depends on the control.
TEST_F(CorrosionReports, TheZoomAndMapPages)
{
    save("mm");
    openClean();
    for (bool thinnest : {false, true}) {
        SCOPED_TRACE(thinnest);
        doc().ClearLog();
        // The handler is called directly, because the flag for the thinnest areas is its argument.
        // With it set, one of the two zoom headings gives way to the note on the thinnest areas.
        w().Kilvane1_PrintZoomPage(thinnest);
        EXPECT_EQ(count(printed("Sorvik Zooms")), 1);
        EXPECT_EQ(count(printed("Zoom of Top View")), thinnest ? 1 : 2);
        EXPECT_EQ(logged(printed("The Thinnest Areas are indicated")), thinnest);
        EXPECT_FALSE(logged(printed(lang(254)))) << "no closing block";
        EXPECT_TRUE(logged("BeginDrawing(150, 95, 2)"));
        EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    }
    doc().ClearLog();
    map().raisePrintMapPage();
    int32_t wz = 0, hz = 0;
    map().GetZoomSize(wz, hz);
    // The width is the divisor in the next step and must not be 0.
    ASSERT_GT(wz, 0);
    // The zoom is drawn 150 wide and as high as its proportions ask: 300 by 200 pixels would give
    // 150 * 200 / 300 = 100. logNumber writes it the way the log does, so that the lines below
    // match as text.
    const QString zoomHeight = reportprinter::logNumber(150.0 * hz / wz);
    EXPECT_TRUE(logged("BeginDrawing(135, 95, 2)"));
    EXPECT_TRUE(logged("BeginDrawing(150, " + zoomHeight + ", 2)"));
    EXPECT_TRUE(logged(QStringLiteral("DrawPicture(%1x%2 px, 0, 0, 150, %3)").arg(wz).arg(hz).arg(zoomHeight)))
        << log().join(u'\n').toStdString();
    EXPECT_TRUE(logged(printed(lang(254))));
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
}

// The list is emptied before opening, so the window knows of no printer when the requests arrive.
TEST_F(CorrosionReports, WithoutPrintersTheControlsRequestsComposeNothing)
{
    printers.clear();
    save("mm");
    openClean();
    w().mnuIP->click();
    addPoints(1);
    map().raisePrintPointPage(0);
    map().raisePrintZoomPage();
    map().raisePrintMapPage();
    // openClean() left the log empty, so even a started and abandoned document would be noticed.
    EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
}

// Follows the number of pages and the tables on them as points are added; the first page is there
// even without points.
TEST_F(CorrosionReports, TheImageProcessingReportByItsPoints)
{
    struct Case {
        int points;
        int pages;
        QStringList tables; // of the point pages
    };
    // A point page holds three rows of two cells, six points. Five points fill three rows with the
    // last cell free, on one page after the first. Seven need another page, whose table has a
    // single row for the one point left over.
    const Case cases[] = {
        {0, 1, {}},
        {5, 2, {"AddTable(50, 50, 50; 60, 60; 2)"}},
        {7, 3, {"AddTable(50, 50, 50; 60, 60; 2)", "AddTable(50; 60, 60; 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        save("mm");
        openClean();
        w().mnuIP->click();
        addPoints(c.points);
        doc().ClearLog();
        w().mnuPrintIP->click();
        EXPECT_EQ(log().mid(0, 3), (QStringList{"NewDocument", "SetPage(0, 25, 5, 15, 15)",
                                                "PageNumbers(\"Page # of  ##\")"}));
        EXPECT_EQ(doc().PageCount(), c.pages);
        // Anchored at the first row height of 50, which picks out the point tables.
        EXPECT_EQ(log().filter(QRegularExpression(QStringLiteral("^AddTable\\(50"))), c.tables);
        EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
        // The pattern's # becomes the page and ## the page count. The two blanks before the count
        // belong to the pattern and are expected here too.
        EXPECT_TRUE(pageTexts(0).contains(QStringLiteral("Page 1 of  %1").arg(c.pages)))
            << pageTexts(0).join(u'|').toStdString();
        if (c.points == 5) {
            // Cells are filled row by row from the left. Point n on its page is in row (n - 1) / 2
            // + 1, so 5 is in row 3, column 1, and 4 in row 2, column 2.
            EXPECT_EQ(cellOf(lang(511) + " 5:"), "SelectCell(3, 1)");
            EXPECT_EQ(cellOf(lang(511) + " 4:"), "SelectCell(2, 2)");
        }
        if (c.points == 7) {
            // Numbering of the captions goes on while the cells begin anew: point 7 is the first
            // on its page.
            EXPECT_EQ(cellOf(lang(511) + " 7:"), "SelectCell(1, 1)") << "the third page starts again";
        }
        w().Unload();
    }
}

// Prints the same report twice with different gains, clearing the log in between.
TEST_F(CorrosionReports, TheGainLineOnTheImageProcessingReport)
{
    save("mm");
    openClean();
    w().mnuIP->click();
    // The gain is shown to one decimal with halves going to the even digit, so -1.25 prints as
    // -1.2. 0.04 would round to 0.0, and then the line is left out altogether.
    for (const auto& [gain, line] : {std::pair{-1.25f, "Gain Change: -1.2 dB"}, std::pair{0.04f, ""}}) {
        SCOPED_TRACE(gain);
        map().setGainChange(gain);
        doc().ClearLog();
        w().mnuPrintIP->click();
        const QStringList found = log().filter(QStringLiteral("Gain Change"));
        // An empty text in the case stands for no line at all, so an empty list is expected rather
        // than a blank entry.
        EXPECT_EQ(found, *line ? QStringList{printed(QString::fromLatin1(line))} : QStringList{})
            << found.join(u'\n').toStdString();
    }
}

// Sends three kinds of report to a printer that cannot take them and expects a critical message
// for each.
TEST_F(CorrosionReports, APrinterThatRefusesTheDocument)
{
    currentPrinter = QStringLiteral("Laser"); // listed by the window, not a printer of this machine
    save("mm");
    openClean();
    // The message has the same prompt in each case, but the title differs for the image-processing
    // report.
    const std::pair<forms::Menu* PPForm::*, const char*> commands[] = {
        {&PPForm::mnuPrintGraphics, "Sorvik 2006"},
        {&PPForm::mnuPrintWhole, "Sorvik 2006"},
        {&PPForm::mnuPrintIP, "Wendrith"},
    };
    // Makes the image-processing items available. The loop also enables each item before its
    // click, so that a disabled item cannot swallow the command.
    w().mnuIP->click();
    for (const auto& [item, title] : commands) {
        SCOPED_TRACE(title);
        boxes().answer(forms::vbOK);
        // Counted before the click, so that exactly one new box per command is required.
        const size_t before = boxes().shown().size();
        doc().ClearLog();
        (w().*item)->setEnabled(true);
        (w().*item)->click();
        // The refusal shows as the last entry, so nothing more is composed after it.
        EXPECT_EQ(log().back(), "PrintOut(\"Laser\") = False");
        ASSERT_EQ(boxes().shown().size(), before + 1);
        EXPECT_EQ(boxes().shown().back().prompt, lang(294));
        EXPECT_EQ(boxes().shown().back().title, QString::fromLatin1(title));
        EXPECT_EQ(boxes().shown().back().icon(), forms::vbCritical);
    }
}

// ---- the printed text ---------------------------------------------------------

TEST_F(CorrosionReports, PrintedReportsReadBackWithoutFaults)
{
    // A map without readings: its points have no thickness.
    readings = false;
    save("mm");
    openClean();
    // Hides the helper of the same name for the rest of this test: here printed() clicks a menu
    // item and gives back the text of the printed pages, one string a page.
    const auto printed = [](forms::Menu* item) { return testsupport::printedText([item] { item->click(); }); };
    const QStringList whole = printed(w().mnuPrintWhole);
    // Must hold before whole[1] is read.
    ASSERT_EQ(whole.size(), 3);
    // The faults are joined into one string, so an empty string means none were found and a
    // failure lists them.
    EXPECT_EQ(testsupport::reportTextFaults(whole).join(u'\n').toStdString(), "")
        << whole.join(u'\f').toStdString();
    EXPECT_TRUE(whole[1].contains(lang(270) + "'Pseudo'")) << whole[1].toStdString();

    w().mnuIP->click();
    addPoints(2);
    const QStringList processing = printed(w().mnuPrintIP);
    ASSERT_EQ(processing.size(), 2);
    EXPECT_EQ(testsupport::reportTextFaults(processing).join(u'\n').toStdString(), "")
        << processing.join(u'\f').toStdString();
    // Without a reading the thickness is replaced by text 537, once for each of the two points.
    EXPECT_EQ(processing[1].count(lang(534) + lang(537)), 2) << processing[1].toStdString();
    EXPECT_FALSE(processing[1].contains(u"H = ")) << "no H without a reading";

    const QStringList point = testsupport::printedText([this] { map().raisePrintPointPage(0); });
    ASSERT_EQ(point.size(), 1);
    // Both sides have their white space reduced to single blanks, because the text read back from
    // a page may be broken or spaced differently from the language text.
    EXPECT_TRUE(point[0].simplified().contains((lang(457) + lang(537)).simplified())) << point[0].toStdString();
    EXPECT_FALSE(point[0].contains(u"H = "));
    EXPECT_EQ(testsupport::reportTextFaults(point).join(u'\n').toStdString(), "")
        << point[0].toStdString();
}

// Shows that the lack of a picture is found before a document is begun, whichever command asks for
// the report.
TEST_F(CorrosionReports, AMapWithoutAPictureToPrintIsToldAndPrintsNothing)
{
    save("mm");
    openClean();
    forms::Control* control = w().controlNamed(QStringLiteral("Kilvane1"));
    ASSERT_NE(control, nullptr);
    // Squeezed to no width, the control has no picture to give; the assertion below makes sure of
    // that before the commands run.
    control->Move(control->Left(), control->Top(), 0, control->Height());
    ASSERT_EQ(map().viewImage().width(), 0);
    doc().ClearLog();
    // The order matters: the third command turns on image processing and adds the point that the
    // fourth asks a page for.
    const std::function<void()> commands[] = {
        [&] { w().mnuPrintGraphics->click(); },
        [&] { w().mnuPrintWhole->click(); },
        [&] {
            w().mnuIP->click();
            addPoints(1);
            w().mnuPrintIP->click();
        },
        [&] { map().raisePrintPointPage(0); },
    };
    size_t told = boxes().shown().size();
    for (const auto& command : commands) {
        boxes().answer(forms::vbOK);
        command();
        // The expected count rises by one with each command, so a second box from the same command
        // fails just as a missing one does.
        ASSERT_EQ(boxes().shown().size(), ++told);
        EXPECT_TRUE(boxes().shown().back().prompt.contains(u"nothing was printed"));
        EXPECT_EQ(boxes().shown().back().icon(), forms::vbExclamation);
    }
    EXPECT_FALSE(logged("NewDocument")) << log().join(u'\n').toStdString();
}

// Prints both reports in the same window, one after the other, and compares their set-up, titles
// and page counts.
TEST_F(CorrosionReports, TheWholeReportAndTheGraphicsPage)
{
    save("mm", {{"RegionWidth", 120.0f}});
    openClean();
    w().mnuPrintWhole->click();
    EXPECT_EQ(count("NewDocument"), 1);
    EXPECT_EQ(log()[1], "SetPage(0, 25, 15, 15, 15)");
    EXPECT_TRUE(logged(printed("Sorvik 2006 Inspection Report")));
    // Whole lines are compared, so the longer title is not found merely because the shorter one is
    // part of it.
    EXPECT_FALSE(logged(printed("Sorvik 2006 Inspection Report - Graphics")));
    EXPECT_TRUE(logged(cell(lang(489) + "120 mm"))) << "a blank before the unit on the graphics page";
    EXPECT_EQ(doc().PageCount(), 3);
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");

    // Starts the second report from an empty log, which makes its first three entries the page
    // set-up.
    doc().ClearLog();
    w().mnuPrintGraphics->click();
    EXPECT_EQ(log().mid(0, 3), (QStringList{"NewDocument", "SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
    EXPECT_TRUE(logged(printed("Sorvik 2006 Inspection Report - Graphics")));
    EXPECT_TRUE(logged("AddTable(140; 150, 25; 2)"));
    EXPECT_EQ(doc().PageCount(), 1);
    // The whole report numbers its pages; printed alone, this page gets an empty pattern and must
    // carry no such text.
    for (const QString& t : pageTexts(0))
        EXPECT_FALSE(t.startsWith(u"Page ")) << "the graphics page alone has no page number";
}

} // namespace
} // namespace wexley06
