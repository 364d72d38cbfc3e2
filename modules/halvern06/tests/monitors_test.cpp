// The transverse-scan coupling, location, probe-width and swivel monitors on
// the simulated boards and probe: what attach and Exit write to the board,
// the microphone set-up from the distance the set-up page left, the L zero
// and the length it leaves, the weld-width check and the stages of the
// location monitor, the two probe positions and the width they give, and the
// swivel monitor that always runs.
#include "couplingform_halvern.h"
#include "halvern.h"
#include "locationform_halvern.h"
#include "module_halvern.h"
#include "monitorfixture.h"
#include "probewidth_halvern.h"
#include "sviwform_halvern.h"

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <gdi/color.h>

namespace halvern06 {
namespace {

using tmpl::test::MonitorFixture;
using Writes = std::vector<std::pair<int, int>>;

// Shared ground of the monitor fixtures below. A test puts values into the Inspector, opens a
// page, and finds what the page stored in the Inspector again. Board writes gather until
// takeWrites is called, so tests call it once to discard what came before the step they check.
class TransverseMonitor : public MonitorFixture {
protected:
    Halvern06Context& context() { return halvernModule().halvern(); }
    int16_t weldFlag()
    {
        int16_t flag = 0;
        inspector->GetWeldPositionSet(flag);
        return flag;
    }
    bool enabled(const char* name) { return control(name).Enabled(); }
    // No focused control gives an empty string, so a comparison fails and no null pointer is
    // followed.
    QString active() { return page->ActiveControl() ? page->ActiveControl()->Name() : QString(); }
    void probeAt(float x, float l = 100)
    {
        // The pages learn of the probe through their poll timer, so 50 ms must pass before a
        // reading or an enabled button can be checked.
        probe->MoveTo(x, l);
        forms::test::advance(50);
    }
    const forms::MessageBoxRequest* lastBox()
    {
        // Null when no box has been shown. The pointer leads into the list of boxes, so it is used
        // before another one can be added.
        return harness.boxes().shown().empty() ? nullptr : &harness.boxes().shown().back();
    }
    QString lang(int id) { return tmpl::LangString(tmpl::thisModule().context(), id); }
};

// ---- the coupling monitor -------------------------------------------------------

TEST_F(TransverseMonitor, CouplingAttachBringsTheValuesIntoRangeAndExitSwitchesEverythingOff)
{
    start();
    // Both values lie above their range: 150 is cut to 100 and 5 to 1, and the board gets the
    // corrected level, 100, as the full byte 255.
    inspector->NoiseLevel()->setValue(int16_t(150));
    inspector->AlarmStatus()->setValue(int16_t(5));
    takeWrites();
    CouplingForm form;
    open(form);
    // In port 0x238 a set bit switches an input off, 4 the coordinate and 2 the angle. From both
    // off, 2 turns the coordinate on and 0 the angle as well; on Exit 2 turns the angle off and 6
    // both.
    EXPECT_EQ(takeWrites(), (Writes{{0x238, 2}, {0x238, 0}, {0x234, 255}})) << "both inputs on, then the level";
    EXPECT_EQ(inspector->NoiseLevel()->integer(), 100);
    EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
    EXPECT_EQ(form.IGauge1->Value(), 100);
    EXPECT_TRUE(form.Timer2->Enabled()) << "the coupling poll";

    // Every repaint, not only the first, gives Next the focus back.
    for (int i = 0; i < 2; ++i) {
        control("CmdAlarm").TrySetFocus();
        ASSERT_EQ(active(), QStringLiteral("CmdAlarm"));
        form.Refresh();
        EXPECT_EQ(active(), QStringLiteral("CmdButton2")) << i;
    }
    // A button repainting its focus is no repaint of the window.
    hotKey(tmpl::hkFocus);
    forms::test::advance(100);
    EXPECT_EQ(active(), QStringLiteral("Picture3"));

    Writes atExit;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::ExitApp, [&] { atExit = takeWrites(); });
    press("CmdButton4");
    // min keeps a shorter list as it is; a plain resize to 3 would pad it with pairs of zeros.
    atExit.resize(std::min<size_t>(atExit.size(), 3)); // the unload's writes follow
    EXPECT_EQ(atExit, (Writes{{0x234, 0}, {0x238, 2}, {0x238, 6}})) << "noise off, angle off, coordinate off";
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Exit"));
}

TEST_F(TransverseMonitor, CouplingButtonsStandInOneRow)
{
    start();
    CouplingForm form;
    open(form);
    for (auto [name, left] : {std::pair{"CmdButton4", 180}, {"CmdButton3", 1875}, {"CmdButton2", 3315}}) {
        EXPECT_EQ(control(name).Left(), left) << name;
        EXPECT_EQ(control(name).Top(), 4665) << name;
        EXPECT_EQ(control(name).Width(), 1410) << name;
    }
}

// ---- the probe location monitor ---------------------------------------------------

using tmpl::test::Stage;

// Drives the location page through its stages: New Setup, Confirm, Set Zero, Set X1 and Set X2,
// each enabling the button of the next. The helpers therefore have to be called in the order
// openAt, zeroAt, edgesAt. The probe's positions are in millimetres whichever unit the page shows.
class TransverseLocation : public TransverseMonitor {
protected:
    void openAt(float basis, const char* unit = "mm")
    {
        start(unit);
        context().Basis = basis;
        context().MaxInspLen = unit == std::string_view("mm") ? 500 : 20;
        open(form);
    }
    Stage stage()
    {
        // In the order of the fields: Confirm, Set Zero, Set X1, Set X2, Next, measuring, polling.
        // The rows of flags in the stage test read the same way.
        return Stage{enabled("CmdConfirm"), enabled("btnSetZero"), enabled("btnSetX1"), enabled("btnSetX2"),
                     enabled("CmdButton2"), bool(form.Veltimer->Measuring()), form.Timer1->Enabled()};
    }
    // New Setup, Confirm and Set Zero with the probe at L l (mm).
    void zeroAt(float l)
    {
        press("btnNew");
        press("CmdConfirm");
        // Confirm starts the measurement, so the probe is moved after it; the move gives the page
        // time to read L before Set Zero takes it.
        probeAt(40, l);
        press("btnSetZero");
    }
    // Then X1 and X2 with the probe at x1 and x2 (mm).
    void edgesAt(float x1, float x2)
    {
        probeAt(x1);
        press("btnSetX1");
        probeAt(x2);
        press("btnSetX2");
    }
    QString shown(forms::PictureBox* box) { return text(*box); }

