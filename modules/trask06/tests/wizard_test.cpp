// The nozzle wizard on the simulated boards: the module's controller and
// pages, both step tables with the firing they switch (on once on the way,
// from the set-up page to the coupling monitor), the large window's answers,
// Exit from every step, and the firing the real instrument writes.
#include "frmback_trask.h"
#include <module.h>
#include "module_trask.h"
#include "monitors_trask.h"
#include "pagefactory_trask.h"
#include "recordinginstrument.h"
#include "inspform_trask.h"
#include "setupform_trask.h"
#include "trask.h"
#include "modulewizard.h"

#include <couplingform.h>
#include <inspdataform.h>
#include <objform.h>
#include <probeform.h>

#include <registry/key.h>


namespace trask06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;
using tmpl::test::StandInPage;

// Walks the nozzle wizard forwards, backwards and out of its steps, and watches when firing is
// switched. Normally a recording instrument takes the place of the real one and logs calls such as
// Fire -1 for on and Fire 0 for off; the last test removes it and reads the switching from the
// accesses on the simulated bus. A test calls start first and then moves with walkTo, next and
// backStep. Order matters throughout, because firing begins between the set-up page and the
// coupling monitor and has to end on the way back or at exit.
class NozzleWizard : public test::ModuleWizardChecks<ObjForm, InspDataForm> {
protected:
    // The hooks are set on the module, which outlives the test, and the factory keeps a pointer to
    // this fixture. Each test therefore has to install its own before it starts the wizard.
    NozzleWizard()
    {
        thisModule().showWizard = trask06::ShowWizard;
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<test::ModulePagesAndStandIns<trask06::PageFactory>>(m, events, wsInsp);
        };
    }
    // The callback is static and may hold references to a test's local variables, so it is cleared
    // here even when an assertion ends the test early.
    ~NozzleWizard() override { RecordingInstrument::atFire = nullptr; }

    // Held in an optional so that a test can withdraw the registration and get the real
    // instrument.
    std::optional<com::ClassRegistration> instrumentClass{std::in_place, test::kRecordingInstrumentClass};
    test::FakePRNotifyClass notifyClass;
};

