// The combined C-scan wizard with a recording instrument and stand-in pages
// for the later steps: the module's controller and pages, both roads of the
// method forward and back with their firing, the large window's set-up
// checks (with the hot keys held back behind the box) and its two answers.
#include "frmback_vendal.h"
#include <module.h>
#include "interface/vendal06.h"
#include "module_vendal.h"
#include "pagefactory_vendal.h"
#include "recordinginstrument.h"
#include "setupform_vendal.h"
#include "vendal.h"
#include "wizard_fixture.h"

#include <couplingform.h>
#include <cscan_frmback.h>
#include <cscan_locationform.h>
#include <cscan_probeform.h>
#include <inspdataform.h>
#include <objform.h>

#include <com/events.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <registry/key.h>
#include <system/codepage.h>
#include <vb/variant.h>

namespace vendal06 {
namespace {

using namespace tmpl;
using tmpl::test::PressingWhileShown;
using tmpl::test::RecordingInstrument;

// The wizard runs against an instrument that logs its calls. Page loads go into the same log, so a
// case can check the order of firing and loading as one list.
class CombinedScanWizard : public tmpl::test::WizardTest {
protected:
    // This hides the function of the base class, and the test framework calls the most derived one
    // alone. The base set-up therefore has to be called by hand, and first.
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        // The controller places the on-line colour scale.
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Lornet.so")), com::S_OK);
    }
    CombinedScanWizard()
    {
        thisModule().showWizard = ShowWizard;
        // The factory holds a pointer to this fixture and its events, so it must not be called
        // once the case has ended.
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<vendal06::PageFactory>>(m, events, vsSelvane);
        };
        events.atLoad = [this](int16_t step) { recordingInstrument().log << QStringLiteral("load %1").arg(step); };
        // Counts the hot keys that get through. A press while the keys are held back leaves the
        // count as it was.
        sink.connect(com::qobjectOf(hotKeys.get()), u"HotKeyPressed",
                     [this](std::span<const vb::Variant>) { ++hotKeysRaised; });
    }

    RecordingInstrument& instrument() { return recordingInstrument(); }
    void preset(const char* name, float v) { instrument().param(QString::fromLatin1(name)).preset(v); }
    // An instrument set up for a map: gate A on, 10 wide from 5, a 100 display from 0.
    void setUpForAMap()
    {
        // With both delays at zero the gate reaches from 5 to 15 on a display from 0 to 100, so
        // the set-up checks pass. A case that needs a failure changes single values after this
        // call.
        preset("Display", 0);
        preset("Angle", 0);
        preset("ASwitch", 1);
        preset("AStart", 5);
        preset("AWidth", 10);
        preset("ProbeDelay", 0);
        preset("DisplayDelay", 0);
        preset("Range", 100);
    }
    // The method is set after the base start, because starting loads InspMethod from the registry
    // or takes its default and would replace an earlier value. The road is chosen later, on the
    // way through the pages.
    void start(int16_t method)
    {
        tmpl::test::WizardTest::start();
        inspector->InspMethod()->setValue(method);
    }
    // From the first page to the probe page through the panel.
    void toProbe()
    {
        // The first Next leads from the object page to the inspection data, the second to the
        // instrument's panel. Answer 101 then runs the set-up checks and opens the probe page;
        // answer 100 would go back.
        next();
        next();
        setUpForAMap();
        answer(101);
        // A failed assertion leaves this helper but not the case that called it, which runs on
        // from the wrong page.
        ASSERT_EQ(back().step(), vsProbe);
    }
    QStringList firesAndLoads() { return instrument().firesAndLoads(); }
    // Null when the current page is one of the real forms or when the panel is open, so callers
    // check the result first.
    tmpl::test::StandInPage* current() { return qobject_cast<tmpl::test::StandInPage*>(back().currentForm()); }

    // Filled before the constructor body runs and kept as a member, so the instrument class is
    // registered before a case starts the wizard and for as long as the fixture lives.
    std::vector<com::ClassRegistration> classes = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    com::EventSink sink;
    int hotKeysRaised = 0;
};

