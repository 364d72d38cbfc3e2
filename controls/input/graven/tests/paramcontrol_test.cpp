/*
 * Tests the parameter control on a form with simulated mouse, keys and clock. The fixture shows a
 * panel, connects the control's four events to a recorder and compares the log, in which an entry
 * is an event name with its time in milliseconds. Further tests read pixels from a grabbed
 * picture, place the control through its class id and interface, and save and reload its
 * properties. Times count from the recorder's start, so a test that measures a second press has to
 * clear the log and set start again.
 */
#include "paramcontrol.h"
#include "classes.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <system/clock.h>

using namespace graven;
using namespace forms;

namespace {

// The digit at the end of the control's name matters: it gives the default caption &3 and with it
// Alt+3.
class Panel : public Form {
public:
    CIParamControlCtrl* IParamControl3 = nullptr;

protected:
    void design() override { IParamControl3 = add<CIParamControlCtrl>(QStringLiteral("IParamControl3")); }
};

// Every event with the clock time at which it came.
struct Recorder : QObject {
    QStringList log;
    // Makes entries such as "up 250", the form that times() builds for comparison.
    void note(const QString& what) { log << QStringLiteral("%1 %2").arg(what).arg(sys::GetTickCount() - start); }
    uint32_t start = sys::GetTickCount();
};

class ParamControlTest : public ::testing::Test {
protected:
    ParamControlTest()
    {
        // The form is shown and its events are processed before the recorder is connected, so the
        // log begins empty.
        panel.Show();
        DoEvents();
        QObject::connect(&c(), &CIParamControlCtrl::ValueUp, &rec, [this] { rec.note(QStringLiteral("up")); });
        QObject::connect(&c(), &CIParamControlCtrl::ValueDown, &rec, [this] { rec.note(QStringLiteral("down")); });
        QObject::connect(&c(), &CIParamControlCtrl::StepChange, &rec, [this] { rec.note(QStringLiteral("step")); });
        QObject::connect(&c(), &CIParamControlCtrl::RightClick, &rec,
                         [this](int32_t b) { rec.note(QStringLiteral("right%1").arg(b)); });
    }
    // Reads the pointer anew on each call, so it follows the control that design() stored last.
    CIParamControlCtrl& c() { return *panel.IParamControl3; }
    // times("up", {0, 250}) gives "up 0" and "up 250".
    QStringList times(const QString& what, std::initializer_list<int> ms)
    {
        QStringList out;
        for (int t : ms)
            out << QStringLiteral("%1 %2").arg(what).arg(t);
        return out;
    }

    // Members are destroyed in reverse order, so the harness outlives the panel, and the
    // recorder's connections go before the control does.
    test::Harness harness;
    Panel panel;
    Recorder rec;
    // At 94 by 39 the down button covers columns 0 to 32, step 33 to 60 and up 61 to 93; 200 lies
    // beyond the control.
    const QPoint up{80, 20}, step{47, 20}, down{10, 20}, outside{200, 20};
};

} // namespace

TEST_F(ParamControlTest, ButtonAreasSplitTheWidth)
{
    struct Case {
        QSize asked, got;
        int downRight, upLeft;
    };
    // The second case asks for less than the minimum and gets 94 by 39. At 200 pixels the outer
    // buttons take 70 each and leave 60 for the step button.
    const Case cases[] = {{{94, 39}, {94, 39}, 33, 61}, {{40, 20}, {94, 39}, 33, 61}, {{200, 50}, {200, 50}, 70, 130}};
    for (const Case& k : cases) {
        c().widget()->resize(k.asked);
        DoEvents();
        EXPECT_EQ(c().widget()->size(), k.got);
        EXPECT_EQ(c().downRect(), QRect(0, 0, k.downRight, k.got.height()));
        EXPECT_EQ(c().stepRect(), QRect(k.downRight, 0, k.upLeft - k.downRight, k.got.height()));
        EXPECT_EQ(c().upRect(), QRect(k.upLeft, 0, k.got.width() - k.upLeft, k.got.height()));
    }
}

// The press itself gives the event at 0. Four repeats follow 250 ms apart, then the interval drops
// to 100; the second after the release adds nothing.
TEST_F(ParamControlTest, HoldingRepeatsSlowlyThenFastUntilRelease)
{
    test::mouseDown(c(), up);
    test::advance(1300);
    test::mouseUp(c(), up);
    test::advance(1000);
    EXPECT_EQ(rec.log, times(QStringLiteral("up"), {0, 250, 500, 750, 1000, 1100, 1200, 1300}));
    EXPECT_FALSE(c().HasCapture());
}

