// The corrosion module's on-line map window reached through the wizard with a
// recording instrument, the real map control and position control: its
// set-up, its answers to the map control's requests and reports, the tick,
// the save with its busy rules, and the zoom view.
#include "frmback_wexley.h"
#include "inspform_wexley.h"
#include "pagefactory_wexley.h"
#include "recordinginstrument.h"
#include "savefixture.h"
#include "wexley.h"
#include "unsavedscanchecks.h"
#include "zoomchecks.h"
#include "wizard_fixture.h"

#include <module1.h>

#include <outside/kilvane/classes.h>
#include <outside/kilvane/kilvanectrl.h>

#include <forms/msgbox.h>
#include <forms/screen.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <vb/numtext.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace wexley06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;

// Runs the module's own pages and map window inside the shared wizard fixture. The recording
// instrument supplies the values and traces, the real map control keeps a log of the calls it
// gets, and the tests raise its signals by hand. A test calls open() first; w(), map() and
// newCalls() depend on the map window being current.
class OnlineMap : public tmpl::test::WizardTest {
protected:
    // Hides the base class's function of the same name, so it has to call that one itself. The
    // library registered here supplies the Corvex2006.Probe object that the last test creates and
    // moves.
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
    }
    OnlineMap()
    {
        thisModule().showWizard = wexley06::ShowWizard;
        // The module's pages with stand-ins from the probe page to the location monitor.
        thisModule().makePageFactory = [this](Module& m) {
            // The factory uses this fixture's events, so the module must not keep it after the
            // test. The destructor puts the module's own factory back.
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<wexley06::PageFactory>>(m, events, wxLocation);
        };
        registrations.emplace_back(kilvane::kClasses[0]);
    }
    // Key states are not part of the fixture, and the F1 test leaves its key down. Without the
    // release the next test's ticks would skip the trace.
    ~OnlineMap() override
    {
        sys::releaseAllKeys();
        thisModule().makePageFactory = MakePageFactory;
    }

    // The module's parameters, then the walk to the map window.
    void open(const char* unit = "mm", std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        start();
        for (const auto& [name, v] : values)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        next();
        next();
        // The gate, velocity and range chosen here are what the SettingsRequest test later expects
        // the map to be told.
        preset("ASwitch", 1);
        preset("AWidth", 10);
        preset("AStart", 5);
        preset("USVelocity", 5920);
        preset("Range", 100);
        answer(101);
        for (int i = 0; i < 4; ++i)
            next();
        ASSERT_EQ(back().step(), wxInsp);
        ASSERT_NE(qobject_cast<InspForm*>(back().currentForm()), nullptr);
    }
    // The cast result is dereferenced unchecked, so this is valid only while the map window is the
    // current page. It looks the window up on each call and so follows a reopened wizard.
    InspForm& w() { return *qobject_cast<InspForm*>(back().currentForm()); }
    kilvane::KilvaneCtrl& map() { return *static_cast<kilvane::KilvaneCtrl*>(w().map()); }
    wexley06::frmBack& controller() { return *qobject_cast<wexley06::frmBack*>(runningWizard()); }
    RecordingInstrument& instrument() { return recordingInstrument(); }
    void preset(const char* name, float v) { instrument().param(QString::fromLatin1(name)).preset(v); }
    // Returns the map's calls since the previous use and moves the mark, so a call made just to
    // discard old entries is common below. The mark belongs to one map control's log and must go
    // back to 0 when a new control is opened.
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    static QString lang(int id) { return tmpl::LangString(thisModule().context(), id); }
    // The tests use 2 for clear, 3 for zoom, 4 for exit and 12 for save.
    void hotKey(int16_t k) { hotKeys->Press(k); }

    // Filled in a lambda because a braced list would have to copy its elements. The instrument's
    // class is thus registered before the constructor's body adds the map control's.
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    int seen = 0;
};

