// The flat module's attenuation window on its own scans: the window of method
// 2, no arc under the microphones, the dB legend and the attenuation ruler, a
// scan the map refuses, the layout, and its reports read from the composer's
// log: the whole report by paper and unit with the colouring line by the colour
// scale's mode, the graphics page's notes, the image-processing report with its
// point pages, the page of one point and the view page the map asks for.
#include "ppform_ostrum.h"

#include <modules/vendal06/tests/pefixture.h>
#include <fakes.h>

#include <outside/reportprinter/document.h>
#include <outside/selvane/selvanectrl.h>

#include <forms/commoncontrols.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QRegularExpression>

namespace ostrum06 {
namespace {

// Opens saved attenuation scans in the post-processing window and checks its state, its layout and
// the reports it prints. A test saves a scan with saveShadow(), opens it, and reaches the window
// through the vendal06 module, which holds it. The report tests then click a menu item or raise a
// map event and compare the operations logged by the report document, in order. Clearing that log
// just before the action matters, since many checks count positions from the log's start.
class FlatShadow : public vendal06::test::PulseEchoPP {
protected:
    vendal06::ShaPPForm* window()
    {
        return qobject_cast<vendal06::ShaPPForm*>(vendal06::vendalModule().postProcessingWindow.get());
    }
};

TEST_F(FlatShadow, AnAttenuationScanOpensTheModulesWindowWithoutAnArcAndWithTheLegend)
{
    saveShadow("mm", {{"Base", 220.0f}});
    ASSERT_TRUE(open());
    // window() returns the vendal06 base type, so this cast is what tells this module's own window
    // from the family's.
    ASSERT_NE(dynamic_cast<ShaPPForm*>(window()), nullptr);
    vendal06::ShaPPForm& s = *window();
    EXPECT_TRUE(s.Visible());
    EXPECT_FLOAT_EQ(s.SurfaceBase, 0) << "no arc on a flat piece";
    // Expected vertical positions of the eight legend rows. They are unevenly spaced, and the
    // tolerance of 0.006 just covers their rounding to two decimals.
    const double ys[] = {3.0, 79.05, 139.45, 187.44, 225.55, 279.87, 335.77, 369.05};
    ASSERT_EQ(s.legendRows().size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(s.legendRows()[i].second, ys[i], 0.006) << s.legendRows()[i].first.toStdString();
    const lornet::SharedSettings& scale = lornet::shared();
    EXPECT_FLOAT_EQ(scale.bottomRuler.LeftValue, 0);
    // Only the length of 40 is checked; the absolute value leaves open which way the ruler runs.
    EXPECT_FLOAT_EQ(std::abs(scale.bottomRuler.RightValue), 40);
    EXPECT_TRUE(s.MyColorScalePicture->Visible());
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(FlatShadow, AScanTheMapRefusesOpensNoWindow)
{
    // The control data appended to the scan is plain text instead of a shadow map, which makes the
    // open fail.
    tmpl::test::AppendingControl other;
    other.data = "no shadow map";
    saveShadow("mm", {}, &other);
    EXPECT_FALSE(open());
    // After a refusal the window object exists but stays unloaded, with no legend rows and the
    // image flag false, and the user sees no message box.
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->isLoaded());
    EXPECT_TRUE(window()->legendRows().empty());
    EXPECT_EQ(vendal06::vendalModule().vendal().ImageDataLoaded, vb::False);
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(FlatShadow, TheBarEndsFivePixelsAboveTheStatusBarInTwipsAndInPixels)
{
    saveShadow("mm");
    ASSERT_TRUE(open());
    vendal06::ShaPPForm& s = *window();
    // Measures the gap under the bar, the bar's top and the map's left edge, each divided by the
    // size of a pixel in the current scale mode. That makes the results from twips and from pixels
    // directly comparable.
    const auto layout = [&] {
        const double px = s.ScaleMode() == forms::vbPixels ? 1 : forms::Screen.TwipsPerPixelY();
        const forms::PictureBox& bar = *s.MyColorScalePicture;
        return std::vector<double>{(s.StatusBar1->Top() - bar.Top() - bar.Height()) / px, bar.Top() / px,
                                   s.controlNamed(QStringLiteral("Selvane1"))->Left() / px};
    };
    s.setScaleMode(forms::vbTwips);
    // Changing the height makes the window lay itself out again in the mode just set; 15 twips are
    // one pixel at 96 dpi.
    s.Move(s.Left(), s.Top(), s.Width(), s.Height() + 15);
    const std::vector<double> twips = layout();
    EXPECT_NEAR(twips[0], 5, 0.01);
    EXPECT_NEAR(twips[1], 5, 0.01);
    s.mnuPrintGraphics->click(); // leaves the window in pixels
    ASSERT_EQ(s.ScaleMode(), forms::vbPixels);
    // A height change is needed here too, otherwise the positions read would be those computed
    // while the window was still in twips.
    s.Move(s.Left(), s.Top(), s.Width(), s.Height() - 1);
    const std::vector<double> pixels = layout();
    for (size_t i = 0; i < twips.size(); ++i)
        EXPECT_NEAR(pixels[i], twips[i], 0.01) << i;
}

using vendal06::test::cellText;
using vendal06::test::printed;

class FlatShadowReports : public FlatShadow {
protected:
    // Dereferences the cast at once, so the window must be open with its report document before
    // doc(), log() or dump() is called.
    reportprinter::Document& doc() { return *qobject_cast<reportprinter::Document*>(window()->report()); }
    QStringList log() { return doc().log(); }
    std::string dump() { return log().join(u'\n').toStdString(); }
    selvane::SelvaneCtrl& shadow() { return *static_cast<selvane::SelvaneCtrl*>(window()->map()); }
    // Drops what opening the scan may have logged, so that index 1 of the log is the page set-up
    // of the report under test.
    void openClean()
    {
        ASSERT_TRUE(open());
        doc().ClearLog();
    }
    // The operations of the log from the first one that is `from` on, up to (not with) the first `to` after it.
    static QStringList between(const QStringList& l, const QString& from, const QString& to)
    {
        // For a log A, B, C, D, asking from B to D gives B, C. A missing start gives an empty
        // list, and a missing end gives the rest of the log. The search for the end begins one
        // past the start, so both marks may be the same text.
        const qsizetype a = l.indexOf(from);
        if (a < 0)
            return {};
        const qsizetype b = l.indexOf(to, a + 1);
        return l.mid(a, b < 0 ? -1 : b - a);
    }
    void setPoints(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Every point gets its own cursor position before the menu item sets it: the first at
            // (10, 5), the third at (30, 11).
            shadow().moveCursor(float(10 + 10 * i), float(5 + 3 * i));
            window()->mnuPTOFSet->click();
        }
        ASSERT_EQ(shadow().TofPointCount(), n);
    }
};

TEST_F(FlatShadowReports, TheWholeReportByPaperAndUnit)
{
    for (const char* unit : {"mm", "in"})
        for (const bool letter : {false, true}) {
            const QString u = QString::fromLatin1(unit);
            SCOPED_TRACE(u.toStdString() + (letter ? " Letter" : " A4"));
            // The paper is chosen before the scan is opened and printed; the first SetPage
            // argument below then tells Letter (1) from A4 (0).
            paper(letter);
            saveShadow(unit, {{"Base", 220.456f}, {"RegionWidth", 12.3456f}, {"RegionDepth", 2.5f},
                              {"RegionThick", 8.5f}, {"ScanIndex", 1.5f}, {"NoiseLevel", int16_t(0)}});
            openClean();
            // Puts the scale in the default colouring, whose name the settings table must print,
            // then clears the log again so that only the print run is in it.
            window()->mnuColDefault->click();
            doc().ClearLog();
            window()->mnuPrintWhole->click();
            const QStringList l = log();
            ASSERT_GE(l.size(), 3);
            EXPECT_EQ(l[1], QStringLiteral("SetPage(%1, 25, 15, 15, 15)").arg(letter ? 1 : 0));
            EXPECT_EQ(l.count(QStringLiteral("NewDocument")), 1);
            EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));

            // Page 1: the region lines on the base as stored (base, width, thickness), then the method.
            const QStringList page1 = between(l, printed(lang(248)), printed(lang(252)));
            const QStringList lines = page1.filter(QRegularExpression(QStringLiteral("^PrintText")));
            // The first page prints the stored values unrounded, with a space before the unit
            // after the base but none after the width and thickness.
            EXPECT_EQ(lines, (QStringList{printed(lang(248)), printed(lang(488) + "220.456 " + u),
                                          printed(lang(489) + "12.3456" + u), printed(lang(490) + "8.5" + u),
                                          printed(QStringLiteral("Inspection Method: Attenuation"))}))
                << lines.join(u'|').toStdString();

            // The data page: no scan index line among its first lines; the table of 15 mm, both cells opening empty.
            EXPECT_TRUE(between(l, printed(lang(255)), printed(lang(261))).filter(lang(257)).isEmpty());
            const QStringList table = between(l, printed(lang(265)), printed(lang(273)));
            // The position is taken within the slice, which begins with text 265 itself, so a
            // table that is present has an index above 0.
            const qsizetype at = table.indexOf(QStringLiteral("AddTable(15; 80, 80; 0)"));
            ASSERT_GT(at, 0) << dump();
            // Keeping only the cell operations makes the indexes below independent of font and
            // alignment calls. Entries 0 to 8 belong to the first cell, 9 selects the second, and
            // 10 to 15 are its content, hence the minimum of 16.
            QStringList cells = table.mid(at).filter(QRegularExpression(QStringLiteral("^(SelectCell|CellNewLine|CellText)")));
            ASSERT_GE(cells.size(), 16) << cells.join(u'|').toStdString();
            EXPECT_EQ(cells[0], QStringLiteral("SelectCell(1, 1)"));
            EXPECT_EQ(cells[1], QStringLiteral("CellNewLine"));
            EXPECT_EQ(cells[4].toStdString(), cellText(lang(269)).toStdString());
            EXPECT_EQ(cells[6].toStdString(), cellText(lang(270) + "'Pseudo 1'").toStdString()) << "the scale's mode 4";
            EXPECT_EQ(cells[9].toStdString(), "SelectCell(1, 2)");
            // Unlike the first page, the table rounds to two decimals: 220.456 becomes 220.46 and
            // 12.3456 becomes 12.35. The scan index has no space before its unit here, though the
            // graphics page puts one.
            EXPECT_EQ(cells.mid(10).join(u'|').toStdString(),
                      (QStringList{"CellNewLine", cellText(lang(488) + "220.46 " + u), "CellNewLine",
                                   cellText(lang(489) + "12.35 " + u), "CellNewLine", cellText(lang(257) + "1.5" + u)})
                          .join(u'|')
                          .toStdString());
            // Three empty-line ends before text 273.
            EXPECT_EQ(table.mid(table.size() - 4, 3), (QStringList{"NewLine", "NewLine", "NewLine"}));

            // On A4 the lower half stays in the settings page's face; Letter breaks under 262 in Times New Roman.
            const QStringList faces = between(l, printed(lang(261)), printed(lang(273)))
                                          .filter(QRegularExpression(QStringLiteral("^Font\\.Name")));
            EXPECT_EQ(faces.join(u'|').toStdString(),
                      letter ? "Font.Name = \"Arial\"|Font.Name = \"Times New Roman\"" : "Font.Name = \"Arial\"");
            EXPECT_EQ(l.contains(printed(lang(262))), letter);
            // Text 254 is printed once more on Letter, where the settings take an extra break.
            EXPECT_EQ(int(l.count(printed(lang(254)))), letter ? 4 : 3);

            // The graphics page: the base and width, the scan index alone in the second cell.
            const QStringList graphics =
                between(l, QStringLiteral("AddTable(140; 150, 25; 2)"), printed(lang(254)));
            EXPECT_EQ(graphics.filter(QRegularExpression(QStringLiteral("^CellText"))),
                      (QStringList{cellText(lang(488) + "220.46 " + u), cellText(lang(489) + "12.35 " + u),
                                   cellText(lang(257) + "1.5 " + u)}))
                << dump();
            // Unloaded in each round so that the next paper and unit start from a newly opened
            // window.
            window()->Unload();
        }
}

TEST_F(FlatShadowReports, TheColouringLineFollowsTheScalesMode)
{
    saveShadow("mm");
    openClean();
    vendal06::ShaPPForm& s = *window();
    struct Case {
        // A pointer to member lets the table name a menu item of the window; it is applied to the
        // open window in the loop.
        forms::Menu* vendal06::ShaPPForm::*item; // nullptr: the mode set on the scale itself
        int32_t mode;
        QString name;
    };
    // Thermal and gray are named by their menu captions, the others by fixed texts. The last row
    // sets a mode that no menu item in this table gives, to reach the case without a name.
    const Case cases[] = {
        {&vendal06::ShaPPForm::mnuColDefault2, 5, QStringLiteral("'Pseudo 2'")},
        {&vendal06::ShaPPForm::mnuColDefault3, 0, QStringLiteral("'Pseudo 3'")},
        {&vendal06::ShaPPForm::mnuColThermal, 6, u'\'' + s.mnuColThermal->Caption() + u'\''},
        {&vendal06::ShaPPForm::mnuColGray, 7, u'\'' + s.mnuColGray->Caption() + u'\''},
        {&vendal06::ShaPPForm::mnuColDefault, 4, QStringLiteral("'Pseudo 1'")},
        {nullptr, lornet::LornetPseudo2, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.item)
            (s.*c.item)->click();
        else
            s.Lornet1->setColorMode(c.mode);
        // Stops here if the menu item did not give the expected mode, so that a wrong name further
        // down points to the report and not to the menu.
        ASSERT_EQ(s.Lornet1->ColorMode(), c.mode);
        doc().ClearLog();
        s.prrr();
        const QStringList l = log();
        const qsizetype probe = l.indexOf(cellText(lang(122) + s.reader()->ProbeName()->text()));
        // Guarantees that the three operations before the probe line exist before they are cut
        // out.
        ASSERT_GT(probe, 4) << dump();
        // The colouring line stands just before the probe's; a mode without a name leaves it empty.
        const QStringList expected = c.name.isEmpty() ? QStringList{cellText(lang(269)), "CellNewLine", "CellNewLine"}
                                                      : QStringList{"CellNewLine", cellText(lang(270) + c.name),
                                                                    "CellNewLine"};
        EXPECT_EQ(l.mid(probe - 3, 3), expected) << dump();
    }
}

TEST_F(FlatShadowReports, TheGraphicsPageAloneWithItsNotes)
{
    struct Case {
        float element40;
        int16_t multiEcho;
        std::vector<int> notes;
    };
    // Values 2, 1 and 4 of element 40 each bring their own notes, while 0 brings none; the
    // multi-echo flag alternates to test its line in the same runs.
    for (const Case& c : {Case{2, 1, {308}}, Case{1, 0, {309, 310}}, Case{4, 1, {311, 312}}, Case{0, 0, {}}}) {
        SCOPED_TRACE(c.element40);
        paper(false);
        // Set before the scan is saved and opened, so that the report is built with this value.
        pr(40) = c.element40;
        saveShadow("mm", {{"MultiEcho", c.multiEcho}});
        openClean();
        window()->mnuPrintGraphics->click();
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[1], QStringLiteral("SetPage(0, 25, 20, 20, 20)"));
        EXPECT_EQ(l[2], QStringLiteral("PageNumbers(\"\")"));
        std::vector<int> found;
        // The ids are tried in ascending order, which is why the expected lists must be ascending
        // as well.
        for (int id : {308, 309, 310, 311, 312})
            if (l.contains(printed(lang(id))))
                found.push_back(id);
        EXPECT_EQ(found, c.notes);
        const QString echo = printed(lang(128) + QStringLiteral(" = ") + lang(126));
        // Checked both ways: the echo line must be there with the flag at 1 and absent with it at
        // 0. The assertion also protects the index used next.
        ASSERT_EQ(l.contains(echo), c.multiEcho == 1);
        if (c.multiEcho == 1) { // an empty line under it, another before the closing block
            EXPECT_EQ(l.mid(l.indexOf(echo) + 1, 4), (QStringList{"NewLine", "NewLine", "NewLine", printed(lang(106))}));
        }
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        window()->Unload();
    }
    pr(40) = 0;
}

