// The post-processing window opened through the Reader: its menu tree, the
// printers and the paper size, the custom and imported colour scales, the DAC
// notice, the read-outs of the imaging control's events, the processing page
// and the imported scale saved through the naming dialog.
#include "ppfixture.h"

#include "cssave.h"
#include "moduleclass.h"
#include "module1.h"

#include <forms/commoncontrols.h>
#include <forms/screen.h>
#include <vb/rounding.h>

namespace tmpl::test {
namespace {

using forms::Menu;

// Checks the post-processing window by what it shows and what it passes on: menu states, read-out
// texts, stored settings, control calls and report operations. A test first arranges the registry,
// the printers or the file's contents, because the window reads them while open() loads it. It
// then clicks menus, calls the window's event handlers directly or makes the imaging control raise
// its events. Small subclasses and a message responder are put in where a state has to be caught
// in the middle of loading or closing. The last group saves an imported colour scale, mostly
// through the naming dialog, and follows its effect on the menus.
QString storedPSize()
{
    // The marker keeps a missing value apart from a stored empty string, which the paper size
    // cases treat as separate inputs.
    return reg::Key::open(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).readString(u"PSize").value_or(QStringLiteral("<none>"));
}

// Creates the settings key if it is not there, so it also works after a test has deleted the tree.
void setPSize(const QString& v)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"PSize", v);
}

class PPFormTest : public PPFixture {};

