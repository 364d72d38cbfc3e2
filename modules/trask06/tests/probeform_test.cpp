// The nozzle probe page: the template's page under the nozzle's key and probe
// folder, whose spinners leave the weld-position flag alone, the X-value read
// from a probe file within 0 to 50, its box in either unit and the probe file
// it stores.
#include "probefixture.h"
#include "trask.h"

#include <forms/picturebox.h>
#include <registry/key.h>

namespace trask06 {
namespace {

// Binds the shared probe fixture to the nozzle page's form class; the tests set parameters first
// and then open the form, because the values under test are the ones it takes over on opening.
class NozzleProbePage : public tmpl::test::ProbeFixture<tmpl::ProbeForm> {
protected:
    void type(const QString& name) { let("EditBox1", "Text", name); }
    int16_t weldFlag()
    {
        // Starting at 0 matters: the tests expect 1, so a getter that left the variable untouched
        // would fail them.
        int16_t flag = 0;
        inspector->GetWeldPositionSet(flag);
        return flag;
    }
};

TEST_F(NozzleProbePage, SpinnersLeaveTheWeldFlagAndStopAtTheirLimits)
{
    // Each start value lies just short of a limit, so one step must land exactly on it: 24.95 goes
    // up to 25, 72 up to 75, and 3 down to 0.
    const SpinCase cases[] = {
        {"ProbeDelay", 24.95f, 0, &tmpl::ProbeForm::ISpin1_ValueUp, 25, delayOf},
        {"ProbeAngle", 72, 0, &tmpl::ProbeForm::ISpin2_ValueUp, 75, angleOf},
        {"ProbeXValue", 3, 1, &tmpl::ProbeForm::ISpin3_ValueDown, 0, xValueOf},
    };
    start();
    for (const SpinCase& c : cases) {
        param(c.param).setValue(vb::Variant(c.start));
        // Set before the form is reopened, so the check for 1 after the step covers both the
        // opening and the spinner.
        inspector->SetWeldPositionSet(1);
        reopen();
        step(c);
        EXPECT_EQ(c.value(form), c.expected) << c.param;
        EXPECT_EQ(weldFlag(), 1) << c.param;
    }
}

TEST_F(NozzleProbePage, StoredAndFileValuesAreKeptWithinTheirRanges)
{
    // The numbers after the name are delay, X-value and angle; SIXTY's X-value is 10 above the
    // upper limit.
    storeProbe("THIRTY", 2, 30, 60);
    storeProbe("SIXTY", 2, 60, 60);
    start();
    param("ProbeXValue").setValue(vb::Variant(60.0f));
    param("ProbeName").setValue(vb::Variant(QStringLiteral("thirty")));
    open(form);
    EXPECT_EQ(param("ProbeXValue").single(), 50.0f) << "written back";
    // Selects by index after an exact, case-sensitive match; an entry that is not listed leaves
    // the selection as it was.
    auto choose = [&](const QString& entry) {
        for (int i = 0; i < form.Combo1->ListCount(); ++i)
            if (form.Combo1->List(i) == entry)
                form.Combo1->setListIndex(i);
    };
    choose(QStringLiteral("SIXTY"));
    EXPECT_EQ(form.xValue(), 50.0f) << "a file of 60 loads as 50";
    // Chosen last because 30 differs from the limited 50, which proves that choosing an entry
    // really loads the file's value.
    choose(QStringLiteral("THIRTY"));
    EXPECT_EQ(form.xValue(), 30.0f) << "a file of 30 loads as 30";
}

TEST_F(NozzleProbePage, TheXValueBoxInEitherUnit)
{
    for (const char* unit : {"mm", "in"}) {
        start(unit);
        param("ProbeXValue").setValue(vb::Variant(13.0f));
        reopen();
        // The parameter stays in millimetres and only the text is converted: 13 / 25.4 is 0.5118,
        // shown as 0.51 in.
        EXPECT_EQ(form.xValueText(), QString::fromLatin1(unit[0] == 'm' ? "13 mm" : "0.51 in")) << unit;
    }
}

TEST_F(NozzleProbePage, NextStoresTheTrimmedNameAndRefusesIllegalOnes)
{
    start();
    param("ProbeDelay").setValue(vb::Variant(2.5f));
    param("ProbeXValue").setValue(vb::Variant(13.5f));
    param("ProbeAngle").setValue(vb::Variant(int16_t(60)));
    open(form);
    for (const char* name : {"P 1", "P_1"}) {
        type(QString::fromLatin1(name));
        // The answer must be in place before SaveProbe, which shows the message box during the
        // call.
        boxes().answer(forms::vbOK);
        EXPECT_FALSE(form.SaveProbe()) << name;
        EXPECT_TRUE(lastBox().startsWith(u"Illegal Probe Name!\r\n")) << name;
    }
    // Outer blanks are removed, unlike the inner one in "P 1", so both the file and the parameter
    // get the name P1.
    type(QStringLiteral(" P1 "));
    ASSERT_TRUE(form.SaveProbe());
    const QByteArray b = testsupport::readHostFile(tmpl::test::probeHostPath(QStringLiteral("P1.pr1")));
    ASSERT_EQ(b.size(), 256);
    // The values are little-endian 32-bit floats: delay 2.5 at offset 208, X-value at 224, angle
    // 60 at 240. The X-value of 13.5 is stored as the whole number 14.
    EXPECT_EQ(b.mid(208, 4), QByteArray("\x00\x00\x20\x40", 4));
    EXPECT_EQ(b.mid(224, 4), QByteArray("\x00\x00\x60\x41", 4));
    EXPECT_EQ(b.mid(240, 4), QByteArray("\x00\x00\x70\x42", 4));
    EXPECT_EQ(param("ProbeName").text(), QStringLiteral("P1"));
}

TEST_F(NozzleProbePage, AStoredProbeIsRewrittenOnlyWhenItDiffersAndInDgsModeWithoutAQuestion)
{
    struct Case {
        const char* what;
        bool dgs;
        float fileDelay;
        bool rewritten;
    };
    for (const Case& c : {Case{"DGS, the file differs", true, 1.0f, true}, Case{"DGS, the same values", true, 2.35f, false},
                          Case{"no DGS, the same values", false, 2.35f, false}}) {
        SCOPED_TRACE(c.what);
        storeProbe("DGS-4", c.fileDelay, 13, 60, '\x5A');
        // Taken before the page runs, so comparing all the bytes afterwards shows whether
        // SaveProbe changed the file.
        const QByteArray before = testsupport::readHostFile(tmpl::test::probeHostPath(QStringLiteral("DGS-4.pr1")));
        start();
        param("ProbeName").setValue(vb::Variant(QStringLiteral("DGS-4")));
        param("ProbeDelay").setValue(vb::Variant(2.35f));
        param("ProbeAngle").setValue(vb::Variant(int16_t(60)));
        instrument->m_dgsMode = vb::Bool(c.dgs);
        // The trailing blanks must not stop this name from matching the probe DGS-4.
        instrument->m_dgsProbName = QStringLiteral("DGS-4  ");
        // 2.345 has to count as the 2.35 in the file: the second case expects no rewrite, and the
        // parameter must end at exactly 2.35.
        instrument->property(u"ProbeDelay").value = 2.345f;
        instrument->property(u"Angle").value = 60;
        reopen();
        // Boxes add up over the passes, so the count is compared with this one rather than with
        // zero.
        const size_t boxesBefore = boxes().shown().size();
        ASSERT_TRUE(form.SaveProbe());
        EXPECT_EQ(boxes().shown().size(), boxesBefore) << "no question";
        const QByteArray after = testsupport::readHostFile(tmpl::test::probeHostPath(QStringLiteral("DGS-4.pr1")));
        EXPECT_EQ(after != before, c.rewritten);
        EXPECT_EQ(param("ProbeDelay").single(), 2.35f) << "the parameters are set";
        form.Unload();
    }
}

TEST_F(NozzleProbePage, TheStepChoiceLivesUnderTheNozzleKey)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\Nozzle\\ProbeForm");
    start();
    open(form);
    EXPECT_TRUE(form.Option2->Value()) << "no key: medium";
    form.Unload();
    // Creating the key and removing the value separates a missing value from the missing key
    // tested above, which gives a different default.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).deleteValue(u"Steps");
    open(form);
    EXPECT_TRUE(form.Option1->Value()) << "the key without its value: coarse";
    form.Option3->setValue(true);
    form.Unload();
    // The third option is stored as the zero-based number 2 in four little-endian bytes, 02 00 00
    // 00, and is read back only after Unload.
    QByteArray fine(4, 0);
    fine[0] = 2;
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()), fine);
}

} // namespace
} // namespace trask06