    LocationForm form;
};

TEST_F(TransverseLocation, TheDistanceGivesMicrophonePositionsOrABase)
{
    struct Case {
        const char* unit;
        float basis;
        bool baseMode;
        float mic;       // each side, in microphone mode
        float newBasis;  // Basis after the first paint
        const char* shown; // pctMicL, or Picture10 in base mode
    };
    // The distance is 200 mm or 8 in plus both microphone positions. 305 leaves 52.5 a side, which
    // goes up to 60, so Basis becomes 200 + 2 x 60 = 320; 12.3 in leaves 2.15, goes up to 2.25 and
    // gives 12.5. At 18.9 in the side is held at 5, and Basis falls to 18. At 480 mm and above,
    // and at 19 in, the page shows a single base instead, where 483 goes up to 490.
    const Case cases[] = {
        {"mm", 300, false, 50, 300, "50 mm"},    {"mm", 305, false, 60, 320, "60 mm"},
        {"mm", 470, false, 140, 480, "140 mm"},  {"mm", 480, true, 0, 480, "480 mm"},
        {"mm", 483, true, 0, 490, "490 mm"},     {"in", 12, false, 2, 12, "2 in"},
        {"in", 12.3f, false, 2.25f, 12.5f, "2.25 in"}, {"in", 18.9f, false, 5, 18, "5 in"},
        {"in", 19, true, 0, 19, "19 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis);
        openAt(c.basis, c.unit);
        EXPECT_EQ(form.baseMode(), c.baseMode);
        EXPECT_FLOAT_EQ(context().Basis, c.newBasis);
        EXPECT_EQ(form.pctMicL->Visible(), !c.baseMode);
        EXPECT_EQ(form.lblMicR->Visible(), !c.baseMode);
        EXPECT_EQ(form.Picture10->Visible(), c.baseMode);
        if (c.baseMode) {
            EXPECT_EQ(shown(form.Picture10), QString::fromLatin1(c.shown));
            EXPECT_EQ(form.Label6->Caption(), QStringLiteral("Base"));
            EXPECT_EQ(form.Label6->Height(), 510);
            EXPECT_EQ(form.CmdConfirm->Caption(), QStringLiteral("Confirm Base Value"));
        } else {
            EXPECT_FLOAT_EQ(form.micL(), c.mic);
            EXPECT_FLOAT_EQ(form.micR(), c.mic);
            EXPECT_EQ(shown(form.pctMicL), QString::fromLatin1(c.shown));
            EXPECT_EQ(shown(form.pctMicR), QString::fromLatin1(c.shown));
            EXPECT_EQ(form.Label6->Caption(), QStringLiteral("Microphones Position"));
            EXPECT_EQ(form.Label6->Height(), 255);
            EXPECT_EQ(form.CmdConfirm->Caption(), QStringLiteral("Confirm L && R Positions"));
        }
        press("btnNew");
        press("CmdConfirm");
        EXPECT_TRUE(form.Veltimer->CallLog().contains(
            QStringLiteral("Base %1").arg(double(c.newBasis) * (c.unit == std::string_view("mm") ? 1 : 25.4))))
            << "the base in millimetres";
        form.Unload();
        EXPECT_FLOAT_EQ(inspector->Base()->single(), c.newBasis) << "the base is stored as adjusted";
    }
}

TEST_F(TransverseLocation, TheLZeroGivesTheLongestInspection)
{
    struct Case {
        const char* unit;
        float lMm;           // the probe's L at Set Zero
        const char* maxLen;  // Picture3 afterwards
        bool refused;
    };
    // The rows fit 630 mm less the L zero, or 25 in less it: 200 leaves 430, and 254 mm, which is
    // 10 in, leaves 15 in. 130.5 leaves 499.5 and is shown as 500. 531 would leave 99 and is
    // refused, so the 500 from openAt stays.
    const Case cases[] = {
        {"mm", 130, "500 mm", false}, {"mm", 130.5f, "500 mm", false}, {"mm", 200, "430 mm", false},
        {"mm", 531, "500 mm", true},  {"in", 127, "20 in", false},     {"in", 254, "15 in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lMm);
        openAt(300, c.unit);
        const size_t boxes = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        zeroAt(c.lMm);
        EXPECT_EQ(shown(form.Picture3), QString::fromLatin1(c.maxLen));
        EXPECT_EQ(harness.boxes().shown().size(), boxes + (c.refused ? 1 : 0));
        EXPECT_TRUE(enabled("btnSetX1")) << "Set X1 leads on, also after the refusal";
        if (c.refused) {
            const forms::MessageBoxRequest& box = *lastBox();
            EXPECT_EQ(box.prompt, lang(977) + QLatin1Char('\r') + lang(978) + QLatin1Char('\r') + lang(979));
            EXPECT_EQ(box.title, lang(940));
            EXPECT_TRUE(box.systemModal());
            EXPECT_EQ(box.buttons(), std::vector<int>{forms::vbOK});
            EXPECT_EQ(context().MaxInspLen, 500.0f) << "nothing changed";
            EXPECT_NE(active(), QStringLiteral("btnSetX1")) << "the focus is not moved on";
        } else {
            EXPECT_EQ(active(), QStringLiteral("btnSetX1"));
        }
        form.Unload();
    }
}

TEST_F(TransverseLocation, TheWeldWidthMayDifferByTwentyMillimetres)
{
    // Weld width 20, X-value 13: edges read 26 mm further apart than the width.
    struct Case {
        float x2;
        bool fixed;
    };
    // The X-value is added to the first reading and taken from the second: X1 = 50 + 13 = 63. 116
    // gives X2 = 103, a width of 40, and 76 gives 63, a width of 0, both exactly 20 from the weld
    // width of 20 and accepted; a tenth further out on either side is refused.
    for (const Case& c : {Case{116, true}, Case{76, true}, Case{116.1f, false}, Case{75.9f, false}}) {
        SCOPED_TRACE(c.x2);
        openAt(300);
        const size_t boxes = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        zeroAt(100);
        edgesAt(50, c.x2);
        EXPECT_EQ(weldFlag(), c.fixed ? 1 : 0);
        EXPECT_EQ(enabled("CmdButton2"), c.fixed);
        EXPECT_EQ(harness.boxes().shown().size(), boxes + (c.fixed ? 0 : 1));
        if (c.fixed) {
            EXPECT_FLOAT_EQ(form.x1(), 63);
            EXPECT_FLOAT_EQ(form.x2(), c.x2 - 13);
            EXPECT_EQ(active(), QStringLiteral("CmdButton2"));
        } else {
            EXPECT_EQ(lastBox()->prompt, lang(976));
            EXPECT_EQ(lastBox()->title, lang(940));
            // A refused width clears both edges and the L zero as well, so nothing of the
            // half-finished set-up is kept in the page.
            EXPECT_EQ(form.x1(), 0);
            EXPECT_EQ(form.x2(), 0);
            EXPECT_EQ(form.lZero(), 0);
        }
        form.Unload();
    }
}

TEST_F(TransverseLocation, EachButtonLeadsToItsStage)
{
    openAt(300);
    // Measuring and polling run from Confirm until X2 is taken, and at most one of the five
    // buttons is enabled at a time, so a step cannot be skipped.
    const Stage attached{false, false, false, false, false, false, false};
    const Stage baseEntry{true, false, false, false, false, false, false};
    const Stage zero{false, true, false, false, false, true, true};
    const Stage firstX{false, false, true, false, false, true, true};
    const Stage secondX{false, false, false, true, false, true, true};
    const Stage fixed{false, false, false, false, true, false, false};
    EXPECT_EQ(stage(), attached);
    EXPECT_EQ(active(), QStringLiteral("btnNew"));
    press("btnNew");
    EXPECT_EQ(stage(), baseEntry);
    EXPECT_EQ(active(), QStringLiteral("CmdConfirm"));
    takeWrites();
    press("CmdConfirm");
    EXPECT_EQ(takeWrites(), (Writes{{0x238, 2}})) << "the coordinate input on";
    // The base must reach the control before the measurement starts, so the last two calls are
    // compared as a pair.
    EXPECT_EQ(form.Veltimer->CallLog().mid(form.Veltimer->CallLog().size() - 2),
              (QStringList{QStringLiteral("Base 300"), QStringLiteral("StartMeasure")}));
    EXPECT_EQ(stage(), zero);
    probeAt(40, 150);
    EXPECT_EQ(shown(form.Picture1), QStringLiteral("150 mm"));
    press("btnSetZero");
    EXPECT_EQ(stage(), firstX);
    probeAt(40, 162.4f);
    EXPECT_EQ(shown(form.Picture2), QStringLiteral("12 mm")) << "relative L";
    EXPECT_EQ(shown(form.Picture1), QStringLiteral("162 mm"));
    probeAt(50);
    press("btnSetX1");
    EXPECT_EQ(stage(), secondX);
    EXPECT_TRUE(form.Picture7->Visible());
    probeAt(60);
    EXPECT_EQ(shown(form.pctX1Coor), QStringLiteral("3 mm")) << "X1 63 less the reading";
    EXPECT_EQ(shown(form.pctX2Coor), QStringLiteral("60 mm")) << "X2 not taken yet";
    probeAt(96);
    press("btnSetX2");
    EXPECT_EQ(stage(), fixed);
    EXPECT_TRUE(form.Picture6->Visible());

    // A set-up under way is stopped by New Setup before the next begins.
    press("btnNew");
    press("CmdConfirm");
    EXPECT_EQ(stage(), zero);
    press("btnNew");
    EXPECT_EQ(stage(), baseEntry) << "stopped";
    EXPECT_EQ(weldFlag(), 1) << "New Setup leaves the weld flag";
}

TEST_F(TransverseLocation, HotKeysFollowTheEnabledButtons)
{
    openAt(300);
    press("btnNew");
    // The key moves round the enabled buttons and passes over the disabled ones, so four presses
    // lead from Confirm through CmdButton4, CmdButton3 and btnNew back to Confirm.
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("CmdButton4")) << "from Confirm nothing else is enabled";
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("CmdButton3"));
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("btnNew")) << "Next is disabled";
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("CmdConfirm"));
    hotKey(tmpl::hkNext);
    // The page acts on the key a little later, so an empty list of steps means something only
    // after this wait.
    forms::test::advance(150);
    EXPECT_TRUE(steps.empty()) << "8 needs Next enabled";
    // Enter presses the focused button.
    form.Command2_Click();
    EXPECT_EQ(stage().zero, true);
    takeWrites();
    hotKey(tmpl::hkExit);
    forms::test::advance(150);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Exit"));
}

