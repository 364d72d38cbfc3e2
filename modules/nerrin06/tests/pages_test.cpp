// The floor-map wizard's pages on the simulated boards with the real position control and hot keys: the set-up
// page's base and step size, the comments pages, the location monitor's microphones and zero line, and the swivel
// monitor's band.
#include "comments_nerrin.h"
#include "locationform_nerrin.h"
#include "module_nerrin.h"
#include "monitorfixture.h"
#include "nerrin.h"
#include "setupform_nerrin.h"
#include "sviwform_nerrin.h"

#include <latebound.h>
#include <stepchoice.h>

#include <forms/controls.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <com/dispatch.h>

namespace nerrin06 {
namespace {

using tmpl::getProperty;
using tmpl::letProperty;

// The Inspector is started once and then kept, so a page opened later in the same test sees what
// an earlier one stored. Tests that need a fresh start or another unit reset inspector and owned
// themselves.
class FloorMapPages : public tmpl::test::MonitorFixture {
protected:
    template <class P>
    P& openPage(const char* unit = "mm", std::function<void(tmpl::Inspector&)> before = {})
    {
        // The unit counts only when a new Inspector is started; with one already there, the
        // argument has no effect.
        if (!inspector)
            start<Inspector>(unit);
        // The callback runs before the page opens, so the page meets these values when it
        // attaches.
        if (before)
            before(*inspector);
        auto* p = new P(nerrinModule());
        // Taking over the new page destroys the previous one, so a reference returned by an
        // earlier openPage is dead from here on.
        owned.reset(p);
        open(*p);
        return *p;
    }
    // Gives an empty string when no control has the focus, so a failed comparison shows up as text
    // and not as a crash.
    QString focused() const
    {
        forms::Control* c = page->ActiveControl();
        return c ? c->Name() : QString();
    }
    void setStored(float base)
    {
        inspector->Base()->setValue(base);
    }