TEST_F(PPFormTest, TheMenuTreeAfterLoad)
{
    ASSERT_TRUE(open(spec()));
    // An index of -1 means that the menu is not an element of a control array. Level 1 is the menu
    // bar. The flags are each menu's own and not its parent's: mnuZoomTop counts as visible
    // although mnuZoom above it is hidden.
    struct Row {
        const char* name;
        int index, level;
        const char* caption;
        bool visible, enabled, checked;
    };
    const Row rows[] = {
        {"mnuFile", -1, 1, "File", true, true, false},
        {"mnuPrintTo", -1, 2, "Print To", true, true, false},
        {"mnuPrinters", 0, 3, "Laser", true, true, false},
        {"mnuPrinters", 1, 3, "PDF", true, true, true},
        {"mnuSep1", -1, 3, "-", true, true, false},
        {"mnuA4", -1, 3, "A4", true, true, true},
        {"mnuLetter", -1, 3, "Letter", true, true, false},
        {"mnuPrintNormal", -1, 2, "Print", true, true, false},
        {"mnuPrintWhole", -1, 3, "Whole Report", true, true, false},
        {"mnuPrintGraphics", -1, 3, "Graphics Only", true, true, false},
        {"mnuPrintIP", -1, 2, "Print", false, true, false},
        {"mnuSep", -1, 2, "-", true, true, false},
        {"mnuExit", -1, 2, "Exit", true, true, false},
        {"mnuView", -1, 1, "View", true, true, false},
        {"mnuPrimary", -1, 2, "Primary Information", true, true, false},
        {"mnuObject", -1, 3, "Description of the Object Under Test", true, true, false},
        {"mnuData", -1, 3, "Inspection Data", true, true, false},
        {"mnuInstrument", -1, 3, "Flaw Detector", true, true, false},
        {"mnuProbe", -1, 3, "Probe", true, true, false},
        {"mnuSorvikData", -1, 3, "Sorvik Setup", true, true, false},
        {"mnuIP", -1, 2, "Sorvik Image Processing", true, true, false},
        {"mnuRealShape", -1, 2, "Side View - Real Shape", true, true, false},
        {"mnuZoom", -1, 2, "Zoom", false, true, false},
        {"mnuZoomTrajectory", -1, 3, "Scanning Pattern", true, true, false},
        {"mnuZoomTop", -1, 3, "Top View", true, true, false},
        {"mnuZoomSide", -1, 3, "Side View", true, true, false},
        {"mnuZoomEnd", -1, 3, "End View", true, true, false},
        {"mnuColoring", -1, 2, "Coloring", false, true, false},
        {"mnuColDefault", -1, 3, "Pseudo", true, true, true},
        {"mnuColThermal", -1, 3, "Thermal", true, true, false},
        {"mnuColGray", -1, 3, "GrayScale", true, true, false},
        {"mnuColCustom", -1, 3, "Custom", false, true, false},
        {"mnuSubCustom", 0, 4, "Custom1", true, true, false},
        {"mnuCustomSep", -1, 4, "-", true, true, false},
        {"mnuFileDefined", -1, 4, "Imported", true, true, false},
        {"mnuFDSave", -1, 4, "Save Color Scale...", true, true, false},
        {"mnuSepCol", -1, 2, "-", true, true, false},
        {"mnuAScanPattern", -1, 2, "Scanning Pattern", true, true, false},
        {"mnuBlack", -1, 3, "Black", true, true, true},
        {"mnuGray", -1, 3, "Gray", true, true, false},
        {"mnuMeasure", -1, 1, "Measurements", false, true, false},
        {"mnuMeasureLength", -1, 2, "L-Coordinate, Projection Length", true, true, false},
        {"mnuMeasureWidth", -1, 2, "X-Coordinate, Projection Width", true, true, false},
        {"mnuMeasureThick", -1, 2, "Y-Coordinate - Depth, Projection Height", true, true, false},
        {"mnuAF", -1, 1, "Amplitude Filtration", false, true, false},
        {"mnuAF1", -1, 2, "> 12 dB", true, true, false},
        {"mnuAF2", -1, 2, "> 10 dB", true, true, false},
        {"mnuAF3", -1, 2, "> 8 dB", true, true, false},
        {"mnuAF4", -1, 2, "> 6 dB", true, true, false},
        {"mnuAF5", -1, 2, "> 4 dB", true, true, false},
        {"mnuAF6", -1, 2, "> 2 dB", true, true, false},
        {"mnuAF7", -1, 2, "> 0 dB", true, true, false},
        {"mnuAF8", -1, 2, "> -2 dB", true, true, false},
        {"mnuAF9", -1, 2, "> -4 dB", true, true, false},
        {"mnuAF10", -1, 2, "> -6 dB", true, true, false},
        {"mnuAF11", -1, 2, "> -8 dB", true, true, false},
        {"mnuAF12", -1, 2, "> -10 dB", true, true, false},
        {"mnuAFNo", -1, 2, "No Filtration", true, true, true},
        {"mnuProfile", -1, 1, "Profiling", false, true, false},
        {"mnuLW", -1, 2, "L,X-Profiling", true, true, false},
        {"mnuY", -1, 2, "Y-Profiling", true, true, false},
        {"mnuProfOff", -1, 2, "Profiling Off", true, true, true},
        {"mnuRecoverAScan", -1, 1, "Recover A-Scan", false, true, false},
        {"mnuAddPoint", -1, 2, "Add Point", true, true, false},
        {"mnuAddPointBottom", -1, 3, "Scanning Area 1", true, true, false},
        {"mnuAddPointTop", -1, 3, "Scanning Area 2", true, true, false},
        {"mnuClearLast", -1, 2, "Clear Last", true, true, false},
        {"mnuClearAll", -1, 2, "Clear All", true, true, false},
    };
    // The count finds a menu that the table lacks, and the loop below finds a row that the window
    // lacks. Only both together prove the tree complete.
    int menus = 0;
    for (forms::Control* c : w().Controls())
        menus += qobject_cast<Menu*>(c) != nullptr;
    EXPECT_EQ(menus, int(std::size(rows)));
    for (const Row& r : rows) {
        Menu* m = nullptr;
        // Elements of a control array share one name, so the index has to match as well:
        // mnuPrinters stands for both Laser and PDF.
        for (forms::Control* c : w().Controls())
            if (c->Name() == QLatin1String(r.name) && c->Index() == r.index)
                m = qobject_cast<Menu*>(c);
        ASSERT_NE(m, nullptr) << r.name;
        // Counts the steps up to the menu bar: mnuSubCustom(0) lies under mnuColCustom,
        // mnuColoring and mnuView, which gives 4.
        int level = 1;
        for (Menu* p = m->ParentMenu(); p; p = p->ParentMenu())
            ++level;
        EXPECT_EQ(level, r.level) << r.name;
        EXPECT_EQ(m->Caption(), QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(m->Visible(), r.visible) << r.name;
        EXPECT_EQ(m->Enabled(), r.enabled) << r.name;
        EXPECT_EQ(m->Checked(), r.checked) << r.name;
    }
    EXPECT_EQ(w().Caption(), QString());
    EXPECT_FALSE(w().ControlBox());
    EXPECT_EQ(w().BackColor(), gdi::RGB(192, 192, 192));
    // 640 x 480 pixels (the platform may add its frame once the window shows).
    EXPECT_NEAR(w().Width(), 640 * forms::Screen.TwipsPerPixelX(), 60);
    EXPECT_NEAR(w().Height(), 480 * forms::Screen.TwipsPerPixelY(), 60);
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Frame2->Caption(), QStringLiteral("Read-outs"));
    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("PP000001.t06"));
    EXPECT_TRUE(w().Visible());
    // The labels fall by 2 dB per index, so index i reads 12 - 2i: 0 at index 6 and -12 at index
    // 12.
    EXPECT_EQ(w().m_scaleLabels(0), QStringLiteral("<= 12 dB"));
    EXPECT_EQ(w().m_scaleLabels(6), QStringLiteral("<= 0 dB"));
    EXPECT_EQ(w().m_scaleLabels(12), QStringLiteral("<= -12 dB"));
    // Only the first four calls and their order are fixed here: work mode, image, defects, then
    // colours. Calls that follow them in the log are left open.
    EXPECT_EQ(newCalls().mid(0, 4), (QStringList{QStringLiteral("WorkMode 1"), QStringLiteral("LoadImageData 11"),
                                                 QStringLiteral("LoadDefectData 3"), QStringLiteral("SetColors 13")}));
    EXPECT_EQ(FakeReport::alive, 1) << "the report composer is made at load";
}

