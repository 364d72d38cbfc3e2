// The corrosion module's set-up page: the stored values brought into the
// unit's ranges, the spinners and the curvature diameter's limits, the
// colouring, the focus cycle and Enter, and what the page stores however it
// is left.
#include "pagefixture.h"
#include "palettes.h"
#include "setupform_wexley.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <registry/key.h>
#include <vb/beep.h>

namespace wexley06 {
namespace {

using tmpl::test::PageFixture;

// One form object serves all rounds of a test: the loops unload it and open it again instead of
// building a new one, so its getters can still be read after Unload.
class CorrosionSetupPage : public PageFixture {
protected:
    // The beep count is held outside the fixture, and the tests compare it with exact totals, so
    // it has to start at zero for each of them.
    CorrosionSetupPage() { vb::resetBeepCount(); }
    // Hides the base class's reopen and passes the form for it. The call has to be qualified,
    // because the plain name would find only this one-parameter overload.
    void reopen(std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        PageFixture::reopen(form, values);
    }
    // Option1, Option2 and Option3 stand for coarse, medium and fine, which the form reports as
    // setupStep 0, 1 and 2.
    void coarse() { form.Option1->setValue(true); }
    void fine() { form.Option3->setValue(true); }
    QString selectedColoring() { return form.Combo1->List(form.Combo1->ListIndex()); }

