// The TOFD wizard on the simulated boards with a recording instrument and
// stand-in pages for the later steps: the pulser's first second, the first
// page and the board settings after it, both step tables with their firing,
// the instrument panel's RF gate with the hot keys held back behind its box,
// and Exit from every page.
#include "frmback_pesko.h"
#include "inspform_tofd.h"
#include "locationform_pesko.h"
#include "module_pesko.h"
#include "probeform_pesko.h"
#include "setupform_pesko.h"
#include "pesko.h"
#include "recordinginstrument.h"
#include "wizard_fixture.h"

#include <inspdataform.h>
#include <module1.h>
#include <objform.h>

#include <com/events.h>
#include <forms/msgbox.h>

namespace pesko06 {
namespace {

using namespace tmpl;
using tmpl::test::PressingWhileShown;
using tmpl::test::RecordingInstrument;

// Page loads and instrument calls go into one log, which lets a test check their order against
// each other and not just that both happened.
class TofdWizard : public test::WizardTest {
protected:
    TofdWizard()
    {
        thisModule().showWizard = ShowWizard;
        events.atLoad = [this](int16_t step) { recordingInstrument().log << QStringLiteral("load %1").arg(step); };
        // Counts the hot keys that get through to a listener, so a held back key shows as an
        // unchanged count.
        sink.connect(com::qobjectOf(hotKeys.get()), u"HotKeyPressed",
                     [this](std::span<const vb::Variant>) { ++hotKeysRaised; });
    }

    void setDisplay(float mode) { recordingInstrument().param(QStringLiteral("Display")).preset(mode); }
    // From the first page to the page of the step, through the panel in RF.
    void walkTo(int16_t step)
    {
        if (step >= wsInspData)
            next();
        if (step >= wsProbe) {
            next();
            setDisplay(kDisplayRf);
            answer(101);
        }
        // Does nothing for steps up to wsProbe, which the blocks above have already reached.
        for (int16_t s = wsProbe; s < step; ++s)
            next();
        ASSERT_EQ(back().step(), step);
    }
    // Reading also empties the list of these entries, so each check sees just what happened since
    // the last one, and a bare call discards what came before.
    QStringList firesAndLoads() { return recordingInstrument().firesAndLoads(); }

    // Filled with emplace_back because an initializer list would copy its elements. The
    // registration lasts as long as the fixture.
    std::vector<com::ClassRegistration> classes = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    test::FakePRNotifyClass notifyClass;
    com::EventSink sink;
    int hotKeysRaised = 0;
};

TEST_F(TofdWizard, TheModulesControllerAndPages)
{
    // A new module is examined because the fixture has already set showWizard on the shared one.
    Pesko06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    // target() gives null unless the stored callable has exactly this function pointer type, so
    // the pointer is checked before it is compared.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &pesko06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);
    const std::unique_ptr<tmpl::PageFactory> factory = fresh.makePageFactory(fresh);
    // The shared pointer owns the page until the end of the full expression, long enough for the
    // cast and the comparison.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<ObjForm*>(made(wsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<pesko06::ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<pesko06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<pesko06::LocationForm*>(made(tsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<pesko06::InspForm*>(made(tsInsp).get()), nullptr);
    for (int16_t other : {3, 8, 9})
        EXPECT_EQ(made(other), nullptr) << other;

    start();
    EXPECT_NE(qobject_cast<pesko06::frmBack*>(runningWizard()), nullptr);
    EXPECT_FALSE(bool(recordingInstrument().DGSEnabled()));
}

TEST_F(TofdWizard, ThePulserFiresForTheFirstSecondAndTheBoardIsQuietedTwice)
{
    const size_t atStart = bus->accesses().size();
    // With false the call returns before the first page is up; the page appears within the next
    // 100 ms.
    start(false);
    EXPECT_EQ(firesAndLoads(), QStringList{"Fire -1"});
    EXPECT_EQ(back().currentForm(), nullptr);

    // The writes to the noise output (0x234) and the angle and coordinate inputs (0x238), in order.
    const auto boardWrites = [this](size_t from) {
        // Keeps output to the two ports as pairs of port and value, starting at the given log
        // position, so that both the order and the number of writes can be compared.
        std::vector<std::pair<int, int>> out;
        const std::vector<ports::Access> log = bus->accesses();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].direction == ports::Direction::Out && (log[i].port == 0x234 || log[i].port == 0x238))
                out.emplace_back(log[i].port, log[i].value);
        return out;
    };
    using Writes = std::vector<std::pair<int, int>>;
    forms::test::advance(100);
    EXPECT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    const Writes shown = boardWrites(atStart);
    // Stops the test if there are fewer than three writes, since the next line steps back three
    // from the end. Earlier writes during the start are left out of the comparison.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(Writes(shown.end() - 3, shown.end()), (Writes{{0x238, 6}, {0x238, 6}, {0x234, 0}}))
        << "the object page shown: angle off, coordinate off, noise 0";
    size_t mark = bus->accesses().size();

