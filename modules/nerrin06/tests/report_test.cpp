// The floor-map report as the window composes it on the report composer: the print menus by the printers found,
// the paper, a failed print (the composer registered in this process), the content by the virtual A-scan, the unit, the map's size, normalisation and the
// measurements, and the settings block with its codes.
#include "floormappp.h"
#include "report_nerrin.h"

#include <forms/msgbox.h>
#include <forms/screen.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printers.h>
#include <testsupport/pdf.h>

#include <QRegularExpression>

namespace nerrin06 {
namespace {

using tmpl::PPWindow;

// Adds printing to the floor-map window: the list of printers and the current one are plain
// members that a test sets before open(), and the report composer is registered in this process.
// What was printed is read from the composer's log of operations, one line for each, so the tests
// compare texts and not pages.
class FloorMapReport : public FloorMapPP {
protected:
    FloorMapReport()
    {
        saved = PPWindow::printerSource();
        // The three functions list the printers, name the current one and change it. They capture
        // this fixture, so the destructor puts the saved source back.
        PPWindow::printerSource() = {[this] { return printers; }, [this] { return current; },
                                     [this](const QString& name) { current = name; }};
        // The paper choice outlives a window in the registry; it is removed so that no test sees
        // what an earlier one left.
        reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, reg::KEY_ALL_ACCESS).deleteValue(u"PSize");
    }
    ~FloorMapReport() override { PPWindow::printerSource() = saved; }

    static QList<print::PrinterInfo> named(std::initializer_list<const char*> names)
    {
        QList<print::PrinterInfo> list;
        for (const char* n : names)
            list.append({QString::fromLatin1(n), QStringLiteral("driver"), QStringLiteral("port")});
        return list;
    }
    // Belongs to the window, so a test must have opened one before asking for it.
    reportprinter::_ReportPrinter& composer() { return *w().composer(); }
    // The operations of the last print.
    QStringList printed()
    {
        // The log goes on growing from print to print. Each print begins with NewDocument, so the
        // last one found marks where the latest print starts.
        const QStringList all = composer().OperationLog().split(u'\n');
        return all.mid(all.lastIndexOf(QStringLiteral("NewDocument")));
    }
    QStringList print()
    {
        // The click returns when the print is done, so the log can be read straight away.
        w().mnuPrint->click();
        return printed();
    }
    static QString cell(const QString& t) { return QStringLiteral("CellText(\"%1\")").arg(t); }
    // The optional tells a value that is missing from one that is "0"; the test without a printer
    // needs the difference.
    static std::optional<QString> psize()
    {
        return reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize");
    }
    static void setPSize(const char* v)
    {
        reg::writeString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize", QString::fromLatin1(v));
    }
    // Two points taken along the axis.
    void measure(int32_t axis)
    {
        // Axis 0 is measured from 60 to 150 with the other coordinate held at 30, axis 1 from 60
        // to 150 with the other held at 20.
        map().Measure(axis);
        map().moveCursor(axis == 0 ? 60 : 20, axis == 0 ? 30 : 60);
        map().takeCursor();
        map().moveCursor(axis == 0 ? 150 : 20, axis == 0 ? 30 : 150);
        map().takeCursor();
        // Point 1 is the second one taken. A failure here leaves only this helper; the calling
        // test goes on.
        ASSERT_GE(map().MapValue(axis, 1), 0);
    }