    SetupForm form;
};

// Each value is clamped on its own at attach. The third row ends with a base of 480 mm beside a
// diameter of 80 mm, although a step of the diameter spinner would pull that base down to 240 mm.
TEST_F(CorrosionSetupPage, StoredValuesAreBroughtIntoTheUnitsRangesAtAttach)
{
    struct Case {
        const char* unit;
        float scanIndex, base, width, diameter;       // stored
        float scanIndexW, baseW, widthW, diameterW;   // written back at attach
        const char *scanIndexText, *baseText, *diameterText;
    };
    // The in-range rows pin the rounding of the texts, where an exact half goes to the even digit:
    // 2.5 shows as 2, 250.5 as 250 and 0.125 as 0.12. 12.345f lies slightly above its decimal form
    // and so shows as 12.35. The stored values keep their decimals.
    const Case cases[] = {
        // Below 1 mm, the spinner's least, the page would show and store a scan index of 0 mm.
        {"mm", 0.1f, 50, 600, 1000, 1, 100, 500, 800, "1 mm", "100 mm", "800 mm"},
        {"mm", 0.5f, 100, 60, 80, 1, 100, 60, 80, "1 mm", "100 mm", "80 mm"},
        {"mm", 30, 500, 40, 60, 20, 480, 60, 80, "20 mm", "480 mm", "80 mm"},
        {"mm", 2.5f, 250.5f, 100, 300, 2.5f, 250.5f, 100, 300, "2 mm", "250 mm", "300 mm"},
        // Inches: the scan index starts no lower than its spinner's 0.05 in.
        {"in", 0.01f, 2, 25, 40, 0.05f, 4, 20, 32, "0.05 in", "4 in", "32 in"},
        {"in", 2, 20, 1, 2, 1, 19, 2.5f, 3, "1 in", "19 in", "3 in"},
        {"in", 0.125f, 12.345f, 10, 10, 0.125f, 12.345f, 10, 10, "0.12 in", "12.35 in", "10 in"},
    };
    for (const Case& c : cases) {
        // Unload stores the page's values, so the page of the previous row is closed before
        // start() brings in the next row's unit.
        if (form.isLoaded())
            form.Unload();
        start(c.unit);
        reopen({{"ScanIndex", c.scanIndex}, {"Base", c.base}, {"RegionWidth", c.width}, {"PipeDiameter", c.diameter}});
        const std::string at = std::string(c.unit) + " " + std::to_string(c.scanIndex);
        // The page is still loaded here, so these checks see what attaching wrote and not what
        // leaving the page would store.
        EXPECT_FLOAT_EQ(param("ScanIndex").single(), c.scanIndexW) << at;
        EXPECT_FLOAT_EQ(param("Base").single(), c.baseW) << at;
        EXPECT_FLOAT_EQ(param("RegionWidth").single(), c.widthW) << at;
        EXPECT_FLOAT_EQ(param("PipeDiameter").single(), c.diameterW) << at;
        EXPECT_EQ(form.scanIndexText(), QString::fromLatin1(c.scanIndexText)) << at;
        EXPECT_EQ(form.baseText(), QString::fromLatin1(c.baseText)) << at;
        EXPECT_EQ(form.diameterText(), QString::fromLatin1(c.diameterText)) << at;
        // The same text is checked twice, once from the getter and once as painted in the picture
        // box, so a value that changes without being redrawn fails here.
        EXPECT_EQ(form.printedText(QStringLiteral("pctBaseVal")), QString::fromLatin1(c.baseText)) << at;
    }
    EXPECT_EQ(form.Caption(), QStringLiteral("Inspection Setup"));
    EXPECT_EQ(form.Label9->Caption(), QStringLiteral("Curvature Diameter"));
    EXPECT_EQ(form.Label4->Caption(), QStringLiteral("Base"));
    EXPECT_EQ(form.Label5->Caption(), QStringLiteral("Region Depth (RD)"));
    EXPECT_EQ(get("CmdButton3", "Caption").toString(), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(get("CmdButton4", "Caption").toString(), QStringLiteral("Exit [4]"));
}

// Member pointers let one loop drive each spinner and read its value. A limit repeated at the end
// of a row means that a further click leaves the value where it is.
TEST_F(CorrosionSetupPage, SpinnersStepByTheChosenSizeWithinTheirLimits)
{
    struct Case {
        const char* unit;
        void (SetupForm::*spin)();
        float (SetupForm::*value)() const;
        const char* param;
        float stored;
        bool coarseStep;
        // The last entry does double duty: it is also the value that the parameter must hold once
        // the page is unloaded.
        std::vector<float> expected; // after each step
    };
    // A step that would pass a limit lands on it. Coarse scan index steps are 5 mm, so 12 gives 17
    // and then 20 instead of 22; coarse base steps in inches are 4, so 10 gives 6 and then 4
    // instead of 2.
    const Case cases[] = {
        {"mm", &SetupForm::ISpin1_ValueUp, &SetupForm::scanIndex, "ScanIndex", 12, true, {17, 20, 20}},
        {"mm", &SetupForm::ISpin1_ValueDown, &SetupForm::scanIndex, "ScanIndex", 3, false, {2, 1, 1}},
        {"mm", &SetupForm::ISpin2_ValueUp, &SetupForm::base, "Base", 300, true, {400, 480}},
        {"mm", &SetupForm::ISpin6_ValueDown, &SetupForm::regionWidth, "RegionWidth", 150, true, {60, 60}},
        {"in", &SetupForm::ISpin1_ValueUp, &SetupForm::scanIndex, "ScanIndex", 0.5f, false, {0.55f, 0.6f}},
        {"in", &SetupForm::ISpin2_ValueDown, &SetupForm::base, "Base", 10, true, {6, 4, 4}},
        {"in", &SetupForm::ISpin6_ValueUp, &SetupForm::regionWidth, "RegionWidth", 18, true, {20}},
    };
    for (const Case& c : cases) {
        if (form.isLoaded())
            form.Unload();
        start(c.unit);
        reopen({{c.param, c.stored}});
        // The step size is chosen after the page has opened, because opening brings back the
        // stored choice and would replace one made earlier.
        c.coarseStep ? coarse() : fine();
        for (float v : c.expected) {
            (form.*c.spin)();
            EXPECT_FLOAT_EQ((form.*c.value)(), v) << c.unit << " " << c.param << " from " << c.stored;
        }
        form.Unload();
        EXPECT_FLOAT_EQ(param(c.param).single(), c.expected.back()) << c.param;
    }
    // This covers the clicks made at a limit too: the scan index, base and region width stop there
    // silently.
    EXPECT_EQ(vb::BeepCount(), 0) << "only the diameter beeps";
}

// The lower limit is the larger of a fixed floor and twice the sum of RegionThick and RegionDepth.
// Here 2 * (20 + 25) gives 90 mm, which is above the floor of 80 mm, so the step down from 95 ends
// at 90.
TEST_F(CorrosionSetupPage, TheDiameterStopsAtTheRegionBelowTheSurfaceAndPullsTheBaseDown)
{
    start();
    reopen({{"RegionThick", 20.0f}, {"RegionDepth", 25.0f}, {"PipeDiameter", 95.0f}, {"Base", 300.0f}});
    coarse();
    form.ISpin7_ValueDown();
    EXPECT_EQ(form.diameter(), 90.0f);
    // The base may exceed the diameter by at most 160 mm, so lowering the diameter to 90 brings
    // the base from 300 to 250.
    EXPECT_EQ(form.base(), 250.0f);
    EXPECT_EQ(form.printedText(QStringLiteral("pctBaseVal")), QStringLiteral("250 mm"));
    // Using the spinner also moves the focus to the diameter's picture box.
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Picture3"));
    // A step cut short by the limit still changes the value and stays silent. The beep comes only
    // with the next click, which can't move it at all.
    EXPECT_EQ(vb::BeepCount(), 0);
    form.ISpin7_ValueDown();
    EXPECT_EQ(form.diameter(), 90.0f);
    EXPECT_EQ(vb::BeepCount(), 1);

    // A shallow region leaves the 80 mm floor.
    reopen({{"RegionThick", 5.0f}, {"RegionDepth", 5.0f}, {"PipeDiameter", 85.0f}});
    coarse();
    form.ISpin7_ValueDown();
    EXPECT_EQ(form.diameter(), 80.0f);

    reopen({{"PipeDiameter", 795.0f}});
    coarse();
    form.ISpin7_ValueUp();
    EXPECT_EQ(form.diameter(), 800.0f);
    form.ISpin7_ValueUp();
    EXPECT_EQ(form.diameter(), 800.0f);
    // The count runs on through the whole test: one beep at the lower limit, now one at the upper,
    // and a third later in inches.
    EXPECT_EQ(vb::BeepCount(), 2);

    // Inches: the floor of 3 in, the base at most 6.3 in above the diameter.
    form.Unload();
    start("in");
    reopen({{"RegionThick", 0.5f}, {"RegionDepth", 0.25f}, {"PipeDiameter", 4.0f}, {"Base", 15.0f}});
    coarse();
    form.ISpin7_ValueDown();
    EXPECT_EQ(form.diameter(), 3.0f);
    // 3 + 6.3 has no exact float form, hence the tolerant comparison here, while the whole numbers
    // around it are compared exactly.
    EXPECT_FLOAT_EQ(form.base(), 9.3f);
    form.ISpin7_ValueDown();
    EXPECT_EQ(vb::BeepCount(), 3);
    reopen({{"PipeDiameter", 31.5f}});
    coarse();
    form.ISpin7_ValueUp();
    EXPECT_EQ(form.diameter(), 32.0f);
}

// The stored name is matched without regard to case, and leaving the page writes it back as the
// list spells it. An unknown name selects the first entry, so "nothing known" is replaced by
// "Pseudo" in the parameter.
TEST_F(CorrosionSetupPage, TheColouringIsFoundByTheNameAfterTheDash)
{
    // A palette stored under CSMan joins the three built-in ones as the fourth entry. Only its
    // name matters here, so the thermal colours serve as its content.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(u"Blue", tmpl::ScaleBytes(tmpl::ThermalPalette()));
    start();
    struct Case {
        const char* stored;
        const char* selected;
        const char* written;
    };
    for (const Case& c : {Case{"grayscale", "2 - GrayScale", "GrayScale"}, Case{"BLUE", "4 - Blue", "Blue"},
                          Case{"nothing known", "1 - Pseudo", "Pseudo"}}) {
        reopen({{"Coloring", QString::fromLatin1(c.stored)}});
        EXPECT_EQ(form.Combo1->ListCount(), 4);
        // List counts from zero while the numbers in the texts count from one, so index 2 holds "3
        // - Thermal".
        EXPECT_EQ(form.Combo1->List(2), QStringLiteral("3 - Thermal"));
        EXPECT_EQ(selectedColoring(), QString::fromLatin1(c.selected)) << c.stored;
        form.Unload();
        EXPECT_EQ(param("Coloring").text(), QString::fromLatin1(c.written)) << c.stored;
    }
}

// Back, Exit and Next take the same path: each stores the values and the step choice, unloads the
// page and reports once to its own counter.
TEST_F(CorrosionSetupPage, BackAndExitStoreTheValuesGateAAndTheStepChoice)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\Wexley\\SetupForm");
    start();
    instrument->property(u"AStart").value = 12.345f;
    instrument->property(u"AWidth").value = 7.125f;
    struct Case {
        const char* button;
        int* counter;
        forms::OptionButton* SetupForm::*option;
        // Steps is a four-byte integer with the low byte first, so "02000000" is 2, the fine step.
        const char* steps;
    };
    for (const Case& c : {Case{"CmdButton3", &backs, &SetupForm::Option1, "00000000"},
                          Case{"CmdButton4", &exits, &SetupForm::Option3, "02000000"},
                          Case{"CmdButton2", &nexts, &SetupForm::Option2, "01000000"}}) {
        // The previous round stored its stepped values, so each round sets its own starting point,
        // well inside the limits, where every spinner has room to move.
        reopen({{"ScanIndex", 5.0f}, {"RegionWidth", 200.0f}, {"Base", 300.0f}, {"PipeDiameter", 400.0f}});
        // Gate A is shown rounded but stored in full: the page prints 12.3 and 7.12 mm, and
        // RegionDepth and RegionThick receive 12.345 and 7.125.
        EXPECT_EQ(form.printedText(QStringLiteral("pctSkipVal")), QStringLiteral("12.3"));
        EXPECT_EQ(form.printedText(QStringLiteral("pctWTVal")), QStringLiteral("7.12 mm"));
        (form.*c.option)->setValue(true);
        form.ISpin1_ValueUp();
        form.ISpin6_ValueUp();
        form.ISpin2_ValueUp();
        form.ISpin7_ValueUp();
        const int before = *c.counter;
        form.runClick(QString::fromLatin1(c.button));
        EXPECT_EQ(*c.counter, before + 1) << c.button;
        EXPECT_FALSE(form.isLoaded());
        EXPECT_EQ(param("ScanIndex").single(), form.scanIndex()) << c.button;
        // Without this check the comparison above would also pass if the spinner had done nothing
        // and both sides were still 5.
        EXPECT_NE(param("ScanIndex").single(), 5.0f) << c.button;
        EXPECT_EQ(param("RegionWidth").single(), form.regionWidth());
        EXPECT_EQ(param("Base").single(), form.base());
        EXPECT_EQ(param("PipeDiameter").single(), form.diameter());
        EXPECT_EQ(param("RegionDepth").single(), 12.345f);
        EXPECT_EQ(param("RegionThick").single(), 7.125f);
        // A missing key or value becomes an empty array, which fails the comparison with a
        // readable message.
        EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()),
                  QByteArray::fromHex(c.steps))
            << c.button;
    }
    // A stored step choice comes back; a key without Steps gives coarse.
    open(form);
    EXPECT_TRUE(form.Option2->Value());
    form.Unload();
    // The value is deleted only after the unload, since leaving the page is what stores it.
    ASSERT_EQ(reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).deleteValue(u"Steps"), reg::ERROR_SUCCESS);
    open(form);
    EXPECT_TRUE(form.Option1->Value());
}

