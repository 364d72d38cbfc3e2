// The stored pulser-receiver values as the settings sheet and the report's
// settings block show them (a table of cases over both renderings), the
// block's table on the composer, and the sheet window with a module's layout.
#include "testsupport/buildfiles.h"
#include "fakes.h"
#include "filebuilder.h"
#include "korin34setup.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"
#include "ppform.h"
#include "prsettings.h"
#include "reportfakes.h"
#include "reader.h"

#include <forms/picturebox.h>
#include <gdi/target.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/reportprinter/document.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

// SheetTest writes its composed scan to the host path of this name and then loads it through the
// reader by the name itself.
const QString kPrFile = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\PR000001.t06");

// Joins a line as the sheet prints it. sheetText() keeps the blanks of a printed number, a leading
// one in place of the sign and one after it, so 20 reads " 20 " here and "20" in most page texts.
QString sheet(const SettingItem& it)
{
    QString s = it.label;
    for (const SettingPiece& p : it.pieces)
        s += p.sheetText();
    return s;
}

// Builds PRSettings straight from numbers, with no window or scan file, so that each line's
// wording can be checked in both renderings. Expected texts are mostly put together from text(id),
// which reads the same language table as the code under test.
class PRSettingsTest : public ::testing::Test {
protected:
    // Runs before the first fixture is constructed, as the constructor already loads the language.
    // SheetTest inherits it, so it runs once more for that suite.
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    PRSettingsTest()
    {
        // The module object is shared by all tests, so its context is reset before the language
        // and the label tables are loaded into it, and again in the destructor.
        thisModule().resetContext();
        LoadLanguage(thisModule());
        InitLabelTables(thisModule().context());
    }
    ~PRSettingsTest() override { thisModule().resetContext(); }
    QString text(int id) const { return LangString(thisModule().context(), id); }
    PRSettings settings(const std::vector<std::pair<int, float>>& set, const QString& unit = QStringLiteral("mm"))
    {
        // Zero-filled, so a case lists just the elements it depends on. A curve-lines case without
        // element 8, for example, is a case with that element at 0, not in RF.
        PRSettings::Values v{};
        for (auto [k, value] : set)
            v[size_t(k)] = value;
        return PRSettings(v, unit, thisModule().context());
    }
};

