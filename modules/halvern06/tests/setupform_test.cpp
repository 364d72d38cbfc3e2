// The transverse-scan set-up page: the microphones' distance with its check
// above 800 mm, the respect angle's steps, the skip check before Next, the
// weld-length bound, which spinners clear the weld position, what unloading
// stores, Enter and the focus cycle, and the step size under the module's key.
#include "halvern.h"
#include "module_halvern.h"
#include "pagefixture.h"
#include "setupform_halvern.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <registry/key.h>

namespace halvern06 {
namespace {

using tmpl::test::PageFixture;

// The page under test is a member of the fixture, so one object serves a whole test and is loaded
// and unloaded several times. What one opening leaves in it or in the parameters is there at the
// next, which is why the cases set each value they depend on.
class TransverseSetupPage : public PageFixture {
protected:
    using Values = std::initializer_list<std::pair<const char*, vb::Variant>>;
    // Hides the base function of the same name so that the tests pass just the values; the page is
    // filled in here.
    void reopen(Values values = {}) { PageFixture::reopen(form, values); }
    // The weld and the probe angle as stored, the page opened on them.
    void openOn(float wt, float ww, int16_t skips, int16_t angle, float ra)
    {
        reopen({{"WeldThick", wt}, {"WeldWidth", ww}, {"SkipNo", skips}, {"ProbeAngle", angle}, {"RespectAngle", ra}});
    }
    // Read from the module's shared record and not from the page, so a test sees the distance
    // other users of the record would get.
    float basis() { return halvernModule().halvern().Basis; }
    // Option1 is the largest step: 10 mm for thickness and width, 100 mm for the weld length and 5
    // for the scan index. Tests use it to reach a bound in few clicks.
    void coarse() { form.Option1->setValue(true); }