// The list holds one full turn: it starts after pctSIVal and ends on it again.
TEST_F(CorrosionSetupPage, HotKeySevenCyclesAndEnterActsOnTheFocusedControl)
{
    start();
    reopen();
    // This opening comes up on medium, which the loop relies on when it checks that passing the
    // option buttons doesn't select them.
    ASSERT_TRUE(form.Option2->Value());
    form.pctSIVal->TrySetFocus();
    const QStringList cycle = {"pctBaseVal", "pctWWVal", "Picture3",   "Combo1",     "CmdButton4", "Option1",
                               "Option2",    "Option3",  "CmdButton3", "CmdButton2", "pctSIVal"};
    for (const QString& next : cycle) {
        pressKey(7);
        ASSERT_NE(form.ActiveControl(), nullptr);
        EXPECT_EQ(form.ActiveControl()->Name(), next);
        EXPECT_TRUE(form.Option2->Value()) << "the step size stays medium";
        EXPECT_EQ(form.setupStep(), 1);
    }
    // The arrow keys step the focused value.
    form.Picture3->TrySetFocus();
    const float diameter = form.diameter();
    int key = forms::vbKeyRight;
    emit form.Picture3->KeyDown(key, 0);
    // The step is still medium, so the right arrow adds 5 mm to the diameter.
    EXPECT_EQ(form.diameter(), diameter + 5);

    form.Option3->TrySetFocus();
    // Enter on a focused option button selects it, which moving the focus there did not do in the
    // cycle above.
    form.Command2_Click();
    EXPECT_TRUE(form.Option3->Value());
    EXPECT_EQ(form.setupStep(), 2);
    form.Combo1->TrySetFocus();
    // Enter on the colour list does nothing that leaves the page.
    form.Command2_Click();
    EXPECT_TRUE(form.isLoaded());
    form.controlNamed(QStringLiteral("CmdButton2"))->TrySetFocus();
    form.Command2_Click();
    // The count of exactly one also shows that the focus cycle passed over the Next button without
    // pressing it.
    EXPECT_EQ(nexts, 1) << "Next goes on without a check";
}

} // namespace
} // namespace wexley06
