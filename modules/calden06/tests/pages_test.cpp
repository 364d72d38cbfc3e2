// The expert's object, inspection-data and probe pages: buttons that act on
// the timer's tick, the keyboard detached on every way away from the
// inspection data, the focus cycle of hot key 7, the expert captions, and
// the probe page's spinners, damaged probe files and step choice.
#include "pagefixture.h"
#include "probefixture.h"
#include "probeform_calden.h"
#include "textpages_calden.h"

#include <forms/testing.h>
#include <registry/key.h>

namespace calden06 {
namespace {

using tmpl::hkExit;
using tmpl::hkFocus;
using tmpl::hkNext;

// The recorded events join the step's name and the keyboard target, such as "next 0", so one
// string comparison checks both the step taken and the state of the keyboard when it was
// requested.
class ExpertEntryPages : public tmpl::test::PageFixture {
protected:
    // Each step request notes the keyboard's target at that moment, then unloads the page.
    ExpertEntryPages()
    {
        // Drops the connections already made to the notifier, so that only the handlers below
        // answer a step request.
        notifier->disconnect();
        // The target is read before Unload(), because the tests are about its value at the moment
        // of the request; -1 stands for no page. Each handler holds its own copy of this lambda,
        // since the local one ends with the constructor.
        auto note = [this](const char* what) {
            events << QStringLiteral("%1 %2").arg(QString::fromLatin1(what)).arg(page ? page->keyboardTarget() : -1);
            if (page)
                page->Unload();
        };
        QObject::connect(notifier.get(), &tmpl::MyNotifier::NextStep, [note] { note("next"); });
        QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, [note] { note("back"); });
        QObject::connect(notifier.get(), &tmpl::MyNotifier::ExitApp, [note] { note("exit"); });
    }
    // The result of the lookup is dereferenced unchecked, so a page must be open and the name must
    // exist on it.
    forms::Control& control(const char* name) { return *page->controlNamed(QString::fromLatin1(name)); }
    QString focused() const
    {
        forms::Control* c = page->ActiveControl();
        return c ? c->Name() : QString();
    }
    // The keyboard pointed at a box, as a click in it does.
    void targetABox(const char* box) { forms::test::click(control(box)); }

