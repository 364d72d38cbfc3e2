// The nozzle post-processing window on stored nozzle files through the
// module's Reader, with the real imaging control: the menu tree and the
// opening (status text, custom scales, the DAC notice after the image, no
// commands but the image and the palette), the image-processing menus with
// the control's codes, the information pages and the instrument sheet.
#include "korin34setup_trask.h"
#include "module_trask.h"
#include "ppfixture.h"
#include "ppform_trask.h"
#include "ppsetup_trask.h"
#include "trask.h"

#include <module1.h>
#include <ppprobe.h>

#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <gdi/target.h>
#include <outside/brantle06/classes.h>
#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/fenwright/scan.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/regional.h>
#include <print/printers.h>
#include <testsupport/hostfiles.h>
#include <testsupport/pdf.h>
#include <testsupport/vbbytes.h>

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace trask06 {
namespace {

// Default name for open(). Its last part is what the status bar test expects, and each call with
// this name writes the file again.
const QString kStoredScan = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000042.t06");

// Records the imaging control's calls at the moment a box is shown.
class BoxSpy : public forms::MessageResponder {
public:
    // Asked at the moment the box appears. Left empty, it makes the spy record the box with an
    // empty list.
    std::function<QStringList()> calls;
    // One entry for each box, in the order shown, pairing the request with the control's log as it
    // stood then. A log read after the test's action would also hold the later calls and prove
    // nothing about order.
    std::vector<std::pair<forms::MessageBoxRequest, QStringList>> seen;
    int messageBox(const forms::MessageBoxRequest& r) override
    {
        seen.emplace_back(r, calls ? calls() : QStringList());
        // Answers at once, so the code that raised the box carries on without anyone to press a
        // button.
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
};

// Runs the real window and imaging control on files that the module's own Inspector writes and its
// Reader loads. Most tests call open() first and then reach the window through w() and the control
// through fen().
class NozzlePP : public ::testing::Test {
protected:
    // The data folders are laid out once for the whole suite. An empty result means success;
    // otherwise the text returned is the reason.
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    NozzlePP()
    {
        // Settings are wiped and the root key made anew, so a unit or other value written by an
        // earlier test can't carry over.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        traskModule().resetContext();
        traskModule().showWizard = nullptr;
        UseNozzlePostProcessing(traskModule());
        savedPrinters = tmpl::PPForm::printerSource();
        // The list is read through the fixture each time the window asks, so a test can change
        // printers before open(). "PDF" is named as the current printer, which is why print logs
        // end with PrintOut("PDF").
        tmpl::PPForm::printerSource() = {[this] { return printers; }, [] { return QStringLiteral("PDF"); }};
        registrations.emplace_back(fenwright::kClasses[0]);
        registrations.emplace_back(gastrow::kClasses[0]);
        registrations.emplace_back(hollin::kClasses[0]);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        // This entry has to stay last: NozzleReport removes it with pop_back to put the real
        // composer in its place.
        registrations.emplace_back(tmpl::test::kFakeReportEntry);
    }
    ~NozzlePP() override
    {
        // Forms go first, then the window, while the reader and the printer source still exist.
        // The source must be restored before this object is gone, since its function holds a
        // pointer to the fixture.
        forms::UnloadForms();
        traskModule().postProcessingWindow.reset();
        tmpl::PPForm::printerSource() = savedPrinters;
        reader.reset();
        traskModule().resetContext();
    }

    // A nozzle file of two ticks and one indication, written by the
    // module's Inspector with the values `set` gives, opened by its Reader.
    // With `imported`, the file's palette is 13 colours from that one, a scale nobody knows.
    bool open(const std::function<void(Inspector&)>& set = {}, int32_t imported = 0, const QString& name = kStoredScan,
              float dacMode = 0, const std::vector<std::pair<int, float>>& prValues = {})
    {
        auto inspector = com::make<Inspector>();
        inspector->Start();
        // The caller's values go in before SaveDataFile, so they reach the window through the file
        // and not through shared memory.
        if (set)
            set(*inspector);
        fenwright::Scan scan;
        // The opening test counts on exactly this content, two ticks and one indication. Changing
        // it means changing the counts expected there.
        scan.weld = {300, 20, 20, 40, 1, 0, 0};
        scan.ticks.push_back({10, 100, 0, 0, 1, 6, std::vector<int16_t>(50, 3)});
        scan.ticks.push_back({12, 100, 0, 0, 1, 6, std::vector<int16_t>(50, 4)});
        scan.indications.push_back({10, 100, 5, 6});
        const QByteArray image = fenwright::imageBlock(scan), defects = fenwright::defectBlock(scan);
        // The bounds are inclusive, so the array has 51 values, 0 to 50. Index 40 takes dacMode
        // first, and an entry for 40 in prValues then overrides it.
        vb::Array<float> pr(0, 50);
        pr(40) = dacMode;
        for (const auto& [at, v] : prValues)
            pr(at) = v;
        inspector->SaveDataFile(name, testsupport::vbBytes(image), image.size(), testsupport::vbBytes(defects),
                                defects.size(), pr);
        if (imported) {
            vb::Array<int32_t> colours;
            inspector->GetPalette(colours);
            // The palette is replaced in the finished file. The 13 colours, 4 bytes each, are
            // searched for as one run of 52 bytes and overwritten by a run of the same length, so
            // everything behind them keeps its place. With imported at 1000 the new colours are
            // 1000 to 1012.
            QByteArray file = testsupport::readHostFile(sys::hostPath(name)), was, now;
            for (int i = 0; i <= 12; ++i) {
                was.append(reinterpret_cast<const char*>(&colours(i)), 4);
                const int32_t c = imported + i;
                now.append(reinterpret_cast<const char*>(&c), 4);
            }
            const qsizetype at = file.indexOf(was);
            EXPECT_GE(at, 0);
            file.replace(at, now.size(), now);
            EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(name), file));
        }
        reader = com::make<Reader>();
        QString file = name;
        // Loading also brings up the window, so a notice shown at opening appears inside this call
        // and a responder has to be set before open().
        return bool(reader->LoadFromFile(file));
    }
    // The cast holds because the constructor calls UseNozzlePostProcessing, which makes the
    // module's window a PPForm of this namespace.
    PPForm& w() { return *static_cast<PPForm*>(tmpl::PostProcessingWindow(traskModule())); }
    fenwright::FenwrightCtrl& fen() { return *static_cast<fenwright::FenwrightCtrl*>(w().imaging()); }
    forms::Menu* menu(const QString& name) { return static_cast<forms::Menu*>(w().controlNamed(name)); }
    // Returns the part of the control's log not returned before and moves the mark to its end.
    // Called with the result ignored, it separates the calls of one step from those before it.
    QStringList newCalls()
    {
        const QStringList all = fen().callLog();
        const QStringList out = all.mid(seen);
        seen = int(all.size());
        return out;
    }
    QString lang(int id) { return tmpl::LangString(traskModule().context(), id); }
    template <class F>
    static F* loadedForm()
    {
        // Takes the first form of the type that is loaded, or null if there is none. Tests use it
        // to get at a page that a menu click has opened, since the click itself returns nothing.
        for (forms::Form* f : forms::Forms())
            if (auto* found = qobject_cast<F*>(f); found && found->isLoaded())
                return found;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the harness outlives the bus, the class
    // registrations and the reader declared after it.
    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::vector<com::ClassRegistration> registrations;
    tmpl::PPForm::PrinterSource savedPrinters;
    // Two printers, so the window has to load a second menu entry behind the first. "PDF" is the
    // current one and its entry carries the tick.
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    com::Ref<Reader> reader;
    int seen = 0;
};

// ---- opening ------------------------------------------------------------------------

TEST_F(NozzlePP, TheMenuTreeAndWhatOpeningSendsTheControl)
{
    // The whole tree is compared as text, so an item added, moved, hidden or ticked shows up as a
    // difference in one line of output.
    ASSERT_TRUE(open());
    // Name, parent and state (h hidden, t ticked) of every menu, in menu order;
    // the paper and the second printer (current, loaded behind) as the printers give them.
    const QStringList expected = {
        "mnuFile:", "mnuPrintTo:mnuFile", "mnuPrinters:mnuPrintTo", "mnuSep1:mnuPrintTo", "mnuA4:mnuPrintTo:t", "mnuLetter:mnuPrintTo", "mnuPrintNormal:mnuFile", "mnuPrintWhole:mnuPrintNormal",
        "mnuPrintGraphics:mnuPrintNormal", "mnuPrintIP:mnuFile:h", "mnuSep:mnuFile", "mnuExit:mnuFile", "mnuView:",
        "mnuPrimary:mnuView", "mnuObject:mnuPrimary", "mnuData:mnuPrimary", "mnuInstrument:mnuPrimary",
        "mnuProbe:mnuPrimary", "mnuSorvikData:mnuPrimary", "mnuIP:mnuView", "mnuZoom:mnuView:h",
        "mnuZoomTrajectory:mnuZoom", "mnuZoomTop:mnuZoom", "mnuZoomSide:mnuZoom", "mnuZoomEnd:mnuZoom",
        "mnuColoring:mnuView:h", "mnuColDefault:mnuColoring:t", "mnuColThermal:mnuColoring",
        "mnuColGray:mnuColoring", "mnuColCustom:mnuColoring:h", "mnuSubCustom:mnuColCustom",
        "mnuCustomSep:mnuColCustom", "mnuFileDefined:mnuColCustom", "mnuFDSave:mnuColCustom", "mnuSepCol:mnuView",
        "mnuAScanPattern:mnuView", "mnuBlack:mnuAScanPattern:t", "mnuGray:mnuAScanPattern", "mnuMeasure::h",
        "mnuMeasureLength:mnuMeasure", "mnuMeasureWidth:mnuMeasure", "mnuMeasureThick:mnuMeasure", "mnuAF::h",
        "mnuAF1:mnuAF", "mnuAF2:mnuAF", "mnuAF3:mnuAF", "mnuAF4:mnuAF", "mnuAF5:mnuAF", "mnuAF6:mnuAF",
        "mnuAF7:mnuAF", "mnuAF8:mnuAF", "mnuAF9:mnuAF", "mnuAF10:mnuAF", "mnuAF11:mnuAF", "mnuAF12:mnuAF",
        "mnuAFNo:mnuAF:t", "mnuProfile::h", "mnuLW:mnuProfile", "mnuY:mnuProfile", "mnuProfOff:mnuProfile:t",
        "mnuRecoverAScan::h", "mnuAddPoint:mnuRecoverAScan", "mnuClearLast:mnuRecoverAScan",
        "mnuClearAll:mnuRecoverAScan", "mnuPrinters:mnuPrintTo:t"};
    QStringList tree;
    for (forms::Control* c : w().Controls())
        if (auto* m = qobject_cast<forms::Menu*>(c)) {
            // An entry reads name:parent, with nothing after the colon for a top menu. Hidden is
            // tested before ticked, so an item that is both gets only ":h".
            QString line = m->Name() + u':' + (m->ParentMenu() ? m->ParentMenu()->Name() : QString());
            if (!m->Visible())
                line += QStringLiteral(":h");
            else if (m->Checked())
                line += QStringLiteral(":t");
            tree << line;
        }
    EXPECT_EQ(tree.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_EQ(menu(QStringLiteral("mnuAddPoint"))->subMenu(), nullptr) << "one plain item";
    EXPECT_EQ(w().mnuAFLevel[10]->Caption(), lang(428));
    EXPECT_EQ(w().mnuPrintIP->Caption(), lang(210));
    EXPECT_EQ(w().mnuAScanPattern->Caption(), lang(220));

    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("NZ000042.t06"));
    // A script finds the bar by its name.
    EXPECT_EQ(w().controlNamed(QStringLiteral("StatusBar")), w().StatusBar1);
    EXPECT_EQ(w().controlNamed(QStringLiteral("StatusBar1")), nullptr);
    const QStringList calls = newCalls();
    QStringList names;
    // Only the word before the first blank is kept. The comparison is then on which calls are made
    // and in what order, not on their arguments.
    for (const QString& c : calls)
        names << c.section(u' ', 0, 0);
    EXPECT_EQ(names, (QStringList{"LoadImageData", "LoadDefectData", "SetColors"}))
        << "no work mode, filtration, pattern or profiling at opening";
    EXPECT_EQ(fen().TickCount(), 2);
    EXPECT_EQ(fen().IndicationCount(), 1);
}

TEST_F(NozzlePP, TheDacNoticeComesAfterTheImage)
{
    // The case with an active DAC expects exactly one box, the other none at all. Each pass sets a
    // new spy, so the boxes of the first can't count in the second.
    for (int dac : {1, 0}) {
        auto spy = std::make_shared<BoxSpy>();
        // The log is fetched when the box is shown, not here. At this point the file isn't open
        // yet.
        spy->calls = [this] { return fen().callLog(); };
        const auto previous = forms::setMessageResponder(spy);
        ASSERT_TRUE(open([dac](Inspector& in) { in.HasActiveDac()->setValue(int16_t(dac)); }));
        // The earlier responder is put back before any check, so an assertion that ends the test
        // can't leave the spy in place.
        forms::setMessageResponder(previous);
        if (dac == 0) {
            EXPECT_TRUE(spy->seen.empty());
            continue;
        }
        ASSERT_EQ(spy->seen.size(), 1u);
        const auto& [box, callsThen] = spy->seen[0];
        EXPECT_EQ(box.title, QStringLiteral("Attention"));
        EXPECT_EQ(box.prompt, QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                             "0 dB - color corresponds to the echo amplitudes equal to the DAC level"));
        EXPECT_EQ(box.icon(), 0);
        EXPECT_FALSE(box.systemModal()) << "modal to the application";
        // The two calls are LoadImageData and LoadDefectData. With SetColors still absent, the
        // notice is pinned between loading the data and colouring it.
        EXPECT_EQ(callsThen.filter(QStringLiteral("Load")).size(), 2) << "the image is there before the notice";
        EXPECT_TRUE(callsThen.filter(QStringLiteral("SetColors")).isEmpty());
    }
}

// ---- image processing ------------------------------------------------------------------

TEST_F(NozzlePP, ImageProcessingDrivesTheControlByItsCodes)
{
    ASSERT_TRUE(open());
    // Drops the calls made at opening, so the checks below see only what the menus cause.
    newCalls();
    w().mnuIP->click();
    EXPECT_TRUE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuRecoverAScan->Visible()) << "a scan with traces to process";
    EXPECT_EQ(w().Label6->Caption(), lang(288));

    struct Level {
        int item; // 0 … 11, 12 for none
        int level;
        const char* label;
    } levels[] = {{6, 6, "Filtration Level: >0 dB"}, {10, 10, "Filtration Level: > -8 dB"},
                  {11, 11, "Filtration Level: >-10dB"}, {12, 12, nullptr}};
    // Items 0 to 11 are the level menus and 12 is the "none" item, kept apart from the array as
    // mnuAFNo. The code sent to the control equals the item's number, so none is sent as 12.
    for (const Level& l : levels) {
        forms::Menu* item = l.item < 12 ? w().mnuAFLevel[size_t(l.item)] : w().mnuAFNo;
        item->click();
        EXPECT_EQ(fen().FiltrationLevel(), l.level);
        // The items work as one choice: after each click exactly one of the thirteen is ticked,
        // and it must be the one clicked.
        int ticked = 0;
        for (forms::Menu* m : w().mnuAFLevel)
            ticked += m->Checked();
        ticked += w().mnuAFNo->Checked();
        EXPECT_EQ(ticked, 1);
        EXPECT_TRUE(item->Checked());
        EXPECT_EQ(w().Label6->Caption(), l.label ? QString::fromLatin1(l.label) : lang(288));
    }
    newCalls();
    // The clicks are made in one go and the log is searched afterwards. This proves that both
    // profile codes and the four zoom codes were sent, but not which item sent which.
    for (forms::Menu* m : {w().mnuLW, w().mnuY, w().mnuZoomTrajectory, w().mnuZoomTop, w().mnuZoomSide,
                           w().mnuZoomEnd})
        m->click();
    fen().ZoomView(fenwright::NoZoom);
    const QStringList calls = newCalls();
    EXPECT_FALSE(calls.filter(QStringLiteral("Profile 1")).isEmpty());
    EXPECT_FALSE(calls.filter(QStringLiteral("Profile 2")).isEmpty());
    for (int v = 1; v <= 4; ++v)
        EXPECT_FALSE(calls.filter(QStringLiteral("ZoomView %1").arg(v)).isEmpty()) << v;

    // The control ending profiling by itself.
    w().mnuLW->click();
    // A visible text is put in first. Without it an empty label at the end wouldn't show that the
    // handler had cleared it.
    w().Label5->setCaption(QStringLiteral("x"));
    fen().ProfilingOff();
    // The handler is called directly after the control has ended profiling, as its event would do.
    // The menu tick and both labels must then return to the state without profiling.
    w().Fenwright1_ProfilingChanged();
    EXPECT_TRUE(w().mnuProfOff->Checked());
    EXPECT_FALSE(w().mnuLW->Checked());
    EXPECT_EQ(w().Label1->Caption(), lang(326));
    EXPECT_EQ(w().Label5->Caption(), QString());

    // One plain Add Point item; the control's count sets the items.
    w().mnuAddPoint->click();
    // The log here reaches back over the profiling steps, so it is filtered: one click must add
    // exactly one point.
    EXPECT_EQ(newCalls().filter(QStringLiteral("AddPoint")).size(), 1);
    w().Fenwright1_PointsChanged();
    EXPECT_TRUE(w().mnuClearLast->Enabled());
}

