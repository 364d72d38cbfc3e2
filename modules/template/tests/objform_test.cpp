// The object and inspection-data pages in a running wizard: their windows,
// captions and box places, the page conventions (hot keys through the
// deferral timer, Escape, Enter, the focus cycle, the on-screen keyboard)
// and their texts across Back, Next, Exit and the next run.
#include "wizard_fixture.h"

#include "inspdataform.h"
#include "objform.h"

#include <forms/screen.h>
#include <system/codepage.h>
#include <vb/date.h>
#include <vb/format.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace tmpl::test {
namespace {

// Drives the object page and the inspection data page through a live wizard, finding each control
// by name on whichever page is current. The same name therefore means another control after a
// step: CmdButton1 is Exit on the first page and Back on the second. A test calls start() first,
// moves on through the notifier, a button or a key, and checks the result on the page then current
// or in spies on the notifier's signals. Deferred actions need the test clock moved on by hand,
// and a second run in one test needs closeWizard() before the next start().
class EntryPages : public WizardTest {
protected:
    // The name has to exist on the current page, since the result is dereferenced. To check that a
    // control is absent, ask controlNamed directly, as the test for a missing Back button does.
    forms::Control& control(const QString& name)
    {
        forms::Control* c = page().controlNamed(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return *c;
    }
    // The size the page was given, in twips (the window's own frame comes
    // on top of it once it is shown).
    static QSize clientSize(WizardPage& p)
    {
        // geometry() leaves the window frame out, and a pixel counts as 15 twips: 631 by 397
        // pixels give 9465 by 5955.
        const QRect g = p.window()->geometry();
        return QSize(g.width() * 15, g.height() * 15);
    }
    // Read as a Qt property, so it works without casting to a control class; a control with no
    // such property gives an empty string.
    QString caption(const QString& name) { return control(name).property("Caption").toString(); }
    // What the box shows, and its character set.
    QString shown(const QString& box) { return qobject_cast<forms::TextBox*>(&control(box))->Text(); }
    int16_t charset(const QString& box)
    {
        const vb::Variant font = com::invoke(&control(box), u"Font", com::CallKind::Get);
        return vb::CInt(com::invoke(font, u"Charset", com::CallKind::Get));
    }
    // The operator types a text into a box (with the keyboard layout of that
    // character set).
    void type(const QString& box, const QString& text, int16_t cs = 0)
    {
        // The character set goes in before any key is typed, so the keys are taken in that script.
        // The default of 0 is written too, so typing without a third argument resets a box that
        // held another set.
        const vb::Variant font = com::invoke(&control(box), u"Font", com::CallKind::Get);
        const vb::Variant args[] = {cs};
        com::invoke(font, u"Charset", com::CallKind::Let, args);
        // Emptied first, so that the box ends up with the typed text alone and not with an
        // addition to what it held.
        qobject_cast<forms::TextBox*>(&control(box))->setText(QString());
        // The keys are sent to the page, not to a box, so the focus decides where they land.
        control(box).SetFocus();
        forms::test::typeText(page(), text);
    }
    QString focused()
    {
        forms::Control* c = page().ActiveControl();
        // With no active control the name is empty, so a comparison fails cleanly instead of
        // dereferencing null.
        return c ? c->Name() : QString();
    }
    void toInspData()
    {
        // Asks the notifier for the step directly, so tests that only need the second page don't
        // depend on the Next button or its hot key.
        back().notifier()->DoNextStep();
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);
    }
    QStringList stepEvents(QSignalSpy& next, QSignalSpy& backs, QSignalSpy& exits)
    {
        // Events are grouped by kind, next before back before exit, and not in the order they
        // came. The spies are not cleared, so the list holds everything since they were made.
        QStringList out;
        for (int i = 0; i < next.count(); ++i)
            out << QStringLiteral("next");
        for (int i = 0; i < backs.count(); ++i)
            out << QStringLiteral("back");
        for (int i = 0; i < exits.count(); ++i)
            out << QStringLiteral("exit");
        return out;
    }
};

// Expected position and size of a control, in twips relative to its page.
struct Place {
    const char* name;
    double left, top, width, height;
};

// Checks both pages in turn within one run. Each block fetches page() afresh, because the step
// between them changes the current page.
TEST_F(EntryPages, WindowsCaptionsAndPlaces)
{
    start();
    ASSERT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    {
        SCOPED_TRACE("ObjForm");
        WizardPage& p = page();
        EXPECT_EQ(p.Caption(), QStringLiteral("Describe the Object Under Test..."));
        EXPECT_EQ(clientSize(p), QSize(9465, 5955));
        EXPECT_FALSE(p.Moveable());
        EXPECT_FALSE(p.ControlBox());
        EXPECT_FALSE(p.ShowInTaskbar());
        EXPECT_EQ(p.BackColor(), kPageBack);
        // The tolerance of 60 twips is four pixels, which leaves room for rounding and for the
        // window frame.
        EXPECT_NEAR(p.Left(), (forms::Screen.Width() - p.Width()) / 2, 60) << "centred";
        EXPECT_NEAR(p.Top(), (forms::Screen.Height() - p.Height()) / 2, 60);
        EXPECT_EQ(caption(QStringLiteral("CmdButton1")), QStringLiteral("Exit [4]"));
        EXPECT_EQ(caption(QStringLiteral("CmdButton2")), QStringLiteral("Next >"));
        EXPECT_EQ(p.controlNamed(QStringLiteral("CmdButton3")), nullptr) << "no Back on the first page";
        EXPECT_EQ(qobject_cast<forms::Label*>(&control(QStringLiteral("Label7")))->Caption(),
                  QStringLiteral("Welding Method:"));
        EXPECT_EQ(qobject_cast<forms::Label*>(&control(QStringLiteral("Label11")))->Caption(),
                  QStringLiteral("Surface condition:"));
        for (const Place& pl : {Place{"EditBox1", 165, 255, 2700, 330}, Place{"EditBox6", 165, 3060, 2700, 330},
                                Place{"EditBox7", 3195, 255, 2700, 330}, Place{"EditBox12", 3195, 3060, 2700, 330},
                                Place{"EditBox13", 6165, 270, 3060, 3105}, Place{"CmdButton1", 180, 5340, 1230, 525},
                                Place{"CmdButton2", 8010, 4320, 1230, 525}, Place{"Hollin1", 1725, 3465, 6015, 2370}}) {
            forms::Control& c = control(QString::fromLatin1(pl.name));
            // Compared without a tolerance: every figure in the table is a multiple of 15, so it
            // falls on whole pixels. A box of 2700 by 330 twips is 180 by 22 pixels.
            EXPECT_EQ(QRectF(c.Left(), c.Top(), c.Width(), c.Height()), QRectF(pl.left, pl.top, pl.width, pl.height))
                << pl.name;
        }
        // The key buttons are out of sight, left of the page.
        for (const char* name : {"Command1", "Command2"}) {
            forms::Control& c = control(QString::fromLatin1(name));
            // The offset of 100 twips is no whole number of pixels, so one pixel of rounding is
            // allowed.
            EXPECT_NEAR(c.Left(), -(c.Width() + 100), 15) << name;
        }
    }
    toInspData();
    {
        SCOPED_TRACE("InspDataForm");
        WizardPage& p = page();
        EXPECT_EQ(p.Caption(), QStringLiteral("Inspection Data"));
        // One pixel smaller each way than the object page: 630 by 396 pixels.
        EXPECT_EQ(clientSize(p), QSize(9450, 5940));
        EXPECT_TRUE(p.Moveable());
        // The button names are dealt out differently here: CmdButton1 is Back and Exit has moved
        // to CmdButton3.
        EXPECT_EQ(caption(QStringLiteral("CmdButton1")), QStringLiteral("< Back [ESC]"));
        EXPECT_EQ(caption(QStringLiteral("CmdButton2")), QStringLiteral("Next >"));
        EXPECT_EQ(caption(QStringLiteral("CmdButton3")), QStringLiteral("Exit [4]"));
        EXPECT_EQ(qobject_cast<forms::Label*>(&control(QStringLiteral("Label13")))->Caption(),
                  QStringLiteral("Scope of the Test:"));
        for (const Place& pl : {Place{"EditBox1", 1860, 315, 2700, 330}, Place{"EditBox4", 4890, 315, 2700, 330},
                                Place{"EditBox6", 4890, 1440, 2700, 330}, Place{"EditBox7", 1860, 2025, 5745, 1425},
                                Place{"CmdButton3", 195, 5325, 1440, 525}, Place{"Hollin1", 1725, 3465, 6015, 2370}}) {
            forms::Control& c = control(QString::fromLatin1(pl.name));
            EXPECT_EQ(QRectF(c.Left(), c.Top(), c.Width(), c.Height()), QRectF(pl.left, pl.top, pl.width, pl.height))
                << pl.name;
        }
    }
}

// Hot keys 4 and 8 act 100 ms later, exactly as Exit and Next; the last key
// before the tick wins.
TEST_F(EntryPages, HotKeysFourAndEightGoThroughTheDeferralTimer)
{
    // One run of the wizard: the page to stand on, the keys pressed in a row, the step events
    // expected, and the key the page still holds afterwards.
    struct Case {
        bool inspData;
        std::vector<int16_t> keys;
        QStringList events;
        int16_t pending;
    };
    // Keys 4 then 8 give one Next and leave 8 pending; 8 then 4 give one Exit and leave 4. Keys 3
    // and 12 raise no step and leave the pending key at 0.
    for (const Case& c : {Case{false, {4}, {"exit"}, 4}, Case{false, {8}, {"next"}, 8}, Case{false, {4, 8}, {"next"}, 8},
                          Case{false, {8, 4}, {"exit"}, 4}, Case{true, {4}, {"exit"}, 4}, Case{true, {8}, {"next"}, 8},
                          Case{true, {3, 12}, {}, 0}}) {
        // Each case expects a count of exactly one, so an end counted in an earlier case must not
        // carry over.
        host.ended = 0;
        SCOPED_TRACE(QStringLiteral("%1, keys %2").arg(c.inspData ? "InspDataForm" : "ObjForm").arg(c.keys.size()).toStdString());
        start();
        if (c.inspData)
            toInspData();
        // Held from before the keys, because after the step currentForm() is no longer the page
        // that took them, and its pending key is read below.
        WizardPage* p = back().currentForm();
        // The spies are made after toInspData(), or its own Next would be counted among the
        // events.
        QSignalSpy next(back().notifier().get(), &MyNotifier::NextStep);
        QSignalSpy backs(back().notifier().get(), &MyNotifier::BackStep);
        QSignalSpy exits(back().notifier().get(), &MyNotifier::ExitApp);
        for (int16_t k : c.keys)
            hotKeys->Press(k);
        // The clock stands still between the presses, so 99 ms is just short of the tick and 1 ms
        // more reaches it.
        forms::test::advance(99);
        EXPECT_TRUE(stepEvents(next, backs, exits).isEmpty()) << "nothing before the tick";
        forms::test::advance(1);
        EXPECT_EQ(stepEvents(next, backs, exits), c.events);
        EXPECT_EQ(p->pendingKey(), c.pending) << "the key is kept";
        // Three more intervals pass, so a timer left running would add events to the list.
        forms::test::advance(300);
        EXPECT_EQ(stepEvents(next, backs, exits), c.events) << "one tick only";
        if (c.events == QStringList{QStringLiteral("exit")}) {
            EXPECT_EQ(host.ended, 1) << "hot key 4 ends the module as Exit does";
        }
        closeWizard();
    }
}

// Follows one run from the object page to the inspection data, back again and out, with the same
// spies throughout.
TEST_F(EntryPages, EscapeAndEnter)
{
    start();
    QSignalSpy next(back().notifier().get(), &MyNotifier::NextStep);
    QSignalSpy backs(back().notifier().get(), &MyNotifier::BackStep);
    QSignalSpy exits(back().notifier().get(), &MyNotifier::ExitApp);

    // Enter in a text box does nothing; on a focused button it presses it.
    control(QStringLiteral("EditBox3")).SetFocus();
    // The focus is in a text box, so Enter must not reach the Next button.
    forms::test::pressKey(page(), forms::vbKeyReturn);
    EXPECT_TRUE(stepEvents(next, backs, exits).isEmpty());
    control(QStringLiteral("CmdButton2")).SetFocus();
    forms::test::pressKey(page(), forms::vbKeyReturn);
    EXPECT_EQ(stepEvents(next, backs, exits), QStringList{QStringLiteral("next")});
    ASSERT_NE(qobject_cast<InspDataForm*>(back().currentForm()), nullptr);

    // Escape goes back on the inspection data, and leaves on the first page.
    control(QStringLiteral("EditBox2")).SetFocus();
    forms::test::pressKey(page(), forms::vbKeyEscape);
    // Counted by its own signal, because the Next from the Enter check is still in the spies and
    // would show up in stepEvents().
    EXPECT_EQ(backs.count(), 1);
    ASSERT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    control(QStringLiteral("EditBox2")).SetFocus();
    forms::test::pressKey(page(), forms::vbKeyEscape);
    EXPECT_EQ(exits.count(), 1);
    // Gives the module time to end after the exit signal before the host's count is read.
    forms::test::advance(20);
    EXPECT_EQ(host.ended, 1);
}

// Checks where hot key 7 sends the focus from given starting points. The order runs through the
// boxes, then the buttons, and wraps to EditBox1.
TEST_F(EntryPages, HotKeySevenMovesAlongTheFocusOrder)
{
    start();
    struct Case {
        const char* from; // "" no focus; "Command1" a control outside the order
        const char* to;
    };
    // Each case sets its own starting focus, so the cases don't depend on one another's outcome.
    auto cycle = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.from);
            if (*c.from)
                control(QString::fromLatin1(c.from)).SetFocus();
            else if (QWidget* w = page().window()->focusWidget())
                w->clearFocus();
            if (!*c.from) {
                ASSERT_EQ(page().ActiveControl(), nullptr);
            }
            // Looked at without moving the clock: unlike keys 4 and 8, this one acts at once.
            hotKeys->Press(hkFocus);
            EXPECT_EQ(focused(), QString::fromLatin1(c.to));
        }
    };
    // From a control outside the order, or from no focus at all, the key leads to the last entry,
    // CmdButton2, and not to the first box.
    cycle({{"EditBox1", "EditBox2"}, {"EditBox12", "EditBox13"}, {"EditBox13", "CmdButton1"},
           {"CmdButton1", "CmdButton2"}, {"CmdButton2", "EditBox1"}, {"Command1", "CmdButton2"}, {"", "CmdButton2"}});
    // Disabled and locked boxes are passed over.
    control(QStringLiteral("EditBox2")).setEnabled(false);
    // One box disabled and the next locked, so the step from EditBox1 has to pass over both kinds
    // to reach EditBox4.
    control(QStringLiteral("EditBox3")).setProperty("Locked", true);
    cycle({{"EditBox1", "EditBox4"}});
    toInspData();
    // The same rules hold here, but the last entry is CmdButton3, so that is where a missing focus
    // leads.
    cycle({{"EditBox7", "CmdButton1"}, {"CmdButton3", "EditBox1"}, {"Command2", "CmdButton3"}, {"", "CmdButton3"}});
}