    // Held as a member so that the composer stays registered for as long as the fixture lives.
    com::ClassRegistration reportClass{reportprinter::kClasses[0]};
    PPWindow::PrinterSource saved;
    QList<print::PrinterInfo> printers = named({"PDF"});
    QString current = print::kPdfPrinter;
};

// Without printers the paper setting is not touched at load, and neither paper is ticked. Closing
// the window then writes "0", the value for A4.
TEST_F(FloorMapReport, WithoutAPrinterNothingPrintsAndThePaperIsWrittenAtClose)
{
    printers.clear();
    ASSERT_TRUE(open());
    EXPECT_FALSE(w().mnuPrint->Enabled());
    EXPECT_FALSE(w().mnuPrintTo->Enabled());
    EXPECT_FALSE(w().mnuA4->Checked());
    EXPECT_FALSE(w().mnuLetter->Checked());
    EXPECT_FALSE(psize().has_value()) << "neither read nor written";
    w().Unload();
    EXPECT_EQ(psize(), QStringLiteral("0"));
}

TEST_F(FloorMapReport, TheCurrentPrinterNotListedAndAnUnknownPaper)
{
    // The current printer not listed: item 0 ticked, the print goes to the current one.
    printers = named({"Office", "PDF"});
    // A name missing from the list ticks item 0, but only as a mark: the print still goes to
    // "Elsewhere".
    current = QStringLiteral("Elsewhere");
    setPSize("2");
    ASSERT_TRUE(open());
    EXPECT_EQ(psize(), QStringLiteral("0")) << "an unknown paper is A4 at once";
    EXPECT_TRUE(w().mnuA4->Checked());
    EXPECT_TRUE((*w().mnuPrinters)(0)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(1)->Checked());
    // The answer is queued before the print, since the box comes up while the click is still
    // running.
    harness.boxes().answer(forms::vbOK); // "Elsewhere" is no printer the platform has
    EXPECT_TRUE(print().contains(QStringLiteral("PrintOut(\"Elsewhere\") = False")));
}

TEST_F(FloorMapReport, TwoPrintersOfOneNameAndLetter)
{
    // The later one ticked; picking either makes that name current.
    printers = named({"Twin", "PDF", "Twin"});
    // With two entries of this name the tick at load goes to the last match, item 2. A click ticks
    // the item that was clicked, even though both stand for one name.
    current = QStringLiteral("Twin");
    setPSize("1");
    ASSERT_TRUE(open());
    EXPECT_TRUE((*w().mnuPrinters)(2)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(0)->Checked());
    (*w().mnuPrinters)(1)->click();
    EXPECT_EQ(current, QStringLiteral("PDF"));
    (*w().mnuPrinters)(0)->click();
    EXPECT_EQ(current, QStringLiteral("Twin"));
    EXPECT_TRUE((*w().mnuPrinters)(0)->Checked());
    EXPECT_FALSE((*w().mnuPrinters)(2)->Checked());
    EXPECT_TRUE(w().mnuLetter->Checked());
    harness.boxes().answer(forms::vbOK); // no printer the platform has
    // True is -1 in Visual Basic's terms, so Letter gives SetPage(-1, ...) where A4 gives 0; the
    // four margins stay the same.
    EXPECT_EQ(print().mid(0, 2), (QStringList{QStringLiteral("NewDocument"), QStringLiteral("SetPage(-1, 25, 20, 5, 15)")}))
        << "Letter as True, the same margins";
}

// After a failure everything the print had changed must be undone: the window is enabled, the
// pointer is back to its default and the off-screen picture removed. Any of these left behind
// would block or mislead the operator.
TEST_F(FloorMapReport, AFailedPrintShowsOneBoxAndTheWindowComesBack)
{
    printers = named({"Office"});
    current = QStringLiteral("Office"); // not a printer the platform has
    ASSERT_TRUE(open());
    harness.boxes().answer(forms::vbOK);
    const QStringList ops = print();
    EXPECT_EQ(ops.last(), QStringLiteral("PrintOut(\"Office\") = False"));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, lang(294));
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Wendrith"));
    // The flags are a set of bits, so only the critical one is tested.
    EXPECT_TRUE(harness.boxes().shown()[0].flags & forms::vbCritical);
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr) << "the off-screen picture is gone";
}

