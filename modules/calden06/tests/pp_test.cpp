// The expert post-processing window on expert files saved by the Inspector
// from a recorded scan with stored raw B-scans: its menu tree after load, the
// three modes and the switching between them, printers and paper, the DAC
// notice, the read-outs of the image-processing tools and of the B-scan view,
// and the scan set-up page.
#include "calden.h"
#include "frmback_calden.h"
#include "module_calden.h"
#include "ppfixture.h"
#include "ppform_calden.h"
#include "ppsetup_calden.h"

#include <palettes.h>

#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <outside/drossel/classes.h>
#include <outside/drossel/drosselctrl.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printer.h>
#include <print/printers.h>
#include <testsupport/pdf.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QFontMetrics>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace calden06 {
namespace {

using drossel::DrosselCtrl;

// The one path the suite uses for its data file: the Inspector saves to it, the Reader loads from
// it, the constructor deletes it through sys::hostPath, and the report tests look for this very
// text in the printed output, so a change here reaches them all.
const QString kPpFile = QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\PP000001.t06");

// A form holding a control to record a scan on.
class ScratchForm : public forms::Form {
public:
    // Null until Load() has run design(). It is a borrowed pointer: the handle in design() is a
    // local and gone when that returns, so the control lives through the form and must not be used
    // once the form is unloaded.
    DrosselCtrl* control = nullptr;

protected:
    // Runs inside Load(), which is why recordedScan() may use `control` straight after that call.
    // The control is made from its ProgID, so the class must have been registered first; the
    // ExpertPP constructor does that.
    void design() override
    {
        auto placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(drossel::kDrosselProgId),
                                                        QStringLiteral("Fenwright1"));
        control = static_cast<DrosselCtrl*>(com::qobjectOf(placed.get()));
    }
};

// Copies of the two byte blocks the control sends out, kept as vb arrays because that is the form
// Inspector::SaveDataFile is given them in. They outlive the control they came from.
struct Blocks {
    vb::Array<uint8_t> image, defect;
};

// Six ticks with an indication each across a 20 mm weld, and raw B-scans at 100, 150 … mm.
Blocks recordedScan(int bscans)
{
    // The scan is recorded on a form of its own, apart from the post-processing window, and only
    // its two blocks leave this function. Load() has to come before form.control is used, as the
    // pointer is still null until then.
    ScratchForm form;
    form.Load();
    DrosselCtrl& d = *form.control;
    d.SetupGeometry(0, 300, 20, 20, 1, 27, false, 2, 45);
    // One made-up trace serves all the ticks. The samples climb in steps of 7 and wrap at 200: 0,
    // 7, … 196 at i = 28, then 203 % 200 = 3 at i = 29. They stay within 0 to 199, so the cast to
    // int16_t loses nothing.
    std::vector<int16_t> trace(401);
    for (size_t i = 0; i < trace.size(); ++i)
        trace[i] = int16_t((i * 7) % 200);
    // cross, noise and level are fresh locals on each call, so whatever the control might write
    // back to them cannot carry over into the next tick.
    auto tick = [&](float p, float x) {
        float cross = x;
        bool noise = true;
        int16_t level = 6;
        d.DrawAScanPoint(p, cross, 0, noise, trace, level);
    };
    // The ticks lie at 0, 10, … 50 mm along the weld, 5 mm off its middle. Each indication gets
    // the same position as its tick, with depth 10 and size 4. The four values are locals again
    // for the reason given at tick.
    for (int n = 0; n < 6; ++n) {
        tick(10.0f * float(n), 5);
        float along = 10.0f * float(n), cross = 5, depth = 10;
        int16_t size = 4;
        d.AddIndication(along, cross, depth, size);
    }
    // One round per raw B-scan: start it at its position, feed it eight ticks with x from 0 to 7,
    // then send it off before the next one starts. The position comes from StartRawScan, not from
    // the ticks, which stay at 100: b = 1 gives 150, the value the B-scan menu later shows. With
    // bscans = 0 nothing is stored.
    for (int b = 0; b < bscans; ++b) {
        d.StartRawScan(100.0f + 50.0f * float(b));
        for (int k = 0; k < 8; ++k)
            tick(100, float(k));
        d.SendRawData();
    }
    // Both handlers write to this local by reference and copy the bytes, because a span only views
    // memory that belongs to the sender. They are connected after the recording and before the two
    // Send calls that make the control emit the blocks.
    Blocks out;
    QObject::connect(&d, &DrosselCtrl::ImageData, [&](int32_t size, std::span<const uint8_t> data) {
        out.image = vb::Array<uint8_t>::fromVector({data.begin(), data.begin() + size});
    });
    // The parameters come in the opposite order to ImageData: here the data is first and the size
    // second. As above, `size` decides how many bytes are copied, not the length of the span.
    QObject::connect(&d, &DrosselCtrl::DefectData, [&](std::span<const uint8_t> data, int32_t size) {
        out.defect = vb::Array<uint8_t>::fromVector({data.begin(), data.begin() + size});
    });
    d.SendImageData();
    d.SendDefectData();
    // By now both blocks are copied into `out`, so the control may go. Unloading before the return
    // also means no signal can arrive for a handler whose captured local no longer exists.
    form.Unload();
    return out;
}

// Base of the window tests. A test may first set registry values, printers or prValues, then calls
// openScan(), which records a scan, saves it through an Inspector and opens it with a Reader.
// After that w(), x() and d() reach the window and its control. The order matters because the
// window takes those settings up while it loads.
class ExpertPP : public tmpl::test::PPFixture {
protected:
    // Registers the control's class so that it can be created by ProgID, clears the wizard hook so
    // that the Inspector has none to call, and switches the module to expert post-processing.
    // Deleting the old file means a failed save cannot pass unnoticed by loading what an earlier
    // test left.
    ExpertPP()
    {
        registrations.emplace_back(drossel::kClasses[0]);
        caldenModule().showWizard = nullptr;
        UseExpertPostProcessing(caldenModule());
        QFile::remove(sys::hostPath(kPpFile));
    }
    // caldenModule() outlives the fixture, so the hook cleared in the constructor has to be put
    // back, or later tests in the same program would run without the wizard.
    ~ExpertPP() override { caldenModule().showWizard = ShowWizard; }

