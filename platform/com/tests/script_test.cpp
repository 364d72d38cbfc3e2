/*
 * Runs short JavaScript programs in a `com::ScriptHost` and compares what they print, and how they
 * fail, with fixed expectations. The `Script` fixture registers `Panel` as a creatable class, so
 * `CreateObject` in a script yields a live Qt widget whose properties, invokable methods and
 * signals the script uses by name. Text from `print` and error output is collected in `out_` and
 * `err_`, one entry per call. Signals sent by zero-delay timers reach a script only while it runs
 * the event loop through `sleep` or `waitFor`.
 */
#include <com/create.h>
#include <com/scripthost.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <system/clock.h>
#include <vb/array.h>
#include <vb/variant.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <span>

using namespace com::literals;

namespace {

class Panel : public QWidget, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int32_t Width READ Width)

public:
    // Tests depend on this size: `p.Width` prints 40 and the saved image must measure 40 by 30.
    Panel() { resize(40, 30); }
    QString Caption() const { return caption_; }
    // Emits on every assignment, even of an equal caption, and stores the text first so that a
    // handler reading `Caption` sees the new one.
    void setCaption(const QString& c)
    {
        caption_ = c;
        emit CaptionChanged(c, int16_t(c.size()));
    }
    int32_t Width() const { return width(); }
    Q_INVOKABLE QString Twice(const QString& s) const { return s + s; }
    // Each call makes a new, independent panel, so changing the child's caption leaves the
    // parent's alone.
    Q_INVOKABLE com::Ref<com::IUnknown> Child() const { return com::make<Panel>(); }
    Q_INVOKABLE void Later()
    {
        // The signal comes from the event loop after this call has returned. Passing `this` as
        // context drops the timer if the panel is destroyed first.
        QTimer::singleShot(0, this, [this] { emit Ticked(); });
    }

    // By-reference arguments of each kind.
    Q_INVOKABLE void Measure(int16_t code, float& result, int32_t& flag, QString& unit)
    {
        result = float(code) * 1.5f;
        flag = -code;
        unit = QStringLiteral("mm");
    }
    // Changes elements in place, except for `b`, which is replaced by an array of another length,
    // so both ways of writing back are covered.
    Q_INVOKABLE int32_t Fill(vb::Array<int16_t>& a16, vb::Array<int32_t>& a32, vb::Array<float>& f,
                             vb::Array<double>& d, vb::Array<uint8_t>& b, vb::Array<vb::Variant>& v)
    {
        for (auto& x : a16)
            x = int16_t(x * 2);
        for (auto& x : a32)
            x = -x;
        for (auto& x : f)
            x *= 2;
        for (auto& x : d)
            x /= 10;
        b = vb::Array<uint8_t>::of({7, 8, 9});
        for (auto& x : v)
            x = vb::CStr(x) + u'!';
        // Counted after the changes: two-element `a16`, `a32` and `v`, one-element `f` and `d`,
        // and the new three-element `b` give 11.
        return a16.count() + a32.count() + f.count() + d.count() + b.count() + v.count();
    }
    Q_INVOKABLE double Sum(std::span<const double> values) const
    {
        double s = 0;
        for (double x : values)
            s += x;
        return s;
    }
    // A span can't grow, so the caller's array length decides how much is written: four slots
    // become 0, 10, 20, 30.
    Q_INVOKABLE int16_t Ramp(std::span<int16_t> out) const
    {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int16_t(10 * i);
        return int16_t(out.size());
    }
    // The raiser looks at what the handlers left in its by-reference arguments.
    Q_INVOKABLE QString AskClosing()
    {
        int16_t cancel = 0;
        QString reason = QStringLiteral("none");
        // Handlers must run synchronously here, because their changes to the two locals are read
        // on the next line. With no handler the answer is "0 none".
        emit Closing(cancel, reason);
        return QStringLiteral("%1 %2").arg(cancel).arg(reason);
    }
    // A modal window of its own, opened from the event loop; Escape closes it.
    Q_INVOKABLE void OpenModalLater()
    {
        // The dialog lives on this callback's stack. `Show` returns once the window is hidden, so
        // `Ticked` is emitted only after it has been answered.
        QTimer::singleShot(0, this, [this] {
            forms::Form dialog;
            dialog.setCaption(QStringLiteral("Modal"));
            auto* cancel = dialog.add<forms::CommandButton>(QStringLiteral("Cancel"));
            // Makes Escape act as a click on this button, which the connection below turns into
            // `Hide`.
            cancel->setCancel(true);
            QObject::connect(cancel, &forms::Control::Click, &dialog, [&dialog] { dialog.Hide(); });
            dialog.Show(forms::vbModal);
            emit Ticked();
        });
    }

signals:
    void CaptionChanged(const QString& caption, int16_t length);
    void Ticked();
    void Closing(int16_t& Cancel, QString& Reason);

