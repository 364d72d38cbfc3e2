// The planar wizard on the simulated boards: the module's controller and
// pages, every row of both step tables with the firing the digitizer's timer
// shows, the large window's answers without an extra Fire, Exit from every
// step, a later resize and the special button's capital I.
#include "frmback_golith.h"
#include "golith06.h"
#include "inspdataform_golith.h"
#include "inspform_golith.h"
#include "module_golith.h"
#include "monitors_golith.h"
#include "pagefactory_golith.h"
#include "probeform_golith.h"
#include "recordinginstrument.h"
#include "setupform_golith.h"
#include "sviwform_golith.h"
#include "wizard_fixture.h"

#include <objform.h>

#include <forms/screen.h>

#include <algorithm>

namespace golith06 {
namespace {

using namespace tmpl;
using tmpl::test::StandInPage;

// Fixture that drives the shared module object through this module's own wizard. Because the page
// factory comes from a lambda, every page a test loads can be reported through events, which the
// tests hook with atLoad and atUnload.
class PlanarWizard : public test::ModuleWizardTest<ObjForm, golith06::InspDataForm> {
protected:
    PlanarWizard()
    {
        thisModule().showWizard = golith06::ShowWizard;
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<test::ModulePagesAndStandIns<golith06::PageFactory>>(m, events, wsInsp);
        };
    }
    // The lambda set in the constructor holds this fixture's address, so the plain factory has to
    // be back in place before the fixture is gone.
    ~PlanarWizard() override { thisModule().makePageFactory = MakePageFactory; }

