// The corrosion wizard with a recording instrument and stand-in pages for the
// later steps: the module's controller and pages, the step table both ways
// with its firing, the large window's answers and its set-up checks (the hot
// keys held back behind the box), and the ends of the road.
#include "frmback_wexley.h"
#include "module_wexley.h"
#include "pagefactory_wexley.h"
#include "recordingstage.h"
#include "setupform_wexley.h"
#include "wexley.h"
#include "wizard_fixture.h"

#include <couplingform.h>
#include <cscan_entrypages.h>
#include <cscan_probeform.h>

#include <com/events.h>
#include <forms/msgbox.h>

namespace wexley06 {
namespace {

using namespace tmpl;
using tmpl::test::PressingWhileShown;
using tmpl::test::RecordingInstrument;

// Runs the module's own wizard over a recording instrument. Page loads and firings go into one
// log, so a test can check their order as well as their presence.
class CorrosionWizard : public tmpl::test::WizardTest {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        // The location monitor places the acoustic position control.
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
    }
    CorrosionWizard()
    {
        thisModule().showWizard = wexley06::ShowWizard;
        // The factory captures this fixture's events, so it must not stay in the module past the
        // fixture; the destructor puts MakePageFactory back. showWizard needs no such reset, as
        // the module's constructor sets the same value.
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<wexley06::PageFactory>>(m, events, wxInsp);
        };
        events.atLoad = [this](int16_t step) { instrument().log << QStringLiteral("load %1").arg(step); };
        sink.connect(com::qobjectOf(hotKeys.get()), u"HotKeyPressed",
                     [this](std::span<const vb::Variant>) { ++hotKeysRaised; });
    }
    ~CorrosionWizard() override { thisModule().makePageFactory = MakePageFactory; }

    RecordingInstrument& instrument() { return recordingInstrument(); }
    void preset(const char* name, float v) { instrument().param(QString::fromLatin1(name)).preset(v); }
    // Gate A on, 10 wide from 5, over a display of 100 from 0 at 5920 m/s.
    void setUpForAMap()
    {
        preset("Display", 0);
        preset("Angle", 0);
        preset("ASwitch", 1);
        preset("AStart", 5);
        preset("AWidth", 10);
        preset("USVelocity", 5920);
        preset("Range", 100);
        preset("ProbeDelay", 0);
        preset("DisplayDelay", 0);
    }
    // Expects a wizard on the object page: two steps on reach the large window, where 101 is the
    // answer that goes on. The ASSERT only leaves this helper, so a caller carries on after a
    // failure here.
    void toProbe()
    {
        next();
        next();
        // The set-up checks run on the answer, so the values have to be in place before it.
        setUpForAMap();
        answer(101);
        ASSERT_EQ(back().step(), wxProbe);
    }
    QStringList firesAndLoads() { return instrument().firesAndLoads(); }

    tmpl::test::RecordingInstrumentStage recording;
    com::EventSink sink;
    int hotKeysRaised = 0;
};

