// The long-weld location and swivel monitors with the simulated probe, on a
// pipe whose geometry the set-up page would have made: R 200 mm, a 60 degree
// probe with an X-value of 13 mm, four legs through a 10 mm wall of a 20 mm
// weld (required microphone positions 40 mm; the weld fixes between X 67 and
// X 113).
#include "locationform_marnix.h"
#include "marnix.h"
#include "module_marnix.h"
#include "monitorfixture.h"
#include "sviwform_marnix.h"
#include "weldgeometry.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>

namespace marnix06 {
namespace {

using tmpl::test::MonitorFixture;

class LongWeldMonitor : public MonitorFixture {
protected:
    // The pipe's geometry as the set-up page leaves it, in the unit given.
    void pipe(const char* unit = "mm")
    {
        start(unit);
        Marnix06Context& context = marnixModule().marnix();
        context.UnitText = QString::fromLatin1(unit);
        context.Geometry = std::make_shared<WeldGeometry>(context);
        WeldGeometry& g = *context.Geometry;
        const bool mm = context.UnitText == u"mm";
        g.setGeoInchFactor(mm ? 1.0f : 25.4f);
        g.setXValue(mm ? 13.0f : 0.5f);
        if (mm)
            g.SetGeometry(100, 20, 10, 400, 60, 4, 80, 0);
        else
            g.SetGeometry(4, 0.8f, 0.4f, 16, 60, 4, 80, 0);
        inspector->WeldWidth()->setValue(mm ? 20.0f : 0.8f);
        inspector->ProbeXValue()->setValue(13.0f);
    }
    WeldGeometry& geometry() { return *marnixModule().marnix().Geometry; }
    int16_t weldFlag()
    {
        int16_t flag = 0;
        inspector->GetWeldPositionSet(flag);
        return flag;
    }
    bool enabled(const char* name) { return control(name).Enabled(); }
    // The probe at (x, l) with the position control's raw angle (the control
    // reads the swivel turned by 45 degrees towards the weld middle).
    void probeAt(float x, float l = 100, int16_t raw = 0)
    {
        probe->MoveTo(x, l);
        probe->setAngle(int16_t(raw - (x < probe->WeldMiddle() ? 45 : -45)));
        forms::test::advance(50);
    }
    // New Setup, Confirm, Set Zero Line at L 100, X1 at x1, X2 at x2.
    void fixWeld(LocationForm& form, float x1, float x2)
    {
        press("btnNew");
        press("btnConfirm");
        probeAt(x1 - 30);
        press("btnSetZero");
        probeAt(x1);
        press("btnSetX1");
        probeAt(x2);
        press("btnSetX2");
        (void)form;
    }
};

// ---- the probe location monitor ---------------------------------------------------

TEST_F(LongWeldMonitor, TheRequiredPositionsGiveTheBaseAndTwoEdgesFixTheWeld)
{
    pipe();
    LocationForm form;
    open(form);
    const QStringList setUp = form.Veltimer->CallLog();
    EXPECT_TRUE(setUp.contains(QStringLiteral("PipeMode 1")));
    EXPECT_TRUE(setUp.contains(QStringLiteral("CurveDiameter 400")));
    EXPECT_TRUE(setUp.contains(QStringLiteral("MicHeight 80")));
    EXPECT_EQ(form.base(), 280.0f) << "2 x 40 + 200";
    EXPECT_TRUE(setUp.contains(QStringLiteral("Base 280")));
    EXPECT_EQ(text(*form.pctMicL), QStringLiteral("40 mm"));
    EXPECT_EQ(text(*form.pctMicR), QStringLiteral("40 mm"));
    EXPECT_FALSE(enabled("CmdButton2"));
    EXPECT_FALSE(bool(form.Veltimer->Measuring()));

    fixWeld(form, 67, 113);
    EXPECT_TRUE(harness.boxes().shown().empty());
    EXPECT_EQ(weldFlag(), 1);
    EXPECT_TRUE(bool(geometry().WeldPositionSet()));
    EXPECT_TRUE(bool(geometry().MicrophonesSet()));
    EXPECT_EQ(form.x1(), 67.0f) << "the bare reading";
    EXPECT_EQ(form.x2(), 113.0f);
    EXPECT_TRUE(enabled("CmdButton2"));
    EXPECT_EQ(form.ActiveControl(), &control("CmdButton2"));
    form.Unload();
    float x1 = 0, x2 = 0, lZero = 0;
    inspector->GetX1(x1);
    inspector->GetX2(x2);
    inspector->GetLZero(lZero);
    EXPECT_EQ(x1, 67.0f);
    EXPECT_EQ(x2, 113.0f);
    EXPECT_EQ(lZero, 100.0f);
    EXPECT_EQ(inspector->Base()->single(), 280.0f);

    // A revisit: Next at once, the live read-outs on, the page's own L zero.
    inspector->SetLZero(0);
    open(form);
    EXPECT_TRUE(enabled("CmdButton2"));
    EXPECT_TRUE(bool(form.Veltimer->Measuring()));
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_EQ(form.lZero(), 100.0f);
    form.Unload();

    // A new geometry unfixes it: the page starts with Next disabled.
    geometry().SetGeometry(100, 20, 12, 400, 60, 4, 80, 0);
    open(form);
    EXPECT_FALSE(enabled("CmdButton2"));
    EXPECT_FALSE(bool(form.Veltimer->Measuring()));
}

// The probe window draws the weld middle of the pipe arm the page set up:
// X1 and X2 taken with the probe's front at the weld edges around it fix
// the weld; the same 20 mm off are refused.
TEST_F(LongWeldMonitor, EdgesAroundTheDrawnWeldMiddleFixTheWeldAndTwentyMillimetresOffDoNot)
{
    pipe();
    const float halfWidth = geometry().WeldWidth() / 2, front = geometry().XValue();
    for (float off : {0.0f, 20.0f, -20.0f}) {
        SCOPED_TRACE(off);
        LocationForm form;
        open(form);
        const size_t boxes = harness.boxes().shown().size();
        if (off != 0)
            harness.boxes().answer(forms::vbOK);
        press("btnNew");
        press("btnConfirm");
        const float middle = probe->WeldMiddle();
        EXPECT_GT(middle, 0.0f);
        EXPECT_LT(middle, form.base() / 2) << "on the pipe, short of the flat half base";
        fixWeld(form, middle + off - halfWidth - front, middle + off + halfWidth + front);
        EXPECT_EQ(weldFlag(), off == 0 ? 1 : 0);
        EXPECT_EQ(harness.boxes().shown().size(), boxes + (off == 0 ? 0 : 1));
        form.Unload();
    }
}

// With the check on, the monitor follows the probe's swivel on either side
// of the weld: 0 and 10 degrees within the limit of 15, 20 beyond it.
TEST_F(LongWeldMonitor, TheSwivelMonitorFollowsTheProbesSwivel)
{
    pipe();
    geometry().ConfirmMicrophones();
    ASSERT_EQ(geometry().SetWeldPos(67, 113), 0);
    inspector->SviwCheck()->setValue(int16_t(1));
    SviwForm form;
    open(form);
    const gdi::OleColor normal = gdi::RGB(228, 240, 255), dark = gdi::RGB(128, 0, 0);
    for (float x : {30.0f, 150.0f}) {
        for (auto [swivel, back] : {std::pair{int16_t(0), normal}, {int16_t(10), normal}, {int16_t(20), dark}}) {
            probe->MoveTo(x, 100);
            probe->setAngle(swivel);
            forms::test::advance(50);
            EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(swivel)) << x;
            EXPECT_EQ(form.Picture2->BackColor(), back) << x << " " << swivel;
        }
    }
}

TEST_F(LongWeldMonitor, ARefusedWeldPositionStopsTheMeasurementWithItsText)
{
    pipe();
    LocationForm form;
    struct Case {
        float x1, x2;
        int text;
    };
    for (const Case& c : {Case{67, 125, 546}, Case{50, 96, 547}}) {
        if (form.isLoaded())
            form.Unload();
        open(form);
        harness.boxes().answer(forms::vbOK);
        fixWeld(form, c.x1, c.x2);
        ASSERT_FALSE(harness.boxes().shown().empty());
        const forms::MessageBoxRequest& box = harness.boxes().shown().back();
        EXPECT_EQ(box.prompt, tmpl::LangString(tmpl::thisModule().context(), c.text)) << c.text;
        EXPECT_EQ(box.title, QStringLiteral("Sorvik"));
        EXPECT_EQ(box.icon(), forms::vbExclamation);
        EXPECT_EQ(weldFlag(), 0);
        EXPECT_FALSE(bool(form.Veltimer->Measuring()));
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_FALSE(enabled("CmdButton2"));
        EXPECT_TRUE(form.setupUnderWay()) << "until New Setup";
        EXPECT_EQ(form.ActiveControl(), &control("btnNew"));
    }
}

TEST_F(LongWeldMonitor, TheZeroLineWindowIs250MillimetresAndTheXReadOutSwitchesEdges)
{
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        pipe(unit);
        LocationForm form;
        open(form);
        press("btnNew");
        press("btnConfirm");
        probeAt(0, 250);
        EXPECT_TRUE(enabled("btnSetZero"));
        EXPECT_EQ(form.pctLCoor->BackColor(), gdi::OleColor(0x00FFF0E4));
        probeAt(0, 250.1f);
        EXPECT_FALSE(enabled("btnSetZero"));
        EXPECT_EQ(form.pctLCoor->BackColor(), gdi::OleColor(0x000000FF));
        EXPECT_EQ(form.pctLCoor->ForeColor(), gdi::RGB(255, 255, 255));
        form.Unload();
    }