TEST_F(ParamControlTest, MovingOutPausesAndReturningStartsTheSlowPhaseAgain)
{
    test::mouseDown(c(), down);
    test::advance(1100); // 0 … 1000, 1100
    // The timer restarts at 1100 and its ticks at 1350 and 1600 stay silent. The tick at 1850 is
    // the first after the return.
    test::mouseMoveTo(c(), outside);
    test::advance(600);
    // Back at 1700, in the slow phase that began when the pointer left.
    test::mouseMoveTo(c(), down);
    test::advance(800);
    test::mouseUp(c(), outside);
    EXPECT_EQ(rec.log, times(QStringLiteral("down"), {0, 250, 500, 750, 1000, 1100, 1850, 2100, 2350}));
}

TEST_F(ParamControlTest, ReleaseOutsideAndLostCaptureStopTheRepeat)
{
    test::mouseDown(c(), up);
    test::advance(300);
    test::mouseUp(c(), outside);
    test::advance(1000);
    EXPECT_EQ(rec.log, times(QStringLiteral("up"), {0, 250}));

    rec.log.clear();
    // The second press is measured from its own beginning.
    rec.start = sys::GetTickCount();
    test::mouseDown(c(), up);
    test::advance(300);
    harness.boxes().answer(vbOK);
    MsgBox(QStringLiteral("Limit reached")); // takes the capture
    test::advance(1000);
    test::mouseMoveTo(c(), up); // the button is still down, but the press is over
    test::advance(1000);
    EXPECT_EQ(rec.log, times(QStringLiteral("up"), {0, 250}));
}

TEST_F(ParamControlTest, AHandlerThatOpensAMessageBoxEndsThePress)
{
    // Connected after the recorder, so the event is logged before the box opens.
    QObject::connect(&c(), &CIParamControlCtrl::ValueUp, &rec, [] { MsgBox(QStringLiteral("Maximum")); });
    harness.boxes().answer(vbOK);
    test::mouseDown(c(), up);
    test::advance(1000);
    // One event and one box: with the capture gone, no repeat starts that could open the box
    // again.
    EXPECT_EQ(rec.log, times(QStringLiteral("up"), {0}));
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
}

TEST_F(ParamControlTest, IntervalChangesWhileHeldRestartTheSlowPhase)
{
    test::mouseDown(c(), up);
    test::advance(1200); // fast since 1000
    // The restart at 1200 brings back the slow phase, so the next events come at 1450 and 1700
    // instead of 50 ms apart.
    c().setFastInterval(50);
    test::advance(600);
    c().setInterval(-5); // ignored
    test::mouseUp(c(), up);
    EXPECT_EQ(c().Interval(), 250);
    EXPECT_EQ(rec.log, times(QStringLiteral("up"), {0, 250, 500, 750, 1000, 1100, 1200, 1450, 1700}));
    rec.log.clear();
    rec.start = sys::GetTickCount();
    // A new press shows the new fast interval: after the slow phase ends at 1000, events come at
    // 1050 and 1100.
    test::mouseDown(c(), up);
    test::advance(1100);
    test::mouseUp(c(), up);
    EXPECT_EQ(rec.log, times(QStringLiteral("up"), {0, 250, 500, 750, 1000, 1050, 1100}));
}

TEST_F(ParamControlTest, StepButtonRaisesOnReleaseOverIt)
{
    test::mouseDown(c(), step);
    // The press alone raises nothing, unlike a press on an arrow.
    EXPECT_TRUE(rec.log.isEmpty());
    test::mouseUp(c(), step);
    EXPECT_EQ(rec.log, QStringList{QStringLiteral("step 0")});

    rec.log.clear();
    // Leaving the button before the release cancels the step.
    test::mouseDown(c(), step);
    test::mouseMoveTo(c(), outside);
    test::mouseUp(c(), outside);
    EXPECT_TRUE(rec.log.isEmpty());
    test::mouseDown(c(), step);
    // The 0 says that no mouse button is held during the move, so the control drops the press and
    // the release after it finds nothing to finish.
    test::mouseMoveTo(c(), step, 0); // released where the control did not see it
    test::mouseUp(c(), step);
    EXPECT_TRUE(rec.log.isEmpty()) << rec.log.join(u',').toStdString();
}