TEST_F(PRSettingsTest, ItemsOnTheSheetAndOnThePage)
{
    // One line of the settings: the elements that are not zero, the length unit, the item's
    // number, and its text in each rendering.
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> values;
        const char* unit;
        int item;
        QString sheet; // label, pieces as print items
        QString page;  // one cell text
    };
    const ModuleContext& c = thisModule().context();
    // Many rows pair up to show what a line depends on. Reject is stored as 20 both times but
    // reads 0 when element 8 is 3 (RF). Curve lines in RF end in a different text on the page than
    // on the sheet. The velocity's unit follows the length unit, in/ms or m/s. Pulse width code
    // 108 has a label and 200 has none, which leaves the bare item label. Some items, such as gate
    // start, also use another label on the page.
    const Case cases[] = {
        {"firing level 3 from element 35 = 31", {{35, 31}}, "mm", 13, text(154) + "3", text(154) + "3"},
        {"gate A alarm on", {{35, 31}}, "mm", 29, text(166) + text(126), text(166) + text(126)},
        {"gate A alarm off", {{35, 0}}, "mm", 29, text(166) + text(125), text(166) + text(125)},
        {"reject shows 0 in RF", {{8, 3}, {9, 20}}, "mm", 3, text(141) + " 0  %", text(141) + "0 %"},
        {"reject as stored", {{8, 0}, {9, 20}}, "mm", 3, text(141) + " 20  %", text(141) + "20 %"},
        {"curve lines in RF", {{8, 3}, {42, 4}}, "mm", 35, text(185) + text(126), text(185) + text(285)},
        {"curve lines", {{42, 4}}, "mm", 35, text(185) + "ON ± 6dB", text(185) + "ON ± 6dB"},
        {"positive half wave", {{8, 1}}, "mm", 17, text(162) + text(159), text(162) + "POSITIVE HALF"},
        {"broadband", {{7, 0}}, "mm", 15, text(156) + "BB", text(156) + "BB"},
        {"band-pass 5 MHz", {{7, 5}}, "mm", 15, text(156) + "5 MHz", text(156) + "5 MHz"},
        {"DGS mode", {{40, 4}}, "mm", 34, text(186), text(186)},
        {"DAC mode, labelled so on both", {{40, 1}}, "mm", 34, text(286) + text(181), text(286) + text(181)},
        {"damping code 0", {{4, 0}}, "mm", 12, text(152) + "1000 W", text(152) + "1000 W"},
        {"tuning code 16", {{14, 16}}, "mm", 10, text(150) + "78 µH", text(150) + "78 µH"},
        {"pulse width code 108", {{5, 108}}, "mm", 11, text(149) + "Spike (250 µJ)", text(149) + "Spike (250 µJ)"},
        {"a code without a label", {{5, 200}}, "mm", 11, text(149), text(149)},
        {"range in inches", {{11, 2.5f}}, "in", 5, text(140) + " 2.5  in", text(140) + "2.5 in"},
        {"velocity in inches", {{3, 0.128f}}, "in", 4, text(143) + " 0.128  in/ms", text(143) + "0.128 in/ms"},
        {"velocity in millimetres", {{3, 3250}}, "mm", 4, text(143) + " 3250  m/s", text(143) + "3250 m/s"},
        {"gate start, signed on the page", {{23, 12.5f}}, "in", 21, text(167) + " 12.5  in", text(280) + " 12.5 in"},
        {"negative display delay", {{10, -1.5f}}, "mm", 6, text(142) + "-1.5 µs", text(142) + "-1.5 µs"},
        {"PRF", {{6, 100}}, "mm", 9, text(151) + " 100  Hz", text(151) + " 100 Hz"},
        {"filter band", {{15, 1}, {16, 10}}, "mm", 16, text(163) + "1-10 MHz", text(276) + "1 - 10 MHz"},
        {"probe delay", {{31, 3.25f}}, "mm", 38, text(193) + " 3.25 µs", text(193) + " 3.25 µs"},
        {"probe angle", {{33, 60}}, "mm", 39, text(194) + " 60 °", text(194) + " 60°"},
        {"measurement mode top", {{44, 1}}, "mm", 40, text(197) + text(196), text(197) + text(196)},
        {"dual pulser", {{2, 1}}, "mm", 8, text(147) + text(146), text(274) + text(146)},
    };
    (void)c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const PRSettings s = settings(k.values, QString::fromLatin1(k.unit));
        EXPECT_EQ(sheet(s.item(k.item, SettingsForm::Sheet)), k.sheet);
        EXPECT_EQ(s.item(k.item, SettingsForm::Page).pageText(), k.page);
    }
}

TEST_F(PRSettingsTest, ElementThirtyFiveAndTheLinesLeftOut)
{
    struct Case {
        float e35;
        int a, n, alarm;
    };
    // a() is element 35 rounded half to even, n() its tens and alarmA() its units. 20.5 becomes
    // 20, giving 2 and 0; 21.5 becomes 22, giving 2 and 2.
    for (const Case& k : {Case{31, 31, 3, 1}, Case{0, 0, 0, 0}, Case{20.5f, 20, 2, 0}, Case{21.5f, 22, 2, 2}}) {
        SCOPED_TRACE(k.e35);
        const PRSettings s = settings({{35, k.e35}});
        EXPECT_EQ(s.a(), k.a);
        EXPECT_EQ(s.n(), k.n);
        EXPECT_EQ(s.alarmA(), k.alarm);
        // With a level of 0 the firing line is hidden, not printed as 0.
        EXPECT_EQ(s.item(13, SettingsForm::Sheet).shown, k.n > 0);
    }
    // The DAC points: not on the sheet in DGS mode, always on the page.
    const PRSettings dgs = settings({{40, 4}, {41, 5}});
    EXPECT_FALSE(dgs.item(36, SettingsForm::Sheet).shown);
    EXPECT_TRUE(dgs.item(36, SettingsForm::Page).shown);
    EXPECT_EQ(dgs.item(36, SettingsForm::Page).pageText(), text(184) + " 5");
}

