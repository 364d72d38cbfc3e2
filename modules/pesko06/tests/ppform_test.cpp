// The TOFD post-processing window: the menus set from a loaded map's state,
// the printers and the paper, the read-outs, gain, settings and processing
// events, the snapshot menus and the printed point page, on a map whose
// state the test sets; and a scan recorded by the on-line map opened through
// the Reader in the window.
#include "module_pesko.h"
#include "pesko.h"
#include "ppform_pesko.h"
#include "ppinfo_pesko.h"
#include "settings_pesko.h"
#include "tfdgain_pesko.h"

#include "modulefixture.h"
#include "ppfixture.h"
#include "wizard_fixture.h"

#include <module1.h>

#include <com/picture.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/timer.h>
#include <vb/rounding.h>
#include <outside/gastrow/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <outside/tofd/classes.h>
#include <outside/tofd/tests/scans.h>
#include <outside/tofd/tests/windows.h>
#include <print/printer.h>
#include <registry/key.h>
#include <vb/beep.h>

#include <QDir>
#include <QSet>
#include <cstdlib>
#include <testsupport/hostfiles.h>

namespace pesko06 {
namespace {

// The post-processing map as far as the window reads it: every value settable.
class MenuStateMap : public QObject {
    Q_OBJECT
    Q_PROPERTY(int16_t ZoomMaxIndex MEMBER zoomMax)
    Q_PROPERTY(int16_t ZoomIndex MEMBER zoomIndex)
    Q_PROPERTY(int16_t Palette MEMBER palette)
    Q_PROPERTY(bool Rectified MEMBER rectified)
    Q_PROPERTY(bool RecoverActive MEMBER recoverActive)
    Q_PROPERTY(int16_t MeasureCount MEMBER measures)
    Q_PROPERTY(bool LateralOn MEMBER lateral)
    Q_PROPERTY(bool StraighteningOn MEMBER straightening)
    Q_PROPERTY(bool Linearized MEMBER linearized)
    Q_PROPERTY(float CurrentGainChange MEMBER gain)
    Q_PROPERTY(int16_t SnapshotTotal MEMBER snapshots)
    Q_PROPERTY(int16_t Contrast MEMBER contrast)
    Q_PROPERTY(int16_t Logic MEMBER logic)
    Q_PROPERTY(int16_t ScanStep MEMBER scanStep)
    Q_PROPERTY(com::Ref<com::IPicture> ViewMapPicture READ ViewMapPicture)
    Q_PROPERTY(com::Ref<com::IPicture> AScanPicture READ AScanPicture)
    Q_PROPERTY(int16_t ReportValueF READ reportLogic WRITE setReportLogic)
    Q_PROPERTY(int16_t ReportValueG READ reportContrast WRITE setReportContrast)
    Q_PROPERTY(float Velocity MEMBER velocity)
    Q_PROPERTY(float ProbeDelay MEMBER probeDelay)
    Q_PROPERTY(float ProbeBase MEMBER base)
    Q_PROPERTY(float TmpGainChange READ gain_ WRITE preview)
    // ---- what the report pages read
    Q_PROPERTY(int16_t ReportLength MEMBER reportLength)
    Q_PROPERTY(QString ScanLength MEMBER scanLength)
    Q_PROPERTY(int32_t InchUnits MEMBER inchUnits)
    Q_PROPERTY(QString Comments MEMBER comments)
    Q_PROPERTY(int32_t CommentCharset MEMBER commentCharset)
    Q_PROPERTY(com::Ref<com::IPicture> MapPicture READ MapPicture)
    Q_PROPERTY(com::Ref<com::IPicture> ReportValueB READ MapPicture)
    Q_PROPERTY(bool ViewStraighteningOn MEMBER viewStraightened)
    Q_PROPERTY(bool ViewLateralOn MEMBER viewLateral)
    Q_PROPERTY(float ViewVelocity MEMBER viewVelocity)
    Q_PROPERTY(float ViewBase MEMBER viewBase)
    Q_PROPERTY(float ViewProbeDelay MEMBER viewDelay)
    Q_PROPERTY(float ViewGainChange MEMBER viewGain)
    Q_PROPERTY(float AScanPosition MEMBER aScanPosition)
    Q_PROPERTY(int16_t PointCount MEMBER points)
    Q_PROPERTY(int16_t ReportValueA MEMBER snapshots)
    // ---- what a snapshot page reads, for the snapshot last selected
    Q_PROPERTY(com::Ref<com::IPicture> SnapshotValueI READ SnapshotPicture)
    Q_PROPERTY(com::Ref<com::IPicture> SnapshotValueG READ AScanPicture)
    Q_PROPERTY(float SnapshotValueH READ snapshotPosition)
    Q_PROPERTY(float SnapshotValueA MEMBER viewBase)
    Q_PROPERTY(float SnapshotValueB MEMBER viewVelocity)
    Q_PROPERTY(float SnapshotValueC MEMBER viewDelay)
    Q_PROPERTY(bool SnapshotValueE MEMBER viewLateral)
    Q_PROPERTY(bool SnapshotValueF MEMBER viewStraightened)
    Q_PROPERTY(float MapGainChange MEMBER viewGain)
    Q_PROPERTY(int16_t ReportValueE MEMBER zoomIndex)
    Q_PROPERTY(int16_t PrintPointCount MEMBER points)
    Q_PROPERTY(int16_t SnapshotValueD MEMBER points)

public:
    // ---- the commands, logged
    Q_INVOKABLE void SnapshotAdd() { log << "SnapshotAdd"; }
    // Snapshot numbers on the map's commands count from one while the menu arrays count from zero:
    // clicking item 0 of mnuSnapRestore has to arrive here as 1, and likewise for SnapshotDelete.
    Q_INVOKABLE void SnapshotRestore(int16_t n) { log << QStringLiteral("SnapshotRestore %1").arg(n); }
    Q_INVOKABLE void SnapshotDelete(int16_t n) { log << QStringLiteral("SnapshotDelete %1").arg(n); }
    Q_INVOKABLE void Refresh(int16_t n) { log << QStringLiteral("Refresh %1").arg(n); }
    Q_INVOKABLE void LinearizeOn() { log << "LinearizeOn"; }
    Q_INVOKABLE void LinearizeOff() { log << "LinearizeOff"; }
    // The commands that open a tool panel take a window handle and a place and go through panel(),
    // so the log shows whose handle came and where the panel was put. The matching Off commands
    // carry nothing and log just their name.
    Q_INVOKABLE void LateralWaveOn(int32_t h, int16_t x, int16_t y) { panel("LateralWaveOn", h, x, y); }
    Q_INVOKABLE void LateralWaveOff() { log << "LateralWaveOff"; }
    Q_INVOKABLE void StraightenOn(int32_t h, int16_t x, int16_t y) { panel("StraightenOn", h, x, y); }
    Q_INVOKABLE void StraightenOff() { log << "StraightenOff"; }
    Q_INVOKABLE void GainChangeOn(int32_t h, int16_t x, int16_t y) { panel("GainChangeOn", h, x, y); }
    Q_INVOKABLE void GainChangeOff() { log << "GainChangeOff"; }
    Q_INVOKABLE void RecoveryOn(int32_t h, int16_t x, int16_t y) { panel("RecoveryOn", h, x, y); }
    Q_INVOKABLE void RecoveryOff() { log << "RecoveryOff"; }
    Q_INVOKABLE void MarkOn(int32_t h, int16_t x, int16_t y) { panel("MarkOn", h, x, y); }
    Q_INVOKABLE void FlipHorizontal() { log << "FlipHorizontal"; }
    // The place comes by reference here, unlike in the other panel commands, and is left as it
    // came. Kind 0 logs as "MeasureStart 0" (the length item mnuMeasL); another value logs as
    // "MeasureStart 1" (the height item mnuMeasH).
    Q_INVOKABLE void MeasureStart(int32_t kind, int32_t h, int16_t& x, int16_t& y)
    {
        panel(kind == 0 ? "MeasureStart 0" : "MeasureStart 1", h, x, y);
    }
    Q_INVOKABLE void ClearLastMark() { log << "ClearLastMark"; }
    Q_INVOKABLE void ClearAllMarks() { log << "ClearAllMarks"; }
    // Logs the values in the order base, velocity, delay and leaves the properties as they were.
    // The returned flag is the test's choice through applies: true makes the window enable
    // measuring again, false makes it put the question of text 706.
    Q_INVOKABLE bool ApplySettings(float& b, float& v, float& d)
    {
        log << QStringLiteral("ApplySettings %1 %2 %3").arg(b).arg(v).arg(d);
        return applies;
    }
    // Writes one line such as "MarkOn hWnd 57 1". The handle becomes the word hWnd when it equals
    // the hWnd field and "?" otherwise, so the expected text needs no real handle; a test has to
    // copy the window's handle into the field first.
    void panel(const char* what, int32_t h, int16_t x, int16_t y)
    {
        log << QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(what)).arg(h == hWnd ? "hWnd" : "?").arg(x).arg(y);
    }
    // Reading TmpGainChange gives the stored gain, but writing it goes to preview(), which logs
    // and stores nothing. A gain dialog can therefore step as often as it likes: map.gain keeps
    // its start value and the log holds one line per preview.
    float gain_() const { return gain; }
    void preview(float db) { log << QStringLiteral("TmpGainChange %1").arg(db); }
    // ReportValueF is a second name for the field behind Logic, as ReportValueG is for the one
    // behind Contrast, so a test reads the result from one field whichever property the window
    // wrote.
    int16_t reportLogic() const { return logic; }
    void setReportLogic(int16_t v) { logic = v; }
    int16_t reportContrast() const { return contrast; }
    // A contrast the map does not know is refused.
    void setReportContrast(int16_t v)
    {
        // A refused value is dropped without a sign, so the window has to read the property back
        // to learn what holds. With refusedContrast at its initial -1 the menu values 0 to 2 pass;
        // set to 2, a write of 2 leaves contrast at, say, 1.
        if (v != refusedContrast)
            contrast = v;
    }