    // X1 67, X2 113, half the weld 10 and the X-value 13: the read-out goes
    // over from X1 to X2 past X 90.
    pipe();
    LocationForm form;
    open(form);
    fixWeld(form, 67, 113);
    probeAt(90);
    EXPECT_EQ(form.shownX(), 10.0f);
    EXPECT_EQ(text(*form.pctXCoor1), QStringLiteral("10 mm"));
    probeAt(91);
    EXPECT_EQ(form.shownX(), -9.0f);
}

TEST_F(LongWeldMonitor, InInchesTheBaseIsHandedAndStoredInWholeMillimetres)
{
    pipe("in");
    ASSERT_NEAR(geometry().LeftMicReq(), 1.5f, 1e-4);
    LocationForm form;
    open(form);
    EXPECT_EQ(form.base(), 279.0f) << "(2 x 1.5 + 8) x 25.4 = 279.4";
    EXPECT_EQ(text(*form.pctMicL), QStringLiteral("1.5 in"));
    press("btnNew");
    form.Unload();
    EXPECT_EQ(inspector->Base()->single(), 279.0f);
}

TEST_F(LongWeldMonitor, NewSetupRestartsARunningSetUp)
{
    pipe();
    LocationForm form;
    open(form);
    fixWeld(form, 67, 113);
    ASSERT_EQ(weldFlag(), 1);
    press("btnNew");
    EXPECT_TRUE(form.setupUnderWay());
    EXPECT_EQ(weldFlag(), 0);
    EXPECT_FALSE(enabled("CmdButton2"));
    EXPECT_TRUE(enabled("btnConfirm"));
    EXPECT_FALSE(bool(geometry().WeldPositionSet()));
    EXPECT_EQ(form.x1(), 0.0f);
    EXPECT_EQ(form.lZero(), 0.0f);
    EXPECT_TRUE(bool(form.Veltimer->Measuring())) << "the fixed position kept the measurement running";
    // Hot key 8 with Next disabled does nothing.
    hotKey(8);
    forms::test::advance(100);
    EXPECT_TRUE(steps.empty());
}

