// The floor-map wizard on the simulated boards with a recording instrument and stand-in pages: the first tick's
// panel and quiet board, both step tables with the firing of every step, the panel's two answers (the close
// request ends the module) and the end of the module from a page.
#include "frmback_nerrin.h"
#include "module_nerrin.h"
#include "nerrin.h"
#include "recordinginstrument.h"
#include "wizard_fixture.h"

#include <forms/timer.h>

namespace nerrin06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;
using tmpl::test::StandInPage;

// Stand-ins for the module's four pages.
class StandIns : public tmpl::PageFactory {
public:
    StandIns(Module& module, test::PageEvents& events) : PageFactory(module), events_(events) {}
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        // Any step outside the four pages, the panel's included, gets no page.
        if (step >= nsSetup && step <= nsInsp)
            return std::make_unique<StandInPage>(module(), step, events_);
        return nullptr;
    }

private:
    test::PageEvents& events_;
};

// Runs the wizard against the recording instrument. Page loads go into the same log as the
// instrument's calls, so a test can check their order relative to each other. lines() and firing()
// both empty that log, so what one has consumed the other no longer sees.
class FloorMapWizard : public test::WizardTest {
protected:
    FloorMapWizard()
    {
        thisModule().showWizard = ShowWizard;
        thisModule().makePageFactory = [this](Module& m) { return std::make_unique<StandIns>(m, events); };
        events.atLoad = [this](int16_t step) { recordingInstrument().log << QStringLiteral("load %1").arg(step); };
    }
    ~FloorMapWizard() override
    {
        closeWizard();
        // The module outlives the fixture, and the factory set in the constructor captured this
        // fixture, so it must be replaced.
        thisModule().makePageFactory = [](Module& m) { return std::make_unique<PageFactory>(m); };
    }

    // The instrument's lines of these kinds since the last call (the log is emptied).
    QStringList lines(std::initializer_list<const char*> kinds)
    {
        // Kinds match by prefix, so "Fire" takes both "Fire 0" and "Fire -1". Lines of other kinds
        // are dropped with the rest of the log.
        QStringList out;
        for (const QString& l : std::exchange(recordingInstrument().log, {}))
            for (const char* k : kinds)
                if (l.startsWith(QLatin1String(k)))
                    out << l;
        return out;
    }
    // Whether the pulser fires after everything logged so far: the panel
    // starts it, hiding the panel stops it, and Fire switches it.
    bool firing()
    {
        // Replays the log in order and the last switch wins: "HidePRWindow" followed by "Fire -1"
        // means firing. Without any such line the answer of the previous call stands, which is why
        // the state is kept in a member.
        for (const QString& l : recordingInstrument().log) {
            if (l == u"ShowLargeWindow" || l == u"Fire -1")
                fires = true;
            else if (l == u"HidePRWindow" || l == u"Fire 0")
                fires = false;
        }
        recordingInstrument().log.clear();
        return fires;
    }
    StandInPage& standIn() { return page<StandInPage>(); }

    std::vector<com::ClassRegistration> classes = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    test::FakePRNotifyClass notifyClass;
    bool fires = false;
};

TEST_F(FloorMapWizard, TheModulesControllerOpensThePanelFirstAndQuietsTheBoard)
{
    // The fixture has already set showWizard on the shared module, so the default can only be
    // checked on a new one. target() gives null unless a plain function of exactly this type is
    // stored.
    Nerrin06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &nerrin06::ShowWizard);

    // With false the first tick is left to the test, so the state before it can be checked.
    start(false);
    auto* back = qobject_cast<nerrin06::frmBack*>(runningWizard());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->Enabled());
    EXPECT_TRUE(back->Caption().isEmpty());
    RecordingInstrument& instrument = recordingInstrument();
    EXPECT_EQ(instrument.initializedWith, QStringLiteral("Nerrin 800 576 Korin3-5"));
    EXPECT_EQ(instrument.appInfo, QStringLiteral("9 Nerrin"));
    EXPECT_FALSE(bool(instrument.DGSEnabled()));
    EXPECT_FALSE(instrument.log.contains(QStringLiteral("ShowLargeWindow"))) << "not before the first tick";

    // Port writes are counted from here, which leaves out those made while starting.
    const size_t started = bus->accesses().size();
    forms::test::advance(100);
    EXPECT_EQ(back->step(), nsPanel);
    EXPECT_EQ(back->currentForm(), nullptr);
    EXPECT_EQ(lines({"NotifyObject", "HotKeyManager", "ShowLargeWindow"}),
              (QStringList{"NotifyObject set", "HotKeyManager set", "ShowLargeWindow"}));
    EXPECT_EQ(instrument.hotKeyManager.get(), inspector->HKMan().get());
    EXPECT_EQ(portWrites(0x238, started), (std::vector<int>{6, 6})) << "angle, then coordinate input off";
    EXPECT_EQ(portWrites(0x234, started), std::vector<int>{0}) << "no noise";
    // The start timer has done its work after one tick.
    EXPECT_FALSE(back->startTimer()->Enabled());
}