    // Doubles per step: option 0 gives 100, 1 gives 200 and 2 gives 400. The menu test checks the
    // middle one as "200%", and ReportValueD repeats the rule for the printed zoom.
    Q_INVOKABLE int16_t ZoomPercent(int16_t Option) const { return int16_t(100 << Option); }
    Q_INVOKABLE void InitDisplay(int16_t) {}
    // Takes an index from zero and returns text numbered from one, in two parts split by a bar:
    // index 6 gives "p7a|p7b". The bar must match language text 694, which the fixture's
    // constructor checks; the report tests then look for both parts in the cells.
    Q_INVOKABLE QString PointText(int16_t i) const { return QStringLiteral("p%1a|p%1b").arg(i + 1); }
    // Besides logging, this moves the state that SnapshotPicture() and snapshotPosition() answer
    // from. The pages pass 0 for the map itself and 1 upwards for the snapshots, so a page that
    // skipped the call would show the previous page's picture.
    Q_INVOKABLE void SelectSnapshot(int16_t& n)
    {
        log << QStringLiteral("SelectSnapshot %1").arg(n);
        selected = n;
    }
    Q_INVOKABLE int16_t ReportValueD(int16_t Option) const { return ZoomPercent(Option); }
    // Marks the points with an even index: of three points, indices 0 and 2, which the page prints
    // as points 1 and 3. The gap lets a test see that an unmarked point is left out.
    Q_INVOKABLE bool PointPrinted(int16_t i) const { return i % 2 == 0; }
    Q_INVOKABLE QString SnapshotText(int16_t i) const { return PointText(i); }
    // Each snapshot's picture is 100 px wider than the one before: a page
    // sized per snapshot would show it.
    com::Ref<com::IPicture> SnapshotPicture() const
    {
        // With snapshotWidth 200 the picture is 200 px wide before a snapshot is selected, 300 px
        // for snapshot 1 and 400 px for snapshot 2, at a constant height of 100 px.
        return com::makePicture(QImage(snapshotWidth + 100 * selected, 100, QImage::Format_RGB32));
    }
    // Snapshot 2 alone has an A-scan position; the -1 given for the others is what the pages take
    // as no A-scan, so one run over two snapshots covers both layouts.
    float snapshotPosition() const { return selected == 2 ? 4.5f : -1; }
    // The height stays at 100 px, so mapWidth alone sets the proportions: 180 px wide means 216 mm
    // at a print height of 120 mm. Tests pick the paper's orientation by this one number.
    com::Ref<com::IPicture> MapPicture() const { return com::makePicture(QImage(mapWidth, 100, QImage::Format_RGB32)); }
    com::Ref<com::IPicture> ViewMapPicture() const { return com::makePicture(QImage(150, 100, QImage::Format_RGB32)); }
    com::Ref<com::IPicture> AScanPicture() const { return com::makePicture(QImage(100, 50, QImage::Format_RGB32)); }

    // Several of these fields stand behind more than one property: snapshots feeds SnapshotTotal
    // and ReportValueA, zoomIndex feeds ZoomIndex and ReportValueE. Setting a field changes all
    // its properties together, so the menus and the report agree.
    int16_t zoomMax = 2, zoomIndex = 0, palette = 0, measures = 0, snapshots = 0, contrast = 1, logic = 0,
            scanStep = 0;
    bool rectified = false, recoverActive = false, lateral = false, straightening = false, linearized = false;
    float gain = 0, velocity = 5920, probeDelay = 2, base = 60;
    // The point count is read under three names (PointCount, PrintPointCount, SnapshotValueD), so
    // the map page and the snapshot pages get the same number.
    int16_t reportLength = 250, points = 0;
    QString scanLength = QStringLiteral("250 mm"), comments;
    int32_t inchUnits = 0, commentCharset = 0;
    int mapWidth = 100, snapshotWidth = 150;
    bool viewStraightened = false, viewLateral = false;
    // What the printed pages read, kept apart from velocity, base and probeDelay above, which the
    // settings dialog is filled from. The delays differ on purpose of the defaults (2.5 here, 2
    // there), and aScanPosition -1 means no A-scan.
    float viewVelocity = 5920, viewBase = 60, viewDelay = 2.5f, viewGain = 0, aScanPosition = -1;
    int16_t refusedContrast = -1, selected = 0;
    bool applies = true;
    int32_t hWnd = 0;
    QStringList log;
};

// The window with the stored scan's unit set by the test.
class UnitWindow : public PPForm {
public:
    // Read through fileUnit(), so a test can switch between "mm" and "in" between two read-outs
    // without loading another scan.
    QString unit = QStringLiteral("mm");

protected:
    QString fileUnit() const override { return unit; }
};

// The module started (its language library loaded), the window on its own map.
class TofdPPWindow : public tmpl::test::ModuleFixture<Inspector> {
protected:
    // Brings the window's surroundings up in the order they are needed: the language texts, then
    // the component libraries, then the printer source. The window itself is not loaded here, so a
    // test can set map, printers and registry first and then call open().
    TofdPPWindow() : ModuleFixture(peskoModule())
    {
        tmpl::LoadLanguage(peskoModule());
        EXPECT_TRUE(tmpl::test::registerComponentLibraries()); // the dialogs' spinners and buttons
        // MenuStateMap writes its point texts with a literal bar, and the printed pages split at
        // this language text. Should the text differ, the point tests would fail far from the
        // cause; this check tells it at once.
        EXPECT_EQ(lang(694), QStringLiteral("|"));
        saved = tmpl::PPWindow::printerSource();
        // The lambdas read the members when called, so a test changes the list by assigning to
        // printers or current before the next open(). They hold this, which is why the destructor
        // has to put the saved source back before the fixture is gone.
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [this] { return current; }};
    }
    ~TofdPPWindow() override
    {
        // A test may end with the window loaded, unloaded or not opened at all. Unloading comes
        // first, while the printer source, the dialog handlers and the module's context are still
        // those the window was running with.
        if (window.isLoaded())
            window.Unload();
        tmpl::PPWindow::printerSource() = saved;
        // Tests replace these handlers with lambdas that refer to their own local variables, so
        // leaving one in place would let a later test call into a finished stack frame.
        peskoModule().showGainDialog = gainDialog;
        peskoModule().showSettingsDialog = settingsDialog;
        peskoModule().resetContext();
    }
    void open()
    {
        // The map has to be in place before Load, since loading already reads it: a contrast of 2
        // set before open() is ticked once open() returns.
        window.useMap(&map);
        window.Load();
    }
    // The cast is unchecked, so the name must be that of a menu; for another control the result
    // would be used as the wrong type. Members of the menu arrays go through item() instead.
    forms::Menu* menu(const char* name) { return static_cast<forms::Menu*>(window.controlNamed(QString::fromLatin1(name))); }
    forms::ControlArray<forms::Menu>& array(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        // Finds a control array by its Name so that test tables can hold plain strings. An array
        // that is not in this list ends in the exception below, which carries the name asked for;
        // a new array has to be added here.
        for (auto* a : {window.mnuZoomOption, window.mnuTOFDLogicSet, window.mnuTOFDRangeSet, window.mnuSnapRestore,
                        window.mnuSnapDelete, window.mnuPrinters})
            if (a->Name() == n)
                return *a;
        throw std::logic_error(name);
    }
    forms::Menu* item(const char* name, int i) { return array(name)(i); }
    int items(const char* name) { return array(name).Count(); }
    QString lang(int id) { return tmpl::LangString(peskoModule().context(), id); }
    QString caption(forms::Label* l) { return l->Caption(); }
    // The prompts of the boxes shown so far in this test, oldest first. Comparing the whole list
    // also catches a box too many, while back() looks at the latest one.
    std::vector<QString> prompts()
    {
        std::vector<QString> out;
        for (const auto& b : harness.boxes().shown())
            out.push_back(b.prompt);
        return out;
    }

    forms::test::Harness harness;
    com::ClassRegistration tofdClass{tofd::kClasses[0]}, tofdppClass{tofd::kClasses[1]},
        gastrowClass{gastrow::kClasses[0]}, reportClass{tmpl::test::kFakeReportEntry};

    tmpl::PPWindow::PrinterSource saved;
    // Copies of the handlers taken while the fixture is built, before a test body can replace
    // them; the destructor puts them back.
    std::function<void(forms::Form&)> gainDialog = peskoModule().showGainDialog,
                                      settingsDialog = peskoModule().showSettingsDialog;
    // One printer that is also the current one, so a test that says nothing about printers gets
    // the print menus enabled. With an empty list the window disables them.
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}};
    QString current = QStringLiteral("Laser");
    MenuStateMap map;
    // Declared last and so destroyed first: the map it was handed, the printer list and the class
    // registrations above all outlive it. Keep new members that the window uses above this line.
    UnitWindow window;
};

// ---- menus after a load ---------------------------------------------------------------

TEST_F(TofdPPWindow, UpdateMenusZoomColoursAndMeasurements)
{
    open();
    struct {
        int16_t zoomMax;
        bool shown;
        int visibleOptions;
    } zooms[] = {{0, false, 0}, {1, true, 2}, {2, true, 3}, {5, true, 3}};
    // The menu holds three options, so the highest index is cut to what exists: zoomMax 1 shows
    // two options, 2 shows three, and 5 still three. At 0 there is nothing to choose and the whole
    // menu is hidden.
    for (const auto& z : zooms) {
        map.zoomMax = z.zoomMax;
        // Undoes what the case before hid, so that the count below comes from this UpdateMenus()
        // and not from an earlier one.
        for (int i = 0; i < 3; ++i)
            item("mnuZoomOption", i)->setVisible(true);
        window.UpdateMenus();
        EXPECT_EQ(menu("mnuZoom")->Visible(), z.shown) << z.zoomMax;
        if (!z.shown)
            continue;
        int visible = 0;
        for (int i = 0; i < 3; ++i)
            visible += item("mnuZoomOption", i)->Visible();
        EXPECT_EQ(visible, z.visibleOptions) << z.zoomMax;
        EXPECT_TRUE(item("mnuZoomOption", 0)->Checked());
        EXPECT_FALSE(item("mnuZoomOption", 1)->Checked());
        EXPECT_EQ(item("mnuZoomOption", 1)->Caption(), QStringLiteral("200%"));
    }

    map.palette = 2;
    // Ten is the full count at which no further measurement may be added, while the clearing items
    // need at least one; 10 and then 0 test both ends.
    map.measures = 10;
    window.UpdateMenus();
    EXPECT_TRUE(menu("mnuThermal")->Checked());
    EXPECT_FALSE(menu("mnuGray")->Checked());
    EXPECT_FALSE(menu("mnuMeasAdd")->Enabled());
    EXPECT_TRUE(menu("mnuClearLast")->Enabled());
    map.measures = 0;
    window.UpdateMenus();
    EXPECT_TRUE(menu("mnuMeasAdd")->Enabled());
    EXPECT_FALSE(menu("mnuClearLast")->Enabled());
    EXPECT_FALSE(menu("mnuClearAll")->Enabled());
}