TEST_F(FlatShadowReports, TheImageProcessingReportAndItsPointPages)
{
    struct Case {
        int points;
        int pages;
    };
    saveShadow("mm", {{"Base", 220.0f}});
    // Without points the report is a single page. Three points fit on one further page, while 7
    // and 10 both need two, giving 3 pages in all.
    for (const Case& c : {Case{0, 1}, Case{3, 2}, Case{7, 3}, Case{10, 3}}) {
        SCOPED_TRACE(c.points);
        openClean();
        // Image processing is switched on before the points are set, and the log is cleared after
        // them so that it holds the printing alone.
        window()->mnuIP->click();
        setPoints(c.points);
        doc().ClearLog();
        window()->mnuPrintIP->click();
        const QStringList l = log();
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[1], QStringLiteral("SetPage(0, 25, 5, 15, 15)"));
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^CellPicture\\(332x226 px, 150, 110, 2\\)"))).size(), 1)
            << dump();
        EXPECT_TRUE(l.contains(QStringLiteral("AddTable(110; 150, 25; 2)")));
        // The region table: base and width, then the map's two lengths and the scan index; no diameter.
        const QStringList region = between(l, QStringLiteral("AddTable(15; 80, 80; 0)"), printed(lang(106)));
        EXPECT_EQ(region.filter(QRegularExpression(QStringLiteral("^CellText"))).size(), 5) << dump();
        EXPECT_TRUE(region.contains(cellText(lang(488) + "220 mm")));
        // Page breaks stand between pages, so there is one fewer than there are pages.
        EXPECT_EQ(l.count(QStringLiteral("NewPage")), c.pages - 1);
        // Each page that ends the report or holds points closes with the file's path in 8 pt italics.
        const QString path = printed(reader->FileName());
        // With points the first page carries no path and each point page carries one: 7 points
        // give 3 pages and 2 paths. Without points the single page carries it.
        EXPECT_EQ(l.count(path), c.points == 0 ? 1 : c.pages - 1);
        qsizetype from = 0;
        for (int page = 0; page < c.pages; ++page) {
            // A page runs up to the next NewPage; the last one runs up to the final PrintOut,
            // which is left out. The next search starts one past the break, so no page is read
            // twice.
            const qsizetype end = page + 1 < c.pages ? l.indexOf(QStringLiteral("NewPage"), from) : l.size() - 1;
            const QStringList ops = l.mid(from, end - from);
            EXPECT_EQ(ops.contains(path), page > 0 || c.points == 0) << "page " << page;
            from = end + 1;
        }
        EXPECT_EQ(l[l.size() - 2], path);
        // Each point prints one small picture, whichever page it falls on.
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^CellPicture\\(.*, 50, 40, 2\\)"))).size(), c.points);
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        window()->Unload();
    }
}