TEST_F(FloorMapWizard, BothStepTablesWithTheFiringOfEveryStep)
{
    start();
    ASSERT_TRUE(firing()) << "step 1: the panel fires";
    // Answer 101 leads from the panel to the set-up page; 100 is the close request.
    answer(101);
    EXPECT_EQ(back().step(), nsSetup);
    EXPECT_TRUE(standIn().hadInstrument) << "the set-up page gets the instrument";
    EXPECT_FALSE(firing()) << "step 2";

    struct Move {
        bool next;
        int16_t step;
        bool fires;
        bool instrument;
    };
    // Starts from the set-up page. Next on the last page stays there, still firing. Of the four
    // pages only set-up is silent, and only set-up and the last page get the instrument.
    const Move moves[] = {
        {true, nsLocation, true, false}, {true, nsSviw, true, false},   {true, nsInsp, true, true},
        {true, nsInsp, true, true},      {false, nsSviw, true, false},  {false, nsLocation, true, false},
        {false, nsSetup, false, true},   {true, nsLocation, true, false}, {false, nsSetup, false, true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(m.next ? "Next" : "Back").arg(m.step).toStdString());
        m.next ? next() : backStep();
        EXPECT_EQ(back().step(), m.step);
        EXPECT_EQ(standIn().step, m.step);
        EXPECT_EQ(standIn().hadInstrument, m.instrument);
        EXPECT_TRUE(standIn().hadNotifier);
        // Called once for each move, so it judges by what that move logged on top of the state
        // before.
        EXPECT_EQ(firing(), m.fires);
    }

    // Back from the set-up page: the panel again, with this window's sink and the host's hot keys.
    backStep();
    EXPECT_EQ(back().step(), nsPanel);
    EXPECT_EQ(back().currentForm(), nullptr);
    // Read directly from the log, and before firing() below, which empties it.
    EXPECT_TRUE(recordingInstrument().log.contains(QStringLiteral("NotifyObject set")));
    EXPECT_EQ(recordingInstrument().hotKeyManager.get(), inspector->HKMan().get());
    EXPECT_TRUE(firing());
    backStep();
    next();
    EXPECT_EQ(back().step(), nsPanel) << "neither Next nor Back moves the panel";
    answer(7);
    EXPECT_EQ(back().step(), nsPanel) << "another notification does nothing";

    answer(101);
    EXPECT_EQ(back().step(), nsSetup);
    // The panel is hidden and both links to it are cleared before the set-up page loads.
    EXPECT_EQ(lines({"HidePRWindow", "HotKeyManager", "NotifyObject", "Fire", "load"}),
              (QStringList{"HidePRWindow", "HotKeyManager Nothing", "NotifyObject Nothing", "load 2"}))
        << "hiding the panel stops firing: no Fire of its own";
    // The same 100 would end the module if the panel were up.
    back().myNotify_Notification(100);
    EXPECT_EQ(back().step(), nsSetup) << "while a page is up the panel's answers do nothing";
    EXPECT_EQ(host.ended, 0);
}

TEST_F(FloorMapWizard, ThePanelsCloseRequestEndsTheModule)
{
    start();
    // This extra reference keeps the instrument alive once the form has released its own, so its
    // log can still be read.
    com::Ref<dravik36::_Instrument> held = back().instrument();
    auto& instrument = recordingInstrument();
    instrument.log.clear();
    const size_t mark = bus->accesses().size();
    answer(100);
    // Firing is switched off twice, right after the panel is hidden and again once hot keys and
    // sink are detached.
    EXPECT_EQ(instrument.log,
              (QStringList{"HidePRWindow", "Fire 0", "HotKeyManager Nothing", "NotifyObject Nothing", "Fire 0"}));
    EXPECT_TRUE(noiseZeroSince(mark));
    EXPECT_FALSE(back().instrument()) << "released";
    EXPECT_TRUE(back().isLoaded());
    EXPECT_EQ(host.ended, 0);
    // The unload waits on a timer: at 19 the form is still loaded, at 20 the host is told of the
    // end.
    forms::test::advance(19);
    EXPECT_TRUE(back().isLoaded());
    forms::test::advance(1);
    EXPECT_EQ(host.ended, 1);
    // Qt carries out a deferred delete only when its event is delivered, and no event loop runs
    // here to do that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runningWizard(), nullptr) << "unloaded and gone";
    forms::test::advance(100);
    EXPECT_EQ(host.ended, 1) << "once";
}

TEST_F(FloorMapWizard, ExitFromTheOnLineWindowStopsFiringBeforeItUnloads)
{
    start();
    answer(101);
    // Three steps: from set-up through nsLocation and nsSviw to nsInsp.
    next();
    next();
    next();
    ASSERT_EQ(back().step(), nsInsp);
    com::Ref<dravik36::_Instrument> held = back().instrument();
    auto& instrument = recordingInstrument();
    // Puts the page's unload into the instrument's log, so that its place after "Fire 0" can be
    // checked.
    events.atUnload = [&](int16_t) { instrument.log << QStringLiteral("unload"); };
    instrument.log.clear();
    const size_t mark = bus->accesses().size();
    press(QStringLiteral("CmdButton4"));
    // No panel is up at this step, so there is nothing to hide or detach, unlike with the close
    // request.
    EXPECT_EQ(instrument.log, (QStringList{"Fire 0", "unload"}));
    EXPECT_TRUE(noiseZeroSince(mark));
    EXPECT_TRUE(loadedPages().isEmpty());
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.ended, 1);
}

} // namespace
} // namespace nerrin06
