// The flat module's pulse-echo window on its own scans, in the family's
// fixture: the window of method 1, the legend and rulers without an arc, the
// bar redrawn on a recolouring, the printed scale's caption, the view page's
// pulser-receiver lines and unit, the point page's cell and lines, the data
// page's colouring line.
#include "ppform_ostrum.h"

#include <modules/vendal06/tests/pefixture.h>
#include <fakes.h>

#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <outside/reportprinter/document.h>

#include <print/printers.h>
#include <registry/registry.h>
#include <testsupport/pdf.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ostrum06 {
namespace {

// These two build a line just as the report document logs it. Tests compare whole lines, so a
// blank too many in a text is a failure.
QString flatPrinted(const QString& s) { return "PrintText(\"" + s + "\")"; }
QString flatCell(const QString& s) { return "CellText(\"" + s + "\")"; }

class FlatPulseEcho : public vendal06::test::PulseEchoPP {
protected:
    // Null when the open window is of another class, which is how a test tells this module's
    // window from the family's.
    PPForm* flat() { return dynamic_cast<PPForm*>(&w()); }
    reportprinter::Document& doc() { return *qobject_cast<reportprinter::Document*>(w().report()); }
    QStringList log() { return doc().log(); }
    // The colour of the bar's band k on the screen.
    int64_t band(int k) { return w().MyColorScalePicture->Point(10, 10 + 1.45 * k + 0.7); }
};

TEST_F(FlatPulseEcho, APulseEchoScanOpensTheModulesWindowWithTheLegendAndRulers)
{
    // A region from 10 mm, 24 mm thick, gives the legend twelve steps of 2 mm, and the top ruler
    // runs from 10 to 10 + 24 = 34.
    save("mm", {{"Base", 220.0f}, {"RegionDepth", 10.0f}, {"RegionThick", 24.0f}});
    ASSERT_TRUE(open());
    ASSERT_NE(flat(), nullptr);
    const QStringList rows = w().labelRows();
    // Thirteen depth rows and thirteen level rows, alternating: row 2i is a depth, row 2i + 1 its
    // level. For i = 3 these are 16mm and 6 db.
    ASSERT_EQ(rows.size(), 26);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(rows[2 * i], lang(438) + QString::number(10 + 2 * i) + QStringLiteral("mm")) << i;
        EXPECT_EQ(rows[2 * i + 1], lang(439) + QString::number(12 - 2 * i) + QStringLiteral(" db")) << i;
    }
    const lornet::SharedSettings& scale = lornet::shared();
    EXPECT_FLOAT_EQ(scale.topRuler.LeftValue, 10);
    EXPECT_FLOAT_EQ(scale.topRuler.RightValue, 34);
    EXPECT_EQ(scale.topRuler.DigAfterDecimal, 2);
    EXPECT_FLOAT_EQ(scale.bottomRuler.LeftValue, 12);
    EXPECT_FLOAT_EQ(scale.bottomRuler.RightValue, -12);
    EXPECT_TRUE(w().mnuColDefault->Checked()) << "the module's fixed palette is the pseudo colouring";
    EXPECT_FALSE(w().mnuColThermal->Checked());
    EXPECT_FLOAT_EQ(w().BaseArcLength, 0) << "no arc";
    EXPECT_TRUE(w().mnuColDefault->Caption() == QStringLiteral("Pseudo"));
    EXPECT_EQ(w().controlNamed(QStringLiteral("mnuShwRlShp")), nullptr) << "a flat piece has no real shape to show";
}

