// The page base's conventions that the entry pages do not use: value
// pictures with their captions and arrow keys, an option group passed by the
// focus cycle, Enter on an option and a check box, a failing focus move
// passed over, and a page's own condition on the deferral tick.
#include "wizard_fixture.h"

#include <forms/picturebox.h>

#include <QSignalSpy>
#include <QApplication>

namespace tmpl::test {
namespace {

// Builds a wizard page with one of each control that has focus or Enter rules, then drives it
// through the hot keys, clicks and direct handler calls. The fixture loads the page, wires in a
// notifier and an inspector and shows it, and each test starts from that state. Button clicks end
// in the notifier, so the tests count its signals to see whether a step was really asked for. The
// value's arrow keys end in two counters, and a flag on the page lets a test hold back Next at the
// deferral tick.
class ValuePage : public WizardPage {
    Q_OBJECT

public:
    using WizardPage::WizardPage;
    int ups = 0, downs = 0;
    bool nextAllowed = true;
    forms::PictureBox* Picture1 = nullptr;
    forms::Label* Label1 = nullptr;

public slots:
    void CmdButton2_Click() { m_appNotifier->DoNextStep(); }
    void CmdButton3_Click() { m_appNotifier->DoBackStep(); }
    void CmdButton4_Click() { m_appNotifier->DoExitApp(); }

protected:
    void design() override
    {
        designPage(QStringLiteral("Values"), 7000, 4000);
        setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
        Label1 = addValueCaption(QStringLiteral("Label1"), 200, 200, 1500, 300);
        Label1->setCaption(QStringLiteral("Angle"));
        Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
        Picture1->Move(200, 550, 1500, 500);
        // The up action counts upwards and the down action counts downwards from 0, so two steps
        // down leave downs at -2.
        bindValuePicture(*Picture1, *Label1, [this] { ++ups; }, [this] { --downs; });
        for (int i = 1; i <= 3; ++i) {
            auto* o = add<forms::OptionButton>(QStringLiteral("Option%1").arg(i));
            // The options stand 400 apart, with tops at 200, 600 and 1000. The last one ends at
            // 1300, above the check box at 1500.
            o->Move(2000, 200 + 400 * (i - 1), 1500, 300);
            detachOnFocus(*o);
        }
        auto* check = add<forms::CheckBox>(QStringLiteral("Check1"));
        check->Move(2000, 1500, 1500, 300);
        placeEditBox(QStringLiteral("EditBox1"), 4000, 200, 2000, 330);
        placeKeyboard(200, 2000, 3000, 1000);
        placeCmdButton(QStringLiteral("CmdButton2"), 5500, 3000, 1200, 500);
        placeCmdButton(QStringLiteral("CmdButton3"), 200, 3000, 1200, 500);
        placeCmdButton(QStringLiteral("CmdButton4"), 2800, 3000, 1200, 500);
        addKeyButtons(1000, 4500);
        addDeferralTimer(QStringLiteral("Timer2"));
    }
    QStringList focusOrder() const override
    {
        // Option2 alone stands for the option group here, so the cycle enters the group at one
        // place. Option1 and Option3 can still take the focus directly.
        return {QStringLiteral("Picture1"), QStringLiteral("Nowhere"), QStringLiteral("Option2"),
                QStringLiteral("Check1"), QStringLiteral("EditBox1"), QStringLiteral("CmdButton2")};
    }
    QStringList enterTargets() const override
    {
        // Adds to the base's targets instead of replacing them, so Enter still presses CmdButton2.
        // Option2 is left out to have a control that Enter must not change.
        return WizardPage::enterTargets() << QStringLiteral("Option1") << QStringLiteral("Option3")
                                          << QStringLiteral("Check1");
    }
    void DeferralTimer_Timer() override
    {
        // Next only while it is allowed (as a page may add a condition).
        if (m_pendingKey == hkNext && !nextAllowed) {
            // The base handler is not reached on this path, so the timer has to be stopped here or
            // it would go on ticking.
            deferralTimer()->setEnabled(false);
            return;
        }
        WizardPage::DeferralTimer_Timer();
    }
};

class PageBase : public WizardTest {
protected:
    // The inspector gets the hot keys before the page is attached to it, and the notifier is in
    // place before the page is shown.
    PageBase()
    {
        inspector = com::make<Inspector>();
        inspector->setHKMan(hotKeys);
        page.Load();
        page.m_appNotifier = notifier;
        page.AttachInspector(*inspector);
        page.Show();
        // The active window, as the wizard's page is.
        page.window()->activateWindow();
        QCoreApplication::processEvents();
    }
    ~PageBase() override { page.Unload(); }
    // The name must belong to a control on the page, because the result is dereferenced unchecked.
    forms::Control& control(const char* name) { return *page.controlNamed(QString::fromLatin1(name)); }
    QString focused()
    {
        forms::Control* c = page.ActiveControl();
        return c ? c->Name() : QString();
    }
    // Reads the keyboard's target through its property by name; 0 means that no edit box is
    // attached.
    int32_t keyboardTarget()
    {
        return vb::CLng(com::invoke(&control("Hollin1"), u"TargetWindow", com::CallKind::Get));
    }