TEST_F(NozzlePP, ImportedColoursAndNoPrinter)
{
    // The list is emptied before open(), because the window reads the printers while it is being
    // set up.
    printers.clear();
    ASSERT_TRUE(open({}, 1000));
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible());
    EXPECT_TRUE(w().mnuFileDefined->Checked());
    EXPECT_TRUE(w().mnuFDSave->Visible());
    // The file's palette is already the active one after opening. Going to the default and back
    // makes the menu item itself bring the colours in, and 1000 is the first of them.
    w().mnuColDefault->click();
    w().mnuFileDefined->click();
    const auto& colours = fen().look().colors;
    EXPECT_NE(std::find(colours.begin(), colours.end(), 1000u), colours.end()) << "the file's own colours";
    w().mnuIP->click();
    // Without a printer the command still appears with image processing, but it can't be chosen.
    EXPECT_TRUE(w().mnuPrintIP->Visible());
    EXPECT_FALSE(w().mnuPrintIP->Enabled());
}

// ---- information pages -------------------------------------------------------------------

TEST_F(NozzlePP, TheSetUpAndProbePagesInEitherUnit)
{
    // Lengths are rounded to two decimals: 2 mm is 0.08 in and 250 mm is 9.84 in. The skip number
    // is shown halved, so 3 gives 1.5 and 2 gives 1. A null noise text stands for the "off" text,
    // and the threshold is blank while swivel monitoring is off.
    struct Case {
        const char* unit;
        int skip, noise, sviw, root;
        const char* si, *skipText, *base, *noiseText, *sviwText, *threshold, *xValue;
    } cases[] = {
        {"mm", 3, 0, 0, 1, "2 mm", "1.5", "250 mm", nullptr, nullptr, "", "13 mm"},
        {"in", 2, 50, 1, 0, "0.08 in", "1", "9.84 in", "50 %", "", "± 15 deg", "0.51 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit is in the registry before open(), so the Inspector that writes the file and the
        // window that shows it both work in it.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        const bool metric = c.unit[0] == 'm';
        ASSERT_TRUE(open([&](Inspector& in) {
            // Scan index and base are stored in the unit of the run, so the millimetre figures are
            // divided by 25.4 for inches. The probe's X value below is not: it is 13 mm in both
            // runs and shows as 0.51 in.
            const float f = metric ? 1 : 25.4f;
            in.ScanIndex()->setValue(2 / f);
            in.Base()->setValue(250 / f);
            in.SkipNo()->setValue(int16_t(c.skip));
            in.NoiseLevel()->setValue(int16_t(c.noise));
            in.SviwCheck()->setValue(int16_t(c.sviw));
            in.SviwThreshold()->setValue(int16_t(15));
            in.Root()->setValue(int16_t(c.root));
            in.param(u"AboveWeld")->setValue(int16_t(1));
            in.ProbeXValue()->setValue(13.0f);
        }));
        w().mnuSorvikData->click();
        auto* page = loadedForm<PPSetup>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(w().Enabled());
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox1), QString::fromUtf8(c.si));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox2), QString::fromUtf8(c.skipText));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox5), QString::fromUtf8(c.base));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox6), c.noiseText ? QString::fromUtf8(c.noiseText) : lang(125));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox7), c.sviw ? lang(126) : lang(125));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox8), QString::fromUtf8(c.threshold));
        EXPECT_EQ(page->Picture1->Picture(), PPSetup::RootPicture(int16_t(c.root)));
        EXPECT_EQ(page->controlNamed(QStringLiteral("EditBox9")), nullptr) << "no pipe radius";
        EXPECT_EQ(page->chkAbove->Caption(), lang(127));
        EXPECT_EQ(page->chkAbove->Value(), forms::vbChecked);
        // The box shows a stored fact and isn't an input. It takes the change and then goes back
        // to its stored state.
        page->chkAbove->setValue(forms::vbUnchecked);
        EXPECT_EQ(page->chkAbove->Value(), forms::vbChecked) << "snaps back";
        // While the page is open the window behind it is disabled. Closing has to enable it again,
        // or the next menu could not be used.
        forms::test::pressKey(*page, forms::vbKeyEscape);
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(w().Enabled());

        w().mnuProbe->click();
        auto* probe = loadedForm<tmpl::PPProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(tmpl::PPForm::boxText(probe->EditBox4), QString::fromUtf8(c.xValue));
        probe->ClosePage();
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

