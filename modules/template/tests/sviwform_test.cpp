// The swivel monitor with the simulated probe: the stored values brought
// into range, the limit's bounds, the angle corrected by the side of the
// weld and coloured against the limit, switching the check, and leaving.
#include "monitorfixture.h"
#include "sviwform.h"

#include <forms/timer.h>

namespace tmpl::test {
namespace {

constexpr gdi::OleColor kNormalBack = gdi::RGB(228, 240, 255);
constexpr gdi::OleColor kNormalText = gdi::RGB(0, 0, 128);

class SviwFormTest : public MonitorFixture {
protected:
    SviwFormTest() { start(); }
    void openWith(int16_t check, int16_t threshold)
    {
        inspector->SviwCheck()->setValue(check);
        inspector->SviwThreshold()->setValue(threshold);
        open(form);
    }
    bool inputsOn() { return sim().moduleBoard().angleEnabled() && sim().moduleBoard().coordinateEnabled(); }
    bool inputsOff() { return !sim().moduleBoard().angleEnabled() && !sim().moduleBoard().coordinateEnabled(); }
    // The probe at x (mm) with the position control's raw angle (the
    // control reads the swivel turned by 45 degrees towards the weld middle).
    void probeAt(float x, int16_t raw)
    {
        probe->MoveTo(x, 100);
        probe->setAngle(int16_t(raw - (x < probe->WeldMiddle() ? 45 : -45)));
        forms::test::advance(50);
    }
    QStringList calls() const { return form.Veltimer->CallLog(); }
    SviwForm form;
};

TEST_F(SviwFormTest, StoredValuesAreBroughtIntoRangeAndTheCheckStarts)
{
    openWith(3, 20);
    EXPECT_EQ(form.Caption(), QStringLiteral("Probe Sviweling Monitor"));
    EXPECT_EQ(form.checkOn(), 1);
    EXPECT_EQ(form.limit(), 15);
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 15);
    EXPECT_EQ(text(*form.Picture5), QStringLiteral("\u00B1 15 deg"));
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("ON"));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("AirVelocity 0.033"), QStringLiteral("Base 220"),
                                    QStringLiteral("ZeroOffset 18"), QStringLiteral("StartMeasure")}));
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_TRUE(inputsOn());
    EXPECT_EQ(form.ActiveControl(), &control("CmdButton3")) << "the first paint focuses Next";
    form.Unload();
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 15);

    openWith(-2, 1);
    EXPECT_EQ(form.checkOn(), 0);
    EXPECT_EQ(form.limit(), 5);
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("OFF"));
    EXPECT_EQ(text(*form.Picture2), QString());
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_TRUE(inputsOff());
    EXPECT_FALSE(calls().contains(QStringLiteral("StartMeasure")));
}

TEST_F(SviwFormTest, TheLimitStaysBetweenFiveAndFifteen)
{
    struct Case {
        int16_t from;
        bool up;
        int16_t to;
    };
    for (const Case& c : {Case{15, true, 15}, Case{5, false, 5}, Case{10, true, 11}, Case{10, false, 9}}) {
        SCOPED_TRACE(c.from);
        openWith(0, c.from);
        if (c.up)
            form.ISpin1_ValueUp();
        else
            form.ISpin1_ValueDown();
        EXPECT_EQ(form.limit(), c.to);
        EXPECT_EQ(text(*form.Picture5), QStringLiteral("\u00B1 %1 deg").arg(c.to));
        EXPECT_EQ(form.ActiveControl(), &control("Picture5"));
        EXPECT_EQ(form.Label4->ForeColor(), gdi::RGB(255, 255, 255));
        form.Unload();
        EXPECT_EQ(inspector->SviwThreshold()->integer(), c.to);
    }
}

