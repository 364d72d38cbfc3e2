// The planar location and coupling monitors on the simulated boards and
// probe: the coordinate measured as L less the zero fixed at the X-value and
// kept through the Inspector, its keys and what it switches on the board; the
// coupling monitor's clamps, poll and alarm, its focus ring and its ways out.
#include "golith06.h"
#include "monitorfixture.h"
#include "monitors_golith.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>

namespace golith06 {
namespace {

using tmpl::test::MonitorFixture;

constexpr int kControlRegister = 0x238;

// start is left to each test, which picks its unit and seeds the Inspector before it opens the
// page.
class PlanarMonitor : public MonitorFixture {
protected:
    // The probe at L (mm of the position control).
    void probeAt(float l)
    {
        probe->MoveTo(50, l);
        forms::test::advance(50);
    }
    std::vector<int> controlWrites()
    {
        // Taking the log empties it, writes to other ports included, so a second call returns only
        // what came since the first.
        std::vector<int> out;
        for (const auto& [port, value] : takeWrites())
            if (port == kControlRegister)
                out.push_back(value);
        return out;
    }
    float coordZero()
    {
        // Starts at -1 so that a GetCoordZero that leaves v alone cannot pass for a zero of 0.
        float v = -1;
        inspector->GetCoordZero(v);
        return v;
    }
};

// With the X-value 13 and the probe at L 100, the button fixes the zero at 100 - 13 = 87; L 100
// then reads 13 and L 110 reads 23. The zero is in millimetres for both units and only the text is
// converted: 13 / 25.4 = 0.51 in.
TEST_F(PlanarMonitor, TheCoordinateIsLLessTheZeroFixedAtTheXValue)
{
    struct Case {
        const char* unit;
        float base;
        const char* first, *atZero, *moved;
    };
    for (const Case& c : {Case{"mm", 220, "100 mm", "13 mm", "23 mm"}, Case{"in", 254, "3.94 in", "0.51 in", "0.91 in"}}) {
        SCOPED_TRACE(c.unit);
        start(c.unit);
        inspector->ProbeXValue()->setValue(13.0f);
        LocationForm form;
        open(form);
        EXPECT_FLOAT_EQ(form.Veltimer->Base(), c.base) << "the base in millimetres";
        EXPECT_EQ(form.TTPic1->Picture()->widthPixels(), 533);
        EXPECT_EQ(form.controlNamed(QStringLiteral("CmdButton1"))->property("Caption").toString(),
                  QStringLiteral("Adjust to X-Value (XV)"));
        probeAt(100);
        // The inch round expects 3.94 in, which is 100 / 25.4, so start must have dropped the 87
        // that the millimetre round handed over at its unload.
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.first)) << "the zero is 0 at the first visit";
        press("CmdButton1");
        EXPECT_EQ(form.coordinateZero(), 87.0f);
        EXPECT_EQ(form.ActiveControl(), form.controlNamed(QStringLiteral("CmdButton2")));
        probeAt(100);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.atZero));
        probeAt(110);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.moved));
        form.Unload();
        EXPECT_EQ(coordZero(), 87.0f) << "handed to the Inspector at unload";
    }
}

TEST_F(PlanarMonitor, ARevisitKeepsTheZeroAndTheCoordinateInputIsOnWhileThePageIs)
{
    start();
    inspector->ProbeXValue()->setValue(13.0f);
    // Clears the log so that the next controlWrites holds only what opening the page writes.
    takeWrites();
    {
        LocationForm form;
        open(form);
        EXPECT_EQ(controlWrites(), std::vector<int>{2}) << "coordinate input on";
        probeAt(100);
        // Enter on the adjust button adjusts again, here 20 mm further on.
        probeAt(120);
        // Enter acts on the focused button, so the focus goes there first. The probe is at L 120
        // by then, which gives 120 - 13 = 107.
        form.controlNamed(QStringLiteral("CmdButton1"))->SetFocus();
        forms::test::pressKey(form, forms::vbKeyReturn);
        EXPECT_EQ(form.coordinateZero(), 107.0f);
        form.Unload();
        EXPECT_EQ(controlWrites(), std::vector<int>{6}) << "and off again";
        EXPECT_FALSE(form.Veltimer->CallLog().contains(QStringLiteral("StopMeasure")));
    }
    // A second form without another start: the zero can only come from the Inspector, and 130 -
    // 107 = 23.
    LocationForm again;
    open(again);
    EXPECT_EQ(again.coordinateZero(), 107.0f);
    probeAt(130);
    EXPECT_EQ(text(*again.Picture1), QStringLiteral("23 mm"));
}

