// The long-weld scan set-up page: the geometry made on the first attach and
// kept, the thickness limit with its warning and the skip spinner, the
// spinners' limits, the scan index, the step choice the other way round, the
// colouring, the focus cycle and what the page stores when it is left.
#include "marnix.h"
#include "module_marnix.h"
#include "pagefixture.h"
#include "palettes.h"
#include "setupform_marnix.h"
#include "weldgeometry.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <registry/key.h>

namespace marnix06 {
namespace {

using tmpl::test::PageFixture;

class LongWeldSetupPage : public PageFixture {
protected:
    // This overload hides the fixture's function of the same name, so the call has to name
    // PageFixture.
    void reopen(std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        PageFixture::reopen(form, values);
    }
    // The next run of the module: a new geometry on the next attach.
    void newRun() { marnixModule().marnix().Geometry.reset(); }
    // Valid only once an attach has made the geometry. After newRun() the pointer is empty until
    // the next reopen(), and a reference taken earlier must not be used again.
    WeldGeometry& geometry() { return *marnixModule().marnix().Geometry; }
    bool skipSpinnerOn() { return bool(form.Spin1->Enabled()); }
    // Option3 is the fine step on this page and Option1 the coarse one.
    void fine() { form.Option3->setValue(true); }
    void coarse() { form.Option1->setValue(true); }