    // Saves an expert file of the scan with `bscans` raw B-scans; `set` adjusts the Inspector first.
    bool openScan(int bscans = 2, const std::function<void(Inspector&)>& set = {})
    {
        // The weld width and the DAC flag are set before `set` runs, so a test can override them,
        // as the DAC notice test does with the flag. The width of 20 matters later: the read-out
        // tests take 10, half of it, as the limit of a valid X.
        auto inspector = com::make<Inspector>();
        inspector->Start();
        inspector->WeldWidth()->setValue(20.0f);
        inspector->HasActiveDac()->setValue(int16_t(0));
        if (set)
            set(*inspector);
        const Blocks b = recordedScan(bscans);
        // A vb array has inclusive bounds, so (0, 50) holds 51 values, the size of prValues. The
        // loop runs to k <= 50 for the same reason; changing one of the three sizes means changing
        // them all.
        vb::Array<float> pr(0, 50);
        for (int k = 0; k <= 50; ++k)
            pr[k] = prValues[size_t(k)];
        inspector->SaveDataFile(kPpFile, b.image, b.image.count(), b.defect, b.defect.count(), pr);
        // The Inspector is closed before the Reader opens the file it wrote. The notifier is
        // handed over before LoadFromFile, so that a close of the window can be counted in
        // notifier.ended. The result is false when the load fails, and tests assert it because x()
        // and d() need a loaded window.
        inspector->CloseModule();
        reader = com::make<Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = kPpFile;
        return bool(reader->LoadFromFile(name));
    }
    // Both helpers dereference a cast without a check: x() needs w() to be a PPForm, and d() takes
    // the imaging object for a DrosselCtrl on trust. Call them only after openScan() has returned
    // true.
    PPForm& x() { return *qobject_cast<PPForm*>(&w()); }
    DrosselCtrl& d() { return *static_cast<DrosselCtrl*>(w().imaging()); }
    // Every menu item in menu order: name(index) parent caption, then v/h, e/d and a tick.
    QStringList menuTree()
    {
        // The menu objects know their names and flags, while Qt's actions know the order on
        // screen. The walk therefore follows the actions and uses this map to get back from an
        // action to its menu.
        QHash<QAction*, forms::Menu*> byAction;
        QMenuBar* menuBar = nullptr;
        for (forms::Control* c : w().Controls())
            if (auto* m = qobject_cast<forms::Menu*>(c)) {
                byAction.insert(m->action(), m);
                // associatedObjects() lists the widgets an action was added to. A top-level item
                // leads to the menu bar, an item further down to a QMenu, for which the cast gives
                // null. The search stops at the first bar found; without one the tree is empty.
                for (QObject* o : m->action()->associatedObjects())
                    if (!menuBar)
                        menuBar = qobject_cast<QMenuBar*>(o);
            }
        if (!menuBar)
            return {};
        QStringList out;
        // A std::function, because the lambda has to call itself for submenus. An action that has
        // no forms::Menu is skipped together with whatever lies below it.
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                forms::Menu* m = byAction.value(a);
                if (!m)
                    continue;
                // An index of 0 or more marks an element of a menu array and is added in brackets;
                // a single menu has a negative one. The second printer so becomes: mnuPrinters(1)
                // mnuPrintTo "PDF" ticked.
                QString name = m->Name();
                if (m->Index() >= 0)
                    name += QStringLiteral("(%1)").arg(m->Index());
                // One arg() call with six values fills the places in a single pass, so a caption
                // that itself holds a percent sign and a digit is not taken for another place. An
                // item without a parent gets a dash.
                out << QStringLiteral("%1 %2 \"%3\"%4%5%6")
                           .arg(name, m->ParentMenu() ? m->ParentMenu()->Name() : QStringLiteral("-"), m->Caption(),
                                m->Visible() ? QString() : QStringLiteral(" hidden"),
                                m->Enabled() ? QString() : QStringLiteral(" disabled"),
                                m->Checked() ? QStringLiteral(" ticked") : QString());
                if (m->subMenu())
                    walk(m->subMenu()->actions());
            }
        };
        walk(menuBar->actions());
        return out;
    }
    // Keeps the order of the arguments, not that of the menu bar, and leaves hidden menus out. A
    // visible but disabled one stays in with "(disabled)" after its name, so comparing with plain
    // names also checks that the menus are enabled.
    QStringList shown(std::initializer_list<forms::Menu*> menus)
    {
        QStringList out;
        for (forms::Menu* m : menus)
            if (m->Visible())
                out << m->Name() + (m->Enabled() ? QString() : QStringLiteral("(disabled)"));
        return out;
    }
    // Fifty-one zeros unless a test fills them. openScan() copies them into the file, so changes
    // made after it have no effect on the open window.
    std::array<float, 51> prValues{};
    // Text of the B-scan view's read-out boxes, t1 for the coordinate and t2 for the projection.
    // Index 0 is X and index 1 the depth, one less than the axis number the control sends in
    // BScanMeasureReadout.
    QString t1(int i) { return tmpl::PPForm::boxText(x().Text1B[size_t(i)]); }
    QString t2(int i) { return tmpl::PPForm::boxText(x().Text2B[size_t(i)]); }
};

// ---- the window and its modes ----------------------------------------------------

TEST_F(ExpertPP, TheMenuTreeAfterLoad)
{
    ASSERT_TRUE(openScan());
    // The list is compared as a whole, so adding, moving or renaming one item means editing it
    // here. The flags are each item's own: mnuZoom is marked hidden while its children are not,
    // although they cannot be reached. Three items share the caption "Print", and only the one for
    // the current mode is visible.
    const QStringList want = {
        "mnuFile - \"File\"",
        "mnuPrintTo mnuFile \"Print To\"",
        "mnuPrinters(0) mnuPrintTo \"Laser\"",
        "mnuPrinters(1) mnuPrintTo \"PDF\" ticked",
        "mnuSep1 mnuPrintTo \"-\"",
        "mnuA4 mnuPrintTo \"A4\" ticked",
        "mnuLetter mnuPrintTo \"Letter\"",
        "mnuPrintNormal mnuFile \"Print\"",
        "mnuPrintWhole mnuPrintNormal \"Whole Report\"",
        "mnuPrintGraphics mnuPrintNormal \"Graphics Only\"",
        "mnuPrintBScan mnuFile \"Print\" hidden",
        "mnuPrintIP mnuFile \"Print\" hidden",
        "mnuSep mnuFile \"-\"",
        "mnuExit mnuFile \"Exit\"",
        "mnuView - \"View\"",
        "mnuPrimary mnuView \"Primary Information\"",
        "mnuObject mnuPrimary \"Description of the Object Under Test\"",
        "mnuData mnuPrimary \"Inspection Data\"",
        "mnuInstrument mnuPrimary \"Flaw Detector\"",
        "mnuProbe mnuPrimary \"Probe\"",
        "mnuSorvikData mnuPrimary \"Sorvik Setup\"",
        "mnuIP mnuView \"Sorvik Image Processing\"",
        "mnuZoom mnuView \"Zoom\" hidden",
        "mnuZoomTrajectory mnuZoom \"Scanning Pattern\"",
        "mnuZoomTop mnuZoom \"Top View\"",
        "mnuZoomSide mnuZoom \"Side View\"",
        "mnuZoomEnd mnuZoom \"End View\"",
        "mnuColoring mnuView \"Coloring\" hidden",
        "mnuColDefault mnuColoring \"Pseudo\" ticked",
        "mnuColThermal mnuColoring \"Thermal\"",
        "mnuColGray mnuColoring \"GrayScale\"",
        "mnuColCustom mnuColoring \"Custom\" hidden",
        "mnuSubCustom(0) mnuColCustom \"Custom1\"",
        "mnuCustomSep mnuColCustom \"-\"",
        "mnuFileDefined mnuColCustom \"Imported\"",
        "mnuFDSave mnuColCustom \"Save Color Scale...\"",
        "mnuSepCol mnuView \"-\"",
        "mnuAScanPattern mnuView \"Scanning Pattern\"",
        "mnuBlack mnuAScanPattern \"Black\" ticked",
        "mnuGray mnuAScanPattern \"Gray\"",
        "mnuMeasure - \"Measurements\" hidden",
        "mnuMeasureLength mnuMeasure \"L-Coordinate, Projection Length\"",
        "mnuMeasureWidth mnuMeasure \"X-Coordinate, Projection Width\"",
        "mnuMeasureThick mnuMeasure \"Y-Coordinate - Depth, Projection Height\"",
        "mnuMeasSep mnuMeasure \"-\"",
        "mnuMeasOff mnuMeasure \"OFF\"",
        "mnuAF - \"Amplitude Filtration\" hidden",
        "mnuAF1 mnuAF \"> 12 dB\"",
        "mnuAF2 mnuAF \"> 10 dB\"",
        "mnuAF3 mnuAF \"> 8 dB\"",
        "mnuAF4 mnuAF \"> 6 dB\"",
        "mnuAF5 mnuAF \"> 4 dB\"",
        "mnuAF6 mnuAF \"> 2 dB\"",
        "mnuAF7 mnuAF \"> 0 dB\"",
        "mnuAF8 mnuAF \"> -2 dB\"",
        "mnuAF9 mnuAF \"> -4 dB\"",
        "mnuAF10 mnuAF \"> -6 dB\"",
        "mnuAF11 mnuAF \"> -8 dB\"",
        "mnuAF12 mnuAF \"> -10 dB\"",
        "mnuAFNo mnuAF \"No Filtration\" ticked",
        "mnuProfile - \"Profiling\" hidden",
        "mnuLW mnuProfile \"L,X-Profiling\"",
        "mnuY mnuProfile \"Y-Profiling\"",
        "mnuProfOff mnuProfile \"Profiling Off\" ticked",
        "mnuBScan - \"B-Scan\" hidden",
        "mnuBScanL(0) mnuBScan \"L =\"",
        "mnuBMeasure - \"Measurements\" hidden",
        "mnuBMeasX mnuBMeasure \"X-Coordinate, Projection Width\"",
        "mnuBMeasY mnuBMeasure \"Y-Coordinate - Depth, Projection Height\"",
        "mnuBMeasSep mnuBMeasure \"-\"",
        "mnuBMeasOff mnuBMeasure \"OFF\"",
        "mnuAScan - \"Recover A-Scan\" hidden",
        "mnuBFilter - \"Filtering\" hidden",
        "mnuBFiltOn mnuBFilter \"ON\"",
        "mnuBFiltOff mnuBFilter \"OFF\"",
        "mnuBColoring - \"Coloring\" hidden",
        "mnuBPseudo1 mnuBColoring \"Pseudo 1\"",
        "mnuBPseudo2 mnuBColoring \"Pseudo 2\"",
        "mnuBThermal mnuBColoring \"Thermal\"",
        "mnuBGray mnuBColoring \"GrayScale\"",
        "mnuBColorSep mnuBColoring \"-\"",
        "mnuNormDac mnuBColoring \"Normalize to DAC\"",
        "mnuNormDacOn mnuNormDac \"ON\"",
        "mnuNormDacOff mnuNormDac \"OFF\"",
        "mnuRecoverAScan - \"Recover A-Scan\" hidden",
        "mnuAddPoint mnuRecoverAScan \"Add Point\"",
        "mnuClearLast mnuRecoverAScan \"Clear Last\"",
        "mnuClearAll mnuRecoverAScan \"Clear All\"",
    };
    EXPECT_EQ(menuTree(), want);
    EXPECT_FALSE(x().Frame2->Visible());
    EXPECT_FALSE(x().Frame4->Visible());
    EXPECT_EQ(x().lblPosition->Caption(), lang(287));
    EXPECT_TRUE(w().StatusBar1->Visible());
}

