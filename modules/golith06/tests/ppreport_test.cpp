// The planar report and information pages of a stored inspection: the first
// and second report pages operation by operation on A4 and Letter, their value
// lines in millimetres and inches, the graphics page, the settings block, the
// printer and paper menus, the pages of the View menu, the whole report as a
// PDF on the "PDF" printer, and the post-processing, view and result pages.
#include "planarpp.h"
#include "ppsetup_golith.h"

#include <icons.h>
#include <module.h>
#include <module1.h>
#include <ppinspdata.h>
#include <ppobjform.h>
#include <ppprobe.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <print/printers.h>
#include <system/codepage.h>
#include <testsupport/pdf.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace golith06 {
namespace {

using forms::Menu;
using pptest::PlanarPP;

// Wraps a text in plain double quotes, the form in which text arguments stand in the operation
// log. Quotes inside the text are not escaped.
QString q(const QString& s) { return u'"' + s + u'"'; }
// Operation lists compared as text, so that a failure shows the lines.
std::string lines(const QStringList& l) { return l.join(u'\n').toStdString(); }

// Fixture for report pages. A test fills the inspection, opens the stored copy with openSaved(),
// starts a page through a menu or method and then reads the document's operation log. The helpers
// build the log lines from language text numbers, so the expectations follow the loaded language
// instead of fixed captions.
class PlanarReport : public PlanarPP {
protected:
    // Starts with no output folder, because the PDF tests look for exactly one file there, and
    // with the standard values already in the inspection. A test that changes a value does so
    // before openSaved(), so that the stored copy holds it.
    PlanarReport()
    {
        QDir(print::outputFolder()).removeRecursively();
        fill();
    }
    // The object, the inspection and the probe as the operator typed them.
    void fill()
    {
        // The C++ type decides the variant's type: 2.5f stores a single and int16_t(3) a 16-bit
        // integer. Several values are picked for their printed form: SkipNo 3 prints as 1.5, and
        // ProbeDelay 3.255 prints as 3.26.
        const std::pair<const char16_t*, vb::Variant> values[] = {
            {u"JobNo", QStringLiteral("J-17")},        {u"Object", QStringLiteral("Plate 7")},
            {u"Manufacturer", QStringLiteral("Velmo")}, {u"Material", QStringLiteral("Steel")},
            {u"Location", QStringLiteral("Hall B")},    {u"DrawNo", QStringLiteral("D-12")},
            {u"WeldMethod", QStringLiteral("TIG")},     {u"SurfCond", QStringLiteral("Ground")},
            {u"Comments", QStringLiteral("None")},      {u"InspSite", QStringLiteral("Site 4")},
            {u"Company", QStringLiteral("ACME")},       {u"Inspector", QStringLiteral("J. Doe")},
            {u"Specification", QStringLiteral("EN 1")}, {u"ScanPos", QStringLiteral("A")},
            {u"TransCor", QStringLiteral("4 dB")},      {u"TestClass", QStringLiteral("B")},
            {u"CorVal", QStringLiteral("V1")},          {u"couplant", QStringLiteral("Water")},
            {u"Scope", QStringLiteral("All")},          {u"ProbeName", QStringLiteral("PL-45")},
            {u"Base", 220.0f},                          {u"WeldThick", 15.0f},
            {u"ScanIndex", 2.5f},                       {u"SkipNo", int16_t(3)},
            {u"ProbeXValue", 13.0f},                    {u"ProbeAngle", int16_t(45)},
            {u"ProbeDelay", 3.255f},                    {u"NoiseLevel", int16_t(0)},
            {u"SviwCheck", int16_t(1)},                 {u"SviwThreshold", int16_t(15)},
            {u"Root", int16_t(1)},
        };
        for (const auto& [name, v] : values)
            set(name, v);
    }
    // A reference to the live log, not a copy: operations of later pages are appended to it, and
    // ClearLog() empties it. Take a copy where a state has to be kept.
    const QStringList& log() { return doc().log(); }
    bool logged(const QString& line) { return log().contains(line); }
    // The operations from the first one equal to from, up to and without the first one equal to to after it.
    QStringList between(const QString& from, const QString& to)
    {
        // Both searches compare whole lines, so "NewLine" does not stop at "CellNewLine". A
        // missing start gives an empty list; a missing end gives everything up to the last
        // operation.
        const qsizetype a = log().indexOf(from);
        const qsizetype b = log().indexOf(to, a + 1);
        return a < 0 ? QStringList() : log().mid(a, b < 0 ? -1 : b - a);
    }
    // The log line for a text in a table cell: language text and value share one pair of quotes,
    // so a missing or extra blank between them makes the comparison fail.
    QString cell(int id, const QString& v) { return "CellText(" + q(lang(id) + v) + ")"; }
    // The same as cell() for text in the page's flow. Without a value the line is the bare
    // language text, as headings use it.
    QString line(int id, const QString& v = {}) { return "PrintText(" + q(lang(id) + v) + ")"; }
    QStringList siteBlock()
    {
        // Inspection site, company and inspector, then an empty line and text 254, the signature
        // line. The values are those fill() stores.
        return {line(106, "Site 4"), "NewLine", line(107, "ACME"), "NewLine", line(253, "J. Doe"), "NewLine",
                "NewLine", line(254), "NewLine"};
    }
    QStringList footer(bool italic = true)
    {
        // The closing lines of a page: the file name at 8 pt, in italics by default. The font size
        // change comes before the line break, as the log has it.
        QStringList f;
        if (italic)
            f << "Font.Italic = True";
        f << "Font.Size = 8" << "NewLine" << "PrintText(" + q(pptest::kPlanarFile) + ")";
        return f;
    }
};

TEST_F(PlanarReport, TheObjectPageInFull)
{
    // The log is compared from its first line to its last, so it is emptied after opening; a
    // leftover operation would shift every line.
    ASSERT_TRUE(openSaved());
    doc().ClearLog();
    w().prr();
    // In AddTable the first group gives the row heights, the second the column widths: "20; 80,
    // 80" is one row of two cells. The units are not uniform on this page: the base distance has a
    // blank before its unit, the weld values have none.
    QStringList expected = {
        "NewDocument",
        "SetPage(0, 25, 15, 15, 15)",
        "PageNumbers(" + q(lang(242)) + ")",
        "Align = 2",
        "Font.Name = \"Times New Roman\"",
        "Font.Underline = True",
        "Font.Size = 24",
        "PrintText(\"Sorvik 2006 Inspection Report\")",
        "NewLine",
        "NewLine",
        "Font.Size = 16",
        "Align = 0",
        line(243),
        "Font.Underline = False",
        "NewLine",
        "NewLine",
        "Font.Size = 10",
        line(103, "5-Mar-2024"),
        "AddTable(20; 80, 80; 0)",
        "TableFont.Name = \"Times New Roman\"",
        "CellAlign(0)",
        "SelectCell(1, 1)",
        cell(244, "J-17"), "CellNewLine", cell(245, "Plate 7"), "CellNewLine",
        cell(105, "Velmo"), "CellNewLine", cell(111, "Steel"),
        "SelectCell(1, 2)",
        cell(110, "Hall B"), "CellNewLine", cell(246, "D-12"), "CellNewLine",
        cell(108, "TIG"), "CellNewLine", cell(247, "Ground"),
        "NewLine", "NewLine",
        "Font.Underline = True", line(248), "Font.Underline = False",
        "NewLine", "NewLine",
        line(249, "220 mm"), "NewLine",
        line(250, "20mm"), "NewLine",
        line(251, "15mm"), "NewLine", "NewLine",
        "Font.Underline = True", line(252), "Font.Underline = False",
        "NewLine", "PrintText(\"None\")", "NewLine", "NewLine", "NewLine",
    };
    // The page ends with NewPage, which leaves the document open at a new page for prrr() to
    // continue on.
    expected << siteBlock() << footer() << "NewPage";
    EXPECT_EQ(lines(log()), lines(expected));
}

TEST_F(PlanarReport, TheInspectionDataPageOnA4AndLetter)
{
    // A4 goes first on purpose. Closing a window stores its paper choice, so a Letter run ahead of
    // the A4 run would make the next window open with Letter.
    for (bool letter : {false, true}) {
        SCOPED_TRACE(letter ? "Letter" : "A4");
        ASSERT_TRUE(openSaved());
        if (letter)
            w().mnuLetter->click();
        // prr() starts the document and sets the paper, and prrr() carries on in it. The page
        // set-up is therefore checked here, before the log is emptied for the second page.
        w().prr();
        EXPECT_EQ(log()[1], letter ? "SetPage(1, 25, 15, 15, 15)" : "SetPage(0, 25, 15, 15, 15)");
        // With the log emptied, index 0 is the first operation of prrr(), which the comparison of
        // the head relies on.
        doc().ClearLog();
        w().prrr();
        // From the title to the settings block's heading, after the object page's footer.
        const QStringList head = {
            "Font.Underline = True",
            "Font.Italic = False",
            "Font.Size = 24",
            "Align = 2",
            "PrintText(\"Sorvik 2006 Inspection Report\")",
            "NewLine",
            "Font.Size = 16",
            "NewLine",
            "Align = 0",
            line(255),
            "NewLine",
            "Font.Size = 10",
            "NewLine",
            "Font.Underline = False",
            line(103, "5-Mar-2024"),
            "AddTable(20; 80, 80; 0)",
            "CellAlign(0)",
            "SelectCell(1, 1)",
            cell(119, "EN 1"), "CellNewLine", cell(118, "A"), "CellNewLine", cell(256, "4 dB"), "CellNewLine",
            cell(257, "2.5mm"),
            "SelectCell(1, 2)",
            cell(114, "B"), "CellNewLine", cell(258, "V1"), "CellNewLine", cell(259, "Water"), "CellNewLine",
            cell(260, "1.5"),
            "NewLine",
            "Font.Underline = True", line(261), "Font.Underline = False",
            "NewLine", "NewLine",
            "Font.Name = \"Arial\"",
        };
        // Just the opening lines are compared here. What lies between them and the probe heading
        // is the settings block, which TheSettingsBlock covers.
        EXPECT_EQ(lines(log().mid(0, head.size())), lines(head));

        // From the probe heading to the end.
        QStringList tail = {
            "Font.Underline = True", line(122, "PL-45"), "Font.Underline = False", "NewLine", "NewLine",
            "AddTable(10; 80, 80; 0)",
            "TableFont.Size = 10",
            "TableFont.Name = \"Times New Roman\"",
            "CellAlign(0)",
            "SelectCell(1, 1)", cell(263, "13 mm"), "CellNewLine", cell(264, "45 deg"),
            "SelectCell(1, 2)", cell(121, QStringLiteral("3.26 µs")),
            "NewLine", "Font.Underline = True", line(265), "Font.Underline = False", "NewLine", "NewLine",
            "AddTable(15; 80, 80; 0)",
            "CellAlign(0)",
            "SelectCell(1, 1)", cell(266, lang(126)), "CellNewLine", cell(267, "330 m/s"), "CellNewLine",
            cell(269, ""), "CellNewLine", cell(270, "Pseudo'"),
            "SelectCell(1, 2)", cell(271, "15 deg"), "CellNewLine", cell(272, lang(126)),
            "NewLine", "Font.Underline = True", line(273), "Font.Underline = False", "NewLine",
            "PrintText(\"All\")", "NewLine", "Font.Size = 10", "NewLine",
        };
        tail << siteBlock() << footer() << "NewPage";
        // On A4 the underline operation stands directly before the heading's text, so the search
        // starts one line ahead of it. On Letter the heading has no underline operation of its
        // own; the search then lands on a later heading, and the index is not used for a
        // comparison.
        const qsizetype probe = log().indexOf("Font.Underline = True", log().indexOf(line(122, "PL-45")) - 1);
        ASSERT_GE(probe, 0);
        if (!letter) {
            // The probe heading keeps the settings block's Arial 8 pt.
            EXPECT_EQ(lines(log().mid(probe)), lines(tail));
        } else {
            // After the settings block: the site block, the footer, a new page headed by text 262.
            const QStringList brk = between(line(106, "Site 4"), line(122, "PL-45"));
            // The page break falls between the settings block and the probe heading, so the first
            // of the two pages gets its own site block, signature and footer. The footer is
            // spelled out here because it lacks the font size line: 8 pt is already set.
            QStringList expected = siteBlock();
            // (The flow font is the settings block's Arial 8 pt; the probe heading stays underlined.)
            expected << "Font.Italic = True" << "NewLine" << "PrintText(" + q(pptest::kPlanarFile) + ")" << "NewPage"
                     << "Font.Name = \"Times New Roman\"" << "Font.Underline = True" << "Font.Italic = False"
                     << "Font.Size = 24" << "Align = 2" << line(262) << "NewLine" << "Font.Size = 10" << "NewLine"
                     << "Align = 0" << "NewLine";
            EXPECT_EQ(lines(brk), lines(expected));
            // The log was emptied after prr(), so both counts cover prrr() alone: one signature
            // and one NewPage at the break, and one of each at the end.
            EXPECT_EQ(log().count(line(254)), 2) << "the signature block on both pages";
            EXPECT_EQ(log().count("NewPage"), 2);
        }
        w().Unload();
    }
}

TEST_F(PlanarReport, ValueLinesOfTheInspectionDataPage)
{
    // One stored inspection and one line it must print. The function in set changes a parameter
    // after fill(); an empty one leaves the standard values.
    struct Case {
        const char* what;
        const char* unit;
        std::function<void(Inspector&)> set;
        QString line;
    };
    // Conversions differ by line. The probe's X-value is converted, 13 / 25.4 = 0.51, and so is
    // the velocity, 330 m/s = 330 mm/ms, / 25.4 = 12.99, printed as 13. The scan index just
    // changes its unit: 0.125 stays 0.125 and prints as 0.12, the tie going to the even digit.
    // SkipNo counts halves, so 2 prints as 1.
    const Case cases[] = {
        {"probe X-value in inches", "in", {}, cell(263, "0.51 in")},
        {"airborne velocity in inches", "in", {}, cell(267, "13 in/ms")},
        {"scan index in inches", "in", [](Inspector& in) { in.param(u"ScanIndex")->setValue(0.125f); }, cell(257, "0.12in")},
        {"two skips", "mm", [](Inspector& in) { in.param(u"SkipNo")->setValue(int16_t(2)); }, cell(260, "1")},
        {"coupling level", "mm", [](Inspector& in) { in.param(u"NoiseLevel")->setValue(int16_t(20)); }, cell(268, "20 %")},
        {"no swivel monitor", "mm", [](Inspector& in) { in.param(u"SviwCheck")->setValue(int16_t(0)); }, cell(266, lang(125))},
        {"no root", "mm", [](Inspector& in) { in.param(u"Root")->setValue(int16_t(0)); }, cell(272, lang(125))},
    };
    // fill() sets every parameter the cases change, so it undoes the case before. The order
    // matters: the case's own change has to follow fill(), or it would be overwritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.unit);
        fill();
        if (c.set)
            c.set(*inspector);
        ASSERT_TRUE(openSaved());
        w().prr();
        w().prrr();
        EXPECT_TRUE(logged(c.line)) << c.line.toStdString();
        w().Unload();
    }