    QStringList events;
};

TEST_F(ExpertEntryPages, ObjectPageButtonsActOnTheTick)
{
    start();
    ObjForm form;
    struct Case {
        std::vector<const char*> presses; // buttons, or "Esc"
        const char* done;
    };
    // When two buttons are pressed before the tick, the later one decides: Next followed by Exit
    // must give a single "exit".
    for (const Case& c : {Case{{"CmdButton2"}, "next"}, Case{{"CmdButton2", "CmdButton1"}, "exit"},
                          Case{{"Esc"}, "exit"}}) {
        SCOPED_TRACE(c.done);
        events.clear();
        open(form);
        EXPECT_EQ(get("CmdButton1", "Caption").toString(), QStringLiteral("Exit [4]"));
        for (const char* p : c.presses) {
            if (QByteArray(p) == "Esc")
                forms::test::pressKey(form, forms::vbKeyEscape);
            else
                ASSERT_TRUE(form.runClick(QString::fromLatin1(p)));
            // Two presses take 80 ms in all, still before the tick. The further 70 ms below bring
            // even a single press to 110 ms, which is past it.
            forms::test::advance(40);
        }
        EXPECT_TRUE(events.isEmpty()) << "nothing before the tick";
        forms::test::advance(70);
        ASSERT_EQ(events.size(), 1);
        EXPECT_TRUE(events[0].startsWith(QString::fromLatin1(c.done))) << events[0].toStdString();
        EXPECT_FALSE(form.isLoaded());
    }
}

TEST_F(ExpertEntryPages, EveryWayAwayFromTheInspectionDataDetachesTheKeyboardFirst)
{
    start();
    InspDataForm form;
    struct Case {
        const char* press; // a button, "Esc" or a hot key
        int16_t key;
        const char* done;
        bool atOnce;
    };
    // Esc is the one way that acts at once; the buttons and hot keys wait for the tick. A nonzero
    // key selects the hot key branch, and the press text is then unused.
    for (const Case& c : {Case{"CmdButton2", 0, "next 0", false}, Case{"CmdButton1", 0, "back 0", false},
                          Case{"CmdButton3", 0, "exit 0", false}, Case{"Esc", 0, "back 0", true},
                          Case{"", hkNext, "next 0", false}, Case{"", hkExit, "exit 0", false}}) {
        SCOPED_TRACE(c.done);
        events.clear();
        open(form);
        targetABox("EditBox3");
        // Without this check a final 0 would prove nothing, as the keyboard might never have been
        // attached.
        ASSERT_NE(form.keyboardTarget(), 0);
        if (c.key)
            pressKey(c.key);
        else if (QByteArray(c.press) == "Esc")
            forms::test::pressKey(form, forms::vbKeyEscape);
        else
            ASSERT_TRUE(form.runClick(QString::fromLatin1(c.press)));
        EXPECT_EQ(events.size(), c.atOnce ? 1 : 0);
        forms::test::advance(110);
        // Comparing the whole list also catches a second request, for instance an Esc that acted
        // at once and again on the tick.
        EXPECT_EQ(events, QStringList{QString::fromLatin1(c.done)});
    }
    open(form);
    EXPECT_EQ(get("CmdButton1", "Caption").toString(), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(get("CmdButton3", "Caption").toString(), QStringLiteral("Exit [4]"));
}

TEST_F(ExpertEntryPages, HotKeySevenCyclesAndLeadsFromOutsideToNext)
{
    start();
    // Each pair is tested from a fresh SetFocus, so the pairs need not follow one another.
    // Command1 lies outside the cycle and leads to CmdButton2, while the last stop of each page
    // leads back to EditBox1.
    auto cycle = [&](std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [from, to] : cases) {
            SCOPED_TRACE(from);
            control(from).SetFocus();
            pressKey(hkFocus);
            EXPECT_EQ(focused(), QString::fromLatin1(to));
        }
    };
    InspDataForm inspData;
    open(inspData);
    cycle({{"EditBox6", "EditBox7"}, {"EditBox7", "CmdButton1"}, {"CmdButton1", "CmdButton2"},
           {"CmdButton3", "EditBox1"}, {"Command1", "CmdButton2"}});
    inspData.Unload();
    ObjForm object;
    open(object);
    cycle({{"EditBox13", "CmdButton1"}, {"CmdButton2", "EditBox1"}, {"Command1", "CmdButton2"}});
}

using ExpertProbePage = tmpl::test::ProbeFixture<ProbeForm>;

TEST_F(ExpertProbePage, SpinnersChangeOnlyThePagesValuesUntilNextSaves)
{
    // The first number is the stored start and the second the value expected after one step. The
    // delay going from 4.4 to 4.39 shows a step of 0.01; the other rows land on the round values
    // 25, 75, 50 and 0.
    const SpinCase ends[] = {
        {"ProbeDelay", 24.95f, 0, &tmpl::ProbeForm::ISpin1_ValueUp, 25, delayOf},
        {"ProbeDelay", 4.4f, 2, &tmpl::ProbeForm::ISpin1_ValueDown, 4.39f, delayOf},
        {"ProbeAngle", 72, 0, &tmpl::ProbeForm::ISpin2_ValueUp, 75, angleOf},
        {"ProbeAngle", 27, 1, &tmpl::ProbeForm::ISpin2_ValueDown, 25, angleOf},
        {"ProbeXValue", 45, 0, &tmpl::ProbeForm::ISpin3_ValueUp, 50, xValueOf},
        {"ProbeXValue", 3, 1, &tmpl::ProbeForm::ISpin3_ValueDown, 0, xValueOf},
    };
    start();
    for (const SpinCase& c : ends) {
        // Stored before reopen(), because the page takes its start value from the parameter when
        // it opens. The same parameter must still hold that value after the step.
        param(c.param).setValue(vb::Variant(c.start));
        reopen();
        step(c);
        EXPECT_EQ(c.value(form), c.expected) << c.param << " from " << c.start;
        EXPECT_EQ(vb::CSng(param(c.param).Value()), c.start) << "the parameter waits for the save";
    }
    EXPECT_EQ(get("CmdButton1", "Caption").toString(), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(get("CmdButton3", "Caption").toString(), QStringLiteral("Exit [4]"));

    set("ProbeName", vb::Variant(QStringLiteral("MWB45")));
    reopen();
    // The page's angle is changed and read back first, so the check after Next compares the saved
    // parameter with what the page showed.
    form.ISpin2_ValueUp();
    const int16_t shown = form.angle();
    form.CmdButton2_Click();
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(param("ProbeAngle").integer(), shown);
}

TEST_F(ExpertProbePage, DamagedOrMissingProbeFilesKeepThePagesValues)
{
    // The arguments are name, delay, X value and angle. HUGE has only its angle out of range and
    // WIDE only its X value; their other values are usable, so keeping ALPHA's 1.5, 30 and 60
    // shows that a damaged file is not taken over in part.
    storeProbe("ALPHA", 1.5f, 30, 60);
    storeProbe("HUGE", 2.5f, 12, 1e9f);
    storeProbe("WIDE", 2.5f, -1e9f, 45);
    start();
    set("ProbeName", vb::Variant(QStringLiteral("GAMMA"))); // not listed: the first entry is read
    open(form);
    ASSERT_EQ(form.Combo1->List(form.Combo1->ListIndex()), QStringLiteral("ALPHA"));
    EXPECT_EQ(form.xValue(), 30.0f) << "a stored X of 30 stays 30";
    for (const char* name : {"HUGE", "WIDE", "MISSING"}) {
        SCOPED_TRACE(name);
        const size_t shownBefore = boxes().shown().size();
        // The answer is queued before the entry is chosen, because the message box comes up during
        // the selection.
        boxes().answer(forms::vbOK);
        if (QByteArray(name) == "MISSING") {
            form.Combo1->AddItem(QStringLiteral("MISSING"));
        }
        // Clearing the selection first makes the choice below a real change. It must bring up no
        // box of its own, as exactly one is expected.
        form.Combo1->setListIndex(-1);
        for (int i = 0; i < form.Combo1->ListCount(); ++i)
            if (form.Combo1->List(i) == QString::fromLatin1(name))
                form.Combo1->setListIndex(i);
        EXPECT_EQ(boxes().shown().size(), shownBefore + 1);
        EXPECT_EQ(lastBox(), QStringLiteral("The Probe File is missing or corrupted!"));
        EXPECT_EQ(form.angle(), 60);
        EXPECT_EQ(form.xValue(), 30.0f);
        EXPECT_EQ(form.delay(), 1.5f);
    }
    EXPECT_TRUE(form.isLoaded()) << "the module goes on";
}

TEST_F(ExpertProbePage, TheStepChoiceLivesUnderTheModulesKey)
{
    const QString key = QStringLiteral("Software\\Sorvik2006\\Expert\\ProbeForm");
    start();
    open(form);
    form.Option3->setValue(true);
    // Next is never pressed here: the step choice has to reach the registry without it, unlike the
    // probe values.
    form.Unload();
    // The value is four bytes with the lowest first, so Option3 is stored as 2. A missing value
    // reads as an empty array and fails the comparison.
    QByteArray two(4, 0);
    two[0] = 2;
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, key).readBytes(u"Steps").value_or(QByteArray()), two);
}

} // namespace
} // namespace calden06
