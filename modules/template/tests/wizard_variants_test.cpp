// What a module varies in the wizard controller and the page base: the DGS
// switch at load, a controller's own first page, the noise at the end, firing
// switched after a page's load, the fallback of the focus cycle, buttons that
// act through the deferral timer, the Back and Exit texts and the object
// page's own table of boxes.
#include "wizard_fixture.h"
#include <module.h>

#include "objform.h"

#include <instrument/interface/dravik36.h>
#include <module1.h>

#include <QSignalSpy>

namespace tmpl::test {
namespace {

// A controller whose module varies it.
class VariedBack : public frmBack {
    Q_OBJECT

public:
    using frmBack::frmBack;
    // Read at the start timer's tick, so it has to be set before the wizard opens, as
    // startModule()'s setUp does.
    int16_t firstStep = 0;   // 0: the template's first page
    bool writesNoise = true;
    bool fireAfterLoad = false;

public slots:
    // With firstStep at 0 the base does everything. Otherwise the base is not called, so the
    // override keeps the timer's rules itself: a tick that finds the timer disabled opens nothing,
    // and the timer is disabled before OpenPage(), so a tick that comes while the page loads
    // cannot open a second one.
    void tmrStart_Timer() override
    {
        if (firstStep == 0)
            return frmBack::tmrStart_Timer();
        if (!tmrStart->Enabled())
            return;
        tmrStart->setEnabled(false);
        OpenPage(firstStep);
    }

protected:
    bool ExitWritesNoise() const override { return writesNoise; }
    // Replaces only the step out of the object page, going straight to wsInspData with
    // fireAfterLoad as the transition's last field. The steps out of the other pages come from the
    // base.
    std::optional<Transition> NextStepOf(int16_t step) const override
    {
        if (step == wsObject)
            return Transition{wsInspData, Transition::Target::Page, true, fireAfterLoad};
        return frmBack::NextStepOf(step);
    }
};

class WizardVariants : public WizardTest {
protected:
    ~WizardVariants() override
    {
        // The inspector belongs to the base fixture, which is destroyed after this class's own
        // members. It was made on *module, so it is released here, after the wizard is closed and
        // while the module still exists.
        closeWizard();
        inspector.reset();
    }
    // Starts a module of the identity with the controller set up by `setUp`.
    void startModule(const ModuleIdentity& id, std::function<void(VariedBack&)> setUp = {})
    {
        module = std::make_unique<Module>(id);
        module->makePageFactory = [this](Module& m) { return std::make_unique<StandInFactory>(m, events); };
        // The lambda keeps its own copy of setUp, as the wizard is shown only once startModule()
        // has gone on to Start(). setUp runs before OpenWizard(), so the variations are in place
        // when the first page is chosen.
        module->showWizard = [setUp](Inspector& in) {
            auto* b = new VariedBack(in.module());
            if (setUp)
                setUp(*b);
            OpenWizard(in, b);
        };
        inspector = com::make<Inspector>(*module);
        inspector->setExNotifier(com::objectHandle(&host));
        inspector->setHKMan(hotKeys);
        inspector->Start();
        // Moves the clock on so that the start timer's tick comes here: on return the first page
        // is open, and the tests can read step() or call next() without waiting.
        forms::test::advance(100);
    }
    ModuleIdentity varied() const
    {
        ModuleIdentity id = templateIdentity();
        id.word = QStringLiteral("Varied");
        return id;
    }
    std::unique_ptr<Module> module;
};

// Each pass changes both settings together: first both as in the template, then both off. DGS is
// checked after the start, the noise by what the bus sees at the exit.
TEST_F(WizardVariants, DgsModeAndTheNoiseAtTheEnd)
{
    struct Case {
        bool dgs;
        bool noise;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.dgs ? "the template's" : "varied");
        ModuleIdentity id = varied();
        id.dgsEnabled = c.dgs;
        startModule(id, [c](VariedBack& b) { b.writesNoise = c.noise; });
        EXPECT_EQ(bool(back().instrument()->DGSEnabled()), c.dgs);
        // Taken after the start, so that only what DoExitApp() sends counts and not the accesses
        // of the start.
        const size_t mark = bus->accesses().size();
        back().notifier()->DoExitApp();
        EXPECT_EQ(noiseZeroSince(mark), c.noise);
        forms::test::advance(20);
        // The next pass replaces `module`, on which this controller was built, so the wizard has
        // to be closed within the loop.
        closeWizard();
    }
}

TEST_F(WizardVariants, TheAnswersStopFiringAsTheIdentitySays)
{
    // Makes the protected StopsFiringOnAnswer() callable. No wizard is opened, as the answer is
    // asked of a controller built on the module alone.
    struct Peek : frmBack {
        using frmBack::frmBack;
        bool stops() const { return StopsFiringOnAnswer(); }
    };
    ModuleIdentity id = varied();
    Module plain(id);
    // Asked before the identity is changed below, so the template's value is what this module
    // answers with.
    EXPECT_TRUE(Peek(plain).stops());
    id.answerStopsFiring = false;
    Module longWeld(id);
    EXPECT_FALSE(Peek(longWeld).stops());
}

TEST_F(WizardVariants, AControllersOwnStartTimerIsReached)
{
    startModule(varied(), [](VariedBack& b) { b.firstStep = wsSetup; });
    EXPECT_EQ(back().step(), wsSetup);
    ASSERT_NE(qobject_cast<StandInPage*>(back().currentForm()), nullptr);
    EXPECT_FALSE(back().startTimer()->Enabled());
}

// Reads the bus log at two moments, during the load of wsInspData and after next() has returned.
// Where the switch shows up first tells whether firing was switched before or after the load.
TEST_F(WizardVariants, FiringBeforeOrAfterTheNewPageLoads)
{
    for (const bool after : {false, true}) {
        SCOPED_TRACE(after ? "after the load" : "before it");
        events = {};
        events.standInInspData = true;
        startModule(varied(), [after](VariedBack& b) { b.fireAfterLoad = after; });
        // The accesses of the start lie before this mark; both readings of the log begin here.
        const size_t mark = bus->accesses().size();
        QStringList atLoad;
        // The hook holds references to `mark` and `atLoad`, locals of this pass, which is why it
        // is removed again at the end of the pass.
        events.atLoad = [&](int16_t) {
            const std::vector<ports::Access> log = bus->accesses();
            atLoad = firingSwitches({log.begin() + qsizetype(mark), log.end()});
        };
        next();
        ASSERT_EQ(back().step(), wsInspData);
        const std::vector<ports::Access> log = bus->accesses();
        // With `after` false the switch is in the log when the page loads, so the list is not
        // empty. With `after` true it is still empty then.
        EXPECT_EQ(atLoad.isEmpty(), after);
        // In both cases the first switch since the mark is "on". value(0) gives an empty string
        // for an empty list, so a missing switch fails the comparison instead of reading out of
        // range.
        EXPECT_EQ(firingSwitches({log.begin() + qsizetype(mark), log.end()}).value(0), QStringLiteral("on"));
        events.atLoad = nullptr;
        closeWizard();
    }
}

// The object page with a box of the module's own: neither filled nor read.
const TextBoxRow kOwnBoxes[] = {
    {"JobNo", "Label1", 102, "Job No:", 165, 255, 2700, 330},
    {nullptr, "Label2", 0, "Own:", 165, 810, 2700, 330},
};

class OwnObjectFactory : public StandInFactory {
public:
    using StandInFactory::StandInFactory;
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (step == wsObject)
            return std::make_unique<ObjForm>(module(), kOwnBoxes);
        return StandInFactory::createPage(step);
    }
};