TEST_F(TofdPPWindow, UpdateMenusByLinearisationAndLoadResult)
{
    open();
    // The window learns of linearisation from the map. The four processing menus close, while
    // measuring and the linearisation menu itself stay open, so that it can be switched off again.
    map.linearized = true;
    window.UpdateMenus();
    for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain"})
        EXPECT_FALSE(menu(m)->Enabled()) << m;
    EXPECT_TRUE(menu("mnuLinOn")->Checked());
    EXPECT_TRUE(menu("mnuMeas")->Enabled());
    EXPECT_TRUE(menu("mnuLin")->Enabled());
    EXPECT_TRUE(harness.boxes().shown().empty());

    // map.linearized is still true from above, yet the checks below expect mnuLinOff ticked and
    // the processing menus enabled: this load result takes precedence over the map's own state and
    // closes measuring and linearisation.
    peskoModule().pesko().TfdLoadResult = 3;
    // No comes first, while tmrSettings is still off; run after Yes, the check that No leaves the
    // timer off would meet a timer already started.
    for (int answer : {forms::vbNo, forms::vbYes}) {
        // The reply is queued before the call because UpdateMenus() asks from within and goes on
        // with the answer at once.
        harness.boxes().answer(answer);
        const size_t before = harness.boxes().shown().size();
        window.UpdateMenus();
        ASSERT_EQ(harness.boxes().shown().size(), before + 1) << "asked once";
        const auto& box = harness.boxes().shown().back();
        EXPECT_EQ(box.prompt, lang(706));
        EXPECT_EQ(box.title, QStringLiteral("Sorvik 2005"));
        // In the flags of a VB message box the low four bits choose the buttons and the next four
        // the icon. The mask leaves the icon, so the check holds whatever buttons are asked for.
        EXPECT_EQ(box.flags & 0xF0, forms::vbQuestion);
        EXPECT_FALSE(menu("mnuMeas")->Enabled());
        EXPECT_FALSE(menu("mnuLin")->Enabled());
        for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain", "mnuMark"})
            EXPECT_TRUE(menu(m)->Enabled()) << m;
        EXPECT_TRUE(menu("mnuLinOff")->Checked());
        EXPECT_FALSE(menu("mnuLinOn")->Checked());
        EXPECT_EQ(window.tmrSettings->Enabled(), answer == forms::vbYes);
    }
}

TEST_F(TofdPPWindow, LoadTicksContrastAndLogicAndSetsCaptions)
{
    map.contrast = 2;
    map.logic = 1;
    open();
    EXPECT_TRUE(item("mnuTOFDRangeSet", 2)->Checked());
    EXPECT_FALSE(item("mnuTOFDRangeSet", 1)->Checked());
    EXPECT_TRUE(item("mnuTOFDLogicSet", 1)->Checked());
    EXPECT_FALSE(item("mnuTOFDLogicSet", 0)->Checked());
    // The form measures in twips, so 640 by 480 pixels are multiplied by the screen's own factor;
    // a fixed twip number would hold at one resolution.
    EXPECT_EQ(window.Width(), 640 * forms::Screen.TwipsPerPixelX());
    EXPECT_EQ(window.Height(), 480 * forms::Screen.TwipsPerPixelY());
    EXPECT_EQ(menu("mnuSnapAdd")->Caption(), lang(913));
    EXPECT_EQ(menu("mnuLatOn")->Caption(), lang(126));
    EXPECT_EQ(menu("mnuRecOff")->Caption(), lang(125));
    EXPECT_EQ(menu("mnuGray")->Caption(), QStringLiteral("Grayscale")) << "kept as designed";
    // The report object lives from Load to Unload. The check after Unload makes sure the window
    // lets go of it instead of keeping it until the form is destroyed.
    EXPECT_TRUE(window.m_report);
    window.Unload();
    EXPECT_FALSE(window.m_report);
}

// ---- printers and paper -------------------------------------------------------------

TEST_F(TofdPPWindow, PrintersAndThePaper)
{
    // PSize "1" is Letter. A missing value and the unknown "2" both fall back to A4, and the load
    // writes "0" into the registry in their place, which the after column checks.
    struct {
        std::optional<QString> stored;
        bool letter;
        QString after;
    } cases[] = {{QStringLiteral("2"), false, QStringLiteral("0")},
                 {std::nullopt, false, QStringLiteral("0")},
                 {QStringLiteral("1"), true, QStringLiteral("1")}};
    for (const auto& c : cases) {
        // Clears what the case before wrote back. Without it the case with no stored value would
        // find the "0" left by the first and test nothing of its own.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        if (c.stored)
            key.writeString(u"PSize", *c.stored);
        open();
        EXPECT_EQ(menu("mnuLetter")->Checked(), c.letter);
        EXPECT_EQ(menu("mnuA4")->Checked(), !c.letter);
        // Opened afresh, so it reads what the registry holds after the load and not what the key
        // object above wrote.
        EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize"), c.after);
        window.Unload();
    }

    printers = {{QStringLiteral("A"), {}, {}}, {QStringLiteral("B"), {}, {}}, {QStringLiteral("C"), {}, {}}};
    current = QStringLiteral("B");
    // The window fills mnuPrinters while loading, so the new list takes a fresh load to show:
    // three items in list order, with "B" ticked at index 1.
    open();
    EXPECT_EQ(items("mnuPrinters"), 3);
    EXPECT_TRUE(item("mnuPrinters", 1)->Checked());
    EXPECT_FALSE(item("mnuPrinters", 0)->Checked());
    EXPECT_EQ(item("mnuPrinters", 2)->Caption(), QStringLiteral("C"));
    window.Unload();

    // current still says "B", but the list decides: with no printer the print menus are disabled
    // and neither paper size is ticked.
    printers.clear();
    open();
    for (const char* m : {"mnuPrintTo", "mnuPrintGraphics", "mnuPrintAll"})
        EXPECT_FALSE(menu(m)->Enabled()) << m;
    EXPECT_FALSE(menu("mnuA4")->Checked());
    EXPECT_FALSE(menu("mnuLetter")->Checked());
}

// ---- read-outs -------------------------------------------------------------------------

TEST_F(TofdPPWindow, HeightAndLengthReadouts)
{
    open();
    const QString mu = QStringLiteral(" \u00b5s");
    struct Case {
        bool inches;
        bool linearized;
        float t1, d1, t2, d2;
        QString hT, h, dT, d;
    };
    // A negative time or depth means no value. No first point clears all four labels; a first
    // point without depth gives texts 730 and 732 in place of numbers, while the times still show
    // 4.5 - 2 = 2.5. Depth differences have one decimal in mm (5.25 - 3 gives 2.3) and two in
    // inches (0.75 - 0.5 gives 0.25).
    const Case cases[] = {
        {false, false, -1, 3, -1, 5, "", "", "", ""},
        {false, false, 2, -1, 4.5f, 6, "t = 2.0" + mu, lang(730), lang(731) + "2.5" + mu, lang(732)},
        {false, false, 2, 3, 4, 5.25f, "t = 2.0" + mu, lang(523) + "3.0 mm", lang(731) + "2.0" + mu,
         lang(703) + "2.3 mm"},
        {true, false, 2, 0.5f, 4, 0.75f, "-", lang(523) + "0.5 in", "-", lang(703) + "0.25 in"},
        {false, true, 2, 3, 4, 5, "-", lang(523) + "3.0 mm", "-", lang(703) + "2.0 mm"},
    };
    for (const Case& c : cases) {
        window.unit = c.inches ? QStringLiteral("in") : QStringLiteral("mm");
        map.linearized = c.linearized;
        // A dash marks a label the read-out did not touch, as opposed to one it cleared to empty.
        // The time labels keep the dash for an inch scan and for a linearised map; the first case
        // empties them.
        for (forms::Label* l : {window.lblHMeasT, window.lblHMeas, window.lblDHMeasT, window.lblDHMeas})
            l->setCaption(QStringLiteral("-"));
        window.ctrlTOFD_HeightReadout(12, c.t1, c.d1, c.t2, c.d2);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.inches).arg(c.linearized).arg(c.t1).toStdString());
        EXPECT_EQ(caption(window.lblLength), lang(304) + (c.inches ? "12.0 in" : "12.0 mm"));
        EXPECT_EQ(caption(window.lblHMeasT), c.hT);
        EXPECT_EQ(caption(window.lblHMeas), c.h);
        EXPECT_EQ(caption(window.lblDHMeasT), c.dT);
        EXPECT_EQ(caption(window.lblDHMeas), c.d);
    }

    window.unit = QStringLiteral("mm");
    // The same marker as above: with a second position of -1 the difference label must keep it.
    // With 32.5 after 10 it is written as 22.5 mm.
    window.lblDLMeas->setCaption(QStringLiteral("-"));
    window.ctrlTOFD_LengthReadout(10, -1);
    EXPECT_EQ(caption(window.lblLMeas), lang(304) + "10.0 mm");
    EXPECT_EQ(caption(window.lblDLMeas), QStringLiteral("-"));
    window.ctrlTOFD_LengthReadout(10, 32.5f);
    EXPECT_EQ(caption(window.lblDLMeas), lang(704) + "22.5 mm");

    int32_t hWnd = 0;
    int16_t x = 0, y = 0;
    // The map asks where its panel goes and the window answers through the three references, so
    // they start at values the answer must replace. The event also shows lblLength and ticks
    // mnuRecOn.
    window.ctrlTOFD_RecoverWindowPlace(hWnd, x, y);
    EXPECT_EQ(hWnd, window.hWnd());
    // Centres a panel 202 wide under lblLength: with a width of 302 and a left edge at 0, x is
    // (302 - 202) / 2 + 0 = 50. The y value is the label's lower edge, so the panel does not cover
    // the read-out.
    EXPECT_EQ(x, int16_t(vb::Round((window.lblLength->Width() - 202) / 2 + window.lblLength->Left())));
    EXPECT_EQ(y, int16_t(window.lblLength->Top() + window.lblLength->Height()));
    EXPECT_TRUE(window.lblLength->Visible());
    EXPECT_TRUE(menu("mnuRecOn")->Checked());
    window.ctrlTOFD_ToolWindowPlace(hWnd, x, y);
    EXPECT_EQ(y, 1);
    window.ctrlTOFD_RecoverEnded();
    EXPECT_FALSE(window.lblLength->Visible());
    EXPECT_TRUE(menu("mnuRecOff")->Checked());
}

// ---- gain, settings, processing --------------------------------------------------------