TEST_F(TransverseLocation, ARevisitWithTheWeldFixedKeepsTheLZero)
{
    openAt(300);
    zeroAt(200);
    edgesAt(50, 96);
    ASSERT_EQ(weldFlag(), 1);
    form.Unload();
    float x1 = 0, x2 = 0, lZero = 0;
    inspector->GetX1(x1);
    inspector->GetX2(x2);
    inspector->GetLZero(lZero);
    EXPECT_EQ(x1, 63.0f);
    EXPECT_EQ(x2, 83.0f);
    EXPECT_EQ(lZero, 200.0f);
    EXPECT_EQ(inspector->Base()->single(), 300.0f);

    context().MaxInspLen = 500; // as the set-up page leaves it
    // With the weld flag set the page skips its stages: it takes the stored L zero of 200, starts
    // measuring and works out 630 - 200 = 430 again, over the 500 set above.
    open(form);
    EXPECT_TRUE(enabled("CmdButton2")) << "Next at once";
    EXPECT_TRUE(bool(form.Veltimer->Measuring()));
    EXPECT_EQ(form.lZero(), 200.0f);
    EXPECT_EQ(context().MaxInspLen, 430.0f) << "the length the kept zero leaves";
    EXPECT_EQ(shown(form.Picture3), QStringLiteral("430 mm"));
    form.Unload();
    inspector->GetLZero(lZero);
    EXPECT_EQ(lZero, 200.0f) << "leaving without Set Zero keeps it";
}

