// The probe page: the probe file's bytes, choosing a stored probe, the
// spinners and their ends, the names SaveProbe refuses and the overwrite
// question, DGS mode, the step choice in the registry and the parameters
// handed over by Next and Back only.
#include "probefixture.h"

#include <forms/picturebox.h>

namespace tmpl::test {
namespace {

// Drives the probe page through its own handlers and compares three places that must agree or
// deliberately differ: the values on the page, the parameters handed to the other pages, and the
// probe's file in the folder. A test calls start(), changes parameters, the weld flag or the
// instrument, and then opens the page, because the page takes its values at opening; later
// parameter changes need reopen(). Steps and list choices stay on the page until Next or Back
// accepts the name. Message boxes are answered before the call that raises them.
class ProbeFormTest : public ProbeFixture<ProbeForm> {
protected:
    // Takes the file name with its extension, whereas storeProbe() adds ".pr1" itself.
    QByteArray stored(const char* file) { return testsupport::readHostFile(probeHostPath(QString::fromLatin1(file))); }
    void type(const QString& name) { let("EditBox1", "Text", name); }
    QString box() { return vb::CStr(get("EditBox1", "Text")); }
    // Keeps the list's own order, so comparisons check the sorting along with the names.
    QStringList listed()
    {
        QStringList l;
        for (int i = 0; i < form.Combo1->ListCount(); ++i)
            l << form.Combo1->List(i);
        return l;
    }
};

TEST_F(ProbeFormTest, NextWritesTheProbeFileByteForByteAndTheParameters)
{
    start();
    open(form);
    EXPECT_EQ(form.Caption(), QStringLiteral("Probe"));
    EXPECT_EQ(vb::CStr(get("CmdButton1", "Caption")), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(vb::CStr(get("CmdButton3", "Caption")), QStringLiteral("Exit [4]"));
    EXPECT_EQ(form.Label4->Caption(), QStringLiteral("Probe Delay"));
    EXPECT_EQ(form.Option1->Caption(), QStringLiteral("Coa&rse"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(form.delayText(), QStringLiteral("4.4 µs")) << "an empty list keeps the parameters' values";
    EXPECT_EQ(form.angleText(), QStringLiteral("45 deg"));
    EXPECT_EQ(form.xValueText(), QStringLiteral("13 mm"));

    type(QStringLiteral("P-1"));
    form.CmdButton2_Click();
    EXPECT_EQ(nexts, 1);
    const QByteArray file = stored("P-1.pr1");
    // 16 records of 16 bytes: 13 placeholders, then delay, X-value and angle.
    ASSERT_EQ(file.size(), 256);
    // Offsets 0, 16, ... 192 are the starts of the 13 placeholder records. The bytes are 9999.0 as
    // a single, 0x461C3C00, low byte first.
    for (int offset = 0; offset <= 192; offset += 16)
        EXPECT_EQ(file.mid(offset, 4), QByteArray::fromHex("003C1C46")) << offset;
    // Record 14 starts at 13 * 16 = 208. 4.4 is the single 0x408CCCCD, 13 is 0x41500000 and 45 is
    // 0x42340000, all stored low byte first.
    EXPECT_EQ(file.mid(208, 4), QByteArray::fromHex("CDCC8C40"));
    EXPECT_EQ(file.mid(224, 4), QByteArray::fromHex("00005041"));
    EXPECT_EQ(file.mid(240, 4), QByteArray::fromHex("00003442"));
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(file.mid(r * 16 + 4, 12), QByteArray(12, '\0')) << "filler of record " << r + 1;
    EXPECT_EQ(param("ProbeName").text(), QStringLiteral("P-1"));
    EXPECT_EQ(param("ProbeAngle").integer(), 45);
    EXPECT_EQ(param("ProbeDelay").single(), 4.4f);
    EXPECT_EQ(param("ProbeXValue").single(), 13.0f);

    // Listed (upper case) at the next visit and selected there.
    reopen();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("P-1")});
    EXPECT_EQ(form.Combo1->ListIndex(), 0);
}

TEST_F(ProbeFormTest, ChoosingAProbeLoadsItsValuesBroughtIntoRange)
{
    // Beyond the ends on all three values: delay 30 comes in as 25, X-value 60 as 50 and angle 20
    // as 25.
    storeProbe("wide", 30, 60, 20);
    // Picked for the rounding. 7.5 goes to the even 8 and 60.5 to the even 60; the single nearest
    // to 2.345 lies a little above it, so it goes up to 2.35.
    storeProbe("Small", 2.345f, 7.5f, 60.5f);
    start();
    param("ProbeName").setValue(vb::Variant(QStringLiteral("other")));
    // A non-zero flag, so that clearing it, as the spinners do, would show at the end of the test.
    inspector->SetWeldPositionSet(-1);
    open(form);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("SMALL"), QStringLiteral("WIDE")}));
    // Not listed: the first entry is chosen and loaded, name and all.
    EXPECT_EQ(form.Combo1->ListIndex(), 0);
    EXPECT_EQ(box(), QStringLiteral("SMALL"));
    EXPECT_EQ(form.delay(), 2.35f) << "rounded to 2 decimals, the half to even on the single's value";
    EXPECT_EQ(form.xValue(), 8.0f);
    EXPECT_EQ(form.angle(), 60);

