/*
 * Tests the two-echo calibration dialog and the measurement menu with a fake instrument and a
 * simulated clock. The calibration runs in steps: Command2 moves from the first echo to the second
 * and then to the calculation, where Command1 computes probe delay and velocity from the rows. Row
 * 0 is the gain, rows 1 and 3 hold the distances, and rows 2 and 4 hold the echo times. The tests
 * feed times through the instrument's measurements or set the rows directly, then check what
 * reaches the instrument and whether the dialog stays open.
 */
#include "context.h"
#include "frmfakes.h"
#include "panels/frmautocal.h"
#include "panels/frmmeasmenu.h"
#include "panels/korin34pr_state.h"

#include <forms/controls.h>
#include <forms/testing.h>

#include <QDir>
#include <gtest/gtest.h>

using namespace dravik36;
using namespace dravik36::test;

namespace {

// The parameter control registration and the instrument are declared before the dialog, so they
// exist when it is set up and outlive it.
class CalibrationTest : public ::testing::Test {
protected:
    CalibrationTest()
    {
        resetContext();
        resetPanelState();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        // The delay is set before the signals are connected, so it is not recorded in writes, and
        // before the dialog opens, because the dialog adds the delay found at opening to the
        // measured times.
        instrument.probeDelay->setValue(1.5f);
        QObject::connect(instrument.usVelocity.get(), &PRProperty::ValueChanged, [this] { writes.push_back("v"); });
        QObject::connect(instrument.probeDelay.get(), &PRProperty::ValueChanged, [this] { writes.push_back("pd"); });
        dialog.AttachDravik(&instrument);
        dialog.IniFrmControl();
        dialog.Show();
    }
    ~CalibrationTest() override
    {
        dialog.Unload();
        resetPanelState();
        resetContext();
    }
    float value(int row) { return dialog.row(row)->Value(); }
    std::vector<bool> controlsEnabled()
    {
        // Collected as plain bools so that a whole step can be compared with one expected vector.
        std::vector<bool> out;
        for (const auto& c : dialog.IParamControl)
            out.push_back(bool(c->Enabled()));
        return out;
    }

    forms::test::Harness harness;
    com::ClassRegistration params = FakeParam::registration();
    FakeInstrument instrument;
    frmAutoCal dialog;
    std::vector<std::string> writes;
};

} // namespace

TEST_F(CalibrationTest, EchoTimesAreTakenOnlyAboveTheGateThreshold)
{
    EXPECT_FLOAT_EQ(value(1), 20) << "gate A start";
    EXPECT_FLOAT_EQ(value(3), 45) << "gate B start";
    EXPECT_FLOAT_EQ(value(2), 0);
    EXPECT_EQ(controlsEnabled(), (std::vector<bool>{true, true, false, false, false}));

    // Each measurement is a pair of error flag and value. Entry 6 is compared with the threshold
    // and entry 1 is the time; at 25 against 30 the row must stay at 0 although a time of 8.5 is
    // there.
    instrument.measurements[6] = {0, 25}; // below the threshold of 30
    instrument.measurements[1] = {0, 8.5f};
    forms::test::advance(100);
    EXPECT_FLOAT_EQ(value(2), 0);
    instrument.measurements[6] = {0, 50};
    forms::test::advance(100);
    // 8.5 + 1.5 = 10.
    EXPECT_FLOAT_EQ(value(2), 10) << "the time of flight plus the probe delay at open";

    dialog.Command2->click();
    EXPECT_EQ(dialog.step(), 1);
    EXPECT_EQ(controlsEnabled(), (std::vector<bool>{true, false, false, true, false}));
    instrument.measurements[12] = {0, 45}; // |-40| is the threshold
    // The amplitude of 45 now passes, but the nonzero flag marks the time as invalid, so the row
    // stays at 0 until a time with flag 0 arrives: 17 + 1.5 = 18.5.
    instrument.measurements[7] = {3, 0};   // no echo time
    forms::test::advance(100);
    EXPECT_FLOAT_EQ(value(4), 0);
    instrument.measurements[7] = {0, 17};
    forms::test::advance(100);
    EXPECT_FLOAT_EQ(value(4), 18.5f);
    EXPECT_FLOAT_EQ(value(2), 10) << "the first row is done";

    dialog.Command2->click();
    EXPECT_EQ(dialog.step(), 2);
    EXPECT_EQ(controlsEnabled(), (std::vector<bool>(5, false)));
    EXPECT_TRUE(dialog.Command1->Enabled());
    EXPECT_FALSE(dialog.Command2->Enabled());
    instrument.measurements[7] = {0, 30};
    forms::test::advance(300);
    EXPECT_FLOAT_EQ(value(4), 18.5f) << "no timing in the calculation step";
    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty())
        forms::test::saveGrab(dialog, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("calibration.png")));
}

