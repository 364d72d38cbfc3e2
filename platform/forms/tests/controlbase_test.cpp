/*
 * Tests a control built on ControlBase, using a small step button that logs key steps, presses,
 * timer ticks and the loss of the capture. The fixture loads a host form holding that button; the
 * tests press keys, click and move the virtual clock, then compare the whole log or single
 * properties. Capture and timer go together: a press starts both, and losing the capture stops the
 * timer.
 */
#include <forms/controlbase.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>

#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <vb/error.h>

using namespace forms;

namespace {

// A step button of the system's own kind: its caption defaults to "&" and the
// last character of its name, so that Alt+that key steps it.
class StepButton : public ControlBase {
public:
    StepButton(Form& form, const QString& name, Control* container) : ControlBase(form, name, container) {}
    QStringList log;
    bool stepEnabled = true;

    // A write-only member and a read-only one.
    void setSecret(int) {}
    // No value is returned because GetNotSupported() throws; the caller gets error 394.
    int Secret() const { GetNotSupported(); }
    int Steps() const { return 3; }
    void setSteps(int) { SetNotSupported(); }

protected:
    void InitProperties() override
    {
        // For the name IParamControl3 this gives "&3", from which OnTextChanged() takes the access
        // key "3".
        setCaption(QStringLiteral("&") + AmbientDisplayName().right(1));
        setMinimumExtent(QSize(94, 39));
    }
    void OnTextChanged() override { setAccessKeys(QString(mnemonicOf(Caption())).trimmed()); }
    void OnEnabledChanged() override { log << QStringLiteral("enabled %1").arg(Enabled()); }
    void OnMnemonic(QChar k) override
    {
        if (Enabled() && stepEnabled)
            log << QStringLiteral("step ") + k;
    }
    void OnMousePress(QMouseEvent*) override
    {
        // No handler here releases the capture on mouse up, so after a whole click it is still
        // held and the timer runs on until OnCaptureLost().
        SetCapture();
        log << QStringLiteral("down");
        SetTimer(1, 250);
    }
    void OnTimer(int id) override { log << QStringLiteral("timer %1").arg(id); }
    void OnCaptureLost() override
    {
        KillTimer(1);
        log << QStringLiteral("capture lost");
    }
    void OnDraw(QPainter& p, const QRect& r) override { p.fillRect(r, QColor(0xC0, 0xC0, 0xC0)); }
};

class Host : public Form {
public:
    StepButton* IParamControl3 = nullptr;

protected:
    void design() override
    {
        setBackColor(0x404040);
        IParamControl3 = add<StepButton>(QStringLiteral("IParamControl3"));
    }
};

class ControlBaseTest : public ::testing::Test {
protected:
    ControlBaseTest() { f.Load(); }
    // Declared before the form, so the virtual clock and the message-box script are in place when
    // it loads and outlast it.
    test::Harness harness;
    Host f;
};

} // namespace

TEST_F(ControlBaseTest, DefaultsComeFromTheContainer)
{
    StepButton& b = *f.IParamControl3;
    EXPECT_TRUE(b.AmbientUserMode());
    EXPECT_EQ(b.Caption(), QStringLiteral("&3"));
    EXPECT_EQ(b.AccessKeys(), QStringLiteral("3"));
    EXPECT_EQ(b.BackColor(), 0x404040u);
    EXPECT_EQ(b.widget()->size(), QSize(94, 39));
    // At 15 twips to a pixel, 300 twips are 20 pixels, so both sides fall under the 94 x 39
    // minimum.
    b.Move(0, 0, 300, 300); // below the smallest size
    EXPECT_EQ(b.widget()->size(), QSize(94, 39));
    f.setDesignMode(true);
    EXPECT_FALSE(b.AmbientUserMode());
}

TEST_F(ControlBaseTest, MnemonicOfACaption)
{
    // The last mark wins, "&&" is a literal ampersand, and a mark with nothing after it gives a
    // null QChar. In "&&&x" the first two pair up and the third marks x.
    const std::pair<const char*, QChar> cases[] = {
        {"&1", u'1'}, {"A&B&C", u'C'}, {"&&A", QChar()}, {"Step&", QChar()}, {"none", QChar()}, {"&&&x", u'x'},
    };
    for (auto& [caption, key] : cases)
        EXPECT_EQ(ControlBase::mnemonicOf(QString::fromLatin1(caption)), key) << caption;
}

TEST_F(ControlBaseTest, AltKeyReachesTheControl)
{
    f.Show();
    DoEvents();
    StepButton& b = *f.IParamControl3;
    b.SetFocus();
    test::pressKey(f, vbKey0 + 3, vbAltMask);
    b.stepEnabled = false;
    test::pressKey(f, vbKey0 + 3, vbAltMask);
    b.setEnabled(false);
    EXPECT_EQ(b.log, (QStringList{QStringLiteral("step 3"), QStringLiteral("enabled 0")}));
}

TEST_F(ControlBaseTest, FrameworkErrorsForMembersThatCannotBeSetOrRead)
{
    StepButton& b = *f.IParamControl3;
    auto number = [](auto&& call) {
        try {
            call();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { b.setSteps(4); }), 383);
    EXPECT_EQ(number([&] { (void)b.Secret(); }), 394);
}

TEST_F(ControlBaseTest, AMessageBoxTakesTheCaptureAndItsTimerStops)
{
    f.Show();
    StepButton& b = *f.IParamControl3;
    test::click(b);
    EXPECT_TRUE(b.HasCapture());
    test::advance(600);
    harness.boxes().answer(vbOK);
    MsgBox(QStringLiteral("Limit reached"));
    EXPECT_FALSE(b.HasCapture());
    test::advance(600);
    // The first 600 ms fire the 250 ms timer at 250 and 500; the second 600 ms add nothing because
    // the timer was killed with the capture.
    EXPECT_EQ(b.log, (QStringList{QStringLiteral("down"), QStringLiteral("timer 1"), QStringLiteral("timer 1"),
                                  QStringLiteral("capture lost")}));
}
