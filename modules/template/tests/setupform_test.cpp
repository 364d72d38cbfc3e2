// The scan set-up page and its geometry values: taking over and the
// weld-length bound, stepping with its ends and beeps, the skip check before
// Next, the write-back with the heat-affected zone, the colour scale, DAC
// normalisation, the options and which changes clear the weld position.
#include "pagefixture.h"
#include "palettes.h"
#include "scangeometry.h"
#include "setupform.h"

#include <forms/picturebox.h>
#include <vb/beep.h>

namespace tmpl::test {
namespace {

// Drives the set-up page through its own handlers and reads the result back three ways: the text
// shown, the stored parameters and the geometry object behind the page. Most tests follow one
// path: parameters are set on the inspector, the page takes them over and corrects them when it
// opens, handlers change them, and closing writes them back. Values must therefore be in place
// before the page opens, and what only the write-back stores can be read only after Unload. The
// skip check, the weld-length bound and the zone width are also tested straight on ScanGeometry,
// with no page.
class SetupFormTest : public PageFixture {
protected:
    // The count is kept outside the fixture, so beeps from an earlier test would otherwise still
    // be in it.
    SetupFormTest() { vb::resetBeepCount(); }

    void reopen(std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        // The qualification is needed: this method hides the base's reopen, so an unqualified call
        // would look only in this class.
        PageFixture::reopen(form, values);
    }