TEST_F(NozzleWizard, TheModulesControllerAndPages)
{
    // A new module shows the hooks its constructor sets, untouched by those the fixture puts on
    // the shared one.
    Trask06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    // target gives a pointer only when the stored callable has exactly this type, so a lambda
    // around ShowWizard would give null here.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &trask06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);
    EXPECT_NE(dynamic_cast<trask06::PageFactory*>(fresh.makePageFactory(fresh).get()), nullptr);
    EXPECT_TRUE(fresh.identity().dgsEnabled);

    start();
    EXPECT_NE(qobject_cast<trask06::frmBack*>(runningWizard()), nullptr);

    // Asks the module's factory directly, past the fixture's wrapper, so that the real page
    // classes are seen.
    const std::unique_ptr<tmpl::PageFactory> factory = MakePageFactory(thisModule());
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<ObjForm*>(made(wsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<trask06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<CouplingForm*>(made(wsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<trask06::LocationForm*>(made(wsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<trask06::SviwForm*>(made(wsSviw).get()), nullptr);
    EXPECT_NE(qobject_cast<trask06::InspForm*>(made(wsInsp).get()), nullptr);
    // A step number without a page gives null and no substitute page.
    EXPECT_EQ(made(3), nullptr);
}

// Firing is switched in two rows only: on when leaving the set-up page forwards, off when leaving
// the coupling monitor backwards. Moves among the monitors leave it on, and the first and last
// steps stay where they are when pushed further.
TEST_F(NozzleWizard, EveryRowOfBothStepTables)
{
    constexpr auto Next = StepRow::Next, Back = StepRow::Back;
    walkStepRows({
        {wsObject, Next, wsInspData, wsInspData, {}},
        {wsInspData, Next, wsInspData, 0, {}},
        {wsProbe, Next, wsSetup, wsSetup, {}},
        {wsSetup, Next, wsCoupling, wsCoupling, {"Fire -1"}},
        {wsCoupling, Next, wsLocation, wsLocation, {}},
        {wsLocation, Next, wsSviw, wsSviw, {}},
        {wsSviw, Next, wsInsp, wsInsp, {}},
        {wsInsp, Next, wsInsp, wsInsp, {}},
        {wsObject, Back, wsObject, wsObject, {}},
        {wsInspData, Back, wsObject, wsObject, {}},
        {wsProbe, Back, wsProbe, 0, {}},
        {wsSetup, Back, wsProbe, wsProbe, {}},
        {wsCoupling, Back, wsSetup, wsSetup, {"Fire 0"}},
        {wsLocation, Back, wsCoupling, wsCoupling, {}},
        {wsSviw, Back, wsLocation, wsLocation, {}},
        {wsInsp, Back, wsSviw, wsSviw, {}},
    });
}

TEST_F(NozzleWizard, TheLargeWindowsAnswersCallNoFire)
{
    expectLargeWindowAnswers({100, 101});
}

TEST_F(NozzleWizard, ExitFromEveryStepStopsNoiseAndFiringBeforeTheParametersAreSaved)
{
    for (int16_t step : {wsObject, wsInspData, wsProbe, wsSetup, wsCoupling, wsLocation, wsSviw, wsInsp}) {
        SCOPED_TRACE(step);
        // The key is removed for each step, so that its mere existence later shows that the
        // parameters were saved.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nozzle");
        host.ended = 0;
        start();
        walkTo(step);
        const size_t mark = bus->accesses().size();
        // Both flags start with the failing value, so the test also fails if firing is never
        // stopped.
        bool noiseBeforeStop = false, savedBeforeStop = true;
        RecordingInstrument::atFire = [&](bool on) {
            if (on)
                return;
            noiseBeforeStop = noiseZeroSince(mark);
            savedBeforeStop = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nozzle").isOpen();
        };
        // This reference keeps the recorder alive after the exit, when its log is still to be
        // read.
        const com::Ref<dravik36::_Instrument> kept = back().instrument();
        auto* recorded = dynamic_cast<RecordingInstrument*>(kept.get());
        // Drops the Fire -1 logged on the way to the later steps, leaving just what the exit
        // itself does. One Fire 0 is expected even from steps where firing had not begun.
        recorded->log.clear();
        back().notifier()->DoExitApp();
        EXPECT_TRUE(noiseBeforeStop);
        EXPECT_FALSE(savedBeforeStop);
        EXPECT_EQ(recorded->log.filter(u"Fire"), QStringList{"Fire 0"});
        EXPECT_TRUE(loadedPages().isEmpty());
        forms::test::advance(20);
        EXPECT_EQ(host.ended, 1);
        EXPECT_TRUE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nozzle").isOpen());
        // More time passes to show that the host is told of the end once and not again.
        forms::test::advance(100);
        EXPECT_EQ(host.ended, 1);
        // The callback refers to variables of this pass, so it has to go before they do.
        RecordingInstrument::atFire = nullptr;
        closeWizard();
    }
}

TEST_F(NozzleWizard, TheRealInstrumentFiresOnceOnTheWayAndStopsOnlyBackToTheSetUpPage)
{
    // Must come before start, so that the wizard finds the real instrument and not the recorder.
    instrumentClass.reset();
    start();
    walkTo(wsProbe, [] { pressLargeWindowButton("CmdTbs"); });
    size_t mark = bus->accesses().size();
    // Returns the switches since the last call and moves the mark on, so each expectation below
    // covers a single step.
    auto firing = [&] {
        const std::vector<ports::Access> log = bus->accesses();
        const QStringList out = test::firingSwitches({log.begin() + qsizetype(mark), log.end()});
        mark = log.size();
        return out;
    };
    next();
    EXPECT_EQ(firing(), QStringList{});
    next();
    EXPECT_EQ(firing(), QStringList{"on"}) << "set-up page to coupling monitor";
    next();
    EXPECT_EQ(firing(), QStringList{}) << "coupling to location monitor";
    backStep();
    EXPECT_EQ(firing(), QStringList{}) << "location back to the coupling monitor";
    backStep();
    EXPECT_EQ(firing(), QStringList{"off"}) << "coupling monitor back to the set-up page";
}

} // namespace
} // namespace trask06
