// The plate-crossing on-line imaging window on a recording instrument and the
// real imaging and position stand-ins: the set-up with its own strip and no
// pipe, the heat-affected zone from the plate, the tick of a 45° probe over a
// 20 mm plate, the noise alarm, zoom, Escape and saving a scan.
#include "testsupport/buildfiles.h"
#include "inspform_brisel.h"
#include "imagingfixture.h"
#include "recordinginstrument.h"
#include <reader.h>
#include "savefixture.h"
#include "unsavedscanchecks.h"
#include "zoomchecks.h"
#include "wizard_fixture.h"

#include <frmback.h>
#include <inspector.h>
#include <module1.h>
#include <mynotifier.h>

#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/brantle06/pictures.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace brisel06 {
namespace {

using tmpl::test::linesStarting;
using tmpl::test::members;

using ruddick::RuddickCtrl;
using tmpl::Inspector;
using tmpl::test::RecordingInstrument;

// One SetGate call read back from the instrument's log, in the order of its arguments. The gate
// number starts at -1 so that an unfilled Gate cannot pass for gate 0.
struct Gate {
    int gate = -1;
    float start = 0, width = 0;
};
// Takes the last SetGate entry in the log, since a later call replaces an earlier one. The entry
// is split at spaces: word 0 is the call's name, words 1 to 3 the gate, its start and its width.
// With no such entry the result is empty, which tests use to tell an untouched gate from a moved
// one.
std::optional<Gate> gateIn(const QStringList& log)
{
    const QStringList gates = linesStarting(log, QStringLiteral("SetGate"));
    if (gates.isEmpty())
        return std::nullopt;
    const QStringList parts = gates.last().split(u' ');
    return Gate{parts[1].toInt(), parts[2].toFloat(), parts[3].toFloat()};
}

// The fixture deletes this whole folder before each test, so the names offered for saved scans
// start again at BR000001.
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\");

// A 45° probe with its index point 13 mm from its front over a 20 mm plate,
// a 20 mm weld between X1 100 and X2 120 with a 10 mm heat-affected zone,
// two legs inspected.
class PlateImaging : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(tmpl::test::registerComponentLibraries());
    }
    PlateImaging()
    {
        // Saved scans and stored settings from an earlier test are removed before the inspector
        // and the background window are made, so each test begins with the same folder, registry
        // and module context.
        QDir(sys::hostPath(kResults)).removeRecursively();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        tmpl::thisModule().resetContext();
        // The wizard hook belongs to the module and outlives the fixture, so the old one is kept
        // here and put back in the destructor.
        previousWizard = std::exchange(tmpl::thisModule().showWizard, nullptr);
        corvex2006::ProbeState::instance().reset();
        bus->startMemoryLog();
        makeInspector();
        back.Load();
        // The background's start timer is switched off so that it cannot act between the steps a
        // test drives by hand.
        back.startTimer()->setEnabled(false);
        // A borrowed pointer: the background holds the instrument, so it is for use only while
        // that window is loaded. The cast gives null if the background made another kind of
        // instrument, and the next line would then fail.
        instrument = dynamic_cast<RecordingInstrument*>(back.instrument().get());
        instrument->measurements[2] = {0, 30};
        instrument->measurements[6] = {0, 50};
    }
    ~PlateImaging() override
    {
        // The imaging window goes before the background because it holds a plain pointer to it.
        // Tests that unload the window themselves leave nothing to do here.
        if (form.isLoaded())
            form.Unload();
        back.Unload();
        tmpl::thisModule().resetContext();
        tmpl::thisModule().showWizard = previousWizard;
    }

    // Replaces both the inspector and the hot-key source, so a test that calls it again must do so
    // before open(), which attaches the current inspector. The plate values are written afresh
    // each time, and changes made by an earlier call are lost.
    void makeInspector()
    {
        inspector = com::make<Inspector>();
        inspector->Start();
        hotKeys = com::createInstance<chimet::_HotKeySource>(chimet::CLSID_HotKeySource);
        inspector->setHKMan(hotKeys);
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"HeatAffectedZone", 10.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"ProbeDelay", 2.0f);
        inspector->SetX1(100);
        inspector->SetX2(120);
        inspector->SetLZero(50);
    }
    // Values go in as variants, so the type passed here is the type stored. This is why the
    // whole-number parameters are written with an explicit int16_t.
    void set(QStringView name, const vb::Variant& v) { inspector->param(name)->setValue(v); }
    float param(QStringView name) { return vb::CSng(inspector->param(name)->Value()); }

    // Opens the window as the wizard opens its last step; the tests tick by hand.
    void open()
    {
        // The background has to be known before Load, while the notifier and the instrument are
        // given after it and before AttachInspector. The set-up test repeats these steps without
        // Show, so that it can read the logs before the window appears; keep both in the same
        // order.
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.AttachInspector(*inspector);
        form.Show();
    }
    RuddickCtrl& control() { return *qobject_cast<RuddickCtrl*>(com::qobjectOf(form.Fenwright1.get())); }
    forms::Control& named(const char* name) { return *form.controlNamed(QString::fromLatin1(name)); }
    // One tick with the probe at x; the instrument's calls of the tick.
    QStringList tickAt(float x, float l = 150)
    {
        // The log is emptied after the move and before the tick, so the result holds the calls of
        // this tick alone. It also wipes the calls made while opening, so a test must read the
        // set-up's gate before its first tick. The default l of 150 is 100 from the zero line at
        // 50.
        corvex2006::ProbeState::instance().moveTo(x, l);
        instrument->log.clear();
        form.Fenwright1_ScanTick();
        return instrument->log;
    }
    tmpl::test::HandedTick lastTick() { return tmpl::test::lastHanded(control().callLog()); }
    // Counts output to port 0x61 among the accesses it takes from the bus. Call takeAccesses()
    // first to drop what opening the window wrote, otherwise those writes are counted too.
    int speakerWrites()
    {
        int n = 0;
        for (const ports::Access& a : bus->takeAccesses())
            n += a.direction == ports::Direction::Out && a.port == 0x61;
        return n;
    }

    // The members are built in this order and destroyed in reverse. The simulated bus and the
    // imaging stage therefore exist before the background and the form, and are still there when
    // those two are destroyed.
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    tmpl::test::ImagingStage stage{ruddick::kClasses[0]};
    forms::test::Harness& harness = stage.harness;
    com::Ref<Inspector> inspector;
    com::Ref<chimet::_HotKeySource> hotKeys;
    std::function<void(Inspector&)> previousWizard;
    tmpl::frmBack back;
    RecordingInstrument* instrument = nullptr;
    InspForm form;
};