TEST_F(FlatShadowReports, ThePageOfOnePointPrintsTheThreePartsOfItsValues)
{
    saveShadow("mm", {{"Base", 220.0f}, {"ScanIndex", 1.25f}});
    openClean();
    window()->mnuIP->click();
    struct Case {
        const char* values;
        QStringList cells;
    };
    // The values arrive as one string split at semicolons. Parts that are missing leave their
    // cells empty but still written, so "1" gives "1" followed by two empty texts.
    for (const Case& c : {Case{"1;2;3", {"Point 2", "1", "2", "3"}}, Case{"1", {"Point 2", "1", "", ""}}}) {
        SCOPED_TRACE(c.values);
        doc().ClearLog();
        // The event handler is called directly with point number 2, so no point needs to be set on
        // the map.
        window()->Selvane1_PrintPointPage(2, QString::fromLatin1(c.values));
        const QStringList l = log();
        const qsizetype point = l.indexOf(cellText(c.cells[0]));
        ASSERT_GT(point, 0) << dump();
        QStringList cells;
        // Strips the ten characters up to the opening quote and the two that close the call: the
        // 19 characters of CellText("Point 2") leave the seven of Point 2.
        for (const QString& op : l.mid(point).filter(QRegularExpression(QStringLiteral("^CellText"))).mid(0, 4))
            cells << op.mid(10, op.size() - 12);
        EXPECT_EQ(cells, c.cells);
        EXPECT_TRUE(l.contains(cellText(lang(488) + "220 mm"))) << "the base, not an arc";
        EXPECT_TRUE(l.contains(cellText(lang(257) + "1.25 mm")));
        EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    }
}

TEST_F(FlatShadowReports, TheViewPageTheMapAsksFor)
{
    saveShadow("mm");
    openClean();
    // Raises the map's own request for a page, so the path tested is from the map's event to the
    // window's printing.
    shadow().raisePrintPage();
    const QStringList l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("AddTable(100; 150, 25; 2)"))) << dump();
    // The height follows from the width of 170 and the picture's proportions: 170 * 420 / 640 =
    // 111.5625.
    const qsizetype picture = l.indexOf(QStringLiteral("PrintPicture(640x420 px, 170, 111.5625, 2)"));
    ASSERT_GT(picture, 0) << dump();
    // One line end between the report picture and the closing block.
    EXPECT_EQ(l.mid(picture + 1, 2), (QStringList{"NewLine", printed(lang(106) + reader->InspSite()->text())}));
    EXPECT_EQ(l.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
}

} // namespace
} // namespace ostrum06
