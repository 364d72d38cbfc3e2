// The TOFD probe and set-up pages: the two probe names checked, registered
// and stored (and DGS mode, the focus cycle, Enter in a box), the set-up
// values limited, rounded and stepped in either unit, the averaging texts,
// the colouring, the focus cycle, the step size kept, and what unloading
// writes back.
#include "module_pesko.h"
#include "pesko.h"
#include "probeform_pesko.h"
#include "setupform_pesko.h"

#include "probefixture.h"

#include <inspparam.h>
#include <module1.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <registry/key.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>

namespace pesko06 {
namespace {

using tmpl::test::kProbeFolder;
using tmpl::test::probeHostPath;

// Exercises the two pages by filling Inspector parameters, opening a form, acting on it by clicks
// and keys, and reading the parameters back. Parameters must be set before the form opens, since
// that is when the form reads them. The probe page stores its names on the way out by Next or Back
// but not by Exit, while the set-up page writes corrected limits at opening and everything else
// when it unloads. The counters nexts, backs and exits tell which way a page was left.
class TofdProbePage : public tmpl::test::PageFixture {
protected:
    TofdProbePage()
    {
        // The folder lies on disk and may hold entries from an earlier test, which would be taken
        // for existing probes.
        QDir(sys::hostPath(kProbeFolder)).removeRecursively();
        tmpl::setProbeFolder(kProbeFolder);
        start<Inspector>();
    }
    // The probe folder is set outside the form and would stay in force after this fixture, so it
    // is reset here.
    ~TofdProbePage() override { tmpl::setProbeFolder(QString()); }
    void type(const char* box, const QString& text) { let(box, "Text", text); }
    // An empty name stands for no focus, so a comparison fails cleanly where a null pointer would
    // crash the test.
    QString active() { return form.ActiveControl() ? form.ActiveControl()->Name() : QString(); }