// ---- set-up ---------------------------------------------------------------------

TEST_F(PlateImaging, SetUpWithItsOwnStripBesideTheSmallWindowAndNoPipe)
{
    set(u"WeldWidth", 30.0f);
    set(u"WeldThick", 15.0f);
    form.m_background = &back;
    form.Load();
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    // The two windows share an area 640 pixels wide, centred on the screen. The form starts 206
    // pixels in and is 434 wide, so it ends exactly at 640; the small window gets the area's left
    // edge and the form's top. A change to one of the numbers needs the others adjusted.
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - 640 * pX) / 2 + 206 * pX);
    EXPECT_EQ(form.Top(), (forms::Screen.Height() - 444 * pY) / 2);
    EXPECT_EQ(form.Width(), 434 * pX);
    EXPECT_EQ(form.Height(), 444 * pY);
    form.m_appNotifier = back.notifier();
    form.m_dravik = back.instrument();
    form.AttachInspector(*inspector);

    // Names and order are compared, so the repeated SetupProbe and SmallView calls count as well.
    // The log is read before Show so that it holds the set-up alone.
    const QStringList calls = control().callLog();
    EXPECT_EQ(members(calls), (QStringList{"SetColors", "ShowAngle", "SetupLayout", "SetupWeld", "SetupAScanArea",
                                           "SetupProbe", "SetDacArray", "SetupProbe", "WorkMode", "ShowCoordinate",
                                           "ParamSource", "SmallView", "SmallView", "ResumeScan"}))
        << "no active display, no real shape";
    EXPECT_EQ(calls[2], QStringLiteral("SetupLayout 33 20 75 153 233"));
    EXPECT_EQ(calls[4], QStringLiteral("SetupAScanArea 268 54 27 40")) << "a 30 mm weld in a 15 mm plate";
    EXPECT_EQ(members(instrument->log),
              (QStringList{"NotifyObject", "AllowSmallZoom", "ShowSmallWindow", "Range", "DisplayDelay",
                           "ProbeDelay", "Angle", "MeasMode", "ASwitch", "BSwitch", "AThreshold", "BThreshold"}))
        << "Root 0: no gate";
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowSmallWindow")),
              QStringList{QStringLiteral("ShowSmallWindow %1 %2")
                              .arg((forms::Screen.Width() - 640 * pX) / 2)
                              .arg(form.Top())});
    EXPECT_EQ(members(form.Veltimer->CallLog()),
              (QStringList{"AirVelocity", "Base", "ZeroOffset", "NoiseCheck", "AngleEnabled", "StartMeasure"}));

    auto* strip = qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(form.IColScale1.get()));
    ASSERT_NE(strip, nullptr);
    // Thirteen labels from 12 down to -12 dB: equal steps would be 24 / 12 = 2 dB. Only the count
    // and the two ends are checked.
    ASSERT_EQ(strip->labels().size(), 13);
    EXPECT_EQ(strip->labels().first(), QStringLiteral("<= 12 dB"));
    EXPECT_EQ(strip->labels().last(), QStringLiteral("<= -12 dB"));
    EXPECT_FALSE(bool(back.colourScale().as<brantle06::_IColScale>()->Visible())) << "the wizard's strip stays hidden";

    // The layout (pixels).
    form.Show();
    forms::Control& image = named("Fenwright1");
    forms::Control& stripWindow = named("IColScale1");
    EXPECT_TRUE(stripWindow.Visible());
    // Positions are tied to each other and not to fixed numbers: the strip ends 5 pixels from the
    // right edge, and the image is centred in the space left of it.
    EXPECT_EQ(stripWindow.Left() + stripWindow.Width(), form.ScaleWidth() - 5);
    EXPECT_EQ(image.Left(), (stripWindow.Left() - image.Width()) / 2);
    EXPECT_EQ(form.optEnd->Left() + form.optEnd->Width(), image.Left() + image.Width());
    forms::Control &backButton = named("cmdBack"), &save = named("cmdSave"), &clear = named("cmdClear");
    forms::Control &zoom = named("cmdZoom"), &exit = named("cmdExit");
    // The buttons form a chain, each placed from the right edge of the one before, with gaps of 4
    // pixels and a last gap of 2. A wider button pushes the rest to the right, and the check on
    // cmdExit fails if the row no longer ends 5 pixels from the edge.
    EXPECT_EQ(backButton.Left(), 5);
    EXPECT_EQ(backButton.Top(), form.optSide->Top() + form.optSide->Height() + 5);
    EXPECT_EQ(save.Left(), backButton.Left() + backButton.Width() + 4);
    EXPECT_EQ(clear.Left(), save.Left() + save.Width() + 4);
    EXPECT_EQ(zoom.Left(), clear.Left() + clear.Width() + 4);
    EXPECT_EQ(exit.Left() - (zoom.Left() + zoom.Width()), 2);
    EXPECT_EQ(exit.Left() + exit.Width(), form.ScaleWidth() - 5);
    EXPECT_LE(exit.Top() + exit.Height(), form.ScaleHeight());
    // A picture is written only when the environment names a folder; the checks above do not
    // depend on it.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("brisel06-inspform.png")));
}