TEST_F(PlanarMonitor, LocationKeys)
{
    start();
    LocationForm form;
    open(form);
    form.controlNamed(QStringLiteral("CmdButton2"))->SetFocus();
    hotKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton1"));
    form.Picture1->SetFocus();
    hotKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton2")) << "from outside the ring";
    forms::test::pressKey(form, forms::vbKeyEscape);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.back().what, QStringLiteral("Back"));
}

// The form is a member, so it is built before the constructor body calls start. Tests open the
// same form several times and unload it between openings.
class PlanarCoupling : public MonitorFixture {
protected:
    PlanarCoupling() { start(); }
    void openAt(int16_t level, int16_t alarm = 1)
    {
        // The stored values have to be in place before open, because the page takes them up and
        // clamps them as it loads.
        inspector->NoiseLevel()->setValue(level);
        inspector->AlarmStatus()->setValue(alarm);
        open(form);
        takeWrites();
    }
    CouplingForm form;
};

TEST_F(PlanarCoupling, StoredValuesAreClampedAndThePageIsTheModules)
{
    openAt(150, 5);
    EXPECT_EQ(form.level(), 100);
    EXPECT_EQ(form.alarm(), 1);
    EXPECT_EQ(inspector->NoiseLevel()->integer(), 100) << "written back";
    EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
    EXPECT_EQ(form.TTPic1->Picture()->widthPixels(), 267);
    EXPECT_EQ(form.TTPic1->Picture()->heightPixels(), 188);
    for (const char* name : {"Command1", "Command2"}) {
        forms::Control& c = control(name);
        // Positions run at 15 units to the pixel, so 1500 is 100 pixels and the button's right
        // edge ends that far left of the page.
        EXPECT_EQ(c.Left(), -(c.Width() + 1500)) << name << ": 100 pixels beyond its width";
    }
}

TEST_F(PlanarCoupling, PollAndAlarm)
{
    struct Case {
        int16_t level, alarm;
        bool coupled;
        bool sounding;
        gdi::OleColor bar;
    };
    const gdi::OleColor yellow = gdi::RGB(255, 255, 0), red = gdi::RGB(255, 0, 0);
    // The sound needs lost coupling, the alarm on and a level above 0, while the bar turns red
    // with the alarm off too. At level 0 the bar keeps the colour it had, so the bar value of that
    // row is not compared.
    for (const Case& c : {Case{50, 1, false, true, red}, Case{50, 1, true, false, yellow},
                          Case{50, 0, false, false, red}, Case{0, 1, false, false, 0}}) {
        SCOPED_TRACE(QStringLiteral("level %1 alarm %2 coupled %3").arg(c.level).arg(c.alarm).arg(c.coupled)
                         .toStdString());
        // Each row opens coupled, so the colour kept in before is read ahead of the change the
        // poll is to notice.
        sim().moduleBoard().setCoupled(true);
        openAt(c.level, c.alarm);
        const gdi::OleColor before = form.IGauge1->BarColor();
        sim().moduleBoard().setCoupled(c.coupled);
        forms::test::advance(50);
        EXPECT_EQ(sounding(), c.sounding);
        EXPECT_EQ(form.IGauge1->BarColor(), c.level == 0 ? before : c.bar);
        form.Unload();
        EXPECT_FALSE(sounding()) << "silent after the page";
    }
}

TEST_F(PlanarCoupling, FocusRingAndWaysOut)
{
    openAt(40);
    control("CmdButton2").SetFocus();
    hotKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Picture3"));
    control("Command1").SetFocus();
    hotKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("CmdButton1")) << "from outside the ring";
    form.Unload();

    for (const char* how : {"CmdButton2", "CmdButton3", "CmdButton4"}) {
        SCOPED_TRACE(how);
        steps.clear();
        openAt(40);
        // A level already at 0 would let the noise check below pass without the button having done
        // anything.
        ASSERT_GT(sim().moduleBoard().noiseLevel(), 0);
        press(how);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].noiseOutput, 0) << "noise 0 before the step";
    }
}

} // namespace
} // namespace golith06