// ---- the swivel monitor -------------------------------------------------------------

// The monitor, keeping what its position control was told when it closed.
class ClosingSviwForm : public SviwForm {
public:
    QStringList positionCalls;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        SviwForm::Form_QueryUnload(Cancel, UnloadMode);
        positionCalls = Veltimer->CallLog();
    }
};

TEST_F(LongWeldMonitor, TheSwivelAngleIsCorrectedBySideAndMarkedBeyondFifteen)
{
    pipe();
    geometry().ConfirmMicrophones();
    ASSERT_EQ(geometry().SetWeldPos(67, 113), 0);
    inspector->SviwCheck()->setValue(int16_t(3));
    inspector->SviwThreshold()->setValue(int16_t(20));
    ClosingSviwForm form;
    open(form);
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 15);
    EXPECT_EQ(text(*form.Picture5), QStringLiteral("\u00B1 15 deg"));
    const QStringList setUp = form.Veltimer->CallLog();
    for (const char* line : {"Base 280", "CurveDiameter 400", "MicHeight 80", "PipeMode 1", "StartMeasure"})
        EXPECT_TRUE(setUp.contains(QString::fromLatin1(line))) << line;

    const gdi::OleColor normal = gdi::RGB(228, 240, 255), dark = gdi::RGB(128, 0, 0);
    struct Case {
        float x;
        int16_t raw;
        float shown;
        gdi::OleColor back;
        bool side;
    };
    for (const Case& c : {Case{30, 30, -15, normal, true}, Case{30, 29, -16, dark, true},
                          Case{150, -60, -15, normal, false}, Case{150, -61, -16, dark, false}}) {
        probeAt(c.x, 100, c.raw);
        EXPECT_EQ(form.shownAngle(), c.shown) << c.x << " " << c.raw;
        EXPECT_EQ(form.Picture2->BackColor(), c.back) << c.x << " " << c.raw;
        EXPECT_EQ(marnixModule().marnix().WeldSide, c.side) << c.x;
    }
    EXPECT_EQ(text(*form.Picture2), QStringLiteral("-16 deg"));
    // Over the weld nothing changes.
    probeAt(30, 100, 30);
    probeAt(90, 100, 0);
    EXPECT_EQ(form.shownAngle(), -15.0f);
    EXPECT_EQ(form.Picture2->BackColor(), normal);
    EXPECT_TRUE(marnixModule().marnix().WeldSide);

    // The limit cannot be stepped.
    int key = forms::vbKeyUp;
    emit form.Picture5->KeyDown(key, 0);
    EXPECT_EQ(form.limit(), 15);

    // Leaving with the check on leaves the position control measuring.
    form.Unload();
    EXPECT_FALSE(form.positionCalls.contains(QStringLiteral("StopMeasure")));
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_FALSE(sim().moduleBoard().angleEnabled());
}

} // namespace
} // namespace marnix06