// Prints the same window twice, first with the map alone, centred, then with the virtual A-scan,
// for which the map moves to the left edge. The scale at 160 is looked at in the first print.
TEST_F(FloorMapReport, TheMapAloneOrWithItsVirtualAScan)
{
    ASSERT_TRUE(open());
    QStringList ops = print();
    EXPECT_TRUE(harness.boxes().shown().empty()) << "printed on the PDF printer";
    const QStringList head = ops.mid(0, 3);
    EXPECT_EQ(head[1], QStringLiteral("SetPage(0, 25, 20, 5, 15)"));
    EXPECT_EQ(head[2], QStringLiteral("PageNumbers(\"\")"));
    EXPECT_TRUE(ops.contains(QStringLiteral("PrintText(\"%1\")").arg(lang(598))));
    EXPECT_TRUE(ops.contains(QStringLiteral("BeginDrawing(180, 96, 0)")));
    // DrawPicture takes a corner and a size, DrawBox two corners: 35 + 100 = 135, so the frame on
    // the next line encloses the picture exactly.
    EXPECT_TRUE(ops.contains(QStringLiteral("DrawPicture(427x427 px, 35, 0, 100, 95)")));
    EXPECT_TRUE(ops.contains(QStringLiteral("DrawBox(35, 0, 135, 95, False, 0)")));
    EXPECT_TRUE(ops.contains(QStringLiteral("DrawBox(160, 5, 165, 85, False, 0)"))) << "the scale's outline";
    // The filter finds every box whose left edge is at 160, so the outline is counted with the 255
    // filled ones.
    EXPECT_EQ(ops.filter(QStringLiteral("DrawBox(160, ")).size(), 256) << "255 levels and the outline";
    // The pattern takes any x from 100 to 159, the space between map and scale where the A-scan's
    // texts stand in the second print.
    EXPECT_TRUE(ops.filter(QRegularExpression(QStringLiteral("^DrawText\\(1[0-5][0-9](\\.[0-9]+)?, "))).isEmpty())
        << "nothing at x 105 to 155";
    // 205x160 is the size of the trace picture, so none was printed.
    EXPECT_TRUE(ops.filter(u"205x160").isEmpty());
    // The map's own text must follow its heading directly, after one line end.
    const qsizetype mapText = ops.indexOf(QStringLiteral("PrintText(\"%1\")").arg(lang(599)));
    ASSERT_GT(mapText, 0);
    EXPECT_EQ(ops.mid(mapText + 1, 2),
              (QStringList{QStringLiteral("NewLine"), QStringLiteral("PrintText(\"%1\")").arg(map().ReportText())}));
    // Top, middle and bottom: 42, 36 and -6 dB, level 0 (the strongest echo, the scale's first colour) at the top.
    const QStringList labels = ops.filter(QStringLiteral("DrawText(165, ")).filter(lang(608));
    // An ASSERT, because the three labels are read by index below.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0], QStringLiteral("DrawText(165, 5, \"%1\")").arg(lang(608) + QStringLiteral("42 db")));
    EXPECT_TRUE(labels[1].endsWith(QStringLiteral("\"%1\")").arg(lang(608) + QStringLiteral("36 db")))) << labels[1].toStdString();
    EXPECT_TRUE(labels[2].endsWith(QStringLiteral("\"%1\")").arg(lang(608) + QStringLiteral("-6 db")))) << labels[2].toStdString();
    int16_t strongest = 0;
    // The outline starts at the same corner as the first band. That the first match is a filled
    // box shows that the bands are drawn before the outline.
    EXPECT_TRUE(ops.filter(QStringLiteral("DrawBox(160, 5, ")).first().endsWith(
        QStringLiteral(", True, %1)").arg(map().ScaleColor(strongest))))
        << ops.filter(QStringLiteral("DrawBox(160, 5, ")).first().toStdString();

    // With the virtual A-scan: the map at the left, the trace and its read-outs under their caption.
    w().mnuIP->click();
    // Both switches are set: image processing, then the virtual A-scan within it.
    w().mnuOn->click();
    ops = print();
    EXPECT_TRUE(ops.contains(QStringLiteral("DrawPicture(427x427 px, 0, 0, 100, 95)")));
    EXPECT_TRUE(ops.contains(QStringLiteral("DrawPicture(205x160 px, 105, 25, 50, 40)")));
    EXPECT_EQ(ops.filter(QStringLiteral("\"%1\")").arg(lang(600))).filter(u"DrawText(").size(), 1);
    // One call over both prints, so the first print did not ask the map for its A-scan.
    EXPECT_EQ(map().callLog().filter(u"PrintVirtualAScan").size(), 1);
    EXPECT_EQ(ops.filter(QStringLiteral(", 66, \"%1").arg(lang(304))).size(), 1) << ops.join(u'\n').toStdString();
}

