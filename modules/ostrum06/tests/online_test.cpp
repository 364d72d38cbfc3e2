// The flat module's two on-line map windows reached through the wizard with a
// recording instrument and the real map and position controls: the set-up in
// order on a flat object, the tick's position and validity, the alarm by the
// map's scan position, the read-outs and requests, the save with its firing
// value and failures, the zoom, and the attenuation window's dB legend.
#include "online_ostrum.h"
#include "ostrum.h"
#include "pagefactory_ostrum.h"
#include "recordinginstrument.h"
#include "savefixture.h"
#include "unsavedscanchecks.h"
#include "zoomchecks.h"
#include "wizard_fixture.h"

#include <frmback_vendal.h>
#include <module1.h>
#include <vendal.h>

#include <outside/selvane/classes.h>
#include <outside/selvane/selvanectrl.h>
#include <outside/tarrant/classes.h>
#include <outside/tarrant/tarrantctrl.h>
#include <outside/mapimaging/testing/mapwindow.h>

#include <com/dispatch.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/keyboard.h>
#include <system/paths.h>

#include <testsupport/filelimit.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace ostrum06 {
namespace {

using namespace tmpl;
using namespace vendal06;
using tmpl::test::RecordingInstrument;

// A pulse-echo map on a window of its own.
class SecondMap : public mapimaging::testing::MapWindow<tarrant::TarrantCtrl, tarrant::_Tarrant> {
public:
    // Gives a second map control its own window under the same control name, so a saved scan can
    // be loaded beside the one the wizard still shows.
    SecondMap() : MapWindow(tarrant::kTarrantProgId, QStringLiteral("Ostrum1")) {}
};

// Written as the host names it; resultPath() turns it into a path of the test machine, and the
// reader is given this form directly.
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum");

// Walks the wizard to a live map and lets a test play the hardware: the probe gives position and
// noise, the recording instrument answers and logs, and an emitted ScanTick makes one reading. The
// checks then compare the logs of the map, the position control and the instrument. A test that
// opens the wizard again must go through reopen() first.
class FlatMap : public tmpl::test::WizardTest {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Lornet.so")), com::S_OK);
    }
    // The folder and the module outlive a single test, so both are put into a known state here,
    // before open() starts the wizard.
    FlatMap()
    {
        // Each test's scans alone: a name another test saved would be asked about.
        QDir(resultPath({})).removeRecursively();
        thisModule().showWizard = vendal06::ShowWizard;
        // The factory captures this fixture, so it must not stay in the shared module once the
        // fixture is gone; the destructor puts the ordinary one back.
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<ostrum06::PageFactory>>(m, events, vsLocation);
        };
        registrations.emplace_back(tarrant::kClasses[0]);
        registrations.emplace_back(selvane::kClasses[0]);
        probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
        // A test that moves nothing stands at X 0, L 100 with noise heard, so its ticks are valid
        // even when a noise level is set.
        probe->MoveTo(0, 100);
        probe->setNoiseDetected(vb::True);
    }
    ~FlatMap() override
    {
        sys::releaseAllKeys();
        thisModule().makePageFactory = ostrum06::MakePageFactory;
    }

    // The module's parameters, the on-line scale's mode, then the walk to the map window.
    void open(const char* unit = "mm", std::initializer_list<std::pair<const char*, vb::Variant>> values = {},
              int32_t colorMode = 0, int16_t method = 1)
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        start();
        // The method is set before the first step because it decides the road: 1 ends at vsInsp,
        // the other value used here, 2, at vsSelvane.
        inspector->InspMethod()->setValue(method);
        for (const auto& [name, v] : values)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        next();
        next();
        preset("ASwitch", 1);
        preset("AWidth", 10);
        preset("AStart", 5);
        preset("USVelocity", 5920);
        preset("Range", 100);
        answer(101);
        // The pulse-echo road has one step more before the last page: i runs from 0 for three
        // steps with method 1, from 1 for two steps otherwise.
        for (int i = method == 1 ? 0 : 1; i < 3; ++i)
            next();
        // The colour mode is set before the final step, since the map window takes its colours
        // from this scale while it is set up. Clearing the log here leaves only what the
        // instrument is told from that step on.
        controller().Lornet1->setColorMode(colorMode);
        instrument().log.clear();
        next();
        ASSERT_EQ(back().step(), method == 1 ? vsInsp : vsSelvane);
    }
    // Looked up on each call because reopen() replaces the window. The cast gives null for another
    // form, so this and map() hold only while the pulse-echo window is the current one.
    ostrum06::InspForm& w() { return *qobject_cast<ostrum06::InspForm*>(back().currentForm()); }
    tarrant::TarrantCtrl& map() { return *static_cast<tarrant::TarrantCtrl*>(w().map()); }
    vendal06::frmBack& controller() { return *qobject_cast<vendal06::frmBack*>(runningWizard()); }
    RecordingInstrument& instrument() { return recordingInstrument(); }
    void preset(const char* name, float v) { instrument().param(QString::fromLatin1(name)).preset(v); }
    // Returns the calls logged since the last time and moves the mark: with 12 seen and 15 in the
    // log, the last three come back. Tests also call it and drop the result, to leave earlier
    // calls out of the next check.
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    QStringList positionLog() { return w().Veltimer->CallLog(); }
    static QString lang(int id) { return tmpl::LangString(thisModule().context(), id); }
    void hotKey(int16_t k) { hotKeys->Press(k); }
    // The mark goes back to 0 because the next map begins an empty log; an old mark would skip its
    // first calls. Dropping the inspector makes the next open() start from a new one.
    void reopen() { closeWizard(), inspector.reset(), seen = 0; }
    bool sounding() { return bus.backend<ports::Simulation>().speaker().sounding(); }
    // An empty name gives the results folder itself.
    static QString resultPath(const QString& name) { return sys::hostPath(kResults + u'\\' + name); }
    // The save dialog answered with a file name.
    void saveAs(const QString& name)
    {
        harness.whenModal([name](forms::Form& dialog) {
            qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(name);
            forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
        });
    }

    // As a member initialiser this registers the instrument's class before the constructor's body
    // adds the two map classes. Members are destroyed in reverse order, so the probe declared
    // below is released while the registrations still stand.
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    com::Ref<corvex2006::_Probe> probe;
    int seen = 0;
};