TEST_F(FlatPulseEcho, AScanTheMapRefusesOpensNoWindowAndDrawsNoLegend)
{
    tmpl::test::AppendingControl other;
    // Data the map does not take as its own. The file itself is written in the usual way, so it is
    // the map's refusal that stops the opening.
    other.data = "no scan of the map";
    save("mm", {}, &other);
    EXPECT_FALSE(open());
    EXPECT_FALSE(w().isLoaded());
    EXPECT_EQ(vendal06::vendalModule().vendal().ImageDataLoaded, vb::False);
    EXPECT_TRUE(w().labelRows().isEmpty());
    EXPECT_FLOAT_EQ(w().BaseArcLength, 0);
    // The refusal is silent: open() answers false and the user sees no box.
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(FlatPulseEcho, ARecolouringRecoloursTheMapOnceAndRedrawsTheBar)
{
    save("mm");
    ASSERT_TRUE(open());
    auto& scale = *w().Lornet1;
    scale.setColorMode(lornet::LornetPseudo);
    // The calls logged so far are taken away here, so that the list read after the change holds
    // only what the change caused.
    newCalls();
    scale.setNumberOfColors(40);
    // Exactly one call: none would leave the map in the old colours, and two would colour it twice
    // for one change.
    EXPECT_EQ(newCalls().filter(u"SetColorsDefault 40").size(), 1);
    for (int k : {0, 100, 200})
        EXPECT_EQ(band(k), int64_t(scale.Colors(int16_t(k)))) << k;
}

TEST_F(FlatPulseEcho, TheViewPageHasTheModesLinesEndsInTwipsAndCaptionsTheScale435)
{
    // Set before save(), which writes these values into the scan; the page later reads them back
    // from the file. Here they lead to the mode's line with text 308.
    pr(40) = 2;
    pr(41) = 2;
    save("mm");
    boxes().answer(forms::vbOK);
    ASSERT_TRUE(open());
    w().mnuIP->click();
    // The caption must be text 435 whether a language is loaded or not, and printing must leave
    // the flag as it was set.
    for (vb::Bool language : {vb::True, vb::False}) {
        SCOPED_TRACE(language == vb::True ? "a language" : "no language");
        vendal06::vendalModule().vendal().LanguageLoaded = language;
        doc().ClearLog();
        map().raisePrintPage();
        const QStringList l = log();
        const int mode = int(l.indexOf(flatPrinted(lang(308))));
        const int site = int(l.indexOf(QRegularExpression(QStringLiteral("^PrintText\\(\"")
                                                          + QRegularExpression::escape(lang(106)) + QStringLiteral(".*"))));
        ASSERT_GE(mode, 0) << l.join(u'\n').toStdString();
        EXPECT_LT(mode, site) << "the mode's line before the site";
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^DrawText\\(145, .*") + QRegularExpression::escape(lang(435))))
                      .size(),
                  1);
        // Printing may work in other units, but the window has to be back in twips afterwards.
        EXPECT_EQ(w().ScaleMode(), forms::vbTwips);
        EXPECT_EQ(vendal06::vendalModule().vendal().LanguageLoaded, language);

        doc().NewDocument();
        doc().BeginDrawing(170, 190, 2);
        doc().ClearLog();
        // The scale is drawn once more directly at 0, 0, so its caption is looked for at x = 0 and
        // not at 145 as on the view page.
        w().PrintColorScale(0, 0, 5, 80);
        doc().EndDrawing();
        EXPECT_EQ(log().filter(QRegularExpression(QStringLiteral("^DrawText\\(0, .*") + QRegularExpression::escape(lang(435))))
                      .size(),
                  1)
            << "the caption stays 435";
    }
}

TEST_F(FlatPulseEcho, ThePrintedScalesRowsLeadWithTheLibrarysDepthAndLevelTexts)
{
    struct Case {
        const char* unit;
        float depth, thick;
        QStringList depths;
    };
    // A step is a twelfth of the thickness. In mm it is 20 / 12, shown with at most two decimals:
    // 1.67, 3.33, 5. In inches it is 0.036 / 12 = 0.003 from 0.1 on, which needs three decimals:
    // 0.103, 0.106.
    const Case cases[] = {
        {"mm", 0, 20, {"0", "1.67", "3.33", "5", "6.67", "8.33", "10", "11.67", "13.33", "15", "16.67", "18.33", "20"}},
        {"in", 0.1f, 0.036f,
         {"0.1", "0.103", "0.106", "0.109", "0.112", "0.115", "0.118", "0.121", "0.124", "0.127", "0.13", "0.133",
          "0.136"}}};
    // The levels fall from 125 % to 0 in twelve equal steps and are rounded to whole numbers: 125
    // * 11 / 12 = 114.58 gives 115, and the middle one, 62.5, gives 63.
    const QStringList levels{"A => 125 %", "A => 115 %", "A => 104 %", "A => 94 %", "A => 83 %",
                             "A => 73 %",  "A => 63 %",  "A => 52 %",  "A => 42 %", "A => 31 %",
                             "A => 21 %",  "A => 10 %",  "A => 0 %"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        save(c.unit, {{"RegionDepth", c.depth}, {"RegionThick", c.thick}});
        ASSERT_TRUE(open());
        // The rows below are literal texts from the language library, so a library that is not
        // loaded is reported here and not as thirteen odd rows.
        ASSERT_NE(vendal06::vendalModule().context().LangLibrary, 0) << "the module's own library";
        doc().NewDocument();
        doc().BeginDrawing(170, 190, 2);
        doc().ClearLog();
        w().PrintColorScale(0, 0, 5, 80);
        doc().EndDrawing();
        // Each depth row, then its level row below it, right of the bar.
        QStringList rows, want;
        // The bar is 5 wide, so its rows are the texts drawn at x = 5. The part between the first
        // two quotation marks of a log line is the text itself.
        for (const QString& line : log().filter(QStringLiteral("DrawText(5, ")))
            rows << line.section(u'"', 1, 1);
        for (int i = 0; i <= 12; ++i)
            want << QStringLiteral("D <= ") + c.depths[i] + QString::fromLatin1(c.unit) << levels[i];
        EXPECT_EQ(rows.join(u'|').toStdString(), want.join(u'|').toStdString());
        w().Unload();
    }
}

TEST_F(FlatPulseEcho, ThePointPageIsSignedWithTheModulesNameAndHasNoRegionLine)
{
    save("mm");
    ASSERT_TRUE(open());
    w().mnuIP->click();
    map().moveCursor(10, 5);
    w().mnuPTOFSet->click();
    // The region is switched on before the page is printed, so the missing suppression line is not
    // merely the effect of a region that is off.
    w().mnuROIOn->setChecked(true);
    doc().ClearLog();
    map().raisePrintPointPage();
    const QStringList l = log();
    EXPECT_TRUE(l.contains(flatCell(QStringLiteral("Sorvik06")))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.filter(QStringLiteral("Geometrical Echo Suppression")).isEmpty());
    EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
}

TEST_F(FlatPulseEcho, TheImageProcessingReportClosesItsLastPagesWithTheFilesPath)
{
    // Page 1 carries the path only when no point page follows; a first point page of two carries it as the last.
    struct Case {
        int points;
        std::vector<int> paths; // by page
    };
    // No point gives one page, four points give two and seven give three. With seven, page 1 goes
    // without the path and both point pages carry it.
    for (const Case& c : {Case{0, {1}}, Case{4, {0, 1}}, Case{7, {0, 1, 1}}}) {
        SCOPED_TRACE(c.points);
        save("mm");
        ASSERT_TRUE(open());
        w().mnuIP->click();
        for (int i = 0; i < c.points; ++i) {
            map().moveCursor(float(10 + 10 * i), float(5 + 2 * i));
            w().mnuPTOFSet->click();
        }
        // Read from the printed pages and not from the document's log, so what counts is the text
        // that really arrived on each page.
        const QStringList pages = testsupport::printedText([this] { w().mnuPrintIP->click(); });
        ASSERT_EQ(pages.size(), qsizetype(c.paths.size()));
        const QString file = QFileInfo(w().reader()->FileName()).fileName();
        for (size_t p = 0; p < c.paths.size(); ++p)
            EXPECT_EQ(pages[qsizetype(p)].count(file), c.paths[p]) << "page " << p + 1;
        w().Unload();
    }
}

TEST_F(FlatPulseEcho, TheWholeReportsRegionLinesStandOnTheBaseWithoutADiameter)
{
    for (const bool letter : {false, true}) {
        SCOPED_TRACE(letter);
        // The paper size is a stored setting, written before the window opens. With "1" text 254
        // is printed four times in the report, with "0" three times.
        reg::writeString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize",
                         letter ? QStringLiteral("1") : QStringLiteral("0"));
        save("mm", {{"Base", 220.0f}, {"RegionWidth", 40.0f}, {"RegionDepth", 2.5f}, {"RegionThick", 30.0f},
                    {"ScanIndex", 0.5f}, {"JobNo", QStringLiteral("J7")}});
        ASSERT_TRUE(open());
        doc().ClearLog();
        w().mnuPrintWhole->click();
        const QStringList l = log();
        EXPECT_EQ(l.count(flatPrinted(lang(254))), letter ? 4 : 3);
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        // Page 1: the base, the region's width and its thickness, then two line ends; no depth line.
        const qsizetype first = l.indexOf(flatPrinted(lang(488) + QStringLiteral("220 mm")));
        ASSERT_GT(first, 0) << l.join(u'\n').toStdString();
        // The seven entries are compared as one run, so an extra line between the base, the width
        // and the thickness fails, as does a missing line end after them.
        EXPECT_EQ(l.mid(first, 7), (QStringList{flatPrinted(lang(488) + QStringLiteral("220 mm")), "NewLine",
                                                flatPrinted(lang(489) + QStringLiteral("40mm")), "NewLine",
                                                flatPrinted(lang(490) + QStringLiteral("30mm")), "NewLine", "NewLine"}))
            << l.join(u'\n').toStdString();
        const qsizetype comments = l.indexOf(flatPrinted(lang(252)));
        ASSERT_GT(comments, first);
        // The scan does have a depth, 2.5, so its absence before the comments is a matter of the
        // page's layout and not of missing data.
        EXPECT_TRUE(l.mid(0, comments).filter(lang(461)).isEmpty()) << "no region depth on page 1";
        EXPECT_TRUE(l.filter(QStringLiteral("Diameter")).isEmpty()) << "no diameter line anywhere";
        // The graphics page's job line ends before its region table.
        const qsizetype job = l.lastIndexOf(flatPrinted(lang(244) + QStringLiteral("J7")));
        ASSERT_GT(job, 0);
        EXPECT_EQ(l.mid(job + 1, 2), (QStringList{"NewLine", "AddTable(15; 80, 80; 0)"}));
        // The data page's cell (1, 2) and the graphics page's cells.
        for (const QString& cell : {lang(459) + QStringLiteral(" = 220mm"), lang(365) + QStringLiteral(": 0.5mm"),
                                    lang(488) + QStringLiteral("220 mm"), lang(257) + QStringLiteral("0.5 mm")})
            EXPECT_TRUE(l.contains(flatCell(cell))) << cell.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("AddTable(15; 80, 80; 0)"))) << l.filter(u"AddTable").join(u' ').toStdString();
        w().Unload();
    }
}