    form.Combo1->setListIndex(1);
    EXPECT_EQ(form.delayText(), QStringLiteral("25 µs"));
    EXPECT_EQ(form.xValueText(), QStringLiteral("50 mm"));
    EXPECT_EQ(form.angleText(), QStringLiteral("25 deg"));
    EXPECT_EQ(box(), QStringLiteral("WIDE"));
    // Choosing touches neither the parameters nor the weld position.
    EXPECT_EQ(param("ProbeDelay").single(), 4.4f);
    EXPECT_EQ(param("ProbeName").text(), QStringLiteral("other"));
    // Starts at 0 so that the expected -1 can come from the call alone.
    int16_t flag = 0;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, -1);
}

TEST_F(ProbeFormTest, AMissingOrShortProbeFileChangesNothing)
{
    storeProbe("A", 1, 2, 30);
    storeProbe("B", 3, 4, 40);
    start();
    // Lower case on purpose: the entry "A" is found regardless of case, while the name box keeps
    // the parameter's spelling.
    param("ProbeName").setValue(vb::Variant(QStringLiteral("a")));
    open(form);
    ASSERT_EQ(form.Combo1->ListIndex(), 0);
    EXPECT_EQ(form.delay(), 4.4f) << "the current probe's entry is selected without loading it";

    // Removed after the list was filled, so the entry is still there to choose but has no file
    // behind it.
    QFile::remove(probeHostPath(QStringLiteral("B.pr1")));
    harness.boxes().answer(forms::vbOK);
    form.Combo1->setListIndex(1);
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(lastBox(), QStringLiteral("The Probe File is missing or corrupted!"));
    EXPECT_EQ(boxes().shown().back().icon(), forms::vbCritical);
    EXPECT_EQ(boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
    // The failed load leaves the value and the name on the page as they were, not half replaced.
    EXPECT_EQ(form.delay(), 4.4f);
    EXPECT_EQ(box(), QStringLiteral("a"));

    // 250 bytes hold 15 whole records and 10 bytes of the last. The angle's four bytes at 240 are
    // still there, yet the file is refused for its length.
    ASSERT_TRUE(
        testsupport::writeHostFile(probeHostPath(QStringLiteral("B.pr1")), probeBytes(3, 4, 40).left(250)));
    // A is now really loaded (delay 1), which separates "A's values stay" from "the parameters'
    // values stay" after B fails.
    form.Combo1->setListIndex(0);
    harness.boxes().answer(forms::vbOK);
    form.Combo1->setListIndex(1);
    EXPECT_EQ(lastBox(), QStringLiteral("The Probe File is missing or corrupted!")) << "shorter than 16 records";
    EXPECT_EQ(form.delay(), 1.0f) << "A's values stay";
}

TEST_F(ProbeFormTest, SpinnersStopAtTheirEndsAndClearTheWeldPosition)
{
    // Coarse, medium and fine steps, several running into an end. The coarse angle step is 10, so
    // 30 - 10 = 20 stops at 25 and 70 + 10 = 80 stops at 75; the medium one gives 45 + 5 = 50. The
    // fine delay step is 0.01. The X-value 12.6 is rounded to 13 when the page opens, so one fine
    // step makes it 14.
    const SpinCase cases[] = {
        {"ProbeDelay", 24.5f, 0, &ProbeForm::ISpin1_ValueUp, 25, delayOf},
        {"ProbeDelay", 0.05f, 1, &ProbeForm::ISpin1_ValueDown, 0, delayOf},
        {"ProbeDelay", 4.4f, 2, &ProbeForm::ISpin1_ValueUp, 4.41f, delayOf},
        {"ProbeAngle", 30, 0, &ProbeForm::ISpin2_ValueDown, 25, angleOf},
        {"ProbeAngle", 70, 0, &ProbeForm::ISpin2_ValueUp, 75, angleOf},
        {"ProbeAngle", 45, 1, &ProbeForm::ISpin2_ValueUp, 50, angleOf},
        {"ProbeXValue", 45, 0, &ProbeForm::ISpin3_ValueUp, 50, xValueOf},
        {"ProbeXValue", 3, 1, &ProbeForm::ISpin3_ValueDown, 0, xValueOf},
        {"ProbeXValue", 12.6f, 2, &ProbeForm::ISpin3_ValueUp, 14, xValueOf},
    };
    start();
    for (const SpinCase& c : cases) {
        // Set before reopening, since the open page would not pick up a changed parameter.
        param(c.param).setValue(vb::Variant(c.start));
        reopen();
        // Set after reopening, so that the clearing seen below is the spinner's doing and not the
        // opening's.
        inspector->SetWeldPositionSet(-1);
        step(c);
        EXPECT_EQ(c.value(form), c.expected) << c.param << " from " << c.start;
        int16_t flag = -1;
        inspector->GetWeldPositionSet(flag);
        EXPECT_EQ(flag, 0) << c.param;
        EXPECT_EQ(vb::CSng(param(c.param).Value()), c.start) << "no parameter changes before Next";
    }

    // The arrow keys in a value's picture step it too.
    reopen();
    // The angle parameter is still 45 from its last case in the table, hence 55 after a coarse
    // step up and 45 after the step back.
    form.Option1->setValue(true);
    int key = forms::vbKeyUp;
    emit form.Picture1->KeyDown(key, 0);
    EXPECT_EQ(form.angle(), 55);
    key = forms::vbKeyLeft;
    emit form.Picture1->KeyDown(key, 0);
    EXPECT_EQ(form.angle(), 45);
}

// F8 at the page's "specify the name" box, as the operator presses it again
// while the box is up: the box's loop runs the page's timers, and the key
// opens no second box behind the first; once it is answered F8 asks again.
TEST_F(ProbeFormTest, HotKeysAtTheNameBoxOpenNoSecondBox)
{
    start();
    open(form);
    type(QString());
    expectOneBoxAtATimeOnNext(QStringLiteral("Please specify the Probe Name!"));
}

TEST_F(ProbeFormTest, InInchesTheXValueShowsInInches)
{
    start("in");
    // The parameter stays in millimetres and the display alone converts: 13 / 25.4 = 0.512 shows
    // as 0.51, 25 / 25.4 = 0.984 as 0.98.
    for (const auto& [mm, shown] : {std::pair{13.0f, "0.51 in"}, std::pair{25.0f, "0.98 in"}}) {
        param("ProbeXValue").setValue(vb::Variant(mm));
        reopen();
        EXPECT_EQ(form.xValueText(), QString::fromUtf8(shown));
    }
}

TEST_F(ProbeFormTest, SaveProbeRefusesEmptyAndIllegalNames)
{
    start();
    open(form);
    const QString illegal = QStringLiteral("Illegal Probe Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign");
    // Three blanks get the "specify" message and not the "illegal" one: the name is trimmed before
    // its characters are checked, and an empty rest counts as no name.
    const std::pair<const char*, QString> cases[] = {
        {"a_b", illegal}, {"a b", illegal}, {"a.b", illegal}, {"   ", QStringLiteral("Please specify the Probe Name!")},
    };
    for (const auto& [name, message] : cases) {
        type(QString::fromLatin1(name));
        harness.boxes().answer(forms::vbOK);
        form.CmdButton2_Click();
        EXPECT_EQ(lastBox(), message) << name;
        EXPECT_EQ(boxes().shown().back().icon(), forms::vbExclamation);
        // A refusal keeps the page open and puts the focus back into the name box for another try.
        EXPECT_TRUE(form.isLoaded());
        EXPECT_EQ(form.ActiveControl(), form.controlNamed(QStringLiteral("EditBox1"))) << name;
    }
    harness.boxes().answer(forms::vbOK);
    form.CmdButton1_Click(); // Back refuses as Next does
    EXPECT_EQ(nexts + backs, 0);
    // The name is checked before anything is stored, so the refusals leave neither a file nor a
    // name parameter behind.
    EXPECT_TRUE(QDir(sys::hostPath(kProbeFolder)).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(param("ProbeName").text(), QString());

    // Blanks around a name go; the file takes the trimmed name.
    type(QStringLiteral(" x "));
    form.CmdButton1_Click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(stored("x.pr1").size(), 256);
    EXPECT_EQ(param("ProbeName").text(), QStringLiteral("x"));
    reopen();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("X")});
}