// The keyboard's TargetWindow shows which box it types into; 0 means none.
TEST_F(EntryPages, AClickInABoxTargetsTheKeyboardAndAButtonDetachesIt)
{
    start();
    forms::Control& keyboard = control(QStringLiteral("Hollin1"));
    // Asks the keyboard anew at each call, so it can be compared after every change of focus.
    auto target = [&] { return vb::CLng(com::invoke(&keyboard, u"TargetWindow", com::CallKind::Get)); };
    forms::Control& box = control(QStringLiteral("EditBox3"));
    forms::test::click(box);
    const int32_t boxWindow = box.property("hWnd").toInt();
    // Without this check, a box with no window would match a detached keyboard, as both would read
    // 0.
    EXPECT_NE(boxWindow, 0);
    EXPECT_EQ(target(), boxWindow);
    // The keyboard types into that box.
    const vb::Variant key[] = {int16_t('Q')};
    com::invoke(&keyboard, u"PressKey", com::CallKind::Method, key);
    // Upper or lower case is left open; only the arrival of the letter matters.
    EXPECT_TRUE(shown(QStringLiteral("EditBox3")).contains(u'q', Qt::CaseInsensitive));
    control(QStringLiteral("CmdButton1")).SetFocus();
    EXPECT_EQ(target(), 0);
    // The button has just detached the keyboard, so a target other than 0 below could come only
    // from this focus.
    control(QStringLiteral("EditBox13")).SetFocus();
    EXPECT_EQ(target(), 0) << "a box's focus alone does not attach the keyboard";
    forms::test::click(control(QStringLiteral("EditBox13")));
    EXPECT_EQ(target(), control(QStringLiteral("EditBox13")).property("hWnd").toInt());
    // Hot key 7 onto a button detaches it.
    hotKeys->Press(hkFocus);
    EXPECT_EQ(focused(), QStringLiteral("CmdButton1"));
    EXPECT_EQ(target(), 0);
}