    // The switches of firing since the mark (a run of equal ones counts once).
    QStringList firingSince(size_t& mark)
    {
        // Reads the log from mark to its end and then moves mark to that end, so successive calls
        // cover stretches that neither overlap nor leave a gap. The mark must come from the same
        // log and not lie beyond its size. A run of on, on, off comes back as on, off.
        const std::vector<ports::Access> log = bus->accesses();
        QStringList switches = testsupport::firingSwitches({log.begin() + qsizetype(mark), log.end()});
        mark = log.size();
        switches.erase(std::unique(switches.begin(), switches.end()), switches.end());
        return switches;
    }
};

TEST_F(PlanarWizard, TheModulesControllerAndPages)
{
    // A newly built module is used because the fixture has replaced the page factory of the shared
    // one.
    Golith06Module fresh;
    using Show = void (*)(tmpl::Inspector&);
    // target() gives null unless the stored callable has exactly the type Show, so this assertion
    // also guards the dereference on the next line.
    ASSERT_NE(fresh.showWizard.target<Show>(), nullptr);
    EXPECT_EQ(*fresh.showWizard.target<Show>(), &golith06::ShowWizard);
    ASSERT_TRUE(fresh.makePageFactory);
    const std::unique_ptr<tmpl::PageFactory> factory = fresh.makePageFactory(fresh);
    // The shared pointer owns the new page and lives to the end of the full expression, which
    // keeps the raw pointer valid for the cast in each check.
    auto made = [&](int16_t step) { return std::shared_ptr<WizardPage>(factory->createPage(step)); };
    EXPECT_NE(qobject_cast<ObjForm*>(made(wsObject).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::InspDataForm*>(made(wsInspData).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::ProbeForm*>(made(wsProbe).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::SetupForm*>(made(wsSetup).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::CouplingForm*>(made(wsCoupling).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::LocationForm*>(made(wsLocation).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::SviwForm*>(made(wsSviw).get()), nullptr);
    EXPECT_NE(qobject_cast<golith06::InspForm*>(made(wsInsp).get()), nullptr);
    // Step 3 has no page: between the inspection data and the probe page the walk meets the
    // instrument's large window instead.
    EXPECT_EQ(made(3), nullptr);

    start();
    auto* controller = qobject_cast<golith06::frmBack*>(runningWizard());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->instrument()->RegKeyName(), QStringLiteral("Planar\\Korin3-5"));
    EXPECT_TRUE(bool(controller->instrument()->DGSEnabled()));
    EXPECT_FALSE(bool(controller->instrument()->ShowLangButton()));

    // The capital I the whole 15 pixels high: bars of 7 and 5 pixels, a stem of 3.
    const QImage pic = controller->instrument()->SpecialPic()->image();
    ASSERT_EQ(pic.size(), QSize(15, 15));
    // Counts the navy pixels of a row wherever they stand, so the widths below do not prove that a
    // bar is unbroken or centred.
    auto navyRun = [&](int y) {
        int n = 0;
        for (int x = 0; x < 15; ++x)
            n += pic.pixelColor(x, y) == QColor(0, 0, 128);
        return n;
    };
    // Two rows for the upper bar, eleven for the stem and two for the lower bar make up the 15
    // rows.
    const int widths[15] = {7, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5, 7};
    for (int y = 0; y < 15; ++y)
        EXPECT_EQ(navyRun(y), widths[y]) << "row " << y;
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(192, 192, 192));
    EXPECT_EQ(pic.pixelColor(7, 7), QColor(0, 0, 128));

    using H = WizardPage::InstrumentHandOver;
    // The loop runs over the numbers between the two steps, so it also covers step 3, which is
    // expected to hand over nothing.
    for (int16_t step = wsObject; step <= wsInsp; ++step) {
        const H expected = step == wsProbe || step == wsSetup ? H::BeforeNotifier
                           : step == wsInsp                   ? H::AfterNotifier
                                                              : H::None;
        EXPECT_EQ(controller->InstrumentHandOverOf(step), expected) << step;
    }
}

// Forward through the large window and back again: the page, the step and
// the firing switched on the way.
TEST_F(PlanarWizard, EveryRowOfTheNextAndBackTables)
{
    start();
    // Taken after start(), so that accesses made while the wizard opens are not charged to the
    // first row.
    size_t mark = bus->accesses().size();
    struct Row {
        const char* what;
        std::function<void()> act;
        int16_t page; // 0: the large window
        int16_t step;
        // An empty list demands that nothing was switched. No value at all means the switches are
        // not compared, and only the final state in firingAfter counts.
        std::optional<QStringList> firing;
        bool firingAfter;
    };
    const QStringList none, on{QStringLiteral("on")}, off{QStringLiteral("off")};
    // The rows form one walk in which each starts where the one before ended, so a row cannot be
    // moved or dropped alone. On the large window's rows the step keeps its old value: after "next
    // 2" it is still wsInspData, after "back 4" still wsProbe.
    const std::vector<Row> rows{
        {"back on the first page", [&] { backStep(); }, wsObject, wsObject, none, false},
        {"next 1", [&] { next(); }, wsInspData, wsInspData, none, false},
        {"next 2", [&] { next(); }, 0, wsInspData, on, true},
        {"special button", [&] { pressLargeWindowButton("CmdTbs"); }, wsProbe, wsProbe, std::nullopt, false},
        {"next 4", [&] { next(); }, wsSetup, wsSetup, none, false},
        {"next 5", [&] { next(); }, wsCoupling, wsCoupling, on, true},
        {"next 6", [&] { next(); }, wsLocation, wsLocation, none, true},
        {"next 7", [&] { next(); }, wsSviw, wsSviw, none, true},
        {"next 8", [&] { next(); }, wsInsp, wsInsp, none, true},
        {"next 9", [&] { next(); }, wsInsp, wsInsp, none, true},
        {"back 9", [&] { backStep(); }, wsSviw, wsSviw, none, true},
        {"back 8", [&] { backStep(); }, wsLocation, wsLocation, none, true},
        {"back 7", [&] { backStep(); }, wsCoupling, wsCoupling, none, true},
        {"back 6", [&] { backStep(); }, wsSetup, wsSetup, off, false},
        {"back 5", [&] { backStep(); }, wsProbe, wsProbe, none, false},
        {"back 4", [&] { backStep(); }, 0, wsProbe, on, true},
        {"close", [&] { pressLargeWindowButton("CmdExit"); }, wsInspData, wsInspData, std::nullopt, false},
        {"back 2", [&] { backStep(); }, wsObject, wsObject, none, false},
    };
    // Carried from row to row: a row without a switch keeps the last state, as "next 6" stays true
    // after the "on" of "next 5".
    bool firingNow = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(loadedStep(), row.page);
        EXPECT_EQ(back().step(), row.step);
        EXPECT_EQ(largeWindow() != nullptr, row.page == 0);
        const QStringList switches = firingSince(mark);
        if (row.firing) {
            EXPECT_EQ(switches, *row.firing);
        }
        if (!switches.isEmpty())
            firingNow = switches.last() == u"on";
        EXPECT_EQ(firingNow, row.firingAfter);
    }
}

TEST_F(PlanarWizard, FiringSwitchesBeforeTheCouplingOrSetUpPageLoads)
{
    start();
    next();
    next();
    pressLargeWindowButton("CmdTbs");
    next();
    ASSERT_EQ(back().step(), wsSetup);
    // Marked on the set-up page, so the firing switched around the large window earlier in the
    // walk is left out.
    size_t mark = bus->accesses().size();
    QStringList atLoad;
    // Runs at the moment a page loads. Since firingSince moves the mark on, the load after Back
    // sees only "off" and not the earlier "on" again.
    events.atLoad = [&](int16_t) { atLoad = firingSince(mark); };
    next();
    EXPECT_EQ(atLoad, QStringList{QStringLiteral("on")}) << "firing on before the coupling monitor loads";
    backStep();
    EXPECT_EQ(atLoad, QStringList{QStringLiteral("off")}) << "and off before the set-up page loads";
    // The hook refers to local variables of this test and must not outlive them.
    events.atLoad = nullptr;
}

// From either opener Close returns to the inspection data (under the
// hourglass) and the special button goes on to the probe page; neither calls Fire.
TEST_F(PlanarWizard, TheLargeWindowsAnswersLeaveFiringToTheInstrument)
{
    const com::ClassEntry recording{dravik36::CLSID_Instrument, dravik36::kInstrumentProgId, "",
                                    com::Threading::Apartment, "Instrument",
                                    &com::creator<test::RecordingInstrument>, {}};
    // Stays in scope for all four runs, two openers times two answers, so that each start() finds
    // the recording class under the instrument's class id.
    com::ClassRegistration instrument(recording);
    test::FakePRNotifyClass notifyClass;
    for (const bool fromProbe : {false, true}) {
        for (const int16_t code : {int16_t(100), int16_t(101)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(code).arg(fromProbe ? "from the probe page" : "from step 2")
                             .toStdString());
            start();
            next();
            next();
            // Answer 101 leads to the probe page, and Back from there opens the large window a
            // second time, now with the probe step as its opener.
            if (fromProbe) {
                answer(101);
                backStep();
            }
            ASSERT_EQ(loadedStep(), 0);
            EXPECT_EQ(back().step(), fromProbe ? wsProbe : wsInspData) << "the step stays while the window shows";
            // Cleared once the window is open, so the log holds only what the answer itself
            // causes.
            recordingInstrument().log.clear();
            // Stays at -1 if no page loads, which the comparison with the default pointer would
            // then reveal.
            int pointerAtLoad = -1;
            events.atLoad = [&](int16_t) { pointerAtLoad = forms::Screen.MousePointer(); };
            answer(code);
            const int16_t expected = code == 100 ? wsInspData : wsProbe;
            EXPECT_EQ(back().step(), expected);
            EXPECT_EQ(loadedStep(), expected);
            const QStringList log = recordingInstrument().log;
            EXPECT_TRUE(log.contains(QStringLiteral("HidePRWindow")));
            EXPECT_TRUE(log.contains(QStringLiteral("NotifyObject Nothing")));
            // The filter matches part of an entry, so a call logged with its arguments is found as
            // well.
            EXPECT_TRUE(log.filter(u"Fire").isEmpty()) << log.join(u", ").toStdString();
            if (code == 101) {
                EXPECT_EQ(pointerAtLoad, forms::vbDefault) << "the stand-in loads after the pointer";
            }
            EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
            events.atLoad = nullptr;
            closeWizard();
        }
    }
}

TEST_F(PlanarWizard, ExitFromEveryStepStopsEverythingAndEndsTheModuleOnce)
{
    for (int16_t step : {wsObject, wsInspData, wsProbe, wsSetup, wsCoupling, wsLocation, wsSviw, wsInsp}) {
        SCOPED_TRACE(step);
        // The host's count is reset for each step, as the same host serves all eight runs.
        host.ended = 0;
        start();
        walkTo(step, [] { pressLargeWindowButton("CmdTbs"); });
        // A name that differs per step, so a value saved by an earlier run cannot satisfy the
        // check on the registry.
        inspector->ProbeName()->setValue(QStringLiteral("J-%1").arg(step));
        size_t mark = bus->accesses().size();
        bool noiseZero = false;
        QStringList firingAtUnload;
        QString savedAtUnload = QStringLiteral("-");
        // Takes its readings while the page is being unloaded, which is what shows the order:
        // noise and firing are off by then, but the parameters are not yet saved.
        events.atUnload = [&](int16_t) {
            noiseZero = noiseZeroSince(mark);
            // A copy, because firingSince would move the mark and the noise check after the exit
            // still needs the old one.
            size_t m = mark;
            firingAtUnload = firingSince(m);
            savedAtUnload = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Planar").readString(u"ProbeName").value_or(QString());
        };
        back().notifier()->DoExitApp();
        if (step >= wsProbe) {
            EXPECT_TRUE(noiseZero) << "noise 0 before the page unloads";
            EXPECT_TRUE(firingAtUnload.isEmpty() || firingAtUnload.last() == u"off") << "firing off first";
            if (step >= wsCoupling) {
                EXPECT_FALSE(firingAtUnload.isEmpty()) << "a firing page stops it";
            }
            EXPECT_NE(savedAtUnload, QStringLiteral("J-%1").arg(step)) << "not saved before the module closes";
        }
        EXPECT_TRUE(noiseZeroSince(mark));
        EXPECT_TRUE(loadedPages().isEmpty());
        EXPECT_FALSE(back().instrument());
        // The end of the module is deferred: nothing is reported until the simulated clock has
        // advanced.
        EXPECT_EQ(host.ended, 0);
        forms::test::advance(20);
        EXPECT_EQ(host.ended, 1);
        EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Planar").readString(u"ProbeName"),
                  QStringLiteral("J-%1").arg(step));
        // More time passes to show that the deferred end does not come a second time.
        forms::test::advance(100);
        EXPECT_EQ(host.ended, 1) << "once";
        events.atUnload = nullptr;
        closeWizard();
    }
}

TEST_F(PlanarWizard, ALaterResizeOpensNothing)
{
    start();
    next();
    ASSERT_EQ(loadedStep(), wsInspData);
    back().setWindowState(forms::vbNormal);
    back().Move(0, 0, 6000, 4000);
    back().setWindowState(forms::vbMaximized);
    // Pending events and then 300 on the simulated clock give work put off by the resize its
    // chance to run before the page is checked.
    QCoreApplication::processEvents();
    forms::test::advance(300);
    EXPECT_EQ(loadedStep(), wsInspData);
    EXPECT_EQ(back().step(), wsInspData);
}

} // namespace
} // namespace golith06
