// The nozzle location and swivel monitors with the simulated probe: the
// coordinate measured from the zero fixed at the reference point and kept
// through the Inspector, and the swivel alarm on the angle as the position
// control reads it.
#include "monitors_trask.h"
#include "monitorfixture.h"
#include "trask.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>

namespace trask06 {
namespace {

using tmpl::test::MonitorFixture;

// Only writes to this port count as input switching. controlWrites drops writes to any other port,
// so other traffic on the bus can't upset the exact lists compared below.
constexpr int kControlRegister = 0x238;

class NozzleMonitor : public MonitorFixture {
protected:
    // The probe at L with the position control reading the angle given.
    void probeAt(float l, int16_t reading = 0, float x = 50)
    {
        // Held as this module holds it: the control reads the swivel itself.
        probe->setModule(QStringLiteral("Trask06"));
        // Position and angle must both be set before the clock moves, because the tests read the
        // picture texts and colours straight after this call without waiting again.
        probe->MoveTo(x, l);
        probe->setAngle(reading);
        forms::test::advance(50);
    }
    // Returns the values written to the control register since the last take, oldest first. Taking
    // empties the record, so a test calls takeWrites beforehand to discard what start() wrote.
    std::vector<int> controlWrites()
    {
        std::vector<int> out;
        for (const auto& [port, value] : takeWrites())
            if (port == kControlRegister)
                out.push_back(value);
        return out;
    }
    float coordZero()
    {
        // Starts at -1, which no test expects as a zero, so a value left untouched can't pass for
        // a stored one.
        float v = -1;
        inspector->GetCoordZero(v);
        return v;
    }
};

// ---- the probe location monitor ---------------------------------------------------

TEST_F(NozzleMonitor, TheCoordinateIsMeasuredFromTheFixedZeroInEitherUnit)
{
    struct Case {
        const char* unit;
        const char* first, *atZero, *moved;
    };
    // The coordinate is the zero minus L. With the zero at 0 and the probe at 100 it reads -100.
    // The button sets the zero to 100 + 13 = 113, so 100 then reads 13 and 90 reads 23. Divided by
    // 25.4 these give -3.94, 0.51 and 0.91 in.
    for (const Case& c : {Case{"mm", "-100 mm", "13 mm", "23 mm"}, Case{"in", "-3.94 in", "0.51 in", "0.91 in"}}) {
        SCOPED_TRACE(c.unit);
        start(c.unit);
        // The 13 is in millimetres in both runs: in inches it shows as 0.51 in, while the zero is
        // still 113.
        inspector->ProbeXValue()->setValue(13.0f);
        LocationForm form;
        probe->MoveTo(50, 100);
        open(form);
        EXPECT_EQ(form.Veltimer->PipeMode(), 0);
        EXPECT_FLOAT_EQ(form.Veltimer->Base(), c.unit[0] == 'm' ? 220.0f : 254.0f) << "the base in millimetres";
        probeAt(100);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.first)) << "the zero is 0 at the first visit";
        press("CmdButton1");
        EXPECT_EQ(form.coordinateZero(), 113.0f);
        EXPECT_EQ(form.ActiveControl(), form.controlNamed(QStringLiteral("CmdButton2")));
        probeAt(100);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.atZero));
        probeAt(90);
        EXPECT_EQ(text(*form.Picture1), QString::fromLatin1(c.moved));
        form.Unload();
        EXPECT_EQ(coordZero(), 113.0f) << "handed to the Inspector at unload";
    }
}

// The zero outlives the form through the Inspector: the second form opens with 113 without a press
// of the button, and at 80 it shows 113 - 80 = 33 mm.
TEST_F(NozzleMonitor, ARevisitKeepsTheZeroAndCoordinatesAreOnOnlyWhileThePageIsShown)
{
    start();
    inspector->ProbeXValue()->setValue(13.0f);
    takeWrites();
    {
        // The block ends the first form's life before the second is opened, so the zero can't come
        // from a form still standing.
        LocationForm form;
        open(form);
        EXPECT_EQ(controlWrites(), std::vector<int>{2}) << "coordinate input on";
        probeAt(100);
        press("CmdButton1");
        form.Unload();
        EXPECT_EQ(controlWrites(), std::vector<int>{6}) << "and off again";
    }
    probe->MoveTo(50, 80);
    LocationForm again;
    open(again);
    EXPECT_EQ(again.coordinateZero(), 113.0f);
    probeAt(80);
    EXPECT_EQ(text(*again.Picture1), QStringLiteral("33 mm"));
}

TEST_F(NozzleMonitor, HotKeySevenCyclesTheButtonsAndComesToNextFromElsewhere)
{
    start();
    LocationForm form;
    open(form);
    // The focus starts on a control outside the button cycle. From there key 7 goes to CmdButton2,
    // not to the first button of the cycle.
    form.Picture1->SetFocus();
    hotKey(7);
    EXPECT_EQ(form.ActiveControl(), form.controlNamed(QStringLiteral("CmdButton2")));
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        hotKey(7);
        visited << form.ActiveControl()->Name();
    }
    // Four presses make a full round back to CmdButton2, so key 8 below acts with the focus on
    // that button and the last step reported is Next.
    EXPECT_EQ(visited, (QStringList{"CmdButton1", "CmdButton4", "CmdButton3", "CmdButton2"}));
    hotKey(8);
    forms::test::advance(100);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().what, QStringLiteral("Next"));
}