// What is typed survives Back and Next, is kept for the next run after Exit,
// and comes back in its own script; the date is today's at every start.
TEST_F(EntryPages, TextsAcrossStepsAndRuns)
{
    start();
    const QString today = vb::Format(vb::Variant(vb::Today()), u"d-mmm-yyyy");
    EXPECT_EQ(shown(QStringLiteral("EditBox2")), today);
    type(QStringLiteral("EditBox1"), QStringLiteral("Job-17"));
    type(QStringLiteral("EditBox2"), QStringLiteral("1-Jan-2001"));
    // The Cyrillic name needs character set 204; the other boxes are typed with 0, so the set has
    // to be kept with its text.
    type(QStringLiteral("EditBox12"), QStringLiteral("Петров"), 204);
    EXPECT_EQ(shown(QStringLiteral("EditBox12")), QStringLiteral("Петров"));
    toInspData();
    type(QStringLiteral("EditBox7"), QStringLiteral("Full volume"));
    // Stepping back shows the object page anew, so its texts must have been stored when it was
    // left.
    back().notifier()->DoBackStep();
    EXPECT_EQ(shown(QStringLiteral("EditBox1")), QStringLiteral("Job-17"));
    EXPECT_EQ(shown(QStringLiteral("EditBox2")), QStringLiteral("1-Jan-2001"));
    EXPECT_EQ(shown(QStringLiteral("EditBox12")), QStringLiteral("Петров"));
    EXPECT_EQ(charset(QStringLiteral("EditBox12")), 204);
    // The character set chosen in the box has also reached the Inspector's parameters.
    EXPECT_EQ(inspector->InspectorParam()->TextCharset(), 204);
    toInspData();
    EXPECT_EQ(shown(QStringLiteral("EditBox7")), QStringLiteral("Full volume"));
    // Typed just before Exit with no step between, so Exit itself has to store it.
    type(QStringLiteral("EditBox3"), QStringLiteral("Rev. 2"));
    // Exit from the inspection data: both pages' texts are kept.
    page().runClick(QStringLiteral("CmdButton3"));
    forms::test::advance(20);
    ASSERT_EQ(host.ended, 1);
    closeWizard();

    // The second run starts from what the first one stored; nothing is typed before the checks.
    start();
    EXPECT_EQ(shown(QStringLiteral("EditBox1")), QStringLiteral("Job-17"));
    EXPECT_EQ(shown(QStringLiteral("EditBox2")), today) << "a typed date holds for its run only";
    EXPECT_EQ(shown(QStringLiteral("EditBox12")), QStringLiteral("Петров"));
    EXPECT_EQ(charset(QStringLiteral("EditBox12")), 204);
    toInspData();
    EXPECT_EQ(shown(QStringLiteral("EditBox7")), QStringLiteral("Full volume"));
    EXPECT_EQ(shown(QStringLiteral("EditBox3")), QStringLiteral("Rev. 2"));
}