    SetupForm form;
};

TEST_F(LongWeldSetupPage, TheGeometryIsMadeFromTheStoredValuesOnTheFirstAttachOnly)
{
    start();
    // The radius of 150 and the length of 700 lie outside the page's limits of 200 and 500. That
    // tells the two orders apart: a geometry made after the limiting would hold 200 and 500.
    reopen({{"PipeRadius", 150.0f}, {"WeldThick", 12.0f}, {"ProbeXValue", 13.0f}, {"WeldLength", 700.0f}});
    EXPECT_EQ(form.lblWD->Caption(), QStringLiteral("Pipe Diameter(PD)"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Inspection Setup"));
    EXPECT_EQ(marnixModule().marnix().UnitText, QStringLiteral("mm"));
    EXPECT_EQ(geometry().Radius(), 150.0f) << "made before the stored values are limited";
    EXPECT_EQ(geometry().WeldLength(), 700.0f);
    EXPECT_EQ(param("PipeRadius").single(), 200.0f) << "the stored value is limited after the geometry";
    EXPECT_EQ(param("WeldLength").single(), 500.0f);
    EXPECT_EQ(geometry().XValue(), 13.0f);
    EXPECT_EQ(form.diameterText(), QStringLiteral("300 mm"));
    // Leaving the page writes the geometry's own values over the limited ones, so the parameters
    // go from 200 back to 150 and from 500 back to 700.
    form.Unload();
    EXPECT_EQ(param("PipeRadius").single(), 150.0f) << "the geometry's values are stored";
    EXPECT_EQ(param("WeldLength").single(), 700.0f);
    EXPECT_EQ(param("Root").integer(), 0);

    // A later visit keeps the geometry and takes the X-value again.
    WeldGeometry* made = &geometry();
    // The new radius of 300 is ignored because a geometry already exists; only the X-value is
    // carried over into it.
    reopen({{"PipeRadius", 300.0f}, {"ProbeXValue", 20.0f}});
    EXPECT_EQ(&geometry(), made);
    EXPECT_EQ(geometry().Radius(), 150.0f);
    EXPECT_EQ(geometry().XValue(), 20.0f);

    form.Unload();
    // Without a new run the old millimetre geometry would be kept. The stored X-value stays in
    // millimetres whatever the unit, so 13 reaches the geometry as about 0.512 in.
    newRun();
    start("in");
    reopen({{"ProbeXValue", 13.0f}});
    EXPECT_EQ(marnixModule().marnix().UnitText, QStringLiteral("in"));
    EXPECT_FLOAT_EQ(geometry().XValue(), 13.0f / 25.4f);
}

TEST_F(LongWeldSetupPage, AThickWallForcesOneLegWithTheWarningOnlyAboveTheWholeNumberLimit)
{
    start();
    // For a radius of 200 and 45 degrees the limit is 200 * (1 - sin 45) = 58.58, shown as the
    // whole number 59. The geometry compares the wall with 58.58 and the page with 59, so a wall
    // of 59 falls between the two rules. Two legs are shown as one skip.
    reopen({{"PipeRadius", 200.0f}, {"ProbeAngle", int16_t(45)}, {"WeldThick", 58.0f}, {"SkipNo", int16_t(2)}});
    ASSERT_EQ(geometry().maxThick(), 59);
    EXPECT_EQ(geometry().SkipNumber(), 2) << "58 mm: the legs as chosen";
    EXPECT_FALSE(form.Label4->Visible());
    EXPECT_TRUE(skipSpinnerOn());
    EXPECT_EQ(form.skipText(), QStringLiteral("1"));

    fine();
    // The fine step adds 1 mm: 59 is above 58.58, which makes it one leg, but not above 59, so
    // there is no warning and the spinner stays on.
    form.Spin3_ValueUp();
    EXPECT_EQ(geometry().WeldThick(), 59.0f);
    EXPECT_EQ(geometry().SkipNumber(), 1) << "59 mm: the geometry alone makes it one leg";
    EXPECT_FALSE(form.Label4->Visible());
    EXPECT_TRUE(skipSpinnerOn());

    // 60 is above both limits, so now the page also shows the warning and turns the skip spinner
    // off.
    form.Spin3_ValueUp();
    EXPECT_EQ(geometry().WeldThick(), 60.0f);
    EXPECT_TRUE(form.Label4->Visible());
    EXPECT_EQ(form.Label4->Caption(), QStringLiteral("Attention! There is an uncovered area at the weld root! To "
                                                     "provide full coverage use a probe with a lower angle"));
    EXPECT_FALSE(skipSpinnerOn());
    EXPECT_EQ(form.skipText(), QStringLiteral("0.5"));
    // The arrow keys still step the legs; the wall keeps one.
    int key = forms::vbKeyUp;
    emit form.pctSkipVal->KeyDown(key, 0);
    EXPECT_EQ(geometry().SkipNumber(), 1);

    // Going back below the page's limit frees the spinner but does not bring back the two legs
    // chosen earlier.
    form.Spin3_ValueDown();
    EXPECT_FALSE(form.Label4->Visible());
    EXPECT_TRUE(skipSpinnerOn());
    EXPECT_EQ(geometry().SkipNumber(), 1) << "back to 59 mm keeps one leg";

    // Weld-length steps do not look at the wall.
    form.Spin3_ValueUp();
    ASSERT_FALSE(skipSpinnerOn());
    // The label and the spinner keep the state the last wall step gave them, because a length step
    // does not work them out again.
    form.Spin2_ValueUp();
    EXPECT_FALSE(skipSpinnerOn());
    EXPECT_TRUE(form.Label4->Visible());

    // The attach applies the limit too.
    form.Unload();
    // A new run is needed for the attach to build a geometry from the stored 70 mm wall. At 45
    // degrees and radius 200 that is above 59, so the three stored legs become one.
    newRun();
    reopen({{"WeldThick", 70.0f}, {"SkipNo", int16_t(3)}});
    EXPECT_EQ(geometry().SkipNumber(), 1);
    EXPECT_TRUE(form.Label4->Visible());
    EXPECT_FALSE(skipSpinnerOn());
}

TEST_F(LongWeldSetupPage, SpinnersStopAtTheirLimitsAndTheSkipShowsInSkips)
{
    start();
    reopen({{"SkipNo", int16_t(1)}, {"ProbeAngle", int16_t(45)}, {"WeldThick", 10.0f}, {"PipeRadius", 300.0f}});
    // The text is checked before each spin, so the first entry is the opening state: one leg is
    // half a skip. The repeated 2 shows that a spin at four legs changes nothing. With radius 300
    // the thickness limit is about 88 mm and the 10 mm wall does not interfere.
    for (const char* text : {"0.5", "1", "1.5", "2", "2"}) {
        EXPECT_EQ(form.skipText(), QString::fromLatin1(text));
        form.Spin1_ValueUp();
    }

    struct Case {
        float radius, thick;
        void (SetupForm::*spin)();
        float (WeldGeometry::*value)() const;
        float expected;
    };
    // Each row is spun twice with the coarse step, so a value that ran past its limit would show.
    // A wall of 195 steps by 10 mm but is held at the radius of 200. Radius 65 is diameter 130,
    // which a 60 mm wall stops at 120 and a 20 mm wall only at 100.
    const Case cases[] = {
        {200, 195, &SetupForm::Spin3_ValueUp, &WeldGeometry::WeldThick, 200},  // up to the radius
        {65, 60, &SetupForm::Spin5_ValueDown, &WeldGeometry::Diameter, 120},   // down to twice the wall
        {65, 20, &SetupForm::Spin5_ValueDown, &WeldGeometry::Diameter, 100},   // or to 100 mm
        {1990, 20, &SetupForm::Spin5_ValueUp, &WeldGeometry::Diameter, 4000},
        {300, 8, &SetupForm::Spin3_ValueDown, &WeldGeometry::WeldThick, 5},
        {300, 8, &SetupForm::Spin4_ValueDown, &WeldGeometry::WeldWidth, 5},
    };
    for (const Case& c : cases) {
        form.Unload();
        // A kept geometry would ignore the row's radius, so each row needs its own run.
        newRun();
        reopen({{"PipeRadius", c.radius}, {"WeldThick", c.thick}, {"WeldWidth", 8.0f}});
        coarse();
        (form.*c.spin)();
        (form.*c.spin)();
        EXPECT_EQ((geometry().*c.value)(), c.expected) << "radius " << c.radius << " wall " << c.thick;
    }
}

TEST_F(LongWeldSetupPage, TheScanIndexOpensRoundedAndStepsUnrounded)
{
    struct Case {
        const char* unit;
        float stored;
        const char* shown;
        float written;
    };
    // The page rounds half to even: 2.5 shows as 2 and 0.125 as 0.12. The parameter itself is only
    // limited, to between 1 and 20 in the millimetre rows, and so keeps 2.5 and 0.125 after
    // opening.
    for (const Case& c : {Case{"mm", 2.5f, "2 mm", 2.5f}, Case{"mm", 25, "20 mm", 20}, Case{"mm", 0.5f, "1 mm", 1},
                          Case{"in", 0.125f, "0.12 in", 0.125f}}) {
        // The form stays loaded from the previous row and has to be left before the unit changes.
        if (form.isLoaded())
            form.Unload();
        start(c.unit);
        reopen({{"ScanIndex", c.stored}});
        EXPECT_EQ(form.scanIndexText(), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(param("ScanIndex").single(), c.written) << c.stored;
    }
    // Inch steps of 0.05 add in single precision and show at two decimals.
    fine();
    form.Spin6_ValueUp();
    form.Spin6_ValueUp();
    // Stepping starts from the rounded 0.12, not from the stored 0.125. The expected value repeats
    // the same single-precision additions, since a literal 0.22f need not be the same number.
    EXPECT_EQ(form.scanIndex(), 0.12f + 0.05f + 0.05f);
    EXPECT_EQ(form.scanIndexText(), QStringLiteral("0.22 in"));
    form.Unload();
    EXPECT_EQ(param("ScanIndex").single(), 0.12f + 0.05f + 0.05f);
}

TEST_F(LongWeldSetupPage, TheStepChoiceRunsTheOtherWayAndIsStoredByOption)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\Marnix\\SetupForm");
    start();
    struct Case {
        int32_t stored;
        int16_t stepIndex;
        forms::OptionButton* SetupForm::*option;
    };
    // The stored number follows the option and the step index runs against it: 0 is Option1 with
    // index 2, and 2 is Option3 with index 0. A stored 3 opens on Option2 with index 1.
    for (const Case& c : {Case{0, 2, &SetupForm::Option1}, Case{2, 0, &SetupForm::Option3},
                          Case{3, 1, &SetupForm::Option2}}) {
        if (form.isLoaded())
            form.Unload();
        QByteArray bytes(4, 0);
        bytes[0] = char(c.stored);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).writeBytes(u"Steps", bytes);
        open(form);
        EXPECT_EQ(form.stepIndex(), c.stepIndex) << c.stored;
        EXPECT_TRUE((form.*c.option)->Value()) << c.stored;
    }
    // Fine steps the weld length by 10 mm, coarse by 100 mm.
    const float length = geometry().WeldLength();
    fine();
    form.Spin2_ValueUp();
    EXPECT_EQ(geometry().WeldLength(), length + 10);
    coarse();
    form.Spin2_ValueDown();
    // One fine step up and one coarse step down make +10 - 100 = -90. The maximum allows for the
    // lower limit of 100 mm if the opening length was short.
    EXPECT_EQ(geometry().WeldLength(), std::max(100.0f, length - 90));
    form.Option3->setValue(true);
    form.Unload();
    // The four bytes hold 2, low byte first, which is Option3's number and not its step index of
    // 0.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()),
              QByteArray::fromHex("02000000"));
}

TEST_F(LongWeldSetupPage, TheHeatAffectedZoneIsStoredFromTheWall)
{
    struct Case {
        const char* unit;
        float wall;
        float zone;
    };
    // The zone is a third of the wall, and the stored value stops at 20 mm: 45 gives 15, 60 gives
    // 20, and 90 gives 20 instead of 30. The inch rows stay within the limits, for example 1.8 / 3
    // = 0.6.
    const Case cases[] = {{"mm", 30, 10}, {"mm", 45, 15}, {"mm", 60, 20}, {"mm", 90, 20},
                          {"in", 1.2f, 0.4f}, {"in", 1.8f, 0.6f}, {"in", 2.4f, 0.8f}};
    for (const Case& c : cases) {
        if (form.isLoaded())
            form.Unload();
        // The geometry of the row before would otherwise be kept with its wall and unit.
        newRun();
        start(c.unit);
        // The radius follows the unit and is large enough to leave every wall in the table in
        // place. The stored zone of 1 only has to be other than 0 to tick the box; leaving the
        // page replaces it with the computed width.
        reopen({{"WeldThick", c.wall}, {"PipeRadius", c.unit[0] == 'm' ? 400.0f : 16.0f},
                {"HeatAffectedZone", 1.0f}});
        ASSERT_EQ(form.chHAZ->Value(), forms::vbChecked);
        form.Unload();
        EXPECT_FLOAT_EQ(param("HeatAffectedZone").single(), c.zone) << c.wall << " " << c.unit;
        EXPECT_TRUE(bool(geometry().UseHAZ()));
    }
    // The geometry of the last row is still in use here. Clearing the box stores 0, the value that
    // stands for no zone.
    reopen();
    form.chHAZ->setValue(forms::vbUnchecked);
    form.Unload();
    EXPECT_EQ(param("HeatAffectedZone").single(), 0.0f);
    EXPECT_FALSE(bool(geometry().UseHAZ()));
    EXPECT_EQ(geometry().HAZWidth(), 0.0f);
}

TEST_F(LongWeldSetupPage, ColouringDacAndMultiEchoAtAttachAndUnload)
{
    // The colour scale has to be in the registry before the page opens for Blue to appear in the
    // list.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(u"Blue", tmpl::ScaleBytes(tmpl::ThermalPalette()));
    start();
    instrument->property(u"DacMode").value = 2;
    // The stored name is matched without regard to case, so THERMAL selects "2 - Thermal". With
    // DacMode 2 the DAC box is hidden and its stored 1 is cleared, and a MultiEcho of 3 becomes 0.
    reopen({{"Coloring", QStringLiteral("THERMAL")}, {"Norm2Dac", int16_t(1)}, {"MultiEcho", int16_t(3)}});
    EXPECT_EQ(form.Combo1->List(form.Combo1->ListIndex()), QStringLiteral("2 - Thermal"));
    EXPECT_FALSE(form.ChkDac->Visible());
    EXPECT_EQ(param("Norm2Dac").integer(), 0);
    EXPECT_EQ(param("MultiEcho").integer(), 0);
    form.Combo1->setListIndex(3);
    ASSERT_EQ(form.Combo1->List(3), QStringLiteral("4 - Blue"));
    form.Unload();
    // Only the name is stored, without the number that the list puts in front of it.
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Blue"));

    instrument->property(u"DacMode").value = 4;
    // An unknown colouring falls back to the first entry. DacMode 4 shows the DAC box, so this
    // time the stored 1 is kept and ticks it.
    reopen({{"Coloring", QStringLiteral("nothing known")}, {"Norm2Dac", int16_t(1)}});
    EXPECT_EQ(form.Combo1->ListIndex(), 0);
    EXPECT_TRUE(form.ChkDac->Visible());
    EXPECT_EQ(form.ChkDac->Value(), forms::vbChecked);
    form.ChkDac->setValue(forms::vbUnchecked);
    form.chkMulti->setValue(forms::vbChecked);
    form.Unload();
    EXPECT_EQ(param("Norm2Dac").integer(), 0);
    EXPECT_EQ(param("MultiEcho").integer(), 1);
}

TEST_F(LongWeldSetupPage, HotKeySevenCyclesByTheTableAndKeepsTheStepSize)
{
    start();
    reopen();
    form.Option3->setValue(true);
    form.pctWLval->TrySetFocus();
    // Starting from pctWLval, fifteen key presses lead back to it. The walk crosses all three
    // option buttons, and focus alone must not choose one, or the step size would change on the
    // way.
    const QStringList cycle = {"pctWD",      "pctWWVal",   "pctWTVal", "pctSIVal", "chkMulti",   "chHAZ",
                               "Combo1",     "pctSkipVal", "CmdButton4", "Option1", "Option2",   "Option3",
                               "CmdButton3", "CmdButton2", "pctWLval"};
    for (const QString& next : cycle) {
        pressKey(7);
        ASSERT_NE(form.ActiveControl(), nullptr);
        EXPECT_EQ(form.ActiveControl()->Name(), next);
        EXPECT_TRUE(form.Option3->Value()) << "the step size stays fine";
    }
    // A shown ChkDac comes after chHAZ.
    form.Unload();
    // Whether ChkDac is shown is settled at the attach, so the mode is set before the page opens
    // again.
    instrument->property(u"DacMode").value = 1;
    reopen();
    form.chHAZ->TrySetFocus();
    pressKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("ChkDac"));
    pressKey(7);
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Combo1"));
}

TEST_F(LongWeldSetupPage, EnterActsByTheFocusedControl)
{
    start();
    reopen({{"MultiEcho", int16_t(0)}});
    form.chkMulti->TrySetFocus();
    // Enter on a check box turns it over, which is why two calls bring back the cleared state.
    form.Command2_Click();
    EXPECT_EQ(form.chkMulti->Value(), forms::vbChecked);
    form.Command2_Click();
    EXPECT_EQ(form.chkMulti->Value(), forms::vbUnchecked);
    form.Option1->TrySetFocus();
    form.Command2_Click();
    EXPECT_TRUE(form.Option1->Value());
    EXPECT_EQ(form.stepIndex(), 2);
    // On the list and the value boxes Enter must neither leave the page nor close it.
    for (const char* quiet : {"Combo1", "pctWTVal"}) {
        form.controlNamed(QString::fromLatin1(quiet))->TrySetFocus();
        form.Command2_Click();
        EXPECT_TRUE(form.isLoaded()) << quiet;
    }
    form.controlNamed(QStringLiteral("CmdButton3"))->TrySetFocus();
    // On CmdButton3 Enter does what the button does, and the fixture counts one step back.
    form.Command2_Click();
    EXPECT_EQ(backs, 1);
}

TEST_F(LongWeldSetupPage, NextGoesOnUncheckedAndExitStoresAsNextDoes)
{
    start();
    reopen({{"WeldThick", 20.0f}, {"ProbeAngle", int16_t(70)}});
    form.Option1->setValue(true);
    // The coarse step takes the wall from 20 to 30, a value that exists only in the geometry until
    // the page is left.
    form.Spin3_ValueUp();
    form.runClick(QStringLiteral("CmdButton4"));
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(param("WeldThick").single(), 30.0f) << "Exit stores the page's values";

    reopen();
    form.runClick(QStringLiteral("CmdButton2"));
    EXPECT_EQ(nexts, 1);
    EXPECT_TRUE(boxes().shown().empty()) << "no check and no message";
}

TEST_F(LongWeldSetupPage, AnotherProbeAngleReachesTheGeometryOnALaterVisit)
{
    start();
    reopen({{"ProbeAngle", int16_t(45)}});
    form.Unload();
    // The geometry outlives the page, so its microphones can be confirmed while the form is
    // unloaded. That gives the later visits a state to keep or to lose.
    geometry().ConfirmMicrophones();
    ASSERT_TRUE(bool(geometry().MicrophonesSet()));

    // The same angle: the geometry and its set-up stay.
    reopen();
    EXPECT_TRUE(bool(geometry().MicrophonesSet()));
    form.Unload();

    // Another probe: its angle reaches the geometry, which starts a new weld position.
    reopen({{"ProbeAngle", int16_t(60)}});
    EXPECT_EQ(geometry().ProbeAngle(), 60);
    EXPECT_FALSE(bool(geometry().MicrophonesSet()));
    EXPECT_FALSE(bool(geometry().WeldPositionSet()));
}

} // namespace
} // namespace marnix06