    // As a member of the derived class the page is destroyed before the base fixture's members,
    // among them the Inspector it is attached to.
    std::unique_ptr<tmpl::WizardPage> owned;
};

// ---- the set-up page

TEST_F(FloorMapPages, TheStoredBaseIsBroughtIntoTheUnitsRangeAndRounded)
{
    struct Case {
        const char* unit;
        float stored, kept, shown;
        const char* text;
    };
    // A stored base is brought into 220 to 480 mm or 9 to 19 in: 500 becomes 480 and 4 in becomes
    // 9. Inside the range the parameter keeps its fraction and just the shown value is rounded.
    // The halves used here go down, 300.5 to 300 and 9.125 to 9.12.
    for (const Case& c : {Case{"mm", 500, 480, 480, "480 mm"}, Case{"mm", 150, 220, 220, "220 mm"},
                          Case{"mm", 300.5f, 300.5f, 300, "300 mm"}, Case{"in", 25, 19, 19, "19 in"},
                          Case{"in", 4, 9, 9, "9 in"}, Case{"in", 9.125f, 9.125f, 9.12f, "9.12 in"}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.unit).arg(c.stored).toStdString());
        // openPage would otherwise reuse the Inspector of the previous case together with its
        // unit.
        inspector.reset();
        owned.reset();
        auto& setup = openPage<SetupForm>(c.unit, [&](tmpl::Inspector& i) { i.Base()->setValue(c.stored); });
        EXPECT_EQ(inspector->Base()->single(), c.kept) << "written back at once";
        EXPECT_EQ(setup.base(), c.shown);
        setup.pctBaseVal->Refresh();
        EXPECT_EQ(text(*setup.pctBaseVal), QString::fromLatin1(c.text));
        setup.Unload();
    }
}

TEST_F(FloorMapPages, TheBaseStepsInTheChosenSizeAndStopsAtTheLimits)
{
    auto& setup = openPage<SetupForm>("mm", [](tmpl::Inspector& i) { i.Base()->setValue(480.0f); });
    setup.Option1->setValue(true);
    std::vector<float> seen;
    // Option1 steps by 100. From 480 the fourth step would give 80 and is held at 100, where the
    // fifth stays. This limit for stepping is lower than the 220 mm applied to a stored value on
    // opening.
    for (int i = 0; i < 5; ++i) {
        setup.ISpin2_ValueDown();
        seen.push_back(setup.base());
    }
    EXPECT_EQ(seen, (std::vector<float>{380, 280, 180, 100, 100}));
    EXPECT_EQ(focused(), QStringLiteral("pctBaseVal")) << "a step focuses the value";
    // Option3 steps by 2, so one press of the arrow key takes 100 to 102. The key acts because the
    // spinner left the focus on the value box.
    setup.Option3->setValue(true);
    forms::test::pressKey(setup, 38); // up arrow in the value box
    EXPECT_EQ(setup.base(), 102.0f);
    setup.Option2->setValue(true);
    // Option2 steps by 10. From 102 the 37th step reaches 472 and the 38th would pass 480, so the
    // remaining steps stay at the limit.
    for (int i = 0; i < 40; ++i)
        setup.ISpin2_ValueUp();
    EXPECT_EQ(setup.base(), 480.0f);
    // One step back from the limit makes the value on the way out, 470, differ from the 480 the
    // page was opened with.
    setup.ISpin2_ValueDown();
    press("CmdButton2");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Next"));
    EXPECT_EQ(inspector->Base()->single(), 470.0f) << "the page's value on the way out";
    // The step size is remembered as an index, and 1 is the one that belongs to Option2.
    EXPECT_EQ(tmpl::LoadStepChoice(QStringLiteral("Nerrin"), QStringLiteral("SetupForm")), 1);
}

TEST_F(FloorMapPages, TheSetUpPagesKeysAndItsStoredStep)
{
    // The four bytes hold the number 7, low byte first, although the page has just three step
    // sizes. Such a value must still leave one of the options selected.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin\\SetupForm")
        .writeBytes(u"Steps", QByteArray("\x07\x00\x00\x00", 4));
    auto& setup = openPage<SetupForm>();
    EXPECT_EQ(setup.setupStep(), 1) << "Steps 7 selects medium";
    EXPECT_TRUE(setup.Option2->Value());

    setup.controlNamed(QStringLiteral("CmdButton1"))->TrySetFocus();
    QStringList visited;
    // Eight presses lead once round the page and back to the button where the walk began, so both
    // the order and the wrap are checked.
    for (int i = 0; i < 8; ++i) {
        hotKey(7);
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList{"pctBaseVal", "CmdButton4", "Option1", "Option2", "Option3", "CmdButton3",
                                    "CmdButton2", "CmdButton1"}));
    // The walk gave the focus to Option1 and Option3 as well; focus alone must not select an
    // option.
    EXPECT_EQ(setup.setupStep(), 1) << "walking through the group keeps the step";

    hotKey(8);
    // A hot key acts 100 ms later and not inside its own event: after 99 ms nothing has happened,
    // one more millisecond brings the step.
    forms::test::advance(99);
    EXPECT_TRUE(steps.empty());
    forms::test::advance(1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Next"));

    // Key 0 stands for no hot key at all; that round clicks Command1 instead, which leads back.
    for (auto [key, what] : {std::pair{int16_t(4), "Exit"}, std::pair{int16_t(0), "Back"}}) {
        steps.clear();
        auto& again = openPage<SetupForm>();
        if (key)
            hotKey(key);
        else
            again.Command1_Click();
        forms::test::advance(100);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].what, QString::fromLatin1(what));
    }
}

TEST_F(FloorMapPages, CommentsOpenModallyOverTheHiddenSetUpPage)
{
    auto& setup = openPage<SetupForm>();
    inspector->Comments()->setValue(QStringLiteral("earlier"));
    int keysWhileOpen = 0;
    // The callback has to be registered before the button is pressed, because the press does not
    // return until the comments page has closed. A pending count of zero afterwards proves that it
    // ran.
    harness.whenModal([&](forms::Form& f) {
        auto& comments = static_cast<frmComments&>(f);
        EXPECT_FALSE(setup.Visible()) << "the page is hidden";
        EXPECT_EQ(vb::CStr(getProperty(comments.EditBox1, u"Text")), QStringLiteral("earlier"));
        letProperty(comments.EditBox1, u"Text", QStringLiteral("tile 4 cracked"));
        hotKey(8); // reaches the comments page only
        // Counted before the 100 ms have passed, so this catches an immediate step. The check for
        // empty steps after the page has closed catches a delayed one.
        keysWhileOpen = int(steps.size());
        // Lets the delayed close of hot key 8 run; this is what ends the modal page.
        forms::test::advance(100);
    });
    press("CmdButton1");
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(keysWhileOpen, 0);
    EXPECT_TRUE(steps.empty()) << "the set-up page did not see hot key 8";
    EXPECT_TRUE(setup.Visible());
    EXPECT_EQ(inspector->Comments()->text(), QStringLiteral("tile 4 cracked"));
    hotKey(4);
    forms::test::advance(100);
    ASSERT_EQ(steps.size(), 1u) << "the page takes its hot keys back";
    EXPECT_EQ(steps[0].what, QStringLiteral("Exit"));
}

