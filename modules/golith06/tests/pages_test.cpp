// The planar object and inspection data pages in a running wizard (places,
// texts kept across Back, Next and Exit, the date not stored, Enter, Escape,
// the hot keys, the focus ring)
// and the planar swivel monitor on the simulated probe (the stored values
// brought into range, the raw angle against the limit, the two buttons, the
// limit's bounds and what reaches the Inspector at unload).
#include "golith06.h"
#include "inspdataform_golith.h"
#include "monitorfixture.h"
#include "pagefactory_golith.h"
#include "sviwform_golith.h"
#include "wizard_fixture.h"

#include <objform.h>

#include <forms/timer.h>

#include <QSignalSpy>
#include <QWidget>

namespace golith06 {
namespace {

using namespace tmpl;

class PlanarEntryPages : public test::WizardTest {
protected:
    // The module's entry points are set before a test calls start, so that the wizard it brings up
    // is made of this module's pages.
    PlanarEntryPages()
    {
        thisModule().showWizard = golith06::ShowWizard;
        thisModule().makePageFactory = MakePageFactory;
    }
    // Expects the wizard to be on the object page, one step before the data page. A failed ASSERT
    // here returns from this helper only; the calling test goes on.
    void toInspData()
    {
        next();
        ASSERT_NE(qobject_cast<golith06::InspDataForm*>(back().currentForm()), nullptr);
    }
    forms::Control& control(const char* name)
    {
        forms::Control* c = page().controlNamed(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    QString shown(const char* box) { return qobject_cast<forms::TextBox*>(&control(box))->Text(); }
    // Replaces the text of a box the way a user would. The charset is set on the box's font first,
    // then the old text is cleared, and the focus must be in the box before typing because the
    // keys are sent to the page, not to the box.
    void type(const char* box, const QString& text, int16_t cs = 0)
    {
        const vb::Variant font = com::invoke(&control(box), u"Font", com::CallKind::Get);
        const vb::Variant args[] = {cs};
        com::invoke(font, u"Charset", com::CallKind::Let, args);
        qobject_cast<forms::TextBox*>(&control(box))->setText(QString());
        control(box).SetFocus();
        forms::test::typeText(page(), text);
    }
    // Gives an empty name when nothing has the focus, so a comparison fails with a readable
    // message.
    QString focused()
    {
        forms::Control* c = page().ActiveControl();
        return c ? c->Name() : QString();
    }
};

// In the units of the controls, 15 to the pixel, as the client size check below shows.
struct Place {
    const char* name;
    double left, top, width, height;
};

TEST_F(PlanarEntryPages, ThePagesPlaces)
{
    start();
    toInspData();
    WizardPage& p = page();
    EXPECT_EQ(p.Caption(), QStringLiteral("Inspection Data"));
    const QRect g = p.window()->geometry();
    // The window geometry is in pixels: 630 by 396 pixels times 15 gives 9450 by 5940.
    EXPECT_EQ(QSize(g.width() * 15, g.height() * 15), QSize(9450, 5940)) << "the page's client size";
    EXPECT_FALSE(p.Moveable());
    EXPECT_EQ(control("CmdButton1").property("Caption").toString(), QStringLiteral("< Back [ESC]"));
    EXPECT_EQ(qobject_cast<forms::Label*>(&control("Label7"))->Caption(), QStringLiteral("Couplant"));
    for (const Place& pl : {Place{"EditBox1", 1860, 315, 2700, 330}, Place{"EditBox7", 1860, 2025, 5745, 1425},
                            Place{"CmdButton1", 75, 4140, 1425, 705}, Place{"CmdButton2", 7905, 4140, 1425, 705},
                            Place{"CmdButton3", 75, 5325, 1425, 525}, Place{"Hollin1", 1725, 3465, 6015, 2370}}) {
        forms::Control& c = control(pl.name);
        EXPECT_EQ(QRectF(c.Left(), c.Top(), c.Width(), c.Height()), QRectF(pl.left, pl.top, pl.width, pl.height))
            << pl.name;
    }
    for (const auto& [name, left, top] : {std::tuple{"Label1", 1920, 120}, std::tuple{"Label8", 4950, 675},
                                          std::tuple{"Label13", 1920, 1815}}) {
        EXPECT_EQ(control(name).Left(), left) << name;
        EXPECT_EQ(control(name).Top(), top) << name;
    }
    const vb::Variant font = com::invoke(&control("EditBox7"), u"Font", com::CallKind::Get);
    EXPECT_EQ(vb::CSng(com::invoke(font, u"Size", com::CallKind::Get)), 9.0f);
}

// Each round leaves the page another way, closes the wizard and starts it again, so the texts
// shown at the end have outlived the page and the wizard that took them.
TEST_F(PlanarEntryPages, TextsLeftEveryWayAreKeptAndShownAgain)
{
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    // Exit goes through the notifier and needs the clock to run on a little before its effects can
    // be checked; the other two use the fixture's own steps.
    const Case cases[] = {
        {"Back", [&] { backStep(); }},
        {"Next", [&] { next(); }},
        {"Exit", [&] { back().notifier()->DoExitApp(); forms::test::advance(20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        start();
        toInspData();
        // The text carries the name of the way out, so one left over from the round before cannot
        // pass for this round's.
        type("EditBox6", QStringLiteral("Water %1").arg(QLatin1String(c.how)));
        type("EditBox7", QStringLiteral("Шов"), 204);
        c.leave();
        // The Inspector can be asked only while its parameters exist. The checks after the restart
        // run in every round, whatever this condition gives.
        if (inspector->paramsCreated()) {
            EXPECT_EQ(inspector->Couplant()->text(), QStringLiteral("Water %1").arg(QLatin1String(c.how)));
            EXPECT_EQ(inspector->Scope()->TextCharset(), 204);
        }
        closeWizard();
        start();
        toInspData();
        EXPECT_EQ(shown("EditBox6"), QStringLiteral("Water %1").arg(QLatin1String(c.how)));
        EXPECT_EQ(shown("EditBox7"), QStringLiteral("Шов")) << "the script comes back";
        EXPECT_EQ(inspector->Scope()->TextCharset(), 204);
        closeWizard();
    }
}

TEST_F(PlanarEntryPages, KeysOfThePage)
{
    start();
    toInspData();
    // The spies are attached once the data page is up, so the step that led there is not counted.
    QSignalSpy nexts(back().notifier().get(), &MyNotifier::NextStep);
    QSignalSpy backs(back().notifier().get(), &MyNotifier::BackStep);

    // The focus ring: from outside it to Exit, from Exit to the first box.
    control("Command2").SetFocus();
    hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("CmdButton3"));
    hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("EditBox1"));
    // Six presses lead from EditBox1 through the boxes to EditBox7; the one after that moves on to
    // the buttons.
    for (int i = 0; i < 6; ++i)
        hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("EditBox7"));
    hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("CmdButton1"));

    // Enter in a box does nothing, on a button it clicks it; 8 goes on a tick later.
    control("EditBox2").SetFocus();
    forms::test::pressKey(page(), forms::vbKeyReturn);
    EXPECT_EQ(nexts.count() + backs.count(), 0);
    // The step waits 100 on the test clock: nothing at 99, one NextStep at 100.
    hotKeys->Press(8);
    forms::test::advance(99);
    EXPECT_EQ(nexts.count(), 0);
    forms::test::advance(1);
    EXPECT_EQ(nexts.count(), 1);
    // Next has led away from the data page. CmdExit brings it back, and the ASSERT makes sure of
    // that before more keys are sent to it.
    pressLargeWindowButton("CmdExit");
    ASSERT_NE(qobject_cast<golith06::InspDataForm*>(back().currentForm()), nullptr);
    control("CmdButton2").SetFocus();
    forms::test::pressKey(page(), forms::vbKeyReturn);
    EXPECT_EQ(nexts.count(), 2);
    pressLargeWindowButton("CmdExit");

    // Escape goes back from a box; 4 leaves the module a tick later.
    control("EditBox4").SetFocus();
    forms::test::pressKey(page(), forms::vbKeyEscape);
    EXPECT_EQ(backs.count(), 1);
    toInspData();
    // Set to 0 so that the 1 expected below counts this exit alone.
    host.ended = 0;
    hotKeys->Press(4);
    // The first advance reaches the tick on which key 4 is acted on; the second gives the exit it
    // starts time to finish.
    forms::test::advance(100);
    forms::test::advance(20);
    EXPECT_EQ(host.ended, 1);
}

TEST_F(PlanarEntryPages, TheObjectPage)
{
    start();
    ASSERT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    // The ring differs from the data page's: here the last box is EditBox13, and CmdButton2, not
    // CmdButton3, leads back to EditBox1.
    control("EditBox13").SetFocus();
    hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("CmdButton1"));
    control("CmdButton2").SetFocus();
    hotKeys->Press(7);
    EXPECT_EQ(focused(), QStringLiteral("EditBox1"));