// Checks the order of the set-up calls, the scale texts and the placing of window, colour strip
// and read-out label.
TEST_F(OnlineMap, TheSetUpHandsTheMapItsColoursViewsAndCaptions)
{
    open("mm", {{"RegionDepth", 2.0f}, {"RegionThick", 20.0f}, {"NoiseLevel", int16_t(0)}});
    const QStringList calls = map().callLog();
    const QStringList expected = {"SetColors 13", "NoiseCheck False", "SectionView False", "SmallView 0",
                                  "CaptionB " + lang(330), "CaptionC " + lang(329), "CaptionA " + lang(515),
                                  "CaptionD " + lang(516), "CaptionE " + lang(517)};
    qsizetype at = 0;
    // Each search starts where the last one matched, so other calls may lie between but the order
    // must hold. A missing call gives -1; the maximum then keeps the old position, and the
    // remaining names are still checked.
    for (const QString& call : expected) {
        const qsizetype found = calls.indexOf(call, at);
        EXPECT_GE(found, at) << call.toStdString() << " in order in\n" << calls.join(u'\n').toStdString();
        at = std::max(at, found);
    }
    EXPECT_TRUE(calls.last().startsWith(u"ShowRealShape")) << calls.last().toStdString();
    EXPECT_TRUE(calls.last().endsWith(u" 3"));
    // The 13 labels start at RegionDepth and rise by RegionThick / 12. With 2 and 20 the step is
    // 1.667, which gives 2, then 3.67, and 2 + 20 = 22 at index 12.
    EXPECT_EQ(w().scaleLabels()(0), QStringLiteral("<=2mm"));
    EXPECT_EQ(w().scaleLabels()(1), QStringLiteral("<=3.67mm"));
    EXPECT_EQ(w().scaleLabels()(12), QStringLiteral("<=22mm"));
    EXPECT_TRUE(controller().controlNamed(QStringLiteral("IColScale1"))->Visible()) << "the strip shown";
    EXPECT_TRUE(controller().Command1->Visible()) << "the read-out label shown";
    EXPECT_EQ(instrument().smallWindows, 1);
    EXPECT_NE(instrument().notifyObject, nullptr);
    EXPECT_TRUE(w().Option1->Value());
    EXPECT_TRUE(w().Option4->Value());
    // The window at the screen's right edge, 480 px high, the strip left of the 206-px column.
    const double pX = forms::Screen.TwipsPerPixelX();
    // Positions are in twips, so pixel distances are multiplied by TwipsPerPixelX, and a
    // difference of one twip is allowed for rounding.
    EXPECT_NEAR(w().Left() + w().Width(), forms::Screen.Width() - 2 * pX, 1);
    const forms::Control* strip = controller().controlNamed(QStringLiteral("IColScale1"));
    EXPECT_NEAR(strip->Left() + strip->Width(), forms::Screen.Width() - 206 * pX - w().Width(), 1);
    EXPECT_NEAR(controller().Command1->Left(), strip->Left() + strip->Width(), 1);
}