TEST_F(PPFormTest, PaperSizeFromTheRegistryAndBackAtClose)
{
    struct Case {
        const char* stored; // nullptr: none
        bool letter;
        const char* after;
    };
    // Only "1" selects Letter; the other four inputs give A4. The load writes its decision back,
    // so a stored "2" already reads "0" before the window closes.
    const Case cases[] = {{"1", true, "1"}, {"0", false, "0"}, {"2", false, "0"}, {"", false, "0"}, {nullptr, false, "0"}};
    for (const Case& c : cases) {
        // Each case starts without the value the previous close wrote. The key itself is created
        // again, because a missing key is another case, with the test below to itself.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        if (c.stored)
            setPSize(QString::fromLatin1(c.stored));
        ASSERT_TRUE(open(spec()));
        const char* label = c.stored ? c.stored : "missing";
        EXPECT_EQ(w().mnuLetter->Checked(), c.letter) << label;
        EXPECT_EQ(w().mnuA4->Checked(), !c.letter) << label;
        EXPECT_EQ(w().m_paperSize, c.letter ? 1 : 0) << label;
        EXPECT_EQ(storedPSize(), QString::fromLatin1(c.after)) << label;
        // The choice of the moment goes back at close.
        w().m_paperSize = int16_t(c.letter ? 0 : 1);
        // The field now holds the opposite of what the load chose, so the value found after the
        // exit can only come from the field. A stored "1" stays "1" through the load and becomes
        // "0" here.
        w().mnuExit->click();
        EXPECT_EQ(storedPSize(), c.letter ? QStringLiteral("0") : QStringLiteral("1")) << label;
        EXPECT_EQ(FakeReport::alive, 0) << "released at unload";
    }
}

TEST_F(PPFormTest, APSizeKeyThatDoesNotOpenGivesA4AndWritesNothing)
{
    // The fixture's constructor has created this key, so it must be deleted again before the
    // window opens. Unlike a missing value, a missing key is not filled in with "0" by the load.
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    ASSERT_TRUE(open(spec()));
    EXPECT_TRUE(w().mnuA4->Checked());
    EXPECT_EQ(w().m_paperSize, 0);
    EXPECT_EQ(storedPSize(), QStringLiteral("<none>"));
}