// ---- the probe-width page -----------------------------------------------------------

class TransverseProbeWidth : public TransverseMonitor {
protected:
    // X1 100, X2 120, the L zero at 100; the probe at L l.
    void openWith(const char* unit = "mm")
    {
        start(unit);
        // The Inspector holds the page's unit, while the probe moves in millimetres, so the edges
        // and the zero are divided by 25.4 on the inch page and the position given to MoveTo is
        // not.
        inspector->SetX1(unit == std::string_view("mm") ? 100 : 100 / 25.4f);
        inspector->SetX2(unit == std::string_view("mm") ? 120 : 120 / 25.4f);
        inspector->SetLZero(unit == std::string_view("mm") ? 100 : 100 / 25.4f);
        probe->MoveTo(0, 100);
        open(form);
    }
    void measure(float d1, float d2)
    {
        // The first position lies d1 before X1 at 100 and the second d2 beyond X2 at 120, so 7 and
        // 11 stand for X 93 and 131. Command4 begins a set-up, then Command1 and Command2 take the
        // positions in that order.
        press("Command4");
        probeAt(100 - d1);
        press("Command1");
        probeAt(120 + d2);
        press("Command2");
    }
    float stored() { return inspector->param(u"ProbeWidth")->single(); }

    frmProbeWidth form;
};