// Opens the window once for each colour mode and compares the map's set-up calls as an ordered
// list, then checks what the position control received. The legend and the placing of the windows
// do not depend on the loop, so they are checked for mode 0 alone.
TEST_F(FlatMap, TheSetUpInOrderOnAFlatObjectWithTheColouringOfEachMode)
{
    struct Mode {
        int32_t mode;
        const char* call; // nullptr: the map's colours stay
    };
    for (const Mode& m : {Mode{0, "SetColorsDefault"}, Mode{1, "SetColorsThermal"}, Mode{2, "SetColorsGray"},
                          Mode{3, "SetColorsDefault2"}, Mode{5, nullptr}}) {
        SCOPED_TRACE(m.mode);
        open("mm", {{"RegionDepth", 2.0f}, {"RegionThick", 30.0f}, {"NoiseLevel", int16_t(0)}, {"Base", 220.0f}},
             m.mode);
        // The expected arguments are read from the live scale, so the check is that the window
        // passes them on in this order, whatever their values are.
        const lornet::_DLornet& scale = *controller().Lornet1;
        QStringList expected = {"NoiseCheck False", "TopViewKind 0", "SectionView False", "SmallView 0"};
        if (m.call)
            expected << QStringLiteral("%1 %2 %3 %4")
                            .arg(QString::fromLatin1(m.call))
                            .arg(scale.NumberOfColors())
                            .arg(scale.OriginLength())
                            .arg(scale.Interval());
        // The image must be cleared before recording resumes, or the first readings would be wiped
        // with it.
        expected << "ResetImage" << "ResumeScan";
        // The pattern also lets through calls that are not expected, such as ShowRealShape,
        // ShowActive or Caption, and any SetColors call in mode 5, so that one of them makes the
        // lists differ.
        QStringList calls = map().callLog().filter(
            QRegularExpression(QStringLiteral("^(NoiseCheck|TopViewKind|SectionView|SmallView|SetColors|ResetImage|"
                                              "ResumeScan|ShowRealShape|ShowActive|Caption)")));
        calls.removeDuplicates(); // the option clicks set their view again
        EXPECT_EQ(calls, expected) << map().callLog().join(u'\n').toStdString();
        EXPECT_FALSE(w().scanPaused());

        const QStringList position = positionLog();
        // A flat object has no diameter, so the position control must not be told of any
        // curvature.
        EXPECT_TRUE(position.filter(QRegularExpression(QStringLiteral("^(PipeMode|CurveDiameter)"))).isEmpty())
            << position.join(u'\n').toStdString();
        // The base has to reach the position control before measuring starts.
        EXPECT_LT(position.indexOf(QStringLiteral("Base 220")), position.indexOf(QStringLiteral("StartMeasure")));

        if (m.mode == 0) {
            const QStringList& rows = w().legendRows();
            // Even rows hold depths and odd rows amplitudes. Thirteen depths make twelve steps, so
            // a thickness of 30 from depth 2 gives 30 / 12 = 2.5 a step: row 2 is 4.5 and row 24
            // is 2 + 12 x 2.5 = 32.
            ASSERT_EQ(rows.size(), 26);
            EXPECT_EQ(rows[0], lang(438) + "2mm") << "row 0 whole";
            EXPECT_EQ(rows[1], lang(439) + "12 db");
            EXPECT_EQ(rows[2], lang(438) + "4.5mm");
            EXPECT_EQ(rows[24], lang(438) + "32mm");
            EXPECT_EQ(rows[25], lang(439) + "-12 db");
            EXPECT_TRUE(w().Picture2->Visible()) << "the legend is the window's own";
            EXPECT_FALSE(controller().Picture2->Visible());
            EXPECT_TRUE(controller().Picture6->Visible());
            // The instrument's notifications first, then its small window at the
            // left of the 640 x 480 area, level with this window.
            const QStringList log = instrument().log;
            const qsizetype notify = log.indexOf(QStringLiteral("NotifyObject set"));
            const qsizetype small = log.indexOf(QRegularExpression(QStringLiteral("ShowSmallWindow .*")));
            // Both places are asserted because log[small] is read below, and a missing entry would
            // give the index -1.
            ASSERT_GE(notify, 0);
            ASSERT_GT(small, notify);
            // Forms are placed in twips, the area is given in pixels. At 15 twips a pixel on a
            // screen 1024 pixels wide the area starts at (15360 - 9600) / 2 = 2880, and this
            // window 206 pixels further right at 5970.
            const double tx = forms::Screen.TwipsPerPixelX();
            // The log holds the text of single-precision arguments, so the expected values pass
            // through float too; a double could print more digits.
            EXPECT_EQ(log[small], QStringLiteral("ShowSmallWindow %1 %2")
                                      .arg(vb::CStr(float((forms::Screen.Width() - 640 * tx) / 2)))
                                      .arg(vb::CStr(float(w().Top()))));
            EXPECT_NEAR(w().Left(), (forms::Screen.Width() - 640 * tx) / 2 + 206 * tx, 1);
            forms::Control& m1 = *w().controlNamed(QStringLiteral("Ostrum1"));
            EXPECT_EQ(w().Picture2->Left(), m1.Left() + m1.Width()) << "the legend right of the map";
            EXPECT_EQ(w().controlNamed(QStringLiteral("cmdBack"))->Left(), 4);
        }
        reopen();
    }
    // In inches: three decimals after the first row, the base handed in millimetres, the noise check on.
    open("in", {{"RegionDepth", 0.3f}, {"RegionThick", 1.0f}, {"Base", 10.0f}, {"NoiseLevel", int16_t(30)}});
    // Row 0 is cut to a whole number, 0.3 to 0, while row 2 is 0.3 + 1 / 12 = 0.383 and row 24 is
    // 0.3 + 1 = 1.3.
    EXPECT_EQ(w().legendRows()[0], lang(438) + "0in");
    EXPECT_EQ(w().legendRows()[2], lang(438) + "0.383in");
    EXPECT_EQ(w().legendRows()[24], lang(438) + "1.3in");
    // The position control works in millimetres in either unit: 10 x 25.4 = 254.
    EXPECT_TRUE(positionLog().contains(QStringLiteral("Base 254"))) << positionLog().join(u'\n').toStdString();
    EXPECT_TRUE(positionLog().contains(QStringLiteral("NoiseCheck 1")));
    EXPECT_TRUE(map().callLog().contains(QStringLiteral("NoiseCheck True")));
}