TEST_F(TofdPPWindow, GainSettingsAndProcessing)
{
    open();
    // Either side of the point where the gain, taken to a tenth of a dB, stops being zero: 0.04
    // counts as no change, 0.06 as a change of 0.1.
    map.gain = 0.04f;
    window.ctrlTOFD_GainChanged();
    EXPECT_TRUE(menu("mnuCGOff")->Checked());
    map.gain = 0.06f;
    window.ctrlTOFD_GainChanged();
    EXPECT_TRUE(menu("mnuCGOn")->Checked());

    float newGain = 0;
    // Without a handler no dialog can open, and the request still has to be answered: the
    // reference receives the cancel value, since an unchanged 0 would read as a chosen gain.
    peskoModule().showGainDialog = nullptr;
    window.ctrlTOFD_GainChangeRequest(newGain);
    EXPECT_EQ(newGain, tofd::kGainCancelled) << "no dialog: cancelled";
    QObject* target = nullptr;
    float start = 0;
    // Stands in for the dialog, which talks to the window through the module's context: it finds
    // the map and the start value there and leaves its result in TfdGainValue. The start is the
    // map's 0.06 already rounded to 0.1, and the target is cleared again once the dialog is done.
    peskoModule().showGainDialog = [&](forms::Form&) {
        target = peskoModule().pesko().TfdGainTarget;
        start = peskoModule().pesko().TfdGainValue;
        peskoModule().pesko().TfdGainValue = -2.5f;
    };
    window.ctrlTOFD_GainChangeRequest(newGain);
    EXPECT_EQ(newGain, -2.5f);
    EXPECT_EQ(target, &map);
    EXPECT_FLOAT_EQ(start, 0.1f);
    EXPECT_EQ(peskoModule().pesko().TfdGainTarget, nullptr);

    harness.boxes().answer(forms::vbOK);
    menu("mnuMeas")->setEnabled(true);
    // Enabled by hand first, so that the check after result 2 shows the menu left alone: that
    // result brings up a message and changes no menu.
    window.ctrlTOFD_SettingsChecked(2);
    EXPECT_EQ(prompts(), std::vector<QString>{lang(733)});
    EXPECT_TRUE(menu("mnuMeas")->Enabled());
    window.ctrlTOFD_SettingsChecked(0);
    EXPECT_TRUE(menu("mnuLin")->Enabled());
    // Result 1 asks the same question as the load (text 706), so an answer must be waiting; Yes
    // starts the settings timer.
    harness.boxes().answer(forms::vbYes);
    window.ctrlTOFD_SettingsChecked(1);
    EXPECT_FALSE(menu("mnuLin")->Enabled());
    EXPECT_EQ(prompts().back(), lang(706));
    EXPECT_TRUE(window.tmrSettings->Enabled());

    // Counted here because the boxes of the steps above stay in the list; comparing with this
    // number shows that the next events ask nothing.
    const size_t asked = harness.boxes().shown().size();
    // The zoom tick is set from the map during the event, so item 1 must be ticked afterwards
    // although no zoom item was clicked.
    map.zoomIndex = 1;
    window.ctrlTOFD_ProcessingChanged(true, true, false, false);
    EXPECT_EQ(harness.boxes().shown().size(), asked) << "linearised: nothing asked";
    EXPECT_TRUE(menu("mnuLinOn")->Checked());
    EXPECT_TRUE(menu("mnuStraightOn")->Checked());
    EXPECT_TRUE(menu("mnuLatOff")->Checked());
    EXPECT_FALSE(menu("mnuGain")->Enabled());
    EXPECT_TRUE(item("mnuZoomOption", 1)->Checked());
    EXPECT_FALSE(item("mnuZoomOption", 0)->Checked());
    EXPECT_FALSE(menu("mnuZoom")->Enabled());
    // With linearisation off and just the last flag set, measuring and Zoom come back, again with
    // no question.
    window.ctrlTOFD_ProcessingChanged(false, false, false, true);
    EXPECT_TRUE(menu("mnuMeas")->Enabled());
    EXPECT_TRUE(menu("mnuZoom")->Enabled());
    EXPECT_EQ(harness.boxes().shown().size(), asked);

    harness.boxes().answer(forms::vbOK);
    window.ctrlTOFD_WarningRaised();
    EXPECT_EQ(prompts().back(), lang(727));
    EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2005"));
}

// ---- snapshots -------------------------------------------------------------------------

TEST_F(TofdPPWindow, SnapshotMenusFollowTheCount)
{
    open();
    // The event carries no number: the window asks the map for the count. The field therefore has
    // to be set before the event is raised.
    auto changed = [&](int16_t n) {
        map.snapshots = n;
        window.ctrlTOFD_SnapshotsChanged();
    };
    // Grows the two arrays one item at a time up to ten, where adding stops. The steps down to 9
    // and 0 and the jump to 2 then check that the menus follow the count itself and not a
    // difference of one.
    for (int16_t n = 1; n <= 10; ++n) {
        changed(n);
        EXPECT_EQ(items("mnuSnapRestore"), n);
        EXPECT_EQ(items("mnuSnapDelete"), n);
        EXPECT_EQ(menu("mnuSnapAdd")->Enabled(), n < 10) << n;
    }
    EXPECT_EQ(item("mnuSnapRestore", 0)->Caption(), QStringLiteral("Snapshot 1"));
    EXPECT_EQ(item("mnuSnapDelete", 9)->Caption(), lang(696) + QStringLiteral("10"));
    EXPECT_TRUE(menu("mnuPrintAll")->Visible());
    changed(9);
    EXPECT_EQ(items("mnuSnapRestore"), 9);
    EXPECT_TRUE(menu("mnuSnapAdd")->Enabled());
    changed(0);
    EXPECT_FALSE(menu("mnuRestoreSnap")->Visible());
    EXPECT_FALSE(menu("mnuDelSnap")->Visible());
    EXPECT_FALSE(menu("mnuPrintAll")->Visible());
    EXPECT_TRUE(menu("mnuSnapAdd")->Enabled());
    changed(2); // two in one step
    EXPECT_EQ(items("mnuSnapRestore"), 2);
    EXPECT_TRUE(menu("mnuRestoreSnap")->Visible());
}

// ---- the printed point page --------------------------------------------------------------

