/*
 * Drives three dialogs through buttons, keys and parameter controls, then checks their texts and
 * what reaches the fake A-scan control or instrument. A test prepares the shared state or attaches
 * the instrument, loads the dialog and raises events by hand. Unit and panel state are global, so
 * they are reset around each test, and the unit is chosen before the dialog that should use it is
 * made.
 */
#include "context.h"
#include "frmfakes.h"
#include "panels/frmdbmm.h"
#include "panels/frmdeltas.h"
#include "panels/frmpulseamp.h"
#include "panels/korin34pr_state.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

using namespace dravik36;
using namespace dravik36::test;

namespace {

// The destructor body runs before the members go, so shared state that may hold a test's A-scan
// control is cleared while the harness and the class registrations still exist.
class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        resetContext();
        resetPanelState();
        metric();
    }
    ~DialogTest() override
    {
        resetPanelState();
        resetContext();
    }
    static void metric()
    {
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
    }
    static void inches()
    {
        context().UnitFactor = 25.4f;
        context().UnitText = QStringLiteral("in");
    }

    forms::test::Harness harness;
    // While these registrations live, the real controls' ids create the fakes, so a dialog that
    // places its parameter control gets one a test can drive.
    com::ClassRegistration params = FakeParam::registration();
    com::ClassRegistration ascans = FakeAScanControl::registration();
    FakeInstrument instrument;
};

} // namespace

TEST_F(DialogTest, DBMMStepsAreClampedAndTheStepSizeCycles)
{
    auto ascan = com::make<FakeAScanControl>();
    panelState().DBMMAScan = com::Ref<_DPirel35>(ascan.get());
    panelState().DBMMRight = 9000;
    panelState().DBMMBottom = 6000;
    frmDBMM dialog;
    dialog.Load();
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("dB/mm   0.01"));
    EXPECT_DOUBLE_EQ(dialog.Left() + dialog.Width(), 9000);
    EXPECT_DOUBLE_EQ(dialog.Top() + dialog.Height(), 6000);
    FakeParamWindow& control = paramWindow(dialog.IParamControl1);
    control.up();
    EXPECT_FLOAT_EQ(ascan->dbmm, 0.01f);
    for (int i = 0; i < 5; ++i)
        control.step();
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("dB/mm   0.5"));
    // Starting at 0.01 with step 0.5, the fourth press would give 2.01 and is cut to 2; the last
    // two change nothing.
    for (int i = 0; i < 6; ++i)
        control.up();
    EXPECT_FLOAT_EQ(ascan->dbmm, 2) << "held at the maximum";
    control.step();
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("dB/mm   0.001")) << "after the last size, the first";
    dialog.m_chimet_HotKeyPressed(1);
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("dB/mm   0.002"));

    dialog.Command2->click();
    EXPECT_FLOAT_EQ(ascan->dbmm, 0) << "OFF";
    control.down();
    EXPECT_FLOAT_EQ(ascan->dbmm, 0);
    dialog.Unload();

    // Inches, and a new dialog starts at the first step but keeps the value.
    inches();
    // Above the metric limit of 2 but allowed in inches, where the limit is 50: further down,
    // 49.95 plus 0.1 is held there.
    ascan->dbmm = 3;
    frmDBMM again;
    again.Load();
    EXPECT_EQ(again.Label1->Caption(), QStringLiteral("dB/in   0.1"));
    paramWindow(again.IParamControl1).up();
    EXPECT_FLOAT_EQ(ascan->dbmm, 3.1f);
    // Changed while the dialog is open: the next press starts from the control's current value,
    // not from one the dialog kept.
    ascan->dbmm = 49.95f;
    paramWindow(again.IParamControl1).up();
    EXPECT_FLOAT_EQ(ascan->dbmm, 50);
    again.Unload();
}

TEST_F(DialogTest, FiringLevelStepsBetweenOneAndEighteen)
{
    frmPulseAmp dialog;
    bool handedBack = false;
    dialog.AttachDravik(&instrument);
    dialog.ReturnHotKeys = [&handedBack] { handedBack = true; };
    dialog.Show();
    forms::DoEvents();
    EXPECT_TRUE(dialog.TopMost());
    FakeParamWindow& control = paramWindow(dialog.IParamControl1);
    control.down();
    EXPECT_EQ(instrument.firingLevel, 0) << "level 1 is the lowest";
    // The instrument counts levels from 0, so levels 1 to 18 are 0 to 17 here, and 20 presses are
    // more than the 17 needed.
    for (int i = 0; i < 20; ++i)
        control.up();
    EXPECT_EQ(instrument.firingLevel, 17) << "level 18 is the highest";
    // From 17, Right is held at the top, Left and Down take off one level each to reach 15, and Up
    // returns to 16.
    dialog.Picture1->SetFocus();
    forms::test::pressKey(dialog, forms::vbKeyRight);
    EXPECT_EQ(instrument.firingLevel, 17);
    forms::test::pressKey(dialog, forms::vbKeyLeft);
    forms::test::pressKey(dialog, forms::vbKeyDown);
    EXPECT_EQ(instrument.firingLevel, 15);
    forms::test::pressKey(dialog, forms::vbKeyUp);
    EXPECT_EQ(instrument.firingLevel, 16);

    dialog.Command1->click();
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_TRUE(handedBack);
}

