// The combined flat wizard with a recording instrument and stand-in pages
// from the probe page on: the family's controller with this module's
// identity and the large window's Back (both roads of the method and the
// set-up checks are the family's tests, run on this module from family/).
#include "frmback_vendal.h"
#include <module.h>
#include "module_ostrum.h"
#include "ostrum.h"
#include <modules/vendal06/interface/vendal06.h>
#include "pagefactory_vendal.h"
#include "recordinginstrument.h"
#include "wizard_fixture.h"

#include <inspdataform.h>
#include <objform.h>

#include <com/events.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <forms/testing.h>

namespace ostrum06 {
namespace {

using namespace tmpl;
using namespace vendal06;
using tmpl::test::RecordingInstrument;

class FlatScanWizard : public tmpl::test::WizardTest {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        // The controller places the on-line colour scale.
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Lornet.so")), com::S_OK);
    }
    FlatScanWizard()
    {
        // Both hooks are set in the constructor, so they are in place before start() opens the
        // wizard.
        thisModule().showWizard = vendal06::ShowWizard;
        // The lambda keeps a pointer to the fixture because the pages it builds report to events,
        // so it must not run after the fixture is gone.
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<vendal06::PageFactory>>(m, events, vsSelvane);
        };
        // Loads share the instrument's log, so their order against instrument calls can be
        // checked; step 3 is logged as "load 3".
        events.atLoad = [this](int16_t step) { instrument().log << QStringLiteral("load %1").arg(step); };
    }

    RecordingInstrument& instrument() { return recordingInstrument(); }
    void start(int16_t method)
    {
        tmpl::test::WizardTest::start();
        // The method is written after the base start, so it takes effect for the steps that
        // follow, not for the opening itself.
        inspector->InspMethod()->setValue(method);
    }

    std::vector<com::ClassRegistration> classes = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
};

TEST_F(FlatScanWizard, TheFamilysControllerWithThisIdentity)
{
    // A fresh module is needed here: the fixture has already overwritten showWizard on
    // thisModule(), so checking that one would prove nothing.
    vendal06::Vendal06Module fresh(ostrumIdentity());
    using Show = void (*)(tmpl::Inspector&);
    // target() gives null when the function holds another type, such as a lambda, so this must
    // pass before the next line dereferences it.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &vendal06::ShowWizard);

    start(imPulseEcho);
    auto* controller = qobject_cast<vendal06::frmBack*>(runningWizard());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(instrument().initializedWith, QStringLiteral("Ostrum 800 576 Korin3-5"));
    EXPECT_EQ(instrument().appInfo, QStringLiteral("8 Ostrum"));
    EXPECT_FALSE(bool(instrument().DGSEnabled()));
    EXPECT_EQ(ostrumModule().vendal().Lornet1, controller->Lornet1) << "the on-line colour scale";
    EXPECT_EQ(back().step(), vsObject);
    EXPECT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    next();
    EXPECT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);
}

TEST_F(FlatScanWizard, BackOnThePanelReturnsToTheInspectionDataWithFiringUntouched)
{
    start(imPulseEcho);
    next();
    next();
    // Cleared after the two steps from the object page to the panel, so the checks below see only
    // what the answer causes.
    instrument().log.clear();
    answer(100);
    EXPECT_EQ(back().step(), vsInspData);
    EXPECT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);
    EXPECT_TRUE(instrument().log.contains(QStringLiteral("HidePRWindow")));
    EXPECT_FALSE(instrument().log.contains(QStringLiteral("Fire 0"))) << "the panel stops firing itself";
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

} // namespace
} // namespace ostrum06