// The instrument sheet of a stored file: the template's drawing through the
// module's Reader and texts, number items between blanks, an image that a
// repaint leaves as it was, and Escape closing it as its button does.
TEST_F(NozzlePP, TheInstrumentSheetOfTheStoredSettings)
{
    // The file carries chosen instrument values: 20 at index 0 and 100 at index 11 are looked for
    // below as "20 dB" and "100 mm". The 3 at index 8 selects the RF display, where the reject
    // reads 0 %.
    ASSERT_TRUE(open({}, 0, kStoredScan, 0, {{0, 20}, {8, 3}, {11, 100}}));

    Korin34Setup drawn(traskModule());
    drawn.Load();
    forms::PictureBox& pic = *drawn.Picture1;
    gdi::Target* own = pic.canvas().target();
    // The recorder is built on the picture's own target, with its size and resolution, so the
    // layout is worked out for the same surface the sheet normally has.
    gdi::Recorder recorder(own->size(), own->dpiX(), own);
    pic.canvas().setTarget(&recorder);
    drawn.AttachReader(*reader);
    // The own target goes back as soon as the drawing is done. The recorder is a local object, and
    // the form must not keep a pointer to it when it unloads.
    pic.canvas().setTarget(own);
    QStringList texts;
    for (const gdi::DrawOp& op : recorder.ops())
        if (op.kind == gdi::DrawOp::Kind::Text)
            texts << op.text;
    drawn.Unload();
    // Looks for the texts directly after one another, in this order. Finding each somewhere on the
    // sheet would not show that a number stands beside its own caption and unit.
    const auto follows = [&](const QStringList& run) {
        for (qsizetype i = 0; i + run.size() <= texts.size(); ++i)
            if (texts.mid(i, run.size()) == run)
                return true;
        return false;
    };
    EXPECT_TRUE(follows({lang(139), QStringLiteral(" 20 "), QStringLiteral(" dB")})) << texts.join(u'|').toStdString();
    EXPECT_TRUE(follows({lang(140), QStringLiteral(" 100 "), QStringLiteral(" mm")}));
    EXPECT_TRUE(follows({lang(141), QStringLiteral(" 0 "), QStringLiteral(" %")})) << "the RF display's reject";

    // Flaw Detector: the sheet over the disabled window.
    w().Show();
    w().mnuInstrument->click();
    auto* sheet = loadedForm<Korin34Setup>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(w().Enabled());
    EXPECT_EQ(sheet->Caption(), QStringLiteral("Korin3-5: Setup Data"));
    const QImage image = forms::test::grab(*sheet->Picture1);
    // A coarse check that the sheet isn't blank: more than 500 pixels must differ from white. The
    // exact content is covered by the recorded texts above.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y) != Qt::white;
    EXPECT_GT(ink, 500);
    // Saves a picture of the sheet for viewing when the variable names a folder. Without it
    // nothing is written and the checks are the same.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*sheet, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("trask06-sheet.png")));
    sheet->Picture1->Refresh();
    // Runs the pending events so that the repaint has happened before the second grab. Otherwise
    // the same old picture would be compared with itself.
    forms::DoEvents();
    EXPECT_EQ(forms::test::grab(*sheet->Picture1), image) << "a repaint shows the same sheet";
    ASSERT_NE(sheet->Command2, nullptr);
    EXPECT_TRUE(sheet->Command2->Cancel());
    forms::test::pressKey(*sheet, forms::vbKeyEscape);
    EXPECT_FALSE(sheet->isLoaded());
    EXPECT_TRUE(w().Enabled());
}

} // namespace
} // namespace trask06

