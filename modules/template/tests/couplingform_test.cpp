// The coupling monitor on the simulated module board and speaker: what the
// attach and the unload write, the poll and the alarm tone, the level's
// limits, and the noise output at every way out.
#include "couplingform.h"
#include "icons.h"
#include "monitorfixture.h"

#include <forms/timer.h>

namespace tmpl::test {
namespace {

constexpr gdi::OleColor kYellow = gdi::RGB(255, 255, 0);
constexpr gdi::OleColor kRed = gdi::RGB(255, 0, 0);

class CouplingFormTest : public MonitorFixture {
protected:
    // The module is started in the constructor, so each test decides for itself what is stored and
    // how the board stands before the page opens.
    CouplingFormTest() { start(); }
    // Opens the page at a level and alarm set before, as an earlier visit leaves them.
    void openAt(int16_t level, int16_t alarm = 1)
    {
        // Both values go into the inspector before the page opens, because the page takes its
        // level and alarm from there on opening. Numbers outside the valid range are passed on as
        // they are, which the range test relies on.
        inspector->NoiseLevel()->setValue(level);
        inspector->AlarmStatus()->setValue(alarm);
        open(form);
        // What opening wrote is dropped, so a later takeWrites shows only the writes of the action
        // under test.
        takeWrites();
    }
    CouplingForm form;
};

TEST_F(CouplingFormTest, TheFirstVisitOpensAtLevelZeroAndStaysSilent)
{
    takeWrites();
    // The probe is uncoupled from the start, the state that sounds the alarm at level 50, so the
    // silence below comes from level 0 alone.
    sim().moduleBoard().setCoupled(false);
    open(form);
    // Both inputs on (coordinate first), then the level's output.
    EXPECT_EQ(takeWrites(), (std::vector<std::pair<int, int>>{{0x238, 2}, {0x238, 0}, {0x234, 0}}));
    EXPECT_EQ(form.level(), 0);
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("OFF"));
    const gdi::OleColor bar = form.IGauge1->BarColor();
    forms::test::advance(500);
    // Half a second covers ten steps of 50 ms, and the coupling input is still not read: at level
    // 0 there is no polling.
    EXPECT_EQ(readsOf(0x234), 0);
    EXPECT_FALSE(sounding());
    EXPECT_TRUE(sim().speaker().tones().empty());
    EXPECT_EQ(form.IGauge1->BarColor(), bar) << "the colour is kept at level 0";
    EXPECT_EQ(form.Caption(), QStringLiteral("Coupling Monitor"));
    EXPECT_EQ(form.ActiveControl(), &control("CmdButton2")) << "the first paint focuses Next";
}

TEST_F(CouplingFormTest, TheAlarmFollowsTheCouplingInput)
{
    openAt(50);
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("50 %"));
    sim().moduleBoard().setCoupled(false);
    // One step of 50 ms is enough for a poll to run, so each change of the input is followed by
    // one step before the result is checked.
    forms::test::advance(50);
    EXPECT_EQ(form.IGauge1->BarColor(), kRed);
    EXPECT_TRUE(sounding());
    ASSERT_EQ(sim().speaker().tones().size(), 1u);
    EXPECT_NEAR(sim().speaker().tones()[0].frequencyHz, 1000, 5);

    sim().moduleBoard().setCoupled(true);
    forms::test::advance(50);
    EXPECT_EQ(form.IGauge1->BarColor(), kYellow);
    EXPECT_FALSE(sounding());

    // Switched off while sounding: silent at once; on again: the next poll decides.
    sim().moduleBoard().setCoupled(false);
    forms::test::advance(50);
    ASSERT_TRUE(sounding());
    press("CmdAlarm");
    EXPECT_EQ(form.alarm(), 0);
    EXPECT_FALSE(sounding());
    forms::test::advance(100);
    EXPECT_FALSE(sounding()) << "no tone with the alarm off";
    EXPECT_EQ(form.IGauge1->BarColor(), kRed) << "the bar still shows the state";
    press("CmdAlarm");
    // Switching the alarm on does not sound it, though the probe is still uncoupled. Only the next
    // reading of the input does.
    EXPECT_FALSE(sounding());
    forms::test::advance(50);
    EXPECT_TRUE(sounding());

    // Level to 0 while sounding: the next poll silences it.
    press("CmdButton1");
    EXPECT_EQ(form.level(), 0);
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("OFF"));
    EXPECT_EQ(form.IGauge1->Value(), 0);
    // The press itself leaves the tone running. The poll has to run once more at level 0 to stop
    // it, so polling must not end in the click.
    EXPECT_TRUE(sounding());
    forms::test::advance(50);
    EXPECT_FALSE(sounding());
}

