// The plate-crossing wizard with a recording instrument: the module's
// controller and pages, the coupling monitor loaded before firing goes on,
// the firing of the other steps, the large window's answers without an extra
// Fire(0) and the ends of the step table.
#include "frmback_brisel.h"
#include "inspform_brisel.h"
#include "locationform_brisel.h"
#include "brisel.h"
#include "objform_brisel.h"
#include "pagefactory_brisel.h"
#include "recordingstage.h"
#include "setupform_brisel.h"
#include "wizard_fixture.h"

#include <couplingform.h>
#include <inspdataform.h>
#include <probeform.h>
#include <sviwform.h>

namespace brisel06 {
namespace {

using namespace tmpl;

// Page events and instrument calls share the recording instrument's log, so a test can check their
// order against each other, such as a page's load before a Fire call.
class PlateCrossingWizard : public test::ModuleWizardTest<brisel06::ObjForm, InspDataForm> {
protected:
    PlateCrossingWizard()
    {
        thisModule().showWizard = brisel06::ShowWizard;
        // What each stand-in page sees, in the instrument's log beside its calls.
        events.atLoad = [this](int16_t step) { recordingInstrument().log << QStringLiteral("load %1").arg(step); };
        events.atAttach = [this](int16_t step) {
            recordingInstrument().log << QStringLiteral("attach %1").arg(step);
        };
    }
    ~PlateCrossingWizard() override { thisModule().showWizard = brisel06::ShowWizard; }

    // Fire, load and attach entries of the instrument's log since the last call.
    QStringList log()
    {
        // The exchange empties the whole log, so entries that fail the filter are lost too; a test
        // that looks for others, such as HidePRWindow, reads the instrument's log itself. A call
        // whose result is dropped serves to forget the steps before it.
        QStringList out;
        for (const QString& l : std::exchange(recordingInstrument().log, {}))
            if (l.startsWith(u"Fire") || l.startsWith(u"load") || l.startsWith(u"attach"))
                out << l;
        return out;
    }

    tmpl::test::RecordingInstrumentStage recording;
};

TEST_F(PlateCrossingWizard, TheModulesControllerAndPages)
{
    // Built here and not taken from thisModule(), because the fixture has already assigned
    // showWizard there and the check would prove nothing about the constructor.
    Brisel06Module fresh;
    using Show = void (*)(Inspector&);
    // target() gives null unless the function object holds exactly this pointer type, so a lambda
    // around ShowWizard would fail here. The assertion ends the test before the next line
    // dereferences the result.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &brisel06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);
    EXPECT_NE(dynamic_cast<brisel06::PageFactory*>(fresh.makePageFactory(fresh).get()), nullptr);

    Module& module = thisModule();
    // Has to be in place before start(), so that the running wizard shows the module's own pages.
    module.makePageFactory = MakePageFactory;
    start();
    EXPECT_NE(qobject_cast<brisel06::frmBack*>(runningWizard()), nullptr);
    EXPECT_NE(qobject_cast<brisel06::ObjForm*>(back().currentForm()), nullptr);

    const std::unique_ptr<tmpl::PageFactory> factory = MakePageFactory(module);
    // The shared pointer owns the page until the end of the expectation that asked for it, so the
    // raw pointer in the cast stays valid.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<tmpl::ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<brisel06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<CouplingForm*>(made(wsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<brisel06::LocationForm*>(made(wsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<tmpl::SviwForm*>(made(wsSviw).get()), nullptr);
    EXPECT_NE(qobject_cast<brisel06::InspForm*>(made(wsInsp).get()), nullptr);
    EXPECT_EQ(made(3), nullptr);
}

TEST_F(PlateCrossingWizard, FiringFollowsTheStepTable)
{
    start();
    walkTo(wsProbe);
    log();
    next();
    EXPECT_EQ(log(), (QStringList{"load 5", "attach 5"}));
    next();
    EXPECT_EQ(log(), (QStringList{"load 6", "Fire -1", "attach 6"})) << "the monitor loads before firing";
    EXPECT_TRUE(page().Visible());
    next();
    // Leaving 6 forwards fires before the new page loads, the reverse of entering 6.
    EXPECT_EQ(log(), (QStringList{"Fire -1", "load 7", "attach 7"}));
    backStep();
    EXPECT_EQ(log(), (QStringList{"load 6", "attach 6"})) << "back to the coupling monitor: no firing change";
    backStep();
    EXPECT_EQ(log(), (QStringList{"Fire 0", "load 5", "attach 5"}));
    // Four steps from 5 pass 6, 7 and 8 and end at 9, the last step.
    for (int i = 0; i < 4; ++i)
        next();
    EXPECT_EQ(back().step(), wsInsp);
    log();
    // At the last step next() must add nothing, so the expected log starts with the load of 8 from
    // the first step back.
    next();
    backStep();
    backStep();
    EXPECT_EQ(log(), (QStringList{"load 8", "attach 8", "load 7", "attach 7"}))
        << "nothing beyond the last step; no firing change among 7, 8, 9";
}

TEST_F(PlateCrossingWizard, TheLargeWindowsAnswers)
{
    start();
    backStep();
    EXPECT_EQ(back().step(), wsObject) << "nothing before the first step";
    walkTo(wsProbe);
    // Back from the probe page opens the large window while the step number stays at wsProbe. From
    // that window answer 100 leads to wsInspData and answer 101 to the probe page.
    backStep();
    EXPECT_EQ(back().step(), wsProbe);
    EXPECT_EQ(back().currentForm(), nullptr) << "the large window, no page";
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("NotifyObject set")));
    // Cleared so that the checks for HidePRWindow and Fire 0 below see just what follows the
    // opening of the window.
    recordingInstrument().log.clear();
    for (int16_t ignored : {102, 1000, 1001, 1002}) {
        answer(ignored);
        EXPECT_EQ(back().currentForm(), nullptr) << ignored;
    }
    EXPECT_FALSE(recordingInstrument().log.contains(QStringLiteral("HidePRWindow")));
    answer(100);
    EXPECT_EQ(back().step(), wsInspData);
    EXPECT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);
    next();
    answer(101);
    EXPECT_EQ(back().step(), wsProbe);
    EXPECT_FALSE(recordingInstrument().log.contains(QStringLiteral("Fire 0"))) << "hiding the window stops firing";
    // One for answer 100 and one for answer 101; the four ignored codes added none.
    EXPECT_EQ(recordingInstrument().log.count(QStringLiteral("HidePRWindow")), 2);
}

TEST_F(PlateCrossingWizard, ExitEndsTheModuleOnce)
{
    start();
    walkTo(wsLocation);
    // Marks the end of the bus traffic so far, so that noiseZeroSince looks at what the exit
    // causes.
    const size_t mark = bus->accesses().size();
    // This reference keeps the instrument alive through the exit; recorded is a plain pointer to
    // the same object and is still read afterwards.
    const com::Ref<dravik36::_Instrument> kept = back().instrument();
    auto* recorded = dynamic_cast<test::RecordingInstrument*>(kept.get());
    recorded->log.clear();
    back().notifier()->DoExitApp();
    EXPECT_TRUE(noiseZeroSince(mark));
    EXPECT_TRUE(recorded->log.contains(QStringLiteral("Fire 0")));
    EXPECT_TRUE(loadedPages().isEmpty());
    forms::test::advance(20);
    EXPECT_EQ(host.ended, 1);
}

} // namespace
} // namespace brisel06