namespace trask06 {
namespace {

// Reaches the control's measuring points and cursor as its mouse would set them.
struct ControlPoke : fenwright::FenwrightCtrl {
    using fenwright::FenwrightCtrl::measureEvent;
    using volumeimaging::ImagingCtrl::overlay;
};

TEST_F(NozzlePP, TheReadoutsCountAcrossTheWeldFromItsCentre)
{
    struct Case {
        const char* unit;
        float first, second;
        const char *shown, *projection;
        bool comma = false; // the system's decimal separator
    } cases[] = {{"mm", 12.34f, 20.0f, "12.3 mm", "7.7 mm"},
                 {"in", 0.12345f, 0.2f, "0.123 in", "0.077 in"},
                 {"in", 0.12345f, 0.2f, "0,123 in", "0,077 in", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        sys::RegionalSettings regional = sys::regional();
        if (c.comma) {
            regional.decimalSeparator = u',';
            // The thousand separator moves to the point, so that the comma isn't used for both.
            // The scoped object below keeps these settings for one pass of the loop and then
            // restores the old ones.
            regional.thousandSeparator = u'.';
        }
        const sys::ScopedRegional separator(regional);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        const bool metric = c.unit[0] == 'm';
        ASSERT_TRUE(open([&](Inspector& in) { in.WeldWidth()->setValue(metric ? 20.0f : 20 / 25.4f); }));
        // The member named through ControlPoke is still a member of its base class, so the pointer
        // can be applied to the real control, which isn't a ControlPoke. This needs no cast and
        // gets round the protected access.
        auto measure = [this](int32_t axis, int32_t second, float v) {
            (fen().*(&ControlPoke::measureEvent))(axis, second, v);
        };
        measure(0, 0, c.first);
        EXPECT_EQ(tmpl::PPForm::boxText(w().Text1[0]), QString::fromLatin1(c.shown));
        measure(0, 1, c.second);
        EXPECT_EQ(tmpl::PPForm::boxText(w().Text2[0]), QString::fromLatin1(c.projection));
        if (metric) {
            // Half of the 20 mm weld width is the centre, so a point at 4 reads 10 - 4 = 6 mm.
            measure(1, 0, 4);
            EXPECT_EQ(tmpl::PPForm::boxText(w().Text1[1]), QStringLiteral("6 mm")) << "from the weld centre";
            // A reset with -1 as its second value leaves the first point's text alone. With 0 the
            // text goes back to the placeholder with the unit.
            emit fen().MeasureReset(0, -1);
            EXPECT_EQ(tmpl::PPForm::boxText(w().Text1[0]), QString::fromLatin1(c.shown)) << "kept";
            emit fen().MeasureReset(0, 0);
            EXPECT_EQ(tmpl::PPForm::boxText(w().Text1[0]), lang(291) + QStringLiteral("mm"));

            // The profile cursor: X the other way round, no blank before the unit.
            w().mnuIP->click();
            w().mnuLW->click();
            // The cast picks the overload that returns a changeable overlay, so the cursor can be
            // set from outside the control.
            const auto overlay = static_cast<volumeimaging::Overlay& (volumeimaging::ImagingCtrl::*)()>(
                &ControlPoke::overlay);
            // 12.34 round the nozzle (the control's X), 4 across the weld (its L).
            (fen().*overlay)().cursorX = 12.34f;
            (fen().*overlay)().cursorL = 4;
            emit fen().CursorReadout();
            EXPECT_EQ(w().Label1->Caption(), lang(295));
            // The cursor's X is 4 - 10 = -6, the opposite sign to the 6 mm of the measuring point
            // at the same place.
            EXPECT_EQ(w().Label5->Caption(), QStringLiteral("L=12.3mm, X=-6mm"));
        }
        w().Unload();
    }
}

} // namespace
} // namespace trask06

namespace trask06 {
namespace {

// The window with the real report composer.
class NozzleReport : public NozzlePP {
protected:
    // Built on NozzlePP, with the same window and files. Printing then leaves a log in the
    // composer, and the tests compare its lines.
    NozzleReport()
    {
        registrations.pop_back(); // the stand-in composer
        registrations.emplace_back(reportprinter::kClasses[0]);
    }
    QStringList report()
    {
        // Asks the window's report object for the composer's interface. If it has none, the log
        // counts as empty and the line checks fail instead of crashing on a null reference.
        const auto r = w().m_report.as<reportprinter::_ReportPrinter>();
        return r ? r->OperationLog().split(u'\n') : QStringList();
    }
    // The log keeps growing from print to print, so only the part from the last NewDocument on is
    // returned. Without the cut, a line from an earlier case could satisfy a later one.
    QStringList lastDocument()
    {
        const QStringList all = report();
        const qsizetype start = all.lastIndexOf(QStringLiteral("NewDocument"));
        return start < 0 ? QStringList() : all.mid(start);
    }
    // The view the control hands with its print event: w x h pixels from its own picture.
    void printPage(int32_t view, int16_t note, int32_t width, int32_t height)
    {
        int32_t pw = 0, ph = 0, dc = 0;
        // Only the drawing context is taken from the control. The size it reports is set aside and
        // the size of the test case is passed on, so any proportion can be tried.
        fen().PrintView(pw, ph, dc);
        w().Fenwright1_PrintPage(view, note, width, height, dc);
    }
    // Matches a whole line of the log. Where part of a line is enough, the tests use filter
    // instead.
    static bool has(const QStringList& log, const QString& line) { return log.contains(line); }
};

TEST_F(NozzleReport, TheWholeReportReadsBackWithoutFaults)
{
    ASSERT_TRUE(open());
    w().Show();
    // The click runs inside printedText, which returns the text of the printed pages, one entry
    // per page: the two data pages and the graphics page.
    const QStringList pages = testsupport::printedText([this] { w().mnuPrintWhole->click(); });
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(testsupport::reportTextFaults(pages).join(u'\n').toStdString(), "") << pages.join(u'\f').toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("1000 Ω"))) << "the damping in ohms";
}

TEST_F(NozzleReport, TheViewPageSizesTheViewFromTheEvent)
{
    ASSERT_TRUE(open());
    w().Show();
    // The end view is only printed while its zoom item is enabled, so the item is switched on for
    // the case with view 4.
    w().mnuZoomEnd->setEnabled(true);
    struct Case {
        int32_t view;
        int width, height;
        const char* size;
        const char* scale;
        int caption;
    } cases[] = {
        {2, 800, 200, "160, 40", "76", 301},  {2, 1000, 200, "170, 34", "65", 301},
        {4, 400, 200, "150, 75", "143", 302}, {1, 400, 100, "170, 42", "160", 299},
    };
    // The printed height follows the proportions of the picture: 1000 x 200 at a width of 170
    // gives 34, and 400 x 100 gives 42.5, printed as 42. View 1 is the one without the strip and
    // the filtration text beside it.
    for (const Case& c : cases) {
        printPage(c.view, 0, c.width, c.height);
        const QStringList log = lastDocument();
        const std::string where = std::to_string(c.view) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_TRUE(has(log, QStringLiteral("CellPicture(%1x%2 px, %3, 2)").arg(c.width).arg(c.height).arg(QString::fromLatin1(c.size))))
            << where << "\n" << log.join(u'\n').toStdString();
        EXPECT_TRUE(has(log, QStringLiteral("PrintText(\"%1%2 %)\")").arg(lang(c.caption), QString::fromLatin1(c.scale)))) << where;
        EXPECT_TRUE(has(log, QStringLiteral("SetPage(0, 25, 20, 20, 20)"))) << where;
        EXPECT_EQ(has(log, QStringLiteral("SelectCell(1, 2)")), c.view != 1) << "the strip beside all but the pattern";
        EXPECT_EQ(has(log, QStringLiteral("PrintText(\"%1\")").arg(w().Label6->Caption())), c.view != 1) << where;
        EXPECT_EQ(log.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    }
    // A view outside 1 … 4, the end view while it is not offered, or no size: the page without the view.
    w().mnuZoomEnd->setEnabled(false);
    for (const auto& [view, width, height] : {std::tuple{4, 400, 200}, std::tuple{5, 400, 200}, std::tuple{2, 0, 0}}) {
        printPage(view, 0, width, height);
        const QStringList log = lastDocument();
        EXPECT_TRUE(has(log, QStringLiteral("PrintText(\"%1\")").arg(lang(298)))) << view;
        EXPECT_TRUE(log.filter(QStringLiteral("AddTable")).isEmpty()) << view;
        // The page is still sent to the printer, with the text 298 in place of the table.
        EXPECT_EQ(log.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    }
}

TEST_F(NozzleReport, TheGraphicsPageAndThePostProcessingPageOnBothPapers)
{
    // A base with three decimals shows the rounding of this page: 220.456 is printed as 220.46. A
    // skip number of 3 is printed as 1.5.
    ASSERT_TRUE(open([](Inspector& in) {
                     in.Base()->setValue(220.456f);
                     in.SkipNo()->setValue(int16_t(3));
                     in.MultiEcho()->setValue(int16_t(1));
                 },
                     0, kStoredScan, 1));
    w().Show();
    w().PrintResults(false);
    QStringList log = lastDocument();
    EXPECT_TRUE(has(log, QStringLiteral("SetPage(0, 25, 20, 20, 20)"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(has(log, QStringLiteral("Font.Size = 24")));
    EXPECT_TRUE(has(log, QStringLiteral("CellText(\"") + lang(249) + QStringLiteral("220.46 mm\")"))) << "249 names the base";
    EXPECT_TRUE(has(log, QStringLiteral("CellText(\"") + lang(260) + QStringLiteral("1.5\")")));
    EXPECT_TRUE(has(log, QStringLiteral("PrintText(\"%1\")").arg(lang(309))));
    EXPECT_TRUE(has(log, QStringLiteral("PrintText(\"%1\")").arg(lang(310))));
    EXPECT_TRUE(has(log, QStringLiteral("PrintText(\"%1 = %2\")").arg(lang(128), lang(126)))) << "caption, then state";
    EXPECT_FALSE(log.filter(QStringLiteral("PipeRadius")).size());
    EXPECT_EQ(log.back(), QStringLiteral("PrintOut(\"PDF\") = True"));

    w().mnuLetter->click();
    w().PrintResults(false);
    // The first argument of SetPage is the paper, 0 for A4 and 1 for Letter. The four numbers
    // after it change with the paper too, so both papers are checked.
    EXPECT_TRUE(has(lastDocument(), QStringLiteral("SetPage(1, 25, 15, 10, 20)")));
    // The print command for this page is hidden until image processing is on.
    w().mnuIP->click();
    w().mnuPrintIP->click();
    log = lastDocument();
    EXPECT_TRUE(has(log, QStringLiteral("SetPage(1, 25, 5, 10, 15)"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(has(log, QStringLiteral("Font.Size = 20")));
    const qsizetype inspector = log.indexOf(QStringLiteral("PrintText(\"%1\")").arg(lang(253)));
    // Stops here if the line is missing, because its index is used to reach the closing line two
    // entries further on.
    ASSERT_GE(inspector, 0);
    EXPECT_EQ(log[inspector + 2], QStringLiteral("PrintText(\"%1\")").arg(lang(254))) << "no empty line before the closing line";
    EXPECT_EQ(log.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
    EXPECT_TRUE(log.filter(QStringLiteral("CellAlign(0)")).size() >= 1);
}

TEST_F(NozzleReport, RecoveryPointsFillTheirGrids)
{
    ASSERT_TRUE(open());
    w().Show();
    w().mnuIP->click();
    struct Case {
        int points;
        QStringList tables; // the point grids
    } cases[] = {
        {1, {"AddTable(78; 70; 2)"}},
        {2, {"AddTable(78; 70, 70; 2)"}},
        {4, {"AddTable(78, 78; 70, 70; 2)"}},
        {7, {"AddTable(78, 78, 78; 70, 70; 2)", "AddTable(78, 78; 70, 70; 2)"}},
    };
    // Up to two points share a row: one point needs one 78 and one 70, two points a second 70, and
    // four points a second 78. Seven no longer fit in one grid, so a second AddTable follows.
    for (const Case& c : cases) {
        // The points stay in the control between cases, so each case clears them and adds its own
        // number.
        fen().ClearAllPoints();
        for (int i = 0; i < c.points; ++i)
            fen().AddPoint();
        // The count is read the way the window reads it, through the property's name. A wrong
        // count would make the grid checks below meaningless, so the test stops here.
        ASSERT_EQ(vb::CInt(w().imagingGet(u"PointCount")), c.points);
        w().mnuPrintIP->click();
        const QStringList log = lastDocument();
        QStringList grids = log.filter(QStringLiteral("AddTable(78"));
        EXPECT_EQ(grids, c.tables) << c.points;
        EXPECT_TRUE(has(log, QStringLiteral("CellText(\"") + lang(293) + QStringLiteral("1\")"))) << "numbered from 1";
        EXPECT_TRUE(has(log, QStringLiteral("CellAlign(0)")));
        EXPECT_TRUE(has(log, QStringLiteral("Align = 2"))) << "the footer centred after the points";
    }

    // The control's processed point on a page of its own, its title as the report's.
    int16_t first = 0;
    fen().PrintProcessing(first);
    // The handler is called by hand after the control has processed the point, as the control's
    // event would do. It prints a document of its own, and the window must be enabled again
    // afterwards.
    w().Fenwright1_ProcessingDone(0);
    const QStringList log = lastDocument();
    EXPECT_FALSE(has(log, QStringLiteral("SetPage(0, 25, 5, 15, 15)"))) << "the composer's own page";
    EXPECT_TRUE(has(log, QStringLiteral("Font.Size = 20"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(w().Enabled());
}

} // namespace
} // namespace trask06

namespace trask06 {
namespace {

// The whole report's two data pages (13.120) ahead of the graphics page.
TEST_F(NozzleReport, TheWholeReportsDataPagesInEitherUnitAndPaper)
{
    // Base and scan index are printed as stored, with the unit put behind them. The X value is
    // converted from millimetres, 13 / 25.4 = 0.51 in, and the air velocity of 0.033 reads 330 m/s
    // or 13 in/ms.
    struct Case {
        const char* unit;
        bool a4;
        const char *base, *scanIndex, *xValue, *air;
        int16_t skips;
        const char* skipText;
    } cases[] = {{"mm", true, "220.456 mm", "3.46mm", "13 mm", "330 m/s", 2, "1"},
                 {"in", false, "220.456 in", "3.46in", "0.51 in", "13 in/ms", 3, "1.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        ASSERT_TRUE(open([&](Inspector& in) {
            in.Base()->setValue(220.456f);
            in.WeldWidth()->setValue(20.0f);
            in.WeldThick()->setValue(20.0f);
            in.ScanIndex()->setValue(3.456f);
            in.ProbeXValue()->setValue(13.0f);
            in.AirBrnUS()->setValue(0.033f);
            in.NoiseLevel()->setValue(int16_t(0));
            in.SkipNo()->setValue(c.skips);
        }));
        w().Show();
        (c.a4 ? w().mnuA4 : w().mnuLetter)->click();
        // The ticks are set directly, without a click that would change the palette. The report
        // takes the name of its colours from the ticked item.
        w().mnuColCustom->setChecked(true);
        w().mnuColDefault->setChecked(false);
        w().mnuPrintWhole->click();
        const QStringList log = lastDocument();
        const QString unit = QString::fromLatin1(c.unit);
        auto text = [&](const QString& t) { return has(log, QStringLiteral("PrintText(\"%1\")").arg(t)); };
        auto cell = [&](const QString& t) { return has(log, QStringLiteral("CellText(\"%1\")").arg(t)); };
        EXPECT_TRUE(has(log, QStringLiteral("SetPage(%1, 25, 15, 15, 15)").arg(c.a4 ? 0 : 1)))
            << log.join(u'\n').toStdString();
        EXPECT_TRUE(text(lang(249) + QString::fromLatin1(c.base))) << "a blank after the base only";
        EXPECT_TRUE(text(lang(250) + QStringLiteral("20") + unit));
        EXPECT_TRUE(text(lang(251) + QStringLiteral("20") + unit));
        const QString radius = lang(571);
        // The caption loses its last five characters, or all of them if it is shorter, because
        // chopped must not be asked for more than the text has. What is left with " = " is how a
        // radius line would begin.
        const QString radiusLine =
            QStringLiteral("PrintText(\"") + radius.chopped(std::min<qsizetype>(5, radius.size())) + QStringLiteral(" = ");
        EXPECT_FALSE(std::any_of(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(radiusLine); }))
            << "no pipe radius line";
        EXPECT_TRUE(cell(lang(257) + QString::fromLatin1(c.scanIndex)));
        EXPECT_TRUE(cell(lang(260) + QString::fromLatin1(c.skipText)));
        EXPECT_TRUE(cell(lang(263) + QString::fromLatin1(c.xValue)));
        EXPECT_TRUE(cell(lang(267) + QString::fromLatin1(c.air)));
        EXPECT_TRUE(cell(lang(269))) << "no noise level";
        EXPECT_TRUE(cell(lang(270) + w().mnuColCustom->Caption() + QStringLiteral(" '")));
        EXPECT_EQ(text(lang(262)), !c.a4) << "Letter breaks the data page";
        // The closing line is printed once on each page, so its count is the number of pages:
        // three on A4 and four on Letter, where the data needs one page more.
        EXPECT_EQ(log.filter(QStringLiteral("PrintText(\"%1\")").arg(lang(254))).size(), c.a4 ? 3 : 4);
        EXPECT_EQ(log.back(), QStringLiteral("PrintOut(\"PDF\") = True"));
        w().Unload();
    }
}

// The settings table (13.121) is the template's, read through this module's
// file, label tables and language library.
TEST_F(NozzleReport, TheSettingsTableOfTheStoredValues)
{
    // Each case stores a few values by index and names one cell they must produce. Some depend on
    // a second value: 20 at index 9 reads "0 %" when index 8 holds 3. In inches the stored number
    // is printed unchanged, so 0.128 gives "0.128 in/ms".
    const struct Case {
        const char* unit;
        std::vector<std::pair<int, float>> values;
        int text, state; // the caption's text, the state's text or 0
        const char* rest;
        bool shown = true; // false: no cell opens with the caption
    } cases[] = {
        {"mm", {{35, 31}}, 154, 0, "3"},
        {"mm", {{35, 31}}, 166, 126, ""},
        {"mm", {{35, 5}}, 154, 0, "", false},
        {"mm", {{8, 3}, {9, 20}}, 141, 0, "0 %"},
        {"mm", {{42, 4}}, 185, 0, "ON ± 6dB"},
        {"mm", {{8, 3}, {42, 4}}, 185, 285, ""},
        {"mm", {{7, 0}}, 156, 0, "BB"},
        {"mm", {{7, 5}}, 156, 0, "5 MHz"},
        {"mm", {{40, 4}}, 186, 0, ""},
        {"mm", {{40, 0}}, 286, 125, ""},
        {"mm", {{8, 4}, {48, 102.5f}}, 277, 0, " 2.5 MHz"},
        {"in", {{3, 0.128f}}, 143, 0, "0.128 in/ms"},
        {"in", {{11, 2.5f}}, 140, 0, "2.5 in"},
        {"in", {{23, 1.5f}}, 280, 0, " 1.5 in"},
        {"in", {{26, 0.75f}}, 284, 0, " 0.75 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        // A case that sets index 40 also hands its value to open() as the DAC mode, so both ways
        // of filling that index agree. Other cases leave it at 0.
        const auto dac = std::find_if(c.values.begin(), c.values.end(), [](const auto& v) { return v.first == 40; });
        ASSERT_TRUE(open({}, 0, kStoredScan, dac == c.values.end() ? 0 : dac->second, c.values));
        w().Show();
        w().mnuPrintWhole->click();
        const QStringList log = lastDocument();
        // The cell is the caption, then the state's text if the case has one, then the rest. It is
        // read as UTF-8 because of the "±" in one of the cases.
        const QString cell = lang(c.text) + (c.state ? lang(c.state) : QString()) + QString::fromUtf8(c.rest);
        if (c.shown)
            EXPECT_TRUE(has(log, QStringLiteral("CellText(\"%1\")").arg(cell))) << log.join(u'\n').toStdString();
        else
            EXPECT_FALSE(std::any_of(log.begin(), log.end(), [&](const QString& l) {
                // Compared by its beginning, without the closing quote, so the caption followed by
                // any value at all counts as a cell that should not be there.
                return l.startsWith(QStringLiteral("CellText(\"%1").arg(cell));
            })) << log.join(u'\n').toStdString();
        w().Unload();
    }
}

} // namespace
} // namespace trask06