TEST_F(PPFormTest, PrinterEntriesInListOrderWithTheCurrentOneTicked)
{
    printers = {{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("Ink"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    // The second number is the index expected to be ticked. "Gone" is not in the list, and the
    // first entry is ticked in its place.
    const std::pair<const char*, int> cases[] = {{"Ink", 1}, {"PDF", 2}, {"Laser", 0}, {"Gone", 0}};
    for (const auto& [current, ticked] : cases) {
        currentPrinter = QString::fromLatin1(current);
        ASSERT_TRUE(open(spec()));
        ASSERT_EQ(w().mnuPrinters->Count(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ((*w().mnuPrinters)(k)->Caption(), printers[k].DeviceName);
            EXPECT_EQ((*w().mnuPrinters)(k)->Checked(), k == ticked) << current << " " << k;
        }
        EXPECT_TRUE(w().m_printersPresent);
        // Closes the window so that the next case loads it afresh with another current printer.
        w().mnuExit->click();
    }
}

TEST_F(PPFormTest, WithoutPrintersThePrintItemsAreDisabledAndThePaperIsA4)
{
    printers.clear();
    // Letter is stored on purpose: the load must leave this "1" alone when there are no printers,
    // while the close still writes "0" over it. Neither paper entry is ticked in between.
    setPSize(QStringLiteral("1"));
    ASSERT_TRUE(open(spec()));
    EXPECT_FALSE(w().mnuPrintTo->Enabled());
    EXPECT_FALSE(w().mnuPrintWhole->Enabled());
    EXPECT_FALSE(w().mnuPrintGraphics->Enabled());
    EXPECT_TRUE(w().mnuPrintNormal->Visible());
    EXPECT_FALSE(w().mnuA4->Checked());
    EXPECT_FALSE(w().mnuLetter->Checked());
    EXPECT_FALSE(w().m_printersPresent);
    EXPECT_EQ(storedPSize(), QStringLiteral("1")) << "not read";
    w().mnuExit->click();
    EXPECT_EQ(storedPSize(), QStringLiteral("0"));
}

// Remembers how many custom entries were loaded once the close had run.
class ClosingWindow : public PPForm {
public:
    using PPForm::PPForm;
    // Stays at -1 until the close handler has run, so a close that never came cannot pass for a
    // count.
    int entriesAtUnload = -1;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        // The base handler goes first because it is the one that removes the extra entries; a
        // count taken before it would still give 3 in the test below.
        PPForm::Form_QueryUnload(Cancel, UnloadMode);
        entriesAtUnload = mnuSubCustom->Count();
    }
};

TEST_F(PPFormTest, CustomScalesGiveOneEntryEachAndTheCloseUnloadsAllButTheFirst)
{
    ClosingWindow* made = nullptr;
    // The factory must be in place before open(), which makes the window. The raw pointer is kept
    // to reach the subclass's counter, while the module receives the ownership.
    UsePostProcessingWindow(thisModule(), [&made](Module& m) {
        auto window = std::make_unique<ClosingWindow>(m);
        made = window.get();
        return window;
    });
    storeScale(QStringLiteral("Alpha"), ThermalPalette());
    storeScale(QStringLiteral("Beta"), GrayscalePalette());
    Palette third{};
    third.fill(7);
    storeScale(QStringLiteral("Gamma"), third);
    FileSpec s = spec();
    // The file's colours equal both the built-in grey palette and the stored scale Beta. The
    // built-in one wins: mnuColGray is ticked and Beta's entry is not. As the palette is known,
    // nothing is offered as imported either.
    s.palette = GrayscalePalette();
    ASSERT_TRUE(open(s));
    ASSERT_EQ(&w(), made);
    EXPECT_TRUE(w().mnuColCustom->Visible());
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((*w().mnuSubCustom)(k)->Caption(), QLatin1String(names[k]));
        EXPECT_TRUE((*w().mnuSubCustom)(k)->Visible());
        EXPECT_FALSE((*w().mnuSubCustom)(k)->Checked());
    }
    EXPECT_TRUE(w().mnuColGray->Checked()) << "a built-in palette ticks its entry";
    EXPECT_FALSE(w().mnuFileDefined->Visible());
    EXPECT_FALSE(w().mnuCustomSep->Visible());
    EXPECT_FALSE(w().mnuFDSave->Visible());
    w().mnuExit->click();
    // The exit unloads the form, but the module still holds the object until the fixture's
    // destructor resets it, so the counter can be read here.
    EXPECT_EQ(made->entriesAtUnload, 1);
}

TEST_F(PPFormTest, AStoredCustomScaleTicksItsEntry)
{
    Palette colors{};
    colors.fill(77);
    // A second scale with other colours comes first, so the tick at index 1 shows that the entry
    // is found by its colours and not merely by being the first.
    storeScale(QStringLiteral("Alpha"), ThermalPalette());
    storeScale(QStringLiteral("Mine"), colors);
    FileSpec s = spec();
    s.palette = colors;
    ASSERT_TRUE(open(s));
    EXPECT_TRUE((*w().mnuSubCustom)(1)->Checked());
    EXPECT_FALSE((*w().mnuSubCustom)(0)->Checked());
    EXPECT_FALSE(w().mnuFileDefined->Checked());
    EXPECT_FALSE(w().mnuColDefault->Checked());
}

TEST_F(PPFormTest, AnImportedPaletteOffersImportedAndSaveAlsoWithoutCustomScales)
{
    FileSpec s = spec();
    // The values 0, 3, 6 up to 36 match no built-in palette, and no scale is stored, so the window
    // has to treat the file's palette as imported.
    for (int i = 0; i < 13; ++i)
        s.palette[size_t(i)] = i * 3;
    ASSERT_TRUE(open(s));
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible());
    EXPECT_TRUE(w().mnuFileDefined->Visible());
    EXPECT_TRUE(w().mnuFileDefined->Checked());
    EXPECT_TRUE(w().mnuFDSave->Visible());
    // The array's first element exists even without stored scales and is merely hidden. Saving the
    // imported scale later shows and names this same element.
    EXPECT_FALSE((*w().mnuSubCustom)(0)->Visible()) << "waits for the imported scale's name";
    EXPECT_FALSE(w().mnuColDefault->Checked());
}

// Records each box with what the window and the imaging control showed then.
class NoticeWatcher : public forms::MessageResponder {
public:
    explicit NoticeWatcher(PPFixture* f) : fixture(f) {}
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        // The box comes up while the window is still loading, so there may be no window yet; both
        // checks below allow for null.
        PPForm* window = PostProcessingWindow(thisModule());
        windowShown.push_back(window && window->isLoaded() && window->Visible());
        auto* control = window ? static_cast<ruddick::RuddickCtrl*>(window->imaging()) : nullptr;
        imageGiven.push_back(control && control->callLogText().contains(QLatin1String("LoadImageData")));
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
    PPFixture* fixture;
    std::vector<forms::MessageBoxRequest> boxes;
    // Each box adds one element to all three vectors, so the same index describes the same moment.
    std::vector<bool> windowShown, imageGiven;
};

TEST_F(PPFormTest, TheDacNoticeShowsOnceBeforeTheImageAndTheWindow)
{
    auto watcher = std::make_shared<NoticeWatcher>(this);
    auto previous = forms::setMessageResponder(watcher);
    FileSpec s = spec();
    // spec() switches the notice off for the other tests, so it has to be switched on here.
    s.hasActiveDac = 1;
    const bool opened = open(s);
    // The old responder goes back before the first ASSERT. A failing ASSERT leaves the test at
    // once and would otherwise keep the watcher installed for later tests.
    forms::setMessageResponder(previous);
    ASSERT_TRUE(opened);
    ASSERT_EQ(watcher->boxes.size(), 1u);
    const forms::MessageBoxRequest& box = watcher->boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("Attention"));
    EXPECT_EQ(box.prompt, QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                         "0 dB - color corresponds to the echo amplitudes equal to the DAC level"));
    EXPECT_TRUE(box.systemModal());
    EXPECT_EQ(box.icon(), 0);
    EXPECT_EQ(box.buttons(), std::vector<int>{forms::vbOK});
    EXPECT_FALSE(watcher->windowShown[0]);
    EXPECT_FALSE(watcher->imageGiven[0]);
    EXPECT_TRUE(w().Visible());
}