// ---- the comments pages

TEST_F(FloorMapPages, EveryWayOutOfTheCommentsPageStoresTheText)
{
    start<Inspector>();
    // The returned function keeps its own copy of the key, since the parameter is gone by the time
    // the table below calls it.
    auto byHotKey = [this](int16_t key) {
        return [this, key](frmComments& c) {
            hotKey(key);
            forms::test::advance(99);
            EXPECT_TRUE(c.isLoaded()) << "not inside the key's event";
            forms::test::advance(1);
            // The object outlives its unloading, so its timer can still be asked. It must have
            // stopped after one tick, or it would fire again on an unloaded page.
            EXPECT_FALSE(c.deferralTimer()->Enabled()) << "one tick";
        };
    };
    struct Way {
        const char* what;
        std::function<void(frmComments&)> close;
        const char* typed;
    };
    // The texts differ from one row to the next, so a way out that stores nothing is caught by the
    // text left over from the row before. The empty one comes last and has to overwrite "eight".
    const Way ways[] = {
        {"Close", [](frmComments& c) { c.runClick(QStringLiteral("CmdButton3")); }, "closed"},
        {"Escape", [](frmComments& c) { c.Command1_Click(); }, "escaped"},
        {"Enter on Close",
         [](frmComments& c) {
             c.controlNamed(QStringLiteral("CmdButton3"))->TrySetFocus();
             c.Command2_Click();
         },
         "entered"},
        {"hot key 4", byHotKey(4), "four"},
        {"hot key 8", byHotKey(8), "eight"},
        {"an empty box", [](frmComments& c) { c.runClick(QStringLiteral("CmdButton3")); }, ""},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        frmComments comments(nerrinModule());
        comments.Load();
        comments.AttachInspector(*inspector);
        comments.Show();
        // The text is typed after the page has attached and been shown, so it replaces whatever
        // was filled in from the Inspector.
        letProperty(comments.EditBox1, u"Text", QString::fromLatin1(w.typed));
        w.close(comments);
        EXPECT_FALSE(comments.isLoaded());
        EXPECT_EQ(inspector->Comments()->text(), QString::fromLatin1(w.typed));
    }

    frmComments comments(nerrinModule());
    comments.Load();
    comments.AttachInspector(*inspector);
    comments.Show();
    EXPECT_EQ(vb::CStr(getProperty(comments.EditBox1, u"Text")), QString()) << "the last text stored";
    comments.controlNamed(QStringLiteral("EditBox1"))->TrySetFocus();
    // The page has two stops for hot key 7, the box and the Close button, and the second press
    // wraps round to the box.
    hotKey(7);
    EXPECT_EQ(comments.ActiveControl()->Name(), QStringLiteral("CmdButton3"));
    hotKey(7);
    EXPECT_EQ(comments.ActiveControl()->Name(), QStringLiteral("EditBox1"));
    comments.Unload();
}

