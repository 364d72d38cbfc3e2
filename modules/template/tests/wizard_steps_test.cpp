// The wizard controller on the simulated boards with the real instrument:
// the start, every row of the Next and Back tables with the firing they
// switch, the instrument's large window and its two answers, the end of the
// module, and a module's page factory.
#include "wizard_fixture.h"

#include "module1.h"
#include "objform.h"
#include "inspdataform.h"

#include <forms/screen.h>
#include <instrument/interface/dravik36.h>

#include <QRegularExpression>
#include <algorithm>

namespace tmpl::test {
namespace {

using T = frmBack::Transition;

class WizardSteps : public WizardTest {
protected:
    // The page now loaded: its step (1 and 2 for the template's pages), 0
    // for none; and that never two pages are loaded.
    int16_t loadedStep()
    {
        const QList<WizardPage*> pages = loadedPages();
        EXPECT_LE(pages.size(), 1) << "never two pages loaded";
        if (pages.isEmpty())
            return 0;
        if (qobject_cast<ObjForm*>(pages[0]))
            return wsObject;
        if (qobject_cast<InspDataForm*>(pages[0]))
            return wsInspData;
        if (auto* s = qobject_cast<StandInPage*>(pages[0]))
            return s->step;
        return -1;
    }
    QStringList firingSince(size_t& mark)
    {
        const std::vector<ports::Access> log = bus->accesses();
        const std::vector<ports::Access> fresh(log.begin() + qsizetype(mark), log.end());
        mark = log.size();
        return firingSwitches(fresh);
    }
};

TEST_F(WizardSteps, StartShowsTheBackgroundAndTheObjectPageOneTickLater)
{
    start(false);
    frmBack& b = back();
    EXPECT_TRUE(b.isLoaded());
    EXPECT_TRUE(b.Visible());
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(b.WindowState(), forms::vbMaximized);
    EXPECT_EQ(b.BackColor(), kPageBack);
    EXPECT_FALSE(b.ShowInTaskbar());
    EXPECT_FALSE(b.ControlBox());
    EXPECT_TRUE(b.KeptAtBottom());
    EXPECT_NE(thisModule().context().OldWindowProc, 0);
    ASSERT_TRUE(b.instrument());
    EXPECT_EQ(b.instrument()->InstrumentName(), QStringLiteral("Korin3-5")) << "the simulated boards answer";
    EXPECT_EQ(b.step(), wsObject);
    // The first page comes from the start timer, after Start has returned.
    EXPECT_EQ(loadedStep(), 0);
    forms::test::advance(99);
    EXPECT_EQ(loadedStep(), 0);
    forms::test::advance(1);
    EXPECT_EQ(loadedStep(), wsObject);
    EXPECT_TRUE(b.currentForm()->Visible());
    EXPECT_FALSE(b.startTimer()->Enabled());
}

TEST_F(WizardSteps, TheBackgroundPreparesTheInstrumentAtLoad)
{
    start();
    frmBack& b = back();
    EXPECT_EQ(b.instrument()->RegKeyName(), QStringLiteral("Quolan\\Korin3-5"));
    EXPECT_TRUE(bool(b.instrument()->DGSEnabled()));
    EXPECT_FALSE(bool(b.instrument()->ShowLangButton()));
    const QImage pic = b.instrument()->SpecialPic()->image();
    EXPECT_EQ(pic.size(), QSize(15, 15));
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(192, 192, 192));
    EXPECT_EQ(pic.pixelColor(7, 7), QColor(0, 0, 128));
    EXPECT_EQ(pic.pixelColor(6, 7), QColor(0, 0, 128));
    EXPECT_EQ(pic.pixelColor(5, 7), QColor(192, 192, 192)) << "the bar is three pixels wide";
    EXPECT_EQ(pic.pixelColor(4, 1), QColor(0, 0, 128)) << "the outer serif is seven pixels wide";
    EXPECT_EQ(pic.pixelColor(4, 2), QColor(192, 192, 192));
    EXPECT_EQ(pic.pixelColor(5, 2), QColor(0, 0, 128)) << "the inner serif five";
    EXPECT_EQ(b.controlNamed(QStringLiteral("IColScale1"))->Visible(), false);
}

TEST_F(WizardSteps, ALaterResizeOpensNoSecondObjectPage)
{
    start();
    ASSERT_EQ(loadedStep(), wsObject);
    next();
    ASSERT_EQ(loadedStep(), wsInspData);
    back().setWindowState(forms::vbNormal);
    back().Move(0, 0, 6000, 4000);
    back().setWindowState(forms::vbMaximized);
    QCoreApplication::processEvents();
    forms::test::advance(300);
    EXPECT_EQ(loadedStep(), wsInspData);
    EXPECT_EQ(back().step(), wsInspData);
}

// Every row of both tables, walked forward through the large window and back
// again: the page loaded, the step number and the firing switched on the way.
TEST_F(WizardSteps, EveryRowOfTheNextAndBackTables)
{
    start();
    size_t mark = bus->accesses().size();
    struct Row {
        const char* what;
        std::function<void()> act;
        int16_t page; // 0: no page (the large window)
        int16_t step;
        std::optional<QStringList> firing; // the switches of the repetition timer on the way
        bool firingAfter;
    };
    const QStringList none;
    const QStringList on{QStringLiteral("on")};
    const QStringList off{QStringLiteral("off")};
    bool firingNow = false;
    const std::vector<Row> rows{
        {"back on the first page", [&] { backStep(); }, wsObject, wsObject, none, false},
        {"next 1", [&] { next(); }, wsInspData, wsInspData, none, false},
        {"next 2", [&] { next(); }, 0, wsInspData, on, true},
        {"special button", [&] { pressLargeWindowButton("CmdTbs"); }, wsProbe, wsProbe, std::nullopt, false},
        {"next 4", [&] { next(); }, wsSetup, wsSetup, none, false},
        {"next 5", [&] { next(); }, wsCoupling, wsCoupling, on, true},
        {"next 6", [&] { next(); }, wsLocation, wsLocation, on, true},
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(loadedStep(), row.page);
        EXPECT_EQ(back().step(), row.step);
        EXPECT_EQ(back().currentForm() != nullptr, row.page != 0);
        EXPECT_EQ(largeWindow() != nullptr, row.page == 0);
        // The large window may load its timer more than once: a run of
        // equal switches counts as one.
        QStringList switches = firingSince(mark);
        switches.erase(std::unique(switches.begin(), switches.end()), switches.end());
        // Leaving the large window switches off (the window, the answer and
        // the closing each stop it); the other rows switch as the tables say.
        if (row.firing) {
            EXPECT_EQ(switches, *row.firing);
        }
        if (!switches.isEmpty())
            firingNow = switches.last() == u"on";
        EXPECT_EQ(firingNow, row.firingAfter);
    }
}

TEST_F(WizardSteps, PagesGetTheInstrumentWhereTheyDriveIt)
{
    start();
    next();
    next();
    pressLargeWindowButton("CmdTbs");
    for (int i = 0; i < 5; ++i)
        next();
    ASSERT_EQ(back().step(), wsInsp);
    for (int16_t s : {wsProbe, wsSetup, wsCoupling, wsLocation, wsSviw, wsInsp}) {
        auto* page = qobject_cast<StandInPage*>(back().pageOf(s));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->hadNotifier);
        EXPECT_EQ(page->hadInstrument, s == wsProbe || s == wsSetup || s == wsInsp) << s;
    }
    EXPECT_EQ(events.log.filter(QRegularExpression(QStringLiteral("^load"))).size(), 6);
    // Each page loads before it is attached and unloads before the next loads.
    EXPECT_EQ(events.log.mid(0, 6), (QStringList{"load 4", "attach 4", "unload 4", "load 5", "attach 5", "unload 5"}));
}

