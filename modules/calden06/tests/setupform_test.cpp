// The expert scan set-up page: the attach ranges and copies in both units,
// the scan index's special steps, the skip shown in skips, the Next check of
// the skip distance (with and without scanning above the weld), the DAC box,
// the colouring entries and what the unload stores.
#include "pagefixture.h"
#include "setupform_calden.h"

#include <palettes.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <registry/key.h>

namespace calden06 {
namespace {

// Each test gets a new fixture and so a new form, but within one test the same form object is
// unloaded and attached again. State that has to survive an unload therefore has to come back from
// the stored parameters or the registry.
class ExpertSetupPage : public tmpl::test::PageFixture {
protected:
    // Reads the text printed on the box, so rounding, the halved skip and the unit suffix are
    // tested along with the value.
    QString shown(forms::PictureBox* box) { return form.printedText(box->Name()); }
    SetupForm form;
};

// Attaching and stepping have different lower limits. In mm a stored 0.5 is raised to 1 at attach,
// yet fine Down steps then go 0.5, 0.25 and stay at 0.25; Up climbs back through 0.5 and 1 to 2.
TEST_F(ExpertSetupPage, AttachRangesAndTheScanIndexSteps)
{
    struct Case {
        const char* unit;
        float stored, attached;
        std::vector<float> downs; // the value after each Down (fine steps)
        std::vector<float> ups;   // then after each Up
    };
    for (const Case& c : {Case{"mm", 0.5f, 1, {0.5f, 0.25f, 0.25f}, {0.5f, 1, 2}},
                          Case{"in", 0.02f, 0.05f, {0.02f, 0.01f, 0.01f}, {0.02f, 0.05f, 0.1f}}}) {
        SCOPED_TRACE(c.unit);
        start(c.unit);
        set("ScanIndex", vb::Variant(c.stored));
        reopen(form);
        // The expected sequences hold for fine steps only, so the option is chosen before the
        // first Down or Up.
        form.Option3->setValue(true); // fine
        EXPECT_EQ(param("ScanIndex").single(), c.attached) << "raised at attach";
        EXPECT_EQ(form.scanIndex(), c.attached);
        for (float v : c.downs) {
            form.ISpin1_ValueDown();
            EXPECT_EQ(form.scanIndex(), v);
        }
        for (float v : c.ups) {
            form.ISpin1_ValueUp();
            EXPECT_EQ(form.scanIndex(), v);
        }
        form.Unload();
    }
    start();
    set("ScanIndex", vb::Variant(0.5f));
    reopen(form);
    form.ISpin1_ValueDown();
    EXPECT_EQ(shown(form.pctSIVal), QStringLiteral("0.5 mm"));
    // SkipNo counts half skips: 3 is shown as 1.5.
    reopen(form, {{"SkipNo", vb::Variant(int16_t(3))}});
    EXPECT_EQ(shown(form.pctSkipVal), QStringLiteral("1.5"));
    EXPECT_EQ(shown(form.pctBaseVal), QStringLiteral("220 mm"));
}

TEST_F(ExpertSetupPage, NextChecksTheSkipDistance)
{
    start();
    instrument->property(u"USVelocity").value = 5920;
    // The first case gives 2 x 20 x 1 - 13 = 27 mm and passes; the second gives 10 - 13 = -3 mm
    // and is refused. The third differs from the second only in adding the 20 mm weld width, which
    // is enough to pass, while the 5 mm width of the fourth is not.
    struct Case {
        int16_t skip;
        float thick;
        bool above;
        float width;
        bool passes;
    };
    // 45 degrees, X 13 mm, SI 3 mm: S T tan(a) - X, or + W above the weld; more than 10 mm.
    for (const Case& c : {Case{2, 20, false, 20, true}, Case{1, 10, false, 20, false}, Case{1, 10, true, 20, true},
                          Case{1, 5, true, 5, false}}) {
        SCOPED_TRACE(c.skip * 100 + c.thick);
        reopen(form, {{"SkipNo", vb::Variant(c.skip)},
                      {"WeldThick", vb::Variant(c.thick)},
                      {"WeldWidth", vb::Variant(c.width)},
                      {"AboveWeld", vb::Variant(int16_t(c.above ? 1 : 0))}});
        // Both counters run on through all the cases, so each case compares against its own
        // starting values.
        const int before = nexts;
        const size_t boxesBefore = boxes().shown().size();
        if (!c.passes)
            boxes().answer(forms::vbOK);
        form.CmdButton2_Click();
        EXPECT_EQ(nexts - before, c.passes ? 1 : 0);
        EXPECT_EQ(boxes().shown().size() - boxesBefore, c.passes ? 0u : 1u);
        if (!c.passes) {
            EXPECT_EQ(lastBox(), form.SkipWarning());
            EXPECT_EQ(boxes().shown().back().icon(), forms::vbExclamation);
        }
        // The form may or may not still be loaded after the click, so it is unloaded only when
        // needed before the next case.
        if (form.isLoaded())
            form.Unload();
    }
}

TEST_F(ExpertSetupPage, TheDacBoxColouringAndWhatTheUnloadStores)
{
    // The custom palette has to be in the registry before the form opens, because its name is
    // expected as the fourth colouring entry.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(u"Blue", tmpl::ScaleBytes(tmpl::Palette{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    start();
    set("Norm2Dac", vb::Variant(int16_t(1)));
    instrument->property(u"DacMode").value = 2; // TCG
    set("Coloring", vb::Variant(QStringLiteral("Blue")));
    set("Root", vb::Variant(int16_t(5)));
    open(form);
    EXPECT_FALSE(form.ChkDac->Visible());
    // Checked while the form is still loaded, which shows that the attach itself clears the stored
    // values and not the unload.
    EXPECT_EQ(param("Norm2Dac").integer(), 0) << "already at attach";
    EXPECT_EQ(param("Root").integer(), 0);
    EXPECT_EQ(form.Combo1->ListCount(), 4);
    // The number in the text counts from one and the list index from zero, so index 3 reads "4 -
    // Blue". The unload below stores the bare name without that prefix.
    EXPECT_EQ(form.Combo1->List(3), QStringLiteral("4 - Blue"));
    EXPECT_EQ(form.Combo1->ListIndex(), 3);
    EXPECT_EQ(form.Combo1->List(0), QStringLiteral("1 - Pseudo1"));

    form.chkAbove->setValue(forms::vbChecked);
    form.ISpin2_ValueUp(); // medium: 230 mm
    form.Unload();
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Blue"));
    EXPECT_EQ(param("AboveWeld").integer(), 1);
    EXPECT_EQ(param("Base").single(), 230.0f);

    // With this mode the same stored Norm2Dac of 1 survives the attach and shows as a ticked box.
    instrument->property(u"DacMode").value = 1;
    reopen(form, {{"Coloring", vb::Variant(QStringLiteral("Pseudo"))}, {"Norm2Dac", vb::Variant(int16_t(1))}});
    EXPECT_TRUE(form.ChkDac->Visible());
    EXPECT_EQ(form.ChkDac->Value(), forms::vbChecked);
    // The stored name "Pseudo" differs from the entry's "Pseudo1". It still selects index 0, and
    // the unload must write back "Pseudo" unchanged.
    EXPECT_EQ(form.Combo1->ListIndex(), 0) << "the first entry stands for Pseudo";
    form.Unload();
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Pseudo"));

    const QString key = QStringLiteral("Software\\Sorvik2006\\Expert\\SetupForm");
    reopen(form);
    form.Option1->setValue(true);
    form.Unload();
    // The first option is stored as four zero bytes. A missing value turns into an empty array,
    // which differs from them, so the test fails if nothing was written.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()),
              QByteArray(4, 0));
}

} // namespace
} // namespace calden06