TEST_F(ProbeFormTest, AStoredProbeIsOverwrittenOnlyWhenItsValuesDifferAndAfterYes)
{
    storeProbe("P-1", 4.4f, 13, 45, '\x55'); // the filler shows whether it was rewritten
    start();
    param("ProbeName").setValue(vb::Variant(QStringLiteral("P-1")));
    open(form);
    const QByteArray before = stored("P-1.pr1");

    // The parameters at the start are 4.4, 13 and 45, the same as in the stored file, so there is
    // nothing to ask.
    form.CmdButton2_Click();
    EXPECT_TRUE(boxes().shown().empty()) << "the same values: no question";
    EXPECT_EQ(nexts, 1);
    // The page writes zero filler, so the surviving 0x55 bytes prove that the file was not written
    // again with equal values.
    EXPECT_EQ(stored("P-1.pr1"), before);

    reopen();
    form.ISpin2_ValueUp(); // medium: 50 deg
    harness.boxes().answer(forms::vbNo);
    form.CmdButton2_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("The Probe with the specified name already exists in the database. Do you "
                                        "wish to overwrite the existing probe settings?"));
    EXPECT_EQ(boxes().shown().back().icon(), forms::vbQuestion);
    EXPECT_EQ(boxes().shown().back().buttons(), (std::vector<int>{forms::vbYes, forms::vbNo}));
    // No cancels the whole step: no move to the next page, no file change and no parameter change.
    // The page keeps its 50 degrees, which the second click then stores.
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(stored("P-1.pr1"), before);
    EXPECT_EQ(param("ProbeAngle").integer(), 45);

    harness.boxes().answer(forms::vbYes);
    form.CmdButton2_Click();
    EXPECT_EQ(nexts, 2);
    // Expected with zero filler: after Yes the whole file is replaced, the 0x55 bytes included.
    EXPECT_EQ(stored("P-1.pr1"), probeBytes(4.4f, 13, 50));
    EXPECT_EQ(param("ProbeAngle").integer(), 50);
}