// Whichever step opened the large window, its Close returns to the
// inspection data and its special button goes on to the probe page.
TEST_F(WizardSteps, TheLargeWindowsAnswersDoNotDependOnWhereItOpened)
{
    struct Case {
        bool fromProbe;
        const char* button;
        int16_t step;
    };
    for (const Case c : {Case{false, "CmdExit", wsInspData}, Case{false, "CmdTbs", wsProbe},
                         Case{true, "CmdExit", wsInspData}, Case{true, "CmdTbs", wsProbe}}) {
        SCOPED_TRACE(std::string(c.fromProbe ? "from the probe page, " : "from the inspection data, ") + c.button);
        events = {};
        events.standInInspData = true;
        start();
        next();
        next();
        if (c.fromProbe) {
            pressLargeWindowButton("CmdTbs");
            backStep();
            ASSERT_EQ(back().step(), wsProbe);
        }
        // At the next page's load the window is gone and firing is off.
        bool panelAtLoad = true;
        QStringList firingAtLoad;
        int pointerAtLoad = -1;
        const size_t mark = bus->accesses().size();
        events.atLoad = [&](int16_t) {
            panelAtLoad = largeWindow() != nullptr;
            const std::vector<ports::Access> log = bus->accesses();
            firingAtLoad = firingSwitches({log.begin() + qsizetype(mark), log.end()});
            pointerAtLoad = forms::Screen.MousePointer();
        };
        pressLargeWindowButton(c.button);
        EXPECT_EQ(loadedStep(), c.step);
        EXPECT_EQ(back().step(), c.step);
        EXPECT_FALSE(panelAtLoad);
        ASSERT_FALSE(firingAtLoad.isEmpty());
        EXPECT_EQ(firingAtLoad.last(), QStringLiteral("off"));
        // Close is answered under the hourglass (the instrument shows its
        // own while the special button's answer runs).
        EXPECT_EQ(pointerAtLoad, forms::vbHourglass);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
        events.atLoad = nullptr;
        closeWizard();
    }
}

