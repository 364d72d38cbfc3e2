// The nozzle scan set-up page: the check before Next (with and without the
// scan above the weld top), the base and its hold on the scan index, the
// values brought into range at entry, the colouring and Normalize To Dac,
// and what the page stores however it is left.
#include "module_trask.h"
#include "pagefixture.h"
#include "setupform_trask.h"
#include "trask.h"

#include <module1.h>

#include <forms/controls.h>
#include <forms/picturebox.h>

namespace trask06 {
namespace {

using tmpl::test::PageFixture;

// Drives the nozzle set-up form through the shared page fixture and checks what it accepts,
// corrects and stores. A test calls start, then reopen, which hands parameter values to the page
// as it is shown again, and then works the spinners, option buttons and command buttons. Results
// are read from the form's getters, from the parameters through param, from the message boxes and
// from the counters nexts, backs and exits. Sound velocity and DAC mode belong to the instrument,
// so they have to be set before the page is reopened.
class NozzleSetupPage : public PageFixture {
protected:
    NozzleSetupPage() { instrument->property(u"USVelocity").value = 3250; }
    void reopen(std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        PageFixture::reopen(form, values);
    }
    // Builds the expected prompt from the language texts instead of fixed wording. Texts 360 and
    // 361 run on without a break, and an empty line stands before text 136 and before text 366.
    QString warning() const
    {
        const tmpl::ModuleContext& c = thisModuleContext();
        auto t = [&](int id) { return tmpl::LangString(c, id); };
        const QString crlf = QStringLiteral("\r\n");
        return t(360) + t(361) + crlf + crlf + t(136) + crlf + t(362) + crlf + t(363) + crlf + t(364) + crlf + t(365)
               + crlf + crlf + t(366);
    }
    static const tmpl::ModuleContext& thisModuleContext() { return traskModule().context(); }