TEST_F(CouplingFormTest, TheLevelStaysWithinItsLimits)
{
    struct Case {
        int16_t from;
        bool up;
        int16_t to;
        int output;
    };
    // The output is the level scaled from 0..100 to 0..255 without the fraction: 31 * 255 / 100 is
    // 79.05, written as 79, and 100 gives 255. The first two cases step to the lower limit and
    // against the upper one.
    for (const Case& c : {Case{1, false, 0, 0}, Case{100, true, 100, 255}, Case{30, true, 31, 79}}) {
        SCOPED_TRACE(c.from);
        openAt(c.from);
        if (c.up)
            form.ISpin1_ValueUp();
        else
            form.ISpin1_ValueDown();
        EXPECT_EQ(form.level(), c.to);
        EXPECT_EQ(form.IGauge1->Value(), c.to);
        EXPECT_EQ(takeWrites(), (std::vector<std::pair<int, int>>{{0x234, c.output}})) << "written again at the limit";
        EXPECT_EQ(form.ActiveControl(), &control("Picture3"));
        EXPECT_EQ(form.Label2->ForeColor(), gdi::RGB(255, 255, 255)) << "the caption of the focused value";
        // The page is closed so the next case opens it afresh with its own stored level.
        form.Unload();
    }
}

TEST_F(CouplingFormTest, TheArrowKeysStepTheLevel)
{
    openAt(10);
    control("Picture3").SetFocus();
    forms::test::pressKey(form, forms::vbKeyUp);
    forms::test::pressKey(form, forms::vbKeyRight);
    // Up and Right both add one, so 10 becomes 12; Left then takes one off.
    EXPECT_EQ(form.level(), 12);
    forms::test::pressKey(form, forms::vbKeyLeft);
    EXPECT_EQ(form.level(), 11);
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("11 %"));
}

TEST_F(CouplingFormTest, EveryWayOutSetsTheNoiseOutputToZeroFirst)
{
    struct Case {
        const char* how;
        const char* step;
    };
    // Keys 8 and 4 and Escape must end in the same steps as the Next, Exit and Back buttons.
    const Case cases[] = {{"CmdButton2", "Next"}, {"CmdButton3", "Back"}, {"CmdButton4", "Exit"},
                          {"key 8", "Next"},      {"key 4", "Exit"},      {"Escape", "Back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        steps.clear();
        // The alarm starts off and is pressed on, so the stored 1 checked at the end proves that
        // the change reached the inspector.
        openAt(40, 0);
        press("CmdAlarm");
        // Without a running output the zero checked below would prove nothing.
        ASSERT_GT(sim().moduleBoard().noiseLevel(), 0);
        const QString how = QString::fromLatin1(c.how);
        if (how == u"key 8")
            hotKey(8);
        else if (how == u"key 4")
            hotKey(4);
        else if (how == u"Escape")
            forms::test::pressKey(form, forms::vbKeyEscape);
        else
            press(c.how);
        // Time is moved on before the steps are counted, so one deferred on a timer is included,
        // and a second one would show up as well.
        forms::test::advance(100);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].what, QString::fromLatin1(c.step));
        EXPECT_EQ(steps[0].noiseOutput, 0);
        EXPECT_FALSE(form.isLoaded());
        // Only the output went to zero; the stored level is still 40 for the next visit.
        EXPECT_EQ(inspector->NoiseLevel()->integer(), 40);
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
    }
}

TEST_F(CouplingFormTest, StoredValuesOutOfRangeAreBroughtIntoIt)
{
    // Level 120 is cut to 100 and alarm 5 becomes 1. The inspector holds the corrected values
    // while the page is still open.
    openAt(120, 5);
    EXPECT_EQ(form.level(), 100);
    EXPECT_EQ(form.alarm(), 1);
    EXPECT_EQ(inspector->NoiseLevel()->integer(), 100);
    EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
    EXPECT_EQ(form.CmdAlarm->Picture()->image(), LoadIconResource(tmpl::thisModule().identity(), 105)->image()) << "the alarm shows as on";
    form.Unload();
    EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
}

TEST_F(CouplingFormTest, UnloadSilencesAndSwitchesTheInputsOff)
{
    openAt(50);
    sim().moduleBoard().setCoupled(false);
    forms::test::advance(50);
    ASSERT_TRUE(sounding());
    takeWrites();
    form.Unload();
    EXPECT_FALSE(sounding());
    // The noise output is left alone here.
    EXPECT_EQ(takeWrites(), (std::vector<std::pair<int, int>>{{0x238, 4}, {0x238, 6}}));
    // The probe is still uncoupled, so a poll left running after the unload would start the tone
    // again within this time.
    forms::test::advance(200);
    EXPECT_FALSE(sounding());
}

} // namespace
} // namespace tmpl::test