TEST_F(TransverseProbeWidth, TwoAgreeingPositionsGiveTheWidth)
{
    struct Case {
        float d1, d2;
        float width; // 0: refused
    };
    // The width is the sum of the distances, rounded to even at a half: 7.25 + 11.25 = 18.5 gives
    // 18 and 7.75 + 11.75 = 19.5 gives 20. The distances may differ by 4, as 7 and 11 do; the 4.5
    // between 7 and 11.5 is refused.
    const Case cases[] = {{7, 11, 18}, {7, 11.5f, 0}, {7.25f, 11.25f, 18}, {7.75f, 11.75f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d2);
        openWith();
        EXPECT_EQ(text(*form.Picture4), QStringLiteral("14 mm")) << "the stored width";
        const size_t boxes = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        measure(c.d1, c.d2);
        EXPECT_FLOAT_EQ(form.d1(), c.d1);
        EXPECT_FLOAT_EQ(form.d2(), c.d2);
        if (c.width != 0) {
            EXPECT_EQ(harness.boxes().shown().size(), boxes);
            EXPECT_EQ(form.probeWidth(), c.width);
            EXPECT_EQ(text(*form.Picture4), QStringLiteral("%1 mm").arg(c.width));
            EXPECT_FALSE(enabled("Command2"));
            EXPECT_FALSE(form.Timer1->Enabled());
            EXPECT_FALSE(bool(form.Veltimer1->Measuring()));
            EXPECT_EQ(active(), QStringLiteral("CmdButton2"));
        } else {
            ASSERT_EQ(harness.boxes().shown().size(), boxes + 1);
            EXPECT_EQ(lastBox()->prompt, lang(981) + QLatin1Char('\r') + lang(982));
            EXPECT_EQ(lastBox()->title, lang(940));
            EXPECT_TRUE(lastBox()->systemModal());
            EXPECT_EQ(form.probeWidth(), 14.0f) << "the width is kept";
            // After a refusal the page begins again by itself: it polls on and waits for the first
            // position, and the stored width is still 14 after Unload.
            EXPECT_TRUE(form.awaitingPosition1()) << "New Setup again";
            EXPECT_TRUE(form.Timer1->Enabled());
            EXPECT_TRUE(form.Picture1->Visible());
        }
        form.Unload();
        EXPECT_EQ(stored(), c.width != 0 ? c.width : 14.0f);
    }
}