    com::Ref<MyNotifier> notifier = com::make<MyNotifier>();
    ValuePage page{thisModule()};
};

TEST_F(PageBase, AValuePictureFollowsItsCaptionAndTheArrowKeys)
{
    control("CmdButton2").SetFocus();
    // Attaches the keyboard first, so that the 0 read further down proves a detachment and not
    // merely the starting state.
    forms::test::click(control("EditBox1"));
    ASSERT_NE(keyboardTarget(), 0);
    EXPECT_EQ(page.Label1->ForeColor(), kCaptionText);
    EXPECT_EQ(page.Label1->BackColor(), kCaptionBack);
    // A click on the caption gives the value the focus.
    forms::test::click(*page.Label1);
    EXPECT_EQ(focused(), QStringLiteral("Picture1"));
    EXPECT_EQ(page.Label1->ForeColor(), kCaptionFocus);
    EXPECT_EQ(keyboardTarget(), 0) << "the value's focus detaches the keyboard";
    // The four arrows give two steps each way, and the A key must move neither counter.
    for (int key : {forms::vbKeyUp, forms::vbKeyRight, forms::vbKeyDown, forms::vbKeyLeft, forms::vbKeyA})
        forms::test::pressKey(page, key);
    EXPECT_EQ(page.ups, 2);
    EXPECT_EQ(page.downs, -2);
    control("CmdButton2").SetFocus();
    EXPECT_EQ(page.Label1->ForeColor(), kCaptionText);
}

TEST_F(PageBase, TheFocusCyclePassesOverWhatCannotTakeItAndKeepsTheChosenOption)
{
    auto* option3 = qobject_cast<forms::OptionButton*>(&control("Option3"));
    // Option3 is chosen beforehand because a focus move that also selected Option2 would clear it.
    option3->setValue(true);
    control("Picture1").SetFocus();
    // "Nowhere" names no control: it is passed over like a disabled one.
    hotKeys->Press(hkFocus);
    EXPECT_EQ(focused(), QStringLiteral("Option2"));
    EXPECT_TRUE(option3->Value()) << "moving onto the group keeps its choice";
    EXPECT_FALSE(qobject_cast<forms::OptionButton*>(&control("Option2"))->Value());
    // One control is disabled and the next hidden, so a single press must pass over both on its
    // way from Option2 to CmdButton2.
    control("Check1").setEnabled(false);
    control("EditBox1").setVisible(false);
    hotKeys->Press(hkFocus);
    EXPECT_EQ(focused(), QStringLiteral("CmdButton2"));
    hotKeys->Press(hkFocus);
    EXPECT_EQ(focused(), QStringLiteral("Picture1")) << "after the last, the first";
    // Nothing that can take the focus: the key has no effect.
    for (const char* name : {"Picture1", "Option2", "CmdButton2"})
        control(name).setEnabled(false);
    // Check1 is still disabled and EditBox1 still hidden, so no entry of the focus order is left
    // and the search has to end by itself.
    EXPECT_NO_THROW(hotKeys->Press(hkFocus));
}

TEST_F(PageBase, EnterSelectsAnOptionTogglesACheckBoxAndPressesAListedButton)
{
    QSignalSpy next(notifier.get(), &MyNotifier::NextStep);
    auto* option1 = qobject_cast<forms::OptionButton*>(&control("Option1"));
    auto* check = qobject_cast<forms::CheckBox*>(&control("Check1"));
    option1->SetFocus();
    page.Command2_Click();
    EXPECT_TRUE(option1->Value());
    check->SetFocus();
    page.Command2_Click();
    EXPECT_EQ(check->Value(), forms::vbChecked);
    // The second Enter must clear the box again, which shows a toggle and not just a set.
    page.Command2_Click();
    EXPECT_EQ(check->Value(), forms::vbUnchecked);
    // Option2 is not listed: Enter leaves it alone.
    control("Option2").SetFocus();
    page.Command2_Click();
    EXPECT_FALSE(qobject_cast<forms::OptionButton*>(&control("Option2"))->Value());
    control("CmdButton2").SetFocus();
    page.Command2_Click();
    EXPECT_EQ(next.count(), 1);
}

TEST_F(PageBase, APageConditionOnTheDeferralTickAndTheHotKeysDroppedAtUnload)
{
    QSignalSpy next(notifier.get(), &MyNotifier::NextStep);
    QSignalSpy exits(notifier.get(), &MyNotifier::ExitApp);
    page.nextAllowed = false;
    hotKeys->Press(hkNext);
    forms::test::advance(100);
    EXPECT_EQ(next.count(), 0);
    EXPECT_FALSE(page.deferralTimer()->Enabled());
    EXPECT_EQ(page.deferralTimer()->Name(), QStringLiteral("Timer2"));
    page.nextAllowed = true;
    // The held-back tick left the timer off, so this press also shows that a new key starts it
    // again.
    hotKeys->Press(hkNext);
    forms::test::advance(100);
    EXPECT_EQ(next.count(), 1);
    // Escape on a page with Back goes back.
    QSignalSpy backs(notifier.get(), &MyNotifier::BackStep);
    page.Command1_Click();
    EXPECT_EQ(backs.count(), 1);
    // Unloaded, the page hears no hot key.
    page.Unload();
    hotKeys->Press(hkExit);
    // Waits twice the 100 ms that was enough for Next, so a deferred Exit would have shown up by
    // now.
    forms::test::advance(200);
    EXPECT_EQ(exits.count(), 0);
}

} // namespace
} // namespace tmpl::test

#include "wizard_page_test.moc"
