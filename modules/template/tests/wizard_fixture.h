#pragma once
// What the wizard's tests share: the real instrument and widget libraries
// registered as a host finds them, the simulated boards with their port log,
// the host's hot-key manager and notifier, and stand-in pages for the steps
// whose pages are not part of these tests, supplied through the page factory.
#include "moduleclass.h"
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "fakes.h"
#include "frmback.h"
#include "inspector.h"
#include "pagefactory.h"
#include "wizardpage.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/chimet/interface/chimet.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/setup.h>
#include <testsupport/firing.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace tmpl::test {

class RecordingInstrument;

// Registers every component library the wizard and the instrument's windows
// place, from the folder they were built into.
inline bool registerComponentLibraries()
{
    static const bool ok = testsupport::registerLibraries(testsupport::libraryFolder(),
                                                          {"Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                           "Kestle35", "Brantle06", "Hollin", "Chimet"})
                               .empty();
    return ok;
}

// What the stand-in pages saw.
struct PageEvents {
    QStringList log; // "load 4", "attach 4", "unload 4", ...
    std::function<void(int16_t step)> atLoad;
    std::function<void(int16_t step)> atAttach;
    std::function<void(int16_t step)> atUnload;
    int made = 0;
    // The inspection-data step gets a stand-in too (to watch its load).
    bool standInInspData = false;
};

// A step page with the standard buttons of the later steps: Next
// CmdButton2, Back CmdButton3, Exit CmdButton4.
class StandInPage : public WizardPage {
    Q_OBJECT

public:
    StandInPage(Module& module, int16_t step, PageEvents& events) : WizardPage(module), step(step), events(events)
    {
        ++events.made;
    }
    void AttachInspector(Inspector& TheInspector) override
    {
        hadInstrument = bool(m_dravik);
        hadNotifier = bool(m_appNotifier);
        events.log << QStringLiteral("attach %1").arg(step);
        if (events.atAttach)
            events.atAttach(step);
        WizardPage::AttachInspector(TheInspector);
    }

    const int16_t step;
    PageEvents& events;
    bool hadInstrument = false;
    bool hadNotifier = false;
    int visits = 0;

public slots:
    void CmdButton2_Click() { m_appNotifier->DoNextStep(); }
    void CmdButton3_Click() { m_appNotifier->DoBackStep(); }
    void CmdButton4_Click() { m_appNotifier->DoExitApp(); }

protected:
    void design() override
    {
        designPage(QStringLiteral("Step %1").arg(step), 6000, 3000);
        setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
        placeCmdButton(QStringLiteral("CmdButton2"), 4500, 2000, 1200, 500);
        placeCmdButton(QStringLiteral("CmdButton3"), 200, 2000, 1200, 500);
        placeCmdButton(QStringLiteral("CmdButton4"), 2300, 2000, 1200, 500);
        addKeyButtons(1000, 3500);
        addDeferralTimer(QStringLiteral("Timer1"));
    }
    void Form_Load() override
    {
        ++visits;
        events.log << QStringLiteral("load %1").arg(step);
        if (events.atLoad)
            events.atLoad(step);
        WizardPage::Form_Load();
    }
    void WriteBack() override
    {
        events.log << QStringLiteral("unload %1").arg(step);
        if (events.atUnload)
            events.atUnload(step);
    }
};

// The template's pages for the first two steps, stand-ins for the others
// (and none for a step listed in `missing`).
class StandInFactory : public PageFactory {
public:
    StandInFactory(Module& module, PageEvents& events, QList<int16_t> missing = {}, bool keep = true)
        : PageFactory(module), events_(events), missing_(std::move(missing)), keep_(keep)
    {
    }
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (missing_.contains(step))
            return nullptr;
        if ((step >= wsProbe && step <= wsInsp) || (step == wsInspData && events_.standInInspData))
            return std::make_unique<StandInPage>(module(), step, events_);
        return PageFactory::createPage(step);
    }
    bool keepsPageState(int16_t step) const override { return keep_ || step < wsProbe; }

private:
    PageEvents& events_;
    QList<int16_t> missing_;
    bool keep_;
};

using testsupport::firingSwitches;

class WizardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(registerComponentLibraries());
    }

    WizardTest()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        thisModule().showWizard = ShowWizard;
        useFactory();
        bus->startMemoryLog();
        hotKeys = com::createInstance<chimet::_HotKeySource>(chimet::CLSID_HotKeySource);
    }

    ~WizardTest() override
    {
        closeWizard();
        thisModule().makePageFactory = nullptr;
        inspector.reset();
        thisModule().resetContext();
    }

    void useFactory(QList<int16_t> missing = {}, bool keep = true)
    {
        thisModule().makePageFactory = [this, missing, keep](Module& m) {
            return std::make_unique<StandInFactory>(m, events, missing, keep);
        };
    }

    // A new Inspector as the host makes it, started; the first page opens
    // 100 ms later.
    void start(bool waitForFirstPage = true)
    {
        inspector = com::make<Inspector>();
        inspector->setExNotifier(com::objectHandle(&host));
        inspector->setHKMan(hotKeys);
        inspector->Start();
        if (waitForFirstPage)
            forms::test::advance(100);
    }

    // Ends a wizard a test left running, as the module would.
    void closeWizard()
    {
        if (frmBack* b = runningWizard()) {
            if (b->isLoaded())
                b->Unload();
            delete b;
        }
        forms::UnloadForms();
        QCoreApplication::processEvents();
    }

    frmBack& back()
    {
        frmBack* b = runningWizard();
        EXPECT_NE(b, nullptr);
        return *b;
    }

    static QList<WizardPage*> loadedPages()
    {
        QList<WizardPage*> out;
        for (forms::Form* f : forms::Forms())
            if (auto* p = qobject_cast<WizardPage*>(f); p && p->isLoaded())
                out << p;
        return out;
    }

    // The instrument's large window while it is open.
    static forms::Form* largeWindow()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->controlNamed(QStringLiteral("CmdTbs")) && f->controlNamed(QStringLiteral("CmdExit")))
                return f;
        return nullptr;
    }

    // The large window's Close button and its special button.
    static void pressLargeWindowButton(const char* name)
    {
        forms::Form* panel = largeWindow();
        ASSERT_NE(panel, nullptr) << "the large window is open";
        auto* button = qobject_cast<forms::CommandButton*>(panel->controlNamed(QString::fromLatin1(name)));
        ASSERT_NE(button, nullptr);
        button->click();
        QCoreApplication::processEvents();
    }

    // The current page, expected to be a P.
    template <class P = WizardPage>
    P& page()
    {
        auto* p = qobject_cast<P*>(back().currentForm());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The current page's Next or Back, as its button does.
    void next() { back().notifier()->DoNextStep(); }
    void backStep() { back().notifier()->DoBackStep(); }
    // The wizard's instrument, where the test registered the recording
    // stand-in as the instrument's class, and that instrument answering.
    RecordingInstrument& recordingInstrument();
    // Its log of calls.
    QStringList& instrumentLog();
    void answer(int16_t code);

    // The values written to a board port since the mark (an index into the log).
    std::vector<int> portWrites(uint16_t port, size_t from)
    {
        std::vector<int> out;
        const std::vector<ports::Access> log = bus->accesses();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].direction == ports::Direction::Out && log[i].port == port)
                out.push_back(log[i].value);
        return out;
    }
    bool noiseZeroSince(size_t from)
    {
        const std::vector<int> w = portWrites(0x234, from);
        return std::find(w.begin(), w.end(), 0) != w.end();
    }

    // Presses the named button of the current page.
    void press(const QString& button)
    {
        WizardPage* page = back().currentForm();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->runClick(button)) << button.toStdString();
    }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    com::Ref<chimet::_HotKeySource> hotKeys;
    FakeNotifier host;
    com::Ref<Inspector> inspector;
    PageEvents events;
};