private:
    QString caption_;
};

// Declares an event again under its base's name, with arguments of its own,
// and raises only its own (as a control does over its shared core).
class Meter : public Panel {
    Q_OBJECT

public:
    Q_INVOKABLE QString Tick()
    {
        QString note = QStringLiteral("none");
        emit Ticked(3, note);
        return note;
    }

signals:
    // Hides the base's `Ticked()` in C++, yet both remain in the meta-object, so a lookup by name
    // has to prefer this one.
    void Ticked(int16_t Count, QString& Note);
};

// Records the keys it receives as "Shift+A/A" (the key and the text it types).
class KeyLog : public QWidget {
public:
    KeyLog() { setFocusPolicy(Qt::StrongFocus); }
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Keys that type nothing leave the part after the slash empty, as in "F12/".
        keys << QKeySequence(e->keyCombination()).toString() + u'/' + e->text();
    }
};

// GoogleTest builds a new fixture for each test, so the output lists start empty and the class
// registration lasts for one test.
class Script : public ::testing::Test {
protected:
    Script()
        : registration_(com::ClassEntry{"00000000-0000-0000-0000-0000000000DD"_guid, "Test.Panel.1", "",
                                        com::Threading::Apartment, "Panel", &com::creator<Panel>, {}})
    {
        host_.setOutput([this](const QString& s) { out_ << s; });
        host_.setErrorOutput([this](const QString& s) { err_ << s; });
    }

    // Declared before `host_`, so it is destroyed after it and the class outlives the script host.
    com::ClassRegistration registration_;
    com::ScriptHost host_;
    QStringList out_, err_;
};

TEST_F(Script, DrivesMembersAndReceivesEvents)
{
    const bool ok = host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
p.CaptionChanged.connect(function (caption, length) { print("changed", caption, length); });
p.Caption = "abc";
print(p.caption, p.Twice("xy"), p.Width);
var child = p.Child();
child.Caption = "kid";
print(child.Caption, p.Caption);
var ticks = 0;
p.Ticked.connect(function () { ticks++; });
p.Later();
sleep(20);
print("ticks", ticks);
)"));
    EXPECT_TRUE(ok) << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"changed abc 3", "abc xyxy 40", "kid abc", "ticks 1"}));
}