TEST_F(TransverseProbeWidth, PositionsAreTakenWithinFiftyMillimetresOfTheLZero)
{
    openWith();
    press("Command4");
    const gdi::OleColor red = gdi::RGB(255, 0, 0);
    // The page counts L from the zero at 100, so the range is 0 to 50 with both ends included:
    // 150.1 gives 50.1 and 99.9 gives -0.1. Outside it the button is disabled and the field red,
    // but the distance from X1, 100 - 93 = 7, is still shown.
    for (auto [l, inRange] : {std::pair{100.0f, true}, {150.0f, true}, {150.1f, false}, {99.9f, false}}) {
        SCOPED_TRACE(l);
        probeAt(93, l);
        EXPECT_EQ(enabled("Command1"), inRange);
        EXPECT_EQ(form.Picture5->BackColor() == red, !inRange);
        EXPECT_EQ(text(*form.Picture3), QStringLiteral("7 mm"));
    }
    probeAt(93, 120);
    press("Command1");
    EXPECT_TRUE(form.Picture2->Visible());
    probeAt(131, 160);
    EXPECT_FALSE(enabled("Command2")) << "now the second position's button";
    EXPECT_EQ(text(*form.Picture5), QStringLiteral("60 mm"));
}

TEST_F(TransverseProbeWidth, TheInchPageOpensAtItsOwnWidth)
{
    openWith("in");
    inspector->param(u"ProbeWidth")->setValue(vb::Variant(0.7f));
    form.Unload();
    open(form);
    EXPECT_FLOAT_EQ(form.probeWidth(), 0.44f);
    EXPECT_EQ(text(*form.Picture4), QStringLiteral("0.44 in"));
    press("Command4");
    // 7.25 mm is 0.285 in and shows as 0.29; L 110 keeps the probe within the range.
    probeAt(100 - 7.25f, 110);
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("0.29 in"));
    form.Unload();
    EXPECT_FLOAT_EQ(stored(), 0.44f) << "nothing measured: the width shown at attach";
}