// With the zero at 12 and the probe at L 112 the map gets 100 mm, or 100 / 25.4 = 3.937008 in. A
// reading is invalid only when a noise level is set and no noise is heard; with level 0 the
// missing noise does not matter.
TEST_F(FlatMap, TheTickHandsThePositionFromTheZeroInTheUnitAndItsValidity)
{
    struct Case {
        const char* unit;
        int16_t noise;
        bool heard;
        const char* drawn; // X L Valid
    };
    for (const Case& c : {Case{"mm", 0, false, "25.4 100 True"}, Case{"in", 0, false, "1 3.937008 True"},
                          Case{"mm", 30, false, "25.4 100 False"}, Case{"mm", 30, true, "25.4 100 True"}}) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.noise << " " << c.heard);
        open(c.unit, {{"NoiseLevel", c.noise}});
        inspector->SetLZero(12);
        probe->MoveTo(25.4f, 112);
        probe->setNoiseDetected(vb::Bool(c.heard));
        // Drops the set-up calls, so the single DrawIndication counted below belongs to this tick.
        newCalls();
        instrument().log.clear();
        emit map().ScanTick();
        const QStringList draws = newCalls().filter(u"DrawIndication");
        ASSERT_EQ(draws.size(), 1);
        EXPECT_EQ(draws[0], QStringLiteral("DrawIndication ") + QString::fromLatin1(c.drawn));
        EXPECT_TRUE(instrument().log.contains(QStringLiteral("GetValues 400")));
        reopen();
    }
}