TEST_F(WizardVariants, TheObjectPageTakesTheModulesTable)
{
    thisModule().makePageFactory = [this](Module& m) { return std::make_unique<OwnObjectFactory>(m, events); };
    start(false);
    // Set before the start timer has opened the page, so that the box is filled with it at attach.
    inspector->JobNo()->setValue(QStringLiteral("J-9"));
    forms::test::advance(100);
    WizardPage& p = page<ObjForm>();
    auto text = [&](const char* box) {
        return vb::CStr(com::invoke(p.controlNamed(QString::fromLatin1(box)), u"Text", com::CallKind::Get));
    };
    EXPECT_EQ(text("EditBox1"), QStringLiteral("J-9"));
    // The second row has a null parameter, so FillControls() passes it over and the box stays
    // empty. Two rows make EditBox1 and EditBox2, and there is no third.
    EXPECT_EQ(text("EditBox2"), QString());
    EXPECT_EQ(p.controlNamed(QStringLiteral("EditBox3")), nullptr);
    const vb::Variant typed[] = {QStringLiteral("typed")};
    com::invoke(p.controlNamed(QStringLiteral("EditBox2")), u"Text", com::CallKind::Let, typed);
    const vb::Variant dateBefore = inspector->Date()->Value();
    // Leaving the page unloads it, which runs WriteBack(): the bound box gives J-9 back, while the
    // text typed into the own box must go nowhere.
    next();
    EXPECT_EQ(inspector->JobNo()->text(), QStringLiteral("J-9"));
    EXPECT_EQ(inspector->Date()->Value(), dateBefore) << "the own box reaches no parameter";
}