    // 100 + 899 makes 999 ms with nothing fired yet; the single millisecond after it completes the
    // second. This pins the delay exactly.
    forms::test::advance(899);
    EXPECT_TRUE(firesAndLoads().isEmpty());
    forms::test::advance(1);
    EXPECT_EQ(firesAndLoads(), QStringList{"Fire 0"});
    // The order is the reverse of the page's own: here the noise output is written ahead of the
    // two others.
    EXPECT_EQ(boardWrites(mark), (Writes{{0x234, 0}, {0x238, 6}, {0x238, 6}}))
        << "a second later: noise 0, angle off, coordinate off";
    EXPECT_FALSE(static_cast<pesko06::frmBack&>(back()).shutUpTimer()->Enabled());

    mark = bus->accesses().size();
    // Long enough for three more ticks of a one second timer, had it stayed enabled.
    forms::test::advance(3000);
    EXPECT_TRUE(firesAndLoads().isEmpty()) << "one shot";
    EXPECT_TRUE(portWrites(0x234, mark).empty());
}

TEST_F(TofdWizard, BothStepTablesWithTheirFiring)
{
    start();
    walkTo(wsProbe);
    // Discards the entries from the start and the walk, so the next list begins at the probe page.
    firesAndLoads();
    // Three of the four Nexts move, from 4 through 5 and 6 to 7. Firing starts between the loads
    // of 5 and 6, on the way from the set-up to the location page.
    for (int i = 0; i < 4; ++i)
        next();
    EXPECT_EQ(back().step(), tsInsp);
    EXPECT_EQ(firesAndLoads(), (QStringList{"load 5", "Fire -1", "load 6", "load 7"})) << "Next at 7 does nothing";

    backStep();
    EXPECT_EQ(firesAndLoads(), QStringList{"load 6"}) << "back to the location monitor, still firing";
    backStep();
    // Firing stops before the set-up page loads, the mirror image of the way forward.
    EXPECT_EQ(firesAndLoads(), (QStringList{"Fire 0", "load 5"}));
    backStep();
    EXPECT_EQ(firesAndLoads(), QStringList{"load 4"});
    backStep();
    EXPECT_EQ(back().currentForm(), nullptr) << "the panel again";
    // While the panel is up the step stays that of the page it was opened from: wsProbe when
    // coming back, wsInspData when coming forward.
    EXPECT_EQ(back().step(), wsProbe);

    // 100 is the panel's notification for going back, 101 the one for going on.
    answer(100);
    EXPECT_EQ(back().step(), wsInspData);
    EXPECT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);
    backStep();
    EXPECT_EQ(back().step(), wsObject);
    EXPECT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    backStep();
    EXPECT_EQ(back().step(), wsObject) << "Back at 1 does nothing";
    next();
    next();
    EXPECT_EQ(back().currentForm(), nullptr);
    EXPECT_EQ(back().step(), wsInspData);
    // The list was last read at the probe page, so this covers the panel in both directions and
    // the two pages before it.
    EXPECT_TRUE(firesAndLoads().isEmpty()) << "no firing switched on the way";
}