TEST_F(PRSettingsTest, FftLinesOfThePage)
{
    const PRSettings zero = settings({{8, 4}});
    EXPECT_EQ(zero.fftPeak(), text(277) + " 0 MHz");
    EXPECT_EQ(zero.fftCentre(), text(278) + " 0 MHz");
    // The hundreds are dropped and two decimals at most are kept.
    const PRSettings peaks = settings({{8, 4}, {48, 212.345f}, {49, 5.5f}});
    // 212.345 loses its 200 and leaves 12.345. The single lies slightly above that, so two
    // decimals give 12.35; 5.5 shows that no zeros are added.
    EXPECT_EQ(peaks.fftPeak(), text(277) + " 12.35 MHz");
    EXPECT_EQ(peaks.fftCentre(), text(278) + " 5.5 MHz");
}

TEST_F(PRSettingsTest, TheBlockIsAFourByFourTableInTheArialFonts)
{
    auto doc = com::make<reportprinter::Document>();
    // Each element brings in a line checked below: 8 at 4 the FFT lines, 4 at 0 the 1000 W damping
    // label, 35 at 31 firing level 3 and 40 at 4 the DGS text.
    PrintInstrumentPage(*doc, settings({{8, 4}, {4, 0}, {35, 31}, {40, 4}}));
    const QStringList& log = doc->log();
    // Gives the first position of an entry, or -1. The checks use these positions for order as
    // well as for presence.
    const auto at = [&](const QString& line) { return log.indexOf(line); };
    ASSERT_GE(at("AddTable(18, 15, 15, 15; 58, 37, 42, 42; 0)"), 0);
    EXPECT_LT(at("PrintText(\"Korin3-5: Setup Data\")"), at("AddTable(18, 15, 15, 15; 58, 37, 42, 42; 0)"));
    EXPECT_EQ(log.first(), "Font.Underline = True");
    // The damping label in the font text 153 names, then Arial again.
    const int damping = at("CellText(\"1000 W\")");
    // Greater than 0, not just found, because the next check reads the entry before it.
    ASSERT_GT(damping, 0);
    EXPECT_EQ(log[damping - 1], "TableFont.Name = \"" + text(153) + "\"");
    EXPECT_EQ(log[damping + 1], "TableFont.Name = \"Arial\"");
    // Firing line after the damping; FFT lines in cell (2, 4); DGS text in cell (4, 1), the points in (4, 2).
    EXPECT_EQ(log[damping + 2], "CellNewLine");
    EXPECT_EQ(log[damping + 3], "CellText(\"" + text(154) + "3\")");
    // From here on entries are addressed by their distance from the SelectCell that opens the
    // cell. One more operation logged inside a cell shifts these distances, so a change to the
    // cell's contents needs them counted again.
    const int fft = at("SelectCell(2, 4)");
    EXPECT_EQ(log[fft + 1], "CellText(\"" + text(162) + text(161) + "\")");
    EXPECT_EQ(log[fft + 3], "CellText(\"" + text(277) + " 0 MHz\")");
    EXPECT_EQ(log[fft + 4], "CellText(\"" + text(278) + " 0 MHz\")");
    const int dac = at("SelectCell(4, 1)");
    EXPECT_EQ(log[dac + 5], "CellText(\"" + text(186) + "\")");
    EXPECT_EQ(log[at("SelectCell(4, 2)") + 3], "CellText(\"" + text(184) + " 0\")");
    // Every cell of the table is filled.
    for (int r = 1; r <= 4; ++r)
        for (int col = 1; col <= 4; ++col)
            EXPECT_GE(at(QStringLiteral("SelectCell(%1, %2)").arg(r).arg(col)), 0) << r << "," << col;
}