    // Enter in a box does nothing; texts survive Next and Back; a typed date is not stored.
    type("EditBox3", QStringLiteral("Plate P-7"));
    // The date is typed last so that the focus is still in a box when Enter is pressed.
    type("EditBox2", QStringLiteral("1-Jan-2001"));
    forms::test::pressKey(page(), forms::vbKeyReturn);
    ASSERT_NE(qobject_cast<ObjForm*>(back().currentForm()), nullptr);
    toInspData();
    backStep();
    EXPECT_EQ(shown("EditBox3"), QStringLiteral("Plate P-7"));
    EXPECT_EQ(inspector->Date()->text(), QStringLiteral("1-Jan-2001")) << "for this run's files";

    // 8 then 4 before the tick: Exit; and the date never reaches the registry.
    host.ended = 0;
    // The later key replaces the one still waiting, so the tick brings one exit and no step to the
    // next page.
    hotKeys->Press(8);
    hotKeys->Press(4);
    forms::test::advance(100);
    forms::test::advance(20);
    EXPECT_EQ(host.ended, 1);
    const reg::Key key = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Planar");
    // Finding the object's text shows that the page was stored at all; without it, the missing
    // Date below would prove nothing.
    EXPECT_EQ(key.readString(u"Object"), QStringLiteral("Plate P-7"));
    EXPECT_FALSE(key.valueNames().contains(QStringLiteral("Date")));