    SetupForm form;
};

// At 45 degrees the tangent is 1, so a SkipNo of 2 through 20 mm reaches 40 mm, and taking off the
// X-value of 13 leaves D = 27. Two scan indexes of 13 need 26 and pass; two of 14 need 28 and
// fail. A SkipNo of 1 through 5 mm gives 5 - 13 = -8, too short for any scan index.
TEST_F(NozzleSetupPage, NextGoesOnOnlyWhenTheSkipHoldsTwoScanIndexesInTime)
{
    // The last row isolates the time limit: D is 4 * 300 - 13 = 1187 mm, ample for two indexes of
    // 3 mm. The sound path is 1200 / cos 45, about 1697 mm, and there and back at 1000 m/s takes
    // about 3394 microseconds, past 3100.
    struct Case {
        const char* what;
        int16_t skips;
        float thick, scanIndex, velocity;
        bool above, passes;
    };
    // A 45 degree probe of X-value 13 on a 20 mm weld.
    const Case cases[] = {
        {"D 27 mm, SI 3", 2, 20, 3, 3250, false, true},
        {"D 27 mm, SI 13", 2, 20, 13, 3250, false, true},
        {"D 27 mm, SI 14", 2, 20, 14, 3250, false, false},
        {"above the weld: D 60 mm, SI 20", 2, 20, 20, 3250, true, true},
        {"D -8 mm", 1, 5, 3, 3250, false, false},
        {"a sound time of 3100 or more", 4, 300, 3, 1000, false, false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instrument->property(u"USVelocity").value = c.velocity;
        reopen({{"ProbeAngle", int16_t(45)}, {"ProbeXValue", 13.0f}, {"WeldWidth", 20.0f}, {"WeldThick", c.thick},
                {"SkipNo", c.skips}, {"ScanIndex", c.scanIndex}, {"AboveWeld", int16_t(c.above ? 1 : 0)}});
        // The page counter and the list of boxes run on through the rows, so each row is judged by
        // the difference from here.
        const int before = nexts;
        const size_t shown = boxes().shown().size();
        if (!c.passes)
            boxes().answer(forms::vbOK);
        ASSERT_TRUE(form.runClick(QStringLiteral("CmdButton2")));
        EXPECT_EQ(nexts - before, c.passes ? 1 : 0);
        if (!c.passes) {
            ASSERT_EQ(boxes().shown().size(), shown + 1);
            EXPECT_EQ(boxes().shown().back().prompt, warning());
            EXPECT_EQ(boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
            EXPECT_TRUE(form.isLoaded()) << "the page stays";
        }
    }
}

// Entry and spinner have different limits: 150 is raised to 220 on entry, yet the spinner may then
// go down to 100 and up to 400.
TEST_F(NozzleSetupPage, TheBaseIsBroughtIntoItsEntryRangeAndItsSpinnerReachesFurther)
{
    start();
    reopen({{"Base", 150.0f}});
    // The parameter already holds the corrected value before any button is pressed, so entry
    // itself writes it back.
    EXPECT_EQ(param("Base").single(), 220.0f);
    EXPECT_EQ(form.baseText(), QStringLiteral("220 mm"));
    form.Option1->setValue(true);
    for (int i = 0; i < 3; ++i)
        form.ISpin2_ValueDown();
    EXPECT_EQ(form.base(), 100.0f);
    for (int i = 0; i < 5; ++i)
        form.ISpin2_ValueUp();
    EXPECT_EQ(form.base(), 400.0f);
}

// The finer scan index needs a base below 200 mm, not at it. Steps of 10 take the base from 220 to
// 200, where the minimum is still 1, and the next one to 190 lowers it to 0.25.
TEST_F(NozzleSetupPage, ASmallBaseLetsTheScanIndexGoFiner)
{
    start();
    reopen({{"Base", 220.0f}, {"ScanIndex", 1.0f}});
    form.Option2->setValue(true);
    form.ISpin2_ValueDown();
    form.ISpin2_ValueDown();
    EXPECT_EQ(form.scanIndexMinimum(), 1.0f) << "at 200 mm";
    form.ISpin2_ValueDown();
    EXPECT_EQ(form.base(), 190.0f);
    EXPECT_EQ(form.scanIndexMinimum(), 0.25f);
    EXPECT_EQ(form.scanIndexSteps(), (std::array<float, 3>{5, 1, 0.25f}));
    form.Option3->setValue(true);
    // Option3 now stands for the 0.25 step, so two clicks go from 1 through 0.75 to 0.5.
    form.ISpin1_ValueDown();
    form.ISpin1_ValueDown();
    EXPECT_EQ(form.scanIndex(), 0.5f) << "0.25 mm steps are kept";
    EXPECT_EQ(form.scanIndexText(), QStringLiteral("0.5 mm"));
    form.Option2->setValue(true);
    // Back at 200 mm the minimum is 1 again, and the 0.5 set under the smaller base has to be
    // raised with it.
    form.ISpin2_ValueUp();
    EXPECT_EQ(form.base(), 200.0f);
    EXPECT_EQ(form.scanIndex(), 1.0f) << "raised to the minimum again";
    EXPECT_EQ(form.scanIndexSteps(), (std::array<float, 3>{5, 2, 1}));

    // In inches only the scan index's steps follow the base through 8 in.
    form.Unload();
    start("in");
    reopen({{"Base", 9.0f}, {"WeldThick", 1.0f}});
    form.Option2->setValue(true);
    form.ISpin2_ValueDown();
    form.ISpin2_ValueDown();
    EXPECT_EQ(form.base(), 8.0f);
    // Two steps of 0.5 bring the base from 9 to exactly 8 in, which still has the coarser steps;
    // the finest one falls from 0.05 to 0.001 only below that.
    EXPECT_EQ(form.scanIndexSteps(), (std::array<float, 3>{1, 0.2f, 0.05f}));
    form.ISpin2_ValueDown();
    EXPECT_EQ(form.scanIndexSteps(), (std::array<float, 3>{1, 0.2f, 0.001f}));
    EXPECT_EQ(form.scanIndexMinimum(), 0.002f);
    form.Option3->setValue(true);
    form.ISpin5_ValueUp();
    EXPECT_EQ(form.weldThick(), 1.05f) << "the thickness steps stay";
}

// Hands in values outside their ranges. Lengths and the skip number go to the nearest limit, such
// as 30 to 20 and 2 to 5, while the three flags fall to 0 and not to 1, even from 5 or 3.
TEST_F(NozzleSetupPage, EntryRangesOptionsColouringAndDac)
{
    start();
    instrument->property(u"DacMode").value = 2;
    reopen({{"ScanIndex", 30.0f}, {"WeldThick", 2.0f}, {"WeldWidth", 400.0f}, {"SkipNo", int16_t(7)},
            {"Root", int16_t(5)}, {"AboveWeld", int16_t(3)}, {"MultiEcho", int16_t(-1)},
            {"Coloring", QStringLiteral("Sunset")}, {"Norm2Dac", int16_t(1)}});
    EXPECT_EQ(param("ScanIndex").single(), 20.0f);
    EXPECT_EQ(param("WeldThick").single(), 5.0f);
    EXPECT_EQ(param("WeldWidth").single(), 300.0f);
    EXPECT_EQ(param("SkipNo").integer(), 4);
    // The stored 4 is shown as 2, so the parameter counts half skips.
    EXPECT_EQ(form.skipText(), QStringLiteral("2"));
    for (const char* option : {"Root", "AboveWeld", "MultiEcho"})
        EXPECT_EQ(param(option).integer(), 0) << option;
    EXPECT_EQ(form.Combo1->ListIndex(), 0) << "an unknown colouring selects the first entry";
    EXPECT_FALSE(form.ChkDac->Visible());
    // With the box hidden the user could not switch it off, so the 1 handed in is cleared at
    // entry.
    EXPECT_EQ(param("Norm2Dac").integer(), 0);

    form.runClick(QStringLiteral("cmdRoot"));
    form.chkAbove->setValue(forms::vbChecked);
    form.ISpin4_ValueDown();
    form.runClick(QStringLiteral("CmdButton3"));
    EXPECT_EQ(backs, 1);
    // Leaving the page replaces the unknown name with the entry that was selected in its place.
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Pseudo"));
    EXPECT_EQ(param("Root").integer(), 1);
    EXPECT_EQ(param("AboveWeld").integer(), 1);
    EXPECT_EQ(param("SkipNo").integer(), 3) << "Back stores the page as well";

    instrument->property(u"DacMode").value = 4;
    // Thickness is not given again, so it is still the 5 mm from the first half, and one step up
    // makes it 10.
    reopen({{"Norm2Dac", int16_t(1)}});
    EXPECT_TRUE(form.ChkDac->Visible());
    EXPECT_EQ(form.ChkDac->Value(), forms::vbChecked);
    form.ChkDac->setValue(forms::vbUnchecked);
    form.ISpin5_ValueUp();
    form.runClick(QStringLiteral("CmdButton4"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(param("Norm2Dac").integer(), 0);
    EXPECT_EQ(param("WeldThick").single(), 10.0f) << "Exit stores the page as well";
}

// Fifteen presses make one full round, so the last lands on the field where the focus began.
TEST_F(NozzleSetupPage, HotKeySevenGoesRoundThePageAndPassesOverAHiddenDacBox)
{
    start();
    instrument->property(u"DacMode").value = 0;
    reopen();
    form.controlNamed(QStringLiteral("pctSIVal"))->SetFocus();
    QStringList visited;
    for (int i = 0; i < 15; ++i) {
        pressKey(7);
        visited << form.ActiveControl()->Name();
    }
    EXPECT_EQ(visited, (QStringList{"pctSkipVal", "pctBaseVal", "Combo1", "pctWTVal", "pctWWVal", "cmdRoot",
                                    "chkAbove", "chkMulti", "CmdButton4", "Option1", "Option2", "Option3",
                                    "CmdButton3", "CmdButton2", "pctSIVal"}));
    // The focus has passed through Option1 and Option3 on the way, and that must not select them.
    EXPECT_TRUE(form.Option2->Value()) << "the step is kept";
}

} // namespace
} // namespace trask06
