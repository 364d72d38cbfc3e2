// The probe location monitor with the simulated probe: the microphone base
// for the weld, the five set-up actions with the stage of every button after
// each, the two X2 checks, the live L window and X read-out in both units,
// a revisit with the weld position fixed, the hot keys and what leaving stores;
// and the three monitors in the running wizard.
#include "testsupport/buildfiles.h"
#include "couplingform.h"
#include "locationform.h"
#include "monitorfixture.h"
#include "sviwform.h"

#include <forms/timer.h>

namespace tmpl::test {
namespace {

// The fields follow the order in which stage() fills them: Confirm, Set Zero Line, X1, X2, Next,
// then whether the control measures and whether the live timer runs.
constexpr Stage kFresh{false, false, false, false, false, false, false};
constexpr Stage kBaseShown{true, false, false, false, false, false, false};
// From here on measuring and the timer stay on while the usable button moves along. Set Zero Line
// is usable only while the probe is inside the L window.
constexpr Stage kZeroAwaited{false, true, false, false, false, true, true};
constexpr Stage kX1Awaited{false, false, true, false, false, true, true};
constexpr Stage kX2Awaited{false, false, false, true, false, true, true};
constexpr Stage kFixed{false, false, false, false, true, true, true};
// A revisit with the weld position fixed, the probe inside the L window.
constexpr Stage kRevisit{false, true, false, false, true, true, true};

// Each test works the page as a user would: it moves the simulated probe, lets a live tick pass,
// presses a button and compares the whole stage, so a button wrongly left enabled shows up too.
class LocationFormTest : public MonitorFixture {
protected:
    LocationFormTest() { start(); }

    Stage stage()
    {
        auto on = [this](const char* name) { return control(name).Enabled(); };
        return Stage{on("btnConfirm"), on("btnSetZero"), on("btnSetX1"), on("btnSetX2"), on("CmdButton2"),
                     bool(form.Veltimer->Measuring()), form.Timer1->Enabled()};
    }
    // The probe at (x, l) and the next live tick.
    void probeAt(float x, float l = 100)
    {
        probe->MoveTo(x, l);
        // The page takes a new position on its timer tick; without this wait a button pressed next
        // would still work with the previous reading.
        forms::test::advance(50);
    }
    // New Setup, Confirm, Set Zero Line at l, X1 taken with the probe at x1.
    void setUpToX2(float x1, float l = 100)
    {
        press("btnNew");
        press("btnConfirm");
        // The zero line is set at another X than X1, so the two readings cannot be mixed up
        // unnoticed.
        probeAt(x1 - 40, l);
        press("btnSetZero");
        probeAt(x1);
        press("btnSetX1");
    }
    // The same, then X2 taken with the probe at x2.
    void setUp(float x1, float x2, float l = 100)
    {
        setUpToX2(x1, l);
        probeAt(x2);
        press("btnSetX2");
    }
    bool weldFixed()
    {
        // Starts at a value that is neither yes nor no, so a call that left it alone would not
        // pass for a fixed weld.
        int16_t flag = -1;
        inspector->GetWeldPositionSet(flag);
        return flag == 1;
    }
    QString active() { return form.ActiveControl() ? form.ActiveControl()->Name() : QString(); }
    // The calls the page made on its measuring control, in order; tests count entries or look at
    // the last ones.
    QStringList calls() const { return form.Veltimer->CallLog(); }