TEST_F(CombinedScanWizard, TheModulesControllerAndPages)
{
    // A new module shows what the constructor of Vendal06Module installs. The fixture has already
    // replaced the page factory of the module in use, so that one would prove nothing.
    Vendal06Module fresh(vendalIdentity());
    using Show = void (*)(tmpl::Inspector&);
    // target gives null unless the function object holds exactly this pointer type. Wrapping
    // ShowWizard in a lambda would fail here even if it behaved the same.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &vendal06::ShowWizard);
    const std::unique_ptr<tmpl::PageFactory> factory = MakePageFactory(fresh);
    // The shared pointer takes over the new page, which is destroyed at the end of the line that
    // asks for it.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<ObjForm*>(made(vsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<InspDataForm*>(made(vsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<cscan::ProbeForm*>(made(vsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<vendal06::SetupForm*>(made(vsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<CouplingForm*>(made(vsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<cscan::LocationForm*>(made(vsLocation).get()), nullptr);

    start(imPulseEcho);
    auto* controller = qobject_cast<vendal06::frmBack*>(runningWizard());
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(bool(instrument().DGSEnabled()));
    EXPECT_EQ(vendalModule().vendal().Lornet1, controller->Lornet1) << "the on-line colour scale";
    EXPECT_FALSE(controller->Picture2->Visible());
    EXPECT_FALSE(controller->Picture6->Visible());
    back().notifier()->DoExitApp();
    forms::test::advance(20);
    // writingTailRecords asks Lornet1 for its colour mode whenever the pointer is set, so it must
    // be null once the controls are gone; then the mode is written as 0.
    EXPECT_EQ(vendalModule().vendal().Lornet1, nullptr) << "it goes with the module";
}

TEST_F(CombinedScanWizard, BothRoadsForwardAndBackWithTheirFiring)
{
    struct Road {
        int16_t method;
        QStringList forward; // from the probe page on
        int16_t online;
        QStringList backward; // from the on-line window to the set-up page
    };
    // Pulse echo loads four pages from the probe page on, attenuation three. Fire -1 is the True
    // of Visual Basic and Fire 0 the False. On the way back firing stops just before the set-up
    // page loads.
    const Road roads[] = {
        {imPulseEcho, {"load 5", "Fire -1", "load 6", "Fire -1", "load 7", "load 8"}, vsInsp,
         {"load 7", "load 6", "Fire 0", "load 5"}},
        {imAttenuation, {"load 5", "Fire -1", "load 7", "load 9"}, vsSelvane, {"load 7", "Fire 0", "load 5"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.method);
        start(road.method);
        toProbe();
        // Called for its side effect: it empties the log, so that the list compared below begins
        // with the first Next from the probe page.
        firesAndLoads();
        // Pulse echo needs all four steps. Attenuation arrives after three, so its fourth Next is
        // the one that must do nothing.
        for (int i = 0; i < 4; ++i)
            next();
        EXPECT_EQ(back().step(), road.online);
        EXPECT_EQ(firesAndLoads(), road.forward) << "Next on the on-line window does nothing";
        ASSERT_NE(current(), nullptr);
        EXPECT_TRUE(current()->hadInstrument) << "the on-line window drives the instrument";

        backStep();
        EXPECT_EQ(back().step(), road.method == imAttenuation ? vsCoupling : vsLocation);
        // One Back is already done. Pulse echo needs two more to reach the set-up page,
        // attenuation one, hence the different starting index.
        for (int i = road.method == imAttenuation ? 1 : 0; i < 2; ++i)
            backStep();
        EXPECT_EQ(back().step(), vsSetup);
        EXPECT_EQ(firesAndLoads(), road.backward);
        closeWizard();
        // Dropped after the wizard is closed, so that the next road starts with a new inspector
        // and not with the state of this one.
        inspector.reset();
    }
}

TEST_F(CombinedScanWizard, TheLargeWindowsAnswersAndTheEndsOfTheRoad)
{
    start(imPulseEcho);
    backStep();
    EXPECT_EQ(back().step(), vsObject) << "Back on the object page does nothing";
    toProbe();
    backStep();
    // While the panel is open there is no current form. The step still names the page that was
    // left, and changes once the panel is answered.
    EXPECT_EQ(back().currentForm(), nullptr) << "back from the probe page: the panel again";
    EXPECT_EQ(back().step(), vsProbe);
    // The calls made on the way here would blur the checks below, which concern answer 100 alone.
    instrument().log.clear();
    answer(100);
    EXPECT_EQ(back().step(), vsInspData);
    EXPECT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);
    EXPECT_TRUE(instrument().log.contains(QStringLiteral("HidePRWindow")));
    // Follows from answerStopsFiring being false in the identity: the controller leaves the stop
    // to HidePRWindow and sends no Fire 0 of its own.
    EXPECT_FALSE(instrument().log.contains(QStringLiteral("Fire 0"))) << "the panel stops firing itself";
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(CombinedScanWizard, TheSetUpChecksShowTheFirstFailureWithTheHotKeysHeldBack)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* box; // null: the probe page opens
    };
    // The first case breaks two rules and expects the FFT text, which fixes the order: FFT mode is
    // tested before the angle. In the last failing case the gate runs from 150 to 160, past the
    // display end at 100.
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
        // Runs after setUpForAMap, which would otherwise overwrite the value that makes this case
        // fail.
        c.setUp();
        hotKeysRaised = 0;
        // Presses the hot keys while the box is open and keeps each request, so one object shows
        // both which boxes came up and whether the keys were held back.
        auto pressing = std::make_shared<PressingWhileShown>(hotKeys);
        const auto previous = forms::setMessageResponder(pressing);
        answer(101);
        // Restored before the first assertion, so a failed case cannot leave its responder in
        // place for later ones.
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
            // A failed check does not move the wizard: the step is still the page before the
            // panel, and the user can correct the instrument and answer again.
            EXPECT_EQ(back().step(), vsInspData);
        } else {
            EXPECT_TRUE(pressing->shown.empty());
            EXPECT_EQ(back().step(), vsProbe);
        }
        closeWizard();
        inspector.reset();
    }
}