TEST_F(FloorMapPages, TheStoredCommentsViewStoresNothing)
{
    start<Inspector>();
    inspector->Comments()->setValue(QStringLiteral("stored"));
    const QString file = inspector->SaveDir() + QStringLiteral("NRcomments.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), "BLOCK"));
    vb::Array<float> pr(0, 50);
    static_cast<Inspector&>(*inspector).SaveDataFile(file, pr);
    nerrinModule().showPostProcessing = [](tmpl::Reader&) { return true; }; // the file read, no window
    // The comment reaches the Reader through the saved file, so the text in the view below has
    // made the whole trip to disk and back.
    auto reader = com::make<Reader>();
    QString name = file;
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    nerrinModule().usePostProcessingWindow({});

    forms::Form window;
    window.Load();
    // This plain form plays the window behind the view. It starts disabled so that the view's
    // closing can be seen to enable it.
    window.setEnabled(false);
    for (const char* way : {"Exit", "Command1"}) {
        SCOPED_TRACE(way);
        PPfrmComments view(nerrinModule());
        view.Load();
        view.AttachWindow(window);
        view.AttachReader(*reader);
        view.Show();
        EXPECT_EQ(vb::CStr(getProperty(view.EditBox1, u"Text")), QStringLiteral("stored"));
        letProperty(view.EditBox1, u"Text", QStringLiteral("typed over"));
        // Wrapping the name in QByteArray compares the characters; two plain char pointers would
        // be compared by address.
        if (QByteArray(way) == "Exit")
            forms::test::click(*view.controlNamed(QStringLiteral("CmdButton3")));
        else
            static_cast<forms::CommandButton*>(view.controlNamed(QStringLiteral("Command1")))->click();
        EXPECT_FALSE(view.isLoaded());
        EXPECT_TRUE(window.Enabled()) << "the window enabled again";
        EXPECT_EQ(reader->Comments()->text(), QStringLiteral("stored")) << "nothing stored";
        // Disabled again for the next round, whose check would otherwise pass without the view
        // doing anything.
        window.setEnabled(false);
    }
    window.Unload();
}

// ---- the location monitor

TEST_F(FloorMapPages, TheMicrophonesPositionIsTakenAtOnceWithItsPicture)
{
    start<Inspector>();
    // Throws away the port writes made so far, so that the loop below sees just what opening the
    // page wrote.
    takeWrites();
    auto& location = openPage<LocationForm>();
    EXPECT_TRUE((*location.lblMicPos)(0)->Value()) << "MicPosition 1: on the shell";
    const auto onShell = location.Picture4->Picture();
    ASSERT_TRUE(onShell);
    bool coordinateOn = false;
    // The bit with value 4 works the other way round: cleared means the coordinate input is on,
    // set means off. The last write to the port decides.
    for (auto [port, value] : takeWrites())
        if (port == 0x238)
            coordinateOn = (value & 4) == 0;
    EXPECT_TRUE(coordinateOn) << "the coordinate input on at attach";

    (*location.lblMicPos)(1)->setValue(true);
    EXPECT_EQ(inspector->param(u"MicPosition")->integer(), 0) << "stored at once";
    EXPECT_NE(location.Picture4->Picture()->image(), onShell->image());
    EXPECT_EQ(focused(), QStringLiteral("Picture1"));

    press("CmdButton3");
    bool coordinateOff = false;
    // The writes were emptied at the start, so a switched-off input found here was written since
    // the page opened.
    for (auto [port, value] : takeWrites())
        if (port == 0x238)
            coordinateOff = (value & 4) != 0;
    EXPECT_TRUE(coordinateOff) << "off at unload";
}

TEST_F(FloorMapPages, TheCoordinateIsMeasuredFromTheZeroLine)
{
    struct Case {
        const char* unit;
        int16_t micPosition;
        const char* shown;
    };
    // The probe moves from 1200 to 1450, which is 250 mm, or 250 / 25.4 = 9.84 and thus 9.8 in.
    // With the microphones at position 1 the sign is reversed, so the same move reads as negative.
    for (const Case& c : {Case{"mm", 1, "-250 mm"}, Case{"mm", 0, "250 mm"}, Case{"in", 1, "-9.8 in"},
                          Case{"in", 0, "9.8 in"}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.unit).arg(c.micPosition).toStdString());
        inspector.reset();
        owned.reset();
        auto& location =
            openPage<LocationForm>(c.unit, [&](tmpl::Inspector& i) { i.param(u"MicPosition")->setValue(c.micPosition); });
        probe->MoveTo(100, 1200);
        // Simulated time has to pass before the page takes in the new position; without it the
        // zero line would be set from an old reading.
        forms::test::advance(50);
        press("CmdButton1");
        // The position is measured by the simulated boards, so a deviation of up to 1 is accepted.
        EXPECT_NEAR(location.zeroLine(), 1200, 1);
        EXPECT_EQ(focused(), QStringLiteral("CmdButton2"));
        probe->MoveTo(100, 1450);
        forms::test::advance(50);
        EXPECT_EQ(text(*location.Picture1), QString::fromLatin1(c.shown));
        // Named for what it shows: the distance along L; a move across (X) leaves it.
        EXPECT_EQ(location.Label1->Caption(), QStringLiteral("L-coordinate"));
        probe->MoveTo(180, 1450);
        forms::test::advance(50);
        EXPECT_EQ(text(*location.Picture1), QString::fromLatin1(c.shown));
        // Read before the page is left, as the value to compare with what the Inspector receives.
        const float zero = location.zeroLine();
        press("CmdButton2");
        float kept = 0;
        inspector->GetLZero(kept);
        EXPECT_EQ(kept, zero) << "handed to the Inspector";
        // The Inspector is deliberately not reset here, because it carries the zero line from one
        // visit to the next.
        auto& again = openPage<LocationForm>(c.unit);
        EXPECT_EQ(again.zeroLine(), zero) << "and taken back on the next visit";
        again.Unload();
    }
}