    // As a member of the derived class the form is built after PageFixture and destroyed before
    // it, so what the base holds outlives the page.
    SetupForm form;
};

TEST_F(SetupFormTest, TakingOverBringsTheParametersIntoRangeAndBoundsTheWeldLength)
{
    start();
    open(form);
    EXPECT_EQ(form.Caption(), QStringLiteral("Inspection Setup"));
    EXPECT_EQ(vb::CStr(get("CmdButton4", "Caption")), QStringLiteral("Exit [4]"));
    EXPECT_EQ(vb::CStr(get("cmdRoot", "Caption")), QStringLiteral("Root"));
    EXPECT_EQ(form.lblWD->Caption(), QStringLiteral("Weld Diameter(WD)"));
    EXPECT_EQ(form.chkMulti->Caption(), QStringLiteral("MultiEcho"));
    EXPECT_EQ(form.weldLengthText(), QStringLiteral("100 mm")) << "the stored default of 20 mm";
    // Read while the page is still open, so the corrected length comes from opening the page and
    // not from the write-back at Unload.
    EXPECT_EQ(param("WeldLength").single(), 100.0f) << "written at once";
    EXPECT_EQ(form.diameterText(), QStringLiteral("400 mm"));
    EXPECT_EQ(form.weldThickText(), QStringLiteral("20 mm"));
    EXPECT_EQ(form.scanIndexText(), QStringLiteral("3 mm"));
    EXPECT_EQ(form.skipText(), QStringLiteral("1"));
    form.Unload();

    struct Case {
        const char* unit;
        float radius;
        float wlMax;
    };
    // The bound is a sixth of the pipe's circumference, radius × π/3, rounded to one decimal in mm
    // and two in inches, and at most 500 mm or 20 in. Radius 200 gives 209.44, so 209.4; 477 gives
    // 499.5; 478 would give 500.6 and is capped. In inches 8 gives 8.38, and 19.1 just reaches the
    // cap.
    const Case cases[] = {
        {"mm", 200, 209.4f}, {"mm", 477, 499.5f}, {"mm", 478, 500}, {"mm", 2000, 500},
        {"in", 8, 8.38f},    {"in", 19.1f, 20},
    };
    for (const Case& c : cases) {
        start(c.unit);
        set("PipeRadius", c.radius);
        ScanGeometry g;
        g.TakeOver(*inspector, std::string_view(c.unit) == "in");
        g.Recap(); // the page's first paint
        EXPECT_FLOAT_EQ(g.m_wlMax, c.wlMax) << c.unit << " radius " << c.radius;
    }

    // The page's own paint caps the bound once it is shown.
    start();
    reopen({{"PipeRadius", 478.0f}, {"WeldLength", 500.0f}});
    EXPECT_EQ(form.geometry().m_wlMax, 500.0f);
    EXPECT_EQ(form.weldLengthText(), QStringLiteral("500 mm"));
    form.Unload();
    EXPECT_EQ(param("WeldLength").single(), 500.0f);

    start("in");
    // Each value tests a different rule: the scan index of 5 is cut to 1 and stored at once, while
    // the thickness of 0.753 is only shown with two decimals.
    reopen({{"PipeRadius", 8.0f}, {"ScanIndex", 5.0f}, {"WeldThick", 0.753f}});
    EXPECT_EQ(form.diameterText(), QStringLiteral("16 in"));
    EXPECT_EQ(form.scanIndexText(), QStringLiteral("1 in")) << "above 1 in";
    EXPECT_EQ(param("ScanIndex").single(), 1.0f);
    EXPECT_EQ(form.weldThickText(), QStringLiteral("0.75 in"));
}

TEST_F(SetupFormTest, StepsStopAtTheirEndsTheLegsShowHalvedAndTheBoundFollowsThePipe)
{
    start();
    reopen({{"ScanIndex", 19.0f}, {"WeldWidth", 6.0f}, {"SkipNo", int16_t(1)}});
    form.Option1->setValue(true); // coarse
    form.ISpin1_ValueUp();
    EXPECT_EQ(form.scanIndexText(), QStringLiteral("20 mm"));
    form.ISpin6_ValueDown();
    EXPECT_EQ(form.weldWidthText(), QStringLiteral("5 mm"));
    // The parameter counts legs and the page shows half of it. From 1 leg (0.5) the steps up go to
    // 2, 3 and 4 legs, shown as 1, 1.5 and 2; the repeated 2 is the step that finds the end. The
    // way down ends at 1 leg in the same manner.
    for (const char* shown : {"1", "1.5", "2", "2"}) {
        form.ISpin4_ValueUp();
        EXPECT_EQ(form.skipText(), QString::fromLatin1(shown));
    }
    for (const char* shown : {"1.5", "1", "0.5", "0.5"}) {
        form.ISpin4_ValueDown();
        EXPECT_EQ(form.skipText(), QString::fromLatin1(shown));
    }

    // A pipe step that lowers the bound below the weld length pulls it down.
    reopen({{"PipeRadius", 300.0f}, {"WeldLength", 314.0f}});
    form.Option1->setValue(true);
    EXPECT_FLOAT_EQ(form.geometry().m_wlMax, 314.2f);
    form.ISpin3WL_ValueUp();
    EXPECT_FLOAT_EQ(form.geometry().m_weldLength, 314.0f) << "held at the bound, whole millimetres";
    // A coarse step takes 10 mm off the radius, hence 20 mm off the diameter. The bound falls from
    // 314.2 to 290 × π/3 = 303.7, below the 314 mm weld length.
    form.ISpin2_ValueDown();
    EXPECT_EQ(form.diameterText(), QStringLiteral("580 mm"));
    EXPECT_FLOAT_EQ(form.geometry().m_wlMax, 303.7f);
    // The length takes the lowered bound with its decimal, unlike the length's own step above,
    // which stops at whole millimetres.
    EXPECT_FLOAT_EQ(form.geometry().m_weldLength, 303.7f);
    // Covers everything since the fixture was built, so the steps tried at both ends of the skip
    // are silent too.
    EXPECT_EQ(vb::BeepCount(), 0);
}

TEST_F(SetupFormTest, ThePipeAndTheThicknessBeepAtTheirLimitsAndKeepTheWeldPosition)
{
    struct Case {
        float thick, radius;
        void (SetupForm::*step)();
        int beeps;
        const char* thickShown;
        const char* diameterShown;
    };
    // A beep means that the step began at its limit and changed nothing. A step that still moves a
    // value is silent, even when the limit cuts it short (195 goes to 200) or when it first has to
    // put right a thickness above the radius. In that last state the control used decides which
    // value gives way: the thickness step lowers 300 to 200, the pipe step raises the radius to
    // 300.
    const Case cases[] = {
        {250, 250, &SetupForm::ISpin2_ValueDown, 1, "250 mm", "500 mm"},  // down to the thickness
        {20, 200, &SetupForm::ISpin2_ValueDown, 1, "20 mm", "400 mm"},    // down to 200
        {20, 2000, &SetupForm::ISpin2_ValueUp, 1, "20 mm", "4000 mm"},    // up to 2000
        {200, 200, &SetupForm::ISpin5_ValueUp, 1, "200 mm", "400 mm"},    // thickness up to the radius
        {300, 200, &SetupForm::ISpin5_ValueUp, 0, "200 mm", "400 mm"},    // above the radius: brought down
        {300, 200, &SetupForm::ISpin2_ValueDown, 0, "300 mm", "600 mm"},  // the radius raised to it
        {195, 200, &SetupForm::ISpin5_ValueUp, 0, "200 mm", "400 mm"},    // the step limited by the radius
    };
    start();
    for (const Case& c : cases) {
        reopen({{"WeldThick", c.thick}, {"PipeRadius", c.radius}});
        form.Option1->setValue(true);
        // Both are set after the page is open and the step size chosen, so that only the step
        // under test can change them.
        vb::resetBeepCount();
        inspector->SetWeldPositionSet(-1);
        (form.*c.step)();
        EXPECT_EQ(vb::BeepCount(), c.beeps) << c.thick << " / " << c.radius;
        EXPECT_EQ(form.weldThickText(), QString::fromLatin1(c.thickShown)) << c.thick << " / " << c.radius;
        EXPECT_EQ(form.diameterText(), QString::fromLatin1(c.diameterShown)) << c.thick << " / " << c.radius;
        // Only a thickness step that really changed the thickness clears the flag. Pipe steps keep
        // it even when the radius moves, and so does a thickness step refused with a beep.
        const bool thicknessStepped = c.step == &SetupForm::ISpin5_ValueUp && c.beeps == 0;
        EXPECT_EQ(weldFlag(), thicknessStepped ? 0 : -1) << c.thick << " / " << c.radius;
    }
}

TEST_F(SetupFormTest, TheSkipCheckPassesOnlyWhenTheSkipReachesFarEnoughInTime)
{
    struct Case {
        bool inches;
        int16_t angle;
        float legs, thick, scanIndex, xValue, velocity;
        bool passes;
    };
    // D is legs × thickness × tan(angle) less the X-value: 2 × 20 × 1 - 13 = 27. It has to reach
    // twice the scan index, so 27 fails against 30; 7 is refused even at index 3, where twice the
    // index is only 6. The time t is the path there and back plus a tenth: 2 × 40 / cos 45° =
    // 113.1 mm, at 3250 that is 34.8, so 38.3. It passes at 2375 and fails at 3138.5. In inches
    // the thickness, index and velocity are converted, but the X-value stays in mm: 50.8 - 13 =
    // 37.8.
    const Case cases[] = {
        {false, 45, 2, 20, 3, 13, 3250, true},       // D 27, t 38.3
        {false, 45, 1, 20, 3, 13, 3250, false},      // D 7
        {false, 45, 2, 10, 3, 13, 3250, false},      // D 7
        {false, 45, 2, 20, 15, 13, 3250, false},     // D below 30
        {false, 75, 4, 300, 3, 13, 3250, false},     // t 3138.5
        {false, 70, 4, 300, 3, 13, 3250, true},      // t 2375
        {true, 45, 2, 1, 0.1f, 13, 127.95f, true},   // D 37.8 against 5.08, t 48.6
        {false, 45, 2, 20, 3, 13, 0, false},         // no velocity: nothing can be told
    };
    for (const Case& c : cases) {
        ScanGeometry g;
        g.m_skipNo = c.legs;
        g.m_weldThick = c.thick;
        g.m_scanIndex = c.scanIndex;
        EXPECT_EQ(g.CheckSkip(c.angle, c.xValue, c.inches ? 25.4f : 1.0f, c.velocity), c.passes)
            << c.angle << " deg, " << c.legs << " legs, WT " << c.thick << ", SI " << c.scanIndex;
    }
}

TEST_F(SetupFormTest, NextRefusesAFailingSkipWithTheWarningAndBackAndExitStoreWithoutTheCheck)
{
    start();
    set("SkipNo", int16_t(1));
    instrument->property(u"USVelocity").value = 3250;
    open(form);
    const QString warning = QStringLiteral("The selected skip cannot be reached\r\n\r\nSkip#\r\nPlease check:\r\n"
                                           "- the probe angle and X-value,\r\n- the weld thickness,\r\n"
                                           "- the scan index.\r\n\r\nChoose another skip or change these values.");
    EXPECT_EQ(form.SkipWarning(), warning);
    // The answer is queued before the click because the warning comes up, and has to be answered,
    // inside the handler.
    harness.boxes().answer(forms::vbOK);
    form.CmdButton2_Click();
    EXPECT_EQ(lastBox(), warning);
    EXPECT_EQ(boxes().shown().back().icon(), forms::vbExclamation);
    EXPECT_EQ(boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(nexts, 0);

    // Hot key 8 runs Next from the deferral timer, with its check.
    pressKey(hkNext);
    // The deferral is 100 ms: at 99 there is still only the first box. The second answer is queued
    // just before the last millisecond, which brings up the second.
    forms::test::advance(99);
    EXPECT_EQ(boxes().shown().size(), 1u);
    harness.boxes().answer(forms::vbOK);
    forms::test::advance(1);
    EXPECT_EQ(boxes().shown().size(), 2u);
    EXPECT_TRUE(form.isLoaded());

    form.ISpin5_ValueUp(); // medium: 25 mm, and the values go back at Back
    form.CmdButton3_Click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(param("WeldThick").single(), 25.0f);
    EXPECT_EQ(param("SkipNo").integer(), 1);

    open(form);
    form.ISpin4_ValueUp();
    form.CmdButton4_Click();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(param("SkipNo").integer(), 2) << "Exit stores too";

    // This visit starts from what the two before it stored, 25 mm from Back and 2 legs from Exit,
    // so it relies on both having written their values.
    open(form);
    form.CmdButton2_Click();
    EXPECT_EQ(nexts, 1) << "2 legs pass";
}

TEST_F(SetupFormTest, HotKeysAtTheSkipWarningOpenNoSecondBox)
{
    // One leg at this velocity is the set-up that Next refuses in the test above, so the warning
    // is sure to come up.
    start();
    set("SkipNo", int16_t(1));
    instrument->property(u"USVelocity").value = 3250;
    open(form);
    expectOneBoxAtATimeOnNext(form.SkipWarning());
}

TEST_F(SetupFormTest, TheHeatAffectedZoneFollowsTheThicknessAtWriteBack)
{
    // The width is a third of the thickness, held between 10 and 20 mm or 0.4 and 0.8 in. So 20 mm
    // gives 10 instead of 6.7, 45 gives 15, 90 gives 20 instead of 30, and 1 in gives 0.4 instead
    // of 0.33.
    const std::pair<float, float> mm[] = {{20, 10}, {30, 10}, {45, 15}, {60, 20}, {90, 20}};
    for (const auto& [thick, zone] : mm)
        EXPECT_FLOAT_EQ(ScanGeometry::HeatAffectedZoneWidth(thick, false), zone) << thick;
    const std::pair<float, float> in[] = {{1, 0.4f}, {1.5f, 0.5f}, {2.4f, 0.8f}, {3, 0.8f}};
    for (const auto& [thick, zone] : in)
        EXPECT_FLOAT_EQ(ScanGeometry::HeatAffectedZoneWidth(thick, true), zone) << thick;

    start();
    set("WeldThick", 45.0f);
    set("HeatAffectedZone", 1.0f);
    open(form);
    // A stored width other than 0 shows as a checked box. The width itself is not kept: the stored
    // 1 becomes 45 / 3 = 15 at write-back.
    EXPECT_EQ(form.chHAZ->Value(), forms::vbChecked);
    form.Unload();
    EXPECT_FLOAT_EQ(param("HeatAffectedZone").single(), 15.0f);
    open(form);
    form.chHAZ->setValue(forms::vbUnchecked);
    form.Unload();
    EXPECT_EQ(param("HeatAffectedZone").single(), 0.0f) << "unchecked";
}

TEST_F(SetupFormTest, TheColourScaleIsChosenByItsNameAndStoredAsTheEntryWritesIt)
{
    // Has to be in the registry before the page opens, as the name of the value becomes the fourth
    // entry of the list.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeBytes(u"Blue",
                                                                                       ScaleBytes(ThermalPalette()));
    start();
    set("Coloring", QStringLiteral("THERMAL"));
    open(form);
    ASSERT_EQ(form.Combo1->ListCount(), 4);
    EXPECT_EQ(form.Combo1->List(3), QStringLiteral("4 - Blue"));
    // The stored name is matched without regard to case, and Unload then stores the entry's own
    // spelling.
    EXPECT_EQ(form.Combo1->List(form.Combo1->ListIndex()), QStringLiteral("2 - Thermal"));
    form.Unload();
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Thermal"));

    open(form);
    // List indexes start at 0 and the numbers in the labels at 1, so index 3 is the entry labelled
    // 4.
    form.Combo1->setListIndex(3);
    form.Unload();
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Blue"));

    // Only the number and the separator after it are removed: two digits are allowed and the
    // hyphen inside the name stays.
    EXPECT_EQ(SetupForm::ScaleNameOf(QStringLiteral("12 - Sea-Green")), QStringLiteral("Sea-Green"));
    EXPECT_EQ(SetupForm::ScaleNameOf(QString()), QString());
}

TEST_F(SetupFormTest, NormalisationToTheDacIsOfferedOnlyInDacAndDgsMode)
{
    start();
    for (const auto& [mode, shown] : {std::pair{2.0f, false}, {1.0f, true}, {4.0f, true}, {0.0f, false}}) {
        // A round with the box hidden leaves its page open. It is closed before the mode changes,
        // so that its write-back still runs under its own mode.
        if (form.isLoaded())
            form.Unload();
        instrument->property(u"DacMode").value = mode;
        reopen({{"Norm2Dac", int16_t(1)}});
        EXPECT_EQ(form.ChkDac->Visible(), shown) << mode;
        EXPECT_EQ(param("Norm2Dac").integer(), shown ? 1 : 0) << "hidden: 0 at once; " << mode;
        EXPECT_EQ(form.ChkDac->Value(), shown ? forms::vbChecked : forms::vbUnchecked) << mode;
        if (shown) {
            form.ChkDac->setValue(forms::vbUnchecked);
            form.Unload();
            EXPECT_EQ(param("Norm2Dac").integer(), 0) << mode;
        }
    }
}

TEST_F(SetupFormTest, OnlyTheScanValuesAndTheZoneClearTheWeldPosition)
{
    start();
    set("Root", int16_t(5));
    set("MultiEcho", int16_t(-1));
    // In this mode the DAC box is offered, which the DAC change below needs.
    instrument->property(u"DacMode").value = 1;
    open(form);
    EXPECT_EQ(param("Root").integer(), 0) << "outside 0..1: 0, written";
    EXPECT_EQ(param("MultiEcho").integer(), 0);

    // These run in order on one open page and their changes add up; the values checked after the
    // last Unload come partly from here, such as Root going from 0 to 1.
    const std::pair<const char*, std::function<void()>> keeps[] = {
        {"weld length", [&] { form.ISpin3WL_ValueUp(); }},
        {"pipe size", [&] { form.ISpin2_ValueUp(); }},
        {"root", [&] { form.cmdRoot_Click(); }},
        {"multi-echo", [&] { form.chkMulti->setValue(forms::vbChecked); }},
        {"DAC", [&] { form.ChkDac->setValue(forms::vbChecked); }},
        {"colour", [&] { form.Combo1->setListIndex(2); }},
        {"step size", [&] { form.Option3->setValue(true); }},
    };
    for (const auto& [what, change] : keeps) {
        // Set again before each change, so that a flag cleared by one change cannot count for the
        // next.
        inspector->SetWeldPositionSet(-1);
        change();
        EXPECT_EQ(weldFlag(), -1) << what;
    }
    const std::pair<const char*, std::function<void()>> clears[] = {
        {"scan index", [&] { form.ISpin1_ValueDown(); }},
        {"legs", [&] { form.ISpin4_ValueUp(); }},
        {"thickness", [&] { form.ISpin5_ValueDown(); }},
        {"width", [&] { form.ISpin6_ValueUp(); }},
        {"zone", [&] { form.chHAZ->setValue(forms::vbChecked); }},
    };
    for (const auto& [what, change] : clears) {
        inspector->SetWeldPositionSet(-1);
        change();
        EXPECT_EQ(weldFlag(), 0) << what;
    }

    // Enter toggles the boxes: the zone clears the weld position, multi-echo keeps it.
    inspector->SetWeldPositionSet(-1);
    // Enter acts on the box that has the focus, so the focus has to be set before each
    // Command2_Click.
    form.chkMulti->SetFocus();
    form.Command2_Click();
    EXPECT_EQ(form.chkMulti->Value(), forms::vbUnchecked);
    EXPECT_EQ(weldFlag(), -1);
    form.chHAZ->SetFocus();
    form.Command2_Click();
    EXPECT_EQ(form.chHAZ->Value(), forms::vbUnchecked);
    EXPECT_EQ(weldFlag(), 0);

    form.Unload();
    EXPECT_EQ(param("Root").integer(), 1);
    EXPECT_EQ(param("MultiEcho").integer(), 0);
    EXPECT_EQ(param("Norm2Dac").integer(), 1);
}

TEST_F(SetupFormTest, TheStepSizeIsKeptInTheRegistry)
{
    const auto key = u"Software\\Sorvik2006\\Quolan\\SetupForm";
    start();
    open(form);
    EXPECT_TRUE(form.Option2->Value()) << "no key: medium";
    form.Option3->setValue(true);
    form.Unload();
    // The step size is stored as four bytes, lowest first: 2 for Option3. The fallback text makes
    // a missing value fail the comparison.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or("none"),
              QByteArray::fromHex("02000000"));
    open(form);
    EXPECT_TRUE(form.Option3->Value());
    EXPECT_EQ(form.setupStep(), 2);
    form.Unload();
    // Written after Unload, which stores the step size itself and would overwrite the 7.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).writeBytes(u"Steps", QByteArray::fromHex("07000000"));
    open(form);
    EXPECT_TRUE(form.Option2->Value()) << "another number: medium";
}

} // namespace
} // namespace tmpl::test
