// The plate-crossing probe location monitor with the simulated probe: the
// two checks of X2 at their bounds, the 250 mm window of the zero line, a
// revisit with the weld position fixed and the read-out in inches; and the
// swivel monitor's limit caption.
#include "locationform_brisel.h"
#include "monitorfixture.h"

#include <sviwform.h>

#include <forms/timer.h>

namespace brisel06 {
namespace {

using tmpl::test::MonitorFixture;

// Weld width 20 mm, X-value 13 mm, base 220 mm (the weld's middle at 110).
class PlateCrossingLocation : public MonitorFixture {
protected:
    PlateCrossingLocation() { start(); }

    // The form takes its readings on a timer, so after the move simulated time has to advance
    // before a button or a read-out can reflect the new place.
    void probeAt(float x, float l = 100)
    {
        probe->MoveTo(x, l);
        forms::test::advance(50);
    }
    // A set-up to the zero line at l.
    void toZero(float l = 100)
    {
        press("btnNew");
        press("btnConfirm");
        probeAt(0, l);
        press("btnSetZero");
    }
    // The weld edges taken with the probe at x1 and x2.
    void edges(float x1, float x2)
    {
        probeAt(x1);
        press("btnSetX1");
        probeAt(x2);
        press("btnSetX2");
    }
    bool weldFixed()
    {
        // Starts at -1, so a call that leaves the flag alone does not count as fixed.
        int16_t flag = -1;
        inspector->GetWeldPositionSet(flag);
        return flag == 1;
    }

    LocationForm form;
};

TEST_F(PlateCrossingLocation, TheChecksOfX2AtTheirBounds)
{
    struct Case {
        const char* what;
        float x1, x2; // probe readings: X1 = x1 + 13, X2 = x2 - 13
        int refusal;  // 0: fixed
    };
    // With 77 and 143 the edges are 90 and 130: 40 apart around 110. With 92 and 148 they are 105
    // and 135, whose centre 120 is just 10 off; 148.2 moves it to 120.1 and is refused. 97 and 123
    // both give 110, a width of 0, which is accepted.
    const Case cases[] = {
        {"40 apart, centred", 77, 143, 0},
        {"40.1 apart", 77, 143.1f, 546},
        {"centre 10 off", 92, 148, 0},
        {"centre 10.1 off", 92, 148.2f, 547},
        {"no width at all", 97, 123, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(form);
        ASSERT_FLOAT_EQ(form.microphones().base, 220);
        // Boxes are collected over all the cases, so only the increase is checked. The answer is
        // queued ahead because the box opens during the press on btnSetX2.
        const size_t boxes = harness.boxes().shown().size();
        if (c.refusal)
            harness.boxes().answer(forms::vbOK);
        toZero();
        edges(c.x1, c.x2);
        // The inspector is kept from case to case, so a refused case after a fixed one also shows
        // that the earlier fixed state is gone.
        EXPECT_EQ(weldFixed(), c.refusal == 0);
        ASSERT_EQ(harness.boxes().shown().size(), boxes + (c.refusal ? 1 : 0));
        if (c.refusal) {
            const forms::MessageBoxRequest& box = harness.boxes().shown().back();
            EXPECT_EQ(box.prompt, tmpl::LangString(tmpl::thisModule().context(), c.refusal));
            EXPECT_EQ(box.title, QStringLiteral("Sorvik"));
            EXPECT_EQ(box.icon(), forms::vbExclamation);
            EXPECT_TRUE(control("btnConfirm").Enabled()) << "the set-up starts again";
            EXPECT_FALSE(form.Timer1->Enabled());
            EXPECT_EQ(form.lZero(), 0);
        }
        form.Unload();
    }
}

TEST_F(PlateCrossingLocation, TheZeroLineIsRefusedBeyond250Millimetres)
{
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        start(unit);
        open(form);
        press("btnNew");
        press("btnConfirm");
        const gdi::OleColor normal = gdi::RGB(228, 240, 255);
        // The limit has one side only: 250 and -300 are allowed, 250.1 is not. The 0 comes last so
        // that the button is enabled again for the press after the loop. The places are in
        // millimetres in both units.
        const std::pair<float, bool> cases[] = {{250, true}, {250.1f, false}, {-300, true}, {0, true}};
        for (const auto& [l, allowed] : cases) {
            probeAt(0, l);
            EXPECT_EQ(control("btnSetZero").Enabled(), allowed) << l;
            EXPECT_EQ(form.pctLCoor->BackColor(), allowed ? normal : gdi::RGB(255, 0, 0)) << l;
            EXPECT_EQ(form.pctLCoor->ForeColor(), allowed ? gdi::RGB(0, 0, 128) : gdi::RGB(255, 255, 255)) << l;
        }
        press("btnSetZero");
        probeAt(0, 600);
        EXPECT_EQ(form.pctLCoor->BackColor(), normal) << "no window once the zero is fixed";
        form.Unload();
    }
}

TEST_F(PlateCrossingLocation, ARevisitWithTheWeldFixedIsLiveAndKeepsItsZero)
{
    open(form);
    toZero(130);
    edges(77, 143);
    ASSERT_TRUE(weldFixed());
    form.Unload();

    // The second visit uses the same inspector, which is where the zero and the edges were kept.
    open(form);
    EXPECT_TRUE(control("CmdButton2").Enabled());
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_FLOAT_EQ(form.lZero(), 130) << "the zero as it was left";
    // Along the weld 200 - 130 gives 70. The edges are 77 + 13 = 90 and 143 - 13 = 130, so 95 lies
    // 5 from X1 and 135 lies 5 from X2; the weld's middle at 110 decides which edge is used.
    probeAt(95, 200);
    EXPECT_EQ(text(*form.pctLCoor), QStringLiteral("70 mm"));
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("5 mm")) << "from X1 on its side of the weld's middle";
    probeAt(135, 200);
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("5 mm")) << "from X2 beyond it";
    form.Unload();
    // Leaving the second visit without changes must not alter the stored zero.
    float zero = 0;
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 130);
}

TEST_F(PlateCrossingLocation, InInchesTheReadOutIsTheReadingInInchesLessX1)
{
    start("in");
    // With an X-value of 0 the edge is the reading itself: 254 mm is 10 in. Then 266 mm is 10.472
    // in, which leaves 0.472 and is shown with two decimals.
    inspector->ProbeXValue()->setValue(0.0f);
    open(form);
    toZero();
    probeAt(254);
    press("btnSetX1");
    EXPECT_FLOAT_EQ(form.x1(), 10);
    probeAt(266);
    EXPECT_NEAR(form.shownX(), 266 / 25.4 - 10, 1e-5);
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("0.47 in"));
}

TEST_F(PlateCrossingLocation, TheSwivelLimitsCaptionFocusesItsBox)
{
    tmpl::SviwForm swivel;
    open(swivel);
    // A click on the caption must put the focus in the box it belongs to.
    swivel.Label4->Click();
    EXPECT_EQ(swivel.ActiveControl(), swivel.controlNamed(QStringLiteral("Picture5")));
}

} // namespace
} // namespace brisel06