TEST_F(PPFormTest, MeasureReadoutsInMillimetres)
{
    ASSERT_TRUE(open(spec()));
    // The arguments are the kind, the point and the value. Point 0 fills the coordinate box; point
    // 1 fills the projection box with the difference from point 0, sign included. So 7 followed by
    // 19.96 gives 12.96, shown as 13.
    w().Fenwright1_MeasureReadout(0, 0, 12.25f);
    EXPECT_EQ(text1(0), QStringLiteral("12.2 mm")) << "halves to even";
    w().Fenwright1_MeasureReadout(0, 1, 10.2f);
    EXPECT_EQ(text2(0), QStringLiteral("-2 mm"));
    w().Fenwright1_MeasureReadout(2, 0, 7.0f);
    w().Fenwright1_MeasureReadout(2, 1, 19.96f);
    EXPECT_EQ(text1(2), QStringLiteral("7 mm"));
    EXPECT_EQ(text2(2), QStringLiteral("13 mm"));
    // Kind 3 clears pair 0, as kind 4 clears pair 1 in the inch test. The placeholder has no space
    // before the unit, unlike a measured value.
    w().Fenwright1_MeasureReadout(3, 0, 0);
    EXPECT_EQ(text1(0), QStringLiteral("---mm"));
    EXPECT_EQ(text2(0), QStringLiteral("---mm"));
    EXPECT_EQ(text1(2), QStringLiteral("7 mm")) << "only its own pair";
    // A second point after a reset measures from 0.
    w().Fenwright1_MeasureReadout(0, 1, 4.5f);
    EXPECT_EQ(text2(0), QStringLiteral("4.5 mm"));
    // 6 and -1 lie on either side of the kinds in use. Pair 1 has not been written in this test,
    // so its box must still be empty.
    w().Fenwright1_MeasureReadout(6, 0, 1);
    w().Fenwright1_MeasureReadout(-1, 0, 1);
    EXPECT_EQ(text1(1), QString()) << "other kinds change nothing";
}

TEST_F(PPFormTest, ReadoutsOfAnInchFileCarryThreeDecimals)
{
    FileSpec s = spec();
    s.measUnit = "in";
    ASSERT_TRUE(open(s));
    // Three decimals turn 1.23456 into 1.235, and the second point at 2 then gives 0.765. The
    // cursor label drops trailing zeros and the space, hence "0.5in".
    w().Fenwright1_MeasureReadout(1, 0, 1.23456f);
    EXPECT_EQ(text1(1), QStringLiteral("1.235 in"));
    w().Fenwright1_MeasureReadout(1, 1, 2.0f);
    EXPECT_EQ(text2(1), QStringLiteral("0.765 in"));
    w().Fenwright1_MeasureReadout(4, 0, 0);
    EXPECT_EQ(text1(1), QStringLiteral("---in"));
    w().Fenwright1_CursorReadout(1, 0.5f, 0);
    EXPECT_EQ(w().Label5->Caption(), QStringLiteral("Y=0.5in"));
}