// Raises the map's request signals directly and reads the answers from the reference arguments.
// The start values are chosen so that an answer that was never written can't pass for a right one.
TEST_F(OnlineMap, TheMapsRequestsAreAnsweredFromTheParametersAndTheInstrument)
{
    struct Case {
        const char* unit;
        float diameter, base;
        float arc;
        int32_t unitFlag;
    };
    for (const Case& c : {Case{"mm", 200, 220, 110, 0}, Case{"in", 8, 10, 4.88f, 1}}) {
        SCOPED_TRACE(c.unit);
        open(c.unit, {{"PipeDiameter", c.diameter}, {"Base", c.base}, {"RegionThick", 20.0f}});
        // Neither 0 nor 1, the two flags expected for millimetres and inches.
        int32_t unit = -5;
        float arc = 0, width = 0, depth = 0, thick = 0, index = 0;
        emit map().GeometryRequest(unit, arc, width, depth, thick, index);
        EXPECT_EQ(unit, c.unitFlag);
        EXPECT_FLOAT_EQ(arc, c.arc);
        EXPECT_FLOAT_EQ(thick, 20);
        int16_t curved = 0;
        float radius = 0, wall = 0;
        emit map().CurvatureRequest(curved, radius, wall);
        // -1 is the value of True in Visual Basic's 16-bit Boolean. The radius is half the pipe's
        // diameter: 100 for the 200 mm pipe and 4 for the 8 inch one.
        EXPECT_EQ(curved, -1);
        EXPECT_FLOAT_EQ(radius, c.diameter / 2);
        EXPECT_FLOAT_EQ(wall, 20);
        // The wizard goes before the inspector it works with, and both must be gone before open()
        // starts the next unit.
        closeWizard();
        inspector.reset();
    }

    open();
    // Display mode 3 is reported as RF, with -1 for true; mode 2 is not.
    for (const auto& [display, rf] : {std::pair{3.0f, int16_t(-1)}, std::pair{2.0f, int16_t(0)}}) {
        preset("Display", display);
        preset("AThreshold", 29.5f);
        instrument().trace = std::vector<int16_t>(400, 7);
        // Fewer than the 400 values in the trace, so the expected 321 shows that the count comes
        // from the instrument and not from the size of the buffer.
        instrument().traceCount = 321;
        int16_t RF = 5, threshold = 0;
        int32_t count = 0;
        float delay = 0, range = 0, velocity = 0, probeDelay = 0, aStart = 0, aWidth = 0;
        emit map().SettingsRequest(RF, delay, range, count, velocity, probeDelay, aStart, aWidth, threshold);
        EXPECT_EQ(RF, rf) << display;
        EXPECT_EQ(count, 321);
        EXPECT_FLOAT_EQ(range, 100);
        EXPECT_FLOAT_EQ(velocity, 5920);
        EXPECT_FLOAT_EQ(aStart, 5);
        EXPECT_FLOAT_EQ(aWidth, 10);
        // 29.5 lies halfway between 29 and 30, and the even neighbour is 30.
        EXPECT_EQ(threshold, 30) << "halves to even";
    }

    // The DAC curve only with a curve of two points or more, and not in TCG.
    struct Dac {
        float mode, points;
        bool curve;
    };
    instrument().dac = std::vector<int16_t>(400, 9);
    preset("DacCurve", 3);
    // Mode 2 has points enough but is TCG, mode 1 with one point has no line to draw, and mode 0
    // is off. Mode 1 with two points is the smallest case that gives a curve.
    for (const Dac& d : {Dac{2, 5, false}, Dac{1, 1, false}, Dac{0, 5, false}, Dac{1, 2, true}}) {
        SCOPED_TRACE(d.mode);
        preset("DacMode", d.mode);
        preset("DacPoints", d.points);
        std::vector<int16_t> points(400, -1);
        // Neither number is a possible answer here. The flag must be written in all four cases,
        // while the -7 and the -1 in the points must survive when there is no curve.
        int16_t has = 5, value = -7;
        emit map().DacRequest(has, value, points);
        EXPECT_EQ(has, d.curve ? -1 : 0);
        EXPECT_EQ(value, d.curve ? 3 : -7);
        EXPECT_EQ(points[399], d.curve ? 9 : -1) << "the span untouched without a curve";
    }
}