// The text pages: the module's button places, the welding method box
// without a parameter, Escape, keys 7 and 8, and a text's character set
// through the box and the registry.
TEST_F(CombinedScanWizard, TheTextPages)
{
    start(imPulseEcho);
    // A missing control is reported and gives an empty rectangle, so the case goes on to its other
    // checks without using a null pointer.
    auto place = [&](const char* name) {
        forms::Control* c = back().currentForm()->controlNamed(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c ? QRectF(c->Left(), c->Top(), c->Width(), c->Height()) : QRectF();
    };
    auto text = [&](const char* box) {
        return vb::CStr(com::invoke(back().currentForm()->controlNamed(QString::fromLatin1(box)), u"Text",
                                    com::CallKind::Get));
    };
    // The character set goes in before the text. The text is turned into bytes of that set and
    // read back in the system code page, which is the form a box for such text holds; the
    // parameter must later decode it by its character set.
    auto setText = [&](const char* box, const QString& t, int16_t charset = 0) {
        QObject* c = back().currentForm()->controlNamed(QString::fromLatin1(box));
        const vb::Variant font = com::invoke(c, u"Font", com::CallKind::Get);
        const vb::Variant cs[] = {charset};
        com::invoke(font, u"Charset", com::CallKind::Let, cs);
        const vb::Variant args[] = {sys::fromSystem(sys::toAnsi(t, charset))};
        com::invoke(c, u"Text", com::CallKind::Let, args);
    };
    auto focused = [&] {
        forms::Control* c = back().currentForm()->ActiveControl();
        return c ? c->Name() : QString();
    };

    ASSERT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    EXPECT_EQ(place("CmdButton1"), QRectF(195, 5340, 1050, 525));
    EXPECT_EQ(place("CmdButton2"), QRectF(8235, 4320, 1050, 525));
    EXPECT_EQ(text("EditBox9"), QString()) << "no welding method to fill in";
    // Typed into a box that has no parameter behind it. The text must lead nowhere, which the
    // check for WeldMethod in the registry confirms further down.
    setText("EditBox9", QStringLiteral("MIG"));
    setText("EditBox12", QStringLiteral("Петров"), 204);
    // Focus is put on the last control of the ring, so that a single press of key 7 has to wrap
    // round to the first box.
    back().currentForm()->controlNamed(QStringLiteral("CmdButton2"))->SetFocus();
    hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("EditBox1")) << "the ring closes";
    hotKeys->Press(8);
    // Stops one millisecond short of the delay: at 99 ms the object page is still there, and the
    // next millisecond brings the new page.
    forms::test::advance(99);
    EXPECT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    forms::test::advance(1);
    ASSERT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr) << "Next 100 ms after key 8";
    EXPECT_EQ(inspector->InspectorParam()->text(), QStringLiteral("Петров"));
    EXPECT_EQ(inspector->InspectorParam()->TextCharset(), 204);

    EXPECT_FALSE(back().currentForm()->Moveable());
    EXPECT_EQ(place("CmdButton1"), QRectF(195, 4320, 1410, 525));
    EXPECT_EQ(place("CmdButton2"), QRectF(7875, 4320, 1410, 525));
    EXPECT_EQ(place("CmdButton3"), QRectF(195, 5325, 1410, 525));
    forms::test::pressKey(*back().currentForm(), forms::vbKeyEscape);
    ASSERT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr) << "Escape goes back";
    forms::test::pressKey(*back().currentForm(), forms::vbKeyEscape);
    forms::test::advance(20);
    EXPECT_EQ(host.ended, 1) << "Escape on the first page ends the module";

    // The next run takes the text and its character set from the key; a
    // missing _CS is character set 0.
    const QString key = QStringLiteral("Software\\Sorvik2006\\Vendal");
    // Leaving by Escape saved the parameters like any other close. The character set is stored as
    // text beside the value it belongs to.
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, key, u"Inspector_CS"), QStringLiteral("204"));
    EXPECT_FALSE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).valueNames().contains(QStringLiteral("WeldMethod")));
    // The text itself stays in the key and its character set is taken away, so the next start has
    // to supply the 0.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).deleteValue(u"Inspector_CS");
    closeWizard();
    start(imPulseEcho);
    EXPECT_EQ(inspector->InspectorParam()->TextCharset(), 0);
}