TEST_F(PPFormTest, CursorReadoutsTickTheProfileAndMinusOneSwitchesProfilingOff)
{
    ASSERT_TRUE(open(spec()));
    // Kind 0 shows both values, kind 1 only the first. Both numbers here are exact ties and go to
    // the even digit: 12.25 becomes 12.2 and 3.75 becomes 3.8.
    w().Fenwright1_CursorReadout(0, 12.25f, 3.75f);
    EXPECT_EQ(w().Label1->Caption(), QStringLiteral("Profiling: ON"));
    EXPECT_EQ(w().Label5->Caption(), QStringLiteral("L=12.2mm, X=3.8mm"));
    EXPECT_TRUE(w().mnuLW->Checked());
    EXPECT_FALSE(w().mnuY->Checked());
    EXPECT_FALSE(w().mnuProfOff->Checked());
    w().Fenwright1_CursorReadout(1, 4, 0);
    EXPECT_EQ(w().Label5->Caption(), QStringLiteral("Y=4mm"));
    EXPECT_TRUE(w().mnuY->Checked());
    EXPECT_FALSE(w().mnuLW->Checked());

    // Fills a measuring pair first, so that the placeholder at the end proves that switching
    // profiling off clears it as well.
    w().Fenwright1_MeasureReadout(0, 0, 5);
    // Called only to move the mark past the earlier calls; the comparison below then sees just
    // what the next read-out causes.
    newCalls();
    // The -1 in the first value is the signal to switch off; the 8 beside it is not shown
    // anywhere.
    w().Fenwright1_CursorReadout(0, -1, 8);
    EXPECT_EQ(newCalls(), (QStringList{QStringLiteral("ProfilingOff"), QStringLiteral("Redraw")}));
    EXPECT_TRUE(w().mnuProfOff->Checked());
    EXPECT_FALSE(w().mnuY->Checked());
    EXPECT_FALSE(w().mnuLW->Checked());
    EXPECT_EQ(w().Label1->Caption(), QStringLiteral("Profiling: OFF"));
    EXPECT_EQ(w().Label5->Caption(), QString()) << "no read-out";
    EXPECT_EQ(text1(0), QStringLiteral("---mm"));
}

TEST_F(PPFormTest, PointsChangedSetsTheRecoveryMenus)
{
    ASSERT_TRUE(open(spec()));
    // Goes through the control, so its own event has to reach the window. After ten points, five
    // added with true and five with false, nothing more can be added, and only clearing remains
    // enabled.
    for (int i = 0; i < 10; ++i)
        fen().AddPoint(i % 2 == 0);
    EXPECT_TRUE(w().mnuClearAll->Enabled());
    EXPECT_TRUE(w().mnuClearLast->Enabled());
    for (Menu* m : {w().mnuAddPoint, w().mnuAddPointBottom, w().mnuAddPointTop})
        EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
    fen().ClearAllPoints();
    EXPECT_FALSE(w().mnuClearAll->Enabled());
    EXPECT_FALSE(w().mnuClearLast->Enabled());
    for (Menu* m : {w().mnuAddPoint, w().mnuAddPointBottom, w().mnuAddPointTop})
        EXPECT_TRUE(m->Enabled()) << m->Name().toStdString();
}

TEST_F(PPFormTest, ViewResizedHidesTheFrameAndAnswersWhereTheOverviewGoes)
{
    ASSERT_TRUE(open(spec()));
    // The frame is hidden after the load, so it must be shown first for the hiding to be
    // noticeable.
    w().Frame2->setVisible(true);
    int32_t wnd = 0;
    int16_t x = 0, y = 0;
    // The handler answers through its three reference arguments, which start at 0 so that a value
    // left unwritten would show.
    w().Fenwright1_ViewResized(wnd, x, y);
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(wnd, w().hWnd());
    const double left = w().controlNamed(QStringLiteral("Fenwright1"))->Left() / forms::Screen.TwipsPerPixelX();
    // The view's left edge in pixels, less 202, halved and rounded: an edge at 402 pixels would
    // give 100. Left is in twips at this point, hence the division above.
    EXPECT_EQ(x, int16_t(vb::Round((left - 202) / 2)));
    EXPECT_GT(x, 0);
    EXPECT_EQ(y, 5);
    w().Fenwright1_ViewChanged(0);
    EXPECT_TRUE(w().Frame2->Visible());

    // The same through the control's own events.
    fen().ZoomView(ruddick::ZoomTop);
    EXPECT_FALSE(w().Frame2->Visible());
    // The control logs the answer it received, which proves that the values also travel back
    // through the signal and not just through a direct call.
    EXPECT_TRUE(fen().callLog().contains(QStringLiteral("ViewResized answered %1 %2 5").arg(wnd).arg(x)));
    fen().ZoomView(ruddick::ZoomPattern);
    EXPECT_TRUE(w().Frame2->Visible());

    // A printed report leaves the window's scale in pixels: the place is the same.
    w().setScaleMode(forms::vbPixels);
    int16_t again = 0;
    w().Fenwright1_ViewResized(wnd, again, y);
    EXPECT_EQ(again, x);
    // The widget's x is already in pixels, so this expectation does not depend on the form's scale
    // mode. Dividing by 2.0 keeps a half for Round to decide.
    EXPECT_EQ(again, int16_t(vb::Round((w().controlNamed(QStringLiteral("Fenwright1"))->widget()->x() - 202) / 2.0)));
}

TEST_F(PPFormTest, TheLayoutPutsTheStripRightTheViewBesideItAndTheFrameInBetween)
{
    ASSERT_TRUE(open(spec()));
    forms::Control* strip = w().controlNamed(QStringLiteral("IColScale1"));
    forms::Control* view = w().controlNamed(QStringLiteral("Fenwright1"));
    // The places follow from right to left, each from the one before. With a scale width of 9600,
    // a strip 600 wide starts at 8970, and a view 5000 wide starts at 3940. The frame is then
    // centred in what is left of the view, within 15 units for rounding.
    EXPECT_EQ(strip->Left(), w().ScaleWidth() - 30 - strip->Width());
    EXPECT_EQ(strip->Top(), 75);
    EXPECT_EQ(view->Left(), strip->Left() - 30 - view->Width());
    EXPECT_EQ(view->Top(), 75);
    EXPECT_NEAR(w().Frame2->Left(), (view->Left() - w().Frame2->Width()) / 2, 15);
    EXPECT_EQ(w().Frame2->Top(), 75);
}