TEST_F(PlateImaging, TheHeatAffectedZoneIsTakenFromThePlate)
{
    struct Case {
        const char* unit;
        float t, haz, replaced;
    };
    // The entered zone only says whether there is one: any of the nonzero entries here is replaced
    // by a third of the thickness, so 45 mm with 3 entered gives 15, and 1.2 in gives 0.4. An
    // entered 0 stays 0.
    const Case cases[] = {
        {"mm", 30, 3, 10}, {"mm", 45, 3, 15}, {"mm", 60, 3, 20},
        {"in", 1.2f, 1, 0.4f}, {"in", 2.4f, 1, 0.8f}, {"mm", 45, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.t) + " " + std::to_string(c.haz));
        // The unit is stored before the new inspector is made, so that the inspector and the
        // window opened on it both work in that unit.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        makeInspector();
        set(u"WeldThick", c.t);
        set(u"HeatAffectedZone", c.haz);
        set(u"ProbeXValue", 0.0f);
        open();
        // Reads the inspector's own parameter: opening the window writes the replaced zone back,
        // it does not merely use it for drawing. For 45 mm the limit below is then 2 · 45 + 15 =
        // 105, and with no zone 90.
        EXPECT_NEAR(param(u"HeatAffectedZone"), c.replaced, 1e-6);
        // Two legs at 45°: 2·T, plus the zone when there is one.
        EXPECT_NEAR(control().scan().weld.zoneLimit, 2 * c.t + c.replaced, 1e-4);
        // One call is expected in every inch case and none in the millimetre case that follows
        // them, so the log must start empty with each loaded window.
        EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("SetupWeldInch")).size(),
                  std::strcmp(c.unit, "in") == 0 ? 1 : 0);
        form.Unload();
    }
}