    SetupForm form;
};

TEST_F(TransverseSetupPage, TheMicrophonesDistanceIsAtLeast300MmAndWarnsAbove800)
{
    struct Case {
        const char* unit;
        float wt, ww;
        int16_t skips, angle;
        float ra;
        float basis; // Basis after the attach (300 from the attach when the check fails)
        const char* box;
    };
    // The expected distances agree with 2 * skips * WT * tan(angle) * sin(RA - 5) + WW. First row:
    // 2 * 2 * 200 * 1.732 * sin 15 + 20 = 378.6, rounded to 379. In inches the same weld gives
    // 14.906, rounded to 14.9. The fourth row gives about 1.7 in and is raised to the minimum of
    // 12; the fifth gives about 1727 mm and fails.
    const Case cases[] = {
        {"mm", 200, 20, 2, 60, 20, 379, nullptr},
        {"in", 200 / 25.4f, 20 / 25.4f, 2, 60, 20, 14.9f, nullptr},
        {"mm", 200, 20, 2, 60, 0, 300, nullptr}, // no respect angle: the weld width alone
        {"in", 4, 1, 1, 45, 10, 12, nullptr},
        {"mm", 300, 20, 4, 70, 20, 300,
         "A 4-Skip Inspection\rof a weld of 300 mm Thickness and 20 mm Width\rwith a 70 deg Angle UT Probe Can't be "
         "Performed\rThe microphones would have to be more than 800 mm apart. Please change the set-up."},
        {"in", 300 / 25.4f, 20 / 25.4f, 4, 70, 20, 12,
         "The microphones would have to be more than 800 mm apart. Please change the set-up."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " WT " << c.wt << " RA " << c.ra);
        // The page of the previous case is still loaded here and has to go before the unit system
        // changes under it.
        if (form.isLoaded())
            form.Unload();
        start(c.unit);
        // Counted after the start, so that just the boxes raised by opening the page enter the
        // comparison.
        const size_t shown = boxes().shown().size();
        // The answer has to be queued before the page opens, because the check runs during the
        // opening and its box asks for a reply there.
        if (c.box)
            harness.boxes().answer(forms::vbOK);
        openOn(c.wt, c.ww, c.skips, c.angle, c.ra);
        EXPECT_FLOAT_EQ(basis(), c.basis);
        EXPECT_EQ(form.basisFailed(), c.box != nullptr);
        if (c.box) {
            ASSERT_EQ(boxes().shown().size(), shown + 1);
            EXPECT_EQ(lastBox(), QString::fromLatin1(c.box));
            EXPECT_EQ(boxes().shown().back().title, QStringLiteral("Halvern"));
            EXPECT_EQ(boxes().shown().back().icon(), 0);
            // A failed check rejects the distance but not the input: the thickness that caused it
            // stays stored, so the user can correct it from there.
            EXPECT_EQ(param("WeldThick").single(), c.wt) << "the values are kept";
        } else {
            EXPECT_EQ(boxes().shown().size(), shown);
        }
    }
    // The distance follows the geometry; a failing change keeps the last one.
    form.Unload();
    start();
    openOn(200, 20, 2, 60, 20);
    EXPECT_NEAR(form.RequiredBasis(), 378.6, 0.05);
    // The step down brings the need to 260.6 mm, below the minimum, so the distance returns to 300
    // and does not stay at 379.
    form.ISpin7_ValueDown(); // RA 15, the effective angle 10: about 261 mm
    EXPECT_FLOAT_EQ(basis(), 300);
    for (int i = 0; i < 2; ++i)
        form.ISpin4_ValueUp(); // 4 skips
    EXPECT_FLOAT_EQ(basis(), 501);
    coarse();
    // Three steps of 10 mm take the thickness from 200 to 230, and the need from 501 to about 573
    // mm, still under the limit.
    for (int i = 0; i < 3; ++i)
        form.ISpin5_ValueUp(); // WT 230
    EXPECT_FLOAT_EQ(basis(), 573);
    harness.boxes().answer(forms::vbOK);
    // Unlike the table's failures, this one comes after a valid distance. The last valid 573 must
    // remain, not the 300 of the attach.
    form.ISpin7_ValueUp(); // RA 20: about 845 mm
    EXPECT_TRUE(form.basisFailed());
    EXPECT_TRUE(lastBox().startsWith(u"A 4-Skip Inspection\rof a weld of 230 mm Thickness"));
    EXPECT_FLOAT_EQ(basis(), 573);
}

TEST_F(TransverseSetupPage, TheRespectAngleStepsBetweenItsFourValuesAndLeavesTheWeldFlag)
{
    struct Case {
        float from;
        bool up;
        float to;
    };
    const Case cases[] = {{0, true, 10},  {10, true, 15},   {15, true, 20}, {20, true, 20},
                          {20, false, 15}, {15, false, 10}, {10, false, 0}, {0, false, 0}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
        // Set before the reopening, so the check below covers both the loading of the page and the
        // step.
        inspector->SetWeldPositionSet(1);
        reopen({{"RespectAngle", c.from}});
        // The arrow keys in the box step as the spinner does.
        int key = c.up ? forms::vbKeyUp : forms::vbKeyLeft;
        emit form.Picture2->KeyDown(key, 0);
        EXPECT_EQ(form.respectAngle(), c.to);
        // The effective angle is 5 degrees less than the shown one: 15 gives 10 degrees, about
        // 0.1745 rad. Zero is a case of its own and stays 0; the subtraction would make it
        // negative.
        EXPECT_FLOAT_EQ(form.respectAngleRad(), c.to > 0 ? float((c.to - 5) * 3.14159 / 180) : 0.0f);
        EXPECT_EQ(weldFlag(), 1);
    }
    // The last case stepped down from 0 and stayed there, so the two steps that follow go 0, 10,
    // 15.
    EXPECT_EQ(form.printedText(QStringLiteral("Picture2")), QStringLiteral("0 deg"));
    form.ISpin7_ValueUp();
    form.ISpin7_ValueUp();
    EXPECT_EQ(form.printedText(QStringLiteral("Picture2")), QStringLiteral("15 deg"));
    form.Unload();
    EXPECT_EQ(param("RespectAngle").single(), 15.0f);
    // A stored angle outside the four is taken as it is.
    reopen({{"RespectAngle", 5.0f}});
    EXPECT_EQ(form.respectAngle(), 5.0f);
    // The caption is chosen from the four known values. With 5 none matches, and the unit is
    // printed without a number although the angle itself is in use.
    EXPECT_EQ(form.printedText(QStringLiteral("Picture2")), QStringLiteral(" deg"));
}

TEST_F(TransverseSetupPage, NextGoesOnOnlyWhenTheSkipCanBeReached)
{
    struct Case {
        int16_t skips;
        float wt;
        int16_t angle;
        float velocity;
        bool passes;
    };
    // The stated lengths follow from skips * WT * tan(angle) less the X-value of 13: 2 * 20 * 1 -
    // 13 = 27 passes, 1 * 5 * 1 - 13 = -8 does not. The last two rows leave no usable time or
    // tangent, and must end in the message as well.
    const Case cases[] = {
        {2, 20, 45, 3240, true},  // L about 27.0 mm, t about 38.4
        {1, 5, 45, 3240, false},  // L below 0
        {2, 20, 45, 0, false},    // no velocity from the instrument
        {2, 20, 90, 3240, false}, // a stored angle of 90 degrees
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skips << " skips, WT " << c.wt << ", " << c.angle << " deg, v " << c.velocity);
        // Written before the reopening, so the velocity is in place whether the page reads it on
        // loading or at the click.
        instrument->property(u"USVelocity").value = c.velocity;
        reopen({{"SkipNo", c.skips}, {"WeldThick", c.wt}, {"ProbeAngle", c.angle}, {"ProbeXValue", 13.0f},
                {"ScanIndex", 3.0f}, {"RespectAngle", 0.0f}});
        // The counter runs on through all the cases, so each case compares with its value before
        // the click.
        const int before = nexts;
        const size_t shown = boxes().shown().size();
        if (!c.passes)
            harness.boxes().answer(forms::vbOK);
        form.CmdButton2_Click();
        EXPECT_EQ(nexts - before, c.passes ? 1 : 0);
        EXPECT_EQ(boxes().shown().size() - shown, c.passes ? 0u : 1u);
    }
    // The last case fails, so the latest box is its refusal. Title and icon differ from those of
    // the distance check, which tells the two messages apart.
    EXPECT_EQ(lastBox(), QStringLiteral("The selected skip cannot be reached\r\n\r\nSkip#\r\nPlease check:\r\n"
                                        "- the probe angle and X-value,\r\n- the weld thickness,\r\n"
                                        "- the scan index.\r\n\r\nChoose another skip or change these values."));
    EXPECT_EQ(boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(boxes().shown().back().icon(), forms::vbExclamation);
}

TEST_F(TransverseSetupPage, TheWeldLengthStaysWithinItsRangeAndMaxInspLen)
{
    start();
    reopen({{"WeldLength", 20.0f}});
    EXPECT_EQ(form.weldLengthText(), QStringLiteral("100 mm")) << "the module's default comes up to 100";
    // The raised length is in the parameters while the page is still open; the correction does not
    // wait for the unloading.
    EXPECT_EQ(param("WeldLength").single(), 100.0f);
    EXPECT_EQ(halvernModule().halvern().MaxInspLen, 500.0f);
    coarse();
    reopen({{"WeldLength", 450.0f}});
    // A step of 100 from 450 would give 550; the result is cut to the bound of 500 and the step is
    // not refused.
    form.ISpin3WL_ValueUp();
    EXPECT_EQ(form.weldLengthText(), QStringLiteral("500 mm"));
    // The location monitor may lower the bound; the page never goes above it.
    halvernModule().halvern().MaxInspLen = 300;
    form.ISpin3WL_ValueUp();
    EXPECT_EQ(form.weldLengthText(), QStringLiteral("300 mm"));
    form.Unload();

    start("in");
    reopen({{"WeldLength", 30.0f}});
    // In inches the bound is 20, and a stored length above it is cut on loading, without a spinner
    // being touched.
    EXPECT_EQ(form.weldLengthText(), QStringLiteral("20 in"));
    EXPECT_EQ(halvernModule().halvern().MaxInspLen, 20.0f);
}

TEST_F(TransverseSetupPage, EveryGeometrySpinnerButTheRespectAnglesClearsTheWeldFlag)
{
    using Spin = void (SetupForm::*)();
    const std::pair<const char*, Spin> spins[] = {
        {"SI", &SetupForm::ISpin1_ValueUp},   {"WL", &SetupForm::ISpin3WL_ValueDown},
        {"WT", &SetupForm::ISpin5_ValueUp},   {"WW", &SetupForm::ISpin6_ValueDown},
        {"Skip", &SetupForm::ISpin4_ValueUp}, {"RA", &SetupForm::ISpin7_ValueUp},
    };
    start();
    // These values leave each spinner room to move in the direction used below, so no flag stays
    // set merely because a value sat at its limit.
    reopen({{"WeldLength", 300.0f}, {"SkipNo", int16_t(1)}, {"RespectAngle", 0.0f}});
    for (const auto& [name, spin] : spins) {
        // Set again for each spinner, since the one before may have cleared it.
        inspector->SetWeldPositionSet(1);
        (form.*spin)();
        // The name is a plain character pointer; the string_view makes this a comparison of text
        // and not of addresses.
        EXPECT_EQ(weldFlag(), name == std::string_view("RA") ? 1 : 0) << name;
    }
    // The spinner's own event reaches the page's thickness step (no pipe bounds it).
    inspector->SetWeldPositionSet(1);
    const float thick = form.geometry().m_weldThick;
    // A true result proves just that the event exists and could be raised. The larger thickness
    // below shows that the page is connected to it.
    ASSERT_TRUE(QMetaObject::invokeMethod(com::qobjectOf(form.ISpin5.get()), "ValueUp"));
    EXPECT_GT(form.geometry().m_weldThick, thick);
    EXPECT_EQ(weldFlag(), 0);
}

TEST_F(TransverseSetupPage, UnloadingStoresThePagesValuesWhateverWayItIsLeft)
{
    start();
    set("MultiEcho", int16_t(1));
    set("Root", int16_t(1));
    set("Coloring", QStringLiteral("thermal"));
    reopen({{"ScanIndex", 3.0f}, {"SkipNo", int16_t(2)}, {"WeldThick", 20.0f}, {"WeldWidth", 10.0f},
            {"WeldLength", 200.0f}, {"RespectAngle", 10.0f}});
    // The stored text "thermal" selects entry 1; choosing entry 2 below must come back as the text
    // "Grayscale".
    EXPECT_EQ(form.Combo1->ListIndex(), 1);
    coarse();
    form.ISpin1_ValueUp();
    form.ISpin4_ValueUp();
    form.ISpin5_ValueUp();
    form.ISpin6_ValueUp();
    form.ISpin3WL_ValueUp();
    form.ISpin7_ValueUp();
    form.Combo1->setListIndex(2);
    // The test does not unload the page itself: by the time this click returns, the values must
    // already be stored.
    form.CmdButton4_Click();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(param("ScanIndex").single(), 8.0f);
    EXPECT_EQ(param("SkipNo").integer(), 3);
    EXPECT_EQ(param("WeldThick").single(), 30.0f);
    EXPECT_EQ(param("WeldWidth").single(), 20.0f);
    EXPECT_EQ(param("WeldLength").single(), 300.0f);
    EXPECT_EQ(param("RespectAngle").single(), 15.0f);
    // Both were 1 before the page opened. The page writes 0 for them, whatever was stored.
    EXPECT_EQ(param("MultiEcho").integer(), 0);
    EXPECT_EQ(param("Root").integer(), 0);
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Grayscale"));
}

TEST_F(TransverseSetupPage, EnterActsOnTheFocusedControlAndHotKey7FollowsThePagesOrder)
{
    start();
    // The check box must be visible to take the focus, so the mode is set before the page opens.
    instrument->property(u"DacMode").value = 1;
    reopen({{"Norm2Dac", int16_t(0)}});
    ASSERT_TRUE(form.ChkDac->Visible());
    form.ChkDac->SetFocus();
    form.Command2_Click();
    EXPECT_EQ(form.ChkDac->Value(), forms::vbChecked) << "Enter toggles Normalize To Dac";
    form.Command2_Click();
    EXPECT_EQ(form.ChkDac->Value(), forms::vbUnchecked);
    form.Combo1->SetFocus();
    form.Command2_Click();
    // The sum covers the two toggles above too: Enter on the check box must not leave the page
    // either.
    EXPECT_EQ(nexts + backs + exits, 0) << "Enter on the list does nothing";

    form.ChkDac->SetFocus();
    QStringList visited;
    for (int i = 0; i < 14; ++i) {
        pressKey(tmpl::hkFocus);
        visited << (form.ActiveControl() ? form.ActiveControl()->Name() : QString());
    }
    // There are thirteen stops, and the fourteenth press shows the wrap to CmdButton2. ChkDac,
    // where the focus starts, is not a stop itself.
    EXPECT_EQ(visited, (QStringList{"CmdButton2", "pctSIVal", "Picture2", "pctSkipVal", "pctWLval", "pctWTVal",
                                    "pctWWVal", "Combo1", "CmdButton4", "Option1", "Option2", "Option3",
                                    "CmdButton3", "CmdButton2"}));
    EXPECT_TRUE(form.Option2->Value()) << "passing the options keeps the step size";
}

TEST_F(TransverseSetupPage, TheStepSizeIsKeptUnderTheModulesKey)
{
    const auto key = u"Software\\Sorvik2006\\Halvern\\SetupForm";
    start();
    struct Case {
        const char* stored; // hex of Steps; "" no value, nullptr no key
        int16_t step;
    };
    // A missing key and a missing value differ: without the key the step is 1, with an empty key
    // it is 0. An out-of-range 7 falls back to 1, while 2 is taken as stored.
    for (const Case& c : {Case{nullptr, 1}, Case{"", 0}, Case{"07000000", 1}, Case{"02000000", 2}}) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        // Removed for each case, because the unloading at the end of the previous one writes the
        // step back.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, key);
        if (c.stored) {
            reg::Key k = reg::Key::create(reg::HKEY_LOCAL_MACHINE, key);
            if (*c.stored)
                k.writeBytes(u"Steps", QByteArray::fromHex(c.stored));
        }
        reopen();
        EXPECT_EQ(form.setupStep(), c.step);
        form.Unload();
    }
    reopen();
    form.Option3->setValue(true);
    form.Unload();
    // Steps is four bytes, low byte first, so step 2 reads 02000000. The text "none" makes a
    // missing value fail the comparison.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or("none"),
              QByteArray::fromHex("02000000"));
    reopen();
    for (forms::OptionButton* o : {form.Option1, form.Option2, form.Option3})
        o->setValue(false);
    form.Unload();
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or("none"),
              QByteArray::fromHex("01000000"))
        << "none selected: medium";
}

} // namespace
} // namespace halvern06