TEST_F(PPFormTest, TheProcessingPageOperationByOperation)
{
    FileSpec s = spec();
    s.image = recordedScan();
    ASSERT_TRUE(open(s));
    fen().AddPoint(false);
    ASSERT_NE(FakeReport::last, nullptr);
    // This is the composer the window made while loading. The reference holds only as long as the
    // window stays loaded, since the unload releases it.
    FakeReport& report = *FakeReport::last;
    fen().raiseProcessingDone();
    // The whole log is compared, so the order counts too: font and alignment changes are logged
    // among the prints, and a size set after its text would fail. The path at the end is printed
    // left aligned, in italics and at size 8.
    const QStringList expected = {
        QStringLiteral("NewDocument"),
        QStringLiteral("Align=2"),
        QStringLiteral("Font.Size=18"),
        QStringLiteral("Font.Underline=on"),
        QStringLiteral("Font.Name=Times New Roman"),
        QStringLiteral("PrintText Sorvik 2006 Inspection Report - Postprocessing Page"),
        QStringLiteral("Font.Size=10"),
        QStringLiteral("Font.Underline=off"),
        QStringLiteral("NewLine"),
        QStringLiteral("NewLine"),
        QStringLiteral("NewLine"),
        QStringLiteral("Font.Bold=on"),
        QStringLiteral("Font.Underline=on"),
        QStringLiteral("PrintText ") + lang(293) + QStringLiteral("1"),
        QStringLiteral("NewLine"),
        QStringLiteral("Font.Underline=off"),
        QStringLiteral("Font.Bold=off"),
        QStringLiteral("PrintText ") + fen().ProcessingCaption(),
        QStringLiteral("NewLine"),
        QStringLiteral("PrintText ") + fen().ProcessingText(),
        QStringLiteral("NewLine"),
        QStringLiteral("PrintPicture picture 50 49 2"),
        QStringLiteral("Align=0"),
        QStringLiteral("Font.Italic=on"),
        QStringLiteral("Font.Size=8"),
        QStringLiteral("NewLine"),
        QStringLiteral("PrintText ") + kPPFile,
        QStringLiteral("PrintOut PDF"),
    };
    EXPECT_EQ(report.log, expected);
    EXPECT_TRUE(harness.boxes().shown().empty());
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(PPFormTest, AFailedPrintOfTheProcessingPageShowsTheBoxAndEnablesTheWindow)
{
    ASSERT_TRUE(open(spec()));
    // The composer reports failure through the Ok argument of PrintOut. It has to be set after
    // open(), because the instance does not exist before.
    FakeReport::last->printOk = false;
    // The answer is queued before the handler runs, as the box comes up inside that call.
    harness.boxes().answer(forms::vbOK);
    w().Fenwright1_ProcessingDone(0);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const forms::MessageBoxRequest& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.prompt, lang(294));
    EXPECT_EQ(box.title, QStringLiteral("Wendrith"));
    EXPECT_EQ(box.icon(), forms::vbCritical);
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

// A module's window: no DAC notice, no menu refresh after a scale was saved,
// its own status bar name.
class QuietWindow : public PPForm {
public:
    using PPForm::PPForm;

protected:
    QString StatusBarName() const override { return QStringLiteral("StatusBar"); }
    bool ShowsDacNotice() const override { return false; }
    bool RefreshesAfterScaleSave() const override { return false; }
};

TEST_F(PPFormTest, AModuleWindowMayLeaveOutTheNoticeAndTheRefreshAndNameItsStatusBar)
{
    UsePostProcessingWindow(thisModule(), [](Module& m) { return std::make_unique<QuietWindow>(m); });
    FileSpec s = spec();
    s.hasActiveDac = 1;
    // The values 40 to 52 match no known palette, so the window offers the imported scale that is
    // saved below.
    for (int i = 0; i < 13; ++i)
        s.palette[size_t(i)] = 40 + i;
    ASSERT_TRUE(open(s));
    EXPECT_TRUE(harness.boxes().shown().empty());
    auto* bar = qobject_cast<forms::StatusBar*>(w().controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("PP000001.t06"));
    // Puts the name where SaveImportedScale() looks for it, in place of the naming dialog.
    thisModule().context().NewScaleName = QStringLiteral("Quiet");
    const int before = refreshes();
    w().SaveImportedScale();
    EXPECT_TRUE((*w().mnuSubCustom)(0)->Visible());
    EXPECT_FALSE(w().mnuFileDefined->Visible());
    // The menus have changed but the count has not, so the override suppresses only the refresh
    // and not the rest of the save.
    EXPECT_EQ(refreshes(), before);
}

// ---- the imported scale saved through the naming dialog

class SaveScaleTest : public PPFixture {
protected:
    bool openImported()
    {
        FileSpec s = spec();
        for (int i = 0; i < 13; ++i)
            s.palette[size_t(i)] = 1000 + i;
        return open(s);
    }
    // Looks through the open forms each time instead of keeping a pointer, so saveAs() can use
    // null as the sign that the dialog has closed.
    CSSave* dialog()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* d = qobject_cast<CSSave*>(f))
                return d;
        return nullptr;
    }
    // Save Color Scale..., the name typed, OK.
    void saveAs(const QString& name)
    {
        // The click returns with the dialog still open, which lets the test type the name and
        // press OK itself.
        w().mnuFDSave->click();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_FALSE(w().Enabled()) << "disabled while the dialog is open";
        // Opening the dialog must leave the name empty; a name left from an earlier save could
        // otherwise be taken for a new one.
        EXPECT_EQ(thisModule().context().NewScaleName, QString());
        PPForm::setBoxText(dialog()->EditBox1, name);
        dialog()->CmdButton1_Click();
        EXPECT_EQ(dialog(), nullptr) << "the dialog closed";
        EXPECT_TRUE(w().Enabled());
    }
    void expectImportedGone()
    {
        EXPECT_FALSE(w().mnuFileDefined->Visible());
        EXPECT_FALSE(w().mnuFileDefined->Checked());
        EXPECT_FALSE(w().mnuCustomSep->Visible());
        EXPECT_FALSE(w().mnuFDSave->Visible());
    }
};

