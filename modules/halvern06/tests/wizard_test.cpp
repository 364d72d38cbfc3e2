// The transverse-scan wizard on the simulated boards with a recording
// instrument: the module's controller and pages, both step tables with the
// firing they switch, the instrument handed to the probe, set-up and imaging
// steps, the large window's answers without an extra Fire, and Exit from
// every step.
#include "couplingform_halvern.h"
#include "entrypages_halvern.h"
#include "frmback_halvern.h"
#include "halvern.h"
#include "inspform_halvern.h"
#include "locationform_halvern.h"
#include "module_halvern.h"
#include "pagefactory_halvern.h"
#include "probeform_halvern.h"
#include "probewidth_halvern.h"
#include "recordingstage.h"
#include "setupform_halvern.h"
#include "sviwform_halvern.h"
#include "modulewizard.h"

#include <functional>

namespace halvern06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;
using tmpl::test::StandInPage;

// Called at every Fire of the instrument, before it is logged.
std::function<void(bool on)> g_atFire;

// Lets a test look at the boards at the moment firing changes. The log alone gives the order of
// the instrument's calls, not their order against port writes.
class ExitOrderInstrument : public RecordingInstrument {
public:
    // The hook runs first, so it sees the port log as it stood before the call took effect. With
    // no hook set the call is just recorded.
    void Fire(vb::Bool State) override
    {
        if (g_atFire)
            g_atFire(bool(State));
        RecordingInstrument::Fire(State);
    }
};

// Carries the instrument's own class ID and program ID, so code that creates the instrument by
// either of them gets the recording one.
const com::ClassEntry kWizardInstrument{dravik36::CLSID_Instrument, dravik36::kInstrumentProgId, "",
                                        com::Threading::Apartment, "Instrument", &com::creator<ExitOrderInstrument>,
                                        {}};

class TransverseWizard : public test::ModuleWizardChecks<halvern06::ObjForm, halvern06::InspDataForm> {
protected:
    TransverseWizard()
    {
        thisModule().showWizard = halvern06::ShowWizard;
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<test::ModulePagesAndStandIns<halvern06::PageFactory>>(m, events, hsInsp);
        };
    }
    // The hook is global and may hold references to a test's local variables, so it must not
    // outlive the test.
    ~TransverseWizard() override { g_atFire = nullptr; }

    // True if a 0 went out to port 0x234 at or after the given place in the access log. Callers
    // pass the log's size at the start of the action, so earlier writes do not count.
    bool noiseZeroWritten(size_t from)
    {
        const std::vector<ports::Access> log = bus->accesses();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].direction == ports::Direction::Out && log[i].port == 0x234 && log[i].value == 0)
                return true;
        return false;
    }

    tmpl::test::RecordingInstrumentStage recording{kWizardInstrument};
};

TEST_F(TransverseWizard, TheModulesControllerAndPages)
{
    // A new module is needed here, since the fixture has already replaced both hooks of its own.
    Halvern06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    // target returns null unless the hook holds a plain function of exactly this type, so it is
    // checked before the pointer is read in the next line.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &halvern06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);
    EXPECT_NE(dynamic_cast<halvern06::PageFactory*>(fresh.makePageFactory(fresh).get()), nullptr);

    start();
    auto* controller = qobject_cast<halvern06::frmBack*>(runningWizard());
    ASSERT_NE(controller, nullptr);

    const std::unique_ptr<tmpl::PageFactory> factory = MakePageFactory(thisModule());
    // The shared pointer owns the page just for the check in which it is made, so the pages are
    // destroyed one after another.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<halvern06::ObjForm*>(made(wsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::CouplingForm*>(made(wsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::LocationForm*>(made(wsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::frmProbeWidth*>(made(hsProbeWidth).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::SviwForm*>(made(hsSviw).get()), nullptr);
    EXPECT_NE(qobject_cast<halvern06::InspForm*>(made(hsInsp).get()), nullptr);
    EXPECT_EQ(made(3), nullptr);

    // The instrument reaches the probe and set-up pages before the notifier,
    // the on-line imaging window after it, no other page.
    using H = WizardPage::InstrumentHandOver;
    // Runs through the numbers and not through a list of steps, so a number in between that has no
    // page must answer None as well.
    for (int16_t step = wsObject; step <= hsInsp; ++step) {
        const H expected = step == wsProbe || step == wsSetup ? H::BeforeNotifier
                           : step == hsInsp                   ? H::AfterNotifier
                                                              : H::None;
        EXPECT_EQ(controller->InstrumentHandOverOf(step), expected) << step;
    }
}