TEST_F(FloorMapReport, TheVirtualAScansReadOutsByTheMapsSizeAndRange)
{
    // One row for each rule of rounding. The decimals of the position follow the map's L extent,
    // those of the range follow the range itself, so the two can differ in one row.
    struct Case {
        int32_t base;
        double spanStop;
        const char* position;
        const char* range;
    };
    // The trace's peak at point 100 of 401: the position is a quarter of the span.
    const Case cases[] = {
        {300, 10.4, "2.6 mm", "10.4 mm"}, // L extent 300: one decimal
        {301, 10, "2 mm", "10 mm"},       // above 300: none; 2.5 to even
        {301, 14, "4 mm", "14 mm"},       // 3.5 to even
        {301, 99.6, "25 mm", "99.6 mm"},  // range 100 and below: one decimal
        {301, 100.8, "25 mm", "101 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(open(false, c.base));
        map().SetAScanRange(0, c.spanStop, 0);
        w().mnuIP->click();
        w().mnuOn->click();
        map().moveCursor(0, 20);
        // Checked before printing, so that a wrong position in the map is not taken for a fault of
        // rounding: 10.4 / 4 = 2.6 for the first row.
        ASSERT_NEAR(map().VirtualScanPos(), c.spanStop / 4, 0.01);
        const QStringList ops = print();
        const QStringList drawn = ops.filter(u"DrawText(");
        // No closing quote in the pattern: the angle's text follows the position in the same line.
        EXPECT_EQ(drawn.filter(QStringLiteral("\"%1%2; %3").arg(lang(304), QLatin1String(c.position), lang(194))).size(),
                  1)
            << ops.filter(u"DrawText").join(u'\n').toStdString();
        EXPECT_EQ(drawn.filter(QStringLiteral("\"%1 = %2\")").arg(lang(609), QLatin1String(c.range))).size(), 1);
        // The next row opens a map of its own size, so this window is closed first.
        w().Unload();
    }
}

TEST_F(FloorMapReport, TheMeasurementTable)
{
    // Millimetres: whole sizes; only X measured: X in column 3, column 4 empty; the swivel check off.
    ASSERT_TRUE(open());
    w().mnuIP->click();
    w().mnuMeasureWidth->click();
    // Only axis 1 is measured, so the table has an X entry and no L entry.
    measure(1);
    QStringList ops = print();
    EXPECT_TRUE(ops.contains(QStringLiteral("AddTable(20; 40, 50, 40, 40; 0)")));
    EXPECT_TRUE(ops.contains(cell(lang(602) + QStringLiteral("300 mm"))));
    EXPECT_TRUE(ops.contains(cell(lang(604) + lang(125))));
    EXPECT_TRUE(ops.contains(cell(w().Label6->Caption())));
    // The expected text is taken from the box on the window: the report has to repeat what the
    // operator sees.
    const qsizetype x = ops.indexOf(cell(QStringLiteral("X-Coordinate = ") + box(w().Text1[1])));
    ASSERT_GT(x, 0);
    EXPECT_EQ(ops[x - 1], QStringLiteral("SelectCell(1, 3)"));
    // Cut off at the title of the settings block. That block's own table also selects cell (1, 4),
    // which would hide whether this one left it empty.
    const QStringList table = ops.mid(x, ops.indexOf(QStringLiteral("PrintText(\"%1\")").arg(lang(607))) - x);
    EXPECT_FALSE(table.contains(QStringLiteral("SelectCell(1, 4)")));
    EXPECT_FALSE(ops.filter(u"L-Coordinate = ").size());

    // Both measured: L in column 3, X in 4; the printed text without faults.
    measure(0);
    const QStringList text = testsupport::printedText([&] { w().mnuPrint->click(); });
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(testsupport::reportTextFaults(text), QStringList());
    // Reads the log of the print made inside printedText(); calling print() here would print once
    // more.
    ops = printed();
    const qsizetype l = ops.indexOf(cell(QStringLiteral("L-Coordinate = ") + box(w().Text1[0])));
    ASSERT_GT(l, 0);
    EXPECT_EQ(ops[l - 1], QStringLiteral("SelectCell(1, 3)"));
    EXPECT_EQ(ops[ops.indexOf(cell(QStringLiteral("X-Coordinate = ") + box(w().Text1[1]))) - 1],
              QStringLiteral("SelectCell(1, 4)"));
    // The window is closed before the unit changes, and a new inspector is started for the inch
    // file.
    w().Unload();

    // Inches: the sizes to two decimals; the map normalised: text 176 above the heading, the scale's labels.
    setCommon(u"Metric", "in");
    inspector = started();
    ASSERT_TRUE(open(true));
    float range = 4, base = 11.8307f; // 300.5 mm
    map().SetRangeAndBaseInch(range, base);
    w().mnuNormDACon->click();
    ops = print();
    EXPECT_TRUE(ops.contains(cell(lang(602) + QStringLiteral("300.5 in")))) << ops.filter(u"CellText").join(u'\n').toStdString();
    // The note has to stand before the heading, so the two places in the log are compared.
    const qsizetype note = ops.indexOf(QStringLiteral("PrintText(\"%1\")").arg(lang(176)));
    ASSERT_GT(note, 0);
    EXPECT_LT(note, ops.indexOf(QStringLiteral("PrintText(\"%1\")").arg(lang(601))));
    const QStringList normalisedLabels = ops.filter(QStringLiteral("DrawText(165, ")).filter(lang(608));
    ASSERT_EQ(normalisedLabels.size(), 3);
    // The normalised scale runs evenly from 14 through 0 to -14, without the offset of the plain
    // scale's 42, 36 and -6.
    const char* const topToBottom[3] = {"14 db", "0 db", "-14 db"};
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(normalisedLabels[k].endsWith(QStringLiteral("\"%1%2\")").arg(lang(608), QLatin1String(topToBottom[k]))))
            << normalisedLabels[k].toStdString();
}

// A failure inside the settings block ends that block only: the cells written so far stay, the
// closing lines follow and the print still succeeds.
TEST_F(FloorMapReport, AFailingStepIsLeftOutAndTheRestPrinted)
{
    // A tuning code without a label ends the settings block after the PRF line; the closing lines follow.
    pr(14) = 32;
    // A known value in the line just before the failing one gives the test a fixed place to look
    // from.
    pr(6) = 1000;
    ASSERT_TRUE(open());
    const QStringList ops = print();
    const qsizetype prf = ops.indexOf(cell(lang(151) + QStringLiteral("1000 Hz")));
    ASSERT_GT(prf, 0);
    // The PRF line is finished with its line end, and the very next operation already belongs to
    // the closing lines.
    EXPECT_EQ(ops[prf + 1], QStringLiteral("CellNewLine"));
    EXPECT_EQ(ops.mid(prf + 2, 2),
              (QStringList{QStringLiteral("NewLine"), QStringLiteral("PrintText(\"%1\")").arg(lang(254))}))
        << "the block ended there, the closing lines follow";
    EXPECT_EQ(ops.last(), QStringLiteral("PrintOut(\"PDF\") = True"));
    EXPECT_TRUE(ops.contains(QStringLiteral("PrintText(\"%1\")").arg(kPpFile)));
}

// The settings block on its own, from the values it is given.
class FloorMapSettings : public FloorMapReport {
protected:
    // Gives the block the listed elements with every other one at 0, and returns only this block's
    // operations, since the log is cleared first. The composer comes from the window, so open()
    // must have succeeded before.
    QStringList block(const std::vector<std::pair<int, float>>& set, const char* unit = "mm")
    {
        tmpl::PRSettings::Values v{};
        for (auto [k, value] : set)
            v[size_t(k)] = value;
        composer().ClearLog();
        PrintSettingsTable(composer(), tmpl::PRSettings(v, QString::fromLatin1(unit), nerrinModule().context(), false));
        return composer().OperationLog().split(u'\n');
    }
};

TEST_F(FloorMapSettings, TheTitleTheTableAndItsCellOrder)
{
    ASSERT_TRUE(open());
    const QStringList ops = block({});
    const qsizetype title = ops.indexOf(QStringLiteral("PrintText(\"%1\")").arg(lang(607)));
    ASSERT_GT(title, 0);
    EXPECT_TRUE(ops.mid(0, title).contains(QStringLiteral("Font.Name = \"Times New Roman\"")));
    EXPECT_TRUE(ops.mid(0, title).contains(QStringLiteral("Font.Bold = True")));
    EXPECT_TRUE(ops.contains(QStringLiteral("AddTable(18, 15, 15, 15; 58, 37, 42, 42; 0)")));
    // "SelectCell(" is 11 characters long, so the four after it are the row and column, as in "2,
    // 3". This works while both are single digits.
    QStringList order;
    for (const QString& op : ops)
        if (op.startsWith(u"SelectCell("))
            order << op.mid(11, 4);
    // In row 2 the right-hand cells are filled before the left-hand ones; the other rows go from
    // left to right.
    EXPECT_EQ(order, (QStringList{"1, 1", "1, 2", "1, 3", "1, 4", "2, 3", "2, 4", "2, 1", "2, 2", "3, 1", "3, 2",
                                  "3, 3", "3, 4", "4, 1", "4, 2", "4, 3", "4, 4"}));
    EXPECT_EQ(ops[ops.indexOf(QStringLiteral("SelectCell(1, 2)")) + 1], cell(QStringLiteral(" ")));
    // A line end after the last entry would add an empty line to the last cell.
    EXPECT_NE(ops.last(), QStringLiteral("CellNewLine")) << "the block ends without a line end";
    EXPECT_FALSE(ops.filter(lang(154)).size()) << "no firing-level line";
}

// Runs the block once for each case with just the elements that matter to it. An element's meaning
// often depends on another one, so some cases set two: the stored reject of 20, for example, is
// printed as 0 % when element 8 is 3 or 4.
TEST_F(FloorMapSettings, TheLinesOfTheBlock)
{
    ASSERT_TRUE(open());
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> values;
        const char* unit;
        QStringList lines; // each a cell text of the block
    };
    const QString ohms = QStringLiteral("1000 W");
    // The pulse width falls by 5 nS a step from 600 nS at code 0: 600 - 5 * 107 = 65. Code 108
    // does not go on to 60 but reads as the spike, so both sides of that edge are listed.
    const Case cases[] = {
        {"inches", {{11, 2.5f}, {3, 0.128f}, {23, 1.25f}}, "in",
         {lang(140) + "2.5 in", lang(143) + "0.128 in/ms", lang(280) + "1.25 in"}},
        {"millimetres", {{3, 3240}}, "mm", {lang(143) + "3240 m/s"}},
        {"RF reject", {{8, 3}, {9, 20}}, "mm", {lang(141) + "0 %"}},
        {"FFT reject", {{8, 4}, {9, 20}}, "mm", {lang(141) + "0 %"}},
        {"RF curve display", {{8, 3}, {42, 4}}, "mm", {lang(185) + lang(126)}},
        {"curve display 3", {{42, 3}}, "mm", {lang(185) + QStringLiteral("ON ± 4dB")}},
        {"FFT band", {{8, 4}}, "mm", {lang(162) + lang(161), lang(277) + "0 MHz", lang(278) + "0 MHz"}},
        {"broad band", {{7, 0}}, "mm", {lang(156) + "BB"}},
        {"band 2.5", {{7, 2.5f}}, "mm", {lang(156) + "2.5 MHz"}},
        {"alarm A on", {{35, 31}}, "mm", {lang(166) + lang(126)}},
        {"alarm A off", {{35, 20}}, "mm", {lang(166) + lang(125)}},
        {"DGS", {{40, 4}, {41, 3}}, "mm", {lang(186), lang(184) + "3"}},
        {"tuning 0", {{14, 0}}, "mm", {lang(150) + "OFF"}},
        {"tuning 5", {{14, 5}}, "mm", {lang(150)}},
        {"pulse width 0", {{5, 0}}, "mm", {lang(149) + "600 nS"}},
        {"pulse width 107", {{5, 107}}, "mm", {lang(149) + "65 nS"}},
        {"pulse width 108", {{5, 108}}, "mm", {lang(149) + QStringLiteral("Spike (250 µJ)")}},
        {"display positive half", {{8, 1}}, "mm", {lang(162) + lang(159)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList ops = block(c.values, c.unit);
        // Each text is looked for on its own, so a case does not check the order of its lines.
        for (const QString& l : c.lines)
            EXPECT_TRUE(ops.contains(cell(l))) << l.toStdString();
    }
    // FFT: cell (2, 4) starts with the display line.
    QStringList ops = block({{8, 4}});
    EXPECT_EQ(ops[ops.indexOf(QStringLiteral("SelectCell(2, 4)")) + 1], cell(lang(162) + lang(161)));
    // The damping in the font text 153 names, back to the table's face after it.
    ops = block({{4, 0}});
    const qsizetype damping = ops.indexOf(cell(ohms));
    // The index must be above 1, as the two operations before it are read; this also catches a
    // text that was not found, which gives -1.
    ASSERT_GT(damping, 1);
    EXPECT_EQ(ops[damping - 2], cell(lang(152)));
    EXPECT_EQ(ops[damping - 1], QStringLiteral("TableFont.Name = \"%1\"").arg(lang(153)));
    EXPECT_EQ(ops[damping + 1], QStringLiteral("TableFont.Name = \"Times New Roman\""));
}

} // namespace
} // namespace nerrin06