// Answers every box with OK and presses F8 while the box is up.
class PressingWhileShown : public forms::MessageResponder {
public:
    explicit PressingWhileShown(com::Ref<chimet::_HotKeySource> keys) : keys_(std::move(keys)) {}
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        shown.push_back(request);
        keys_->Press(8);
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }

    std::vector<forms::MessageBoxRequest> shown;

private:
    com::Ref<chimet::_HotKeySource> keys_;
};

// A module's own pages for the first two steps, stand-ins from the probe step
// to `last`.
template <class ModulePages>
class ModulePagesAndStandIns : public PageFactory {
public:
    ModulePagesAndStandIns(Module& module, PageEvents& events, int16_t last)
        : PageFactory(module), events_(events), last_(last)
    {
    }
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (step >= wsProbe && step <= last_)
            return std::make_unique<StandInPage>(module(), step, events_);
        return ModulePages(module()).createPage(step);
    }

private:
    PageEvents& events_;
    int16_t last_;
};

// The wizard of a module whose object and inspection data pages are its own
// (Obj, InspData) and whose later pages are stand-ins: walking to a step, the
// page loaded, the instrument's Fire calls, and a table of Next and Back rows.
template <class Obj, class InspData>
class ModuleWizardTest : public WizardTest {
protected:
    // From the start to the page of the step; `special` opens the probe page
    // from the large window.
    void walkTo(int16_t step, const std::function<void()>& special)
    {
        if (step >= wsInspData)
            next();
        if (step >= wsProbe) {
            next();
            special();
        }
        for (int16_t s = wsProbe; s < step; ++s)
            next();
        ASSERT_EQ(back().step(), step);
    }
    void walkTo(int16_t step)
    {
        walkTo(step, [this] { answer(101); });
    }
    QStringList fires()
    {
        QStringList out;
        for (const QString& line : instrumentLog())
            if (line.startsWith(u"Fire"))
                out << line;
        return out;
    }
    // The step of the page loaded now (0: none).
    int16_t loadedStep()
    {
        const QList<WizardPage*> pages = loadedPages();
        EXPECT_LE(pages.size(), 1) << "never two pages";
        if (pages.isEmpty())
            return 0;
        if (auto* s = qobject_cast<StandInPage*>(pages[0]))
            return s->step;
        if (qobject_cast<Obj*>(pages[0]))
            return wsObject;
        if (qobject_cast<InspData*>(pages[0]))
            return wsInspData;
        return -1;
    }