// A page whose buttons, fallback and texts vary: the stand-in page (Next
// CmdButton2, Back CmdButton3, Exit CmdButton4) with two options.
class VariedPage : public StandInPage {
    Q_OBJECT

public:
    VariedPage(Module& module, PageEvents& events) : StandInPage(module, wsSetup, events) {}
    std::optional<QString> fallback; // unset: the template's
    // Asked for while the buttons are placed, so it has to be set before open() loads the page.
    bool deferred = false;
    QString backText() const { return backCaption(); }
    QString exitText() const { return exitCaption(); }

protected:
    void design() override
    {
        StandInPage::design();
        // Option1 lies at top 200 and Option2 at 600. Option1 is left out of focusOrder(), which
        // gives the test a control outside the cycle.
        for (int i = 1; i <= 2; ++i) {
            auto* o = add<forms::OptionButton>(QStringLiteral("Option%1").arg(i));
            o->Move(2000, 200 + 400 * (i - 1), 1500, 300);
        }
    }
    QStringList focusOrder() const override
    {
        return {QStringLiteral("Option2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
    }
    // Unset and empty differ: unset asks the template, which takes the last of the order, while an
    // empty string is passed on and means that there is no fallback.
    QString focusFallback() const override { return fallback ? *fallback : WizardPage::focusFallback(); }
    bool buttonsDeferred() const override { return deferred; }
};

class VariedPages : public WizardTest {
protected:
    // The order matters: the hot-key manager is set before AttachInspector(), which connects to
    // it, and the page is loaded before that, so that its controls exist. The window is activated
    // and the events are run so that focus can really move.
    void open(VariedPage& p)
    {
        inspector = com::make<Inspector>();
        inspector->setHKMan(hotKeys);
        p.Load();
        p.m_appNotifier = notifier;
        p.AttachInspector(*inspector);
        p.Show();
        p.window()->activateWindow();
        QCoreApplication::processEvents();
    }
    static QString focused(VariedPage& p)
    {
        forms::Control* c = p.ActiveControl();
        return c ? c->Name() : QString();
    }
    // A mouse click on CmdButton<n> of the page.
    static void click(VariedPage& p, int button)
    {
        forms::test::click(*p.controlNamed(QStringLiteral("CmdButton%1").arg(button)));
    }

    com::Ref<MyNotifier> notifier = com::make<MyNotifier>();
};

TEST_F(VariedPages, HotKeySevenFromAControlOutsideTheOrder)
{
    struct Case {
        std::optional<QString> fallback;
        const char* lands;
    };
    const Case cases[] = {
        {std::nullopt, "CmdButton2"},                 // the last of the order
        {QStringLiteral("CmdButton3"), "CmdButton3"}, // named
        {QString(), "Option1"},                       // none: the focus stays
    };
    for (const Case& c : cases) {
        VariedPage p{thisModule(), events};
        p.fallback = c.fallback;
        open(p);
        // Option1 is not in the order, so MoveFocus() finds no place to go on from and has to use
        // the fallback.
        p.controlNamed(QStringLiteral("Option1"))->SetFocus();
        hotKeys->Press(hkFocus);
        EXPECT_EQ(focused(p), QString::fromLatin1(c.lands));
        p.Unload();
    }
}

// The three standard buttons are clicked in turn, each with its own spy. A click may only leave
// its action in pendingKey() and start the timer; the notifier hears of it at the tick.
TEST_F(VariedPages, DeferredButtonsActAtTheTimersTickBackAs999)
{
    QSignalSpy nexts(notifier.get(), &MyNotifier::NextStep);
    QSignalSpy backs(notifier.get(), &MyNotifier::BackStep);
    QSignalSpy exits(notifier.get(), &MyNotifier::ExitApp);
    VariedPage p{thisModule(), events};
    p.deferred = true;
    open(p);
    struct Case {
        int button; // CmdButton<n>
        int16_t pending;
        QSignalSpy* spy;
    };
    for (const Case& c : {Case{3, kDeferredBack, &backs}, Case{2, hkNext, &nexts}, Case{4, hkExit, &exits}}) {
        SCOPED_TRACE(c.button);
        const qsizetype before = c.spy->count();
        click(p, c.button);
        EXPECT_EQ(p.pendingKey(), c.pending);
        EXPECT_EQ(c.spy->count(), before) << "nothing happens before the tick";
        EXPECT_TRUE(p.deferralTimer()->Enabled());
        // The deferral timer's interval is 100, so this reaches exactly one tick.
        forms::test::advance(100);
        EXPECT_EQ(c.spy->count(), before + 1);
    }

    // Not deferred, a click acts at once.
    VariedPage plain{thisModule(), events};
    open(plain);
    click(plain, 3);
    // One Back came from the deferred page above and one from this click. pendingKey() is still 0,
    // as an undeferred click never passes through deferClick().
    EXPECT_EQ(backs.count(), 2);
    EXPECT_EQ(plain.pendingKey(), 0);
    plain.Unload();
    p.Unload();
}

TEST_F(VariedPages, BackAndExitTextsComeFromTheIdentity)
{
    ModuleIdentity id = templateIdentity();
    // The two text numbers are exchanged, so the words change places, but the key stays with the
    // button: Back keeps [ESC] and Exit keeps [4]. The captions can be read without loading the
    // page.
    id.backText = 333;
    id.exitText = 331;
    Module m(id);
    LoadLanguage(m);
    VariedPage swapped{m, events};
    EXPECT_EQ(swapped.backText(), QStringLiteral("Exit [ESC]"));
    EXPECT_EQ(swapped.exitText(), QStringLiteral("< Back [4]"));
    LoadLanguage(thisModule());
    VariedPage plain{thisModule(), events};
    EXPECT_EQ(plain.backText(), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(plain.exitText(), QStringLiteral("Exit [4]"));
}

} // namespace
} // namespace tmpl::test

#include "wizard_variants_test.moc"