TEST_F(ExpertPP, TheThreeModesAndTheirMenus)
{
    ASSERT_TRUE(openScan(2));
    PPForm& f = x();
    // These three lambdas read the menus afresh on each call, so the same question can be asked in
    // each mode. Two menus carry the caption "Recover A-Scan": mnuRecoverAScan belongs to image
    // processing and mnuAScan to the B-scan view, so the names have to be compared, not the
    // captions.
    const auto bar = [&] {
        return shown({f.mnuView, f.mnuMeasure, f.mnuAF, f.mnuProfile, f.mnuBScan, f.mnuBMeasure, f.mnuAScan,
                      f.mnuBFilter, f.mnuBColoring, f.mnuRecoverAScan});
    };
    const auto file = [&] { return shown({f.mnuPrintNormal, f.mnuPrintBScan, f.mnuPrintIP}); };
    const auto view = [&] { return shown({f.mnuPrimary, f.mnuZoom, f.mnuColoring}); };
    // Refreshes are counted from here, as loading may already have caused some. Entering image
    // processing adds one, opening the B-scan two more, and everything from there to leaving the
    // view another two, which makes five.
    const int refreshesBefore = refreshes();

    f.mnuIP->click();
    EXPECT_TRUE(f.mnuIP->Checked());
    EXPECT_EQ(bar(), (QStringList{"mnuView", "mnuMeasure", "mnuAF", "mnuProfile", "mnuBScan", "mnuRecoverAScan"}));
    EXPECT_EQ(file(), QStringList{"mnuPrintIP"});
    EXPECT_EQ(view(), (QStringList{"mnuZoom", "mnuColoring"}));
    // The file holds two B-scans, at 100 and 150 mm, so the menu array grows from its single first
    // element to two entries whose captions are built from the stored positions.
    ASSERT_EQ(f.mnuBScanL->Count(), 2);
    EXPECT_EQ((*f.mnuBScanL)(0)->Caption(), lang(304) + QStringLiteral("100 mm"));
    EXPECT_EQ((*f.mnuBScanL)(1)->Caption(), lang(304) + QStringLiteral("150 mm"));
    EXPECT_TRUE(f.Frame2->Visible());
    EXPECT_EQ(f.Label6->Caption(), lang(288));
    EXPECT_EQ(text1(0), lang(291) + QStringLiteral("mm"));
    EXPECT_EQ(t1(0), lang(291) + QStringLiteral("mm"));
    EXPECT_EQ(refreshes(), refreshesBefore + 1);

    (*f.mnuBScanL)(1)->click();
    EXPECT_TRUE(f.bscanView());
    EXPECT_EQ(bar(), (QStringList{"mnuBScan", "mnuBMeasure", "mnuAScan", "mnuBFilter", "mnuBColoring"}));
    EXPECT_EQ(file(), QStringList{"mnuPrintBScan"});
    EXPECT_TRUE((*f.mnuBScanL)(1)->Checked());
    EXPECT_TRUE(f.mnuBFiltOff->Checked());
    EXPECT_TRUE(f.mnuBPseudo1->Checked());
    EXPECT_FALSE(f.Frame2->Visible());
    EXPECT_TRUE(f.Frame4->Visible());
    EXPECT_TRUE(f.lblBFilter1->Visible());
    EXPECT_EQ(f.lblBFilter1->Caption(), QStringLiteral("Filtration Level:")) << "the head of 288";
    EXPECT_FALSE(w().StatusBar1->Visible());
    EXPECT_FALSE(f.controlNamed(QStringLiteral("IColScale1"))->Visible());
    EXPECT_EQ(d().shownBScan(), std::optional<int16_t>(1));
    // The frame's position is in twips, the control's height in pixels, so the expected bottom
    // edge is converted with TwipsPerPixelY. The tolerance of py is exactly one pixel, enough for
    // rounding between the two units.
    const double py = forms::Screen.TwipsPerPixelY();
    EXPECT_NEAR(f.Frame4->Top() + f.Frame4->Height(), (d().BScanPixelHeight() + 150) * py, py);
    EXPECT_EQ(refreshes(), refreshesBefore + 3);
    // A copy of the control's call log. An equal log after the second click shows that the form
    // returned early without calling the control, which the captions and ticks alone could not
    // tell.
    const QStringList before = d().callLog();
    (*f.mnuBScanL)(1)->click();
    EXPECT_EQ(d().callLog(), before) << "the ticked B-scan again changes nothing";
    f.mnuBPseudo2->click();
    (*f.mnuBScanL)(0)->click();
    EXPECT_TRUE(f.mnuBPseudo2->Checked()) << "switching B-scans keeps the ticks";
    EXPECT_EQ(d().shownBScan(), std::optional<int16_t>(0));

    f.mnuNormDacOn->click();
    EXPECT_EQ(f.lblBFilter1->Caption(), QStringLiteral("Filtration Level (Normalize to DAC/DGS):"));
    EXPECT_TRUE(d().NormalizeToDac());
    f.mnuExit->click(); // back to image processing
    EXPECT_FALSE(f.bscanView());
    EXPECT_EQ(notifier.ended, 0);
    EXPECT_EQ(bar(), (QStringList{"mnuView", "mnuMeasure", "mnuAF", "mnuProfile", "mnuBScan", "mnuRecoverAScan"}));
    EXPECT_EQ(file(), QStringList{"mnuPrintIP"});
    EXPECT_TRUE(f.Frame2->Visible());
    EXPECT_FALSE(f.Frame4->Visible());
    EXPECT_FALSE(f.lblBFilter1->Visible());
    // Normalising was switched on inside the view; leaving it puts the tick back to OFF, clears
    // the tick of the B-scan and makes the control show none. The next visit so starts from the
    // default state and not from the last one.
    EXPECT_TRUE(f.mnuNormDacOff->Checked());
    EXPECT_FALSE((*f.mnuBScanL)(0)->Checked());
    EXPECT_TRUE(w().StatusBar1->Visible());
    EXPECT_EQ(d().shownBScan(), std::nullopt);
    EXPECT_EQ(refreshes(), refreshesBefore + 5);

    // mnuIP is a toggle: the second click leaves image processing and brings back the menus of the
    // first mode. The B-scan array shrinks to its first element, so entering the mode again can
    // fill it from the start.
    f.mnuIP->click();
    EXPECT_FALSE(f.mnuIP->Checked());
    EXPECT_EQ(bar(), QStringList{"mnuView"});
    EXPECT_EQ(file(), QStringList{"mnuPrintNormal"});
    EXPECT_EQ(view(), QStringList{"mnuPrimary"});
    EXPECT_EQ(f.mnuBScanL->Count(), 1) << "the further B-scan items unloaded";
    EXPECT_EQ(d().callLog().mid(d().callLog().size() - 2), (QStringList{"Redraw", "ProfilingOff"}));

    // Two clicks in a row, but a single ending reported to the notifier: a repeated Exit must not
    // announce the end of the module a second time.
    f.mnuExit->click();
    f.mnuExit->click();
    EXPECT_EQ(notifier.ended, 1) << "Exit outside the B-scan view closes the module";
    EXPECT_FALSE(w().isLoaded());
}

