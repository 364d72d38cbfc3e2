/*
 * Drives the small A-scan window with a fake control, instrument and dialogs, and checks how it
 * behaves when it stays active, zooms, measures and unloads. The tests emit the control's signals
 * or set its next result, advance the time so that the window's periodic work runs, and then read
 * what the fakes recorded. The activity query and the panel dialogs are global hooks, so the
 * fixture installs its own for each test and puts the earlier ones back afterwards.
 */
#include "context.h"
#include "frmfakes.h"
#include "panels/korin34pr_state.h"
#include "panels/smallkorin34pr.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

using namespace dravik36;
using namespace dravik36::test;

namespace {

// The Δs values the readouts hand to the velocity dialog.
class DeltaSRecorder : public PanelDialogs {
public:
    // Keeps a reference only, so the vector must outlive the recorder.
    explicit DeltaSRecorder(std::vector<std::optional<float>>& values) : values_(values) {}
    void showMeasMenu() override {}
    void showCurveThick(Dravik*) override {}
    void showAutoCal(Dravik*) override {}
    void showPulseAmp(Dravik*, Korin34PR*) override {}
    void showDeltaS(forms::Form*) override {}
    void deltaSValue(std::optional<float> value) override { values_.push_back(value); }
    void showDBMM() override {}

private:
    std::vector<std::optional<float>>& values_;
};

// Declaration order matters: the control class is registered before the window exists, and the
// instrument is destroyed after the window that is attached to it.
class SmallWindowTest : public ::testing::Test {
protected:
    SmallWindowTest()
    {
        resetContext();
        resetPanelState();
        context().UnitFactor = 1;
        context().UnitText = QStringLiteral("mm");
        previousQuery = SmallKorin34PR::setActiveWindowQuery([this](forms::Form&) { return active; });
        previousDialogs = setPanelDialogs(std::make_unique<DeltaSRecorder>(forwarded));
        // Selected before the window is shown, so the zoomed view starts out with 2 as well.
        instrument.measValue->setValue(2);
        window.AttachDravik(&instrument);
        QObject::connect(&window, &SmallKorin34PR::DeactivateMe, [this] { log("deactivate"); });
        QObject::connect(&window, &SmallKorin34PR::ZoomIn, [this] { log("in"); });
        QObject::connect(&window, &SmallKorin34PR::ZoomOut, [this] { log("out"); });
        window.Show();
    }
    ~SmallWindowTest() override
    {
        // Unloading and restoring the hooks happen here, while all members still exist: the query
        // reads active and the recorder writes to forwarded. Members are destroyed only after this
        // body.
        window.Unload();
        SmallKorin34PR::setActiveWindowQuery(previousQuery);
        setPanelDialogs(std::move(previousDialogs));
        resetPanelState();
        resetContext();
    }
    // Stores the tick with the name so that tests can check when a signal came, not just that it
    // came.
    void log(const char* what) { events.push_back({what, sys::GetTickCount()}); }
    FakeAScanControl& ascan() { return *FakeAScanControl::last(); }
    float selection() { return instrument.measValue->Value(); }

    forms::test::Harness harness;
    com::ClassRegistration registration = FakeAScanControl::registration();
    FakeInstrument instrument;
    SmallKorin34PR window;
    bool active = false;
    SmallKorin34PR::ActiveWindowQuery previousQuery;
    std::unique_ptr<PanelDialogs> previousDialogs;
    std::vector<std::optional<float>> forwarded;
    std::vector<std::pair<std::string, int64_t>> events;
};

} // namespace

TEST_F(SmallWindowTest, ThreeActiveSecondsAskOnceForDeactivation)
{
    EXPECT_FALSE(window.Enabled()) << "zooming not allowed yet";
    EXPECT_EQ(ascan().colorScheme, 2);
    forms::test::advance(1200);
    active = true;
    const int64_t activated = sys::GetTickCount();
    forms::test::advance(10000);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "deactivate");
    // The request may come up to 500 ms late, which leaves room for the window noticing activity
    // in steps. Ten seconds of activity must still give a single event.
    EXPECT_GE(events[0].second - activated, 3000);
    EXPECT_LE(events[0].second - activated, 3500);

    // Active again for less than three seconds: nothing.
    events.clear();
    active = false;
    forms::test::advance(600);
    active = true;
    // Stops 600 ms short of the limit; the inactive time that follows must not complete the count.
    forms::test::advance(2400);
    active = false;
    forms::test::advance(5000);
    EXPECT_TRUE(events.empty());
}