TEST_F(PlateImaging, RootGateNoiseOffAndTheNormalisedDacCurve)
{
    set(u"Root", int16_t(1));
    set(u"Norm2Dac", int16_t(1));
    set(u"NoiseLevel", int16_t(0));
    instrument->param(QStringLiteral("DacMode")).preset(1);
    instrument->dac.assign(400, 7);
    open();
    // This must come before the first tickAt, which clears the log. The root gate begins at the
    // probe's front, 13 / sin 45° = 18.38, and ends where the second leg ends, 2 · 20 / cos 45° =
    // 56.57, so its width is 38.18.
    const std::optional<Gate> root = gateIn(instrument->log);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->gate, 0);
    EXPECT_NEAR(root->start, 13 / std::sin(45 * 3.1415926 / 180), 1e-3);
    EXPECT_NEAR(root->start + root->width, 2 * 20 / std::cos(45 * 3.1415926 / 180), 1e-3);
    EXPECT_EQ(instrument->param(QStringLiteral("MeasValue")).Value(), 18);
    // The 400 points reach the drawing unchanged, and the inspector is told that a curve is
    // active.
    EXPECT_EQ(control().scan().dac, std::vector<int16_t>(400, 7));
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 1);
    EXPECT_TRUE(linesStarting(form.Veltimer->CallLog(), QStringLiteral("NoiseCheck")).contains(QStringLiteral("NoiseCheck 0")));
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ShowAngle")).contains(QStringLiteral("ShowAngle 0")));
    // Looks for the value 0 going out to the noise level port, which lies at an offset from the
    // board's base address. Setting the level to 0 must still reach the board, or it would keep an
    // earlier level.
    int noiseWrites = 0;
    const int noisePort = tmpl::thisModule().context().BoardBase + tmpl::kNoiseLevelPort;
    for (const ports::Access& a : bus->accesses())
        noiseWrites += a.direction == ports::Direction::Out && a.port == noisePort && a.value == 0;
    EXPECT_GE(noiseWrites, 1) << "level 0 still written";

    // Every gate the tick moves is gate B.
    EXPECT_EQ(gateIn(tickAt(75))->gate, 1);
    EXPECT_EQ(gateIn(tickAt(50))->gate, 1);
}

// ---- the tick -------------------------------------------------------------------