TEST_F(ExpertPP, NoStoredBScanTenPointsAndTheDacNotice)
{
    // The answer is queued before openScan(), because the notice comes up while the file is
    // loading and is waiting for a reply at that moment. The lambda then overrides the DAC flag of
    // 0 that openScan() sets first.
    harness.boxes().answer(forms::vbOK);
    ASSERT_TRUE(openScan(0, [](Inspector& in) { in.HasActiveDac()->setValue(int16_t(1)); }));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const forms::MessageBoxRequest& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.prompt, lang(939) + u'\r' + lang(310));
    EXPECT_EQ(box.title, lang(940));
    EXPECT_TRUE(box.systemModal());
    // The points go straight to the control before image processing is entered, so the menu has to
    // ask the control for its state on entry. Ten is the limit at which Add Point is disabled;
    // clearing one point opens it again, and clearing all disables Clear All itself.
    for (int i = 0; i < 10; ++i)
        d().AddPoint();
    x().mnuIP->click();
    EXPECT_TRUE(x().mnuBScan->Visible());
    EXPECT_FALSE(x().mnuBScan->Enabled()) << "no stored B-scan";
    EXPECT_FALSE(x().mnuAddPoint->Enabled()) << "ten points";
    EXPECT_TRUE(x().mnuClearLast->Enabled());
    x().mnuClearLast->click();
    EXPECT_TRUE(x().mnuAddPoint->Enabled()) << "the control's PointsChanged";
    x().mnuClearAll->click();
    EXPECT_FALSE(x().mnuClearAll->Enabled());
}

TEST_F(ExpertPP, PaperSizeAndNoPrinter)
{
    // The registry value is written before openScan(), as the window reads it while loading. The
    // value 2 is neither of the two sizes the menu offers; it is taken as A4, and the registry
    // holds 0 as soon as the window is up.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"PSize", QStringLiteral("2"));
    ASSERT_TRUE(openScan());
    EXPECT_TRUE(x().mnuA4->Checked()) << "2 is read as A4";
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize"), QStringLiteral("0"));
    w().Unload();

    // Without printers the print items of all three modes must be disabled, so the test walks
    // through each mode. The paper size starts as 1 this time: finding 0 at the end proves that it
    // was overwritten at close and is no leftover.
    printers.clear();
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"PSize", QStringLiteral("1"));
    ASSERT_TRUE(openScan());
    EXPECT_FALSE(x().mnuPrintTo->Enabled());
    EXPECT_FALSE(x().mnuPrintWhole->Enabled());
    EXPECT_FALSE(x().mnuPrintGraphics->Enabled());
    x().mnuIP->click();
    EXPECT_FALSE(x().mnuPrintIP->Enabled());
    (*x().mnuBScanL)(0)->click();
    EXPECT_FALSE(x().mnuPrintBScan->Enabled());
    w().Unload();
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).readString(u"PSize"), QStringLiteral("0"))
        << "the paper size never read, 0 written at close";
}

// A scan saved with the stored scale "Mine" that is gone again when the Reader opens it: an imported scale.
TEST_F(ExpertPP, CustomScalesAndTheImportedScaleSaved)
{
    // The content of the scale does not matter here, since the test looks at menu entries. It has
    // to be stored before the scan is opened, so that the name put in Coloring can be found among
    // the stored scales.
    tmpl::Palette mine{};
    mine.fill(77);
    storeScale(QStringLiteral("Mine"), mine);
    ASSERT_TRUE(openScan(0, [](Inspector& in) { in.Coloring()->setValue(QStringLiteral("Mine")); }));
    EXPECT_TRUE(x().mnuColCustom->Visible());
    EXPECT_EQ((*x().mnuSubCustom)(0)->Caption(), QStringLiteral("Mine"));
    EXPECT_TRUE((*x().mnuSubCustom)(0)->Checked()) << "the stored scale's entry";
    EXPECT_FALSE(x().mnuFileDefined->Visible());
    w().Unload();

    // `stored` are the scales besides "Mine" that exist when the file is opened, `name` is the one
    // the imported scale is saved under, `entries` the expected size of the menu array after that,
    // and `ticked` the index that must end up ticked and visible.
    struct Case {
        QStringList stored;
        QString name;
        int entries;
        int ticked;
    };
    // With nothing stored the array still has its first element, hidden, and saving "Red" uses
    // that one, so the count stays 1. With Alpha stored, "Gamma" becomes entry 1. With Alpha and
    // Beta stored, "BETA" matches Beta without regard to case, so there is no third entry and the
    // tick goes to index 1.
    const Case cases[] = {
        {{}, QStringLiteral("Red"), 1, 0},                                                // names the hidden first entry
        {{QStringLiteral("Alpha")}, QStringLiteral("Gamma"), 2, 1},                       // adds an entry
        {{QStringLiteral("Alpha"), QStringLiteral("Beta")}, QStringLiteral("BETA"), 2, 1}, // ticks the one it has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Scales saved by the previous case would change the counts, so the whole key is removed
        // and filled again with "Mine" and the scales of this case.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
        storeScale(QStringLiteral("Mine"), mine);
        for (const QString& n : c.stored)
            storeScale(n, tmpl::ThermalPalette());
        // The order inside the lambda makes the scale an imported one: "Mine" still exists when
        // its name is set, and is deleted from the registry before openScan() saves the file and
        // the Reader opens it.
        ASSERT_TRUE(openScan(0, [](Inspector& in) {
            in.Coloring()->setValue(QStringLiteral("Mine"));
            reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").deleteValue(u"Mine");
        }));
        EXPECT_TRUE(x().mnuFileDefined->Visible());
        EXPECT_TRUE(x().mnuFileDefined->Checked());
        EXPECT_TRUE(x().mnuFDSave->Visible());
        EXPECT_EQ((*x().mnuSubCustom)(0)->Visible(), !c.stored.isEmpty());
        // SaveImportedScale() takes the name from the module's context, so it has to be set before
        // the call. Afterwards the imported entry and its save item are hidden, because the scale
        // is now an ordinary stored one.
        caldenModule().context().NewScaleName = c.name;
        const int before = refreshes();
        x().SaveImportedScale();
        ASSERT_EQ(x().mnuSubCustom->Count(), c.entries);
        EXPECT_TRUE((*x().mnuSubCustom)(c.ticked)->Checked());
        EXPECT_TRUE((*x().mnuSubCustom)(c.ticked)->Visible());
        EXPECT_FALSE(x().mnuFileDefined->Visible());
        EXPECT_FALSE(x().mnuFDSave->Visible());
        EXPECT_EQ(refreshes(), before + 1);
        w().Unload();
    }
}

// ---- read-outs ----------------------------------------------------------------------