TEST_F(OnlineMap, ThicknessReadoutsAndTheAlarm)
{
    open("mm", {{"NoiseLevel", int16_t(0)}, {"AlarmStatus", int16_t(1)}});
    forms::Label* label = controller().Command1;
    // A negative thickness stands for no reading and changes both the window's caption and the
    // label. The next reading has to bring the normal caption back, and 0 further down counts as a
    // reading like any other.
    emit map().ThicknessReadout(-1);
    EXPECT_EQ(w().Caption(), lang(536));
    EXPECT_EQ(label->Caption(), lang(537));
    emit map().ThicknessReadout(3.456f);
    // Rounded to two decimals: 3.456 becomes 3.46, while 0 is shown without decimals.
    EXPECT_EQ(label->Caption(), lang(534) + QStringLiteral("3.46 mm"));
    EXPECT_EQ(w().Caption(), QStringLiteral("Sorvik On-Line Imaging"));
    emit map().ThicknessReadout(0);
    EXPECT_EQ(label->Caption(), lang(534) + QStringLiteral("0 mm"));
    emit map().ModeChanged(1);
    EXPECT_EQ(w().Caption(), lang(338));
    emit map().ModeChanged(0);
    EXPECT_EQ(w().Caption(), QStringLiteral("Sorvik On-Line Imaging"));

    // The speaker follows the map's noise flag (here: the coupling lost) only
    // with a noise level and the alarm on.
    struct Alarm {
        int16_t noise, alarm;
        bool switched;
    };
    // The window was opened with noise level 0, for which the set-up switches the map's noise
    // check off. It has to be on for the map to report a lost coupling.
    map().setNoiseCheck(true);
    const std::vector<int16_t> a(400), side(200);
    // Either setting alone leaves the speaker as it is; both together let it follow the map.
    for (const Alarm& c : {Alarm{0, 1, false}, Alarm{35, 0, false}, Alarm{35, 1, true}}) {
        SCOPED_TRACE(c.noise * 10 + c.alarm);
        inspector->NoiseLevel()->setValue(c.noise);
        inspector->AlarmStatus()->setValue(c.alarm);
        float x = 1, l = 1;
        bool heard = true, lost = false;
        // Starts from a good coupling, so that the second call is a change from heard to lost.
        map().DrawIndication(x, l, heard, a, side, side);
        // Silences the speaker before the mark is taken, so the port writes of this call are not
        // counted as the alarm's.
        inspector->SetAlarmSound(0);
        const size_t mark = bus->accesses().size();
        map().DrawIndication(x, l, lost, a, side, side); // the map raises AlarmUpdate
        // Port 0x61 holds the PC speaker's control bits, so a write to it after the mark means
        // that the sound was switched.
        EXPECT_EQ(!portWrites(0x61, mark).empty(), c.switched);
    }
    inspector->SetAlarmSound(0);
}

// With F1 down the tick still asks for the scan position, but it neither reads a trace nor draws.
TEST_F(OnlineMap, EachTickHandsTheMapThePositionAndTheTraceUnlessF1IsDown)
{
    open("mm", {{"NoiseLevel", int16_t(0)}});
    instrument().trace = std::vector<int16_t>(400, 0);
    instrument().trace[100] = 400;
    // Drops the calls of the set-up, so the count of one below belongs to this tick.
    newCalls();
    instrument().log.clear();
    emit map().ScanTick();
    QStringList calls = newCalls();
    ASSERT_EQ(calls.filter(u"DrawIndication").size(), 1) << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls.filter(u"DrawIndication")[0].endsWith(u" True")) << "valid without a noise check";
    EXPECT_TRUE(instrument().log.contains(QStringLiteral("GetValues 400")));

    sys::setKeyDown(0x70, true); // F1
    instrument().log.clear();
    emit map().ScanTick();
    calls = newCalls();
    EXPECT_EQ(calls.filter(u"GetScanPoint").size(), 1);
    EXPECT_TRUE(calls.filter(u"DrawIndication").isEmpty());
    // The log was cleared after the key went down, so the trace read by the first tick can't show
    // up here.
    EXPECT_FALSE(instrument().log.join(u' ').contains(u"GetValues")) << "no trace read";
}

