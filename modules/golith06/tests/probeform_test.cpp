// The planar probe page: its buttons' places, the bounds at attach and from a
// probe file (X-value 25 there), the first entry chosen in DGS mode too, the
// spinners keeping the weld flag, names and the overwrite question, the
// DGS focus ring and the step choice under the module's key.
#include "golith06.h"
#include "probefixture.h"
#include "probeform_golith.h"

#include <forms/picturebox.h>
#include <registry/key.h>

#include <QDir>

namespace golith06 {
namespace {

using namespace tmpl;
using tmpl::test::kProbeFolder;
using tmpl::test::probeBytes;
using tmpl::test::probeHostPath;

// Drives the planar probe page through its handlers and compares what the page holds with three
// things outside it: the Inspector parameters, the message boxes shown and the bytes of the probe
// files. The page, the instrument and the folder of probe files are shared within a test, so a
// test prepares the parameters, files or DGS state first and then opens the page. The page works
// on its own copies of the values, which is why many checks read both the form and the parameter.
class PlanarProbePage : public test::ProbeFixture<golith06::ProbeForm> {
protected:
    // Hands back the file's raw bytes, so a comparison covers the whole file and not just the
    // three values in it.
    QByteArray stored(const char* file) { return testsupport::readHostFile(probeHostPath(QString::fromLatin1(file))); }
    void type(const QString& name) { let("EditBox1", "Text", name); }
    QString box() { return vb::CStr(get("EditBox1", "Text")); }
    // Gives an empty string when no control has the focus, so a ring check fails with a readable
    // list.
    QString focused()
    {
        forms::Control* c = form.ActiveControl();
        return c ? c->Name() : QString();
    }
    // Changes only the instrument, so call it before the page opens. The callers pad the name with
    // blanks to ten characters; "P-1" padded this way still ends up in P-1.pr1.
    void dgs(const char* name, float delay, float angle)
    {
        instrument->m_dgsMode = vb::True;
        instrument->m_dgsProbName = QString::fromLatin1(name);
        instrument->property(u"ProbeDelay").value = delay;
        instrument->property(u"Angle").value = angle;
    }
};

TEST_F(PlanarProbePage, ButtonsStandAtThePlanarPlacesAndTheStoredValuesAreBoundedAtAttach)
{
    start();
    // Each of the three values starts outside its bounds: 31 falls to 25, the angle 20 rises to 25
    // and 60 falls to 50.
    param("ProbeDelay").setValue(vb::Variant(31.0f));
    param("ProbeAngle").setValue(vb::Variant(int16_t(20)));
    param("ProbeXValue").setValue(vb::Variant(60.0f));
    open(form);
    EXPECT_FALSE(form.Moveable());
    const std::pair<const char*, QRect> places[] = {{"CmdButton1", {30, 2025, 1410, 525}},
                                                    {"CmdButton2", {4905, 2025, 1410, 525}},
                                                    {"CmdButton3", {30, 3570, 1410, 525}}};
    for (const auto& [name, r] : places) {
        forms::Control* c = form.controlNamed(QString::fromLatin1(name));
        EXPECT_EQ(QRect(int(c->Left()), int(c->Top()), int(c->Width()), int(c->Height())), r) << name;
    }
    EXPECT_EQ(form.delay(), 25.0f);
    EXPECT_EQ(form.angle(), 25);
    EXPECT_EQ(form.xValue(), 50.0f);
    // Leaves by the exit button and not by Next, so the parameters read below can only have been
    // bounded earlier.
    form.CmdButton3_Click();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(param("ProbeDelay").single(), 25.0f) << "the bounds are written at attach and kept";
    EXPECT_EQ(param("ProbeAngle").integer(), 25);
    EXPECT_EQ(param("ProbeXValue").single(), 50.0f);
}

TEST_F(PlanarProbePage, AProbeFileIsHeldTo25MmOfXValueWhileTheSpinnersGoOnTo50)
{
    // The arguments are delay, X-value and angle. Every value of "Far" lies above its limit, and
    // those of "Near" need rounding.
    storeProbe("Far", 30, 40, 80);
    storeProbe("Near", 2.345f, 7.5f, 60.5f);
    start();
    param("ProbeName").setValue(vb::Variant(QStringLiteral("near")));
    // Starts the flag at 1, so that a spinner clearing it would show at the end of the test.
    inspector->SetWeldPositionSet(1);
    open(form);
    EXPECT_EQ(form.Combo1->ListIndex(), 1) << "the entry of another case is selected";
    EXPECT_EQ(form.delay(), 4.4f) << "and not read";

    // Choosing an entry is what reads its file. Delay 30 becomes 25, angle 80 becomes 75, and
    // X-value 40 becomes 25 although the attach would allow up to 50.
    form.Combo1->setListIndex(0);
    EXPECT_EQ(box(), QStringLiteral("FAR"));
    EXPECT_EQ(form.delay(), 25.0f);
    EXPECT_EQ(form.xValue(), 25.0f);
    EXPECT_EQ(form.angle(), 75);
    form.Combo1->setListIndex(1);
    // The delay keeps two decimals, while the X-value and angle become whole numbers.
    EXPECT_EQ(form.delay(), 2.35f);
    EXPECT_EQ(form.xValue(), 8.0f) << "7.5 rounds to the even 8";
    EXPECT_EQ(form.angle(), 60) << "60.5 rounds to the even 60";

    form.Option1->setValue(true);
    // The coarse step is 10, so 8 climbs to 48, the next step would give 58 and stops at 50, and
    // one more changes nothing.
    for (float expected : {18.0f, 28.0f, 38.0f, 48.0f, 50.0f, 50.0f}) {
        form.ISpin3_ValueUp();
        EXPECT_EQ(form.xValue(), expected);
    }
    EXPECT_EQ(weldFlag(), 1) << "no spinner touches the weld flag";
    EXPECT_EQ(param("ProbeXValue").single(), 13.0f) << "nothing reaches the Inspector before Next";
}

TEST_F(PlanarProbePage, AnUnlistedNameLoadsTheFirstEntryInDgsModeToo)
{
    // Both rounds expect the same values. In DGS mode the instrument offers delay 2 and angle 45,
    // yet the file of the first entry wins with 1.5 and 60.
    for (bool inDgs : {false, true}) {
        SCOPED_TRACE(inDgs ? "DGS" : "plain");
        if (form.isLoaded())
            form.Unload();
        storeProbe("A1", 1.5f, 10, 60);
        storeProbe("B2", 3, 20, 70);
        start();
        // Matches no entry, not even in another case, so the page falls back to entry 0 and reads
        // its file, unlike a name that is found.
        param("ProbeName").setValue(vb::Variant(QStringLiteral("unknown")));
        if (inDgs)
            dgs("ELSEWHERE ", 2, 45);
        open(form);
        EXPECT_EQ(form.Combo1->ListIndex(), 0);
        EXPECT_EQ(box(), QStringLiteral("A1"));
        EXPECT_EQ(form.delay(), 1.5f);
        EXPECT_EQ(form.angle(), 60);
        EXPECT_EQ(form.xValue(), 10.0f);
    }
    // A list entry whose file went meanwhile.
    QFile::remove(probeHostPath(QStringLiteral("B2.pr1")));
    // The answer has to be queued first, because the box comes up inside the selection below.
    harness.boxes().answer(forms::vbOK);
    form.Combo1->setListIndex(1);
    EXPECT_EQ(lastBox(), QStringLiteral("The Probe File is missing or corrupted!"));
    // A failed read leaves the values of A1 in place; B2 would have brought a delay of 3.
    EXPECT_EQ(form.delay(), 1.5f);
}

TEST_F(PlanarProbePage, NamesAndTheOverwriteQuestion)
{
    start();
    open(form);
    // A blank inside, an underscore and a letter beyond ASCII are refused. Hyphens alone will do,
    // and outer blanks are trimmed before the check.
    const std::pair<const char*, bool> names[] = {{"a b", false}, {"a_b", false}, {"\xc3\xa9", false},
                                                  {"---", true}, {" x ", true}};
    for (const auto& [name, legal] : names) {
        SCOPED_TRACE(name);
        // Next closes the page on a legal name and leaves it open on a refused one, so only some
        // rounds have to open it again.
        if (!form.isLoaded())
            open(form);
        // The accented letter is two bytes in UTF-8; read as Latin-1 it would become two
        // characters.
        type(QString::fromUtf8(name));
        if (!legal)
            harness.boxes().answer(forms::vbOK);
        const size_t shown = boxes().shown().size();
        form.CmdButton2_Click();
        EXPECT_EQ(boxes().shown().size(), shown + (legal ? 0 : 1));
        EXPECT_EQ(form.isLoaded(), !legal);
        if (!legal) {
            EXPECT_TRUE(lastBox().startsWith(u"Illegal Probe Name!"));
        }
    }
    EXPECT_EQ(stored("---.pr1"), probeBytes(4.4f, 13, 45));
    EXPECT_EQ(stored("x.pr1"), probeBytes(4.4f, 13, 45)) << "trimmed";

    storeProbe("P-1", 4.4f, 13, 45, '\x55');
    // Keeps the file as stored, to prove that neither an unchanged Next nor the answer No rewrites
    // it.
    const QByteArray before = stored("P-1.pr1");
    param("ProbeName").setValue(vb::Variant(QStringLiteral("P-1")));
    reopen();
    const size_t shown = boxes().shown().size();
    form.CmdButton2_Click();
    EXPECT_EQ(boxes().shown().size(), shown) << "the same values: no question";
    EXPECT_EQ(stored("P-1.pr1"), before);
    reopen();
    form.ISpin1_ValueUp(); // medium: 4.5 µs
    // No keeps the page open with the changed delay, so the second click asks again, and Yes then
    // writes the 4.5 and closes.
    harness.boxes().answer(forms::vbNo);
    form.CmdButton2_Click();
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(stored("P-1.pr1"), before);
    harness.boxes().answer(forms::vbYes);
    form.CmdButton2_Click();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(stored("P-1.pr1"), probeBytes(4.5f, 13, 45));

    // In DGS mode the instrument's probe is written without a question.
    dgs("P-1       ", 6, 60);
    // The file now holds 4.5 and 45 while the instrument has 6 and 60, a difference that brought
    // the question outside DGS mode. The X-value 13 is not among what dgs() sets.
    const size_t asked = boxes().shown().size();
    open(form);
    form.CmdButton2_Click();
    EXPECT_EQ(boxes().shown().size(), asked);
    EXPECT_EQ(stored("P-1.pr1"), probeBytes(6, 13, 60));
}

TEST_F(PlanarProbePage, AProbeFileThatCannotBeWrittenIsToldAndNothingIsTaken)
{
    start();
    param("ProbeDelay").setValue(vb::Variant(4.4f));
    open(form);
    // A folder where the probe's file would go: the file cannot take its place.
    ASSERT_TRUE(QDir().mkpath(probeHostPath(QStringLiteral("Q-1.pr1"))));
    type(QStringLiteral("Q-1"));
    // Moves the page away from the stored 4.4, so a value taken despite the failed write would be
    // noticed.
    form.ISpin1_ValueUp(); // medium: 4.5 µs
    harness.boxes().answer(forms::vbOK);
    form.CmdButton2_Click();
    EXPECT_TRUE(boxes().shown().size() >= 1);
    EXPECT_TRUE(lastBox().startsWith(u"The probe file could not be written!")) << lastBox().toStdString();
    EXPECT_TRUE(lastBox().contains(u"not taken"));
    EXPECT_TRUE(form.isLoaded()) << "the page stays";
    EXPECT_NE(param("ProbeName").text(), QStringLiteral("Q-1"));
    EXPECT_FLOAT_EQ(param("ProbeDelay").single(), 4.4f) << "the parameters keep their values";
}

TEST_F(PlanarProbePage, SpinnersDisplaysAndTheDgsFocusRing)
{
    // Each start value lies near a limit: 24.5 ends at 25, the angle 30 goes down to 25 and 47
    // ends at 50. The number after the start picks the step option.
    const SpinCase cases[] = {
        {"ProbeDelay", 24.5f, 0, &tmpl::ProbeForm::ISpin1_ValueUp, 25, delayOf},
        {"ProbeAngle", 30, 0, &tmpl::ProbeForm::ISpin2_ValueDown, 25, angleOf},
        {"ProbeXValue", 47, 1, &tmpl::ProbeForm::ISpin3_ValueUp, 50, xValueOf},
    };
    start();
    for (const SpinCase& c : cases) {
        param(c.param).setValue(vb::Variant(c.start));
        // The page takes its parameters when it opens, so a new start value needs a reopening.
        reopen();
        step(c);
        EXPECT_EQ(c.value(form), c.expected) << c.param;
    }
    form.Unload();
    start("in");
    open(form);
    // The X-value is kept in millimetres and only its text is converted: 13 / 25.4 is shown as
    // 0.51. Delay and angle read the same in both units.
    EXPECT_EQ(form.xValueText(), QStringLiteral("0.51 in"));
    EXPECT_EQ(form.delayText(), QStringLiteral("4.4 µs"));
    EXPECT_EQ(form.angleText(), QStringLiteral("45 deg"));

    form.Unload();
    dgs("DGS-1     ", 2, 45);
    open(form);
    form.controlNamed(QStringLiteral("CmdButton1"))->SetFocus();
    QStringList ring;
    // The ring has seven stops, so the eighth press shows that it closes. The name box and the
    // list are not among the stops in DGS mode.
    for (int i = 0; i < 8; ++i) {
        pressKey(hkFocus);
        ring << focused();
    }
    EXPECT_EQ(ring, (QStringList{"CmdButton2", "Picture4", "CmdButton3", "Option1", "Option2", "Option3",
                                 "CmdButton1", "CmdButton2"}));
    // The focus has passed all three options, and the chosen one must not move with it.
    EXPECT_TRUE(form.Option2->Value()) << "the step choice stays";
}

TEST_F(PlanarProbePage, TheStepChoiceIsKeptUnderThePlanarKey)
{
    const auto key = u"Software\\Sorvik2006\\Planar\\ProbeForm";
    start();
    open(form);
    form.Option3->setValue(true);
    form.Unload();
    // The option is stored as a zero-based number in four bytes, lowest first, so the third option
    // gives 02000000. A missing value reads as "none" and fails the comparison.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or("none"),
              QByteArray::fromHex("02000000"));
    open(form);
    EXPECT_TRUE(form.Option3->Value());
}

} // namespace
} // namespace golith06