TEST_F(ExpertPP, FiltrationMeasurementAndProfilingReadouts)
{
    ASSERT_TRUE(openScan());
    PPForm& f = x();
    f.mnuIP->click();
    // Index i is also the level the control holds: the limit is 12 - 2 * i, so i = 0 stands for 12
    // dB and i = 11 for -10 dB. The texts are compared character by character, blanks included,
    // and are not the captions of the menu items.
    const char* texts[] = {">12 dB", ">10 dB", ">8 dB", ">6 dB", ">4 dB", ">2 dB", ">0 dB", ">-2 dB", ">-4 dB",
                           ">-6 dB", "> -8 dB", ">-10dB"};
    for (int i = 0; i < 12; ++i) {
        f.mnuAFLevel[size_t(i)]->click();
        EXPECT_EQ(f.Label6->Caption(), QStringLiteral("Filtration Level: ") + QString::fromLatin1(texts[i]));
        EXPECT_EQ(d().FiltrationLevel(), i);
        EXPECT_TRUE(f.mnuAFLevel[size_t(i)]->Checked());
    }
    f.mnuAFNo->click();
    EXPECT_EQ(f.Label6->Caption(), lang(288));
    EXPECT_FALSE(f.mnuAFLevel[11]->Checked());

    // Axis 0 is L, 1 is X and 2 the depth. The weld is 20 wide, so X = -3 is shown and -11 is
    // beyond the limit of 10; L and depth are refused below zero. A refused value puts dashes in
    // both boxes. A null text means that this box is not checked in that case.
    struct Case {
        int32_t axis;
        bool second;
        float value;
        const char *coordinate, *projection;
    } cases[] = {
        {1, false, -3, "-3 mm", nullptr},
        {1, false, -11, "---mm", "---mm"}, // beyond the weld's middle by more than half its width
        {0, false, 12.34f, "12.3 mm", nullptr},
        {0, false, -1, "---mm", "---mm"},
        {2, false, 5, "5 mm", nullptr},
        {2, false, -0.5f, "---mm", "---mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The signal is emitted from outside in place of a mouse action, so the form's handler is
        // tested with exact values. The dashes in the table stand for the text of 291, which the
        // lambda below puts in, so the table does not depend on the language.
        emit d().MeasureReadout(c.axis, c.second, c.value);
        const auto expected = [&](const char* t) { return QString::fromLatin1(t).replace(QStringLiteral("---"), lang(291)); };
        if (c.coordinate) {
            EXPECT_EQ(text1(c.axis), expected(c.coordinate));
        }
        if (c.projection) {
            EXPECT_EQ(text2(c.axis), expected(c.projection));
        }
    }

    // Axis 0 reports L and X together, axis 1 only Y, and a false second argument means profiling
    // is off. The head is the text of 295 up to its colon plus a blank; the values begin with a
    // blank of their own, so two stand between them.
    emit d().ProfileReadout(0, true, 12.34f, 5);
    const QString head = lang(295).left(lang(295).indexOf(u':') + 1) + u' ';
    EXPECT_EQ(f.Label1->Caption(), head + QStringLiteral(" L=12.3mm, X=5mm"));
    emit d().ProfileReadout(1, true, 3, 0);
    EXPECT_EQ(f.Label1->Caption(), head + QStringLiteral(" Y=3mm"));
    emit d().ProfileReadout(1, false, 0, 0);
    EXPECT_EQ(f.Label1->Caption(), lang(326));

    // The form fills these three through the signal's reference arguments: its window handle and
    // the place for the A-scan window. The x is half of what remains left of the control after
    // taking off 202 pixels, so a control at 402 would give 100. The frame gives way while the
    // window is open.
    int32_t wnd = 0, ax = 0, ay = 0;
    emit d().AScanWindowOpening(wnd, ax, ay);
    const double left = f.controlNamed(QStringLiteral("Fenwright1"))->Left() / forms::Screen.TwipsPerPixelX();
    EXPECT_EQ(wnd, f.hWnd());
    EXPECT_EQ(ax, int32_t(vb::Round((left - 202) / 2)));
    EXPECT_EQ(ay, 5);
    EXPECT_FALSE(f.Frame2->Visible());
    emit d().AScanWindowClosed();
    EXPECT_TRUE(f.Frame2->Visible());
}

// The longest profiling read-out stands whole in its label, over two lines.
TEST_F(ExpertPP, TheProfilingReadoutStandsWhole)
{
    ASSERT_TRUE(openScan(2));
    PPForm& f = x();
    f.mnuIP->click();
    emit d().ProfileReadout(0, true, 1234.5f, -123.4f);
    QWidget* label = f.Label1->widget();
    // Measures the caption wrapped at the label's own width, with 1000 pixels of height to spare
    // so that nothing limits the number of lines. Width is checked as well as height, because a
    // single word longer than a line is not broken by word wrap.
    const QRect needed = QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 1000),
                                                                  Qt::TextWordWrap, f.Label1->Caption());
    EXPECT_LE(needed.width(), label->width()) << f.Label1->Caption().toStdString();
    EXPECT_LE(needed.height(), label->height()) << f.Label1->Caption().toStdString();
}

// From the B-scan view Escape leads back to the views, as Exit does, and
// the Exit item says so while the view is up.
TEST_F(ExpertPP, EscapeLeadsBackFromTheBScanView)
{
    ASSERT_TRUE(openScan(2));
    PPForm& f = x();
    f.mnuIP->click();
    EXPECT_EQ(f.mnuExit->Caption(), lang(333));
    (*f.mnuBScanL)(1)->click();
    ASSERT_TRUE(f.bscanView());
    EXPECT_EQ(f.mnuExit->Caption(), lang(942) + QStringLiteral(" [ESC]"));
    // The control's A-scan window over the view goes first (the control has
    // the focus, as after a click on the B-scan), the view stays.
    f.mnuAScan->click();
    // Escape works in layers. With the A-scan window open it closes that one, the second press
    // leaves the B-scan view, and the third, made in image processing, must do nothing at all, so
    // a key pressed once too often cannot end the module.
    ASSERT_TRUE(d().AScanShown());
    d().SetFocus();
    forms::test::pressKey(f, forms::vbKeyEscape);
    EXPECT_FALSE(d().AScanShown());
    EXPECT_TRUE(f.bscanView());
    forms::test::pressKey(f, forms::vbKeyEscape);
    EXPECT_FALSE(f.bscanView());
    EXPECT_TRUE(f.Frame2->Visible());
    EXPECT_EQ(f.mnuExit->Caption(), lang(333));
    EXPECT_EQ(notifier.ended, 0);
    forms::test::pressKey(f, forms::vbKeyEscape);
    EXPECT_TRUE(w().isLoaded()) << "outside the B-scan view Escape does not close the module";
    EXPECT_EQ(notifier.ended, 0);
}

TEST_F(ExpertPP, TheSecondMeasuringPointGivesTheProjectionFromTheFirst)
{
    ASSERT_TRUE(openScan());
    x().mnuIP->click();
    // X -3 as the first point, +4 as the second: the projection from the first as the control holds it.
    x().mnuMeasureWidth->click();
    // The first point's value is asked from the control (axis 1, point 0) by a late-bound call,
    // not assumed. The projection is the second value less the first, rounded to one decimal: a
    // first point at -3 would give 7 for the 4 emitted below.
    const double first = vb::CDbl(com::invoke(w().imaging(), u"GetPointValue", com::CallKind::Method,
                                              std::vector<vb::Variant>{int32_t(1), int32_t(0)}));
    emit d().MeasureReadout(1, true, 4);
    EXPECT_EQ(text2(1), vb::CStr(vb::Round(4 - first, 1)) + QStringLiteral(" mm"));
}

TEST_F(ExpertPP, InchesProfileWithThreeDecimals)
{
    // The unit is read when the window loads, so it is written first. In inches 1.2344 is cut to
    // 1.234, where millimetres keep a single decimal; 0.5 shows that no zeros are added to fill
    // the places.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    ASSERT_TRUE(openScan());
    x().mnuIP->click();
    emit d().ProfileReadout(0, true, 1.2344f, 0.5f);
    EXPECT_TRUE(x().Label1->Caption().endsWith(u" L=1.234in, X=0.5in")) << x().Label1->Caption().toStdString();
}

TEST_F(ExpertPP, TheBScanViewsReadouts)
{
    ASSERT_TRUE(openScan(1, [](Inspector& in) { in.TopRoot()->setValue(2.0f); }));
    PPForm& f = x();
    f.mnuIP->click();
    (*f.mnuBScanL)(0)->click();

    // The lowest level that still filters is -14: at that value ON is ticked and the level shown,
    // while -14.02, just below it, counts as no filtration. The menu follows the level the control
    // reports, not the click itself.
    emit d().BScanFilterLevel(-14.0f);
    EXPECT_TRUE(f.mnuBFiltOn->Checked());
    EXPECT_FALSE(f.mnuBFiltOff->Checked());
    EXPECT_EQ(f.lblBFilter2->Caption(), vb::Format(-14.0f, lang(290)) + QStringLiteral(" db"));
    emit d().BScanFilterLevel(-14.02f);
    EXPECT_TRUE(f.mnuBFiltOff->Checked());
    EXPECT_EQ(f.lblBFilter2->Caption(), QStringLiteral("No Filtration")) << "the tail of 288";
    f.mnuBFiltOn->click();
    EXPECT_TRUE(f.mnuBFiltOn->Checked()) << "the control's level ticks ON";

    // The weld is 20 wide, so 10.1 lies just past its right edge and the label disappears. -12.34
    // lies even further out on the left and is still shown: the limit applies on the right side
    // only.
    emit d().ProbePositionReadout(10.1f);
    EXPECT_FALSE(f.lblPosition->Visible()) << "right of half the weld width";
    emit d().ProbePositionReadout(-12.34f);
    EXPECT_TRUE(f.lblPosition->Visible());
    EXPECT_EQ(f.lblPosition->Caption(), lang(287) + QStringLiteral(" X = -12.3mm"));

    // The cap above the plate allows depths down to -top. With the 2 set above, -2 is still shown
    // and -2.2 becomes dashes. The value is read back from the control, so the test follows what
    // the file delivered.
    const float top = vb::CSng(d().topRootValue());
    emit d().BScanMeasureReadout(1, false, -3);
    EXPECT_EQ(t1(0), QStringLiteral("-3 mm"));
    emit d().BScanMeasureReadout(1, false, -11);
    EXPECT_EQ(t1(0), lang(291) + QStringLiteral("mm"));
    emit d().BScanMeasureReadout(2, false, -top);
    EXPECT_EQ(t1(1), vb::CStr(vb::Round(-top, 1)) + QStringLiteral(" mm")) << "within the cap";
    emit d().BScanMeasureReadout(2, false, -top - 0.2f);
    EXPECT_EQ(t1(1), lang(291) + QStringLiteral("mm"));
    emit d().BScanMeasureReadout(2, true, 6);
    const double first = vb::CDbl(com::invoke(w().imaging(), u"GetBScanValue", com::CallKind::Method,
                                              std::vector<vb::Variant>{int32_t(2), int32_t(0)}));
    EXPECT_EQ(t2(1), vb::CStr(vb::Round(6 - first, 1)) + QStringLiteral(" mm"));

    f.mnuBGray->click();
    EXPECT_EQ(d().callLog().last(), QStringLiteral("BScanColors 3"));
    EXPECT_TRUE(f.mnuBGray->Checked());
    EXPECT_FALSE(f.mnuBPseudo1->Checked());
    f.mnuBMeasY->click();
    EXPECT_EQ(d().callLog().last(), QStringLiteral("BScanMeasure 2"));
    f.mnuAScan->click();
    EXPECT_TRUE(d().AScanShown());
}