TEST_F(PlateImaging, TheGateFollowsTheLegOfTheWorkedExample)
{
    open();
    struct Case {
        float x; // X1 - x is the distance on the first side
        int level;
        std::optional<Gate> gate; // none: untouched
    };
    // A parked gate starts at the probe's front, 18.38, and is only about 0.11 wide, so it takes
    // in next to nothing.
    const float parkStart = 13 / std::sin(45 * 3.1415926f / 180), parkWidth = 3250 * 0.07f / 2000;
    // At distance 25 the start matches (25 - 10) / sin 45° = 21.21, the near edge of the
    // heat-affected zone, and start plus width is 56.57, the end of leg 2. At distance 14 the zone
    // would begin at 4, inside the probe, so the gate starts at the front, 13 / sin 45° = 18.38,
    // and ends with leg 1 at 28.28. Level -1 means that nothing is drawn.
    const Case cases[] = {
        {75, 6, Gate{0, 21.21f, 35.36f}},    // distance 25: leg 2
        {86, 6, Gate{0, 18.38f, 9.90f}},     // distance 14: from the probe front in leg 1
        {50, -1, Gate{0, parkStart, parkWidth}}, // distance 50: leg 3 of 2, parked
        {145, 6, Gate{0, 21.21f, 35.36f}},   // the other side, 25 beyond X2
        {110, -1, std::nullopt},             // over the weld
        {132.9f, -1, std::nullopt},          // just inside X2 + XV
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The scan keeps its points from case to case, so the count is taken before each tick.
        // Only a tick with a level of 0 or more adds a point.
        const size_t points = control().scan().indications.size();
        const QStringList log = tickAt(c.x);
        const std::optional<Gate> g = gateIn(log);
        ASSERT_EQ(g.has_value(), c.gate.has_value());
        if (g) {
            EXPECT_EQ(g->gate, c.gate->gate);
            EXPECT_NEAR(g->start, c.gate->start, 0.01);
            EXPECT_NEAR(g->width, c.gate->width, 0.01);
        }
        EXPECT_EQ(lastTick().level, c.level);
        EXPECT_EQ(control().scan().indications.size(), points + (c.level >= 0 ? 1 : 0));
        // The instrument is read exactly once in each tick, even over the weld or with the gate
        // parked.
        EXPECT_EQ(linesStarting(log, QStringLiteral("GetValues")).size(), 1);
    }
    // Over the weld the drawing starts from -2 · the reach: 2 · 37 less the front.
    tickAt(110);
    // The 37 equals two legs and the zone less the front, 2 · 20 + 10 - 13, so the expected x is
    // 87. The l below is 150 less the zero line at 50.
    EXPECT_NEAR(lastTick().x, 2 * 37 + 13, 1e-3);
    EXPECT_FLOAT_EQ(lastTick().l, 100) << "the last place along the weld";
}

TEST_F(PlateImaging, TheSwivelReadingIsTurnedTowardsTheWeld)
{
    set(u"SviwCheck", int16_t(1));
    open();
    auto& probe = corvex2006::ProbeState::instance();
    // Both positions read 10° on the position control.
    probe.setAngle(10 - 45);
    tickAt(75);
    EXPECT_EQ(lastTick().swivel, -35);
    probe.setAngle(10 + 45);
    tickAt(145);
    EXPECT_EQ(lastTick().swivel, 55);
}

TEST_F(PlateImaging, TheNoiseFlagAndTheAlarm)
{
    struct Case {
        int16_t noiseLevel, alarm;
        bool heard;        // what the position control hears
        int16_t flag;      // what the drawing gets
        int speakerWrites; // the alarm switched on
    };
    // Noise heard is handed on as -1 and silence as 0. The first case has noise present, so its
    // flag of 0 shows that the reading was skipped, not that it was quiet.
    const Case cases[] = {
        {0, 1, true, 0, 0},   // no level: the flag is not read (unread it would be -1), the alarm untouched
        {30, 0, true, -1, 0}, // read, but no alarm
        {30, 1, false, 0, 1}, // quiet coupling: the alarm sounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noiseLevel * 10 + c.alarm);
        set(u"NoiseLevel", c.noiseLevel);
        set(u"AlarmStatus", c.alarm);
        open();
        corvex2006::ProbeState::instance().setNoiseHeard(c.heard);
        // Drops the port writes made while opening, so that speakerWrites() counts those of the
        // tick alone.
        bus->takeAccesses();
        tickAt(75);
        EXPECT_EQ(lastTick().noise, c.flag);
        EXPECT_EQ(speakerWrites(), c.speakerWrites);
        form.Unload();
    }
}