TEST_F(WizardSteps, OtherNotificationsAreIgnored)
{
    start();
    next();
    next();
    for (int16_t code : {102, 1000, 1001, 1002, 0})
        back().myNotify_Notification(code);
    EXPECT_NE(largeWindow(), nullptr);
    EXPECT_EQ(loadedPages().size(), 0);
    EXPECT_EQ(back().step(), wsInspData);
}

// Exit from a page that fires: noise 0 and firing off before the page
// unloads; the parameters saved and the host told only when the background
// unloads, 20 ms later.
TEST_F(WizardSteps, ExitStopsEverythingBeforeThePageAndClosesTheModuleLater)
{
    start();
    next();
    next();
    pressLargeWindowButton("CmdTbs");
    next();
    next();
    ASSERT_EQ(back().step(), wsCoupling);
    inspector->JobNo()->setValue(QStringLiteral("J-77"));
    size_t mark = bus->accesses().size();
    QStringList atUnload;
    bool noiseZero = false;
    events.atUnload = [&](int16_t) {
        const std::vector<ports::Access> log = bus->accesses();
        const std::vector<ports::Access> fresh(log.begin() + qsizetype(mark), log.end());
        for (const ports::Access& a : fresh)
            if (a.direction == ports::Direction::Out && a.port == 0x234 && a.value == 0)
                noiseZero = true;
        atUnload = firingSwitches(fresh);
        atUnload << (reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Quolan").readString(u"JobNo")
                         == u"J-77"
                         ? QStringLiteral("saved")
                         : QStringLiteral("not saved"));
    };
    press(QStringLiteral("CmdButton4"));
    EXPECT_TRUE(noiseZero) << "noise 0 written before the page unloads";
    EXPECT_EQ(atUnload, (QStringList{QStringLiteral("off"), QStringLiteral("not saved")}));
    EXPECT_EQ(loadedPages().size(), 0);
    EXPECT_FALSE(back().instrument());
    EXPECT_FALSE(back().KeptAtBottom());
    EXPECT_EQ(thisModule().context().OldWindowProc, 0);
    EXPECT_EQ(host.ended, 0);
    forms::test::advance(19);
    ASSERT_NE(runningWizard(), nullptr);
    EXPECT_TRUE(back().isLoaded());
    EXPECT_EQ(host.ended, 0);
    forms::test::advance(1);
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Quolan").readString(u"JobNo"),
              QStringLiteral("J-77"));
    forms::test::advance(100);
    EXPECT_EQ(host.ended, 1) << "the module ends once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runningWizard(), nullptr) << "the background window is gone";
}

// A step whose page the module does not have leaves the wizard where it is.
// The background closed on a page (by the host or the window manager): the
// page goes with it while the Inspector still stands, so that nothing is left
// to write through the Inspector once the host lets go of it.
TEST_F(WizardSteps, ClosingTheBackgroundUnloadsThePageWhateverTheStep)
{
    start();
    ASSERT_EQ(loadedStep(), wsObject);
    back().Unload();
    EXPECT_EQ(loadedStep(), 0);
    EXPECT_EQ(host.ended, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runningWizard(), nullptr) << "the background goes with its unload, not only after Exit";
    inspector.reset();
    forms::UnloadForms();
}

TEST_F(WizardSteps, AStepWithoutAPageLeavesTheCurrentOneOpen)
{
    useFactory({wsSetup});
    start();
    next();
    next();
    pressLargeWindowButton("CmdTbs");
    ASSERT_EQ(back().step(), wsProbe);
    next();
    EXPECT_EQ(back().step(), wsProbe);
    EXPECT_EQ(loadedStep(), wsProbe);
}

// The factory decides whether a page keeps its variables between visits.
TEST_F(WizardSteps, PageStateIsKeptAcrossVisitsOrStartsAfresh)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "afresh");
        events = {};
        useFactory({}, keep);
        start();
        next();
        next();
        pressLargeWindowButton("CmdTbs");
        next();
        backStep();
        next();
        auto* page = qobject_cast<StandInPage*>(back().currentForm());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->step, wsSetup);
        EXPECT_EQ(page->visits, keep ? 2 : 1);
        EXPECT_EQ(events.made, keep ? 2 : 4) << "afresh: the probe and the set-up page made twice";
        closeWizard();
    }
}

} // namespace
} // namespace tmpl::test