    LocationForm form;
};

TEST_F(LocationFormTest, TheBaseFollowsTheWeld)
{
    struct Case {
        const char* unit;
        float thick, width;
        float base;
        QString left, right;
        bool single;
    };
    // With two microphones the base is 200 mm or 8 in plus the two positions shown: 220 = 200 + 10
    // + 10 and 12.5 = 8 + 2.25 + 2.25. The widest welds show one base value instead, rounded for
    // display: 490.3 reads "490 mm".
    const Case cases[] = {
        {"mm", 20, 20, 220, QStringLiteral("10 mm"), QStringLiteral("10 mm"), false},
        {"mm", 0, 301, 300, QStringLiteral("50 mm"), QStringLiteral("50 mm"), false},
        {"mm", 0, 479, 480, QStringLiteral("140 mm"), QStringLiteral("140 mm"), false},
        {"mm", 0, 485.3f, 490.3f, QStringLiteral("490 mm"), QString(), true},
        {"in", 0, 12.3f, 12.5f, QStringLiteral("2.25 in"), QStringLiteral("2.25 in"), false},
        {"in", 0, 19.37f, 19.37f, QStringLiteral("19.37 in"), QString(), true},
        {"in", 0, 8, 9, QStringLiteral("0.5 in"), QStringLiteral("0.5 in"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Each case starts afresh in its own unit, and the weld values go in before the page is
        // opened, which works out the base from them.
        start(c.unit);
        inspector->SkipNo()->setValue(int16_t(2));
        inspector->ProbeAngle()->setValue(int16_t(45));
        inspector->WeldThick()->setValue(c.thick);
        inspector->WeldWidth()->setValue(c.width);
        inspector->HeatAffectedZone()->setValue(0.0f);
        open(form);
        LocationForm& page = form;
        EXPECT_FLOAT_EQ(page.microphones().base, c.base);
        EXPECT_EQ(page.microphones().singleBase, c.single);
        EXPECT_EQ(text(*page.pctMicL), c.left);
        // With a single base the right box is hidden, so its text is not checked.
        if (!c.single) {
            EXPECT_EQ(text(*page.pctMicR), c.right);
        }
        EXPECT_EQ(page.pctMicR->Visible(), !c.single);
        EXPECT_EQ(page.lblMicL->Visible(), !c.single);
        EXPECT_EQ(page.lblMics->Caption(), c.single ? QStringLiteral("Base") : QStringLiteral("Microphones Position"));
        if (c.single) {
            EXPECT_EQ(page.lblMics->Height(), 510);
            // The one remaining box takes the full width of its heading.
            EXPECT_EQ(page.pctMicL->Width(), page.lblMics->Width());
            EXPECT_EQ(page.btnConfirm->Caption(), QStringLiteral("Confirm Base Value"));
        }
        page.Unload();
        // Leaving the page writes the base back unconverted: 12.5 in is stored as 12.5, not as
        // 317.5 mm.
        EXPECT_FLOAT_EQ(inspector->Base()->single(), c.base) << "the base is stored in the display unit";
    }
}

TEST_F(LocationFormTest, TheFiveActionsMoveThroughTheStages)
{
    open(form);
    EXPECT_EQ(form.Caption(), QStringLiteral("Probe Location Monitor"));
    EXPECT_EQ(stage(), kFresh);
    EXPECT_EQ(active(), QStringLiteral("btnNew"));
    EXPECT_TRUE(form.Picture6->Visible() && !form.Picture7->Visible());

    press("btnNew");
    EXPECT_EQ(stage(), kBaseShown);
    EXPECT_EQ(active(), QStringLiteral("btnConfirm"));

    // Empties the record of port writes, so the comparison after Confirm sees only what Confirm
    // wrote.
    takeWrites();
    press("btnConfirm");
    EXPECT_EQ(takeWrites(), (std::vector<std::pair<int, int>>{{0x238, 2}})) << "the coordinate input on";
    // The base must reach the control before measuring starts, so the order of the last two calls
    // matters.
    EXPECT_EQ(calls().mid(calls().size() - 2), (QStringList{QStringLiteral("Base 220"), QStringLiteral("StartMeasure")}));
    probeAt(60, 100);
    EXPECT_EQ(stage(), kZeroAwaited);
    EXPECT_EQ(active(), QStringLiteral("btnSetZero"));

    press("btnSetZero");
    EXPECT_FLOAT_EQ(form.lZero(), 100);
    probeAt(87);
    EXPECT_EQ(stage(), kX1Awaited);

    press("btnSetX1");
    // The probe's X value is 13, so the reading of 87 gives 87 + 13 = 100.
    EXPECT_FLOAT_EQ(form.x1(), 100) << "the reading and the probe's X value";
    EXPECT_EQ(stage(), kX2Awaited);
    EXPECT_TRUE(!form.Picture6->Visible() && form.Picture7->Visible());
    EXPECT_EQ(active(), QStringLiteral("btnSetX2"));

    probeAt(133);
    press("btnSetX2");
    // On the other side of the weld the probe's X value is subtracted: 133 - 13 = 120. X1 and X2
    // then lie 20 apart, the weld width, and are centred on 110, half the base, so both checks
    // pass.
    EXPECT_FLOAT_EQ(form.x2(), 120);
    EXPECT_TRUE(harness.boxes().shown().empty());
    EXPECT_TRUE(weldFixed());
    EXPECT_EQ(stage(), kFixed);
    EXPECT_EQ(active(), QStringLiteral("CmdButton2"));
    // The picture changes only while X2 is awaited and returns once it is taken.
    EXPECT_TRUE(form.Picture6->Visible() && !form.Picture7->Visible());
}

TEST_F(LocationFormTest, AFailedCheckStartsTheSetUpAgain)
{
    struct Case {
        float x1, x2; // probe readings
        int text;
    };
    // Weld width 20, base 220: X1 100 and X2 141 lie 41 apart (40 allowed);
    // X1 0 and X2 20 are close enough but centred 100 off the base's middle.
    for (const Case& c : {Case{87, 154, 546}, Case{-13, 33, 547}}) {
        SCOPED_TRACE(c.text);
        open(form);
        // The reply is queued before the press, because the message box opens and must be answered
        // inside it.
        harness.boxes().answer(forms::vbOK);
        setUpToX2(c.x1);
        probeAt(c.x2);
        takeWrites();
        // The harness keeps the boxes of both cases, so the test looks for one more than before,
        // not for a total.
        const size_t boxes = harness.boxes().shown().size();
        const qsizetype stops = calls().count(QStringLiteral("StopMeasure"));
        press("btnSetX2");
        // Stops the test here if no box came, since the next line takes the last one from the
        // list.
        ASSERT_EQ(harness.boxes().shown().size(), boxes + 1);
        const forms::MessageBoxRequest& box = harness.boxes().shown().back();
        EXPECT_EQ(box.prompt, LangString(thisModule().context(), c.text));
        EXPECT_FALSE(box.prompt.isEmpty());
        EXPECT_EQ(box.title, QStringLiteral("Sorvik"));
        EXPECT_EQ(box.icon(), forms::vbExclamation);
        EXPECT_EQ(box.buttons(), std::vector<int>{forms::vbOK});
        EXPECT_FALSE(weldFixed());
        // The failure leads through New Setup, so the page waits for Confirm again and the zero
        // line taken earlier is gone.
        EXPECT_EQ(stage(), kBaseShown);
        EXPECT_EQ(active(), QStringLiteral("btnConfirm"));
        EXPECT_EQ(form.lZero(), 0);
        EXPECT_EQ(calls().count(QStringLiteral("StopMeasure")), stops + 2) << "at the failure and at New Setup";
        EXPECT_EQ(takeWrites(), (std::vector<std::pair<int, int>>{{0x238, 6}, {0x238, 6}}));
        form.Unload();
    }
}

// The probe window draws the weld middle of the arm the page set up: X1
// and X2 taken with the probe's front at the weld edges around it fix the
// weld; the same 20 mm off are refused.
TEST_F(LocationFormTest, EdgesAroundTheDrawnWeldMiddleFixTheWeldAndTwentyMillimetresOffDoNot)
{
    // With a width of 20 and an X value of 13 the probe stands at 87 and 133 in the centred case,
    // and at 107 and 153 in the shifted one. X1 and X2 are 20 apart both times, so only the
    // centring check can refuse the second.
    const float halfWidth = inspector->WeldWidth()->single() / 2, front = inspector->ProbeXValue()->single();
    for (float off : {0.0f, 20.0f}) {
        SCOPED_TRACE(off);
        open(form);
        const size_t boxes = harness.boxes().shown().size();
        // Only the shifted case opens a message box, so only that one gets a reply.
        if (off != 0)
            harness.boxes().answer(forms::vbOK);
        press("btnNew");
        press("btnConfirm");
        // Read after Confirm, which hands the base to the control: the middle is half of 220.
        const float middle = probe->WeldMiddle();
        EXPECT_EQ(calls().mid(calls().size() - 2), (QStringList{QStringLiteral("Base 220"), QStringLiteral("StartMeasure")}));
        EXPECT_FLOAT_EQ(middle, 110);
        probeAt(middle, 100);
        press("btnSetZero");
        probeAt(middle + off - halfWidth - front);
        press("btnSetX1");
        probeAt(middle + off + halfWidth + front);
        press("btnSetX2");
        EXPECT_EQ(weldFixed(), off == 0);
        EXPECT_EQ(harness.boxes().shown().size(), boxes + (off == 0 ? 0 : 1));
        form.Unload();
    }
}

TEST_F(LocationFormTest, TheLWindowAndTheXReadOut)
{
    open(form);
    press("btnNew");
    press("btnConfirm");
    // The limit itself counts as inside: 100 is accepted and 100.1, just below, is not.
    probeAt(0, 100);
    EXPECT_TRUE(control("btnSetZero").Enabled()) << "exactly 100 mm from the zero";
    EXPECT_EQ(form.pctLCoor->BackColor(), gdi::RGB(228, 240, 255));
    EXPECT_EQ(text(*form.pctLCoor), QStringLiteral("100 mm"));
    probeAt(0, 100.1f);
    EXPECT_FALSE(control("btnSetZero").Enabled());
    EXPECT_EQ(form.pctLCoor->BackColor(), gdi::RGB(255, 0, 0));
    EXPECT_EQ(form.pctLCoor->ForeColor(), gdi::RGB(255, 255, 255));
    probeAt(0, 40);
    press("btnSetZero");
    // Set Zero Line is off here because X1 is awaited, not because of the distance, so the box
    // keeps its normal colour at 400 - 40 = 360.
    probeAt(0, 400);
    EXPECT_FALSE(control("btnSetZero").Enabled());
    EXPECT_EQ(form.pctLCoor->BackColor(), gdi::RGB(228, 240, 255)) << "no window once the zero is fixed";
    EXPECT_EQ(text(*form.pctLCoor), QStringLiteral("360 mm"));

    probeAt(87);
    press("btnSetX1");
    probeAt(133);
    press("btnSetX2");
    ASSERT_TRUE(weldFixed());
    // The read-out measures from the nearer weld edge: 87 - 100 = -13 from X1 on the first side,
    // 133 - 120 = 13 from X2 on the second. The sides meet at 110, X1 plus half the weld width.
    probeAt(87);
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("-13 mm")) << "where X1 was taken";
    probeAt(133);
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("13 mm")) << "where X2 was taken";
}

TEST_F(LocationFormTest, InInchesTheReadingIsDividedFirst)
{
    start("in");
    // Without the probe's X value, X1 is the bare reading: 254 mm / 25.4 = 10 in.
    inspector->ProbeXValue()->setValue(0.0f);
    open(form);
    press("btnNew");
    EXPECT_FLOAT_EQ(form.microphones().base, 9);
    press("btnConfirm");
    // The page keeps the base in inches, but the control is given millimetres: 9 x 25.4 = 228.6.
    EXPECT_EQ(calls().at(calls().size() - 2), QStringLiteral("Base 228.6"));
    probeAt(0, 100);
    press("btnSetZero");
    probeAt(254, 150);
    // The distance from the zero line is 150 - 100 = 50 mm, which is 1.97 in.
    EXPECT_EQ(text(*form.pctLCoor), QStringLiteral("1.97 in"));
    press("btnSetX1");
    EXPECT_FLOAT_EQ(form.x1(), 10);
    // 266 mm is 10.47 in: still on the first side (up to X1 + WW / 2 = 10.5).
    probeAt(266, 150);
    EXPECT_NEAR(form.shownX(), 266 / 25.4 - 10, 1e-5);
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("0.47 in"));
}

TEST_F(LocationFormTest, ARevisitWithTheWeldFixedKeepsItsLZero)
{
    open(form);
    setUp(87, 133, 130);
    ASSERT_TRUE(weldFixed());
    ASSERT_FLOAT_EQ(form.lZero(), 130);
    // Counted after the set-up, so a stop made by leaving the page would stand out.
    const qsizetype stops = calls().count(QStringLiteral("StopMeasure"));
    form.Unload();
    EXPECT_EQ(calls().count(QStringLiteral("StopMeasure")), stops) << "leaving stops no measuring";
    float x1 = 0, x2 = 0, lZero = 0;
    inspector->GetX1(x1);
    inspector->GetX2(x2);
    inspector->GetLZero(lZero);
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(x2, 120);
    EXPECT_EQ(lZero, 130);
    EXPECT_EQ(inspector->Base()->single(), 220);

    // Back again: live at once, Next usable, the zero as it was left.
    open(form);
    // Opening the page is enough this time: the control gets its base and starts measuring without
    // New Setup or Confirm.
    EXPECT_EQ(calls().mid(2, 2), (QStringList{QStringLiteral("Base 220"), QStringLiteral("StartMeasure")}));
    EXPECT_FLOAT_EQ(form.lZero(), 130);
    EXPECT_FLOAT_EQ(form.x1(), 100);
    // The L window now lies around the kept zero: 200 - 130 = 70 is inside it, while 240 further
    // down is 110 away and outside.
    probeAt(100, 200);
    EXPECT_EQ(stage(), kRevisit);
    EXPECT_EQ(text(*form.pctLCoor), QStringLiteral("70 mm"));
    probeAt(100, 240);
    EXPECT_FALSE(control("btnSetZero").Enabled()) << "110 mm off the zero";
    form.Unload();
    inspector->GetLZero(lZero);
    EXPECT_EQ(lZero, 130) << "leaving without Set Zero Line keeps the zero";

    // Set Zero Line on a revisit unlocks X1 and X2 again; the weld stays fixed.
    open(form);
    // 150 is 20 from the old zero, so the button is usable, and pressing it moves the zero to 150.
    probeAt(0, 150);
    press("btnSetZero");
    EXPECT_FLOAT_EQ(form.lZero(), 150);
    EXPECT_TRUE(control("btnSetX1").Enabled());
    EXPECT_TRUE(weldFixed());
}

TEST_F(LocationFormTest, HotKeys)
{
    open(form);
    // Hot key 8 stands for Next, which the fresh page has disabled.
    hotKey(8);
    // The wait gives a delayed step time to happen; checking at once could miss it.
    forms::test::advance(100);
    EXPECT_TRUE(steps.empty()) << "Next is disabled";

    press("btnNew");
    // Pressing New Setup moved the focus to Confirm, so it is put back to start the round of hot
    // key 7 at the first button.
    control("btnNew").SetFocus();
    hotKey(7);
    EXPECT_EQ(active(), QStringLiteral("btnConfirm"));
    hotKey(7);
    EXPECT_EQ(active(), QStringLiteral("CmdButton4")) << "past the disabled actions to Exit";
    hotKey(7);
    EXPECT_EQ(active(), QStringLiteral("CmdButton3"));
    hotKey(7);
    EXPECT_EQ(active(), QStringLiteral("btnNew")) << "Next is passed over";
    press("btnConfirm");
    probeAt(0, 100);
    press("btnSetZero");
    press("btnSetX1");
    ASSERT_EQ(active(), QStringLiteral("btnSetX2"));
    // Next is still disabled while X2 is awaited, so the focus goes from X2 straight to Exit.
    hotKey(7);
    EXPECT_EQ(active(), QStringLiteral("CmdButton4"));

    hotKey(4);
    forms::test::advance(100);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Exit"));
}

TEST_F(LocationFormTest, EnterPressesTheFocusedButton)
{
    open(form);
    control("btnNew").SetFocus();
    forms::test::pressKey(form, forms::vbKeyReturn);
    EXPECT_EQ(stage(), kBaseShown);
    // The focus went to Confirm with the first Enter, so the same key now presses a different
    // button.
    forms::test::pressKey(form, forms::vbKeyReturn);
    EXPECT_EQ(stage().confirm, false) << "Enter pressed Confirm, which had the focus";
    forms::test::pressKey(form, forms::vbKeyEscape);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Back"));
}

// The wizard with the template's monitors and stand-ins for the pages before
// and after them.
class MonitorsInTheWizard : public WizardTest {
protected:
    // This hides the base class's function of the same name, so that one has to be called
    // explicitly. The library must be registered before the constructor creates the probe by its
    // program ID.
    static void SetUpTestSuite()
    {
        WizardTest::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")),
                  com::S_OK);
    }
    class Factory : public StandInFactory {
    public:
        using StandInFactory::StandInFactory;
        std::unique_ptr<WizardPage> createPage(int16_t step) override
        {
            if (step >= wsCoupling && step <= wsSviw)
                return PageFactory::createPage(step);
            return StandInFactory::createPage(step);
        }
    };
    MonitorsInTheWizard()
    {
        // Must be in place before the wizard is started, as it decides which pages the wizard
        // gets.
        thisModule().makePageFactory = [this](Module& m) { return std::make_unique<Factory>(m, events); };
        probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
        probe->MoveTo(0, 100);
    }
    void probeAt(float x, float l = 100)
    {
        probe->MoveTo(x, l);
        forms::test::advance(50);
    }
    com::Ref<corvex2006::_Probe> probe;
};