TEST_F(SviwFormTest, TheAngleIsCorrectedByTheSideAndColouredAgainstTheLimit)
{
    // X1 100 and X2 140 were fixed with the probe 13 mm off the weld edges:
    // the first side is below 87 mm, the second from 153 mm on, and 87 itself.
    inspector->SetX1(100);
    inspector->SetX2(140);
    openWith(1, 10);
    struct Case {
        float x;
        int16_t raw;
        int16_t shown;
        bool beyond;
    };
    const Case cases[] = {
        {50, 50, 5, false},   {200, -50, -5, false}, {87, -50, -5, false}, {50, 55, 10, false},
        {50, 56, 11, true},   {200, -56, -11, true}, {200, -35, 10, false}, {86.9f, 34, -11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.raw);
        probeAt(c.x, c.raw);
        EXPECT_EQ(form.angle(), c.shown);
        EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(c.shown));
        EXPECT_EQ(form.Picture2->BackColor(), c.beyond ? gdi::RGB(128, 0, 0) : kNormalBack);
        EXPECT_EQ(form.Picture2->ForeColor(), c.beyond ? gdi::RGB(255, 255, 255) : kNormalText);
    }
    // Over the weld nothing changes, whatever the control reads.
    probeAt(120, 0);
    EXPECT_EQ(form.angle(), -11);
    EXPECT_EQ(form.Picture2->BackColor(), gdi::RGB(128, 0, 0));

    // A changed limit counts from the next reading on.
    form.ISpin1_ValueUp();
    probeAt(86.9f, 34);
    EXPECT_EQ(form.Picture2->BackColor(), kNormalBack);
}

// The monitor follows the probe's own swivel on either side of the weld:
// 0 and 10 degrees within a limit of 15, 20 beyond it.
TEST_F(SviwFormTest, TheMonitorFollowsTheProbesSwivel)
{
    inspector->SetX1(100);
    inspector->SetX2(140);
    inspector->Base()->setValue(240.0f); // the weld middle at 120, between them
    openWith(1, 15);
    for (float x : {50.0f, 200.0f}) {
        for (auto [swivel, beyond] : {std::pair{int16_t(0), false}, {int16_t(10), false}, {int16_t(20), true}}) {
            probe->MoveTo(x, 100);
            probe->setAngle(swivel);
            forms::test::advance(50);
            EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(swivel)) << x;
            EXPECT_EQ(form.Picture2->BackColor(), beyond ? gdi::RGB(128, 0, 0) : kNormalBack) << x << " " << swivel;
        }
    }
}

TEST_F(SviwFormTest, SwitchingTheCheckOffAfterAnAlarmShowsNothingInTheNormalColours)
{
    openWith(1, 5);
    probeAt(-100, 60);
    ASSERT_EQ(form.Picture2->BackColor(), gdi::RGB(128, 0, 0));
    press("CmdButton2");
    EXPECT_EQ(form.checkOn(), 0);
    EXPECT_EQ(form.Picture2->BackColor(), kNormalBack);
    EXPECT_EQ(form.Picture2->ForeColor(), kNormalText);
    EXPECT_EQ(text(*form.Picture2), QString());
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("OFF"));
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_TRUE(inputsOff());
    EXPECT_EQ(calls().back(), QStringLiteral("StopMeasure"));

    // Each button does nothing when the check already is so.
    const qsizetype logged = calls().size();
    press("CmdButton2");
    EXPECT_EQ(calls().size(), logged);
    press("CmdButton1");
    press("CmdButton1");
    EXPECT_EQ(calls().count(QStringLiteral("StartMeasure")), 2) << "one at attach, one now";
    EXPECT_TRUE(inputsOn());
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("ON"));
}

TEST_F(SviwFormTest, LeavingStoresTheChoiceAndStopsNothing)
{
    openWith(1, 12);
    form.ISpin1_ValueDown();
    form.Unload();
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 11);
    EXPECT_TRUE(inputsOff());
    EXPECT_FALSE(calls().contains(QStringLiteral("StopMeasure")));

    openWith(0, 9);
    hotKey(8);
    forms::test::advance(100);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Next")) << "hot key 8 always goes on";

    steps.clear();
    openWith(0, 7);
    press("CmdButton1");
    press("CmdButton4");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Back"));
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_TRUE(inputsOff()) << "what the check switched on goes off with the page";
}

TEST_F(SviwFormTest, InInchesTheBaseGoesToTheControlInMillimetres)
{
    start("in");
    inspector->Base()->setValue(10.0f);
    openWith(0, 15);
    EXPECT_EQ(calls().at(1), QStringLiteral("Base 254"));
}

} // namespace
} // namespace tmpl::test