// The probe goes out to 150, back to 120 and one forward to 121. Only the step back may sound, and
// the next tick must silence it again, so the alarm follows each reading and does not latch.
TEST_F(FlatMap, TheAlarmFollowsTheMapsScanPositionOnlyWithNoiseAndAlarmSet)
{
    struct Case {
        int16_t noise, alarm;
        bool sounds; // after a step back over the scan
    };
    for (const Case& c : {Case{30, 1, true}, Case{0, 1, false}, Case{30, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.noise << " " << c.alarm);
        open("mm", {{"NoiseLevel", c.noise}, {"AlarmStatus", c.alarm}, {"ScanIndex", 2.0f}});
        // The map itself raises the alarm check after each reading.
        probe->MoveTo(30, 150);
        emit map().ScanTick();
        EXPECT_FALSE(sounding());
        probe->MoveTo(30, 120);
        emit map().ScanTick();
        // False in all three cases, which shows that the silence of the last two comes from the
        // settings and not from another scan position.
        EXPECT_FALSE(bool(map().ScanPositionValue()));
        EXPECT_EQ(sounding(), c.sounds);
        probe->MoveTo(30, 121);
        emit map().ScanTick();
        EXPECT_FALSE(sounding());
        reopen();
    }
}

// A second handler in either group would handle one event twice, for example writing the read-out
// or checking the alarm two times for a reading.
TEST_F(FlatMap, EachEventOfTwoNamesRunsOneHandler)
{
    // The map raises these under each name; the window is bound by handler name.
    open();
    const QMetaObject* mo = w().metaObject();
    for (const auto& names : {QStringList{"CurrentReadout", "ThicknessReadout", "DepthAmplitudeReadout"},
                              QStringList{"AlarmCheck", "AlarmUpdate"}}) {
        QStringList handlers;
        // The count takes in inherited methods, so a handler left in a base class is found as well
        // as one in the window itself.
        for (int i = 0; i < mo->methodCount(); ++i)
            for (const QString& name : names)
                if (mo->method(i).name() == ("Ostrum1_" + name).toLatin1())
                    handlers << name;
        EXPECT_EQ(handlers.size(), 1) << handlers.join(u' ').toStdString();
    }
}

// The amplitude limit of 12 dB is tested on the raw value before rounding: 11.96 is shown as 12.0,
// while 12.04 gets the text 443 though it would round to the same figure. Both ends belong to the
// range. Depths are rounded to two decimals and lose trailing zeros, amplitudes keep one decimal.
TEST_F(FlatMap, TheReadoutsAndTheMapsRequests)
{
    open("mm", {{"Base", 220.0f}, {"RegionWidth", 300.0f}, {"ScanIndex", 2.0f}});
    struct Readout {
        float depth, amplitude;
        QString text;
    };
    for (const Readout& r : {Readout{-1, 13, lang(440) + lang(443)},
                             Readout{3.256f, 11.96f, lang(441) + "3.26 mm, " + lang(442) + "12.0 dB"},
                             Readout{3.2f, 12.04f, lang(441) + "3.2 mm, " + lang(443)},
                             Readout{0, -12, lang(441) + "0 mm, " + lang(442) + "-12.0 dB"},
                             Readout{7.5f, -12.01f, lang(441) + "7.5 mm, " + lang(443)}}) {
        emit map().ThicknessReadout(r.depth, r.amplitude);
        EXPECT_EQ(w().readoutText(), r.text) << r.depth;
    }

    // The region by the base itself; the gate from the instrument; no curvature answer.
    int32_t units = -5;
    float base = 0, width = 0, start = 0, gateWidth = 0, index = 0;
    emit map().GeometryRequest(units, base, width, start, gateWidth, index);
    EXPECT_EQ(units, 0);
    EXPECT_FLOAT_EQ(base, 220);
    EXPECT_FLOAT_EQ(width, 300);
    EXPECT_FLOAT_EQ(start, 5);
    EXPECT_FLOAT_EQ(gateWidth, 10);
    EXPECT_FLOAT_EQ(index, 2);
    // Here the odd starting values must survive, which proves that the window writes nothing into
    // a curvature request.
    int16_t curved = 7;
    float radius = -3, gateEnd = -3;
    emit map().CurvatureRequest(curved, radius, gateEnd);
    EXPECT_EQ(curved, 7);
    EXPECT_FLOAT_EQ(radius, -3);
    EXPECT_FLOAT_EQ(gateEnd, -3);

    preset("Display", 3);
    // Comes back as 30, so the threshold is rounded and not cut off.
    preset("AThreshold", 29.5f);
    instrument().traceCount = 321;
    int16_t rf = 0, threshold = 0;
    int32_t count = 0;
    float delay = 0, range = 0, velocity = 0, probeDelay = 0, aStart = 0, aWidth = 0;
    emit map().SettingsRequest(rf, delay, range, count, velocity, probeDelay, aStart, aWidth, threshold);
    // The flag is a 16-bit Boolean, in which true is -1.
    EXPECT_EQ(rf, -1);
    EXPECT_EQ(count, 321);
    EXPECT_FLOAT_EQ(range, 100);
    EXPECT_FLOAT_EQ(velocity, 5920);
    EXPECT_FLOAT_EQ(aStart, 5);
    EXPECT_EQ(threshold, 30);
    reopen();

    open("in", {{"Base", 10.0f}});
    emit map().GeometryRequest(units, base, width, start, gateWidth, index);
    EXPECT_EQ(units, 1);
    // The map gets the base in the chosen unit, unlike the position control, which is handed 254
    // for the same 10 inches.
    EXPECT_FLOAT_EQ(base, 10);
}

// Records four ticks, saves through the hot key while the dialog tries a key and a tick, then
// reads the file back twice: its parameters through the module's reader and its scan through a
// second map. A cancelled save follows, to show that the file stays and recording goes on.
TEST_F(FlatMap, SaveWritesTheMapWithTheFiringInElement35AndHoldsTicksAndKeysMeanwhile)
{
    open();
    QDir().mkpath(resultPath({}));
    for (float l = 100; l <= 130; l += 10) {
        probe->MoveTo(30, l);
        emit map().ScanTick();
    }
    instrument().prValues[35] = 1;
    instrument().firingLevel = 2;
    // The -1 remains if the dialog never opens, so the 0 expected below proves both that it ran
    // and that nothing was cleared or drawn meanwhile.
    int duringDialog = -1;
    bool legendDuringDialog = false;
    // Must be set before the hot key is pressed: that call returns only after the dialog has been
    // closed, so the answer has to be waiting.
    harness.whenModal([&](forms::Form& dialog) {
        EXPECT_TRUE(w().busy());
        legendDuringDialog = w().Picture2->Visible();
        hotKey(2);             // dropped
        emit map().ScanTick(); // ignored
        duringDialog = int(newCalls().filter(QRegularExpression(QStringLiteral("ClearImage|DrawIndication"))).size());
        qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(QStringLiteral("PE000001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    newCalls();
    hotKey(12);
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(duringDialog, 0);
    EXPECT_TRUE(legendDuringDialog);
    EXPECT_FALSE(w().busy());
    EXPECT_FALSE(w().scanPaused());
    const QStringList calls = newCalls();
    EXPECT_TRUE(calls.filter(u"ShowActive").isEmpty());
    EXPECT_FALSE(calls.filter(u"AppendDataToFile").isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("ResumeScan")));
    const QString file = resultPath(QStringLiteral("PE000001.t06"));
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        // Replaced by a stub that answers true while the file is read back, and put back
        // afterwards because the module is shared with other tests.
        const auto shown = thisModule().showPostProcessing;
        thisModule().showPostProcessing = [](tmpl::Reader&) { return true; };
        auto reader = com::make<ostrum06::Reader>();
        QString name = kResults + QStringLiteral("\\PE000001.t06");
        ASSERT_TRUE(bool(reader->LoadFromFile(name)));
        float p35 = 0;
        reader->GetPRParam(35, p35);
        EXPECT_FLOAT_EQ(p35, 31) << "1 + (2 + 1) x 10";
        thisModule().showPostProcessing = shown;
    }
    // The appended scan loads into a second map.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The search runs from the end because the map's data is appended after the reader's part,
        // where the same bytes might also occur. The lower limit refuses a missing block, which
        // gives -1, as well as one at the very start.
        const qsizetype block = f.readAll().lastIndexOf("TRN1");
        ASSERT_GT(block, 4);
        SecondMap second;
        second.Show();
        tarrant::TarrantCtrl& copy = *second.control;
        QString name = file;
        // The index counts from 0 and the map's offset from 1, so a block found at 5000 is loaded
        // from 5001.
        int32_t offset = int32_t(block + 1);
        ASSERT_TRUE(bool(copy.LoadFromFile(name, offset)));
        EXPECT_EQ(copy.TickCount(), map().TickCount());
        // Without this, two empty maps would also count as equal.
        EXPECT_GT(copy.TickCount(), 0);
    }

    // A cancelled dialog writes nothing and recording resumes.
    const QDateTime written = QFileInfo(file).lastModified();
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdCancel"))); });
    hotKey(12);
    EXPECT_FALSE(w().busy());
    EXPECT_TRUE(newCalls().filter(u"AppendDataToFile").isEmpty());
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    emit map().ScanTick();
    EXPECT_EQ(newCalls().filter(u"DrawIndication").size(), 1);
}

// The operator's save killed at any moment, through Save, the dialog with a
// typed name and the replaced file: the scan of that name is the old one or a
// new one, and the next save leaves no other file in the folder.
TEST_F(FlatMap, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    // The save is handed over as an action so that the helper can run it again and again through
    // the operator's own hot key.
    tmpl::test::expectKilledSavesLeaveAWholeFile<vendal06::Reader>(
        harness, QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum"),
        [&] { hotKey(12); }, tmpl::test::pulserVersions(instrument()));
}

// An older scan of the same name is put in place first, so the save has to replace it, and the
// write fails only after the replacement was agreed to. The old bytes must survive, and the window
// must return to recording.
TEST_F(FlatMap, AFailedSaveWarnsKeepsTheOldFileAndRecordingGoesOn)
{
    open();
    const QString name = QStringLiteral("PE000009.t06");
    QDir().mkpath(resultPath({}));
    ASSERT_TRUE(testsupport::writeHostFile(resultPath(name), "the old scan"));
    // Optional, so that the limit can begin inside the dialog's handler and end right after the
    // save, before the checks need the disk again.
    std::optional<testsupport::SmallFileLimit> full;
    harness.whenModal([&](forms::Form& dialog) {
        qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(name);
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
        full.emplace(); // the disk fills while the scan is written
    });
    // Both answers are queued in advance, as the boxes appear inside the hot key's call; they are
    // used in this order.
    harness.boxes().answer(forms::vbYes); // replace it
    harness.boxes().answer(forms::vbOK);  // the warning
    newCalls();
    hotKey(12);
    full.reset();
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    const forms::MessageBoxRequest& box = harness.boxes().shown().back();
    EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(box.prompt.contains(name)) << box.prompt.toStdString();
    EXPECT_EQ(testsupport::readHostFile(resultPath(name)), QByteArray("the old scan"));
    EXPECT_EQ(QDir(resultPath({})).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    EXPECT_FALSE(w().busy());
    EXPECT_FALSE(w().scanPaused());
    EXPECT_TRUE(newCalls().contains(QStringLiteral("ResumeScan")));
    emit map().ScanTick();
    EXPECT_EQ(newCalls().filter(u"DrawIndication").size(), 1);
    hotKey(2);
    EXPECT_EQ(newCalls().filter(u"ClearImage").size(), 1) << "the hot keys work again";
}

// The same button does two things: while the map is zoomed it only restores the normal view, and
// otherwise it leaves the window for the location page. The test presses it once in each state.
TEST_F(FlatMap, ZoomHidesTheLegendAndTheReadoutEscapeUnzoomsThenGoesBack)
{
    open();
    forms::Control& unzoom = *w().controlNamed(QStringLiteral("CmdUnzoom"));
    // Taken before zooming, to compare with the place after the return.
    const double left = w().Left(), width = w().Width();
    newCalls();
    hotKey(3);
    EXPECT_TRUE(map().Zoomed());
    EXPECT_TRUE(unzoom.Visible());
    EXPECT_FALSE(w().Picture2->Visible());
    EXPECT_FALSE(controller().Picture6->Visible());
    EXPECT_FALSE(w().Frame1->Visible());
    EXPECT_TRUE(newCalls().filter(u"ShowActive").isEmpty());
    w().Command1_Click();
    EXPECT_FALSE(map().Zoomed());
    EXPECT_TRUE(w().Picture2->Visible());
    EXPECT_TRUE(controller().Picture6->Visible());
    EXPECT_TRUE(w().Frame1->Visible());
    EXPECT_EQ(w().Width(), width) << "the normal place";
    EXPECT_NEAR(w().Left(), left, 1);
    EXPECT_EQ(vb::CStr(com::invoke(w().controlNamed(QStringLiteral("cmdZoom")), u"Caption", com::CallKind::Get)),
              lang(335));

    // The enlarged small A-scan window holds the keys back.
    w().myNotify_Notification(1001);
    hotKey(2);
    EXPECT_TRUE(newCalls().filter(u"ClearImage").isEmpty());
    w().myNotify_Notification(1002);
    hotKey(2);
    EXPECT_EQ(newCalls().filter(u"ClearImage").size(), 1);

    instrument().log.clear();
    w().Command1_Click();
    EXPECT_EQ(back().step(), vsLocation);
    // Leaving must take the notifications away from the instrument, or it would go on calling a
    // window that is gone.
    EXPECT_TRUE(instrument().log.contains(QStringLiteral("NotifyObject Nothing")));
    EXPECT_TRUE(instrument().log.contains(QStringLiteral("Fire -1"))) << instrument().log.join(u'\n').toStdString();
    EXPECT_FALSE(controller().Picture6->Visible()) << "the unload hides the read-out";
}

// Takes the other road of the method, so s() and shadow() stand in for w() and map(). The base
// class's newCalls() and positionLog() go through the pulse-echo window, so these tests read the
// controls' logs directly.
class FlatShadowMap : public FlatMap {
protected:
    void openAttenuation(int32_t colorMode = 5, const char* unit = "mm",
                         std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        open(unit, values, colorMode, 2);
        // Checked here because s() dereferences the same cast.
        ASSERT_NE(qobject_cast<ostrum06::frmSelvane*>(back().currentForm()), nullptr);
    }
    ostrum06::frmSelvane& s() { return *qobject_cast<ostrum06::frmSelvane*>(back().currentForm()); }
    selvane::SelvaneCtrl& shadow() { return *static_cast<selvane::SelvaneCtrl*>(s().map()); }
};

// Checks the labels in a negative and a positive mode, then the answers in inches. The places are
// the same in both modes; only the sign and the arrow of the texts change.
TEST_F(FlatShadowMap, TheDbLegendTheGeometryAndThePositionControlOnAFlatObject)
{
    struct Mode {
        int32_t mode;
        QStringList labels;
    };
    // The labels stand by amplitude ratio and not evenly by decibel: 382.5 x (1 - 10^(-dB / 20)).
    // For 2 dB that is 382.5 x 0.2057 = 78.7, for 20 dB 382.5 x 0.9 = 344.25.
    const QList<double> ys = {0, 78.7, 141.2, 190.8, 230.2, 286.4, 344.25, 378.7};
    for (const Mode& m :
         {Mode{4, {"=> 0 db", "=> -2 db", "=> -4 db", "=> -6 db", "=> -8 db", "=> -12 db", "=> -20 db", "=> -40 db"}},
          Mode{0, {"<= 0 db", "<= 2 db", "<= 4 db", "<= 6 db", "<= 8 db", "<= 12 db", "<= 20 db", "<= 40 db"}}}) {
        SCOPED_TRACE(m.mode);
        openAttenuation(m.mode, "mm", {{"NoiseLevel", int16_t(30)}});
        const auto& labels = s().dbLabels();
        ASSERT_EQ(labels.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(labels[i].second, m.labels[i]);
            EXPECT_NEAR(labels[i].first, ys[i], 0.05);
        }
        const QStringList position = s().Veltimer->CallLog();
        EXPECT_TRUE(position.filter(QRegularExpression(QStringLiteral("^(PipeMode|CurveDiameter)"))).isEmpty())
            << position.join(u'\n').toStdString();
        // Off although the noise level is 30; in the pulse-echo window the same level switches the
        // check on.
        EXPECT_TRUE(position.contains(QStringLiteral("NoiseCheck 0")));
        reopen();
    }

    openAttenuation(5, "in", {{"Base", 10.0f}, {"RegionWidth", 12.0f}, {"ScanIndex", 0.1f}});
    float base = 0, width = 0, index = 0;
    int32_t units = -1;
    // This map asks with the unit last, where the pulse-echo map puts it first.
    emit shadow().GeometryRequest(base, width, index, units);
    EXPECT_FLOAT_EQ(base, 10) << "the base itself, no arc";
    EXPECT_FLOAT_EQ(width, 12);
    EXPECT_FLOAT_EQ(index, 0.1f);
    EXPECT_EQ(units, 1);
    EXPECT_TRUE(s().Veltimer->CallLog().contains(QStringLiteral("Base 254")));
}

// ---- a scan that is not saved ----------------------------------------------------

TEST_F(FlatMap, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    tmpl::test::CheckZoomAndClickUnzoom(w(), QStringLiteral("Ostrum1"), [this] { hotKey(3); },
                                        [this] { return bool(map().Zoomed()); });
}

TEST_F(FlatMap, KeepsTheRulesOfAnUnsavedScan)
{
    // The shared checks know nothing of this module and reach it through these functions.
    // Designated initialisers must keep the order in which the struct declares its members. The
    // walk sets the noise level to 0, so a tick counts as valid whatever the probe hears.
    tmpl::test::CheckUnsavedScanRules(tmpl::test::WizardScanWindow{
        .harness = harness,
        .walk = [this] { open("mm", {{"NoiseLevel", int16_t(0)}}); },
        .closeWizard = [this] { reopen(); },
        .current = [this] { return back().currentForm(); },
        .notifier = [this] { return static_cast<QObject*>(back().notifier().get()); },
        .tickAt =
            [this](float L) {
                // The probe moves first, as the tick reads the position at the moment it is
                // raised.
                probe->MoveTo(100, L);
                emit map().ScanTick();
            },
        .controlLog = [this] { return map().callLog(); },
        .recording = [this] { return !w().busy() && !w().scanPaused(); },
        .pressExit = [this] { hotKey(4); },
    }());
}

} // namespace
} // namespace ostrum06