TEST_F(TofdPPWindow, ThePointPage)
{
    open();
    const QString sep = lang(694);
    ASSERT_FALSE(sep.isEmpty());
    // The scope gathers what is printed while it exists, so the lines are taken before it closes.
    // The index 2 passed here counts from zero and prints as "Point 3:".
    auto printed = [&](const QString& text, float position) {
        print::RecordingScope scope;
        window.ctrlTOFD_PrintPoint(2, text, position);
        return scope.lines();
    };
    // Counts lines that contain the text, not occurrences: two matches in one line count once.
    auto count = [](const QStringList& lines, const QString& what) {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(what);
        return n;
    };
    QStringList lines = printed(QStringLiteral("a") + sep + QStringLiteral("b"), 12);
    EXPECT_EQ(count(lines, QStringLiteral("Point 3:")), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(count(lines, QStringLiteral("\"") + lang(698) + QStringLiteral("\" Arial 20 bold")), 1);
    EXPECT_EQ(count(lines, QStringLiteral("\"a\"")), 1);
    EXPECT_EQ(count(lines, QStringLiteral("\"b\"")), 1);
    EXPECT_EQ(count(lines, lang(304) + QStringLiteral("12.0")), 1);
    EXPECT_GE(count(lines, QStringLiteral("Picture ")), 2) << lines.join(u'\n').toStdString();
    // Kept as a reference: the number of pictures on the page is not fixed here, just that a page
    // without a position has one fewer, the A-scan.
    const int withPosition = count(lines, QStringLiteral("Picture "));

    lines = printed(QStringLiteral("one line"), -1);
    EXPECT_EQ(count(lines, QStringLiteral("one line")), 1);
    EXPECT_EQ(count(lines, lang(304)), 0);
    EXPECT_EQ(count(lines, QStringLiteral("Picture ")), withPosition - 1) << "no A-scan";

    // The printer list is asked at the moment of printing, so emptying it after the load is enough
    // to leave the recording empty.
    printers.clear();
    EXPECT_TRUE(printed(QStringLiteral("x"), 1).isEmpty());
}

// ---- commands --------------------------------------------------------------------------

TEST_F(TofdPPWindow, CommandsCallTheMapAndSetTheirMenus)
{
    open();
    // The expected places below are worked out from the labels' positions, which are settled when
    // the window is shown; taken earlier they would differ from those in the calls.
    window.Show(); // laid out
    // panel() compares with this field; left at 0 it would log "?" for the right handle.
    map.hWnd = window.hWnd();
    forms::Control& mapWindow = *window.controlNamed(QStringLiteral("ctrlTOFD"));
    EXPECT_EQ(mapWindow.Left(), window.ScaleWidth() - 1 - mapWindow.Width());
    EXPECT_EQ(window.Label1->Width(), mapWindow.Left());
    EXPECT_EQ(window.lblLength->Width(), mapWindow.Left() - 2);
    EXPECT_EQ(window.lblDLMeas->Left(), window.lblLMeas->Left() + window.lblLMeas->Width());
    EXPECT_EQ(window.lblHMeasT->Top(), window.lblHMeas->Top() + window.lblHMeas->Height());
    // The common part of the expected calls: the word hWnd and the x that centres a 202 wide panel
    // under lblLength. The calls differ in the y that follows: 1, the lower edge of lblLength, or
    // that of the height label.
    const QString anchor = QStringLiteral("hWnd %1").arg(int(vb::Round((window.lblLength->Width() - 202) / 2
                                                                      + window.lblLength->Left())));
    const int below = int(vb::Round(window.lblLength->Top() + window.lblLength->Height()));
    const int lengthY = int(vb::Round(window.lblLMeas->Top() + window.lblLMeas->Height()));
    // Makes mnuMeasH take its linearised path: the panel goes right under lblHMeas and lblHMeasT
    // stays hidden, as checked after the loop.
    map.linearized = true;
    const int heightY = int(vb::Round(window.lblHMeas->Top() + window.lblHMeas->Height()));
    struct {
        const char* item;
        int index; // -1: not an array item
        QString call;
    } cases[] = {
        {"mnuSnapAdd", -1, "SnapshotAdd"},
        {"mnuSnapRestore", 0, "SnapshotRestore 1"},
        {"mnuSnapDelete", 0, "SnapshotDelete 1"},
        {"mnuMark", -1, "MarkOn " + anchor + " 1"},
        {"mnuLatOn", -1, "LateralWaveOn " + anchor + " 1"},
        {"mnuStraightOn", -1, "StraightenOn " + anchor + " 1"},
        {"mnuCGOn", -1, "GainChangeOn " + anchor + QStringLiteral(" %1").arg(below)},
        {"mnuCGOff", -1, "GainChangeOff"},
        {"mnuRecOn", -1, "RecoveryOn " + anchor + QStringLiteral(" %1").arg(below)},
        {"mnuRecOff", -1, "RecoveryOff"},
        {"mnuMeasL", -1, QStringLiteral("MeasureStart 0 hWnd %1 %2").arg(int(window.lblLMeas->Left())).arg(lengthY)},
        {"mnuMeasH", -1, "MeasureStart 1 " + anchor + QStringLiteral(" %1").arg(heightY)},
        {"mnuClearLast", -1, "ClearLastMark"},
        {"mnuClearAll", -1, "ClearAllMarks"},
        {"mnuLinOn", -1, "LinearizeOn"},
        {"mnuLinOff", -1, "LinearizeOff"},
        {"mnuFlip", -1, "FlipHorizontal"},
        {"mnuLatOff", -1, ""},      // not on: nothing
        {"mnuStraightOff", -1, ""}, // not on: nothing
    };
    for (const auto& c : cases) {
        map.log.clear();
        forms::Menu* m = c.index < 0 ? menu(c.item) : item(c.item, c.index);
        m->click();
        EXPECT_EQ(map.log, c.call.isEmpty() ? QStringList{} : QStringList{c.call}) << c.item;
    }
    EXPECT_TRUE(window.lblLength->Visible());
    EXPECT_TRUE(window.lblHMeas->Visible());
    EXPECT_FALSE(window.lblHMeasT->Visible()) << "linearised: no time labels";

    map.lateral = map.straightening = true;
    map.log.clear();
    menu("mnuLatOn")->click();
    menu("mnuStraightOn")->click();
    EXPECT_TRUE(map.log.isEmpty()) << "already on";
    menu("mnuLatOff")->click();
    menu("mnuStraightOff")->click();
    EXPECT_EQ(map.log, (QStringList{"LateralWaveOff", "StraightenOff"}));

    menu("mnuThermal")->click();
    EXPECT_EQ(map.palette, 1);
    EXPECT_TRUE(menu("mnuThermal")->Checked());
    menu("mnuGray")->click();
    EXPECT_EQ(map.palette, 0);
    EXPECT_FALSE(menu("mnuThermal")->Checked());
    menu("mnuRectify")->click();
    EXPECT_TRUE(map.rectified);
    EXPECT_TRUE(menu("mnuRectify")->Checked());
    item("mnuZoomOption", 2)->click();
    EXPECT_EQ(map.zoomIndex, 2);
    EXPECT_TRUE(item("mnuZoomOption", 2)->Checked());
    EXPECT_FALSE(item("mnuZoomOption", 0)->Checked());
}

TEST_F(TofdPPWindow, ContrastLogicLinearisationAndFlip)
{
    open();
    // The window writes 2, the map keeps 1, and the tick has to go to 1. A window that ticked the
    // item clicked, without reading the value back, would fail here.
    map.refusedContrast = 2;
    map.contrast = 1;
    item("mnuTOFDRangeSet", 2)->click();
    EXPECT_TRUE(item("mnuTOFDRangeSet", 1)->Checked()) << "the map's own contrast";
    EXPECT_FALSE(item("mnuTOFDRangeSet", 2)->Checked());
    item("mnuTOFDRangeSet", 0)->click();
    EXPECT_TRUE(item("mnuTOFDRangeSet", 0)->Checked());
    // The redraw has to come after the new contrast is set, or the map would be drawn with the old
    // one; so it is the last call in the log.
    EXPECT_EQ(map.log.last(), QStringLiteral("Refresh 1"));

    // The second 0 clicks an item that is already ticked: it must stay ticked, as one of a set
    // does, and not toggle off.
    for (int i : {1, 0, 0}) {
        item("mnuTOFDLogicSet", i)->click();
        EXPECT_TRUE(item("mnuTOFDLogicSet", i)->Checked());
        EXPECT_FALSE(item("mnuTOFDLogicSet", 1 - i)->Checked());
        EXPECT_EQ(map.logic, i);
    }

    menu("mnuLinOn")->click();
    for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain", "mnuMark", "mnuZoom"})
        EXPECT_FALSE(menu(m)->Enabled()) << m;
    EXPECT_TRUE(menu("mnuLinOn")->Checked());
    // Flipping ends linearisation too: the menus that mnuLinOn closed open again, mnuLinOff and
    // mnuLatOff are ticked and the zoom tick returns to item 0.
    menu("mnuFlip")->click();
    for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain", "mnuMark", "mnuZoom"})
        EXPECT_TRUE(menu(m)->Enabled()) << m;
    EXPECT_TRUE(menu("mnuLinOff")->Checked());
    EXPECT_TRUE(menu("mnuLatOff")->Checked());
    EXPECT_TRUE(item("mnuZoomOption", 0)->Checked());

    // With Zoom hidden neither touches it.
    menu("mnuZoom")->setVisible(false);
    // Each state is chosen against what the command would do to a visible menu: enabled before
    // mnuLinOn, which disables Zoom, and disabled before mnuFlip, which enables it. A command that
    // ignored the hidden state would change it.
    menu("mnuZoom")->setEnabled(true);
    menu("mnuLinOn")->click();
    EXPECT_TRUE(menu("mnuZoom")->Enabled());
    menu("mnuZoom")->setEnabled(false);
    menu("mnuFlip")->click();
    EXPECT_FALSE(menu("mnuZoom")->Enabled());
}

TEST_F(TofdPPWindow, TheSettingsTimerHandsChangedValuesToTheMap)
{
    open();
    int opened = 0;
    std::function<void()> answer;
    // These checks run at each opening. The 3000 and the result 0 left by one round must not show
    // in the next: the window has to fill the context from the map again and set the result back
    // to 2, which means cancelled, before the dialog opens.
    peskoModule().showSettingsDialog = [&](forms::Form&) {
        ++opened;
        auto& ctx = peskoModule().pesko();
        EXPECT_EQ(ctx.TfdSettingsVelocity, 5920.0f);
        EXPECT_EQ(ctx.TfdSettingsBase, 60.0f);
        EXPECT_EQ(ctx.TfdSettingsResult, 2);
        if (answer)
            answer();
    };
    menu("mnuChangeParams")->click();
    // The menu item just starts a timer of 50 ms; the dialog opens when it fires, so the clock is
    // moved a little beyond that before looking.
    forms::test::advance(60);
    EXPECT_EQ(opened, 1) << "cancelled";
    EXPECT_TRUE(map.log.filter(QStringLiteral("ApplySettings")).isEmpty());

    // OK with untouched values. The map is not asked to apply them, so a scan is not processed
    // again for nothing.
    answer = [] { peskoModule().pesko().TfdSettingsResult = 0; };
    menu("mnuChangeParams")->click();
    forms::test::advance(60);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(map.log.filter(QStringLiteral("ApplySettings")).isEmpty()) << "OK unchanged";
    EXPECT_TRUE(harness.boxes().shown().empty());

    answer = [] {
        peskoModule().pesko().TfdSettingsResult = 0;
        peskoModule().pesko().TfdSettingsVelocity = 3000;
    };
    map.applies = true;
    // Closed by hand first, so that finding it enabled shows the window did it when the map
    // accepted the values.
    menu("mnuMeas")->setEnabled(false);
    menu("mnuChangeParams")->click();
    forms::test::advance(60);
    // Order of the arguments: base 60, the new velocity 3000, delay 2. The base and delay are sent
    // along although they did not change.
    EXPECT_EQ(map.log.filter(QStringLiteral("ApplySettings")), QStringList{"ApplySettings 60 3000 2"});
    EXPECT_TRUE(menu("mnuMeas")->Enabled());

    // The map now turns the values down. The window closes measuring and linearisation and asks;
    // Yes, queued here, starts the timer once more, which leads to the fifth opening below.
    map.applies = false;
    harness.boxes().answer(forms::vbYes);
    menu("mnuChangeParams")->click();
    forms::test::advance(60);
    EXPECT_EQ(opened, 4);
    EXPECT_FALSE(menu("mnuMeas")->Enabled());
    EXPECT_FALSE(menu("mnuLin")->Enabled());
    EXPECT_TRUE(menu("mnuLinOff")->Checked());
    for (const char* m : {"mnuLat", "mnuStraight", "mnuRecover", "mnuGain", "mnuMark"})
        EXPECT_TRUE(menu(m)->Enabled()) << m;
    ASSERT_EQ(prompts(), std::vector<QString>{lang(706)});
    // Makes the next opening a cancelled one. With the old answer the refused values would be sent
    // again and a question asked with no reply waiting.
    answer = nullptr;
    forms::test::advance(60);
    EXPECT_EQ(opened, 5) << "Yes opens the dialog again 50 ms later";
}

// ---- the gain dialog ------------------------------------------------------------------

TEST_F(TofdPPWindow, TheGainDialogStepsShowsAndPreviews)
{
    open();
    struct Case {
        float start;
        std::vector<int> steps; // +1 up, -1 down
        bool ok;                // Enter, else Escape
        float result;
        QString shown; // after the steps
        int previews;
    };
    // Steps of 0.1 dB, held within 6 either way. A step at the limit changes nothing but still
    // previews, so 5.9 stepped up twice ends at 6 with two previews. A start of 7.3 from beyond
    // the limit is not pulled back: up leaves it, down gives 7.2. Escape returns 12 and discards
    // the steps.
    const Case cases[] = {
        {0, {}, true, 0, "0.0 dB", 0},
        {0, {1}, true, 0.1f, "+0.1 dB", 1},
        {5.9f, {1}, true, 6, "+6.0 dB", 1},
        {5.9f, {1, 1}, true, 6, "+6.0 dB", 2},
        {-6, {-1}, true, -6, "-6.0 dB", 1},
        {-6, {-1, 1}, true, -5.9f, "-5.9 dB", 2},
        {7.3f, {1}, true, 7.3f, "+7.3 dB", 1},
        {7.3f, {1, -1}, true, 7.2f, "+7.2 dB", 2},
        {0, {1, 1, 1}, true, 0.3f, "+0.3 dB", 3},
        {0, {1, 1}, false, 12, "+0.2 dB", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.start).arg(c.steps.size()).toStdString());
        map.gain = c.start;
        map.log.clear();
        QString shown;
        // Registered before the request because the call below does not return until the dialog
        // closes; the lambda runs while the dialog is open, works it and has to close it.
        harness.whenModal([&](forms::Form& f) {
            auto& d = static_cast<frmTfdGain&>(f);
            for (int st : c.steps)
                st > 0 ? d.ISpin1_ValueUp() : d.ISpin1_ValueDown();
            shown = d.shownText();
            forms::test::click(c.ok ? *d.Command3 : *d.Command4);
        });
        float result = 0;
        window.ctrlTOFD_GainChangeRequest(result);
        EXPECT_EQ(harness.modalPending(), 0u);
        EXPECT_EQ(result, c.result);
        // Compared with itself, and so not checked, when language text 656 is empty; otherwise the
        // text must match, with a plus sign for a gain above zero.
        EXPECT_EQ(shown, lang(656).isEmpty() ? shown : c.shown);
        EXPECT_EQ(map.log.filter(QStringLiteral("TmpGainChange")).size(), c.previews);
    }

    // No target: the value steps, nothing is previewed.
    peskoModule().pesko().TfdGainValue = 1;
    // The request above has cleared the target in the context, so a dialog loaded directly has no
    // map to preview on.
    map.log.clear();
    frmTfdGain dialog;
    dialog.Load();
    dialog.ISpin1_ValueUp();
    EXPECT_FLOAT_EQ(peskoModule().pesko().TfdGainValue, 1.1f);
    EXPECT_TRUE(map.log.isEmpty());
    dialog.Unload();
}