    // No standard scale ticked: the custom item's caption, a blank and the quote.
    storeScale(QStringLiteral("Blue-1"), tmpl::ThermalPalette());
    // Back to millimetres, as the cases above may have ended in either unit. The custom scale is
    // stored before the window opens and is picked through the first item of its submenu.
    start("mm");
    fill();
    ASSERT_TRUE(openSaved());
    (*w().mnuSubCustom)(0)->click();
    w().prr();
    w().prrr();
    EXPECT_TRUE(logged(cell(270, w().mnuColCustom->Caption() + " '")));
    // The scale changes in the open window and the page is printed once more into the same log.
    // That is enough here, because the check asks whether the line occurs, not where.
    w().mnuColThermal->click();
    w().prrr();
    EXPECT_TRUE(logged(cell(270, "Thermal'")));
}

// A weld thickness of 15.125 is a tie in the third decimal that a float holds exactly. It prints
// as 15.12, which pins the rounding to the even digit.
TEST_F(PlanarReport, TheGraphicsPage)
{
    set(u"WeldThick", 15.125f);
    ASSERT_TRUE(openSaved());
    // A strip twice as high as wide prints 20 x 40 mm.
    forms::Control* strip = w().controlNamed(QStringLiteral("IColScale1"));
    // Move() takes twips, so the pixel sizes are multiplied by the screen's twips per pixel. The
    // strip becomes 60 x 120 pixels, and 20 wide on paper then gives 20 * 120 / 60 = 40 high.
    strip->Move(strip->Left(), strip->Top(), 60 * forms::Screen.TwipsPerPixelX(), 120 * forms::Screen.TwipsPerPixelY());
    w().mnuPrintGraphics->click();
    EXPECT_EQ(log().mid(0, 3), (QStringList{"NewDocument", "SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
    const QStringList title = {"Font.Name = \"Times New Roman\"", "Font.Underline = True", "Font.Size = 24",
                               "Align = 2", "PrintText(\"Sorvik 2006 Inspection Report - Graphics\")",
                               "Font.Underline = False", "Font.Size = 10", "NewLine", "NewLine", "Align = 0",
                               "AddTable(140; 150, 25; 2)", "SelectCell(1, 1)"};
    // The title is located by its first font operation, so the test does not depend on what may be
    // logged between the page set-up and the title.
    const qsizetype t = log().indexOf("Font.Name = \"Times New Roman\"");
    EXPECT_EQ(lines(log().mid(t, title.size())), lines(title));
    EXPECT_TRUE(logged("CellPicture(60x120 px, 20, 40, 2)")) << log().join(u'\n').toStdString();
    // The list ends at the first plain NewLine after the table. The CellNewLine operations inside
    // it do not match, as whole lines are compared, and the filter then drops everything but the
    // cell texts.
    const QStringList table = between("AddTable(15; 80, 80; 0)", "NewLine");
    // Unlike the inspection data page, this table has a blank before every unit: "2.5 mm" here,
    // "2.5mm" there.
    EXPECT_EQ(table.filter(QStringLiteral("CellText")),
              (QStringList{cell(249, "220 mm"), cell(250, "20 mm"), cell(260, "1.5"), cell(251, "15.12 mm"),
                           cell(257, "2.5 mm"), cell(307, "45 deg")}));
    // Filtered by the bare language text and not by a full line, so that the note would be found
    // with any value behind it.
    EXPECT_TRUE(log().filter(QStringLiteral("PrintText")).filter(lang(128)).isEmpty()) << "no multi-echo line";
    // The last operation carries the printer's name and the result of the print call, so this line
    // shows both that the document was closed and that printing succeeded.
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    EXPECT_EQ(doc().PageCount(), 1);
    // No control named prnPic is left on the window once the page is printed.
    EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr);
    w().Unload();

    // Letter, inches, multi-echo.
    start("in");
    fill();
    set(u"MultiEcho", int16_t(1));
    ASSERT_TRUE(openSaved());
    // The Letter page has its own margins, not the A4 ones with another paper number: 25, 15, 10,
    // 20 against 25, 20, 20, 20.
    w().mnuLetter->click();
    w().mnuPrintGraphics->click();
    EXPECT_EQ(log()[1], "SetPage(1, 25, 15, 10, 20)");
    // The numbers are printed as stored and just the unit follows the setting: 220 gives "220 mm"
    // or "220 in". The division by 25.4 seen with the probe's X-value does not apply to these
    // lines.
    EXPECT_TRUE(logged(cell(249, "220 in")));
    EXPECT_TRUE(logged(cell(257, "2.5 in")));
    EXPECT_TRUE(logged(line(128, " = " + lang(126))));
}

// Element 40 of the stored settings selects the notes under the graphics: mode 2 gives text 308,
// mode 4 gives 311 and 312, and modes 0 and 3 give none. Mode 1 is run with HasActiveDac at 0 and
// gives 309 and 310.
TEST_F(PlanarReport, DacNotesByTheStoredMode)
{
    struct Case {
        float mode;
        std::vector<int> texts;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {309, 310}}, Case{2, {308}}, Case{3, {}}, Case{4, {311, 312}}}) {
        SCOPED_TRACE(c.mode);
        pr(40) = c.mode;
        // The flag is set for mode 1 and not set back in the loop, so the order of the cases
        // matters to anyone who adds one.
        if (c.mode == 1)
            set(u"HasActiveDac", int16_t(0));
        ASSERT_TRUE(openSaved());
        w().mnuPrintGraphics->click();
        QStringList notes;
        // The numbers are collected in ascending order, whatever their order on the page. The test
        // covers which notes appear, not their sequence.
        for (int id : {308, 309, 310, 311, 312})
            if (logged(line(id)))
                notes << QString::number(id);
        QStringList wanted;
        for (int id : c.texts)
            wanted << QString::number(id);
        EXPECT_EQ(notes, wanted);
        w().Unload();
    }
}