// Adds a loaded scan to the language setup, for tests that need real windows. The members' order
// matters: the outside classes and the forms harness exist before the reader is made, and the
// reader is released before either of them goes.
class SheetTest : public PRSettingsTest {
protected:
    SheetTest()
    {
        // Replaced so that loading the scan needs no post-processing window. The module outlives
        // the test, so the destructor clears the hook again.
        thisModule().showPostProcessing = [](Reader&) { return true; };
        test::FileSpec spec;
        spec.pr[0] = 20;
        // Gives the sheet a firing line, which is left out at level 0; element 3 below gives it a
        // velocity of 3250 m/s.
        spec.pr[35] = 31;
        spec.pr[3] = 3250;
        EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(kPrFile), test::compose(spec)));
        reader = com::make<Reader>();
        QString name = kPrFile;
        EXPECT_TRUE(bool(reader->LoadFromFile(name)));
    }
    ~SheetTest() override { thisModule().showPostProcessing = nullptr; }

    test::OutsideClasses classes;
    forms::test::Harness harness;
    com::Ref<Reader> reader;
};

TEST_F(SheetTest, TheSheetIsDrawnOnceAndStaysWhenRepainted)
{
    Korin34Setup sheet;
    PPForm window;
    sheet.AttachWindow(window);
    window.Load();
    // Disabled by hand, as the window's own command leaves it, so that the enabling by the sheet's
    // button can be seen at the end.
    window.setEnabled(false);
    sheet.Load();
    // Drawing happens in this call, not at Load or Show; drawnText() relies on the same point.
    sheet.AttachReader(*reader);
    sheet.Show();
    forms::DoEvents();
    EXPECT_EQ(sheet.Caption(), QStringLiteral("Korin3-5: Setup Data"));
    EXPECT_TRUE(sheet.TopMost());
    // 550 x 420 pixels, give or take the frame the window system adds.
    EXPECT_NEAR(sheet.Width(), 550 * forms::Screen.TwipsPerPixelX(), 4 * forms::Screen.TwipsPerPixelX());
    EXPECT_NEAR(sheet.Height(), 420 * forms::Screen.TwipsPerPixelY(), 4 * forms::Screen.TwipsPerPixelY());
    EXPECT_EQ(forms::Screen.MousePointer(), 0);

    // Kept as the reference for the comparison after the repaint.
    const QImage drawn = sheet.Picture1->Image();
    ASSERT_FALSE(drawn.isNull());
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink += drawn.pixelColor(x, y) != Qt::white;
    // A low bar that proves something was drawn; what was drawn is checked text by text elsewhere.
    EXPECT_GT(ink, 500);
    // Both halves hold text: the receiver and the pulser blocks.
    const auto inkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += drawn.pixelColor(x, y) != Qt::white;
        return n;
    };
    EXPECT_GT(inkIn(QRect(0, 50, drawn.width() / 2, 60)), 50);
    EXPECT_GT(inkIn(QRect(drawn.width() / 2, 50, drawn.width() / 2, 60)), 50);
    // Every text ends inside the sheet: an item too wide for its column is
    // printed smaller.
    ASSERT_GT(sheet.Picture1->placedTexts().size(), 40u);
    for (const auto& t : sheet.Picture1->placedTexts())
        EXPECT_LE(t.rect.right(), drawn.width()) << t.text.toStdString();
    // Covered and repainted: the box shows the same sheet.
    sheet.Picture1->Refresh();
    forms::DoEvents();
    EXPECT_EQ(sheet.Picture1->Image(), drawn);

    // The button enables the window and unloads the sheet.
    sheet.Command1_Click();
    EXPECT_TRUE(window.Enabled());
    EXPECT_FALSE(sheet.isLoaded());
    window.Unload();
}