TEST_F(SmallWindowTest, TheZoomedViewKeepsItsOwnMeasuredValue)
{
    EXPECT_EQ(ascan().zoomMeasure, 2);
    active = true;
    emit ascan().BeforeZoom();
    EXPECT_FLOAT_EQ(selection(), 2);
    emit ascan().ZoomKey(3);
    EXPECT_FLOAT_EQ(selection(), 3);
    EXPECT_EQ(ascan().zoomMeasure, 3);
    emit ascan().ZoomKey(4);
    emit ascan().ZoomKey(4);
    emit ascan().ZoomKey(5);
    // Starting from 3, the keys 4, 4 and 5 must leave the selection at 1; the steps between are
    // not checked.
    EXPECT_FLOAT_EQ(selection(), 1);
    EXPECT_EQ(ascan().zoomMeasure, 1);
    // Well past the three-second limit with the window active, so a count running during zoom
    // would add an event to the list checked at the end.
    forms::test::advance(5000);
    emit ascan().AfterZoom();
    EXPECT_FLOAT_EQ(selection(), 2) << "the normal selection comes back";

    // The next zoom starts with the value chosen last time.
    emit ascan().BeforeZoom();
    EXPECT_FLOAT_EQ(selection(), 1);
    emit ascan().AfterZoom();
    std::vector<std::string> names;
    for (const auto& e : events)
        names.push_back(e.first);
    EXPECT_EQ(names, (std::vector<std::string>{"in", "out", "in", "out"})) << "no deactivation while zoomed";
}

TEST_F(SmallWindowTest, TheZoomReadoutShowsTheMeasurementAndFeedsTheDeltaSDialog)
{
    emit ascan().BeforeZoom();
    // Must follow BeforeZoom, which puts the zoomed view's own value into the selection and would
    // overwrite 14.
    instrument.measValue->setValue(14);
    panelState().DeltaSOpen = true;
    ascan().nextResult = 10.04f;
    // One step of 50 ms gives one read-out, which is why the forwarded list grows by one each
    // time.
    forms::test::advance(50);
    EXPECT_EQ(ascan().asked.back(), 14);
    // 10.04 is rounded to one decimal and shown without the trailing zero. The dialog receives the
    // rounded 10.0 too, not the raw result.
    EXPECT_EQ(ascan().zoomValue, QStringLiteral("10 mm"));
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_FLOAT_EQ(*forwarded[0], 10.0f);

    ascan().nextFlag = 1;
    forms::test::advance(50);
    EXPECT_EQ(ascan().zoomValue, QStringLiteral("<Threshold"));
    ASSERT_EQ(forwarded.size(), 2u);
    // A reading below the threshold is passed on as an empty value, so the dialog does not keep
    // the last number.
    EXPECT_FALSE(forwarded[1]);

    ascan().nextFlag = 9;
    forms::test::advance(50);
    EXPECT_EQ(ascan().zoomValue, QStringLiteral("<Threshold")) << "an unknown flag changes nothing";

    ascan().nextFlag = 0;
    // At this range the read-out has two decimals, so the same 10.04 now appears in full. With the
    // inch factor 0.12345 gets three and becomes 0.123.
    instrument.range->setValue(19.9f);
    forms::test::advance(50);
    EXPECT_EQ(ascan().zoomValue, QStringLiteral("10.04 mm"));
    context().UnitFactor = 25.4f;
    context().UnitText = QStringLiteral("in");
    ascan().nextResult = 0.12345f;
    forms::test::advance(50);
    EXPECT_EQ(ascan().zoomValue, QStringLiteral("0.123 in"));

    // OFF: the control is asked for nothing in particular and the text stays.
    instrument.measValue->setValue(0);
    // A result unlike the shown text, so a read-out that used it despite OFF would be noticed.
    ascan().nextResult = 99;
    forms::test::advance(50);
    EXPECT_EQ(ascan().asked.back(), 0);
    EXPECT_EQ(ascan().zoomValue, QStringLiteral("0.123 in"));

    emit ascan().AfterZoom();
    // The count is taken after AfterZoom, so any further question in the next 500 ms makes it
    // differ.
    const size_t asked = ascan().asked.size();
    forms::test::advance(500);
    EXPECT_EQ(ascan().asked.size(), asked) << "no read-out once zoomed out";
}

TEST_F(SmallWindowTest, UnloadingTakesTheControlAwayFromTheDigitizer)
{
    // Gives the instrument a reference first, so that an empty one afterwards proves that
    // unloading cleared it.
    instrument.ascan = com::Ref<_DPirel35>(&ascan());
    // The fixture's destructor calls Unload once more, so a repeated call has to be harmless.
    window.Unload();
    EXPECT_TRUE(instrument.ascanSet);
    EXPECT_FALSE(instrument.ascan);
}
