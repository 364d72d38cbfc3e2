// The combined flat wizard with a recording instrument and stand-in pages
// from the probe page on: the family's controller with this module's
// identity, both roads of the method forward and back with their firing,
// the large window's set-up checks (the hot keys held back behind the box)
// and its two answers.
#include "frmback_vendal.h"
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
using tmpl::test::PressingWhileShown;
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
        thisModule().showWizard = vendal06::ShowWizard;
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<vendal06::PageFactory>>(m, events, vsSelvane);
        };
        events.atLoad = [this](int16_t step) { instrument().log << QStringLiteral("load %1").arg(step); };
        sink.connect(com::qobjectOf(hotKeys.get()), u"HotKeyPressed",
                     [this](std::span<const vb::Variant>) { ++hotKeysRaised; });
    }

    RecordingInstrument& instrument() { return recordingInstrument(); }
    void preset(const char* name, float v) { instrument().param(QString::fromLatin1(name)).preset(v); }
    // Gate A on, 10 wide from 5, in a 100 display from 0, angle 0.
    void setUpForAMap()
    {
        for (const auto& [name, v] : {std::pair{"Display", 0.0f}, {"Angle", 0}, {"ASwitch", 1}, {"AStart", 5},
                                      {"AWidth", 10}, {"ProbeDelay", 0}, {"DisplayDelay", 0}, {"Range", 100}})
            preset(name, v);
    }
    void start(int16_t method)
    {
        tmpl::test::WizardTest::start();
        inspector->InspMethod()->setValue(method);
    }

    std::vector<com::ClassRegistration> classes = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    com::EventSink sink;
    int hotKeysRaised = 0;
};

TEST_F(FlatScanWizard, TheFamilysControllerWithThisIdentity)
{
    vendal06::Vendal06Module fresh(ostrumIdentity());
    using Show = void (*)(tmpl::Inspector&);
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

TEST_F(FlatScanWizard, BothRoadsForwardAndBackWithTheirFiring)
{
    struct Road {
        int16_t method;
        QStringList forward; // from the probe page on
        int16_t online;
        QStringList backward; // from the on-line window to the set-up page
    };
    const Road roads[] = {
        {imPulseEcho, {"load 5", "Fire -1", "load 6", "Fire -1", "load 7", "load 8"}, vsInsp,
         {"load 7", "load 6", "Fire 0", "load 5"}},
        {imAttenuation, {"load 5", "Fire -1", "load 7", "load 9"}, vsSelvane, {"load 7", "Fire 0", "load 5"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.method);
        start(road.method);
        next();
        next();
        setUpForAMap();
        answer(101);
        ASSERT_EQ(back().step(), vsProbe);
        instrument().firesAndLoads();
        for (int i = 0; i < 4; ++i)
            next();
        EXPECT_EQ(back().step(), road.online);
        EXPECT_EQ(instrument().firesAndLoads(), road.forward) << "Next on the on-line window does nothing";

        backStep();
        EXPECT_EQ(back().step(), road.method == imAttenuation ? vsCoupling : vsLocation);
        for (int i = road.method == imAttenuation ? 1 : 0; i < 2; ++i)
            backStep();
        EXPECT_EQ(back().step(), vsSetup);
        EXPECT_EQ(instrument().firesAndLoads(), road.backward);
        closeWizard();
        inspector.reset();
    }
}

TEST_F(FlatScanWizard, TheSetUpChecksShowTheFirstFailureWithTheHotKeysHeldBack)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* box; // null: the probe page opens
    };
    const Case cases[] = {
        {"FFT and an angle", [&] { preset("Display", 4), preset("Angle", 45); },
         "The Inspection cannot be performed while in FFT Mode"},
        {"an angle", [&] { preset("Angle", 45); }, "Probe Angle must be set to Zero"},
        {"gate A off", [&] { preset("ASwitch", 0); }, "Gate A is not set up properly"},
        {"gate A of zero width", [&] { preset("AWidth", 0); }, "Gate A is not set up properly"},
        {"gate A beyond the display", [&] { preset("AStart", 150); }, "Gate A is not set up properly"},
        {"a map", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(imPulseEcho);
        next();
        next();
        setUpForAMap();
        c.setUp();
        hotKeysRaised = 0;
        auto pressing = std::make_shared<PressingWhileShown>(hotKeys);
        const auto previous = forms::setMessageResponder(pressing);
        answer(101);
        forms::setMessageResponder(previous);
        if (c.box) {
            ASSERT_EQ(pressing->shown.size(), 1u) << "only the first failure";
            const forms::MessageBoxRequest& box = pressing->shown[0];
            EXPECT_EQ(box.prompt, QString::fromLatin1(c.box));
            EXPECT_EQ(box.icon(), forms::vbExclamation);
            EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
            EXPECT_EQ(hotKeysRaised, 0) << "F8 behind the box";
            hotKeys->Press(8);
            EXPECT_EQ(hotKeysRaised, 1) << "the keys are back after the box";
            EXPECT_EQ(back().currentForm(), nullptr) << "the panel stays";
            EXPECT_EQ(back().step(), vsInspData);
        } else {
            EXPECT_TRUE(pressing->shown.empty());
            EXPECT_EQ(back().step(), vsProbe);
        }
        closeWizard();
        inspector.reset();
    }
}

TEST_F(FlatScanWizard, BackOnThePanelReturnsToTheInspectionDataWithFiringUntouched)
{
    start(imPulseEcho);
    next();
    next();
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