TEST_F(PlanarReport, AFailedPrintShowsOneBoxAndTheWindowStaysUsable)
{
    ASSERT_TRUE(openSaved());
    // A name that is not in the printer list makes the print call fail. Two answers are queued
    // because two prints follow, each bringing up one box.
    currentPrinter = QStringLiteral("Nowhere");
    harness.boxes().answer(forms::vbOK);
    harness.boxes().answer(forms::vbOK);
    w().mnuPrintGraphics->click();
    // An ASSERT, because the lines below read the first box; without one the index would be out of
    // range.
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, lang(294));
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(harness.boxes().shown()[0].icon(), forms::vbCritical);
    // After the failure the window must be back as it was: enabled, with the default pointer and
    // without the prnPic control. A window left disabled could not be used or closed by the
    // operator.
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr);
    w().mnuPrintWhole->click();
    // shown() keeps the earlier box as well, so 2 means that the whole report added exactly one,
    // although it is made of several sections.
    EXPECT_EQ(harness.boxes().shown().size(), 2u) << "one box for the whole report too";
    EXPECT_TRUE(w().Enabled());
}

TEST_F(PlanarReport, TheSettingsBlock)
{
    // The settings elements to store as index and value, one operation that has to be in the block
    // as a whole line, and optionally a text that no line of the block may contain.
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> elements;
        QString present, absent;
    };
    const Case cases[] = {
        {"firing level 0", {{35, 11}}, cell(154, "1"), {}},
        {"gate A logic", {{35, 11}}, cell(166, lang(126)), {}},
        {"no firing level", {{35, 1}}, cell(166, lang(126)), "CellText(" + q(lang(154))},
        {"broadband", {{7, 0}}, cell(156, "BB"), {}},
        {"band-pass", {{7, 2.5f}}, cell(156, "2.5 MHz"), {}},
        {"DGS", {{40, 4}}, "CellText(" + q(lang(186)) + ")", "CellText(" + q(lang(286))},
        {"curve 3", {{42, 3}}, cell(185, QStringLiteral("ON ± 4dB")), {}},
        {"curve 3 in RF", {{42, 3}, {8, 3}}, cell(185, lang(285)), {}},
        {"pulse width 10", {{5, 10}}, cell(149, "550 nS"), {}},
        {"pulse width 108", {{5, 108}}, cell(149, QStringLiteral("Spike (250 µJ)")), {}},
        // The planar block writes its numbers plain.
        {"PRF", {{6, 100}}, cell(151, "100 Hz"), {}},
        {"gate A start", {{23, 12.5f}}, cell(280, "12.5 mm"), {}},
        {"FFT", {{8, 4}, {48, 105}, {49, 2.256f}},
         "CellText(" + q(lang(277) + "5 MHz") + ")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Elements 0 to 50 are zeroed before each case, so that a value such as element 8 = 3 from
        // an earlier case cannot change what a later one prints.
        for (int k = 0; k <= 50; ++k)
            pr(k) = 0;
        for (const auto& [k, v] : c.elements)
            pr(k) = v;
        ASSERT_TRUE(openSaved());
        w().prr();
        w().prrr();
        // Limits the search to the lines from the block's heading up to the probe heading. The
        // same text elsewhere in the report then cannot satisfy a case.
        const QStringList block = between("PrintText(\"Korin3-5: Setup Data\")", line(122, "PL-45"));
        EXPECT_TRUE(block.contains(c.present)) << c.present.toStdString() << "\n" << block.join(u'\n').toStdString();
        // An empty text has to be skipped: it is contained in any string, so the filter would
        // return the whole block and the check would fail.
        if (!c.absent.isEmpty()) {
            EXPECT_TRUE(block.filter(c.absent).isEmpty()) << c.absent.toStdString();
        }
        w().Unload();
    }
}