TEST_F(CalibrationTest, AnAcceptedResultIsAppliedAndTheGainRestored)
{
    dialog.row(0)->setValue(32);
    EXPECT_FLOAT_EQ(instrument.gain->Value(), 32) << "the A-scan follows the dialog's gain";
    dialog.row(1)->setValue(25);
    dialog.row(3)->setValue(50);
    dialog.row(2)->setValue(10);
    dialog.row(4)->setValue(18.5f);
    // The two clicks lead to the calculation step, the only one checked here in which Command1 is
    // enabled.
    dialog.Command2->click();
    dialog.Command2->click();
    // Drops what was recorded so far, leaving only the writes made by accepting the result.
    writes.clear();
    // The handler has to be registered before the click, because Command1 opens the result window
    // modally and returns only after it closes. The 25 mm between the echoes take 18.5 - 10 = 8.5
    // µs there and back, so the velocity is 50 mm / 8.5 µs, or 5882 m/s, and the delay is 10 - 8.5
    // = 1.5 µs.
    harness.whenModal([](forms::Form& f) {
        auto& result = dynamic_cast<frmAutoCal2&>(f);
        EXPECT_FLOAT_EQ(result.ProbeDelay, 1.5f);
        EXPECT_FLOAT_EQ(result.USVel, 5882);
        result.Command2->click();
    });
    dialog.Command1->click();
    // Zero pending handlers proves that the result window was really shown.
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_FLOAT_EQ(instrument.usVelocity->Value(), 5882);
    EXPECT_FLOAT_EQ(instrument.probeDelay->Value(), 1.5f);
    ASSERT_GE(writes.size(), 1u);
    EXPECT_EQ(writes.front(), "v") << "the velocity is written first";
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_FLOAT_EQ(instrument.gain->Value(), 20) << "the gain from before the calibration";
}

TEST_F(CalibrationTest, UnusableValuesAreRefusedAndTheStepsStartAgain)
{
    struct Case {
        float Sa, Sb, Ta, Tb;
    };
    // Equal distances; the first echo not after the probe delay (a first
    // calculation used to keep a velocity of 0 there).
    const Case cases[] = {{25, 25, 10, 18.5f}, {25, 50, 10, 10}};
    for (const Case& c : cases) {
        dialog.row(1)->setValue(c.Sa);
        dialog.row(3)->setValue(c.Sb);
        dialog.row(2)->setValue(c.Ta);
        dialog.row(4)->setValue(c.Tb);
        // A refusal puts the dialog back to step 0, so the second round needs the same two clicks
        // again.
        dialog.Command2->click();
        dialog.Command2->click();
        harness.boxes().answer(forms::vbOK);
        dialog.Command1->click();
        EXPECT_EQ(dialog.step(), 0);
        EXPECT_TRUE(dialog.isLoaded());
        EXPECT_FLOAT_EQ(value(1), c.Sa) << "the rows keep their values";
    }
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    const auto& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.prompt, QStringLiteral("Wrong Values!\r\nPlease repeat with proper signals"));
    EXPECT_EQ(box.title, QStringLiteral("Sorvik 2005"));
    EXPECT_EQ(box.icon(), forms::vbExclamation);
    // The velocity from before both attempts is still in place.
    EXPECT_FLOAT_EQ(instrument.usVelocity->Value(), 5920);
}

TEST(MeasurementMenu, OnlyTheOfferedItemsReactAndTheMenuSitsOnTheButtonCorner)
{
    forms::test::Harness harness;
    resetPanelState();
    PanelState& shared = panelState();
    // Only item 3 is offered with the value 4, its third bit. Keys 1 and 2 must therefore leave
    // the menu open.
    shared.MeasMenuFlags = 4;
    shared.MeasMenuX = 100;
    shared.MeasMenuY = 300;
    // Neither a choice nor a cancel gives -1, so it shows that nothing has been written yet;
    // cancelling gives 0.
    shared.MeasMenuChoice = -1;
    frmMeasMenu menu;
    menu.Load();
    // Positions are scaled by 15: x = 100 becomes 1500, and y = 300 becomes 4500 for the lower
    // edge, so the menu opens upwards from that point.
    EXPECT_DOUBLE_EQ(menu.Left(), 1500);
    EXPECT_DOUBLE_EQ(menu.Top() + menu.Height(), 4500);
    menu.Show();
    EXPECT_FALSE(menu.Command2->Enabled());
    EXPECT_FALSE(menu.Command1->Enabled());
    menu.m_chimet_HotKeyPressed(1);
    menu.m_chimet_HotKeyPressed(2);
    EXPECT_TRUE(menu.isLoaded());
    EXPECT_EQ(shared.MeasMenuChoice, -1);
    menu.m_chimet_HotKeyPressed(3);
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_EQ(shared.MeasMenuChoice, 3);

    menu.Show();
    forms::DoEvents();
    forms::test::pressKey(menu, forms::vbKeyEscape);
    EXPECT_EQ(shared.MeasMenuChoice, 0) << "Esc cancels";
    EXPECT_FALSE(menu.isLoaded());
    resetPanelState();
}