TEST_F(MonitorsInTheWizard, CouplingLostSoundsTheSpeakerAndTheFixedWeldLeadsOnToTheSwivelPage)
{
    start();
    next();
    next();
    // The page in between is left only after this choice in the large window; two more steps then
    // reach the coupling monitor.
    pressLargeWindowButton("CmdTbs");
    next();
    next();
    ASSERT_EQ(back().step(), wsCoupling);
    CouplingForm& coupling = page<CouplingForm>();
    for (int i = 0; i < 30; ++i)
        coupling.ISpin1_ValueUp();
    bus.backend<ports::Simulation>().moduleBoard().setCoupled(false);
    // Cleared after the coupling is taken away, so the count below covers the writes of one live
    // tick.
    bus->clearLog();
    forms::test::advance(50);
    int speakerWrites = 0;
    // 0x61 is the PC's speaker control port; exactly one output means the sound is switched on
    // once, not again and again within the tick.
    for (const ports::Access& a : bus->accesses())
        speakerWrites += a.direction == ports::Direction::Out && a.port == 0x61;
    EXPECT_EQ(speakerWrites, 1);
    EXPECT_TRUE(bus.backend<ports::Simulation>().speaker().sounding());
    page<CouplingForm>().runClick(QStringLiteral("CmdButton2"));
    EXPECT_FALSE(bus.backend<ports::Simulation>().speaker().sounding()) << "the page silenced it as it went";

    ASSERT_EQ(back().step(), wsLocation);
    LocationForm& location = page<LocationForm>();
    location.runClick(QStringLiteral("btnNew"));
    location.runClick(QStringLiteral("btnConfirm"));
    // The zero is taken at 110, unlike the default of 100 used by the later moves, so the value
    // checked on the swivel page can only come from this step.
    probeAt(40, 110);
    location.runClick(QStringLiteral("btnSetZero"));
    probeAt(87);
    location.runClick(QStringLiteral("btnSetX1"));
    probeAt(133);
    location.runClick(QStringLiteral("btnSetX2"));
    hotKeys->Press(8);
    // The hot key takes effect with a delay, so the wizard needs this time to change pages.
    forms::test::advance(100);

    ASSERT_EQ(back().step(), wsSviw);
    SviwForm& sviw = page<SviwForm>();
    float x1 = 0, lZero = 0;
    inspector->GetX1(x1);
    inspector->GetLZero(lZero);
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(lZero, 110);
    // The base worked out on the location page reaches the next page's measuring control
    // unchanged.
    EXPECT_EQ(sviw.Veltimer->CallLog().at(1), QStringLiteral("Base 220"));
}

} // namespace
} // namespace tmpl::test