TEST_F(SaveScaleTest, TheFirstScaleNamesTheHiddenFirstEntry)
{
    ASSERT_TRUE(openImported());
    const int before = refreshes();
    saveAs(QStringLiteral("Red-2"));
    // The count stays at 1: the hidden element is put to use and no second one is loaded. The tick
    // moves over from Imported, which was ticked when the file opened.
    ASSERT_EQ(w().mnuSubCustom->Count(), 1);
    Menu* first = (*w().mnuSubCustom)(0);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->Caption(), QStringLiteral("Red-2"));
    EXPECT_TRUE(first->Checked()) << "Imported was ticked";
    expectImportedGone();
    EXPECT_EQ(refreshes(), before + 1);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").readBytes(u"Red-2")->size(),
              kScaleBytes);
}

TEST_F(SaveScaleTest, ANewNameAddsAnEntry)
{
    storeScale(QStringLiteral("Alpha"), ThermalPalette());
    storeScale(QStringLiteral("Beta"), GrayscalePalette());
    ASSERT_TRUE(openImported());
    // Choosing the default scale takes the tick off Imported before the save. The new entry takes
    // over Imported's state, so it must come up unticked.
    w().mnuColDefault_Click();
    saveAs(QStringLiteral("Gamma"));
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    Menu* added = (*w().mnuSubCustom)(2);
    EXPECT_EQ(added->Caption(), QStringLiteral("Gamma"));
    EXPECT_TRUE(added->Visible());
    EXPECT_FALSE(added->Checked()) << "Imported was not ticked";
    expectImportedGone();
}

TEST_F(SaveScaleTest, AnExistingNameInOtherCaseTicksThatEntryAndAddsNone)
{
    storeScale(QStringLiteral("Alpha"), ThermalPalette());
    storeScale(QStringLiteral("Beta"), GrayscalePalette());
    ASSERT_TRUE(openImported());
    // Saving under a name that exists asks first, so the Yes is queued before the dialog's OK is
    // pressed.
    harness.boxes().answer(forms::vbYes);
    saveAs(QStringLiteral("BETA"));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    ASSERT_EQ(w().mnuSubCustom->Count(), 2);
    // BETA is matched to Beta without regard to case, and the entry keeps its old spelling. It is
    // ticked because Imported was.
    EXPECT_EQ((*w().mnuSubCustom)(1)->Caption(), QStringLiteral("Beta"));
    EXPECT_TRUE((*w().mnuSubCustom)(1)->Checked());
    EXPECT_FALSE((*w().mnuSubCustom)(0)->Checked());
    expectImportedGone();
}

TEST_F(SaveScaleTest, AScaleThatCannotBeStoredChangesNoMenu)
{
    ASSERT_TRUE(openImported());
    // With an empty name there is nothing to store the scale under. The save is called directly,
    // and the imported entries must stay so that the user can try again.
    thisModule().context().NewScaleName.clear();
    const int before = refreshes();
    w().SaveImportedScale();
    EXPECT_TRUE(w().mnuFileDefined->Visible());
    EXPECT_TRUE(w().mnuFDSave->Visible());
    EXPECT_FALSE((*w().mnuSubCustom)(0)->Visible());
    EXPECT_EQ(refreshes(), before);
}

} // namespace
} // namespace tmpl::test
