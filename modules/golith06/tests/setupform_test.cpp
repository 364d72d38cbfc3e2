// The planar set-up page: the stored values brought into the unit's ranges
// and rounded on the page only, the spinners and their texts, the colouring,
// the skip check before Next (above the weld too), Normalize To Dac and gate
// A, Enter and hot key 7, what the unload writes and the step choice.
#include "golith06.h"
#include "pagefixture.h"
#include "setupform_golith.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <registry/key.h>

namespace golith06 {
namespace {

using namespace tmpl;

// Checks the planar set-up page by setting parameters, opening the page, working its controls and
// reading both the printed texts and the parameters. The page bounds stored values when it
// attaches, keeps edits to itself while open and writes them back when it unloads, so most tests
// look at a parameter before and after the unload. One form object serves the whole test and is
// loaded again and again. The instrument's velocity and DAC mode are set apart from the
// parameters, before the page opens.
class PlanarSetupPage : public test::PageFixture {
protected:
    using Values = std::initializer_list<std::pair<const char*, vb::Variant>>;
    void reopen(Values values = {}) { PageFixture::reopen(form, values); }
    // The old page is unloaded before the new start because the unload writes its values back;
    // done later, it would put the last case's values into the fresh set-up.
    void restart(const char* unit, Values values = {})
    {
        if (form.isLoaded())
            form.Unload();
        start(unit);
        reopen(values);
    }
    QString shown(const char* box) { return form.printedText(QString::fromLatin1(box)); }
    QString focused()
    {
        forms::Control* c = form.ActiveControl();
        return c ? c->Name() : QString();
    }