// The text a sheet draws, operation by operation.
std::vector<gdi::DrawOp> drawnText(Korin34Setup& sheet, Reader& reader)
{
    // Loaded first, so that the picture box has its canvas and target before they are borrowed.
    sheet.Load();
    forms::PictureBox& pic = *sheet.Picture1;
    gdi::Target* own = pic.canvas().target();
    gdi::Recorder recorder(own->size(), own->dpiX(), own);
    // Must come before AttachReader, which does the drawing; operations drawn earlier would not be
    // recorded.
    pic.canvas().setTarget(&recorder);
    sheet.AttachReader(reader);
    // The recorder is a local, so the canvas gets its own target back before the sheet is unloaded
    // and the recorder goes out of scope.
    pic.canvas().setTarget(own);
    std::vector<gdi::DrawOp> text;
    // Keeping text alone lets two sheets be compared entry by entry, whatever other operations
    // they draw.
    for (const gdi::DrawOp& op : recorder.ops())
        if (op.kind == gdi::DrawOp::Kind::Text)
            text.push_back(op);
    sheet.Unload();
    return text;
}

TEST_F(SheetTest, AModulesSheetLayoutChangesOnlyItsSizeTheFontOfRowB5AndWhatItsColumnsFit)
{
    // A copy, so the shared module keeps its own layout and the template's sheet stays the
    // reference.
    ModuleIdentity varied = thisModule().identity();
    varied.setupSheetLayout.width = 640;
    varied.setupSheetLayout.rowFonts[12] = QStringLiteral("Times New Roman");
    Module other(varied);
    // The new module has a context of its own, which needs the language and label tables before a
    // sheet is drawn from it.
    LoadLanguage(other);
    InitLabelTables(other.context());

    Korin34Setup templates;
    const std::vector<gdi::DrawOp> before = drawnText(templates, *reader);
    Korin34Setup own(other);
    // The size is read at this point because drawnText() unloads the sheet when it is done.
    own.Load();
    EXPECT_NEAR(own.Width(), 640 * forms::Screen.TwipsPerPixelX(), 4 * forms::Screen.TwipsPerPixelX());
    EXPECT_NEAR(own.Height(), 420 * forms::Screen.TwipsPerPixelY(), 4 * forms::Screen.TwipsPerPixelY());
    const std::vector<gdi::DrawOp> after = drawnText(own, *reader);

    // The loop pairs the two lists by index, which makes sense only if both sheets draw the same
    // number of texts; it would otherwise run past the shorter list.
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GT(before.size(), 40u);
    // Two kinds of difference are allowed and counted apart: a changed font name (changed) and a
    // changed font size (fitted).
    int changed = 0, fitted = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const gdi::DrawOp &a = before[i], &b = after[i];
        // An item the narrower sheet's column fits smaller, and lower on the base line.
        if (a.font.Size != b.font.Size) {
            EXPECT_LT(a.font.Size, b.font.Size) << i;
            // The smaller text has to start lower or at the same height; half a pixel is allowed
            // for rounding.
            EXPECT_GT(a.p1.y(), b.p1.y() - 0.5) << i;
            ++fitted;
            continue;
        }
        EXPECT_EQ(a.p1.y(), b.p1.y()) << i;
        EXPECT_EQ(a.font.Bold, b.font.Bold) << i;
        // With the same font name the text must be equal too. What passes this point differs in
        // font name and must be the damping row, whose font on the template's sheet is the one
        // text 153 names.
        if (a.font.Name == b.font.Name) {
            EXPECT_EQ(a.text, b.text) << i;
            continue;
        }
        ++changed;
        EXPECT_EQ(a.font.Name, LangString(thisModule().context(), 153));
        EXPECT_EQ(b.font.Name, QStringLiteral("Times New Roman"));
    }
    EXPECT_EQ(changed, 1) << "the damping label alone";
    EXPECT_GT(fitted, 0) << "the alarm logic items fit the 550-pixel sheet smaller";
    // The columns follow the wider sheet.
    EXPECT_GT(after.back().p1.x(), before.back().p1.x());
}

} // namespace
} // namespace tmpl