TEST_F(TofdWizard, ThePanelLetsTheOperatorOnOnlyInTheRfDisplay)
{
    start();
    walkTo(wsInspData);
    next();
    // Cleared so that the later check for HidePRWindow concerns the refused attempt alone.
    recordingInstrument().log.clear();
    setDisplay(0);
    // Presses a hot key while the message box is up and keeps each box request for the checks
    // below.
    auto pressing = std::make_shared<PressingWhileShown>(hotKeys);
    const auto previous = forms::setMessageResponder(pressing);
    answer(101);
    // Put back before the first assertion, so a failing one cannot leave this responder in place
    // for later tests.
    forms::setMessageResponder(previous);

    ASSERT_EQ(pressing->shown.size(), 1u);
    const forms::MessageBoxRequest& box = pressing->shown[0];
    EXPECT_EQ(box.prompt, LangString(thisModule().context(), 947));
    EXPECT_FALSE(box.prompt.isEmpty());
    EXPECT_EQ(box.icon(), forms::vbExclamation);
    EXPECT_EQ(box.buttons(), std::vector<int>{forms::vbOK});
    EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(hotKeysRaised, 0) << "F8 behind the box";
    // The same listener now counts a key, which shows that the 0 above came from the keys being
    // held back and not from a missing connection.
    hotKeys->Press(8);
    EXPECT_EQ(hotKeysRaised, 1) << "the keys are back after the box";
    EXPECT_EQ(back().currentForm(), nullptr) << "the panel stays";
    EXPECT_EQ(back().step(), wsInspData);
    EXPECT_FALSE(recordingInstrument().log.contains(QStringLiteral("HidePRWindow")));

    // The same notification that was refused in display 0 is accepted once the display is RF.
    setDisplay(kDisplayRf);
    answer(101);
    EXPECT_EQ(back().step(), wsProbe);
    ASSERT_NE(qobject_cast<test::StandInPage*>(back().currentForm()), nullptr);
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("HidePRWindow")));
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("NotifyObject Nothing")));
    EXPECT_FALSE(recordingInstrument().log.contains(QStringLiteral("Fire 0"))) << "leaving the panel keeps firing as it is";

    backStep();
    EXPECT_EQ(back().currentForm(), nullptr);
    recordingInstrument().log.clear();
    // 55 is neither 100 nor 101, so the panel must ignore it: no page, no change of step and no
    // call to the instrument.
    answer(55);
    EXPECT_EQ(back().currentForm(), nullptr) << "another notification changes nothing";
    EXPECT_EQ(back().step(), wsProbe);
    EXPECT_TRUE(recordingInstrument().log.isEmpty());
}

TEST_F(TofdWizard, ExitFromEveryPageEndsTheModuleOnce)
{
    const int16_t steps[] = {wsObject, wsInspData, wsProbe, wsSetup, tsLocation, tsInsp};
    for (const int16_t step : steps) {
        SCOPED_TRACE(step);
        // Each pass runs a wizard of its own, so the count starts again from 0.
        host.ended = 0;
        start();
        walkTo(step);
        const size_t mark = bus->accesses().size();
        // Kept alive past its release by the controller, to read its log.
        const com::Ref<dravik36::_Instrument> kept = back().instrument();
        // This plain pointer stays usable after the exit because the reference above keeps the
        // instrument alive.
        RecordingInstrument* recorded = &recordingInstrument();
        recorded->log.clear();
        // Becomes null if the controller is deleted during the exit, so the check below accepts
        // either a deleted or an unloaded one.
        const QPointer<tmpl::frmBack> controller = &back();
        back().notifier()->DoExitApp();
        // One Fire 0 is expected from every page, including those before firing is switched on.
        EXPECT_EQ(recorded->log.filter(QStringLiteral("Fire")), QStringList{"Fire 0"});
        EXPECT_TRUE(loadedPages().isEmpty());
        // The pages are gone at once, but the host's end is checked only after pending timers have
        // had 20 ms to run.
        forms::test::advance(20);
        EXPECT_EQ(host.ended, 1);
        EXPECT_TRUE(!controller || !controller->isLoaded());
        // The first second's timer, still pending, finds the module gone.
        forms::test::advance(2000);
        EXPECT_TRUE(portWrites(0x234, mark).empty()) << "no noise written at the end";
        EXPECT_EQ(recorded->log.filter(QStringLiteral("Fire")), QStringList{"Fire 0"});
        EXPECT_EQ(host.ended, 1);
        // The wizard is closed before the inspector is released, leaving nothing of this pass for
        // the next start.
        closeWizard();
        inspector.reset();
    }
}

} // namespace
} // namespace pesko06