// ---- the swivel monitor ---------------------------------------------------------------

TEST_F(NozzleMonitor, TheAngleAsReadAgainstTheLimit)
{
    // The alarm needs an angle beyond the limit in either direction: with a limit of 15, both -16
    // and 16 raise it while 15 and -15 don't. The sound stays off even with the alarm colours
    // showing.
    struct Case {
        int16_t reading;
        float x;
        bool alarm;
    };
    // Either side of the weld middle: the reading is taken as it is.
    for (const Case& c : {Case{-16, 50, true}, Case{-16, 150, true}, Case{15, 50, false}, Case{-15, 150, false},
                          Case{16, 150, true}, Case{0, 50, false}}) {
        SCOPED_TRACE(c.reading);
        start();
        // The form takes its switch and limit from the Inspector when it opens, so both are set
        // before open().
        inspector->SviwCheck()->setValue(int16_t(1));
        inspector->SviwThreshold()->setValue(int16_t(15));
        SviwForm form;
        open(form);
        probeAt(100, c.reading, c.x);
        EXPECT_EQ(form.angle(), c.reading);
        EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(c.reading));
        EXPECT_EQ(form.Picture2->BackColor(), c.alarm ? gdi::RGB(128, 0, 0) : gdi::RGB(228, 240, 255));
        EXPECT_EQ(form.Picture2->ForeColor(), c.alarm ? gdi::RGB(255, 255, 255) : gdi::RGB(0, 0, 128));
        EXPECT_FALSE(sounding());
        form.Unload();
    }
}

// A positive switch value such as 5 becomes 1 and a negative one such as -3 becomes 0. The limit
// is held between 5 and 15, so 30 gives 15, 2 gives 5 and 10 stays.
TEST_F(NozzleMonitor, StoredValuesAreBroughtIntoRangeAndStoppingClearsTheAlarm)
{
    struct Case {
        int16_t check, threshold;
        int16_t checkTaken, limitTaken;
    };
    for (const Case& c : {Case{5, 30, 1, 15}, Case{0, 2, 0, 5}, Case{-3, 10, 0, 10}}) {
        start();
        inspector->SviwCheck()->setValue(c.check);
        inspector->SviwThreshold()->setValue(c.threshold);
        SviwForm form;
        open(form);
        EXPECT_EQ(form.checkOn(), c.checkTaken) << c.check;
        EXPECT_EQ(form.limit(), c.limitTaken) << c.threshold;
        EXPECT_EQ(inspector->SviwCheck()->integer(), c.checkTaken) << "written back";
        EXPECT_EQ(inspector->SviwThreshold()->integer(), c.limitTaken) << "written back";
        form.Unload();
    }

    start();
    inspector->SviwCheck()->setValue(int16_t(1));
    SviwForm form;
    open(form);
    // An angle of 40 is above the highest limit the form accepts, so the alarm comes whatever
    // limit is stored.
    probeAt(100, 40);
    ASSERT_EQ(form.Picture2->BackColor(), gdi::RGB(128, 0, 0));
    press("CmdButton1");
    EXPECT_EQ(form.checkOn(), 1) << "start does nothing while on";
    press("CmdButton2");
    EXPECT_EQ(form.checkOn(), 0);
    EXPECT_EQ(form.Picture2->BackColor(), gdi::RGB(228, 240, 255));
    EXPECT_EQ(text(*form.Picture2), QString());
    probeAt(100, 40);
    EXPECT_EQ(form.Picture2->BackColor(), gdi::RGB(228, 240, 255)) << "no reading while off";
}

TEST_F(NozzleMonitor, TheLimitSpinnerStopsAtFiveAndFifteenAndTheInputsFollowMonitoring)
{
    start();
    inspector->SviwThreshold()->setValue(int16_t(6));
    takeWrites();
    SviwForm form;
    open(form);
    EXPECT_EQ(controlWrites(), std::vector<int>{}) << "monitoring off: no input switched on";
    // From 6, three steps down would reach 3 but stop at 5. Twelve steps up from there would reach
    // 17 but stop at 15.
    for (int i = 0; i < 3; ++i)
        form.ISpin1_ValueDown();
    EXPECT_EQ(form.limit(), 5);
    EXPECT_EQ(text(*form.Picture5), QStringLiteral("\u00B1 5 deg"));
    for (int i = 0; i < 12; ++i)
        form.ISpin1_ValueUp();
    EXPECT_EQ(form.limit(), 15);
    press("CmdButton1");
    EXPECT_EQ(controlWrites(), (std::vector<int>{2, 0})) << "coordinate, then angle input on";
    EXPECT_EQ(text(*form.Picture3), QStringLiteral("ON"));
    // Unloading with monitoring on switches the inputs off but still stores the switch as 1, so
    // the stored state is the operator's choice and not the state of the inputs.
    form.Unload();
    EXPECT_EQ(controlWrites(), (std::vector<int>{2, 6})) << "angle, then coordinate input off";
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 15);
}

} // namespace
} // namespace trask06
