/*
 * Tests the dialog for the diameter and thickness of a curved object, including its hot keys and
 * its use in inches. open() puts the starting values into the digitizer, loads the dialog and
 * attaches the driver, which fills the controls; the tests then set options or call the button
 * slots by name. Command1 hands the settings to the digitizer and the A-scan, Command2 drops them.
 * The rule behind most cases is that a curved object needs a thickness, which may not exceed its
 * radius.
 */
#include "dgsdravik.h"
#include "hotkeys.h"
#include "panels/frmcurvethick.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

namespace dravik36 {
namespace {

// The dialog is declared after the driver and so is destroyed before it.
class CurveThickTest : public ::testing::Test {
protected:
    CurveThickTest()
    {
        test::registerGraven();
        resetContext();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        dravik = com::make<test::DialogDravik>();
    }
    ~CurveThickTest() override
    {
        // Several tests leave the dialog loaded; it is unloaded before the context is reset.
        if (dialog.isLoaded())
            dialog.Unload();
        resetContext();
    }
    void open(bool curved, float diameter, bool finite, float thickness)
    {
        // The digitizer is written first because the dialog takes its starting values from it.
        // Calling open() again also puts back what an earlier round applied.
        dravik->dig.m_curvedObject = curved ? vb::True : vb::False;
        dravik->dig.m_diameter = diameter;
        dravik->dig.m_finiteThickness = finite ? vb::True : vb::False;
        dravik->dig.m_thickness = thickness;
        dialog.Load();
        dialog.AttachDravik(*dravik);
    }
    // The parameter control's buttons, as the operator presses them.
    void press(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, slot)); }

    forms::test::Harness harness;
    com::Ref<test::DialogDravik> dravik;
    frmCurveThick dialog;
};

// Option1 is the flat object and Option4 the ignored thickness. Without a thickness the curvature
// is dropped too, so both parameter controls are off.
TEST_F(CurveThickTest, ACurvedObjectWithoutThicknessOpensFlat)
{
    open(true, 300, false, 20);
    EXPECT_TRUE(dialog.Option1->Value());
    EXPECT_TRUE(dialog.Option4->Value());
    EXPECT_FALSE(dialog.Label1->Enabled());
    EXPECT_FALSE(bool(dialog.IParamControl1->Enabled()));
    EXPECT_FALSE(bool(dialog.IParamControl2->Enabled()));
}

TEST_F(CurveThickTest, TheThicknessFollowsHalfTheDiameter)
{
    open(false, 55, true, 30);
    EXPECT_EQ(dialog.thickness(), 30); // a flat object may be thicker than half its diameter
    dialog.Option2->setValue(true);
    // Choosing the curved object cuts the thickness of 30 down to the radius, 55 / 2 = 27.5, which
    // rounds to 28.
    EXPECT_EQ(dialog.thickness(), 28); // 27.5 to the even neighbour
    EXPECT_TRUE(dialog.Option3->Value());

    press("IParamControl2_ValueUp"); // curved: never beyond the radius
    EXPECT_EQ(dialog.thickness(), 28);
}

TEST_F(CurveThickTest, SteppingTheDiameterDownStopsAtItsMinimum)
{
    open(true, 55, true, 27);
    // 55 - 10 = 45 lies below the minimum, so the diameter stops at 50 and pulls the thickness
    // from 27 down to the new radius of 25. Two steps of 10 then leave 5.
    press("IParamControl1_ValueDown"); // step 10
    EXPECT_EQ(dialog.diameter(), 50);
    EXPECT_EQ(dialog.thickness(), 25);
    press("IParamControl2_ValueDown");
    press("IParamControl2_ValueDown");
    EXPECT_EQ(dialog.thickness(), 5);
}

TEST_F(CurveThickTest, TheStepButtonCyclesThroughTheSteps)
{
    open(true, 500, true, 10);
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("10  Diameter"));
    QStringList seen;
    // Seven presses go once round the steps: after 100 comes 1, and the last press is back at 10.
    // Only the number before the first space of the caption is kept.
    for (int i = 0; i < 7; ++i) {
        dialog.IParamControl1->ChangeStep();
        seen << dialog.Label1->Caption().section(u' ', 0, 0);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100"),
                                 QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("10")}));
}

TEST_F(CurveThickTest, HotKeysReachTheDialogWhileItIsLoaded)
{
    test::HotKeySource manager;
    // The manager has to be in the context before the dialog opens. It is local to this test, so
    // the dialog is unloaded and the handle cleared before it goes out of scope.
    context().HotKeyManager = com::objectHandle(&manager);
    open(true, 500, true, 10);
    dialog.Show();
    // Hot key 1 gives the diameter the focus, then changes its step.
    manager.press(1);
    // Pending events have to run before the focus can be checked.
    forms::DoEvents();
    EXPECT_TRUE(dialog.Picture1->hasFocus());
    manager.press(1);
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("20  Diameter"));
    manager.press(2);
    forms::DoEvents();
    EXPECT_TRUE(dialog.Picture2->hasFocus());
    EXPECT_EQ(manager.listeners(), 1);
    dialog.Unload();
    EXPECT_EQ(manager.listeners(), 0) << "the dialog lets go of the hot keys";
    context().HotKeyManager = {};
}

TEST_F(CurveThickTest, ApplyHandsTheSettingsOverAndCancelDoesNot)
{
    open(true, 500, true, 10);
    dialog.Option4->setValue(true); // ignoring the thickness makes the object flat
    dialog.Command2->click();
    EXPECT_TRUE(bool(dravik->dig.m_curvedObject));
    // No curvature call at all is expected, neither from opening nor from cancelling.
    EXPECT_TRUE(dravik->ascan->calls.filter(QStringLiteral("SetCurvature")).isEmpty());

    open(true, 500, true, 10);
    press("IParamControl1_ValueUp");
    dialog.Command1->click();
    EXPECT_FALSE(dialog.isLoaded());
    // One step of 10 up from 500; the thickness of 10 goes along unchanged.
    EXPECT_EQ(dravik->dig.m_diameter, 510);
    EXPECT_EQ(dravik->ascan->calls.filter(QStringLiteral("SetCurvature")).last(), QStringLiteral("SetCurvature(510,10)"));

    open(true, 500, true, 10);
    dialog.Option4->setValue(true);
    dialog.Command1->click();
    // With the thickness ignored both flags are cleared, and the A-scan gets -1 for both values.
    EXPECT_FALSE(bool(dravik->dig.m_curvedObject));
    EXPECT_FALSE(bool(dravik->dig.m_finiteThickness));
    EXPECT_EQ(dravik->ascan->calls.last(), QStringLiteral("SetCurvature(-1,-1)"));
}

TEST_F(CurveThickTest, InchesUseTheirOwnStepsAndLimits)
{
    context().UnitFactor = 25.4f;
    context().UnitText = QStringLiteral("in");
    open(true, 2.1f, true, 1);
    EXPECT_EQ(dialog.Label1->Caption(), QStringLiteral("0.5  Diameter"));
    // 2.1 - 0.5 = 1.6 is below the inch minimum of 2, so the diameter stops there; the thickness
    // of 1 is just the radius and stays.
    press("IParamControl1_ValueDown");
    EXPECT_FLOAT_EQ(dialog.diameter(), 2);
    EXPECT_FLOAT_EQ(dialog.thickness(), 1);
}

} // namespace
} // namespace dravik36