    struct StepRow {
        enum Event { Next, Back };
        int16_t from;
        Event event;
        int16_t step;   // the step number after it
        int16_t loaded; // the page loaded after it (0: the large window)
        QStringList fires;
    };
    // Each row from a fresh start: walked to its step, Next or Back pressed,
    // then the step, the page loaded and the Fire calls it made; a page that
    // stays is the same page. `more` checks what the module adds to a row.
    void walkStepRows(std::initializer_list<StepRow> rows, const std::function<void(const StepRow&)>& more = {})
    {
        for (const StepRow& row : rows) {
            SCOPED_TRACE(QStringLiteral("%1 from %2")
                             .arg(row.event == StepRow::Next ? "Next" : "Back")
                             .arg(row.from)
                             .toStdString());
            start();
            walkTo(row.from);
            WizardPage* before = back().currentForm();
            instrumentLog().clear();
            if (row.event == StepRow::Next)
                next();
            else
                backStep();
            EXPECT_EQ(back().step(), row.step);
            EXPECT_EQ(loadedStep(), row.loaded);
            EXPECT_EQ(fires(), row.fires);
            if (row.step == row.from && row.loaded == row.from) {
                EXPECT_EQ(back().currentForm(), before) << "nothing happens";
            }
            if (more)
                more(row);
            closeWizard();
        }
    }
};

} // namespace tmpl::test