// ---- zoom, Escape, captions -------------------------------------------------------

TEST_F(PlateImaging, ZoomTwiceUnzoomTwiceAndEscape)
{
    open();
    // The normal place and size are kept to show that unzooming restores them exactly.
    const double left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    forms::Control& image = named("Fenwright1");
    forms::Control& strip = named("IColScale1");
    hotKeys->Press(tmpl::ihkZoom);
    ASSERT_TRUE(control().Zoomed());
    const QStringList zoomed = control().callLog();
    const double zoomedWidth = form.Width();
    // A second zoom, this time by the button, must change nothing: the same calls in the control's
    // log and the same width. Zooming again would otherwise store the zoomed size as the normal
    // one.
    form.cmdZoom_Click();
    EXPECT_EQ(control().callLog(), zoomed);
    EXPECT_EQ(form.Width(), zoomedWidth);
    EXPECT_FALSE(strip.Visible());
    // This is the normal view's centring rule turned round: the image has equal margins left and
    // right, and the hidden strip starts where the right one ends.
    EXPECT_EQ(strip.Left(), 2 * image.Left() + image.Width());
    EXPECT_TRUE(named("CmdUnzoom").Visible());
    EXPECT_FALSE(named("cmdSave").Visible());
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowHidePR")), QStringList{"ShowHidePR 0"});

    form.Command1_Click(); // Escape unzooms
    // The window is already back to normal, so the click on unzoom must add no call to the log.
    const QStringList unzoomed = control().callLog();
    form.CmdUnzoom_Click();
    EXPECT_EQ(control().callLog(), unzoomed);
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
    EXPECT_TRUE(strip.Visible());
    EXPECT_EQ(strip.Left() + strip.Width(), form.ScaleWidth() - 5);
    EXPECT_TRUE(named("cmdSave").Visible());
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ShowActive")).isEmpty());

    int backSteps = 0;
    QObject::connect(back.notifier().get(), &tmpl::MyNotifier::BackStep, [&] { ++backSteps; });
    // The same key has two meanings: zoomed, it only unzooms; in the normal view it asks the
    // wizard for the previous step, once.
    form.Command1_Click(); // Escape in the normal view
    EXPECT_EQ(backSteps, 1);
}

TEST_F(PlateImaging, TheModeCaptions)
{
    open();
    const tmpl::ModuleContext& context = tmpl::thisModule().context();
    // Pairs of mode and expected caption. The mode is kept as text so that both columns fit one
    // array; modes 2 and 7 share a text, and mode 0 gives the plain title.
    const QString cases[][2] = {{"1", tmpl::LangString(context, 338)},
                                {"2", tmpl::LangString(context, 337)},
                                {"7", tmpl::LangString(context, 337)},
                                {"0", QStringLiteral("Sorvik 2006 Imaging")}};
    for (const auto& c : cases) {
        control().raiseModeChanged(c[0].toInt());
        EXPECT_EQ(form.Caption(), c[1]) << c[0].toStdString();
    }
}

// ---- saving ---------------------------------------------------------------------------