    ProbeForm form;
};

TEST_F(TofdProbePage, NamesAreCheckedOneByOneAndRegistered)
{
    // One attempt to leave the page. The stored1 column shows the order of the checks: the first
    // name is checked and stored before the second is looked at, so a bad second name still leaves
    // "TX-1" behind.
    struct Case {
        const char* probe1;
        const char* probe2;
        QString box;         // the warning shown ("" none)
        const char* focused; // where the focus is after it
        const char* stored1; // ProbeName1 after Next
    };
    const QString illegal = QStringLiteral("Illegal Probe Name!\r\nPlease use the A-Z, a-z, 0-9 characters or '-' sign");
    // Blanks around a name are dropped, as "  TX-1 " is stored as "TX-1", but a blank inside is
    // illegal, so " a b" fails. An empty name has a warning of its own, separate from the one for
    // illegal characters.
    const Case cases[] = {
        {"TX-1", "", QStringLiteral("Please specify Probe 2 Name!"), "EditBox2", "TX-1"},
        {"", "RX-1", QStringLiteral("Please specify Probe 1 Name!"), "EditBox1", ""},
        {" a b", "RX-1", illegal, "EditBox1", ""},
        {"TX-1", "a_b", illegal, "EditBox2", "TX-1"},
        {"  TX-1 ", "RX-2", QString(), nullptr, "TX-1"},
    };
    // Names and folder are cleared for each row because "TX-1" occurs in several; a leftover from
    // the row before could otherwise make a check pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe1 + std::string(" / ") + c.probe2);
        set("ProbeName1", QString());
        set("ProbeName2", QString());
        QDir(sys::hostPath(kProbeFolder)).removeRecursively();
        reopen(form);
        nexts = 0;
        type("EditBox1", QString::fromLatin1(c.probe1));
        type("EditBox2", QString::fromLatin1(c.probe2));
        if (!c.box.isEmpty())
            boxes().answer(forms::vbOK);
        // The list of shown boxes grows over all the rows, so each row compares with the count
        // before its own click.
        const size_t before = boxes().shown().size();
        form.runClick(QStringLiteral("CmdButton2"));
        EXPECT_EQ(param("ProbeName1").text(), QString::fromLatin1(c.stored1));
        if (c.box.isEmpty()) {
            EXPECT_EQ(boxes().shown().size(), before);
            EXPECT_EQ(nexts, 1);
            EXPECT_EQ(param("ProbeName2").text(), QStringLiteral("RX-2"));
            EXPECT_TRUE(QFileInfo::exists(probeHostPath(QStringLiteral("RX-2.pr1"))));
            continue;
        }
        ASSERT_EQ(boxes().shown().size(), before + 1);
        const auto& box = boxes().shown().back();
        EXPECT_EQ(box.prompt, c.box);
        EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
        // The mask keeps only the icon bits of the message box flags, so the choice of buttons
        // plays no part.
        EXPECT_EQ(box.flags & 0xF0, forms::vbExclamation);
        EXPECT_EQ(nexts, 0) << "the page stays";
        EXPECT_EQ(active(), QString::fromLatin1(c.focused));
        EXPECT_EQ(param("ProbeName2").text(), QString());
    }
    // A new entry: 13 records of the filler, nothing after.
    QByteArray filler;
    // Each record is 4 filler bytes and 12 zero bytes, so the whole file is 13 times 16, or 208
    // bytes. The file compared is the one from the last row, since the folder is emptied at the
    // start of every row.
    for (int r = 0; r < 13; ++r)
        filler += QByteArray("\x00\x3C\x1C\x46", 4) + QByteArray(12, '\0');
    EXPECT_EQ(testsupport::readHostFile(probeHostPath(QStringLiteral("TX-1.pr1"))), filler);
}

TEST_F(TofdProbePage, AnExistingEntryIsLeftAndExitStoresNothing)
{
    ASSERT_TRUE(QDir().mkpath(sys::hostPath(kProbeFolder)));
    // The content is deliberately no valid entry: if registering "OLD" wrote the file again, these
    // bytes would be gone.
    ASSERT_TRUE(testsupport::writeHostFile(probeHostPath(QStringLiteral("OLD.pr1")), "kept as it is"));
    set("ProbeName1", QStringLiteral("A1"));
    set("ProbeName2", QStringLiteral("B1"));
    open(form);
    EXPECT_EQ(get("EditBox1", "Text"), vb::Variant(QStringLiteral("A1")));
    EXPECT_EQ(get("EditBox2", "Text"), vb::Variant(QStringLiteral("B1")));
    type("EditBox1", QStringLiteral("OLD"));
    type("EditBox2", QStringLiteral("NEW"));
    form.runClick(QStringLiteral("CmdButton3"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(param("ProbeName1").text(), QStringLiteral("A1")) << "Exit stores nothing";

    // After Exit the page is opened afresh, so both names have to be typed again before Back is
    // tried.
    open(form);
    type("EditBox1", QStringLiteral("OLD"));
    type("EditBox2", QStringLiteral("NEW"));
    form.runClick(QStringLiteral("CmdButton1"));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(testsupport::readHostFile(probeHostPath(QStringLiteral("OLD.pr1"))), QByteArray("kept as it is"));
    EXPECT_EQ(param("ProbeName1").text(), QStringLiteral("OLD"));
    EXPECT_EQ(param("ProbeName2").text(), QStringLiteral("NEW"));
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(TofdProbePage, DgsModeLocksOnlyTheFirstProbe)
{
    instrument->m_dgsMode = vb::True;
    // The blanks show that the name taken from the instrument is trimmed before it is displayed
    // and stored.
    instrument->m_dgsProbName = QStringLiteral(" MWB60 ");
    set("ProbeName1", QStringLiteral("A1"));
    set("ProbeName2", QStringLiteral("B1"));
    open(form);
    // In this mode the instrument's name takes the place of the stored "A1", and Next then writes
    // it to ProbeName1.
    EXPECT_EQ(get("EditBox1", "Text"), vb::Variant(QStringLiteral("MWB60")));
    EXPECT_TRUE(vb::CBool(get("EditBox1", "Locked")));
    EXPECT_EQ(get("EditBox2", "Text"), vb::Variant(QStringLiteral("B1")));
    EXPECT_FALSE(vb::CBool(get("EditBox2", "Locked")));

    // Hot key 7 from Next passes the locked box.
    form.controlNamed(QStringLiteral("CmdButton2"))->TrySetFocus();
    // From Next the focus goes straight to CmdButton3. EditBox2 is passed over too, although it is
    // not locked, so the round here has three stops where the normal one has five.
    pressKey(7);
    EXPECT_EQ(active(), QStringLiteral("CmdButton3"));
    pressKey(7);
    EXPECT_EQ(active(), QStringLiteral("CmdButton1"));

    form.runClick(QStringLiteral("CmdButton2"));
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(param("ProbeName1").text(), QStringLiteral("MWB60"));
    EXPECT_EQ(param("ProbeName2").text(), QStringLiteral("B1"));
}

TEST_F(TofdProbePage, TheFocusCycleAndEnter)
{
    open(form);
    EXPECT_EQ(active(), QStringLiteral("CmdButton2")) << "Next has the focus at first";
    // The round starts from CmdButton2, where the focus is after opening, and five presses bring
    // it back there.
    const char* cycle[] = {"EditBox1", "EditBox2", "CmdButton3", "CmdButton1", "CmdButton2"};
    for (const char* next : cycle) {
        pressKey(7);
        EXPECT_EQ(active(), QString::fromLatin1(next));
    }
    // Enter in a box does nothing; on a button it presses it.
    form.controlNamed(QStringLiteral("EditBox2"))->TrySetFocus();
    form.Command2_Click();
    // A sum of 0 means that none of the three ways out was taken.
    EXPECT_EQ(nexts + backs + exits, 0);
    EXPECT_TRUE(form.isLoaded());
    form.controlNamed(QStringLiteral("CmdButton3"))->TrySetFocus();
    form.Command2_Click();
    EXPECT_EQ(exits, 1);
}

// Fixture for the set-up page. It starts no Inspector itself, because the unit is given at the
// start and differs from test to test and even from row to row.
class TofdSetupPage : public tmpl::test::PageFixture {
protected:
    using V = SetupForm::Value;
    // The value boxes are painted, not filled with a text property. The box is therefore redrawn
    // and the events run before the printed text is fetched; without that, an older text could be
    // returned.
    QString shown(const char* box)
    {
        auto* p = static_cast<forms::PictureBox*>(form.controlNamed(QString::fromLatin1(box)));
        p->Refresh();
        forms::DoEvents();
        return form.printedText(p->Name());
    }
    // Takes 0 for coarse, 1 for medium and 2 for the remaining, smallest step. Another index would
    // read past the array.
    void choose(int option)
    {
        forms::OptionButton* options[] = {form.Option1, form.Option2, form.Option3};
        options[option]->setValue(true);
    }
    QString active() { return form.ActiveControl() ? form.ActiveControl()->Name() : QString(); }
    const QString stepsKey = QStringLiteral("Software\\Sorvik2006\\Tofd\\SetupForm");

    SetupForm form;
};

TEST_F(TofdSetupPage, StoredValuesAreBroughtWithinAndRounded)
{
    struct Case {
        const char* metric;
        const char* param;
        float stored;
        V value;
        float shown;
        // What the parameter holds after opening. It differs from the shown value where the form
        // has only rounded and not limited.
        float written;
    };
    // A value outside its limits is corrected in the parameter as well: 600 becomes 480 in both
    // places. A value within them is rounded for display only, so 250.5 shows as 250 but stays
    // 250.5 in the parameter. Ties go to the even neighbour, hence 250.5 gives 250, 251.5 gives
    // 252 and 10.125 gives 10.12. Limits depend on the unit: a region length of 2 is raised to 100
    // in millimetres but to 4 in inches.
    const Case cases[] = {
        {"mm", "Base1", 600, V::Base1, 480, 480},
        {"mm", "RegionLength", 2, V::RegionLength, 100, 100},
        {"in", "RegionLength", 2, V::RegionLength, 4, 4},
        {"mm", "Base2", 250.5f, V::Base2, 250, 250.5f},
        {"mm", "Base2", 251.5f, V::Base2, 252, 251.5f},
        {"in", "Tck", 1.2f, V::Tck, 1.25f, 1.25f},
        {"in", "Base1", 10.125f, V::Base1, 10.12f, 10.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric) + " " + c.param);
        // Unloading writes values back, so the page of the previous row is closed before the next
        // row sets its parameter.
        if (form.isLoaded())
            form.Unload();
        start<Inspector>(c.metric);
        set(c.param, c.stored);
        open(form);
        EXPECT_EQ(form.value(c.value), c.shown);
        EXPECT_EQ(param(c.param).single(), c.written) << "written at once";
    }
    // The page of the last row is still open here, so the box shows its 10.125 as rounded.
    EXPECT_EQ(shown("pctBase1Val"), QStringLiteral("10.12 in"));
}

TEST_F(TofdSetupPage, SteppingStopsAtTheLimitsAndRounds)
{
    struct Case {
        const char* metric;
        const char* param;
        float stored;
        int option;
        bool up;
        V value;
        float expected;
    };
    // Base2 at 50 going down and Avg at 3 going up are already at their limits and stay. With the
    // smallest step Base2 goes from 55 to 54, and with the medium one Tck goes from 100 to 110.
    // The inch thickness may be stepped from 1.25 to 1.2, although opening the page does not
    // accept less than 1.25.
    const Case cases[] = {
        {"mm", "Base2", 480, 0, true, V::Base2, 500},
        {"mm", "Base2", 50, 0, false, V::Base2, 50},
        {"mm", "Base2", 55, 2, false, V::Base2, 54},
        {"mm", "Tck", 100, 1, true, V::Tck, 110},
        {"in", "Tck", 1.25f, 2, false, V::Tck, 1.2f},
        {"in", "Base1", 18.5f, 0, true, V::Base1, 19},
        {"in", "RegionWidth", 2.05f, 1, true, V::RegionWidth, 2.25f},
        {"mm", "Avg", 3, 0, true, V::Avg, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric) + " " + c.param);
        if (form.isLoaded())
            form.Unload();
        start<Inspector>(c.metric);
        set(c.param, c.stored);
        open(form);
        // The step size has to be chosen first, because Step() is given only the value and the
        // direction.
        choose(c.option);
        form.Step(c.value, c.up);
        EXPECT_EQ(form.value(c.value), c.expected);
        // A stepped value reaches the parameter at unloading, unlike a limit correction, which is
        // written at opening.
        form.Unload();
        EXPECT_EQ(param(c.param).single(), c.expected) << "stored when the page closes";
    }
    // The inch thickness stepped below 1.25 is raised again at the next visit.
    start<Inspector>("in");
    set("Tck", 1.25f);
    open(form);
    choose(2);
    form.Step(V::Tck, false);
    form.Unload();
    EXPECT_EQ(param("Tck").single(), 1.2f);
    open(form);
    EXPECT_EQ(form.value(V::Tck), 1.25f);
}

TEST_F(TofdSetupPage, ArrowsOnAValueBoxStepItAsTheSpinnerDoes)
{
    start<Inspector>();
    set("Base2", 300.0f);
    open(form);
    auto* box = form.controlNamed(QStringLiteral("pctBase2Val"));
    // The keys are sent to the form and act on the box that has the focus.
    box->TrySetFocus();
    // Up and right raise the value, down and left lower it. Each key moves it by 10 from where the
    // last one left it, so the run ends at the 300 it began with.
    const std::pair<int, float> keys[] = {{forms::vbKeyUp, 310}, {forms::vbKeyRight, 320}, {forms::vbKeyDown, 310},
                                          {forms::vbKeyLeft, 300}};
    for (const auto& [key, expected] : keys) {
        forms::test::pressKey(form, key);
        EXPECT_EQ(form.value(V::Base2), expected) << key;
    }
    EXPECT_EQ(shown("pctBase2Val"), QStringLiteral("300 mm"));
}

TEST_F(TofdSetupPage, TheAveragingBoxNamesItsSetting)
{
    start<Inspector>();
    // Pairs of averaging setting and language text number. The number for 0 stands apart from the
    // other three, so it cannot be had by adding the setting to a base.
    const std::pair<float, int> texts[] = {{0, 125}, {1, 633}, {2, 634}, {3, 635}};
    for (const auto& [avg, text] : texts) {
        reopen(form, {{"Avg", avg}});
        // The expected text is looked up in the module's own library, so the test holds in
        // whatever language is loaded.
        EXPECT_EQ(shown("pctAvgVal"), tmpl::LangString(peskoModule().context(), text)) << avg;
    }
}

TEST_F(TofdSetupPage, DirectionAndColouringAreWrittenBack)
{
    start<Inspector>();
    set("Coloring", QStringLiteral("Pseudo"));
    open(form);
    EXPECT_EQ(form.Combo1->ListCount(), 2);
    EXPECT_EQ(form.Combo1->ListIndex(), 0) << "Pseudo shows as the greyscale entry";
    EXPECT_TRUE(vb::CBool(get("Picture10", "Visible")));
    form.runClick(QStringLiteral("CmdDirection"));
    // A click turns the direction from 1 to -1, and the visible arrow picture changes from
    // Picture10 to Picture12 with it.
    EXPECT_EQ(form.direction(), -1);
    EXPECT_FALSE(vb::CBool(get("Picture10", "Visible")));
    EXPECT_TRUE(vb::CBool(get("Picture12", "Visible")));
    EXPECT_EQ(active(), QStringLiteral("CmdButton2"));
    form.runClick(QStringLiteral("CmdButton2"));
    EXPECT_EQ(nexts, 1) << "Next checks nothing";
    // "Pseudo" was shown as entry 0 and is replaced by that entry's own name on leaving, even
    // though the list was never touched.
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Grayscale"));
    EXPECT_EQ(param("AlongWeld").integer(), -1);

    // The direction is passed as a 16-bit integer, the type its default value has too.
    reopen(form, {{"Coloring", QStringLiteral("Thermal")}, {"AlongWeld", int16_t(0)}});
    EXPECT_EQ(form.Combo1->ListIndex(), 1);
    form.runClick(QStringLiteral("CmdDirection"));
    EXPECT_EQ(form.direction(), 0) << "0 stays 0";
    form.Unload();
    EXPECT_EQ(param("Coloring").text(), QStringLiteral("Thermal"));
}

TEST_F(TofdSetupPage, HotKeySevenGoesRoundAndKeepsTheStep)
{
    start<Inspector>();
    open(form);
    EXPECT_EQ(active(), QStringLiteral("CmdDirection")) << "the first paint";
    choose(2);
    for (int i = 0; i < 14; ++i) {
        pressKey(7);
        // Checked after every press, since the round must not change the chosen step on its way;
        // the message tells which press did.
        EXPECT_EQ(form.setupStep(), 2) << i;
    }
    EXPECT_EQ(active(), QStringLiteral("CmdDirection"));
    EXPECT_TRUE(form.Option3->Value());
    // Enter on the direction button toggles it.
    form.Command2_Click();
    EXPECT_EQ(form.direction(), -1);
}

TEST_F(TofdSetupPage, TheStepSizeIsKeptUnderTheModulesKey)
{
    start<Inspector>();
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, stepsKey);
    open(form);
    EXPECT_EQ(form.setupStep(), 1) << "no key: medium";
    form.Unload();
    // Makes sure the key exists but lacks its value. That case has its own result, coarse, where a
    // missing key gives medium.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, stepsKey).deleteValue(u"Steps");
    open(form);
    EXPECT_EQ(form.setupStep(), 0) << "a key without the value: coarse";
    choose(2);
    form.Unload();
    // The chosen step 2 is kept as four bytes with the low byte first. A missing value reads as an
    // empty array and fails the comparison.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, stepsKey).readBytes(u"Steps").value_or(QByteArray()),
              QByteArray::fromHex("02000000"));
}

} // namespace
} // namespace pesko06