TEST_F(FlatPulseEcho, TheDataPagesColouringLineNamesTheTickedEntryOrTheCustomOne)
{
    // Pseudo, GrayScale and Thermal (their own captions) close with an apostrophe; with none of them ticked
    // (Pseudo2 ticked) the line names the Customize entry (text 479), a blank before the apostrophe. A scan of
    // this module opens in Pseudo: its file holds the pseudo palette.
    using Entry = forms::Menu* vendal06::PPForm::*;
    struct Case {
        std::vector<Entry> picked; // in image processing, before printing
        const char* named;         // the name after text 270 (none: the Customize entry's)
    };
    // The last entry picked decides: Pseudo2 followed by Pseudo names Pseudo again, while Pseudo2
    // alone leads to the Customize text.
    const Case cases[] = {
        {{}, "Pseudo'"},
        {{&vendal06::PPForm::mnuColGray}, "GrayScale'"},
        {{&vendal06::PPForm::mnuColThermal}, "Thermal'"},
        {{&vendal06::PPForm::mnuColDefault2}, nullptr},
        {{&vendal06::PPForm::mnuColDefault2, &vendal06::PPForm::mnuColDefault}, "Pseudo'"},
    };
    // Saved once and opened anew for each case, so a colouring picked in one window must not show
    // in the next.
    save("mm", {{"ProbeName", QStringLiteral("P1")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "custom");
        // Two cases expect the same name; the number of picks tells them apart in a failure
        // message.
        SCOPED_TRACE(c.picked.size());
        ASSERT_TRUE(open());
        if (!c.picked.empty()) {
            // The entries are clicked in image processing, which is left again before the whole
            // report is printed.
            w().mnuIP->click();
            for (const Entry entry : c.picked)
                (w().*entry)->click();
            w().mnuIP->click();
        }
        doc().ClearLog();
        w().mnuPrintWhole->click();
        const QStringList l = log();
        const QString line =
            flatCell(lang(270) + (c.named ? QString::fromLatin1(c.named) : lang(479) + QStringLiteral(" '")));
        // The filter must give this one line and nothing else, so a second colouring line with
        // another name would fail too.
        EXPECT_EQ(l.filter(QStringLiteral("(\"") + lang(270)), QStringList{line}) << l.join(u'\n').toStdString();
        // The third line of the cell, the probe's after it.
        const qsizetype at = l.indexOf(line);
        ASSERT_GT(at, 0);
        EXPECT_EQ(l.mid(at - 1, 4), (QStringList{"CellNewLine", line, "CellNewLine", flatCell(lang(122) + "P1")}));
        w().Unload();
    }
}

TEST_F(FlatPulseEcho, TheSettingsBlockWritesPlainNumbersAndTheFftBandsOnOneLine)
{
    // A cell line: language texts and a literal joined; no text: a new line in the cell.
    struct Line {
        int text = 0, more = 0;
        const char* tail = "";
    };
    struct Case {
        float rectification, curve;
        std::vector<Line> lines; // consecutive in the log
    };
    // The first two values go into slots 8 and 42. Slot 48 holds 112.5 and prints as 12.5 MHz, 100
    // less, while slot 49 prints its 3.25 unchanged. Curve 3 reads as text 285 with rectification
    // 3 and as a literal with 2.
    const Case cases[] = {
        {4, 3, {{162, 161}, {}, {277, 0, "12.5 MHz"}, {278, 0, "3.25 MHz"}}},
        {3, 3, {{185, 285}}},
        {2, 3, {{185, 0, "ON ± 4dB"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rectification);
        pr(8) = c.rectification;
        pr(42) = c.curve;
        pr(48) = 112.5f;
        pr(49) = 3.25f;
        pr(6) = 500;
        pr(19) = -5;
        save("mm");
        ASSERT_TRUE(open());
        doc().ClearLog();
        w().mnuPrintWhole->click();
        const QStringList l = log();
        QStringList expected;
        for (const Line& line : c.lines)
            expected << (line.text == 0 ? QStringLiteral("CellNewLine")
                                        : flatCell(lang(line.text) + (line.more ? lang(line.more) : QString())
                                                   + QString::fromUtf8(line.tail)));
        // The first expected line finds the place, and the whole run is compared from there, so
        // the order and the new lines between count as well.
        const qsizetype at = l.indexOf(expected.front());
        ASSERT_GE(at, 0) << expected.front().toStdString() << "\n" << l.join(u'\n').toStdString();
        EXPECT_EQ(l.mid(at, expected.size()), expected);
        EXPECT_TRUE(l.contains(flatCell(lang(151) + QStringLiteral("500 Hz")))) << "no blank before a number";
        EXPECT_TRUE(l.contains(flatCell(lang(279) + QStringLiteral("-5 %"))));
        const qsizetype damping = l.indexOf(flatCell(lang(152)));
        ASSERT_GE(damping, 0);
        // The entry straight after the damping's label must be the change of font, or the ohm
        // sign's value would be printed in the cell's usual face.
        EXPECT_TRUE(l[damping + 1].contains(QStringLiteral("Times New Roman"))) << l[damping + 1].toStdString();
        w().Unload();
    }
}

TEST_F(FlatPulseEcho, TheImageProcessingReportsPointPagesAndRegionCells)
{
    save("mm", {{"Base", 220.0f}, {"ScanIndex", 0.5f}});
    struct Case {
        int points;
        qsizetype pages;
    };
    // Three points still fit on one point page; seven and ten both need two. Together with the
    // first page that makes 1, 2, 3 and 3 pages.
    for (const Case c : {Case{0, 1}, Case{3, 2}, Case{7, 3}, Case{10, 3}}) {
        SCOPED_TRACE(c.points);
        ASSERT_TRUE(open());
        w().mnuIP->click();
        for (int i = 0; i < c.points; ++i) {
            map().moveCursor(float(10 + 10 * i), float(5 + 2 * i));
            w().mnuPTOFSet->click();
        }
        doc().ClearLog();
        w().mnuPrintIP->click();
        const QStringList l = log();
        // The first page is begun without a NewPage entry, hence the one added.
        EXPECT_EQ(l.count(QStringLiteral("NewPage")) + 1, c.pages);
        // Points are numbered from 1 across the pages, and each number may appear once: a point
        // repeated or dropped at a page break is caught here.
        for (int k = 1; k <= c.points; ++k)
            EXPECT_EQ(l.count(flatCell(lang(511) + QStringLiteral(" %1:").arg(k))), 1) << k;
        EXPECT_TRUE(l.contains(flatCell(lang(488) + QStringLiteral("220 mm"))));
        EXPECT_TRUE(l.contains(flatCell(lang(257) + QStringLiteral("0.5 mm"))));
        EXPECT_TRUE(l.filter(QStringLiteral("(\" = ")).isEmpty()) << "no diameter line";
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        w().Unload();
    }
}

TEST_F(FlatPulseEcho, APrinterThatFailsGivesOneBoxAndTheWindowStaysUsable)
{
    save("mm");
    ASSERT_TRUE(open());
    // A printer name that does not exist, set after the window is open, so that printing is what
    // fails and not the opening.
    currentPrinter = QStringLiteral("Nowhere");
    boxes().answer(forms::vbOK);
    w().mnuPrintWhole->click();
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(294));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    // The window must take input again after the failure; left disabled, it could not be used any
    // more.
    EXPECT_TRUE(w().Enabled());
}

} // namespace
} // namespace ostrum06