// ---- the settings dialog -----------------------------------------------------------------

TEST_F(TofdPPWindow, TheSettingsDialogStepsWithinTheLimits)
{
    using R = frmSettings::Row;
    Pesko06Context& ctx = peskoModule().pesko();
    struct Case {
        const char* what;
        bool inches;
        R row;
        float start;
        int16_t index; // -1: as left by the case before
        bool up;
        float after;
        bool beeps;
    };
    // The limits by example: velocity 300 to 20000, base at most 500, delay 0 to 70. A step that
    // would cross a limit stops on it without a sound (19990 up gives 20000); a beep comes when
    // the value already stands there. A value below the minimum goes to 300 on a step down but up
    // by one plain step to 260.
    const Case cases[] = {
        {"velocity at the maximum", false, R::Velocity, 20000, 0, true, 20000, true},
        {"velocity capped", false, R::Velocity, 19990, 5, true, 20000, false},
        {"delay at 0", false, R::Delay, 0, 0, false, 0, true},
        {"delay to 0", false, R::Delay, 0.005f, 0, false, 0, false},
        {"delay at 70", false, R::Delay, 70, 0, true, 70, true},
        {"below the minimum, down", false, R::Velocity, 250, 3, false, 300, false},
        {"below the minimum, up", false, R::Velocity, 250, 3, true, 260, false},
        {"base above the maximum", false, R::Base, 600, 0, true, 500, false},
        {"inch velocity", true, R::Velocity, 100, 0, true, 100.1f, false},
        {"inch base", true, R::Base, 2, 0, false, 1.99f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The context holds the unit flag as a VB Boolean, where True is -1.
        ctx.TfdInchUnits = c.inches ? -1 : 0;
        ctx.TfdSettingsVelocity = c.row == R::Velocity ? c.start : 5000;
        ctx.TfdSettingsBase = c.row == R::Base ? c.start : 60;
        ctx.TfdSettingsProbeDelay = c.row == R::Delay ? c.start : 2;
        // All three rows get the same index, though one row is stepped per case. The dialog reads
        // the context in Load, so these assignments must come before it, and each case needs a
        // dialog of its own.
        ctx.TfdVelocityStepIndex = ctx.TfdBaseStepIndex = ctx.TfdDelayStepIndex = c.index;
        frmSettings d;
        d.Load();
        // The counter runs on through the whole process, so the difference is what tells this
        // step's beeps.
        const int64_t beeps = vb::BeepCount();
        d.stepValue(c.row, c.up);
        EXPECT_FLOAT_EQ(d.value(c.row), c.after);
        EXPECT_EQ(vb::BeepCount() - beeps, c.beeps ? 1 : 0);
        d.Unload();
    }

    // Steps: the first opening, the cycle, the reset for the unit.
    ctx.TfdVelocityStepIndex = ctx.TfdBaseStepIndex = ctx.TfdDelayStepIndex = 0;
    // Index 0 is the finest step, and its size depends on the unit: velocity goes by 1 in metric
    // and 0.1 in inch units, base by 1 and 0.01; the delay keeps 0.01 in both.
    for (bool inches : {false, true}) {
        ctx.TfdInchUnits = inches ? -1 : 0;
        frmSettings d;
        d.Load();
        EXPECT_FLOAT_EQ(d.stepOf(R::Velocity), inches ? 0.1f : 1);
        EXPECT_FLOAT_EQ(d.stepOf(R::Base), inches ? 0.01f : 1);
        EXPECT_FLOAT_EQ(d.stepOf(R::Delay), 0.01f);
        EXPECT_EQ(d.rows[R::Velocity].caption->Caption(), lang(inches ? 804 : 802));
        d.Unload();
    }
    ctx.TfdInchUnits = 0;
    // The last index, with step 1000. The click on the step button must wrap to the first step, 1,
    // and not run past the end of the table.
    ctx.TfdVelocityStepIndex = 9;
    {
        frmSettings d;
        d.Load();
        EXPECT_FLOAT_EQ(d.stepOf(R::Velocity), 1000);
        EXPECT_EQ(d.rows[R::Velocity].stepLabel->Caption(), QStringLiteral("1000"));
        forms::test::click(*d.rows[R::Velocity].stepButton);
        EXPECT_FLOAT_EQ(d.stepOf(R::Velocity), 1);
        d.Unload();
    }
    ctx.TfdVelocityStepIndex = 9;
    // Index 9 does not carry over to inch units: Load has to bring it back to 3, where the step is
    // 1, and write that into the context so that the next opening starts from it.
    ctx.TfdInchUnits = -1;
    {
        frmSettings d;
        d.Load();
        EXPECT_EQ(ctx.TfdVelocityStepIndex, 3);
        EXPECT_FLOAT_EQ(d.stepOf(R::Velocity), 1);
        d.Unload();
    }
}

TEST_F(TofdPPWindow, TheSettingsDialogOkAndCancel)
{
    Pesko06Context& ctx = peskoModule().pesko();
    ctx.TfdSettingsVelocity = 5920;
    ctx.TfdSettingsBase = 60;
    ctx.TfdSettingsProbeDelay = 2;
    // The value that stands for cancelled. Escape leaves it as it is, so the caller must set it
    // before the dialog opens; OK replaces it with 0.
    ctx.TfdSettingsResult = 2;
    harness.whenModal([](forms::Form& f) {
        auto& d = static_cast<frmSettings&>(f);
        // Two values are changed before Escape. The dialog keeps them to itself until OK, so the
        // context must still hold 5920 and 60 afterwards.
        d.stepValue(frmSettings::Velocity, true);
        d.stepValue(frmSettings::Base, false);
        forms::test::click(*d.Command14); // Escape
    });
    ShowSettingsDialog(window);
    EXPECT_EQ(ctx.TfdSettingsResult, 2);
    EXPECT_EQ(ctx.TfdSettingsVelocity, 5920.0f);
    EXPECT_EQ(ctx.TfdSettingsBase, 60.0f);

    harness.whenModal([](forms::Form& f) { static_cast<frmSettings&>(f).Command3_Click(); });
    ShowSettingsDialog(window);
    EXPECT_EQ(ctx.TfdSettingsResult, 0);
    EXPECT_EQ(ctx.TfdSettingsVelocity, 5920.0f);
    EXPECT_EQ(ctx.TfdSettingsProbeDelay, 2.0f);

    harness.whenModal([](forms::Form& f) {
        auto& d = static_cast<frmSettings&>(f);
        // One step of 0.01 on 2. Accepted by OK, it reaches the context as 2.01, while the case
        // before shows that OK without steps writes back the same numbers.
        d.stepValue(frmSettings::Delay, true);
        EXPECT_EQ(d.valueText(frmSettings::Delay), QStringLiteral("2.01"));
        d.Command3_Click();
    });
    ShowSettingsDialog(window);
    EXPECT_EQ(ctx.TfdSettingsResult, 0);
    EXPECT_FLOAT_EQ(ctx.TfdSettingsProbeDelay, 2.01f);
    EXPECT_EQ(harness.modalPending(), 0u);
}

// As the operator sees it: the hidden Escape button out of sight, the rows
// framed in green, and a row's
// caption and step labels white while its value box, spinner or step button has
// the focus, yellow again once the focus leaves the row.
TEST_F(TofdPPWindow, TheSettingsDialogShowsItsRowsAndHighlightsTheOneInFocus)
{
    Pesko06Context& ctx = peskoModule().pesko();
    ctx.TfdSettingsVelocity = 5920;
    ctx.TfdSettingsBase = 60;
    ctx.TfdSettingsProbeDelay = 2;
    harness.whenModal([&](forms::Form& f) {
        auto& d = static_cast<frmSettings&>(f);
        // Lets the pending layout and painting finish; a grab taken before would show a form not
        // yet drawn.
        forms::DoEvents();
        const QImage shown = d.client()->grab().toImage();
        // For looking at the dialog by eye: the picture is saved when the variable names a folder,
        // and the checks below are the same with or without it.
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            shown.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("pesko06-settings.png")));
        const QRect escape = d.Command14->widget()->geometry();
        EXPECT_FALSE(escape.intersects(d.client()->rect())) << "the Escape button is out of sight";
        // Every row's caption label shows: mostly its navy around the caption's text.
        for (const auto& row : d.rows) {
            // Counts the pixels of exactly the label's navy background. More than six tenths of
            // the area must have it, which leaves room for the caption's letters but fails when
            // another control lies over the label.
            const QRect r = row.caption->widget()->geometry();
            int navy = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    navy += shown.pixel(x, y) == qRgb(0, 0, 128) ? 1 : 0;
            EXPECT_GT(navy, r.width() * r.height() * 6 / 10) << row.caption->Caption().toStdString() << " is covered";
            // Framed in green, the value column set off from the step column.
            const QRect box = row.box->widget()->geometry();
            // Four points just outside the row's parts: left of the caption, right of the value
            // box, above the caption and above the box. They are single pixels, so moving a row or
            // its frame by one pixel shows here.
            for (QPoint at : {QPoint(r.left() - 1, box.center().y()), QPoint(box.right() + 1, box.center().y()),
                              QPoint(box.center().x(), r.top() - 1), QPoint(box.center().x(), box.top() - 1)})
                EXPECT_EQ(shown.pixel(at), qRgb(0, 255, 0)) << row.caption->Caption().toStdString() << " at "
                                                            << at.x() << ", " << at.y();
        }
        const auto white = [](forms::Label* l) { return l->ForeColor() == gdi::RGB(255, 255, 255); };
        for (size_t i = 0; i < d.rows.size(); ++i) {
            SCOPED_TRACE(d.rows[i].caption->Caption().toStdString());
            // The spinner is held as a COM object, so the form's control for it, which can take
            // the focus, is looked up by the object's name.
            forms::Control& spin = *d.controlNamed(com::qobjectOf(d.rows[i].spin.get())->objectName());
            // The casts give the list one element type; the value box, the spinner and the step
            // button are different classes.
            for (forms::Control* c : {static_cast<forms::Control*>(d.rows[i].box), &spin,
                                      static_cast<forms::Control*>(d.rows[i].stepButton)}) {
                c->SetFocus();
                forms::DoEvents();
                EXPECT_TRUE(white(d.rows[i].caption) && white(d.rows[i].stepLabel)) << c->Name().toStdString();
                // The focus moves from row to row without leaving the form, so this also checks
                // that the row before has gone back to its own colour.
                for (size_t j = 0; j < d.rows.size(); ++j)
                    if (j != i)
                        EXPECT_FALSE(white(d.rows[j].caption) || white(d.rows[j].stepLabel));
            }
        }
        // Ends the modal loop. Without it ShowSettingsDialog below would not return.
        forms::test::click(*d.controlNamed(QStringLiteral("Command3")));
    });
    ShowSettingsDialog(window);
    EXPECT_EQ(harness.modalPending(), 0u);
}