    golith06::SetupForm form;
};

TEST_F(PlanarSetupPage, StoredValuesAreBroughtIntoRangeAndRoundedOnThePageOnly)
{
    // Follows one value through three stages: bounded in the parameter at attach, rounded in the
    // text, and written back rounded at unload.
    struct Case {
        const char* unit;
        const char* param;
        vb::Variant stored;
        float written; // the parameter after the attach
        const char* box;
        const char* text;
        float unloaded; // the parameter after the unload
    };
    // 2.5 mm is within range, so the parameter keeps it at attach; the page shows 2, as halves go
    // to the even number, and the unload writes 2. In the same way 3.5 gives 4. The inch value
    // 0.05 keeps its decimals. SkipNo counts half skips, so 3 is shown as 1.5.
    const Case cases[] = {
        {"mm", "ScanIndex", 0.5f, 1, "pctSIVal", "1 mm", 1},
        {"mm", "ScanIndex", 25.0f, 20, "pctSIVal", "20 mm", 20},
        {"mm", "ScanIndex", 2.5f, 2.5f, "pctSIVal", "2 mm", 2},
        {"mm", "ScanIndex", 3.5f, 3.5f, "pctSIVal", "4 mm", 4},
        {"mm", "Base", 100.0f, 220, "pctBaseVal", "220 mm", 220},
        {"in", "WeldThick", 0.1f, 0.2f, "pctWTVal", "0.2 in", 0.2f},
        {"in", "WeldThick", 13.0f, 12, "pctWTVal", "12 in", 12},
        {"in", "Base", 20.0f, 16, "pctBaseVal", "16 in", 16},
        {"in", "ScanIndex", 0.05f, 0.05f, "pctSIVal", "0.05 in", 0.05f},
        {"mm", "SkipNo", int16_t(0), 1, "pctSkipVal", "0.5", 1},
        {"mm", "SkipNo", int16_t(7), 4, "pctSkipVal", "2", 4},
        {"mm", "SkipNo", int16_t(3), 3, "pctSkipVal", "1.5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.param << " " << vb::CStr(c.stored).toStdString());
        restart(c.unit, {{c.param, c.stored}});
        // SkipNo is an integer and the others are singles; the conversion lets one comparison
        // serve them all.
        EXPECT_FLOAT_EQ(vb::CSng(param(c.param).Value()), c.written);
        form.Refresh();
        EXPECT_EQ(shown(c.box), QString::fromLatin1(c.text));
        form.Unload();
        EXPECT_FLOAT_EQ(vb::CSng(param(c.param).Value()), c.unloaded);
    }
    // A flag other than 0 or 1 becomes 0, not 1, and does so at attach, since the page is still
    // open when it is read.
    for (const char* option : {"Root", "AboveWeld", "MultiEcho"}) {
        for (int16_t v : {int16_t(2), int16_t(-1)}) {
            restart("mm", {{option, v}});
            EXPECT_EQ(param(option).integer(), 0) << option << " " << v;
        }
    }
}

TEST_F(PlanarSetupPage, SpinnersStopAtTheirLimitsAndWriteNothingTillTheUnload)
{
    struct Case {
        const char* unit;
        const char* param;
        float start;
        int option; // 0 coarse, 1 medium, 2 fine
        // A pointer to the handler, so that one loop can work every spinner.
        void (golith06::SetupForm::*spin)();
        const char* box;
        const char* text;
    };
    using F = golith06::SetupForm;
    // The coarse step for the scan index is 5: 3 gives 8, while 18 would give 23 and stops at 20.
    // Values already at a limit stay there, as SkipNo 4 does, still shown as 2. The fine step for
    // the base in inches is 0.25.
    const Case cases[] = {
        {"mm", "ScanIndex", 3, 0, &F::ISpin1_ValueUp, "pctSIVal", "8 mm"},
        {"mm", "ScanIndex", 18, 0, &F::ISpin1_ValueUp, "pctSIVal", "20 mm"},
        {"mm", "ScanIndex", 1, 2, &F::ISpin1_ValueDown, "pctSIVal", "1 mm"},
        {"mm", "Base", 380, 0, &F::ISpin2_ValueUp, "pctBaseVal", "400 mm"},
        {"mm", "Base", 230, 1, &F::ISpin2_ValueDown, "pctBaseVal", "220 mm"},
        {"in", "Base", 9, 2, &F::ISpin2_ValueUp, "pctBaseVal", "9.25 in"},
        {"mm", "WeldThick", 295, 0, &F::ISpin5_ValueUp, "pctWTVal", "300 mm"},
        {"mm", "WeldWidth", 8, 1, &F::ISpin6_ValueDown, "pctWWVal", "5 mm"},
        {"mm", "SkipNo", 4, 0, &F::ISpin4_ValueUp, "pctSkipVal", "2"},
        {"mm", "SkipNo", 2, 0, &F::ISpin4_ValueDown, "pctSkipVal", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.param << " " << c.start);
        // The table holds floats, but SkipNo has to be stored as the integer it is.
        const vb::Variant stored = std::string_view(c.param) == "SkipNo" ? vb::Variant(int16_t(c.start))
                                                                           : vb::Variant(c.start);
        restart(c.unit, {{c.param, stored}});
        // Set once the page is open, so only the spinner could change it before the check below.
        inspector->SetWeldPositionSet(1);
        // The order matches the option number in the table, coarse first. The step must be chosen
        // before the spin, which uses it.
        forms::OptionButton* options[] = {form.Option1, form.Option2, form.Option3};
        options[c.option]->setValue(true);
        (form.*c.spin)();
        EXPECT_EQ(shown(c.box), QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(vb::CSng(param(c.param).Value()), c.start) << "nothing reaches the Inspector before the unload";
        EXPECT_EQ(weldFlag(), 1);
    }
    // The arrow keys step as the spinner does, Shift or not; other keys nothing.
    restart("mm", {{"ScanIndex", 5.0f}});
    form.Option2->setValue(true);
    // Each row gives the key, the Shift state and the text expected afterwards. The rows build on
    // each other with the medium step of 2: 5, 7, 9, 7, and key 33 leaves 7.
    const std::tuple<int, int, const char*> keys[] = {
        {forms::vbKeyUp, 1, "7 mm"}, {forms::vbKeyRight, 0, "9 mm"}, {forms::vbKeyDown, 0, "7 mm"}, {33, 0, "7 mm"}};
    for (const auto& [key, shift, text] : keys) {
        // The bound key is const, so the signal gets a copy it may change.
        int k = key;
        emit form.pctSIVal->KeyDown(k, int16_t(shift));
        EXPECT_EQ(shown("pctSIVal"), QString::fromLatin1(text)) << key;
    }
    form.CmdButton4_Click();
    EXPECT_EQ(exits, 1);
    EXPECT_FLOAT_EQ(param("ScanIndex").single(), 7) << "Exit writes the values back too";
}

TEST_F(PlanarSetupPage, TheColouringIsChosenByItsScaleName)
{
    // The name is matched without regard to case and stored back in the list's own spelling. An
    // unknown name selects the first entry, so the unload replaces it with "Pseudo".
    for (const auto& [coloring, entry, stored] :
         {std::tuple{"thermal", 1, "Thermal"}, {"no such", 0, "Pseudo"}, {"GRAYSCALE", 2, "Grayscale"}}) {
        restart("mm", {{"Coloring", QString::fromLatin1(coloring)}});
        EXPECT_EQ(form.Combo1->ListIndex(), entry) << coloring;
        form.Unload();
        EXPECT_EQ(param("Coloring").text(), QString::fromLatin1(stored)) << coloring;
    }
}

TEST_F(PlanarSetupPage, NextChecksTheSkipAgainstTheProbeAndTheVelocity)
{
    // The text names the figure that decides the case, D for the distance and T for the time; it
    // is only used in the trace of a failure.
    struct Case {
        const char* what;
        const char* unit;
        int16_t angle, legs;
        float thick, width, scanIndex, velocity;
        bool above, passes;
    };
    // D agrees with legs x thickness x tan(angle) less the X-value: 2 x 20 x 1 - 13 = 27, and 1 x
    // 5 - 13 = -8, which is refused. The inch row converts the thickness first: 40.64 - 13 =
    // 27.64. A scan index of 14 fails because twice 14 is more than 27. The two 300 mm rows differ
    // only in velocity, so the limit for T lies between 3087.5 and 3216.
    const Case cases[] = {
        {"D 27, T 38.4", "mm", 45, 2, 20, 10, 3, 3240, false, true},
        {"twice SI 28 beyond D", "mm", 45, 2, 20, 10, 14, 3240, false, false},
        {"D -8", "mm", 45, 1, 5, 10, 1, 3240, false, false},
        {"above the weld: D 25", "mm", 45, 1, 5, 20, 1, 3240, true, true},
        {"inches: Dmm 27.64", "in", 45, 2, 0.8f, 0.4f, 0.1f, 3240, false, true},
        {"T 3216", "mm", 70, 4, 300, 10, 1, 2400, false, false},
        {"T 3087.5", "mm", 70, 4, 300, 10, 1, 2500, false, true},
        {"no velocity", "mm", 45, 2, 20, 10, 3, 0, false, false},
    };
    // The whole text is compared, line breaks included, so any change of wording on the page has
    // to be made here too.
    const QString warning = QStringLiteral("The selected skip cannot be reached\r\n\r\nSkip#\r\nPlease check:\r\n"
                                           "- the probe angle and X-value,\r\n- the weld thickness,\r\n"
                                           "- the scan index.\r\n\r\nChoose another skip or change these values.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The velocity is a property of the instrument and not a parameter, so it cannot go into
        // the list given to restart(). Zero must lead to the warning and not to a division.
        instrument->property(u"USVelocity").value = c.velocity;
        restart(c.unit, {{"ProbeAngle", c.angle},
                         {"ProbeXValue", 13.0f},
                         {"SkipNo", c.legs},
                         {"WeldThick", c.thick},
                         {"WeldWidth", c.width},
                         {"ScanIndex", c.scanIndex},
                         {"AboveWeld", int16_t(c.above ? 1 : 0)}});
        const int before = nexts;
        const size_t boxesBefore = boxes().shown().size();
        // An answer is queued only where a box is expected.
        if (!c.passes)
            harness.boxes().answer(forms::vbOK);
        form.CmdButton2_Click();
        EXPECT_EQ(nexts, before + (c.passes ? 1 : 0));
        EXPECT_EQ(form.isLoaded(), !c.passes);
        if (!c.passes) {
            // Stops the test here if no box came, since back() on an empty list would be
            // undefined.
            ASSERT_EQ(boxes().shown().size(), boxesBefore + 1);
            EXPECT_EQ(lastBox(), warning);
            EXPECT_EQ(boxes().shown().back().icon(), forms::vbExclamation);
        }
    }
    // The last case was refused, so the page is still open with a skip that Next would not accept.
    form.CmdButton3_Click();
    EXPECT_EQ(backs, 1) << "Back goes without the check";
}

TEST_F(PlanarSetupPage, NormalizeToDacAndGateAFollowTheDacMode)
{
    start();
    // Modes 1 and 4 offer the check box, 0 and 2 do not.
    for (const auto& [mode, offered] : {std::pair{0.0f, false}, {2.0f, false}, {1.0f, true}, {4.0f, true}}) {
        SCOPED_TRACE(mode);
        instrument->property(u"DacMode").value = mode;
        // Gate A starts switched off, so a 1 found after the opening was set by the page.
        instrument->property(u"ASwitch").value = 0;
        reopen({{"Norm2Dac", int16_t(1)}});
        EXPECT_EQ(form.ChkDac->Visible(), offered);
        EXPECT_EQ(instrument->property(u"ASwitch").value, offered ? 1.0f : 0.0f);
        form.Unload();
        // The stored 1 survives only where the box is offered; in the other modes the unload
        // writes 0.
        EXPECT_EQ(param("Norm2Dac").integer(), offered ? 1 : 0);
    }
}

TEST_F(PlanarSetupPage, EnterRootAndTheFocusRing)
{
    start();
    // Mode 0 hides the Normalize To Dac box, on which the ring below depends.
    instrument->property(u"DacMode").value = 0;
    reopen({{"Root", int16_t(0)}});
    form.cmdRoot_Click();
    EXPECT_EQ(form.root(), 1);
    EXPECT_EQ(param("Root").integer(), 0) << "written at unload";
    // Command2 stands for the Enter key and acts on the control with the focus, so the focus has
    // to be set before each click.
    form.chkAbove->SetFocus();
    form.Command2_Click();
    EXPECT_EQ(form.chkAbove->Value(), forms::vbChecked) << "Enter toggles a check box";
    form.pctSIVal->SetFocus();
    form.Command2_Click();
    EXPECT_TRUE(form.isLoaded()) << "and does nothing on a value box";

    QStringList ring;
    // From pctSIVal the ring has fifteen stops; the sixteenth press lands on the first one again
    // and shows that it closes.
    for (int i = 0; i < 16; ++i) {
        pressKey(hkFocus);
        ring << focused();
    }
    EXPECT_EQ(ring, (QStringList{"pctSkipVal", "pctBaseVal", "Combo1", "pctWTVal", "pctWWVal", "cmdRoot",
                                 "chkAbove", "chkMulti", "CmdButton4", "Option1", "Option2", "Option3",
                                 "CmdButton3", "CmdButton2", "pctSIVal", "pctSkipVal"}))
        << "the hidden Normalize To Dac is passed over";
    EXPECT_TRUE(form.Option2->Value()) << "the step choice stays";

    form.Unload();
    // The focus also passed cmdRoot and chkAbove on its way round; had it worked them, these
    // values would have flipped back to 0.
    EXPECT_EQ(param("Root").integer(), 1);
    EXPECT_EQ(param("AboveWeld").integer(), 1);
}

TEST_F(PlanarSetupPage, TheStepChoiceIsKeptUnderThePlanarKey)
{
    const auto key = u"Software\\Sorvik2006\\Planar\\SetupForm";
    start();
    open(form);
    EXPECT_TRUE(form.Option2->Value()) << "no key: medium";
    form.Option3->setValue(true);
    form.Unload();
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or("none"),
              QByteArray::fromHex("02000000"));
    // A stored 2 selects the fine step, while 7 matches no option and falls back to 1, the medium
    // one.
    for (const auto& [stored, option] : {std::pair{"02000000", 2}, {"07000000", 1}}) {
        // Written anew in each round just before the opening, because the unload stores the page's
        // own choice under the same key.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).writeBytes(u"Steps", QByteArray::fromHex(stored));
        open(form);
        EXPECT_EQ(form.setupStep(), option) << stored;
        form.Unload();
    }
}

} // namespace
} // namespace golith06