TEST_F(TransverseWizard, EveryRowOfBothStepTables)
{
    constexpr auto Next = StepRow::Next, Back = StepRow::Back;
    // The last column is what the instrument logs during the move; -1 is True and 0 is False.
    // Going on from the set-up and from the coupling step both call for firing, while going back
    // stops it just between coupling and set-up. Next on the last step and Back on the first stay
    // where they are.
    walkStepRows({
        {wsObject, Next, wsInspData, wsInspData, {}},
        {wsInspData, Next, wsInspData, 0, {}},
        {wsProbe, Next, wsSetup, wsSetup, {}},
        {wsSetup, Next, wsCoupling, wsCoupling, {"Fire -1"}},
        {wsCoupling, Next, wsLocation, wsLocation, {"Fire -1"}},
        {wsLocation, Next, hsProbeWidth, hsProbeWidth, {}},
        {hsProbeWidth, Next, hsSviw, hsSviw, {}},
        {hsSviw, Next, hsInsp, hsInsp, {}},
        {hsInsp, Next, hsInsp, hsInsp, {}},
        {wsObject, Back, wsObject, wsObject, {}},
        {wsInspData, Back, wsObject, wsObject, {}},
        {wsProbe, Back, wsProbe, 0, {}},
        {wsSetup, Back, wsProbe, wsProbe, {}},
        {wsCoupling, Back, wsSetup, wsSetup, {"Fire 0"}},
        {wsLocation, Back, wsCoupling, wsCoupling, {}},
        {hsProbeWidth, Back, wsLocation, wsLocation, {}},
        {hsSviw, Back, hsProbeWidth, hsProbeWidth, {}},
        {hsInsp, Back, hsSviw, hsSviw, {}},
    },
    [this](const StepRow& row) { expectHandOver(row, hsInsp); });
}

TEST_F(TransverseWizard, TheLargeWindowsAnswersWhicheverStepOpenedItCallNoFire)
{
    expectLargeWindowAnswers({100, 101});
}

TEST_F(TransverseWizard, ExitFromEveryStepWritesNoiseZeroBeforeFiringStopsAndEndsTheModuleOnce)
{
    for (int16_t step : std::initializer_list<int16_t>{wsObject, wsInspData, wsProbe, wsSetup, wsCoupling, wsLocation,
                                                       hsProbeWidth, hsSviw, hsInsp}) {
        SCOPED_TRACE(step);
        // The host's counter is shared by all the rounds, so it is cleared to let each one expect
        // exactly 1.
        host.ended = 0;
        start();
        walkTo(step);
        // Taken after the walk: a noise value written on the way to the step must not pass for the
        // one written by Exit.
        const size_t mark = bus->accesses().size();
        bool noiseBeforeStop = false;
        // Looks back through the port log at the instant of the stop. A check after Exit could not
        // tell whether the write came before or after it.
        g_atFire = [&](bool on) {
            if (!on)
                noiseBeforeStop = noiseZeroWritten(mark);
        };
        // Exit releases the wizard's reference. This one keeps the instrument alive so that its
        // log can still be read.
        const com::Ref<dravik36::_Instrument> kept = back().instrument();
        auto* recorded = dynamic_cast<RecordingInstrument*>(kept.get());
        // Drops the firing logged on the walk. Exit must then log a single stop, also from steps
        // where firing was never switched on.
        recorded->log.clear();
        back().notifier()->DoExitApp();
        EXPECT_TRUE(noiseBeforeStop);
        EXPECT_EQ(recorded->log.filter(u"Fire"), QStringList{"Fire 0"});
        EXPECT_FALSE(back().instrument()) << "released";
        EXPECT_TRUE(loadedPages().isEmpty());
        EXPECT_EQ(host.ended, 0) << "the module ends with the window";
        // The end is reported from the timer, not from within Exit. The longer wait after it would
        // show a second report.
        forms::test::advance(20);
        EXPECT_EQ(host.ended, 1);
        forms::test::advance(100);
        EXPECT_EQ(host.ended, 1);
        // The hook refers to variables of this round, so it is removed before they go out of scope
        // and before the wizard closes.
        g_atFire = nullptr;
        closeWizard();
    }
}

} // namespace
} // namespace halvern06