// The next run offers the last Job No: typed over as the page comes, or
// after the focus cycle reaches it, it is replaced; a click into a box puts
// the cursor there instead.
TEST_F(EntryPages, AnOfferedTextIsReplacedByTyping)
{
    start();
    // The first run only leaves texts behind for the second to offer.
    type(QStringLiteral("EditBox1"), QStringLiteral("WX-T1"));
    type(QStringLiteral("EditBox3"), QStringLiteral("Pipe"));
    // On the object page CmdButton1 is Exit, which stores the texts.
    page().runClick(QStringLiteral("CmdButton1"));
    forms::test::advance(20);
    closeWizard();

    start();
    ASSERT_EQ(shown(QStringLiteral("EditBox1")), QStringLiteral("WX-T1"));
    control(QStringLiteral("EditBox1")).SetFocus();
    // Uses typeText and not type(), which would empty the box itself. Were the offered text not
    // selected, the new one would be added to WX-T1 instead of replacing it.
    forms::test::typeText(page(), QStringLiteral("WX-T2"));
    EXPECT_EQ(shown(QStringLiteral("EditBox1")), QStringLiteral("WX-T2")) << "on the first focus";
    // Puts the focus one place before EditBox3, so that the hot key brings it there.
    control(QStringLiteral("EditBox2")).SetFocus();
    ASSERT_EQ(focused(), QStringLiteral("EditBox2"));
    hotKeys->Press(hkFocus);
    ASSERT_EQ(focused(), QStringLiteral("EditBox3"));
    forms::test::typeText(page(), QStringLiteral("Vessel"));
    EXPECT_EQ(shown(QStringLiteral("EditBox3")), QStringLiteral("Vessel")) << "by the focus cycle";
    control(QStringLiteral("EditBox1")).SetFocus();
    // The focus was moved to EditBox1 first, so it is the click that brings it here. The box still
    // holds Vessel, so a selection length of 0 shows that the click selected nothing.
    QTest::mouseClick(control(QStringLiteral("EditBox3")).widget(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(focused(), QStringLiteral("EditBox3"));
    EXPECT_EQ(qobject_cast<forms::TextBox*>(&control(QStringLiteral("EditBox3")))->SelLength(), 0) << "after a click";
}

} // namespace
} // namespace tmpl::test