// ---- the report pages --------------------------------------------------------------------

// The window on the recording map with the report composer's stand-in, whose
// operation log the tests read.
class TofdReport : public TofdPPWindow {
protected:
    // The log is cleared after open(), so that what loading the window sent to the composer does
    // not count as part of a page.
    TofdReport()
    {
        open();
        report().ClearLog();
    }
    reportprinter::_ReportPrinter& report() { return *window.composer(); }
    QStringList ops() { return report().OperationLog().split(u'\n'); }
    bool has(const QString& op) { return ops().contains(op); }
    QString quoted(const QString& s) { return QStringLiteral("PrintText(\"%1\")").arg(s); }
    QString cell(const QString& s) { return QStringLiteral("CellText(\"%1\")").arg(s); }
    // Prints the map page alone, with a fixed size of 120 by 120 and the orientation given. The
    // print commands work these values out from the picture; setting them here keeps the layout
    // tests apart from that sum.
    void mapPage(bool landscape)
    {
        report().ClearLog();
        window.m_printWidth = 120;
        window.m_printHeight = 120;
        window.m_landscape = landscape;
        window.PrintMapPage();
    }

    com::ClassRegistration documentClass{reportprinter::kClasses[0]};
};

TEST_F(TofdReport, TheInspectionDataPage)
{
    // Comments of blanks alone print no block. A scan step of 0 shows the scan length, another
    // value shows as seconds under its own caption.
    struct {
        QString comments;
        int16_t step;
        int32_t inches;
        bool block;
        QString lengthCell, scanCell;
    } cases[] = {
        {"   ", 0, 0, false, lang(667) + "250 mm", lang(671) + "250 mm"},
        {"  a note ", 12, 1, true, lang(667) + "250 in", lang(669) + "12 sec"},
    };
    for (const auto& c : cases) {
        map.comments = c.comments;
        map.scanStep = c.step;
        map.inchUnits = c.inches;
        // Set to metric even in the inch case, so that "250 in" can come from nothing but the
        // map's own InchUnits.
        peskoModule().pesko().TfdInchUnits = 0;
        report().ClearLog();
        window.PrintInspectionDataPage();
        const QStringList o = ops();
        EXPECT_TRUE(o.contains(cell(c.lengthCell))) << o.join(u'\n').toStdString();
        EXPECT_TRUE(o.contains(cell(c.scanCell)));
        EXPECT_EQ(o.contains(quoted(QStringLiteral("Inspector's comments:"))), c.block);
        if (c.block) {
            // The comment is looked for with its surrounding blanks: they matter for deciding
            // whether to print, but the text goes out as written. The alignment must be set in the
            // operation right before it.
            const qsizetype at = o.indexOf(quoted(c.comments));
            ASSERT_GT(at, 0);
            EXPECT_EQ(o[at - 1], QStringLiteral("Align = 3"));
        }
        EXPECT_TRUE(o.contains(QStringLiteral("AddTable(6; 50, 50; 0)")));
    }
}

TEST_F(TofdReport, ThePortraitMapPage)
{
    mapPage(false);
    // Without an A-scan the settings take one column 150 wide. With one, as further down, the row
    // splits into 100 for the texts and 51 for the picture.
    EXPECT_TRUE(has(QStringLiteral("AddTable(40; 150; 2)"))) << ops().join(u'\n').toStdString();
    for (const QString& op : ops())
        EXPECT_FALSE(op.startsWith(QStringLiteral("CellPicture"))) << "no A-scan";
    EXPECT_FALSE(report().OperationLog().contains(lang(304)));
    // The page must select 0, the map itself, before reading; otherwise it could print the
    // snapshot that was selected last.
    EXPECT_EQ(map.log.filter(QStringLiteral("SelectSnapshot")), QStringList{"SelectSnapshot 0"});

    map.points = 5;
    mapPage(false);
    EXPECT_TRUE(has(QStringLiteral("AddTable(20, 20; 35, 35, 35, 35, 35; 2)")));
    EXPECT_FALSE(has(QStringLiteral("SelectCell(2, 1)")));
    // Points run five to a row: 1 to 5 fill the first, 6 and 7 go to cells (2, 1) and (2, 2), and
    // cell (2, 3) is not touched.
    map.points = 7;
    map.aScanPosition = 12.5f;
    mapPage(false);
    EXPECT_TRUE(has(QStringLiteral("SelectCell(2, 2)")));
    EXPECT_FALSE(has(QStringLiteral("SelectCell(2, 3)")));
    EXPECT_TRUE(has(cell(QStringLiteral("p7a"))));
    EXPECT_TRUE(has(cell(QStringLiteral("p7b"))));
    EXPECT_TRUE(has(QStringLiteral("AddTable(40; 100, 51; 2)")));
    EXPECT_TRUE(has(cell(lang(304) + "12.5 mm")));
}

TEST_F(TofdReport, TheLandscapeMapPage)
{
    mapPage(true);
    EXPECT_FALSE(has(QStringLiteral("NewPage"))) << "no points, no A-scan: one page";
    map.points = 7;
    map.aScanPosition = 3;
    mapPage(true);
    const QStringList o = ops();
    EXPECT_TRUE(o.contains(QStringLiteral("NewPage")));
    EXPECT_TRUE(o.contains(quoted(lang(955))));
    // On the landscape sheet's second page the points and the A-scan share one row: five columns
    // of 35 for the points and a sixth, 51 wide, for the picture.
    EXPECT_TRUE(o.contains(QStringLiteral("AddTable(35; 35, 35, 35, 35, 35, 51; 2)"))) << o.join(u'\n').toStdString();
    // The searches below start here, so a cell or a text on the page before cannot be taken for
    // one of this table. Points 1 and 6 must both come before the second cell is selected.
    const qsizetype first = o.indexOf(QStringLiteral("SelectCell(1, 1)"));
    ASSERT_GE(first, 0);
    const qsizetype p1 = o.indexOf(cell(QStringLiteral("Point 1")), first), p6 = o.indexOf(cell(QStringLiteral("Point 6")), first);
    const qsizetype next = o.indexOf(QStringLiteral("SelectCell(1, 2)"), first);
    EXPECT_TRUE(first < p1 && p1 < p6 && p6 < next) << "points 1 and 6 in column 1";
}

TEST_F(TofdReport, SettingsTextsByGainAndUnit)
{
    // The gain is printed to a tenth: 0.04 becomes a plain 0 and 1.25 becomes 1.2. Text 692 leads
    // a positive gain; text 693 leads both zero and a negative one.
    struct {
        float gain;
        QString text;
    } gains[] = {{0.04f, lang(693) + "0 dB"}, {1.25f, lang(692) + "1.2 dB"}, {-0.3f, lang(693) + "-0.3 dB"}};
    for (const auto& g : gains) {
        map.viewGain = g.gain;
        mapPage(false);
        EXPECT_TRUE(has(cell(g.text))) << g.gain;
    }
    // The settings cells take their unit from the module's context, not from the map's InchUnits,
    // which is still metric here. Velocity and base get one decimal in inch units, the A-scan
    // position two: 1.234 gives 1.23.
    peskoModule().pesko().TfdInchUnits = -1;
    map.viewVelocity = 233.04f;
    map.viewBase = 2.36f;
    map.aScanPosition = 1.234f;
    mapPage(false);
    EXPECT_TRUE(has(cell(lang(726) + "233.0 in/ms"))) << ops().join(u'\n').toStdString();
    EXPECT_TRUE(has(cell(lang(668) + "2.4 in")));
    EXPECT_TRUE(has(cell(lang(304) + "1.23 in")));
}

TEST_F(TofdReport, MapSizeAndThePrintCommands)
{
    printers = {{QStringLiteral("Laser"), {}, {}}};
    const float page = report().PageWidth();
    // Fits portrait: no landscape.
    map.mapWidth = 100;
    map.log.clear();
    harness.boxes().answer(forms::vbOK); // a print that fails is told
    window.mnuPrintGraphics->click();
    EXPECT_FALSE(window.m_landscape);
    EXPECT_FLOAT_EQ(window.m_printHeight, 120);
    EXPECT_FALSE(has(QStringLiteral("Landscape = True")));
    EXPECT_TRUE(window.Enabled());
    for (const auto& b : harness.boxes().shown())
        EXPECT_EQ(b.title, QStringLiteral("Wendrith"));

    // Wider than any page: the landscape width, at least 100 (Current Map) / 60 (All).
    map.mapWidth = 2000;
    // At 2000 by 100 px a height of 120 would ask for 2400 across, so the width is held to the
    // sheet and the height in proportion would be a thin strip. The lower bound of 100 then
    // applies.
    harness.boxes().answer(forms::vbOK);
    window.mnuPrintGraphics->click();
    EXPECT_TRUE(window.m_landscape);
    EXPECT_GT(window.m_printWidth, page);
    EXPECT_FLOAT_EQ(window.m_printHeight, 100);
    harness.boxes().answer(forms::vbOK);
    window.mnuPrintAll->click();
    EXPECT_FLOAT_EQ(window.m_printHeight, 120) << "the snapshots' size, taken once";
    EXPECT_FALSE(window.m_landscape);
    EXPECT_TRUE(has(QStringLiteral("Landscape = False")));
}

TEST_F(TofdReport, AMapThatFitsOnlyLandscapeKeepsItsHeight)
{
    map.mapWidth = 180; // 216 mm at 120 mm high: wider than portrait, within landscape
    harness.boxes().answer(forms::vbOK);
    window.mnuPrintGraphics->click();
    EXPECT_TRUE(window.m_landscape);
    EXPECT_FLOAT_EQ(window.m_printHeight, 120);
    EXPECT_NEAR(window.m_printWidth, 216, 0.05); // the picture's size goes through whole HIMETRIC units
    // The width is matched by its beginning because it may carry decimals from the conversion; the
    // height and the rest of the call are checked at the end of the line.
    const QStringList picture = ops().filter(QStringLiteral("PrintPicture(180x100 px, 216"));
    ASSERT_EQ(picture.size(), 1) << ops().join(u'\n').toStdString();
    EXPECT_TRUE(picture[0].endsWith(QStringLiteral(", 120, 2)")));
    EXPECT_TRUE(has(QStringLiteral("Landscape = True")));
    EXPECT_FALSE(has(QStringLiteral("Landscape = False"))) << "Current Map has no page after the map";
}