TEST_F(CorrosionWizard, TheModulesControllerAndPages)
{
    Wexley06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    // target() gives null unless the stored callable is exactly a function pointer of this type,
    // so a lambda in its place fails here, before the dereference below.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &wexley06::ShowWizard);
    const std::unique_ptr<tmpl::PageFactory> factory = fresh.makePageFactory(fresh);
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<cscan::ObjForm*>(made(wxObject).get()), nullptr);
    EXPECT_NE(qobject_cast<cscan::InspDataForm*>(made(wxInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<cscan::ProbeForm*>(made(wxProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<wexley06::SetupForm*>(made(wxSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<CouplingForm*>(made(wxCoupling).get()), nullptr);
    const auto location = made(wxLocation);
    ASSERT_NE(qobject_cast<wexley06::LocationForm*>(location.get()), nullptr);
    location->Load();
    EXPECT_EQ(location->Height(), 4575);
    for (const auto& [button, left] : {std::pair{"CmdButton4", 30}, std::pair{"CmdButton3", 1860},
                                       std::pair{"CmdButton2", 3465}}) {
        const forms::Control* c = location->controlNamed(QString::fromLatin1(button));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(QRectF(c->Left(), c->Top(), c->Width(), c->Height()), QRectF(left, 3885, 1530, 525)) << button;
    }
    location->Unload();

    start();
    auto* controller = qobject_cast<wexley06::frmBack*>(runningWizard());
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(bool(instrument().DGSEnabled()));
    const forms::Control* strip = controller->controlNamed(QStringLiteral("IColScale1"));
    EXPECT_EQ(QRectF(strip->Left(), strip->Top(), strip->Width(), strip->Height()), QRectF(105, 120, 1455, 5115));
    EXPECT_FALSE(strip->Visible());
    ASSERT_NE(controller->Command1, nullptr);
    EXPECT_FALSE(controller->Command1->Visible());
    // These colours hold blue in the high byte and red in the low one, so this is yellow text on
    // blue.
    EXPECT_EQ(controller->Command1->BackColor(), 0x00FF0000);
    EXPECT_EQ(controller->Command1->ForeColor(), 0x0000FFFF);
    EXPECT_TRUE(controller->Command1->Font().Bold);
}

TEST_F(CorrosionWizard, TheStepTableBothWaysWithItsFiring)
{
    start();
    backStep();
    EXPECT_EQ(back().step(), wxObject) << "Back on the object page does nothing";
    toProbe();
    // Reading the list empties it: this call drops the entries of the way to the probe page, so
    // the expectation below starts at "load 5".
    firesAndLoads();
    // Four steps lead from the probe page to the on-line window; the fifth press has to leave both
    // the step and the log alone.
    for (int i = 0; i < 5; ++i)
        next();
    EXPECT_EQ(back().step(), wxInsp);
    EXPECT_EQ(firesAndLoads(), (QStringList{"load 5", "Fire -1", "load 6", "Fire -1", "load 7", "load 8"}))
        << "Next on the on-line window does nothing";
    auto* online = qobject_cast<tmpl::test::StandInPage*>(back().currentForm());
    ASSERT_NE(online, nullptr);
    EXPECT_TRUE(online->hadInstrument) << "the on-line window drives the instrument";
    EXPECT_TRUE(online->hadNotifier);

    // Going back, firing goes on through 7 and 6 and is stopped by the step from 6 to 5, before
    // the set-up page loads.
    for (int i = 0; i < 3; ++i)
        backStep();
    EXPECT_EQ(back().step(), wxSetup);
    EXPECT_EQ(firesAndLoads(), (QStringList{"load 7", "load 6", "Fire 0", "load 5"}));
    next();
    // This is a plain reference; the com::Ref after it holds the instrument alive, so the log can
    // still be read once the exit has run.
    RecordingInstrument& kept = instrument();
    const com::Ref<dravik36::_Instrument> keep = back().instrument(); // past the exit
    back().notifier()->DoExitApp();
    EXPECT_EQ(kept.firesAndLoads(), (QStringList{"Fire -1", "load 6", "Fire 0"})) << "Exit stops the firing";
}

// Leaving the probe page backwards shows the panel while the step still reads wxProbe; the answer
// 100 then moves it to wxInspData. Reached forwards, the panel is shown with wxInspData as the
// step.
TEST_F(CorrosionWizard, TheLargeWindowsAnswers)
{
    start();
    toProbe();
    backStep();
    EXPECT_EQ(back().currentForm(), nullptr) << "back from the probe page: the panel again";
    EXPECT_EQ(back().step(), wxProbe);
    answer(100);
    EXPECT_EQ(back().step(), wxInspData);
    EXPECT_NE(qobject_cast<cscan::InspDataForm*>(back().currentForm()), nullptr);
    next();
    answer(101);
    EXPECT_EQ(back().step(), wxProbe);
    EXPECT_NE(qobject_cast<tmpl::test::StandInPage*>(back().currentForm()), nullptr);
}

TEST_F(CorrosionWizard, TheSetUpChecksShowTheFirstFailureWithTheHotKeysHeldBack)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* box; // null: the probe page opens
    };
    // Each case changes the good settings, a gate from 5 to 15 in a display from 0 to 100. The
    // second fails two checks and must show only the display's message. For the gate the start
    // decides: 100 is refused, while 95 passes though 95 + 10 runs past the end to 105.
    const Case cases[] = {
        {"FFT display", [&] { preset("Display", 4); }, "The Inspection cannot be performed while in FFT Mode"},
        {"FFT display and an angle", [&] { preset("Display", 4), preset("Angle", 10); },
         "The Inspection cannot be performed while in FFT Mode"},
        {"an angle", [&] { preset("Angle", 10); }, "Probe Angle must be set to Zero"},
        {"gate A from the display's end", [&] { preset("AStart", 100); }, "Gate A is not set up properly"},
        {"gate A off", [&] { preset("ASwitch", 0); }, "Gate A is not set up properly"},
        {"gate A inside the display", [&] { preset("AStart", 95); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        next();
        next();
        // Rewrites each value a case may change, so no case inherits the settings of the one
        // before.
        setUpForAMap();
        c.setUp();
        hotKeysRaised = 0;
        auto pressing = std::make_shared<PressingWhileShown>(hotKeys);
        const auto previous = forms::setMessageResponder(pressing);
        answer(101);
        // Put back before the checks, since a failing ASSERT returns from the test and would leave
        // this responder installed.
        forms::setMessageResponder(previous);
        if (c.box) {
            ASSERT_EQ(pressing->shown.size(), 1u);
            const forms::MessageBoxRequest& box = pressing->shown[0];
            EXPECT_EQ(box.prompt, QString::fromLatin1(c.box));
            EXPECT_EQ(box.icon(), forms::vbExclamation);
            EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
            EXPECT_EQ(hotKeysRaised, 0) << "F8 behind the box";
            // The same key counts again now, which shows that the 0 above comes from the box and
            // not from a dead connection.
            hotKeys->Press(8);
            EXPECT_EQ(hotKeysRaised, 1) << "the keys are back after the box";
            EXPECT_EQ(back().currentForm(), nullptr) << "the panel stays";
            EXPECT_EQ(back().step(), wxInspData);
        } else {
            EXPECT_TRUE(pressing->shown.empty());
            EXPECT_EQ(back().step(), wxProbe);
        }
        closeWizard();
        inspector.reset();
    }
}

} // namespace
} // namespace wexley06
