// The long-weld probe page: the template's page whose spinners leave the
// weld-position flag alone, its stored values brought into range, the list
// entry of the stored probe selected without reading it, its button places
// and the step choice under the module's key.
#include "probechecks.h"
#include "probeform_marnix.h"

#include <registry/key.h>

namespace marnix06 {
namespace {

using LongWeldProbePage = tmpl::test::ProbePageChecks<ProbeForm>;

// Each row gives the stored parameter, its value, the step index, the slot to call, the expected
// value and its reader. Only the 4.4 row ends away from a limit: step index 2 moves the delay by
// 0.01. The others show a step cut short, as 72 degrees going up stops at 75 and an X-value of 3
// going down stops at 0.
TEST_F(LongWeldProbePage, SpinnersStopAtTheLimitOfTheirDirectionAndLeaveTheWeldFlag)
{
    expectSpinsLeaveTheWeldFlag({
        {"ProbeDelay", 24.95f, 0, &tmpl::ProbeForm::ISpin1_ValueUp, 25, delayOf},
        {"ProbeDelay", 0.05f, 0, &tmpl::ProbeForm::ISpin1_ValueDown, 0, delayOf},
        {"ProbeDelay", 4.4f, 2, &tmpl::ProbeForm::ISpin1_ValueUp, 4.41f, delayOf},
        {"ProbeAngle", 72, 0, &tmpl::ProbeForm::ISpin2_ValueUp, 75, angleOf},
        {"ProbeAngle", 27, 1, &tmpl::ProbeForm::ISpin2_ValueDown, 25, angleOf},
        {"ProbeXValue", 45, 0, &tmpl::ProbeForm::ISpin3_ValueUp, 50, xValueOf},
        {"ProbeXValue", 3, 1, &tmpl::ProbeForm::ISpin3_ValueDown, 0, xValueOf},
    });
}

TEST_F(LongWeldProbePage, StoredValuesOutsideThePageAreWrittenBackAndTheStoredProbeIsNotRead)
{
    storeProbe("ALPHA", 1.5f, 12, 60);
    storeProbe("BETA", 2.5f, 20, 45);
    start();
    // These values differ from those in BETA's file on purpose. Were the file read, the page would
    // show 2.5 and 45 degrees instead of the stored 3.0 and the limited 25. The lower-case name
    // also shows that the list entry is found without regard to case.
    param("ProbeXValue").setValue(vb::Variant(60.0f));
    param("ProbeAngle").setValue(vb::Variant(int16_t(20)));
    param("ProbeDelay").setValue(vb::Variant(3.0f));
    param("ProbeName").setValue(vb::Variant(QStringLiteral("beta")));
    open(form);
    EXPECT_EQ(param("ProbeXValue").single(), 50.0f);
    EXPECT_EQ(param("ProbeAngle").integer(), 25);
    EXPECT_EQ(form.Combo1->List(form.Combo1->ListIndex()), QStringLiteral("BETA"));
    EXPECT_EQ(form.delay(), 3.0f) << "the entry of the stored probe is selected, its file not read";
    EXPECT_EQ(form.angle(), 25);

    // A name the list does not hold gives way to the first entry, read.
    form.Unload();
    // GAMMA was not stored as a probe, so ALPHA at index 0 is taken and its file replaces all
    // three values with 1.5, 60 and 12.
    param("ProbeName").setValue(vb::Variant(QStringLiteral("GAMMA")));
    open(form);
    EXPECT_EQ(form.Combo1->ListIndex(), 0);
    EXPECT_EQ(form.delay(), 1.5f);
    EXPECT_EQ(form.angle(), 60);
    EXPECT_EQ(form.xValue(), 12.0f);
}

TEST_F(LongWeldProbePage, ButtonsStandWhereThisModulePutsThemAndTheListCaptionTakesNoClick)
{
    start();
    open(form);
    struct Place {
        const char* name;
        double left, top, width, height;
    };
    for (const Place& p : {Place{"CmdButton1", 15, 2025, 1425, 525}, Place{"CmdButton2", 4875, 2025, 1425, 525},
                           Place{"CmdButton3", 15, 3570, 1425, 525}}) {
        forms::Control* c = form.controlNamed(QString::fromLatin1(p.name));
        EXPECT_EQ(c->Left(), p.left) << p.name;
        EXPECT_EQ(c->Top(), p.top) << p.name;
        EXPECT_EQ(c->Width(), p.width) << p.name;
        EXPECT_EQ(c->Height(), p.height) << p.name;
    }
    // Focus is put on a known control first, so that a click on the label that moved it would show
    // in the check below.
    form.controlNamed(QStringLiteral("Picture1"))->TrySetFocus();
    emit form.Label1->Click();
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Picture1"));
}

TEST_F(LongWeldProbePage, TheStepChoiceLivesUnderTheModulesKey)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\Marnix\\ProbeForm");
    // The choice is kept as four bytes, low byte first: 2 opens the page on Option3, and leaving
    // it with Option1 chosen must write 0.
    QByteArray two(4, 0);
    two[0] = 2;
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).writeBytes(u"Steps", two);
    start();
    open(form);
    EXPECT_TRUE(form.Option3->Value());
    form.Option1->setValue(true);
    form.Unload();
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()), QByteArray(4, 0));
}

} // namespace
} // namespace marnix06