TEST_F(DialogTest, DeltaSIsRescaledToTheTrialVelocity)
{
    forms::Form panel;
    panel.Load();
    PanelState& shared = panelState();
    shared.DeltaSOpen = true;
    shared.DeltaSOwner = &panel;
    frmDeltaS dialog;
    dialog.AttachDravik(&instrument);
    dialog.Load();
    EXPECT_FALSE(panel.Enabled()) << "the panel waits while the dialog is open";
    EXPECT_EQ(dialog.deltaSText(), QStringLiteral("<Threshold"));
    PRProperty& trial = *dialog.trialVelocity();
    EXPECT_FLOAT_EQ(trial.Value(), 5920);
    trial.setValue(3240);
    EXPECT_EQ(dialog.deltaSText(), QStringLiteral("<Threshold")) << "no value has come yet";

    // The text is the value times the trial velocity over the instrument's velocity: 10 * 3240 /
    // 5920 = 5.47, given as 5.5.
    dialog.NewRealValue(10.0f);
    EXPECT_EQ(dialog.deltaSText(), QStringLiteral("5.5 mm"));
    // The last value is kept, so a new trial velocity alone rewrites the text.
    trial.setValue(5920);
    EXPECT_EQ(dialog.deltaSText(), QStringLiteral("10 mm"));
    dialog.NewRealValue(std::nullopt);
    EXPECT_EQ(dialog.deltaSText(), QStringLiteral("<Threshold"));

    // Print hands over the text and the velocity when there is a printer.
    dialog.NewRealValue(10.0f);
    // The hook is static and outlives this dialog, so the old one is put back after the clicks.
    auto* previous = frmDeltaS::printerInstalled;
    frmDeltaS::printerInstalled = [] { return false; };
    dialog.Command2->click();
    EXPECT_EQ(instrument.prints, 0);
    frmDeltaS::printerInstalled = [] { return true; };
    dialog.Command2->click();
    frmDeltaS::printerInstalled = previous;
    EXPECT_EQ(instrument.prints, 1);
    EXPECT_EQ(deltaSPrint().DeltaSPrintText, QStringLiteral("10 mm"));
    EXPECT_FLOAT_EQ(deltaSPrint().DeltaSPrintVelocity, 5920);

    dialog.Command1->click();
    EXPECT_TRUE(panel.Enabled());
    EXPECT_FALSE(shared.DeltaSOpen);
    EXPECT_FLOAT_EQ(instrument.usVelocity->Value(), 5920) << "the instrument's velocity is left alone";
}

TEST_F(DialogTest, DeltaSDecimalsAndTheTrialVelocityLimits)
{
    struct Case {
        bool inch;
        float range, velocity, value;
        float trial;
        const char* text;
    };
    // A range of 19.9 gives two decimals, where the fake's usual 100 gave one in the test above,
    // and inches give three. Trailing zeros are dropped, so 10.004 reads 10.
    const Case cases[] = {
        {false, 19.9f, 5920, 10.004f, 5920, "10 mm"},
        {false, 19.9f, 5920, 10.016f, 5920, "10.02 mm"},
        {true, 1000, 233.1f, 0.12345f, 233.1f, "0.123 in"},
        {false, 100, 12000, 10, 1000, nullptr}, // beyond 9000: the trial velocity stays at 1000
    };
    for (const Case& c : cases) {
        c.inch ? inches() : metric();
        // Widens the fake's usual limits of 1000 to 9000 so that 12000 and 233.1, which is 5920 /
        // 25.4 rounded, can be set.
        FakeInstrument::numeric(*instrument.usVelocity, 0, 20000, c.velocity, 1);
        instrument.range->setValue(c.range);
        frmDeltaS dialog;
        dialog.AttachDravik(&instrument);
        dialog.Load();
        EXPECT_FLOAT_EQ(dialog.trialVelocity()->Value(), c.trial) << c.velocity;
        dialog.NewRealValue(c.value);
        if (c.text) {
            EXPECT_EQ(dialog.deltaSText(), QString::fromLatin1(c.text)) << c.value;
        }
        dialog.Unload();
    }
}

#include "moc_frmfakes.cpp"