TEST_F(PlanarReport, PrinterAndPaperMenus)
{
    // The first printer of the clicked name becomes current; the tick moves to the item clicked.
    printers = {{QStringLiteral("PDF"), {}, {}}, {QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    QStringList selected;
    // Stands in for the system's printer selection. It records the name and also updates
    // currentPrinter, so that the window sees the choice as made.
    tmpl::PPForm::printerSource().select = [&](const QString& name) {
        selected << name;
        currentPrinter = name;
    };
    ASSERT_TRUE(openSaved());
    (*w().mnuPrinters)(1)->click();
    (*w().mnuPrinters)(2)->click();
    EXPECT_EQ(selected, (QStringList{"Laser", "PDF"}));
    // Items 0 and 2 both read "PDF". The tick has to follow the item clicked and not its name, so
    // item 2 alone is ticked.
    EXPECT_EQ(ticked({(*w().mnuPrinters)(0), (*w().mnuPrinters)(1), (*w().mnuPrinters)(2)}),
              std::vector<Menu*>{(*w().mnuPrinters)(2)});
    // A name no printer carries any more: the tick moves, the current printer stays.
    (*w().mnuPrinters)(1)->setCaption(QStringLiteral("Gone"));
    (*w().mnuPrinters)(1)->click();
    // Still two selections: for a name missing from the list the selection function is not called,
    // while the tick moves all the same.
    EXPECT_EQ(selected.size(), 2);
    EXPECT_TRUE((*w().mnuPrinters)(1)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(2)->Checked());

    // Letter, clicked twice, reaches PSize only when the window closes.
    const auto stored = [] {
        // Reads the stored value anew at each call, so the same lambda shows the state before and
        // after closing. A missing value comes back as an empty string, which differs from both
        // "0" and "1".
        return reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize").value_or(QString());
    };
    w().mnuLetter->click();
    // The second click shows that the item is a choice and not a switch: Letter stays ticked and
    // A4 stays clear.
    w().mnuLetter->click();
    EXPECT_TRUE(w().mnuLetter->Checked());
    EXPECT_FALSE(w().mnuA4->Checked());
    // "0" is A4 and "1" is Letter, the same numbers that SetPage gets first. The open window has
    // changed its ticks but not yet the stored value.
    EXPECT_EQ(stored(), QStringLiteral("0"));
    w().Unload();
    EXPECT_EQ(stored(), QStringLiteral("1"));
    // A new window reads the value back, which closes the round trip from menu to store to menu.
    ASSERT_TRUE(openSaved());
    EXPECT_TRUE(w().mnuLetter->Checked());
}

// ---- the pages of the View menu ---------------------------------------------

TEST_F(PlanarReport, EveryPageDisablesTheWindowUntilCloseOrEscape)
{
    ASSERT_TRUE(openSaved());
    for (Menu* m : {w().mnuObject, w().mnuData, w().mnuProbe, w().mnuSorvikData}) {
        // The pages do not share one name for their closing button, so all three names are tried
        // on each page. A page that lacks a name is closed by hand and the loop goes on with the
        // next.
        for (const char* closer : {"Command2", "CmdButton1", "Command1"}) {
            SCOPED_TRACE(m->Name().toStdString() + " " + closer);
            m->click();
            ASSERT_FALSE(w().Enabled());
            tmpl::PPInfoPage* page = nullptr;
            // Searches all open forms for the loaded page instead of trusting its position.
            // Without the isLoaded() test, a page closed in an earlier round could be taken for
            // the new one.
            for (forms::Form* f : forms::Forms())
                if (auto* p = qobject_cast<tmpl::PPInfoPage*>(f); p && p->isLoaded())
                    page = p;
            ASSERT_NE(page, nullptr);
            forms::Control* c = page->controlNamed(QString::fromLatin1(closer));
            if (!c) {
                page->Unload();
                // Unload() is called here without the page's button, so the window is enabled by
                // hand. The next round needs it usable to click a menu item again.
                w().setEnabled(true);
                continue; // the template's text pages have one hidden button, Command1
            }
            // Escape: the page's one button with the Cancel role.
            int cancels = 0;
            // Cancel() counts as 1 or 0. The sum has to be exactly 1: with none, Escape would do
            // nothing, and with two it would be unclear which button it presses.
            for (forms::Control* k : page->Controls())
                if (auto* b = qobject_cast<forms::CommandButton*>(k))
                    cancels += b->Cancel();
            EXPECT_EQ(cancels, 1);
            forms::test::click(*c);
            EXPECT_TRUE(w().Enabled());
            EXPECT_FALSE(page->isLoaded());
        }
    }
}

TEST_F(PlanarReport, TheSetupPageValues)
{
    // One stored inspection and the texts of the page's boxes. A null noiseText stands for
    // language text 125, which cannot be written in the table because it depends on the loaded
    // language.
    struct Case {
        const char* unit;
        float scanIndex;
        int16_t skipNo, noise, sviw, root;
        const char *index, *skip, *base, *thick, *width, *noiseText, *threshold;
        int rootIcon; // 0: none
    };
    // In millimetres the scan index is shown without decimals and ties go to the even number: 2.5
    // gives 2 and 3.5 gives 4. In inches it has two decimals, 0.125 giving 0.12. SkipNo is halved:
    // 3 gives 1.5 and 4 gives 2. Root 1 and 0 have an icon each; another value such as 7 leaves
    // the picture empty.
    const Case cases[] = {
        {"mm", 2.5f, 3, 20, 1, 1, "2 mm", "1.5", "220 mm", "15 mm", "20 mm", "20 %", "± 15 deg", 103},
        {"mm", 3.5f, 2, 0, 0, 0, "4 mm", "1", "220 mm", "15 mm", "20 mm", nullptr, "", 102},
        {"in", 0.125f, 4, 0, 0, 7, "0.12 in", "2", "220 in", "15 in", "20 in", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.scanIndex);
        start(c.unit);
        fill();
        set(u"ScanIndex", c.scanIndex);
        set(u"SkipNo", c.skipNo);
        set(u"NoiseLevel", c.noise);
        set(u"SviwCheck", c.sviw);
        set(u"Root", c.root);
        set(u"AboveWeld", int16_t(1));
        set(u"MultiEcho", int16_t(0));
        ASSERT_TRUE(openSaved());
        w().mnuSorvikData->click();
        PPSetup* page = nullptr;
        for (forms::Form* f : forms::Forms())
            if (auto* p = qobject_cast<PPSetup*>(f); p && p->isLoaded())
                page = p;
        ASSERT_NE(page, nullptr) << "the planar page";
        const auto box = [](const com::Ref<com::IUnknown>& b) { return tmpl::PPForm::boxText(b); };
        EXPECT_EQ(box(page->EditBox1), QString::fromUtf8(c.index));
        EXPECT_EQ(box(page->EditBox2), QString::fromUtf8(c.skip));
        EXPECT_EQ(box(page->EditBox5), QString::fromUtf8(c.base));
        EXPECT_EQ(box(page->EditBox3), QString::fromUtf8(c.thick));
        EXPECT_EQ(box(page->EditBox4), QString::fromUtf8(c.width));
        EXPECT_EQ(box(page->EditBox6), c.noiseText ? QString::fromUtf8(c.noiseText) : lang(125));
        // The swivel monitor flag picks the text, 126 for set and 125 for clear. With the flag
        // clear the threshold box is empty, even though fill() stored a threshold of 15.
        EXPECT_EQ(box(page->EditBox7), lang(c.sviw ? 126 : 125));
        EXPECT_EQ(box(page->EditBox8), QString::fromUtf8(c.threshold));
        EXPECT_EQ(page->EditBox9, nullptr) << "no pipe radius";
        if (c.rootIcon) {
            // The icon is loaded again from the module's resources and the two images are
            // compared, so the test depends on the resource number and not on a copy of the
            // picture.
            EXPECT_EQ(page->Picture1->Picture(), tmpl::LoadIconResource(golithIdentity(), c.rootIcon)->image());
        } else {
            EXPECT_TRUE(page->Picture1->Picture().isNull());
        }
        // The boxes keep what the file holds whatever is clicked.
        for (forms::CheckBox* b : {page->chkAbove, page->chkMulti, page->ChkDac}) {
            const int16_t kept = b->Value();
            // Both ways of changing a box are tried: a click by the user and setting the value in
            // code. 1 - kept is the opposite state, so a box that accepted the change would show
            // it.
            forms::test::click(*b);
            EXPECT_EQ(b->Value(), kept) << b->Name().toStdString();
            b->setValue(1 - kept);
            EXPECT_EQ(b->Value(), kept) << b->Name().toStdString();
        }
        EXPECT_EQ(page->chkAbove->Value(), 1);
        EXPECT_EQ(page->chkAbove->Caption(), lang(127));
        EXPECT_EQ(page->chkMulti->Caption(), lang(128));
        EXPECT_EQ(page->ChkDac->Caption(), QStringLiteral("Normalize To Dac"));
        EXPECT_NEAR(page->Width(), 8625, 120) << "with its frame";
        EXPECT_NEAR(page->Height(), 5115, 400);
        page->Unload();
        w().Unload();
    }
}

TEST_F(PlanarReport, TheTextPagesAndTheProbePage)
{
    set(u"ProbeXValue", 13.0f);
    set(u"ProbeDelay", 3.0f);
    set(u"ProbeAngle", int16_t(60));
    // A Cyrillic object name, stored in its character set.
    tmpl::test::FakeEditBox typed;
    // 204 is the Windows number of the Russian character set. The text and its character set are
    // stored together, and the object page has to restore both.
    typed.type(QString::fromUtf8("Труба"), 204);
    inspector->param(u"Object")->SetTextValue(&typed);
    ASSERT_TRUE(openSaved());
    w().mnuProbe->click();
    // The page just opened is the last in the list of forms. The cast gives null for another kind
    // of page, which the ASSERT catches before the boxes are read.
    auto* probe = qobject_cast<tmpl::PPProbe*>(forms::Forms().back());
    ASSERT_NE(probe, nullptr);
    // The delay is shown with two decimals even for a whole number, whereas the angle and the
    // X-value in millimetres have none.
    EXPECT_EQ(tmpl::PPForm::boxText(probe->EditBox2), QStringLiteral("3.00 µs"));
    EXPECT_EQ(tmpl::PPForm::boxText(probe->EditBox3), QStringLiteral("60 deg"));
    EXPECT_EQ(tmpl::PPForm::boxText(probe->EditBox4), QStringLiteral("13 mm"));
    probe->Unload();
    w().setEnabled(true);
    w().Unload();

    // In inches the stored millimetres are shown divided by 25.4.
    start("in");
    set(u"ProbeXValue", 13.0f);
    ASSERT_TRUE(openSaved());
    w().mnuProbe->click();
    probe = qobject_cast<tmpl::PPProbe*>(forms::Forms().back());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(tmpl::PPForm::boxText(probe->EditBox4), QStringLiteral("0.51 in"));
    probe->Unload();
    w().Unload();
    // The object name is stored again after the restart in inches, so that the page opened next
    // has the Cyrillic text to show.
    inspector->param(u"Object")->SetTextValue(&typed);
    ASSERT_TRUE(openSaved());

    w().mnuObject->click();
    auto* object = qobject_cast<tmpl::PPObjForm*>(forms::Forms().back());
    ASSERT_NE(object, nullptr);
    // The box holds the text in the form the typed box reports it. The font's character set,
    // checked next, is what makes it display as Cyrillic.
    EXPECT_EQ(tmpl::PPForm::boxText(object->box(2)), typed.Text()) << "the stored bytes";
    // The font is reached through late-bound property calls, first Font and then its Charset. The
    // result is a variant and is converted before the comparison.
    EXPECT_EQ(vb::CInt(com::invoke(com::invoke(object->box(2).get(), u"Font", com::CallKind::Get), u"Charset",
                                   com::CallKind::Get)),
              204);
    EXPECT_EQ(static_cast<forms::Label*>(object->controlNamed(QStringLiteral("Label11")))->Caption(),
              QStringLiteral("Surface condition:"));
}

// ---- the whole report -------------------------------------------------------

TEST_F(PlanarReport, TheWholeReportIsAReadablePdf)
{
    ASSERT_TRUE(openSaved());
    w().mnuPrintWhole->click();
    const QByteArray pdf = testsupport::onlyPdf();
    // Three pages on A4: the object page, the inspection data and the graphics.
    EXPECT_EQ(testsupport::pdfPages(pdf), 3);
    // A4 in PDF points, 72 to the inch: 210 / 25.4 * 72 = 595 and 297 / 25.4 * 72 = 842.
    EXPECT_EQ(testsupport::pdfPaper(pdf), QSize(595, 842));
    const QStringList pages = testsupport::pdfText(pdf);
    EXPECT_EQ(testsupport::reportTextFaults(pages).join(u'\n').toStdString(), "") << pages.join(u'\f').toStdString();
    // The sections share one document. A second NewDocument would mean that one of them was
    // printed on its own.
    EXPECT_EQ(log().count("NewDocument"), 1);
    EXPECT_EQ(log().back(), "PrintOut(\"PDF\") = True");
    EXPECT_TRUE(w().Enabled());
    // With this environment variable set, the PDF is also copied to that directory for viewing.
    // QFile::copy does not replace an existing file, so an older copy has to be removed first.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        QFile::copy(print::outputFolder() + u'/' + testsupport::pdfFiles().front(),
                    QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("golith06-whole-report.pdf")));

    // onlyPdf() needs a single file in the folder, so the A4 report is removed before the Letter
    // one is printed.
    QDir(print::outputFolder()).removeRecursively();
    w().mnuLetter->click();
    w().mnuPrintWhole->click();
    // One page more than on A4, because the inspection data page breaks before the probe heading
    // on Letter.
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 4);
}