TEST_F(ProbeFormTest, ExitAndHotKeyFourWriteNoParameter)
{
    start();
    open(form);
    type(QStringLiteral("New"));
    // Delay and X-value are changed first, so that a parameter written on exit would differ from
    // the 4.4 and 13 checked below.
    form.ISpin1_ValueUp();
    form.ISpin3_ValueUp();
    pressKey(hkExit);
    // The key is not acted on at once. Nothing has happened after 99 on the test clock, and the
    // page exits at 100.
    forms::test::advance(99);
    EXPECT_EQ(exits, 0);
    forms::test::advance(1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(param("ProbeDelay").single(), 4.4f);
    EXPECT_EQ(param("ProbeXValue").single(), 13.0f);
    EXPECT_EQ(param("ProbeName").text(), QString());
    EXPECT_TRUE(QDir(sys::hostPath(kProbeFolder)).entryList(QDir::Files).isEmpty());
}

TEST_F(ProbeFormTest, InDGSModeTheInstrumentsProbeIsLockedAndStoredWithoutAQuestion)
{
    // Its delay and angle differ from the instrument's. Outside DGS mode such a difference raises
    // the overwrite question; here Next replaces the file silently.
    storeProbe("DGS-4", 1, 13, 45);
    start();
    // Above the upper end of 50. This is the one value that reaches its parameter at opening,
    // without waiting for Next or Back.
    param("ProbeXValue").setValue(vb::Variant(70.0f));
    instrument->m_dgsMode = vb::True;
    // The instrument's name is padded with blanks to ten characters; the page shows it trimmed.
    instrument->m_dgsProbName = QStringLiteral("DGS-4     ");
    // Brought to the page's precision like a file's values: 2.345 becomes 2.35 and 60.4 becomes
    // 60.
    instrument->property(u"ProbeDelay").value = 2.345f;
    instrument->property(u"Angle").value = 60.4f;
    open(form);
    EXPECT_TRUE(bool(vb::CBool(get("EditBox1", "Locked"))));
    EXPECT_EQ(box(), QStringLiteral("DGS-4"));
    EXPECT_FALSE(form.Combo1->Enabled());
    EXPECT_FALSE(form.Picture1->Enabled());
    EXPECT_FALSE(form.Picture5->Enabled());
    EXPECT_FALSE(bool(form.ISpin1->Enabled()));
    EXPECT_FALSE(bool(form.ISpin2->Enabled()));
    // The instrument supplies delay and angle but no X-value, so this spinner stays usable.
    EXPECT_TRUE(bool(form.ISpin3->Enabled()));
    EXPECT_EQ(form.Combo1->ListIndex(), 0) << "listed: selected without loading";
    EXPECT_EQ(form.delay(), 2.35f);
    EXPECT_EQ(form.angle(), 60);
    EXPECT_EQ(form.xValue(), 50.0f);
    EXPECT_EQ(param("ProbeXValue").single(), 50.0f) << "the X-value's bound is written at once";
    EXPECT_EQ(instrument->propertyWrites(), 0) << "the instrument is only read";

    // Hot key 7 passes over the locked box and the disabled list and delay.
    form.Option3->SetFocus();
    pressKey(hkFocus);
    EXPECT_EQ(form.ActiveControl(), form.controlNamed(QStringLiteral("CmdButton1")));
    EXPECT_TRUE(form.Option2->Value()) << "the step choice stays";

    form.CmdButton2_Click();
    EXPECT_TRUE(boxes().shown().empty());
    EXPECT_EQ(nexts, 1);
    // The file now holds the instrument's delay and angle with the bounded X-value, in place of 1,
    // 13 and 45.
    EXPECT_EQ(stored("DGS-4.pr1"), probeBytes(2.35f, 50, 60));
    EXPECT_EQ(param("ProbeDelay").single(), 2.35f);
    EXPECT_EQ(param("ProbeAngle").integer(), 60);
}

TEST_F(ProbeFormTest, InDGSModeAnUnlistedProbeKeepsTheInstrumentsValuesAndABlankInItsNameIsRefused)
{
    storeProbe("Other", 1, 2, 30);
    start();
    instrument->m_dgsMode = vb::True;
    // The trailing blanks are padding and go; the blank inside the name stays and makes it
    // illegal.
    instrument->m_dgsProbName = QStringLiteral("MY PRB    ");
    instrument->property(u"ProbeDelay").value = 3;
    instrument->property(u"Angle").value = 70;
    open(form);
    // Outside DGS mode an unknown name falls back to the first entry and loads it. Here that would
    // overwrite the instrument's values, so nothing is selected.
    EXPECT_EQ(form.Combo1->ListIndex(), -1);
    EXPECT_EQ(form.delay(), 3.0f);
    EXPECT_EQ(form.angle(), 70);
    harness.boxes().answer(forms::vbOK);
    form.CmdButton2_Click();
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Illegal Probe Name!")));
    harness.boxes().answer(forms::vbOK);
    form.CmdButton1_Click();
    // Next and Back both refuse the name, and Exit, which stores nothing, is the way out of the
    // page.
    EXPECT_EQ(nexts + backs, 0);
    form.CmdButton3_Click();
    EXPECT_EQ(exits, 1);
}

TEST_F(ProbeFormTest, TheStepChoiceIsKeptInTheRegistry)
{
    const auto key = u"Software\\Sorvik2006\\Quolan\\ProbeForm";
    start();
    open(form);
    EXPECT_TRUE(form.Option2->Value()) << "no key: medium";
    form.Option3->setValue(true);
    EXPECT_EQ(form.setupStep(), 2);
    form.Unload();
    reg::DWORD valueType = 0;
    // Step 2 is kept as a four-byte integer, low byte first, under the type REG_BINARY rather than
    // as a DWORD. "none" stands in for an absent value, so that case fails with a readable text.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps", &valueType).value_or("none"),
              QByteArray::fromHex("02000000"));
    EXPECT_EQ(valueType, reg::REG_BINARY);

    open(form);
    EXPECT_TRUE(form.Option3->Value());
    EXPECT_EQ(form.setupStep(), 2);
    form.Unload();

    // The value is deleted but the key stays. The two cases have different defaults: no key gives
    // medium, a key without the value gives coarse (0).
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, key).deleteValue(u"Steps");
    open(form);
    EXPECT_TRUE(form.Option1->Value()) << "a key without Steps: coarse";
    EXPECT_EQ(form.setupStep(), 0);
}

} // namespace
} // namespace tmpl::test
