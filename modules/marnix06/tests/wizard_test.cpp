// The long-weld wizard on the simulated boards with a recording instrument:
// the module's controller and pages, the firing the step table switches,
// the large window's answers without an extra Fire(0), Exit from every step
// and the weld geometry released at the end of each run.
#include "frmback_marnix.h"
#include "locationform_marnix.h"
#include "marnix.h"
#include "module_marnix.h"
#include "pagefactory_marnix.h"
#include "probeform_marnix.h"
#include "recordingstage.h"
#include "setupform_marnix.h"
#include "sviwform_marnix.h"
#include "weldgeometry.h"
#include "wizard_fixture.h"

#include <couplingform.h>
#include <inspdataform.h>
#include <inspform.h>
#include <objform.h>

namespace marnix06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;

// Stand-ins for the steps, the module's own set-up page at step 5.
class SetupInTheMiddle : public test::StandInFactory {
public:
    using StandInFactory::StandInFactory;
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (step == wsSetup)
            return std::make_unique<marnix06::SetupForm>(module());
        return StandInFactory::createPage(step);
    }
};

class LongWeldWizard : public test::ModuleWizardTest<ObjForm, InspDataForm> {
protected:
    LongWeldWizard() { thisModule().showWizard = marnix06::ShowWizard; }

    // Reading also empties the record: each later call returns only what has happened since the
    // one before.
    QStringList firesAndLoads() { return recordingInstrument().firesAndLoads(); }

    tmpl::test::RecordingInstrumentStage recording;
};

TEST_F(LongWeldWizard, TheModulesControllerAndPages)
{
    // The module opens its own wizard with its own pages.
    Marnix06Module fresh;
    using Show = void (*)(Inspector&);
    // target() gives null when the stored callable is of another type, so it is checked before it
    // is dereferenced.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &marnix06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);
    EXPECT_NE(dynamic_cast<marnix06::PageFactory*>(fresh.makePageFactory(fresh).get()), nullptr);

    start();
    EXPECT_NE(qobject_cast<marnix06::frmBack*>(runningWizard()), nullptr);

    const std::unique_ptr<tmpl::PageFactory> factory = marnix06::MakePageFactory(thisModule());
    // The page lives only to the end of the statement that asks for it, so each check has to be
    // done within that expression.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<ObjForm*>(made(wsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<marnix06::ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<marnix06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<CouplingForm*>(made(wsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<marnix06::LocationForm*>(made(wsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<marnix06::SviwForm*>(made(wsSviw).get()), nullptr);
    EXPECT_NE(qobject_cast<InspForm*>(made(wsInsp).get()), nullptr);
    // The module has no page for step 3.
    EXPECT_EQ(made(3), nullptr);
}

TEST_F(LongWeldWizard, TheLargeWindowsAnswersLeaveTheStopToHidePRWindow)
{
    start();
    walkTo(wsInspData);
    next();
    // The log is emptied once the window is open, so that what follows comes from the answer
    // alone. Answer 100 goes back to the inspection data and 101 on to the probe page.
    recordingInstrument().log.clear();
    answer(100);
    EXPECT_EQ(back().step(), wsInspData);
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("HidePRWindow")));
    EXPECT_FALSE(recordingInstrument().log.contains(QStringLiteral("Fire 0")));
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("NotifyObject Nothing")));

    next();
    recordingInstrument().log.clear();
    answer(101);
    EXPECT_EQ(back().step(), wsProbe);
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("HidePRWindow")));
    EXPECT_FALSE(recordingInstrument().log.contains(QStringLiteral("Fire 0")));

    // Back from the probe page opens the large window again.
    backStep();
    // While the large window is open there is no current page, and the step still counts as the
    // probe's.
    EXPECT_EQ(back().currentForm(), nullptr);
    EXPECT_EQ(back().step(), wsProbe);
}

TEST_F(LongWeldWizard, ALaterResizeOpensNoSecondObjectPage)
{
    start();
    walkTo(wsInspData);
    // The window leaves the maximised state and returns to it, and the timers get time to run. A
    // resize handled as a first start would load the object page a second time.
    back().setWindowState(forms::vbNormal);
    back().Move(0, 0, 6000, 4000);
    back().setWindowState(forms::vbMaximized);
    QCoreApplication::processEvents();
    forms::test::advance(300);
    EXPECT_EQ(back().step(), wsInspData);
    ASSERT_EQ(loadedPages().size(), 1);
    EXPECT_NE(qobject_cast<InspDataForm*>(loadedPages()[0]), nullptr);
}

