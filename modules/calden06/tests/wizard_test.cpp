// The expert wizard on the simulated boards with a recording instrument: the
// module's controller and pages, both step tables with the firing they
// switch, the large window's answers without an extra Fire, and Exit from
// every step.
#include "calden.h"
#include "frmback_calden.h"
#include "frmroot_calden.h"
#include "inspform_calden.h"
#include "module_calden.h"
#include "pagefactory_calden.h"
#include "locationform_calden.h"
#include "probeform_calden.h"
#include "setupform_calden.h"
#include "sviwform_calden.h"
#include "recordingstage.h"
#include "textpages_calden.h"
#include "modulewizard.h"

#include <couplingform.h>
#include <locationform.h>
#include <setupform.h>
#include <sviwform.h>

namespace calden06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;
using tmpl::test::StandInPage;

// Runs the shared wizard checks with this module's own object and inspection data pages. The
// constructor puts the hooks in place before any test calls start().
class ExpertWizard : public test::ModuleWizardChecks<calden06::ObjForm, calden06::InspDataForm> {
protected:
    ExpertWizard()
    {
        thisModule().showWizard = calden06::ShowWizard;
        // The lambda reads the fixture's members through this, so the factory hook must not be
        // called once the fixture is gone.
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<test::ModulePagesAndStandIns<calden06::PageFactory>>(m, events, esInsp);
        };
    }

    // Supplies the recording instrument whose log shows the Fire calls; the Exit test casts the
    // wizard's instrument back to it.
    tmpl::test::RecordingInstrumentStage recording;
};

TEST_F(ExpertWizard, TheModulesControllerAndPages)
{
    // A separate module is needed here, because the fixture's constructor has already overwritten
    // both hooks of thisModule(). This one shows what the module sets by itself.
    Calden06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    // target() returns null unless the stored callable has exactly this function pointer type, so
    // even a lambda that calls ShowWizard would fail here. The assert also guards the dereference
    // that follows.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &calden06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);

    start();
    EXPECT_NE(qobject_cast<calden06::frmBack*>(runningWizard()), nullptr);
    EXPECT_NE(qobject_cast<calden06::ObjForm*>(back().currentForm()), nullptr);

    const std::unique_ptr<tmpl::PageFactory> factory = calden06::MakePageFactory(thisModule());
    // The shared pointer lives until the end of the full expression, so the raw pointer is valid
    // during the cast and the page is destroyed right after it.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<calden06::ObjForm*>(made(wsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<CouplingForm*>(made(wsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::LocationForm*>(made(wsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::SviwForm*>(made(wsSviw).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::frmRoot*>(made(esRoot).get()), nullptr);
    EXPECT_NE(qobject_cast<calden06::InspForm*>(made(esInsp).get()), nullptr);
    // A number without a page gives null, not a default page.
    EXPECT_EQ(made(3), nullptr);
}

TEST_F(ExpertWizard, EveryRowOfBothStepTables)
{
    constexpr auto Next = StepRow::Next, Back = StepRow::Back;
    // Each row names the starting step, the button, the step afterwards, the page then loaded and
    // the expected Fire calls. A loaded page of 0 means none, as after Next on the inspection
    // data, where the step number stays but the large panel takes over. Firing goes on (-1) when
    // setup leads to coupling and off (0) on the way back; the other rows expect no call. The
    // first step's Back and the last step's Next stay where they are.
    walkStepRows({
        {wsObject, Next, wsInspData, wsInspData, {}},
        {wsInspData, Next, wsInspData, 0, {}},
        {wsProbe, Next, wsSetup, wsSetup, {}},
        {wsSetup, Next, wsCoupling, wsCoupling, {"Fire -1"}},
        {wsCoupling, Next, wsLocation, wsLocation, {}},
        {wsLocation, Next, wsSviw, wsSviw, {}},
        {wsSviw, Next, esRoot, esRoot, {}},
        {esRoot, Next, esInsp, esInsp, {}},
        {esInsp, Next, esInsp, esInsp, {}},
        {wsObject, Back, wsObject, wsObject, {}},
        {wsInspData, Back, wsObject, wsObject, {}},
        {wsProbe, Back, wsProbe, 0, {}},
        {wsSetup, Back, wsProbe, wsProbe, {}},
        {wsCoupling, Back, wsSetup, wsSetup, {"Fire 0"}},
        {wsLocation, Back, wsCoupling, wsCoupling, {}},
        {wsSviw, Back, wsLocation, wsLocation, {}},
        {esRoot, Back, wsSviw, wsSviw, {}},
        {esInsp, Back, esRoot, esRoot, {}},
    },
    [this](const StepRow& row) { expectHandOver(row, esInsp); });
}

TEST_F(ExpertWizard, TheLargeWindowsAnswersCallNoFire)
{
    // The large window comes up before the setup page, and firing starts only on leaving setup, so
    // none of these answers may add a Fire call.
    expectLargeWindowAnswers({100, 101, 7});
}

TEST_F(ExpertWizard, ExitFromEveryStepWritesNoiseZeroStopsFiringAndEndsTheModuleOnce)
{
    for (int16_t step : std::initializer_list<int16_t>{wsObject, wsInspData, wsProbe, wsSetup, wsCoupling, wsLocation,
                                                       wsSviw, esRoot, esInsp}) {
        SCOPED_TRACE(step);
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // step.
        host.ended = 0;
        start();
        walkTo(step);
        // Taken after the walk, so that only bus accesses made by the exit can satisfy the noise
        // check.
        const size_t mark = bus->accesses().size();
        // Exit makes the wizard drop its instrument. This extra reference keeps the recorder alive
        // so its log can still be read afterwards.
        const com::Ref<dravik36::_Instrument> kept = back().instrument();
        auto* recorded = dynamic_cast<RecordingInstrument*>(kept.get());
        // Walking past setup has already logged a Fire, which would spoil the exact comparison
        // below.
        recorded->log.clear();
        back().notifier()->DoExitApp();
        EXPECT_TRUE(noiseZeroSince(mark));
        // Exactly one stop is expected from every step, even from those before setup where firing
        // was never switched on.
        EXPECT_EQ(recorded->log.filter(u"Fire"), QStringList{"Fire 0"});
        EXPECT_FALSE(back().instrument()) << "released";
        EXPECT_TRUE(loadedPages().isEmpty());
        EXPECT_EQ(host.ended, 0) << "the module ends with the window";
        // The end is reported only once time advances, not inside DoExitApp. The second, longer
        // advance shows that it is not reported again.
        forms::test::advance(20);
        EXPECT_EQ(host.ended, 1);
        forms::test::advance(100);
        EXPECT_EQ(host.ended, 1);
        closeWizard();
    }
}

TEST_F(ExpertWizard, NextOnTheObjectPageOpensTheInspectionDataOnlyAfterTheTick)
{
    start();
    // The click only requests the change: the object page is still loaded right afterwards, and
    // the swap happens when the timer runs. Code that follows a click must advance the time before
    // it looks at the new page.
    ASSERT_TRUE(page().runClick(QStringLiteral("CmdButton2")));
    EXPECT_EQ(loadedStep(), wsObject);
    forms::test::advance(100);
    EXPECT_EQ(loadedStep(), wsInspData);
    EXPECT_EQ(back().step(), wsInspData);
    // page() now returns the inspection data page, so the same button name addresses a different
    // form.
    ASSERT_TRUE(page().runClick(QStringLiteral("CmdButton2")));
    forms::test::advance(100);
    EXPECT_EQ(loadedStep(), 0) << "the large panel and no page";
}

} // namespace
} // namespace calden06