TEST_F(ParamControlTest, StepEnabledAndEnabledDecideWhatRaisesStepChange)
{
    struct Case {
        bool enabled, stepEnabled;
        int fromClick, fromMnemonic, fromChangeStep;
    };
    // The third row shows the difference between the ways in: with Enabled off, a click and the
    // Alt key do nothing, but ChangeStep still raises the event.
    const Case cases[] = {{true, true, 1, 1, 1}, {true, false, 0, 0, 0}, {false, true, 0, 0, 1}, {false, false, 0, 0, 0}};
    for (const Case& k : cases) {
        c().setEnabled(k.enabled);
        c().setStepEnabled(k.stepEnabled);
        rec.log.clear();
        test::mouseDown(c(), step);
        test::mouseUp(c(), step);
        // The log grows through the three actions, so the share of each is the difference from the
        // count before it.
        const auto clicks = rec.log.size();
        // Alt+3 comes from the default caption &3.
        test::pressKey(panel, vbKey0 + 3, vbAltMask);
        const auto mnemonics = rec.log.size() - clicks;
        c().ChangeStep();
        const auto calls = rec.log.size() - clicks - mnemonics;
        EXPECT_EQ(clicks, k.fromClick) << k.enabled << k.stepEnabled;
        EXPECT_EQ(mnemonics, k.fromMnemonic) << k.enabled << k.stepEnabled;
        EXPECT_EQ(calls, k.fromChangeStep) << k.enabled << k.stepEnabled;
    }
}

TEST_F(ParamControlTest, DisabledArrowsDoNotReactButTheRightButtonDoes)
{
    c().setEnabled(false);
    test::mouseDown(c(), up);
    test::advance(500);
    test::mouseUp(c(), up);
    // The order up, down, step gives the button values 2, 0, 1. The clock stood at 500 ms, and the
    // disabled arrow left no entry before them.
    for (QPoint p : {up, down, step})
        test::mouseUp(c(), p, vbRightButton);
    EXPECT_EQ(rec.log, (QStringList{QStringLiteral("right2 500"), QStringLiteral("right0 500"),
                                    QStringLiteral("right1 500")}));
}

TEST_F(ParamControlTest, TheCaptionGivesTheAltKey)
{
    EXPECT_EQ(c().StepCaption(), QStringLiteral("&3"));
    // With several marked characters the last one counts, so A&B&C answers Alt+C, which is vbKeyA
    // + 2.
    const std::pair<const char*, int> cases[] = {{"&1", vbKey0 + 1}, {"A&B&C", vbKeyA + 2}};
    for (auto& [caption, key] : cases) {
        c().setStepCaption(QString::fromLatin1(caption));
        rec.log.clear();
        test::pressKey(panel, key, vbAltMask);
        EXPECT_EQ(rec.log.size(), 1) << caption;
    }
    // A doubled ampersand stands for the character itself, and one at the end marks nothing, so
    // neither gives an access key.
    for (const char* caption : {"&&A", "Step&"}) {
        c().setStepCaption(QString::fromLatin1(caption));
        EXPECT_TRUE(c().AccessKeys().isEmpty()) << caption;
    }
}

namespace {

// Forces the alpha byte to opaque, so that pixels compare equal to the colour constants whatever
// alpha the picture holds.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000; }

} // namespace

TEST_F(ParamControlTest, FacesArrowsAndPressedLook)
{
    QImage normal = test::grab(c());
    ASSERT_EQ(normal.size(), QSize(94, 39));
    // Bevel of the down button (0..32): light outer left/top, black outer right/bottom.
    EXPECT_EQ(at(normal, 0, 10), kWhite);
    // The down button is 33 by 39, so its outer right edge is column 32 and its bottom edge row
    // 38.
    EXPECT_EQ(at(normal, 10, 0), kWhite);
    EXPECT_EQ(at(normal, 32, 10), kBlack);
    EXPECT_EQ(at(normal, 10, 38), kBlack);
    EXPECT_EQ(at(normal, 1, 10), kLight);
    EXPECT_EQ(at(normal, 31, 10), kGray);
    // The up arrow is filled black from the left end of its shaft; the face around is grey.
    EXPECT_EQ(at(normal, 61 + 6, 19), kBlack);
    // The shaft begins at column 5 of the button, so column 3 still shows the bare face.
    EXPECT_EQ(at(normal, 61 + 3, 19), kFace);
    EXPECT_EQ(at(normal, 10 + 16, 19), kBlack); // down arrow
    // The staircase of the step button: blocks at x0 = 8 inside the 28-pixel button.
    EXPECT_EQ(at(normal, 33 + 8, 12), kBlack);
    EXPECT_EQ(at(normal, 33 + 14, 6), kBlack);
    // The lowest block starts at row 11, so row 6 above it is empty at this column.
    EXPECT_EQ(at(normal, 33 + 8, 6), kFace);

    test::mouseDown(c(), up);
    // Grabbed while the button is held, since the release brings back the normal face.
    QImage pressed = test::grab(c());
    test::mouseUp(c(), up);
    EXPECT_EQ(at(pressed, 61, 10), kGray);     // sunken outer left
    EXPECT_EQ(at(pressed, 93, 10), kWhite);    // sunken outer right
    EXPECT_EQ(at(pressed, 61 + 1, 10), kBlack); // inner left
    // The arrow one pixel right and lower.
    for (int y = 3; y < 36; ++y)
        for (int x = 61 + 3; x < 94 - 3; ++x)
            ASSERT_EQ(at(pressed, x, y), at(normal, x - 1, y - 1)) << x << "," << y;
    // Columns 0 to 60 hold the down and step buttons, which a press on the up button must not
    // change.
    EXPECT_EQ(pressed.copy(0, 0, 61, 39), normal.copy(0, 0, 61, 39));

    c().setEnabled(false);
    QImage disabled = test::grab(c());
    EXPECT_EQ(at(disabled, 61 + 6, 19), kGray);
    EXPECT_EQ(at(disabled, 33 + 8, 12), kGray);
    c().setEnabled(true);
    c().setStepEnabled(false);
    QImage noStep = test::grab(c());
    // StepEnabled greys the step button alone; the arrow checked next stays black.
    EXPECT_EQ(at(noStep, 33 + 8, 12), kGray);
    EXPECT_EQ(at(noStep, 61 + 6, 19), kBlack);
}