// ---- the post-processing page, the view and result pages ---------------------

// The last document the composer started.
QStringList lastDocument(const QStringList& log)
{
    // The log keeps the earlier documents too, so the last NewDocument marks the start of the
    // current one. Without any document the result is an empty list.
    const qsizetype start = log.lastIndexOf(QStringLiteral("NewDocument"));
    return start < 0 ? QStringList() : log.mid(start);
}

TEST_F(PlanarReport, ThePostProcessingPageAndItsResultTables)
{
    struct Case {
        int points;
        QStringList tables; // the result tables in order
        int cells;          // cells filled
        int pages;
    };
    // Six results fit on a page, in rows of two, and the first page holds none: 1 point makes 2
    // pages, 7 points make 3. A single point gets a table of one column. On the second result page
    // even one remaining point gets two rows: 7 points leave 1 there and 10 leave 4, with the same
    // table for both.
    const Case cases[] = {
        {0, {}, 0, 1},
        {1, {"AddTable(78; 70; 2)"}, 1, 2},
        {2, {"AddTable(78; 70, 70; 2)"}, 2, 2},
        {3, {"AddTable(78, 78; 70, 70; 2)"}, 3, 2},
        {5, {"AddTable(78, 78, 78; 70, 70; 2)"}, 5, 2},
        {6, {"AddTable(78, 78, 78; 70, 70; 2)"}, 6, 2},
        {7, {"AddTable(78, 78, 78; 70, 70; 2)", "AddTable(78, 78; 70, 70; 2)"}, 7, 3},
        {10, {"AddTable(78, 78, 78; 70, 70; 2)", "AddTable(78, 78; 70, 70; 2)"}, 10, 3},
    };
    set(u"MultiEcho", int16_t(1));
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // All cases run in one window, so the points of the case before are cleared and then added
        // anew up to the wanted count.
        w().mnuClearAll->click();
        while (fw().PointCount() < c.points)
            w().mnuAddPoint->click();
        w().mnuPrintIP->click();
        const QStringList page = lastDocument(log());
        EXPECT_EQ(page.mid(0, 3), (QStringList{"NewDocument", "SetPage(0, 25, 5, 15, 15)", "PageNumbers(\"\")"}));
        // Rows of 78 occur in the result tables, which sets them apart from the page's other
        // tables. The list shows their order as well as their shape.
        EXPECT_EQ(page.filter(QRegularExpression(QStringLiteral("^AddTable\\(78"))), c.tables);
        // The language text is escaped, since a character such as a bracket or a dot in it would
        // otherwise act as part of the pattern.
        EXPECT_EQ(page.filter(QRegularExpression(QStringLiteral("^CellText\\(\"") + QRegularExpression::escape(lang(293))))
                      .size(),
                  c.cells);
        EXPECT_EQ(page.count(QStringLiteral("NewPage")), c.pages - 1);
        // The heading is repeated on each page, so its count equals the number of pages, while
        // NewPage occurs once less.
        EXPECT_EQ(page.count("PrintText(\"Sorvik 2006 Inspection Report - Postprocessing Page\")"), c.pages);
        EXPECT_EQ(doc().PageCount(), c.pages);
        if (c.points == 3) {
            // The cells row by row, the fourth left empty (after the views, read-out and data tables' ten).
            EXPECT_EQ(lines(page.filter(QStringLiteral("SelectCell")).mid(10)),
                      lines({"SelectCell(1, 1)", "SelectCell(1, 2)", "SelectCell(2, 1)"}));
            EXPECT_TRUE(page.contains(cell(293, "3")));
            EXPECT_EQ(page.filter(QRegularExpression(QStringLiteral("^CellPicture\\(.*, 50, 49, 2\\)$"))).size(), 3);
        }
        EXPECT_EQ(page.back(), "PrintOut(\"PDF\") = True");
    }
    // The page's own lines: the read-outs, the scan data at 8 pt, the notes, the closing lines.
    const QStringList page = lastDocument(log());
    EXPECT_TRUE(page.contains("Font.Size = 24"));
    EXPECT_TRUE(page.contains("PrintText(" + q(w().Label6->Caption()) + ")"));
    EXPECT_TRUE(page.contains("PrintText(" + q(w().Label1->Caption() + u' ' + w().Label5->Caption()) + ")"));
    EXPECT_TRUE(page.contains(cell(249, "220 mm")));
    EXPECT_TRUE(page.contains(cell(260, "1.5")));
    EXPECT_TRUE(page.contains(line(128, " = " + lang(126))));
    // This local name hides the fixture's inspector from here to the end of the test; it is a
    // position in the log.
    const qsizetype inspector = page.indexOf(line(253, "J. Doe"));
    ASSERT_GE(inspector, 0);
    EXPECT_EQ(page.mid(inspector + 1, 3), (QStringList{"NewLine", "NewLine", line(254)}));
    EXPECT_TRUE(w().Enabled());

    // Letter, and a printer that fails: one "Wendrith" box, the window usable.
    w().mnuLetter->click();
    currentPrinter = QStringLiteral("Nowhere");
    harness.boxes().answer(forms::vbOK);
    w().mnuPrintIP->click();
    // The failed document is in the log as well: it is started and set up before the print call
    // fails, so its Letter margins can still be checked.
    EXPECT_EQ(lastDocument(log())[1], "SetPage(1, 25, 5, 10, 15)");
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Wendrith"));
    EXPECT_EQ(harness.boxes().shown()[0].prompt, lang(294));
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(PlanarReport, ViewPagesFromTheControlsPrintEvent)
{
    ASSERT_TRUE(openSaved());
    w().Show();
    w().mnuIP->click();
    // The view the control hands: w x h pixels from its own picture.
    const auto printPage = [this](int32_t view, int16_t flag, int32_t width, int32_t height) {
        // PrintView() supplies the device context that the handler draws from. The width and
        // height passed on are those of the case, so the layout can be tested with chosen
        // proportions.
        int32_t vw = 0, vh = 0, dc = 0;
        fw().PrintView(vw, vh, dc);
        pw().Fenwright1_PrintPage(view, flag, width, height, dc);
        return lastDocument(log());
    };
    // The view's number and pixel size, the size on paper, the scale in per cent and the number of
    // the caption text that goes with the view.
    struct Case {
        int32_t view;
        int width, height;
        const char* size;
        const char* scale;
        int caption;
    };
    // The height on paper follows the view's proportions: 800 x 200 at 160 wide gives 160 * 200 /
    // 800 = 40, and 400 x 100 at 170 wide gives 42.5, printed as 42. The scale is relative to the
    // pixels: 160 x 40 is 76 % for 800 pixels and 152 % for 400.
    const Case cases[] = {
        {2, 800, 200, "160, 40", "76", 301},
        {2, 1000, 200, "170, 34", "65", 301},
        {3, 400, 100, "160, 40", "152", 300},
        {1, 400, 100, "170, 42", "160", 299},
        {4, 400, 200, "150, 75", "143", 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " " << c.width << "x" << c.height);
        const QStringList page = printPage(c.view, 0, c.width, c.height);
        EXPECT_EQ(page.mid(0, 3), (QStringList{"NewDocument", "SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
        EXPECT_TRUE(page.contains(line(297)));
        EXPECT_TRUE(page.contains(QStringLiteral("CellPicture(%1x%2 px, %3, 2)").arg(c.width).arg(c.height).arg(c.size)))
            << lines(page);
        EXPECT_TRUE(page.contains(line(c.caption, QString::fromLatin1(c.scale) + " %)")));
        // View 1 is the exception in two ways: no second cell with the colour strip, and no line
        // with the text of Label6. The comparison with c.view != 1 checks presence for the others
        // and absence for this one.
        EXPECT_EQ(page.contains("SelectCell(1, 2)"), c.view != 1) << "the strip beside all but the pattern";
        EXPECT_EQ(page.contains("PrintText(" + q(w().Label6->Caption()) + ")"), c.view != 1) << "the note";
        EXPECT_TRUE(page.contains(line(298)));
        EXPECT_EQ(page.back(), "PrintOut(\"PDF\") = True");
    }
    // Flag: text 303 in place of the filtration level.
    const QStringList flagged = printPage(3, -1, 400, 100);
    EXPECT_TRUE(flagged.contains(line(303)));
    EXPECT_FALSE(flagged.contains("PrintText(" + q(w().Label6->Caption()) + ")"));
    // A colour strip without width: the page all the same, without the strip.
    forms::Control* strip = w().controlNamed(QStringLiteral("IColScale1"));
    // A width of 0 leaves no proportion to compute the strip's print size from. The table keeps
    // its 25 wide second column, but that cell is not selected and the view is the one picture
    // left.
    strip->Move(strip->Left(), strip->Top(), 0, strip->Height());
    const QStringList stripless = printPage(2, 0, 800, 200);
    EXPECT_TRUE(stripless.contains("AddTable(40; 160, 25; 2)")) << lines(stripless);
    EXPECT_FALSE(stripless.contains("SelectCell(1, 2)"));
    EXPECT_EQ(stripless.filter(QStringLiteral("CellPicture")), QStringList{"CellPicture(800x200 px, 160, 40, 2)"});
    EXPECT_TRUE(stripless.contains(line(298)));
    EXPECT_EQ(stripless.back(), "PrintOut(\"PDF\") = True");
    // The end view while End View is disabled, a view outside 1 to 4 or no size: the page without the view,
    // as the printed text shows.
    w().mnuZoomEnd->setEnabled(false);
    // The three ways to end up without a view: view 4 with its menu item disabled, view 5 outside
    // the range, and view 2 with a size of 0 x 0.
    for (const auto& [view, width, height] : {std::tuple{4, 400, 200}, std::tuple{5, 400, 200}, std::tuple{2, 0, 0}}) {
        SCOPED_TRACE(view);
        // Plain copies for the lambda below, because structured bindings cannot be captured before
        // C++20.
        const int32_t v = view, pw = width, ph = height;
        const QStringList pages = testsupport::printedText([&] { printPage(v, -1, pw, ph); });
        ASSERT_EQ(pages.size(), 1);
        for (const QString& shown : {lang(297), lang(303), lang(298)})
            EXPECT_TRUE(pages[0].contains(shown.trimmed())) << shown.toStdString() << "\n" << pages[0].toStdString();
        // The file name still closes the page, so the page is complete apart from the view and its
        // scale line, which would end in "%)".
        EXPECT_TRUE(pages[0].contains(QFileInfo(w().reader()->FileName()).fileName())) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains(u"%)")) << "no scale line";
    }
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    // None of the pages above brought up a message box, including the three without a view.
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST_F(PlanarReport, TheResultPageOfTheControlsProcessingEvent)
{
    ASSERT_TRUE(openSaved());
    w().mnuIP->click();
    for (int i = 0; i < 3; ++i)
        w().mnuAddPoint->click();
    // The index counts from 0 while the printed number counts from 1, so 2 stands for the third
    // point and the page reads "3".
    int16_t third = 2;
    fw().PrintProcessing(third);
    // The page is composed when the control reports that its processing is done, so the event is
    // raised here by hand before the log is read.
    fw().raiseProcessingDone();
    const QStringList page = lastDocument(log());
    EXPECT_EQ(page.mid(0, 2), (QStringList{"NewDocument", "Align = 2"})) << "no page set-up";
    EXPECT_TRUE(page.contains("Font.Size = 24"));
    EXPECT_TRUE(page.contains(line(293, "3")));
    EXPECT_TRUE(page.contains("PrintText(" + q(fw().ProcessingCaption()) + ")"));
    EXPECT_TRUE(page.contains("PrintText(" + q(fw().ProcessingText()) + ")"));
    // The picture goes straight into the flow with PrintPicture, at the same 50 x 49 that the
    // result tables use for their cell pictures.
    EXPECT_FALSE(page.filter(QRegularExpression(QStringLiteral("^PrintPicture\\(.*, 50, 49, 2\\)$"))).isEmpty())
        << lines(page);
    // The two lines before the closing PrintOut: a line break and the file name.
    EXPECT_EQ(page.mid(page.size() - 3, 2), (QStringList{"NewLine", "PrintText(" + q(pptest::kPlanarFile) + ")"}));
    EXPECT_EQ(page.back(), "PrintOut(\"PDF\") = True");
    EXPECT_TRUE(w().Enabled());
}
} // namespace
} // namespace golith06