// The by-value `count` arrives as a plain number, while the by-reference `note` arrives as a box
// whose `value` is carried back to `Tick`.
TEST_F(Script, AnEventDeclaredAgainInADerivedClassIsTheOneHandled)
{
    const com::ClassRegistration meter(com::ClassEntry{"00000000-0000-0000-0000-0000000000DE"_guid, "Test.Meter.1", "",
                                                       com::Threading::Apartment, "Meter", &com::creator<Meter>, {}});
    ASSERT_TRUE(host_.run(QStringLiteral(R"(
var g = CreateObject("Test.Meter.1");
g.Ticked.connect(function (count, note) {
    print("heard", count, note.value);
    note.value = "seen";
});
print(g.Tick());
)")))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"heard 3 none", "seen"}));
}

// The numbers are 438 for an unknown member, 383 for setting a property without a setter, 450 for
// a wrong argument count and 429 for a class that can't be created.
TEST_F(Script, FailedCallsThrowWithTheirNumbers)
{
    ASSERT_TRUE(host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
function number(f) { try { f(); return "none"; } catch (e) { return e.number; } }
print(number(function () { p.Missing(); }),
      number(function () { p.Width = 3; }),
      number(function () { p.Twice(); }),
      number(function () { CreateObject("No.Such.Class"); }));
)")))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"438 383 450 429"}));

    // An uncaught failure ends the run with where and why.
    EXPECT_FALSE(host_.run(QStringLiteral("var p = CreateObject(\"Test.Panel.1\");\np.Missing();"),
                           QStringLiteral("t.js")));
    EXPECT_TRUE(host_.errorText().startsWith("t.js:2: ")) << host_.errorText().toStdString();
    EXPECT_TRUE(host_.errorText().contains("438")) << host_.errorText().toStdString();
}

TEST_F(Script, AFailingEventHandlerFailsTheRun)
{
    EXPECT_FALSE(host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
p.CaptionChanged.connect(function () { throw new Error("handler broke"); });
p.Caption = "x";
print("after");
)")));
    // The exception doesn't unwind through the assignment that raised the event: the script goes
    // on to print, and the failure shows in the result of `run`.
    EXPECT_EQ(out_, (QStringList{"after"}));
    EXPECT_TRUE(host_.errorText().contains("handler broke")) << host_.errorText().toStdString();
    EXPECT_EQ(err_.size(), 1);
}

TEST_F(Script, ByReferenceArgumentsComeBackThroughRefBoxesAndArrays)
{
    ASSERT_TRUE(host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
function number(f) { try { f(); return "none"; } catch (e) { return e.number; } }
var r = ref(0), flag = ref(0), unit = ref("");
p.Measure(3, r, flag, unit);
print(r.value, flag.value, unit.value);
var plain = 7;
p.Measure(2, plain, plain, plain);
print(plain);
var a16 = [1, 2], a32 = [100000, -1], f = [0.25], d = [1e10], b = [255, 1], v = ["x", 2];
print(p.Fill(a16, a32, f, d, b, v));
print(a16.join(), a32.join(), f.join(), d.join(), b.join(), v.join());
var boxed = ref([3]);
p.Fill(boxed, [], [], [], [], []);
print(boxed.value.join());
print(p.Sum([1, 2.5, "3"]), p.Sum([]));
var ramp = [0, 0, 0, 0];
print(p.Ramp(ramp), ramp.join());
print(number(function () { p.Fill([40000], [], [], [], [], []); }),
      number(function () { p.Sum(["a"]); }),
      number(function () { p.Sum(5); }));
p.Closing.connect(function (cancel, reason) {
    print("asked", cancel.value, reason.value);
    cancel.value = -1;
    reason.value = "busy";
});
print(p.AskClosing());
)")))
        << host_.errorText().toStdString();
    // `Measure(3)` gives 3 * 1.5 = 4.5 and -3. The unboxed `plain` stays 7, as only boxes and
    // arrays carry results back. In the number triple, 6 is overflow, since 40000 exceeds the
    // 16-bit range, and 13 is a type mismatch.
    EXPECT_EQ(out_, (QStringList{"4.5 -3 mm", "7", "11", "2,4 -100000,1 0.5 1000000000 7,8,9 x!,2!", "6",
                                 "6.5 0", "4 0,10,20,30", "6 13 13", "asked 0 none", "-1 busy"}));
}

TEST_F(Script, KeysGoToTheFocusedWidgetWhenTheyArrive)
{
    KeyLog log;
    log.show();
    log.activateWindow();
    log.setFocus();
    QApplication::processEvents();
    // Keys go to the focused widget, so without focus the comparisons below would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), &log);
    ASSERT_TRUE(host_.run(QStringLiteral(R"(
function number(f) { try { f(); return "none"; } catch (e) { return e.number; } }
sendKey("Shift+A");
sendKey("b");
sendKey("F12");
sendKey("alt+left");
sendKey("Enter");
print(number(function () { sendKey("Hyper+Q"); }), number(function () { sendKey("F13"); }));
sleep(0);
)")))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"5 5"}));
    // The key part is in normal form whatever the script wrote: "b" is logged as "B/b", "alt+left"
    // as "Alt+Left/" and "Enter" as Return.
    EXPECT_EQ(log.keys, (QStringList{"Shift+A/A", "B/b", "F12/", "Alt+Left/", "Return/\r"}));
}

TEST_F(Script, WaitForRunsEventsOnThePlatformClockAndAnswersModalWindows)
{
    sys::ScopedVirtualClock clock;
    const int64_t start = clock->milliseconds();
    ASSERT_TRUE(host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
var ticks = 0;
p.Ticked.connect(function () { ticks++; });
p.Later();
print(waitFor(function () { return ticks === 1; }, 1000));
print(waitFor(function () { return false; }, 3000));
// The modal window runs its own loop: the condition sees it and answers it.
var seen = null;
p.OpenModalLater();
print(waitFor(function () {
    var w = activeWindow();
    if (seen === null && w !== null && w.Caption === "Modal") {
        seen = w.Caption;
        sendKey("Escape");
    }
    return seen !== null;
}, 3000), seen, ticks);
)")))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"true", "false", "true Modal 2"}));
    // The condition that stays false uses up its whole 3000 ms. The other two waits may take at
    // most 1000 and 3000 more, which keeps the total below the upper bound.
    EXPECT_GE(clock->milliseconds() - start, 3000);
    EXPECT_LT(clock->milliseconds() - start, 10000);
}

TEST_F(Script, SavesAnImageOfAWidget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel.png"));
    ASSERT_TRUE(host_.run(QStringLiteral("print(saveImage(CreateObject(\"Test.Panel.1\"), \"%1\"));").arg(path)))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"true"}));
    EXPECT_EQ(QImage(path).size(), QSize(40, 30));
}

// Variables survive from one `evaluate` call to the next. A declaration answers with empty text,
// and a failure answers with the error text and clears `ok`.
TEST_F(Script, PromptEvaluatesLineByLine)
{
    bool ok = false;
    EXPECT_EQ(host_.evaluate(QStringLiteral("var p = CreateObject('Test.Panel.1')"), &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(host_.evaluate(QStringLiteral("p.Twice('a')"), &ok), "aa");
    EXPECT_TRUE(host_.evaluate(QStringLiteral("p.Nope()"), &ok).contains("438"));
    EXPECT_FALSE(ok);
}

} // namespace

#include "script_test.moc"