// Two snapshots after a map wider than any page: the first without an
// A-scan, the second with one; snapshot pictures wider than the portrait page
// and growing from snapshot to snapshot.
TEST_F(TofdReport, AllRestoresPortraitAndSizesTheSnapshotPagesOnce)
{
    // Snapshot 1 comes out 300 px wide and snapshot 2 400 px, both different from the 200 px
    // picture seen before either is selected. The size on paper thus tells which of the three it
    // was taken from.
    map.snapshots = 2;
    map.mapWidth = 2000;
    map.snapshotWidth = 200;
    map.points = 3;
    harness.boxes().answer(forms::vbOK);
    window.mnuPrintAll->click();
    EXPECT_EQ(window.m_pageCount, 4);
    const QStringList o = ops();
    // The order of the pages is read from where these operations stand in the log: to landscape,
    // the map, back to portrait, snapshot 1, snapshot 2. A title that is missing gives -1 and
    // fails the chain.
    const qsizetype toLandscape = o.indexOf(QStringLiteral("Landscape = True"));
    const qsizetype mapTitle = o.indexOf(quoted(lang(917)));
    const qsizetype toPortrait = o.indexOf(QStringLiteral("Landscape = False"));
    const qsizetype first = o.indexOf(quoted(lang(696) + "1")), second = o.indexOf(quoted(lang(696) + "2"));
    ASSERT_TRUE(0 <= toLandscape && toLandscape < mapTitle && mapTitle < toPortrait && toPortrait < first
                && first < second)
        << o.join(u'\n').toStdString();
    EXPECT_EQ(o.lastIndexOf(QStringLiteral("Landscape = True")), toLandscape) << "no snapshot page in landscape";
    // The map at the landscape width, 60 mm high at the least.
    const QStringList mapPicture = o.mid(mapTitle, toPortrait - mapTitle).filter(QStringLiteral("PrintPicture(2000x100 px"));
    ASSERT_EQ(mapPicture.size(), 1);
    EXPECT_TRUE(mapPicture[0].endsWith(QStringLiteral(", 60, 2)"))) << mapPicture[0].toStdString();
    // One selection per page and in page order; the pictures and positions checked below depend on
    // the selection in force when the page reads them.
    EXPECT_EQ(map.log.filter(QStringLiteral("SelectSnapshot")),
              (QStringList{"SelectSnapshot 0", "SelectSnapshot 1", "SelectSnapshot 2"}));

    // Both pages at the size of the picture given before the first: 200 px -> 240 mm.
    const QStringList page1 = o.mid(first, second - first), page2 = o.mid(second);
    EXPECT_TRUE(page1.contains(QStringLiteral("PrintPicture(300x100 px, 240, 120, 2)"))) << page1.join(u'\n').toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("PrintPicture(400x100 px, 240, 120, 2)"))) << page2.join(u'\n').toStdString();
    EXPECT_TRUE(page1.contains(quoted(QStringLiteral("Zoom: 100%"))));

    // Without an A-scan one 150 mm column; with one the position and the picture.
    EXPECT_TRUE(page1.contains(QStringLiteral("AddTable(40; 150; 2)")));
    EXPECT_TRUE(page1.filter(QStringLiteral("CellPicture")).isEmpty());
    EXPECT_FALSE(page1.join(u'\n').contains(lang(304)));
    EXPECT_TRUE(page2.contains(QStringLiteral("AddTable(40; 100, 51; 2)")));
    EXPECT_TRUE(page2.contains(cell(lang(304) + "4.5 mm")));
    EXPECT_TRUE(page2.contains(QStringLiteral("CellPicture(100x50 px, 50, 40, 2)")));

    // Three points to print, of which the map marks 1 and 3: one row of three cells.
    EXPECT_TRUE(page1.contains(QStringLiteral("AddTable(20; 35, 35, 35; 2)")));
    // Point 1 lies between the first and second cell selections and point 3 after the second;
    // point 2, which the map does not mark, must not appear at all.
    const qsizetype p1 = page1.indexOf(cell(QStringLiteral("Point 1"))), p3 = page1.indexOf(cell(QStringLiteral("Point 3")));
    EXPECT_TRUE(page1.indexOf(QStringLiteral("SelectCell(1, 1)")) < p1 && p1 < page1.indexOf(QStringLiteral("SelectCell(1, 2)"))
                && page1.indexOf(QStringLiteral("SelectCell(1, 2)")) < p3);
    EXPECT_TRUE(page1.contains(cell(QStringLiteral("p3b"))));
    EXPECT_FALSE(page1.contains(cell(QStringLiteral("Point 2"))));
}

// Records, with each box, whether the window was enabled and the pointer restored.
class StateAtBox : public forms::MessageResponder {
public:
    // Holds a reference to the window, so the responder has to be taken out of use before the
    // window is destroyed.
    explicit StateAtBox(forms::Form& w) : window(w) {}
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        // The state is noted at the moment the box would open, since afterwards the command may
        // have changed it. The OK returned lets the print command run to its end.
        seen.push_back({request.prompt, request.title, window.Enabled(), forms::Screen.MousePointer()});
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }

    struct Seen {
        QString prompt, title;
        bool enabled;
        int pointer;
    };
    forms::Form& window;
    std::vector<Seen> seen;
};

TEST_F(TofdReport, AFailedPrintIsToldAfterTheWindowIsEnabledAgain)
{
    // The test keeps its own share of the responder, so the boxes seen can still be read after the
    // previous one is back in place.
    auto boxes = std::make_shared<StateAtBox>(window);
    const auto previous = forms::setMessageResponder(boxes);
    window.mnuPrintGraphics->click(); // "Laser" is no printer the composer can reach
    map.snapshots = 1;
    window.mnuPrintAll->click();
    // Put back before the first ASSERT, which would leave the test early and keep this responder
    // installed for the tests that follow.
    forms::setMessageResponder(previous);
    EXPECT_TRUE(has(QStringLiteral("PrintOut(\"Laser\") = False")));
    ASSERT_EQ(boxes->seen.size(), 2u);
    for (const auto& b : boxes->seen) {
        EXPECT_EQ(b.prompt, lang(294));
        EXPECT_EQ(b.title, QStringLiteral("Wendrith"));
        // A box over a disabled window or under an hourglass would look like a program still at
        // work, so both must be undone before the failure is told; the one check covers both print
        // commands.
        EXPECT_TRUE(b.enabled);
        EXPECT_EQ(b.pointer, forms::vbDefault);
    }
}

// ---- a recorded scan opened -------------------------------------------------------------

class TofdPPOpen : public tmpl::test::ModuleFixture<Inspector> {
protected:
    TofdPPOpen() : ModuleFixture(peskoModule())
    {
        // Takes the start-up wizard out for the life of the fixture, so that starting an Inspector
        // has no wizard handler to call; the destructor puts it back.
        wizard = std::exchange(peskoModule().showWizard, nullptr);
        saved = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[] { return QList<print::PrinterInfo>{}; }, [] { return QString(); }};
    }
    ~TofdPPOpen() override
    {
        tmpl::PPWindow::printerSource() = saved;
        peskoModule().showWizard = wizard;
    }
    // Reader opens the window by itself and hands none back, so it is searched for among the
    // program's forms. A window that exists but is unloaded or hidden does not count, which is how
    // the test sees that closing worked.
    static PPForm* shownWindow()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* w = qobject_cast<PPForm*>(f); w && w->isLoaded() && w->Visible())
                return w;
        return nullptr;
    }
    // A scan of the on-line map saved as a data file at name by an Inspector in that unit.
    void record(const QString& name, const char* unit)
    {
        // The unit is set before the Inspector is started, because the file is to be written by an
        // Inspector running in that unit.
        setCommon(u"Metric", unit);
        auto inspector = started();
        tofd::testing::OnLineWindow online;
        online.Show();
        tofd::testing::record(*online.Tofd1, tofd::testing::sampleScan(40));
        QString file = name;
        // The map puts its data into the file first, then SaveDataFile runs on the same name. The
        // call takes a name it could change, hence the copy of the constant one.
        ASSERT_TRUE(online.Tofd1->AppendDataToFile(file));
        // A VB array with the bounds 0 to 50, that is 51 elements.
        vb::Array<float> pr(0, 50);
        inspector->SaveDataFile(name, {}, 0, {}, 0, pr);
        online.Unload();
    }

    forms::test::Harness harness;
    com::ClassRegistration tofdClass{tofd::kClasses[0]}, tofdppClass{tofd::kClasses[1]},
        gastrowClass{gastrow::kClasses[0]}, reportClass{tmpl::test::kFakeReportEntry};
    tmpl::PPWindow::PrinterSource saved;
    std::function<void(tmpl::Inspector&)> wizard;
};

TEST_F(TofdPPOpen, ARecordedScanOpensInTheWindowAndClosingReleasesIt)
{
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\");
    // The inch file is recorded and opened first so that the metric one has something to undo: a
    // reader that set the flag for inches but did not clear it would leave -1 and fail at the
    // second file.
    record(folder + QStringLiteral("INCH.t06"), "in");
    record(folder + QStringLiteral("MM.t06"), "mm");

    auto reader = com::make<Reader>();
    QString name = folder + QStringLiteral("INCH.t06");
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(peskoModule().pesko().TfdInchUnits, -1);
    // Closed before the next reader is made. The count of one live report further down also shows
    // that the first window released its own.
    reader->CloseModule();

    reader = com::make<Reader>();
    name = folder + QStringLiteral("MM.t06");
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(peskoModule().pesko().TfdInchUnits, 0) << "after an inch file";
    PPForm* window = shownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Label1->Caption(), QStringLiteral("MM.t06"));
    EXPECT_EQ(tmpl::test::FakeReport::alive, 1);
    auto* map = qobject_cast<tofd::TofdPPCtrl*>(window->map());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->scan().traces.size(), 40u);
    const QImage grab = forms::test::grab(*map);
    EXPECT_FALSE(grab.isNull());
    // Looks at one pixel in nine, every third in both directions, which is enough to tell a drawn
    // map from a blank one: a flat area would give one or two colours, the echoes at least five.
    QSet<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GE(colours.size(), 5) << "the map is drawn: the echoes show in several levels";

    // The set-up view over the disabled window, the window enabled again when it closes.
    window->mnuInspSetup->click();
    EXPECT_FALSE(window->Enabled());
    PPSetup* setup = nullptr;
    for (forms::Form* f : forms::Forms())
        if (auto* p = qobject_cast<PPSetup*>(f); p && p->isLoaded())
            setup = p;
    ASSERT_NE(setup, nullptr);
    setup->ClosePage();
    EXPECT_TRUE(window->Enabled());

    // Closing the module has to take the window down and release the report object with it. The
    // loop over forms and the count of live reports check the two separately.
    reader->CloseModule();
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(tmpl::test::FakeReport::alive, 0) << "m_report released";
}

} // namespace
} // namespace pesko06

#include "ppform_test.moc"