// ---- the swivel monitor

TEST_F(FloorMapPages, TheAngleIsCheckedAgainstAClosedBand)
{
    struct Case {
        int16_t min, max, angle;
        bool inside;
    };
    // The limits apply to the size of the angle, not its sign, and both ends belong to the band.
    // With 5 to 20, the angles 5, 20 and -20 are inside while 3 and -3 are too small; with 0 to
    // 30, both 31 and -31 are outside.
    const Case cases[] = {{0, 30, 30, true}, {0, 30, -30, true}, {0, 30, 31, false}, {0, 30, -31, false},
                          {5, 20, 3, false},  {5, 20, -3, false},  {5, 20, 20, true},   {5, 20, -20, true},
                          {5, 20, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2 at %3").arg(c.min).arg(c.max).arg(c.angle).toStdString());
        inspector.reset();
        owned.reset();
        auto& sviw = openPage<SviwForm>("mm", [&](tmpl::Inspector& i) {
            // With the check stored as on, the page monitors from the moment it opens and no
            // button has to be pressed.
            i.SviwCheck()->setValue(int16_t(1));
            i.param(u"TolvarMinSwivelLimit")->setValue(c.min);
            i.param(u"TolvarSwivelLimit")->setValue(c.max);
        });
        probe->setAngle(c.angle);
        forms::test::advance(50);
        EXPECT_EQ(sviw.angle(), c.angle);
        // Outside the band the box turns to white on dark red; inside it keeps the page's normal
        // colours.
        EXPECT_EQ(sviw.Picture2->BackColor(), c.inside ? tmpl::kPageBack : gdi::RGB(128, 0, 0));
        EXPECT_EQ(sviw.Picture2->ForeColor(), c.inside ? tmpl::kNavyText : gdi::RGB(255, 255, 255));
        // The text keeps the sign that the check ignores, so -30 is shown as "-30 deg" although it
        // counts as 30.
        EXPECT_EQ(text(*sviw.Picture2), vb::CStr(c.angle) + QStringLiteral(" deg"));
        sviw.Unload();
    }
}

TEST_F(FloorMapPages, TheLimitSpinnersKeepTheBand)
{
    struct Case {
        const char* what;
        int16_t min, max;
        bool upper, up;
        int16_t expected;
    };
    // The limits are held 5 degrees apart. An upper limit of 12 over a lower one of 9 goes to 9 +
    // 5 = 14 even on a step down, and a lower limit of 7 under 12 cannot rise, since 12 - 5 = 7.
    // The upper limit also stops at 10 and the lower one at 0.
    const Case cases[] = {
        {"upper down to lower + 5", 9, 12, true, false, 14},
        {"upper down past the ceiling", 28, 30, true, false, 33},
        {"upper down at the floor", 0, 10, true, false, 10},
        {"upper up at the ceiling", 0, 30, true, true, 30},
        {"lower up below upper - 5", 7, 12, false, true, 7},
        {"lower down at 0", 0, 12, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inspector.reset();
        owned.reset();
        auto& sviw = openPage<SviwForm>("mm", [&](tmpl::Inspector& i) {
            i.param(u"TolvarMinSwivelLimit")->setValue(c.min);
            i.param(u"TolvarSwivelLimit")->setValue(c.max);
        });
        // ISpin2 moves the upper limit and ISpin3 the lower one.
        if (c.upper)
            c.up ? sviw.ISpin2_ValueUp() : sviw.ISpin2_ValueDown();
        else
            c.up ? sviw.ISpin3_ValueUp() : sviw.ISpin3_ValueDown();
        EXPECT_EQ(c.upper ? sviw.maxLimit() : sviw.minLimit(), c.expected);
        // Leaving the page must store the limit that it shows.
        press("CmdButton3");
        EXPECT_EQ(inspector->param(c.upper ? u"TolvarSwivelLimit" : u"TolvarMinSwivelLimit")->integer(), c.expected);
    }

    inspector.reset();
    owned.reset();
    // Stored values outside the range are corrected on opening: 45 comes down to 30, -3 goes up to
    // 0, and a check value of 4 counts as on.
    auto& sviw = openPage<SviwForm>("mm", [](tmpl::Inspector& i) {
        i.param(u"TolvarSwivelLimit")->setValue(int16_t(45));
        i.param(u"TolvarMinSwivelLimit")->setValue(int16_t(-3));
        i.SviwCheck()->setValue(int16_t(4));
    });
    EXPECT_EQ(sviw.maxLimit(), 30);
    EXPECT_EQ(inspector->param(u"TolvarSwivelLimit")->integer(), 30) << "written back at attach";
    EXPECT_EQ(sviw.minLimit(), 0);
    EXPECT_EQ(sviw.checkOn(), 1);
}

TEST_F(FloorMapPages, TheInputsAreOnExactlyWhileMonitoring)
{
    // Taking the writes also empties the list, so a result covers the time since the previous
    // call. That makes the calls depend on their order: leaving one out would mix two steps.
    auto inputs = [this] {
        int last = -1;
        for (auto [port, value] : takeWrites())
            if (port == 0x238)
                last = value;
        return last; // the control register, -1 when it was not written
    };
    start<Inspector>();
    takeWrites();
    auto& sviw = openPage<SviwForm>();
    EXPECT_EQ(sviw.checkOn(), 0);
    EXPECT_EQ(inputs(), -1) << "nothing switched on at attach while off";
    // The timer control records its calls. The stored microphone position has to reach it on
    // opening, even while monitoring is off.
    const QStringList log = sviw.Veltimer->CallLog();
    EXPECT_TRUE(log.contains(QStringLiteral("MicPosition 1"))) << log.join(u", ").toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("UseMicPosition True"))) << log.join(u", ").toStdString();

    probe->setAngle(12);
    press("CmdButton1");
    // A cleared bit means on, so 0 switches on both inputs, and the 6 expected later sets the bits
    // 2 and 4 and switches both off.
    EXPECT_EQ(inputs(), 0) << "both inputs on";
    forms::test::advance(50);
    EXPECT_EQ(text(*sviw.Picture2), QStringLiteral("12 deg")) << "within 50 ms";
    press("CmdButton1");
    EXPECT_EQ(inputs(), -1) << "on only from off";

    // 40 degrees lies above the default limit of 30, so the box is in its alarm colours when
    // monitoring stops. Without that, the check for normal colours would prove nothing.
    probe->setAngle(40);
    forms::test::advance(50);
    press("CmdButton2");
    EXPECT_EQ(inputs(), 6) << "both off";
    EXPECT_EQ(text(*sviw.Picture2), QString()) << "the angle hidden";
    EXPECT_EQ(sviw.Picture2->BackColor(), tmpl::kPageBack) << "in normal colours";
    // Monitoring is started again so that leaving the page has something to switch off.
    press("CmdButton1");
    press("CmdButton5");
    EXPECT_EQ(inputs(), 6) << "off at unload";
    // Leaving switches off the inputs but not the stored choice: the check stays at 1, because
    // monitoring was on when the page was left.
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
}

} // namespace
} // namespace nerrin06