// ---- the scan set-up page --------------------------------------------------------------

TEST_F(ExpertPP, TheSetupPageShowsTheFilesValues)
{
    // The skip number counts half skips, so 3 is shown as 1.5 and 2 as 1. A zero noise level reads
    // OFF. With SviwCheck off the threshold box stays empty; with it on, 10 gives ± 10 deg.
    // Thickness is rounded to whole millimetres, 19.6 to 20, but keeps its decimals in inches.
    struct Case {
        const char* unit;
        int16_t skip, sviw, threshold, noise;
        float thick;
        const char *skipText, *sviwText, *thresholdText, *noiseText, *thickText;
    } cases[] = {
        {"mm", 3, 0, 0, 0, 19.6f, "1.5", "OFF", "", "OFF", "20 mm"},
        {"in", 2, 1, 10, 35, 1.25f, "1", "ON", "± 10 deg", "35 %", "1.25 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        ASSERT_TRUE(openScan(1, [&](Inspector& in) {
            in.SkipNo()->setValue(c.skip);
            in.SviwCheck()->setValue(c.sviw);
            in.SviwThreshold()->setValue(c.threshold);
            in.WeldThick()->setValue(c.thick);
            in.AboveWeld()->setValue(int16_t(1));
            in.MultiEcho()->setValue(int16_t(1));
            in.Root()->setValue(int16_t(1));
            in.NoiseLevel()->setValue(c.noise);
        }));
        // The page disables the main window while it is open, and closing it must enable that
        // window again. loadedForm() gives null when the page did not open, hence the ASSERT
        // before it is used.
        w().mnuSorvikData->click();
        PPSetup* page = loadedForm<PPSetup>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(w().Enabled());
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox2), QString::fromLatin1(c.skipText));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox7), QString::fromUtf8(c.sviwText));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox8), QString::fromUtf8(c.thresholdText));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox3), QString::fromLatin1(c.thickText));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox6), QString::fromLatin1(c.noiseText));
        EXPECT_FALSE(page->Picture1->Picture().isNull()) << "the root's picture";
        EXPECT_EQ(page->chkAbove->Value(), 1);
        // The boxes only display what the file holds. Setting one to 0 stands for a click, and the
        // page has to put the stored 1 back at once.
        page->chkAbove->setValue(0);
        page->chkMulti->setValue(0);
        EXPECT_EQ(page->chkAbove->Value(), 1) << "a click leaves the box as the file has it";
        EXPECT_EQ(page->chkMulti->Value(), 1);
        ASSERT_NE(page->Command2, nullptr);
        page->Command2->click(); // Escape
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(w().Enabled());
        // The next case writes another unit to the registry, which takes effect only when a window
        // loads, so this one has to go first.
        w().Unload();
    }
}

// ---- the report and the printouts -------------------------------------------------------

class ExpertReport : public ExpertPP {
protected:
    // Adds the report printer's class to the registrations, so the window can create it. The
    // output folder is emptied before and after each test, because pdfPages() goes through
    // onlyPdf() and so relies on a single PDF being there.
    ExpertReport()
    {
        registrations.emplace_back(reportprinter::kClasses[0]);
        QDir(print::outputFolder()).removeRecursively();
    }
    ~ExpertReport() override { QDir(print::outputFolder()).removeRecursively(); }
    // The weld and scan values the pages print, then `more`.
    bool openReportScan(const std::function<void(Inspector&)>& more = {})
    {
        // These values are chosen so that the printed text shows the conversion: 12.345 tells two
        // and three decimals apart, and a skip number of 3 must appear as 1.5. `more` runs last
        // and can override them; the values reach the window only through the saved file.
        return openScan(2, [&](Inspector& in) {
            in.param(u"Date")->setValue(QStringLiteral("5-Mar-2024"));
            in.param(u"Base")->setValue(12.345f);
            in.param(u"WeldThick")->setValue(16.0f);
            in.param(u"ScanIndex")->setValue(2.5f);
            in.param(u"SkipNo")->setValue(int16_t(3));
            in.param(u"ProbeXValue")->setValue(12.7f);
            in.param(u"AirBrnUS")->setValue(0.3f);
            if (more)
                more(in);
        });
    }
    QStringList report()
    {
        // The report printer logs one operation per line. If the window holds no report printer,
        // the list is empty, so a test can also check that nothing was printed.
        const auto r = w().m_report.as<reportprinter::_ReportPrinter>();
        return r ? r->OperationLog().split(u'\n') : QStringList();
    }
    QStringList lastDocument()
    {
        // The log goes on growing over several printouts of the same window, so this cuts off what
        // came before the last NewDocument. If there is none, mid(-1) returns the whole list.
        const QStringList all = report();
        return all.mid(all.lastIndexOf(QStringLiteral("NewDocument")));
    }
    // Builds a log line as the report printer writes it: op("PrintText", "abc") gives
    // PrintText("abc"). Comparing whole lines checks label, value and unit in one go.
    static QString op(const char* name, const QString& text) { return QString::fromLatin1(name) + "(\"" + text + "\")"; }
    int pdfPages() { return testsupport::pdfPages(testsupport::onlyPdf()); }
};

TEST_F(ExpertReport, WholeReportOnA4AndLetter)
{
    ASSERT_TRUE(openReportScan());
    x().mnuPrintWhole->click();
    EXPECT_EQ(pdfPages(), 3) << "head page, data page, graphics page";
    EXPECT_EQ(testsupport::reportTextFaults(testsupport::pdfText(testsupport::onlyPdf())), QStringList());
    QStringList ops = report();
    EXPECT_EQ(ops.first(), QStringLiteral("NewDocument"));
    EXPECT_TRUE(ops.contains(QStringLiteral("SetPage(0, 25, 15, 15, 15)")));
    EXPECT_TRUE(ops.contains(op("PageNumbers", lang(242))));
    // The head page's weld lines: a blank before the unit in the first only, no pipe radius.
    const qsizetype base = ops.indexOf(op("PrintText", lang(249) + "12.345 mm"));
    ASSERT_GE(base, 0);
    // Reads the operations right after the base line in sequence: two more values, each on its own
    // line, then two NewLines in a row. A further value printed in between would shift the list
    // and fail the test.
    EXPECT_EQ(ops.mid(base + 1, 6), (QStringList{"NewLine", op("PrintText", lang(250) + "20mm"), "NewLine",
                                                 op("PrintText", lang(251) + "16mm"), "NewLine", "NewLine"}));
    EXPECT_TRUE(ops.contains(op("CellText", lang(257) + "2.5mm")));
    EXPECT_TRUE(ops.contains(op("CellText", lang(260) + "1.5")));
    EXPECT_TRUE(ops.contains(op("CellText", lang(263) + "12.7 mm")));
    // The stored velocity of 0.3 is printed as 3000 m/s, a factor of 10000. The graphics-only test
    // below expects the same value as 3000 / 25.4 in inches per millisecond.
    EXPECT_TRUE(ops.contains(op("CellText", lang(267) + "3000 m/s")));
    EXPECT_TRUE(ops.contains(op("PrintText", "Korin3-5: Setup Data")));
    EXPECT_FALSE(ops.contains(op("PrintText", lang(262)))) << "A4 does not break the data page";
    // The graphics page: its title at 24 pt, the view drawn by the control at 325 x 400, the data table.
    const qsizetype graphics = ops.lastIndexOf(op("PrintText", "Sorvik 2006 Inspection Report"));
    ASSERT_GE(graphics, 0);
    EXPECT_TRUE(ops.mid(graphics - 8, 8).contains("Font.Size = 24"));
    EXPECT_TRUE(ops.contains(op("CellText", lang(249) + "12.35 mm"))) << "rounded to 2 decimals";
    // The label is escaped because it comes from the language table and may hold characters that
    // mean something in a pattern. The count must be exactly 1, so an angle printed twice fails as
    // well as a missing one.
    EXPECT_EQ(ops.filter(QRegularExpression("^CellText\\(\"" + QRegularExpression::escape(lang(307)) + "-?[0-9.]+ deg\"\\)$"))
                  .size(),
              1)
        << "the probe angle on the graphics page";
    EXPECT_TRUE(d().callLog().filter(QRegularExpression(QStringLiteral("^PrintView \\d+$"))).size() == 1);
    EXPECT_EQ(ops.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    // prnPic is a helper control that exists during printing. It must be gone afterwards and the
    // window enabled again, or the next printout would start from a changed form.
    EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr);
    EXPECT_TRUE(w().Enabled());

    // Letter: the data page ends after the instrument table with the signature block; 262 heads the next.
    QDir(print::outputFolder()).removeRecursively();
    x().mnuLetter->click();
    x().mnuPrintWhole->click();
    // Takes the Letter document alone, since the A4 report is still in the same log and has
    // similar lines.
    ops = lastDocument();
    const qsizetype heading = ops.indexOf(op("PrintText", lang(262)));
    ASSERT_GE(heading, 0);
    const qsizetype probe = ops.indexOf(QRegularExpression("^PrintText\\(\"" + QRegularExpression::escape(lang(122)) + ".*"));
    EXPECT_GT(probe, heading);
    const QStringList before = ops.mid(0, heading);
    // The file name is the last text before the page break, so the last NewPage ahead of the
    // heading must follow it directly. That break is the extra page: four on Letter against three
    // on A4.
    EXPECT_EQ(before.lastIndexOf(QStringLiteral("NewPage")), before.lastIndexOf(op("PrintText", kPpFile)) + 1);
    EXPECT_EQ(pdfPages(), 4);
}