TEST_F(LongWeldWizard, FiringIsSwitchedOnTwiceOnTheWayAndOffOnlyBackToTheSetUpPage)
{
    // Page loads go into the same log as the firing calls, so their order can be compared.
    events.atLoad = [this](int16_t step) { recordingInstrument().log << QStringLiteral("load %1").arg(step); };
    start();
    walkTo(wsProbe);
    // This call only discards what the walk to the probe page has recorded.
    firesAndLoads();
    for (int i = 0; i < 5; ++i)
        next();
    // The firing is switched on before the page loads, once on the way to step 6 and again on the
    // way to step 7. The -1 is Visual Basic's True.
    EXPECT_EQ(firesAndLoads(), (QStringList{"load 5", "Fire -1", "load 6", "Fire -1", "load 7", "load 8", "load 9"}));
    for (int i = 0; i < 4; ++i)
        backStep();
    // Going back, the firing stays on until the step from 6 to 5, where it is switched off before
    // the set-up page loads.
    EXPECT_EQ(firesAndLoads(), (QStringList{"load 8", "load 7", "load 6", "Fire 0", "load 5"}));
    next();
    next();
    backStep();
    EXPECT_EQ(firesAndLoads(), (QStringList{"Fire -1", "load 6", "Fire -1", "load 7", "load 6"}))
        << "going back among the monitors keeps firing on";
}

TEST_F(LongWeldWizard, ExitFromEveryStepEndsTheModuleOnceAndReleasesTheGeometry)
{
    for (int16_t step : {wsObject, wsInspData, wsProbe, wsSetup, wsCoupling, wsLocation, wsSviw, wsInsp}) {
        SCOPED_TRACE(step);
        host.ended = 0;
        start();
        walkTo(step);
        Marnix06Context& context = marnixModule().marnix();
        if (!context.Geometry)
            context.Geometry = std::make_shared<WeldGeometry>(context);
        // Only bus accesses after this mark count, so a noise setting made on the way to the step
        // cannot satisfy the check.
        const size_t mark = bus->accesses().size();
        recordingInstrument().log.clear();
        // Kept alive past its release by the controller, to read its log.
        const com::Ref<dravik36::_Instrument> kept = back().instrument();
        RecordingInstrument* recorded = &recordingInstrument();
        back().notifier()->DoExitApp();
        EXPECT_TRUE(noiseZeroSince(mark));
        EXPECT_TRUE(recorded->log.contains(QStringLiteral("Fire 0")));
        EXPECT_TRUE(loadedPages().isEmpty());
        // The module's end is reported after a short delay and not within the exit call, so the
        // clock has to be moved on. The further 100 below shows that it is not reported again.
        forms::test::advance(20);
        EXPECT_EQ(host.ended, 1);
        EXPECT_EQ(context.Geometry, nullptr) << "released once the module closed";
        forms::test::advance(100);
        EXPECT_EQ(host.ended, 1);
        closeWizard();
    }
}

TEST_F(LongWeldWizard, ASecondStartMakesANewGeometry)
{
    thisModule().makePageFactory = [this](Module& m) { return std::make_unique<SetupInTheMiddle>(m, events); };
    start();
    walkTo(wsSetup);
    // A weak pointer does not keep the geometry alive, so its expiry proves that the run's end let
    // go of the last owner.
    std::weak_ptr<WeldGeometry> first = marnixModule().marnix().Geometry;
    ASSERT_FALSE(first.expired());
    back().notifier()->DoExitApp();
    forms::test::advance(20);
    EXPECT_TRUE(first.expired());
    closeWizard();

    start();
    walkTo(wsSetup);
    ASSERT_NE(marnixModule().marnix().Geometry, nullptr);
    EXPECT_TRUE(first.expired());
    // Back to the probe page and on again: the same geometry.
    std::weak_ptr<WeldGeometry> second = marnixModule().marnix().Geometry;
    backStep();
    next();
    // Had the geometry been replaced, lock() would give null and differ from the new pointer.
    EXPECT_EQ(marnixModule().marnix().Geometry, second.lock());
}

} // namespace
} // namespace marnix06