class PlateSave : public PlateImaging, protected tmpl::test::SavedScans {
protected:
    PlateSave() : SavedScans(kResults) {}
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(PlateSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    expectKilledSavesLeaveAWholeFile<tmpl::Reader>(
        harness, [&] { hotKeys->Press(tmpl::ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(PlateSave, TheFileTakesThePrefixBothBlocksAndTheFiringLevel)
{
    open();
    tickAt(75);
    struct Case {
        float pr35;
        int16_t firing;
        float stored; // rounded half to even
    };
    // The fraction goes to the even neighbour, 0.5 to 0 and 1.5 to 2. Firing level 2 adds 30 to
    // that, giving 30 and 32; level 0 adds 10, so 1 becomes 11.
    const Case cases[] = {{0.5f, 2, 30}, {1.5f, 2, 32}, {1, 0, 11}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr35);
        const QString name = QStringLiteral("BR%1.t06").arg(++n, 6, 10, QChar(u'0'));
        instrument->firingLevel = c.firing;
        instrument->prValues[35] = c.pr35;
        // The handler has to be in place before the key is pressed, because the save does not
        // return until its dialog closes. The checks inside therefore see the window in the middle
        // of a save: busy and not recording.
        harness.whenModal([&](forms::Form& dialog) {
            EXPECT_EQ(nameBox(dialog).Text(), name);
            EXPECT_TRUE(form.busy());
            EXPECT_FALSE(control().scanning());
            EXPECT_TRUE(named("IColScale1").Visible()) << "the strip stays";
            hotKeys->Press(tmpl::ihkSave); // ignored: no second dialog
            hotKeys->Press(tmpl::ihkZoom);
            press(dialog, "cmdOK");
        });
        hotKeys->Press(tmpl::ihkSave);
        // Nothing pending means that the handler was used, so the checks inside it did run. The
        // zoom key pressed during the dialog must have had no effect either.
        EXPECT_EQ(harness.modalPending(), 0u);
        EXPECT_FALSE(control().Zoomed());
        const QByteArray file = bytesOf(name);
        // The file ends in 51 values of 4 bytes, 204 in all. A shorter file stops the test here,
        // before values are read from that tail.
        ASSERT_GT(file.size(), 204);
        EXPECT_EQ(prValue(file, 35), c.stored);
        EXPECT_FALSE(form.busy());
        EXPECT_TRUE(control().scanning());
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    }
    // Both blocks as the control sent them, the defect block just before the 51 values.
    const QByteArray file = bytesOf(QStringLiteral("BR000001.t06"));
    // The file is compared with the scan as it is now, which works because no tick has followed
    // the one before the saves. From the end backwards come the 204 bytes of values, the defect
    // block, 4 bytes not compared here, and the image block.
    const QByteArray image = ruddick::imageBlock(control().scan());
    const QByteArray defect = ruddick::defectBlock(control().scan());
    const int prAt = int(file.size()) - 204;
    EXPECT_EQ(file.mid(prAt - defect.size(), defect.size()), defect);
    EXPECT_EQ(file.mid(prAt - defect.size() - 4 - image.size(), image.size()), image);
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ShowActive")).isEmpty());
}

TEST_F(PlateSave, CancelWritesNothingAndRecordingGoesOn)
{
    open();
    // Cancelling must undo what starting the save did: the window is no longer busy, recording
    // runs and the mouse pointer is the default again.
    expectCancelWritesNothing(harness, [&] { form.cmdSave_Click(); });
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(PlateSave, AFailedSaveWarnsKeepsTheOldFileAndResumes)
{
    const QString name = QStringLiteral("BR000001.t06");
    // A fatal check inside the helper only leaves the helper; this wrapper ends the test as well,
    // so the checks below do not run on a half-done save.
    ASSERT_NO_FATAL_FAILURE(saveOverTheOldFileOntoAFullDisk(harness, name, [&] { open(); },
                                                            [&] { hotKeys->Press(tmpl::ihkSave); }));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    // Keys are ignored while a save is in progress, so a ClearImage call shows that the failed
    // save has released them.
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1) << "the keys work again";
}

// ---- a scan that is not saved ----------------------------------------------------

TEST_F(PlateImaging, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    tmpl::test::CheckZoomAndClickUnzoom(
        form, form.imagingName(), [&] { hotKeys->Press(tmpl::ihkZoom); }, [&] { return control().Zoomed(); });
}

TEST_F(PlateImaging, KeepsTheRulesOfAnUnsavedScan)
{
    // The ticks are made at x 75, where each one adds a point, so there is a scan to lose.
    // Recording counts as going on only when the window is also not busy.
    tmpl::test::CheckUnsavedScanRules(tmpl::test::BackedScanWindow(
        form, back, harness, [&] { open(); }, [&](float L) { tickAt(75, L); }, [&] { return control().callLog(); },
        [&] { return control().scanning() && !form.busy(); }, [&] { hotKeys->Press(tmpl::ihkExit); }));
}

} // namespace
} // namespace brisel06