// Uses a form of its own, because the control is placed at run time here and not by design().
TEST_F(ParamControlTest, PlacedByClassIdAndDrivenThroughItsInterface)
{
    com::ClassRegistration reg(kClasses[0]);
    Panel host;
    host.Load();
    auto ref = placeControl<_DIParamControl>(host, QStringLiteral("GRAVEN.IParamControlCtrl.1"),
                                             QStringLiteral("IParamControl1"));
    auto* placed = dynamic_cast<CIParamControlCtrl*>(ref.as<IPlacedControl>()->Window());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(controlInterface<_DIParamControl>(placed), ref); // the control answers the object its holder keeps
    // The default caption follows the name given at placement, here IParamControl1.
    EXPECT_EQ(ref->StepCaption(), QStringLiteral("&1"));
    ref->setStepEnabled(vb::False);
    EXPECT_FALSE(placed->StepEnabled());
    // Reads the property by its dispid, which checks the Q_CLASSINFO entry as well as the value.
    EXPECT_EQ(com::invoke(com::qobjectOf(ref.get()), paramcontrol::dispidInterval, com::CallKind::Get).toLong(), 250);
    EXPECT_EQ(ref->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(bool(ref->Font()->Bold()));

    com::EventSink sink;
    int steps = 0;
    ASSERT_TRUE(sink.connect(com::qobjectOf(ref.get()), u"StepChange", [&](auto) { ++steps; }));
    ref->setStepEnabled(vb::True);
    ref->ChangeStep();
    EXPECT_EQ(steps, 1);

    host.Unload();
    DoEvents();
    // Deferred deletes have to be delivered explicitly, so that the control is gone while ref
    // still holds its object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(com::qobjectOf(ref.get()), nullptr);
    EXPECT_EQ(ref.as<IPlacedControl>()->Window(), nullptr);
    try {
        // The object outlives its control; a call then has to fail with a com::Error and must not
        // reach the deleted control.
        ref->ChangeStep();
        ADD_FAILURE() << "a control of an unloaded form answered";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), 91);
    }
}

TEST_F(ParamControlTest, PlacedAgainItShowsWhatItsFormSaved)
{
    c().setStepCaption(QStringLiteral("&Q"));
    c().setInterval(400);
    c().setFastInterval(60);
    c().setStepEnabled(false);
    // Changes the font through its object, so the control's own setter is not involved.
    c().fontObject()->setName(QStringLiteral("Courier New"));
    // Saving comes before the unload; the values read after the next Show are the ones written
    // here.
    panel.SaveProperties();
    panel.Unload();
    panel.Show();
    EXPECT_EQ(c().StepCaption(), QStringLiteral("&Q"));
    EXPECT_EQ(c().AccessKeys(), QStringLiteral("Q")) << "the loaded caption gives the Alt key";
    EXPECT_EQ(c().Interval(), 400);
    EXPECT_EQ(c().FastInterval(), 60);
    EXPECT_FALSE(c().StepEnabled());
    EXPECT_EQ(c().fontObject()->Name(), QStringLiteral("Courier New"));

    // A second panel starts with the defaults, so what the first one saved belongs to that form
    // alone.
    Panel fresh;
    fresh.Load();
    const CIParamControlCtrl& d = *fresh.IParamControl3;
    EXPECT_EQ(d.StepCaption(), QStringLiteral("&3"));
    EXPECT_EQ(d.Interval(), 250);
    EXPECT_EQ(d.FastInterval(), 100);
    EXPECT_TRUE(d.StepEnabled());
    EXPECT_EQ(d.fontObject()->Name(), QStringLiteral("Arial"));
    fresh.Unload();
}