TEST_F(OnlineMap, SaveWritesTheMapWithTheFiringInElement35AndKeepsTheKeysMeanwhile)
{
    open();
    instrument().prValues[35] = 1;
    instrument().firingLevel = 2;
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\CM000001.t06");
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Wexley")));
    int keysDuringDialog = 0;
    // The handler is set before the key is pressed because the save runs the dialog modally:
    // hotKey(12) returns only after the dialog has closed.
    harness.whenModal([&](forms::Form& dialog) {
        EXPECT_TRUE(w().busy());
        hotKey(2); // Clear: dropped
        w().Layout();
        EXPECT_TRUE(w().busy()) << "a resize does not give the keys back";
        // Reading the log here also moves the mark. The ResumeScan and AppendDataToFile calls
        // looked for later were therefore made after this point, while the dialog was being
        // confirmed or afterwards.
        keysDuringDialog = int(newCalls().filter(u"ClearImage").size());
        auto* name = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Text(), QStringLiteral("CM000001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    newCalls();
    hotKey(12);
    // Proves that the dialog appeared and the handler ran. Otherwise the checks inside it would
    // have been passed over in silence.
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(keysDuringDialog, 0);
    EXPECT_FALSE(w().busy());
    const QStringList calls = newCalls();
    EXPECT_TRUE(calls.contains(QStringLiteral("ResumeScan")));
    EXPECT_FALSE(calls.filter(u"AppendDataToFile").isEmpty()) << "the map's data appended";
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));
    EXPECT_TRUE(controller().controlNamed(QStringLiteral("IColScale1"))->Visible());
    {
        // The Reader needs a callback that says yes. This one accepts without a map, since only
        // the stored values are of interest, and it is removed again below.
        thisModule().showPostProcessing = [](tmpl::Reader&) { return true; };
        auto reader = com::make<wexley06::Reader>();
        QString name = file;
        ASSERT_TRUE(bool(reader->LoadFromFile(name)));
        float p35 = 0;
        reader->GetPRParam(35, p35);
        // The window adds the firing level to element 35 when it saves: prValues[35] is 1 and
        // firingLevel is 2, so 1 + 3 x 10 = 31.
        EXPECT_FLOAT_EQ(p35, 31) << "1 + (2 + 1) x 10";
        thisModule().showPostProcessing = nullptr;
    }

    // Cancelled: recording resumes. Between the small window's 1001 and 1002 the keys are dropped.
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdCancel"))); });
    hotKey(12);
    EXPECT_FALSE(w().busy());
    EXPECT_TRUE(newCalls().contains(QStringLiteral("ResumeScan")));
    // 1001 makes the window busy just as the save dialog does, and a resize in between must not
    // end that.
    w().myNotify_Notification(1001);
    EXPECT_TRUE(w().busy());
    w().Layout();
    hotKey(2);
    EXPECT_TRUE(newCalls().filter(u"ClearImage").isEmpty());
    w().myNotify_Notification(1002);
    hotKey(2);
    // Exactly one: the key pressed while the window was busy was dropped, not kept for later.
    EXPECT_EQ(newCalls().filter(u"ClearImage").size(), 1);
}

// The operator's save killed at any moment, through Save, the dialog with a
// typed name and the replaced file: the scan of that name is the old one or a
// new one, and the next save leaves no other file in the folder.
TEST_F(OnlineMap, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    // The callback asks for w() each time it runs, so it clicks Save in whichever map window is
    // current then.
    tmpl::test::expectKilledSavesLeaveAWholeFile<wexley06::Reader>(
        harness, QStringLiteral("C:\\Sorvik 2006 Results\\Wexley"),
        [&] { w().cmdSave_Click(); }, tmpl::test::pulserVersions(instrument()));
}

TEST_F(OnlineMap, ASaveIntoAReadOnlyFolderWarnsKeepsTheOldFileAndRecordingGoesOn)
{
    // Root is not held back by folder permissions, so the save would succeed and the test would
    // show nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    open();
    const QString folder = sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Wexley"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/CM000009.t06");
    {
        // The inner block closes the file, and so writes it out, before the folder loses its write
        // permission.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    harness.whenModal([&](forms::Form& dialog) {
        qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(QStringLiteral("CM000009.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    // The answers are used in the order they are queued, first for the question about replacing
    // and then for the warning. Both must be waiting before Save is clicked, since that call runs
    // through all the boxes.
    harness.boxes().answer(forms::vbYes); // the dialog asks before replacing
    harness.boxes().answer(forms::vbOK);
    newCalls();
    w().cmdSave_Click();
    // Done before the first assertion, because a failed ASSERT leaves the test at once and would
    // leave the folder read-only for later ones.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(harness.boxes().shown().empty());
    // The last box shown is the warning; the question about replacing came before it.
    const forms::MessageBoxRequest& box = harness.boxes().shown().back();
    EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(box.prompt.contains(u"CM000009.t06")) << box.prompt.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_FALSE(w().busy());
    EXPECT_TRUE(newCalls().contains(QStringLiteral("ResumeScan")));
    hotKey(2);
    EXPECT_EQ(newCalls().filter(u"ClearImage").size(), 1) << "the window goes on";
}

// Goes in and out of the zoom view and checks what is visible, that repeated commands do nothing,
// and that Escape needs two steps to reach the previous page.
TEST_F(OnlineMap, TheZoomViewAndEscape)
{
    open();
    forms::Control& unzoom = *w().controlNamed(QStringLiteral("CmdUnzoom"));
    tmpl::test::settle(w()); // the window manager's frame, under one
    // Taken after the window has settled, because the geometry is compared for equality once the
    // zoom view has been left.
    const QRect normal = static_cast<forms::Form&>(w()).window()->geometry();
    w().CmdUnzoom_Click(); // not zoomed: nothing
    EXPECT_FALSE(unzoom.Visible());
    hotKey(3);
    EXPECT_TRUE(map().Zoomed());
    EXPECT_TRUE(unzoom.Visible());
    EXPECT_FALSE(w().controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_FALSE(controller().controlNamed(QStringLiteral("IColScale1"))->Visible());
    newCalls();
    w().cmdZoom_Click(); // zoomed already: nothing
    EXPECT_TRUE(newCalls().isEmpty());
    // A save from the zoom view leaves the map inactive and the strip hidden.
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdCancel"))); });
    hotKey(12);
    // After a cancelled save in the normal view recording goes on, but here the map must not be
    // made active again while it is zoomed.
    EXPECT_FALSE(newCalls().contains(QStringLiteral("ShowActive True")));
    EXPECT_FALSE(controller().controlNamed(QStringLiteral("IColScale1"))->Visible());
    // Escape leaves the zoom view first, then goes back.
    w().Command1_Click();
    EXPECT_FALSE(map().Zoomed());
    EXPECT_FALSE(unzoom.Visible());
    EXPECT_TRUE(w().controlNamed(QStringLiteral("cmdSave"))->Visible());
    tmpl::test::settle(w());
    EXPECT_EQ(static_cast<forms::Form&>(w()).window()->geometry(), normal) << "the inside where and as large as it was";
    // The caption is read by name through the control's COM interface, as plain text from the
    // language library.
    EXPECT_EQ(vb::CStr(com::invoke(w().controlNamed(QStringLiteral("cmdZoom")), u"Caption", com::CallKind::Get)),
              lang(335))
        << "without its key after the zoom view";
    // The first Escape was used up by the zoom view, so the wizard is still on the map page; the
    // second one goes back.
    EXPECT_EQ(back().step(), wxInsp);
    w().Command1_Click();
    EXPECT_EQ(back().step(), wxLocation) << "back from the normal view";
}

// ---- a scan that is not saved ----------------------------------------------------

TEST_F(OnlineMap, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    // The zoom state is asked of the map control itself, so the check does not rest on the
    // window's own buttons.
    tmpl::test::CheckZoomAndClickUnzoom(w(), QStringLiteral("Kilvane1"), [this] { hotKey(3); },
                                        [this] { return bool(map().Zoomed()); });
}

TEST_F(OnlineMap, KeepsTheRulesOfAnUnsavedScan)
{
    com::Ref<com::IUnknown> probe = com::createInstance(QStringLiteral("Corvex2006.Probe"));
    // The shared check drives this window through these callbacks alone. Closing also sets seen to
    // 0, because the next walk creates a new map control whose call log starts empty. Recording is
    // judged by the window not being busy.
    tmpl::test::CheckUnsavedScanRules(tmpl::test::WizardScanWindow{
        .harness = harness,
        .walk = [this] { open("mm", {{"NoiseLevel", int16_t(0)}}); },
        .closeWizard = [this] { closeWizard(), inspector.reset(), seen = 0; },
        .current = [this] { return back().currentForm(); },
        .notifier = [this] { return static_cast<QObject*>(back().notifier().get()); },
        .tickAt =
            [this, probe](float L) {
                // The probe is moved first and the tick raised second, since the tick is what
                // makes the window ask for the position. L is the second coordinate; the first
                // stays at 100.
                const vb::Variant at[] = {100.0f, L};
                com::invoke(com::qobjectOf(probe.get()), u"MoveTo", com::CallKind::Method, at);
                emit map().ScanTick();
            },
        .controlLog = [this] { return map().callLog(); },
        .recording = [this] { return !w().busy(); },
        .pressExit = [this] { hotKey(4); },
    }());
}

} // namespace
} // namespace wexley06