TEST(CombinedScanGate, GateAMustOverlapTheDisplayedRange)
{
    // Velocity 2000 and delays in µs: the display from 10 to 110.
    cscan::GateASetup s;
    // At this velocity one microsecond of delay counts as one unit of length: the display starts
    // at 10 and ends at 10 + 100 = 110.
    s.aSwitch = 1, s.velocity = 2000, s.displayDelay = 10, s.range = 100, s.probeDelay = 0;
    struct Case {
        const char* what;
        float aSwitch, aStart, aWidth;
        bool passes;
    };
    // Touching is not overlapping, at either end: 5 + 5 = 10 only meets the display start and
    // fails, while 5 + 5.01 = 10.01 passes. A gate from 110 fails and one from 109.99 passes.
    const Case cases[] = {
        {"gate off", 0, 20, 10, false},
        {"no width", 1, 20, 0, false},
        {"ends at the display start", 1, 5, 5, false},
        {"starts at the display end", 1, 110, 10, false},
        {"overlaps the start", 1, 5, 5.01f, true},
        {"overlaps the end", 1, 109.99f, 10, true},
        {"inside", 1, 20, 10, true},
    };
    for (const Case& c : cases) {
        s.aSwitch = c.aSwitch, s.aStart = c.aStart, s.aWidth = c.aWidth;
        EXPECT_EQ(cscan::GateAOverlapsDisplay(s), c.passes) << c.what;
    }
    // The gate from 0 to 5 now lies from 5 to 10 and only touches the display start. With the
    // width 5.5 it ends at 10.5 and overlaps.
    s.aSwitch = 1, s.aStart = 0, s.aWidth = 5, s.probeDelay = 5; // the probe delay moves the gate by 5
    EXPECT_FALSE(cscan::GateAOverlapsDisplay(s));
    s.aWidth = 5.5f;
    EXPECT_TRUE(cscan::GateAOverlapsDisplay(s));
}

} // namespace
} // namespace vendal06