    // Escape leaves the module from the first page.
    closeWizard();
    // The exit above has already raised the count, so it is cleared before the next one is tested.
    host.ended = 0;
    start();
    control("EditBox1").SetFocus();
    forms::test::pressKey(page(), forms::vbKeyEscape);
    forms::test::advance(20);
    EXPECT_EQ(host.ended, 1);
}

class PlanarSviw : public test::MonitorFixture {
protected:
    PlanarSviw() { start(); }
    // The values go into the Inspector before open, since the page reads them and brings them into
    // range while loading.
    void openWith(int16_t check, int16_t threshold)
    {
        inspector->SviwCheck()->setValue(check);
        inspector->SviwThreshold()->setValue(threshold);
        open(form);
    }
    // inputsOn and inputsOff are not opposites: with just one of the two inputs enabled both are
    // false, so a half-done switch fails either check.
    bool inputsOn() { return sim().moduleBoard().angleEnabled() && sim().moduleBoard().coordinateEnabled(); }
    bool inputsOff() { return !sim().moduleBoard().angleEnabled() && !sim().moduleBoard().coordinateEnabled(); }
    QStringList calls() const { return form.Veltimer->CallLog(); }
    golith06::SviwForm form;
};

// The check is held to 0 or 1 and the limit to 5 to 15: a check of 2 becomes 1 and -1 becomes 0, a
// threshold of 3 becomes 5 and 20 becomes 15, while 10 stays.
TEST_F(PlanarSviw, PageAndStoredValuesBroughtIntoRange)
{
    struct Case {
        int16_t check, threshold;
        int16_t checkOn, limit;
        const char* limitText;
    };
    for (const Case& c : {Case{0, 3, 0, 5, "\u00B1 5 deg"}, Case{2, 20, 1, 15, "\u00B1 15 deg"},
                          Case{-1, 10, 0, 10, "\u00B1 10 deg"}}) {
        SCOPED_TRACE(c.check);
        openWith(c.check, c.threshold);
        EXPECT_EQ(form.checkOn(), c.checkOn);
        EXPECT_EQ(form.limit(), c.limit);
        EXPECT_EQ(inspector->SviwCheck()->integer(), c.checkOn) << "written back when out of range";
        EXPECT_EQ(inspector->SviwThreshold()->integer(), c.limit);
        EXPECT_EQ(text(*form.Picture5), QString::fromUtf8(c.limitText));
        EXPECT_EQ(form.Timer1->Enabled(), c.checkOn != 0);
        EXPECT_EQ(inputsOn(), c.checkOn != 0);
        // The last row expects no StartMeasure although the row before it had one on the same
        // form, so the call log has to begin anew with each opening.
        EXPECT_EQ(calls().contains(QStringLiteral("StartMeasure")), c.checkOn != 0);
        form.Unload();
    }
    open(form);
    const QRect g = form.window()->geometry();
    EXPECT_EQ(QSize(g.width() * 15, g.height() * 15), QSize(4485, 5055));
    EXPECT_EQ(form.Picture1->Picture().size(), QSize(112, 137));
    for (const auto& [name, left, top] : {std::tuple{"CmdButton1", 172, 817}, std::tuple{"Picture5", 2002, 3637},
                                          std::tuple{"ISpin1", 4057, 3157}, std::tuple{"CmdButton3", 3000, 4380}})
    {
        // Placed to the pixel.
        EXPECT_NEAR(control(name).Left(), left, 15) << name;
        EXPECT_NEAR(control(name).Top(), top, 15) << name;
    }
}

TEST_F(PlanarSviw, TheRawAngleAgainstTheLimitWhereverTheProbeIs)
{
    openWith(1, 15);
    struct Case {
        float x;
        int16_t angle;
        bool beyond;
    };
    // Either side of the weld: the angle as the control reads it (held as
    // this module holds it, the swivel itself), no side taken into account.
    for (const Case& c : {Case{-40, 15, false}, Case{40, -15, false}, Case{40, 16, true}, Case{-40, -16, true},
                          Case{-40, 3, false}}) {
        SCOPED_TRACE(c.angle);
        probe->setModule(QStringLiteral("Golith06"));
        probe->MoveTo(c.x, 100);
        probe->setAngle(c.angle);
        // The page reads the probe on its timer, so the new angle shows only after the clock has
        // moved on.
        forms::test::advance(50);
        EXPECT_EQ(form.angle(), c.angle);
        EXPECT_EQ(text(*form.Picture2), QStringLiteral("%1 deg").arg(c.angle));
        EXPECT_EQ(form.Picture2->BackColor(), c.beyond ? gdi::RGB(128, 0, 0) : gdi::RGB(228, 240, 255));
        EXPECT_EQ(form.Picture2->ForeColor(), c.beyond ? gdi::RGB(255, 255, 255) : gdi::RGB(0, 0, 128));
    }
}

TEST_F(PlanarSviw, ButtonsLimitAndUnload)
{
    openWith(0, 15);
    // Off pressed while off, and on while on, call nothing.
    const QStringList before = calls();
    press("CmdButton2");
    EXPECT_EQ(calls(), before);
    EXPECT_EQ(text(*form.Picture2), QString()) << "off: no angle";
    press("CmdButton1");
    EXPECT_TRUE(inputsOn());
    EXPECT_EQ(calls().mid(before.size()), QStringList{QStringLiteral("StartMeasure")});
    const QStringList on = calls();
    press("CmdButton1");
    EXPECT_EQ(calls(), on);
    press("CmdButton2");
    EXPECT_TRUE(inputsOff());
    EXPECT_EQ(calls().mid(on.size()), QStringList{QStringLiteral("StopMeasure")});
    EXPECT_FALSE(form.Timer1->Enabled());

    // The limit at its bounds stays, repaints and takes the focus.
    form.ISpin1_ValueUp();
    EXPECT_EQ(form.limit(), 15);
    EXPECT_EQ(form.ActiveControl(), &control("Picture5"));
    // From 15 to 5 are ten whole degrees, so twelve steps down run past the lower bound and show
    // that it holds.
    for (int i = 0; i < 12; ++i)
        form.ISpin1_ValueDown();
    EXPECT_EQ(form.limit(), 5);
    EXPECT_EQ(text(*form.Picture5), QStringLiteral("\u00B1 5 deg"));
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 15) << "the Inspector gets it only at unload";

    // Exit: the values go back, monitoring's inputs off.
    press("CmdButton1");
    const qsizetype mark = calls().size();
    press("CmdButton5");
    ASSERT_FALSE(form.isLoaded());
    EXPECT_EQ(inspector->SviwThreshold()->integer(), 5);
    EXPECT_EQ(inspector->SviwCheck()->integer(), 1);
    EXPECT_TRUE(inputsOff());
    // Here the unload differs from CmdButton2, which turns the same inputs off but does log a
    // StopMeasure.
    EXPECT_FALSE(calls().mid(mark).contains(QStringLiteral("StopMeasure"))) << "no StopMeasure at unload";
}

} // namespace
} // namespace golith06