TEST_F(ExpertReport, GraphicsOnlyInchesAndAFailingPrinter)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    ASSERT_TRUE(openReportScan([](Inspector& in) { in.param(u"HasActiveDac")->setValue(int16_t(0)); }));
    x().mnuPrintGraphics->click();
    EXPECT_EQ(pdfPages(), 1);
    QStringList ops = lastDocument();
    // The first argument of SetPage is the paper, 0 for A4 here and -1 for Letter further down,
    // and the margins differ between the two. The empty string given to PageNumbers belongs to the
    // graphics-only print; the whole report passes a text.
    EXPECT_EQ(ops.mid(1, 2), (QStringList{"SetPage(0, 25, 20, 20, 20)", "PageNumbers(\"\")"}));
    EXPECT_TRUE(ops.contains(op("PrintText", "Sorvik 2006 Inspection Report - Graphics")));
    EXPECT_TRUE(ops.join(u'\n').contains(QStringLiteral(" in\")")));

    x().mnuPrintWhole->click();
    ops = lastDocument();
    // The file's millimetres are converted for print: 12.7 / 25.4 gives 0.5 in, and 3000 / 25.4,
    // rounded to one decimal, 118.1 in/ms.
    EXPECT_TRUE(ops.contains(op("CellText", lang(263) + vb::CStr(vb::Round(12.7 / 25.4, 2)) + " in")));
    EXPECT_TRUE(ops.contains(op("CellText", lang(267) + vb::CStr(vb::Round(3000 / 25.4, 1)) + " in/ms")));

    x().mnuLetter->click();
    x().mnuPrintGraphics->click();
    EXPECT_EQ(lastDocument().at(1), QStringLiteral("SetPage(-1, 25, 15, 10, 20)"));

    // On this printer the print fails, so the log ends with False and a message box comes up, for
    // which the answer is queued beforehand. The window and the mouse pointer must be restored on
    // this path too.
    currentPrinter = QStringLiteral("Laser");
    harness.boxes().answer(forms::vbOK);
    x().mnuPrintGraphics->click();
    EXPECT_EQ(report().back(), QStringLiteral("PrintOut(\"Laser\") = False"));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, lang(294));
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(ExpertReport, InstrumentTableCells)
{
    // `mode` goes into value 8 and `curve` into value 42. Mode 4 prints the two FFT lines, mode 3
    // and mode 0 different texts after 185, and the curve picks the text after 162. `unwanted` is
    // a text that belongs to another mode.
    struct Case {
        float mode, curve;
        QStringList want;
        QString unwanted;
    };
    const Case cases[] = {
        {4, 0, {lang(162) + lang(161), lang(277)}, QString()},
        {3, 3, {lang(185) + lang(285), lang(162) + lang(158)}, lang(277)},
        {0, 5, {lang(185) + QStringLiteral("ON ± 8dB"), lang(162) + lang(157)}, lang(285)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Cleared for each case and filled before openReportScan(), which carries the values into
        // the file. In mode 4 the 205.5 at index 48 is expected in print as 5.5 MHz, while the
        // 1.25 at index 49 appears unchanged.
        prValues = {};
        prValues[8] = c.mode;
        prValues[42] = c.curve;
        prValues[48] = 205.5f;
        prValues[49] = 1.25f;
        prValues[6] = 100;    // PRF
        prValues[23] = 12.5f; // gate A start
        ASSERT_TRUE(openReportScan());
        x().mnuPrintWhole->click();
        const QStringList ops = lastDocument();
        const qsizetype from = ops.indexOf(op("PrintText", "Korin3-5: Setup Data"));
        // Narrows the search to the instrument table: from its heading to SelectCell(4, 4) and the
        // two operations after it. The same words elsewhere in the report can so neither satisfy
        // nor break a check.
        const QString all = ops.mid(from, ops.indexOf(QStringLiteral("SelectCell(4, 4)"), from) - from + 3).join(u'\n');
        for (const QString& t : c.want)
            EXPECT_TRUE(all.contains(t)) << t.toStdString();
        // An empty string is contained in every text, so a case without an unwanted text has to
        // skip this check.
        if (!c.unwanted.isEmpty()) {
            EXPECT_FALSE(all.contains(c.unwanted)) << all.toStdString();
        }
        // Every number straight after its label, the FFT lines' too.
        EXPECT_TRUE(all.contains(op("CellText", lang(151) + "100 Hz"))) << all.toStdString();
        EXPECT_TRUE(all.contains(op("CellText", lang(280) + "12.5 mm"))) << all.toStdString();
        if (c.mode == 4) {
            EXPECT_TRUE(all.contains(op("CellText", lang(277) + "5.5 MHz") + "\n" + op("CellText", lang(278) + "1.25 MHz")))
                << all.toStdString();
        }
        w().Unload();
    }
}

TEST_F(ExpertReport, TheColouringLineNamesACustomScaleByItsMenu)
{
    ASSERT_TRUE(openReportScan());
    // With none of the three built-in scales ticked, the report has to take the name from the
    // custom menu. The caption is set here so that the expected text does not depend on the
    // language table.
    x().mnuColCustom->setCaption(QStringLiteral("Custom"));
    x().mnuColDefault->setChecked(false);
    x().mnuColGray->setChecked(false);
    x().mnuColThermal->setChecked(false);
    x().mnuPrintWhole->click();
    EXPECT_TRUE(lastDocument().contains(op("CellText", lang(270) + "Custom '")));
}

TEST_F(ExpertReport, PostProcessingPageWithItsPointPages)
{
    struct Case {
        int points;
        QStringList tables; // the point pages' tables, in order
    };
    // A point page holds six points in three rows of two. One point gets a table of a single cell;
    // with seven, the first page is full and the seventh stands on a second page, whose table has
    // two rows of two.
    const Case cases[] = {
        {0, {}},
        {1, {"AddTable(78; 70; 2)"}},
        {7, {"AddTable(78, 78, 78; 70, 70; 2)", "AddTable(78, 78; 70, 70; 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        ASSERT_TRUE(openReportScan());
        for (int k = 0; k < c.points; ++k)
            d().AddPoint();
        x().mnuIP->click();
        x().mnuPrintIP->click();
        const QStringList ops = lastDocument();
        EXPECT_EQ(ops.mid(1, 2), (QStringList{"SetPage(0, 25, 5, 15, 15)", "PageNumbers(\"\")"}));
        EXPECT_TRUE(ops.contains(op("PrintText", "Sorvik 2006 Inspection Report - Postprocessing Page")));
        EXPECT_EQ(ops.filter(QStringLiteral("AddTable(78")), c.tables);
        // The points add no page, one page or two to the post-processing page, so the PDF has one
        // page more than there are NewPage operations. Seven points give two breaks and three
        // pages.
        EXPECT_EQ(ops.count(QStringLiteral("NewPage")), c.points == 0 ? 0 : c.points > 6 ? 2 : 1);
        EXPECT_EQ(ops.filter(QRegularExpression("^CellText\\(\"" + QRegularExpression::escape(lang(293)))).size(),
                  c.points);
        if (c.points == 7) {
            // Point 7 opens the second page's table in its first cell.
            const qsizetype second = ops.indexOf(c.tables[1]);
            const qsizetype seventh = ops.indexOf(op("CellText", lang(293) + "7"));
            EXPECT_EQ(ops.mid(second, seventh - second).filter("SelectCell").value(0), QStringLiteral("SelectCell(1, 1)"));
            EXPECT_EQ(ops.filter(QStringLiteral("CellPicture(")).filter(QStringLiteral("50, 49")).size(), 7);
            // The last operation is PrintOut, so the one before it must be the reset of the cell
            // alignment.
            EXPECT_EQ(ops.at(ops.size() - 2), QStringLiteral("CellAlign(0)"));
        }
        EXPECT_EQ(pdfPages(), c.points == 0 ? 1 : c.points > 6 ? 3 : 2);
        EXPECT_EQ(testsupport::reportTextFaults(testsupport::pdfText(testsupport::onlyPdf())), QStringList());
        QDir(print::outputFolder()).removeRecursively();
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

TEST_F(ExpertReport, ViewPagesByTheControlsEvent)
{
    ASSERT_TRUE(openReportScan());
    x().mnuIP->click();
    // A scanning pattern of 800 x 200 pixels: 170 mm wide, 42 high, the filtration line below.
    x().Fenwright1_PrintPage(0, false, 800, 200, 0);
    // At 170 mm width the height is 170 * 200 / 800 = 42.5, printed as 42. The scale below
    // compares that with the size on screen: 42 / (200 * 0.263) = 0.798, rounded to 0.8, printed
    // as 80 %.
    QStringList ops = lastDocument();
    EXPECT_TRUE(ops.contains(op("PrintText", lang(297))));
    EXPECT_TRUE(ops.contains(QStringLiteral("AddTable(42; 170; 2)")));
    EXPECT_TRUE(ops.contains(op("PrintText", lang(299) + vb::CStr(float(vb::Round(42 / (200 * 0.263), 2) * 100)) + " %)")));
    EXPECT_TRUE(ops.contains(op("PrintText", x().Label6->Caption())));
    // The top view prints no filtration line; the side view the filtered text.
    x().Fenwright1_PrintPage(1, true, 300, 100, 0);
    EXPECT_FALSE(lastDocument().contains(op("PrintText", lang(303))));
    x().Fenwright1_PrintPage(2, true, 300, 100, 0);
    EXPECT_TRUE(lastDocument().contains(op("PrintText", lang(303))));
    // An unknown view: the page without a scale line or table.
    x().Fenwright1_PrintPage(5, false, 300, 100, 0);
    ops = lastDocument();
    EXPECT_TRUE(ops.contains(op("PrintText", lang(298))));
    EXPECT_TRUE(ops.filter(QStringLiteral("AddTable")).isEmpty());
}

TEST_F(ExpertReport, BScanPageWithAndWithoutTheAScan)
{
    ASSERT_TRUE(openReportScan());
    x().mnuIP->click();
    (*x().mnuBScanL)(1)->click();
    // Item 1 of the menu is the B-scan recorded at 150 mm. The position is read from the control
    // and rounded as the page does it, so the expected line matches the printed one.
    const QString at = vb::CStr(vb::Round(d().BScanPosition(1), 1));
    x().mnuPrintBScan->click();
    QStringList ops = lastDocument();
    EXPECT_EQ(ops.mid(1, 2), (QStringList{"SetPage(0, 25, 20, 15, 15)", "PageNumbers(\"\")"}));
    EXPECT_TRUE(ops.contains(op("PrintText", lang(262) + " - " + x().mnuBScan->Caption())));
    EXPECT_EQ(ops.filter(QStringLiteral("BeginDrawing(170, ")).size(), 1);
    EXPECT_TRUE(ops.contains(QStringLiteral("AddTable(9; 50, 50; 0)"))) << "the read-outs in a table";
    EXPECT_TRUE(ops.contains(op("PrintText", "L-Coordinate = " + at + " mm")));
    EXPECT_TRUE(ops.contains(op("CellText", lang(1002))));
    EXPECT_TRUE(ops.contains(op("CellText", "Top = " + vb::CStr(vb::Round(vb::CDbl(d().topRootValue()))) + " mm")));
    EXPECT_FALSE(ops.contains(op("PrintText", lang(1001))));
    EXPECT_EQ(ops.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    EXPECT_EQ(pdfPages(), 1);

    // With the A-scan shown and the B-scan normalised: one drawing area holds the read-outs.
    x().mnuAScan->click();
    ASSERT_TRUE(d().AScanShown());
    x().mnuNormDacOn->click();
    x().mnuPrintBScan->click();
    ops = lastDocument();
    EXPECT_TRUE(ops.contains(op("PrintText", lang(1001))));
    // The A-scan adds a second drawing area. The read-outs move from the table into a drawing as
    // DrawText lines, so the table must be missing this time and six texts drawn instead.
    EXPECT_EQ(ops.filter(QStringLiteral("BeginDrawing(")).size(), 2);
    EXPECT_FALSE(ops.contains(QStringLiteral("AddTable(9; 50, 50; 0)")));
    EXPECT_TRUE(ops.contains(QStringLiteral("DrawText(0, 0, \"%1\")").arg(x().lblPosition->Caption())));
    EXPECT_EQ(ops.filter(QStringLiteral("DrawText(")).size(), 6);
    // Printing changes the form for a while: it adds a helper picture, may use another scale mode
    // and sets the mouse pointer. All three must be back, since positions on this form are worked
    // out in twips.
    EXPECT_EQ(w().controlNamed(QStringLiteral("prnPic")), nullptr);
    EXPECT_EQ(w().ScaleMode(), forms::vbTwips);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(ExpertReport, ThePointPageIsDrawnOnThePrinter)
{
    ASSERT_TRUE(openReportScan());
    x().mnuIP->click();
    d().AddPoint();
    d().SelectPoint(0);
    // This page goes straight to the printer and not through the report printer, so its output is
    // found in the recording, which must be started before the call. Point 0 is printed as number
    // 1. The pattern leaves the picture's height on the page open but fixes its left edge and
    // size.
    print::RecordingScope rec;
    x().Fenwright1_PrintPoint();
    const QStringList lines = rec.lines();
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(all.contains("\"" + lang(292) + "\" Times New Roman 20 underline")) << all.toStdString();
    EXPECT_TRUE(all.contains("\"" + lang(293) + "1\" Times New Roman 10 bold underline")) << all.toStdString();
    EXPECT_TRUE(all.contains("\"" + d().PointText() + "\" Times New Roman 10 c"));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Picture 75,\\d+ 50x49")))) << all.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("EndDoc"));
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(ExpertReport, WithoutAPrinterTheControlsPagesPrintNothing)
{
    // Cleared before the window loads, like the registry settings. The two calls take the two
    // printing routes, the direct one seen in the recording and the report printer's one seen in
    // its log, and both must stay silent.
    printers.clear();
    ASSERT_TRUE(openReportScan());
    x().mnuIP->click();
    d().AddPoint();
    print::RecordingScope rec;
    x().Fenwright1_PrintPoint();
    x().Fenwright1_PrintPage(0, false, 800, 200, 0);
    EXPECT_TRUE(rec.lines().isEmpty());
    EXPECT_FALSE(report().contains(QStringLiteral("NewDocument")));
}

TEST_F(ExpertReport, TheWindowOutlivesAReleasedReader)
{
    ASSERT_TRUE(openReportScan());
    // Drops the fixture's reference while the window is still open. The window then has to print
    // the file name, switch modes and close from what it holds itself, without relying on the test
    // to keep the Reader.
    reader.reset();
    x().mnuPrintWhole->click();
    EXPECT_TRUE(report().contains(op("PrintText", kPpFile)));
    x().mnuIP->click();
    x().mnuExit->click();
    x().mnuExit->click();
    EXPECT_FALSE(w().isLoaded());
}

} // namespace
} // namespace calden06