TEST_F(TransverseProbeWidth, HotKeysAndEnter)
{
    openWith();
    EXPECT_EQ(active(), QStringLiteral("Command4"));
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("CmdButton4")) << "both positions disabled";
    press("Command4");
    EXPECT_EQ(active(), QStringLiteral("Command1"));
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("CmdButton4"));
    // Three more presses bring the focus round to Command4, and Command1 follows it now that it is
    // enabled; at the start of the test the same step skipped both positions.
    hotKey(tmpl::hkFocus);
    hotKey(tmpl::hkFocus);
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("Command4"));
    hotKey(tmpl::hkFocus);
    EXPECT_EQ(active(), QStringLiteral("Command1"));
    // Enter runs the focused button's handler.
    probeAt(93);
    EXPECT_EQ(active(), QStringLiteral("Command1")) << "repaints of the buttons move no focus";
    // Enter arrives as a click on Command5, whose handler passes it to the focused Command1, so
    // the first position is taken. Next works after that one position alone.
    emit form.Command5->Click();
    EXPECT_FALSE(form.awaitingPosition1());
    hotKey(tmpl::hkNext);
    forms::test::advance(150);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Next"));
}

// ---- the swivel monitor --------------------------------------------------------------

class TransverseSwivel : public TransverseMonitor {
protected:
    // The position control's raw reading a: held as this module holds it,
    // the control reads the swivel itself.
    void rawAngle(int16_t a, float x = 30)
    {
        probe->setModule(QStringLiteral("Halvern06"));
        probe->MoveTo(x, 100);
        probe->setAngle(a);
        forms::test::advance(50);
    }
    SviwForm form;
};

TEST_F(TransverseSwivel, TheMonitorAlwaysRunsAndStoresTheCheckOn)
{
    start();
    inspector->SviwCheck()->setValue(int16_t(0));
    // The page keeps the limit between 5 and 15, so 3 comes up as 5 and the 20 below as 15. It
    // also overrides a check of 0: attach sets it to 1 and that is what the Inspector holds after
    // Unload.
    inspector->SviwThreshold()->setValue(int16_t(3));
    open(form);
    EXPECT_EQ(form.checkOn(), 1);
    EXPECT_EQ(form.limit(), 5);
    EXPECT_TRUE(bool(form.Veltimer->Measuring()));
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_EQ(text(*form.Picture3), lang(126));
    EXPECT_FALSE(form.controlNamed(QStringLiteral("CmdButton1"))->Visible());
    form.Unload();
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 5);
    EXPECT_TRUE(bool(form.Veltimer->Measuring())) << "the measurement is not stopped";

    inspector->SviwThreshold()->setValue(int16_t(20));
    open(form);
    EXPECT_EQ(form.limit(), 15);
}

TEST_F(TransverseSwivel, TheRawAngleIsColouredBeyondTheLimit)
{
    start();
    inspector->SviwThreshold()->setValue(int16_t(10));
    open(form);
    const gdi::OleColor normal = gdi::RGB(228, 240, 255), dark = gdi::RGB(128, 0, 0);
    // Both places of the probe give the same result, so the colour follows the angle and the
    // limit, not X. The limit itself is still within: 10 and -10 keep the normal colours, 11 and
    // -11 turn dark.
    for (float x : {30.0f, 250.0f}) {
        for (auto [a, back] : {std::pair{int16_t(10), normal}, {int16_t(-10), normal}, {int16_t(11), dark},
                               {int16_t(-11), dark}}) {
            rawAngle(a, x);
            EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(a)) << x;
            EXPECT_EQ(form.Picture2->BackColor(), back) << x << " " << a;
            EXPECT_EQ(form.Picture2->ForeColor(), back == dark ? gdi::RGB(255, 255, 255) : gdi::RGB(0, 0, 128));
        }
    }
}

TEST_F(TransverseSwivel, ExitSwitchesBothInputsOffFirstAndHotKeySevenCycles)
{
    start();
    open(form);
    EXPECT_EQ(active(), QStringLiteral("CmdButton3"));
    for (const char* next : {"Picture5", "CmdButton5", "CmdButton4", "CmdButton3"}) {
        hotKey(tmpl::hkFocus);
        EXPECT_EQ(active(), QString::fromLatin1(next));
    }
    Writes atExit;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::ExitApp, [&] { atExit = takeWrites(); });
    // Discards the writes of attach, so the list begins with those of the exit.
    takeWrites();
    press("CmdButton5");
    atExit.resize(std::min<size_t>(atExit.size(), 2)); // the unload's writes follow
    EXPECT_EQ(atExit, (Writes{{0x238, 2}, {0x238, 6}})) << "angle off, then coordinate off";
}

} // namespace
} // namespace halvern06
