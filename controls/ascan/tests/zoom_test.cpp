// Gates moved by mouse, the zoomed view and its readout panel, driven by
// the mouse and keys as the operator gives them.
#include "fixture.h"
#include "rounding.h"

#include <forms/controls.h>
#include <forms/cursor.h>
#include <forms/testing.h>
#include <forms/vbconst.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

using namespace pirel35;
using namespace pirel35::test;
namespace ft = forms::test;

namespace {

// One GateMouseMove event as raised: the gate counts from 0 for gate A, start and width are in the
// measuring range's units.
struct Moved {
    int16_t gate;
    float start, width;
    int16_t threshold;
};

// Records the gate moves the control reports for a shown form with gate A visible. Gate A starts
// at 30 with a width of 40 and a threshold of 30, which on the 400 column display gives the
// columns and row noted in SetUp.
class Mouse : public AScanTest {
protected:
    void SetUp() override
    {
        place();
        form.Show();
        QObject::connect(ctrl, &CPirel35Ctrl::GateMouseMove, [this](int16_t g, float s, float w, int16_t t) {
            moved.push_back({g, s, w, t});
        });
        ax->setGateAVisible(vb::True); // columns 120..279, row 139
    }
    forms::Control& window() { return *ctrl->Window(); }
    // The first move has no button down, so the control sees the mouse hover over the gate before
    // the press, as with a real mouse.
    void drag(QPoint from, QPoint to)
    {
        ft::mouseMoveTo(window(), from, 0);
        ft::mouseDown(window(), from);
        ft::mouseMoveTo(window(), to);
        ft::mouseUp(window(), to);
    }
    // Counts the pixels of one colour index in a single row across the display.
    int pixelsOf(const CDibSurface& s, int index, int row)
    {
        int n = 0;
        for (int x = 0; x < kWidth; ++x)
            n += s.pixel(x, row) == index;
        return n;
    }
    std::vector<Moved> moved;
};

// The control only reports where the gate was dropped and does not move it; applying the new place
// is left to whoever handles the event. Dragging 30 columns to the right turns start column 120
// into 150, which is 150 * 100 / 399 = 37.59. The width stays at 160 columns of 0.25 each, and row
// 120 stands for threshold 40.
TEST_F(Mouse, DraggingTheBarReportsTheNewPlaceAndLeavesTheGate)
{
    ft::mouseMoveTo(window(), {200, 139}, 0);
    EXPECT_EQ(ctrl->cursorInUse(), CPirel35Ctrl::CursorBar);
    ft::mouseDown(window(), {200, 139});
    ASSERT_EQ(ctrl->dragKind(), 1);
    // The mouse is confined for the length of the drag and must be free again after the button is
    // released, as checked below.
    EXPECT_TRUE(forms::CursorClip().has_value());
    ft::mouseMoveTo(window(), {230, 120});
    EXPECT_GT(pixelsOf(ctrl->background(), 4, 120), 100) << "the outline follows the mouse";
    ft::mouseUp(window(), {230, 120});

    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].gate, 0);
    EXPECT_NEAR(moved[0].start, 150 * 100.0f / 399, 1e-4);
    EXPECT_NEAR(moved[0].width, 40.0f, 1e-4);
    EXPECT_EQ(moved[0].threshold, 40);
    EXPECT_EQ(ax->GateAStart(), 30);
    EXPECT_EQ(ctrl->gateA().StartColumn(), 120);
    EXPECT_FALSE(forms::CursorClip().has_value());

    // Leaving the gate gives the plain cursor back.
    ft::mouseMoveTo(window(), {10, 10}, 0);
    EXPECT_EQ(ctrl->cursorInUse(), CPirel35Ctrl::CursorPlain);
    // hoverGate uses 0 for no gate and 1 for gate A, unlike the event, where gate A is 0.
    EXPECT_EQ(ctrl->hoverGate(), 0);
}

// The start handle sits in column 119, just left of the gate. Dropped in column 308 it asks for a
// start at 309, past the end column 279, so the ends change places: the gate now starts at 279 and
// covers 309 + 1 - 279 = 31 columns, a width of 7.75.
TEST_F(Mouse, StartHandlePastTheEndSwapsTheEnds)
{
    ft::mouseMoveTo(window(), {119, 139}, 0);
    EXPECT_EQ(ctrl->cursorInUse(), CPirel35Ctrl::CursorHandle);
    // The drag also goes down to row 150, to show that a handle ignores vertical movement.
    drag({119, 139}, {119 + 159 + 30, 150});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0].start, 279 * 100.0f / 399, 1e-4);
    EXPECT_NEAR(moved[0].width, (309 + 1 - 279) * 0.25f, 1e-4);
    EXPECT_EQ(moved[0].threshold, 30) << "a handle keeps the row";
}

TEST_F(Mouse, GateAWinsWhereBothOverlapAndTheDragStaysOnTheTraceArea)
{
    ax->setGateBVisible(vb::True);
    // Gate B gets the same start, width and threshold as gate A, so the press hits both bars at
    // once.
    ax->setGateBStart(30);
    ax->setGateBWidth(40);
    ax->setGateBThreshold(30);
    drag({200, 139}, {200, 400}); // far below the display: held at the last trace row
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].gate, 0);
    EXPECT_EQ(moved[0].threshold, 5);
}

TEST_F(Mouse, NothingMovesInTheSmallLayout)
{
    ax->setSmallScreen(vb::True);
    // The drag begins with a hover, so the cursor check below covers pointing as well as dragging.
    drag({100, 112}, {120, 100});
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(ctrl->cursorInUse(), CPirel35Ctrl::CursorPlain);
}

// --- zoomed view -------------------------------------------------------------

class Zoom : public Mouse {
protected:
    // Puts neighbours on the form that the zoom has to hide and bring back, among them one that is
    // hidden from the start, and a border style that differs from the zoomed one, so that each
    // restore can be told from a default. The event handlers record order as well as number.
    void SetUp() override
    {
        Mouse::SetUp();
        label = form.add<forms::Label>(QStringLiteral("Caption1"));
        button = form.add<forms::CommandButton>(QStringLiteral("Close1"));
        hidden = form.add<forms::Label>(QStringLiteral("Hint1"));
        hidden->setVisible(false);
        form.setBorderStyle(forms::vbFixedSingle);
        QObject::connect(ctrl, &CPirel35Ctrl::BeforeZoom, [this] { events.push_back("before"); });
        QObject::connect(ctrl, &CPirel35Ctrl::AfterZoom, [this] { events.push_back("after"); });
        QObject::connect(ctrl, &CPirel35Ctrl::ZoomKey, [this](int16_t k) { keys.push_back(k); });
    }
    // Sends the four events Qt delivers for a double click: press, release, double click, release.
    // The default point lies left of and above gate A, so the first press does not start a drag.
    // The events live on the stack, which sendEvent allows since it does not take ownership, and
    // the release can therefore be sent twice.
    void doubleClick(QPoint at = {100, 100})
    {
        QWidget* w = ctrl->Window()->widget();
        const QPointF local(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        for (QMouseEvent* e : {&press, &release, &dbl, &release})
            QApplication::sendEvent(w, e);
    }
    // The window system sizes the maximised host in its own time.
    void hostSized(QSize client = {780, 540})
    {
        form.client()->resize(client);
    }
    // Visibility is asked relative to the form's client area, so the answer does not depend on
    // whether the form itself is on screen.
    bool shown(forms::Control* c) { return c->widget()->isVisibleTo(form.client()); }

    forms::Label* label = nullptr;
    forms::CommandButton* button = nullptr;
    forms::Label* hidden = nullptr;
    std::vector<std::string> events;
    std::vector<int16_t> keys;
};

// Zooming raises BeforeZoom and returning raises AfterZoom, so only "before" may be recorded while
// the view is zoomed. The way back has to restore the neighbours, the geometry and the border, and
// remove the panel.
TEST_F(Zoom, DoubleClickZoomsAndTheNextRestoresEverything)
{
    const QRect before = ctrl->Window()->widget()->geometry();
    doubleClick();
    ASSERT_TRUE(ctrl->zoomed());
    EXPECT_EQ(events, (std::vector<std::string>{"before"}));
    EXPECT_EQ(form.WindowState(), forms::vbMaximized);
    EXPECT_EQ(form.BorderStyle(), forms::vbBSNone);
    EXPECT_FALSE(shown(label));
    EXPECT_FALSE(shown(button));
    // The control must follow a host that gets its size after the zoom has begun; the geometry
    // checks hold only from here on.
    hostSized();
    EXPECT_EQ(ctrl->Window()->widget()->geometry(), QRect(0, 0, 780, 540));
    ASSERT_NE(ctrl->zoomPanel().window(), nullptr);
    EXPECT_EQ(ctrl->zoomPanel().window()->geometry(), QRect(780 - 150, 0, 150, 180)); // gate A, no angle

    doubleClick();
    EXPECT_FALSE(ctrl->zoomed());
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(shown(label));
    EXPECT_TRUE(shown(button));
    EXPECT_FALSE(shown(hidden)) << "hidden before the zoom, hidden after";
    EXPECT_EQ(ctrl->Window()->widget()->geometry(), before);
    EXPECT_EQ(form.BorderStyle(), forms::vbFixedSingle);
    EXPECT_EQ(ctrl->zoomPanel().window(), nullptr);
}

TEST_F(Zoom, OfficeModeAndTheSmallLayoutDoNotZoom)
{
    // Office mode is switched with the form in design mode, which is left again before the double
    // click so that the click reaches a running form.
    form.setDesignMode(true);
    ax->setOfficeMode(vb::True);
    form.setDesignMode(false);
    doubleClick();
    EXPECT_FALSE(ctrl->zoomed());
    EXPECT_TRUE(events.empty());
    form.setDesignMode(true);
    ax->setOfficeMode(vb::False);
    form.setDesignMode(false);

    ax->setSmallScreen(vb::True);
    doubleClick();
    EXPECT_FALSE(ctrl->zoomed());
    // The small layout zooms only between AllowSmallZoom and DisableSmallZoom.
    ax->AllowSmallZoom();
    doubleClick();
    EXPECT_TRUE(ctrl->zoomed());
    // Leaves the zoom first, so that the next double click would have to start a new one.
    doubleClick();
    ax->DisableSmallZoom();
    doubleClick();
    EXPECT_FALSE(ctrl->zoomed());
    EXPECT_EQ(ctrl->Window()->widget()->size(), QSize(200, 160));
}

// The arrows are reported as 1 up, 2 down, 3 right and 4 left. The letter A raises no ZoomKey, yet
// it does not reach KeyPress either.
TEST_F(Zoom, ArrowKeysWhileZoomedRaiseZoomKey)
{
    int typed = 0;
    QObject::connect(ctrl->Window(), &forms::Control::KeyPress, [&](int&) { ++typed; });
    ctrl->Window()->SetFocus();
    ft::pressKey(form, forms::vbKeyUp);
    EXPECT_TRUE(keys.empty()) << "not zoomed: keys take their normal path";
    doubleClick();
    for (int k : {forms::vbKeyUp, forms::vbKeyDown, forms::vbKeyRight, forms::vbKeyLeft, forms::vbKeyA})
        ft::pressKey(form, k);
    EXPECT_EQ(keys, (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(typed, 0) << "keys are consumed while zoomed";
}

TEST_F(Zoom, MouseWhileZoomedWorksInDisplayUnits)
{
    doubleClick();
    hostSized();
    const QSize client = form.client()->size();
    // Scales a point on gate A's bar from the 400 by 210 display to the client area: at 780 by
    // 540, column 200 becomes 390 and row 139 becomes 357. The control has to undo this before it
    // looks for a gate.
    const QPoint gateBar(RoundHalfAway(200 * client.width() / 400.0), RoundHalfAway(139 * client.height() / 210.0));
    ft::mouseMoveTo(window(), gateBar, 0);
    EXPECT_EQ(ctrl->hoverGate(), 1);
}

// The visible gates and the probe angle decide the panel's height and columns. gateMode is 3 for
// both gates, 2 for gate B alone and 0 for none. With both gates an angle of 45 gives four rows
// and a height of 250, an angle of 0 two rows and 180; without gates 100 is enough.
TEST_F(Zoom, PanelLayouts)
{
    struct Case {
        bool a, b;
        int16_t angle;
        int height, gateMode;
        bool twoRows;
    };
    const Case cases[] = {
        {true, true, 45, 250, 3, false},
        {true, true, 0, 180, 3, true},
        {false, true, 0, 180, 2, true},
        {false, false, 0, 100, 0, true},
    };
    for (const Case& c : cases) {
        ax->setGateAVisible(vb::Bool(c.a));
        ax->setGateBVisible(vb::Bool(c.b));
        ax->setProbeAngle(c.angle);
        // Each case zooms in anew and out again at the end, so the panel is laid out from the
        // settings just made.
        doubleClick();
        const CZoomPanel& panel = ctrl->zoomPanel();
        ASSERT_NE(panel.window(), nullptr);
        EXPECT_EQ(panel.window()->size(), QSize(150, c.height)) << c.angle;
        EXPECT_EQ(panel.gateMode, c.gateMode);
        EXPECT_EQ(panel.twoRows, c.twoRows);
        // Entries 0 to 3 belong to gate A and 4 to 7 to gate B. Two gates share the width of 150
        // as columns 0..74 and 75..149, since QRect's right() is the last column inside; a single
        // gate gets the full width and the other gate's entries stay empty.
        const auto& r = panel.valueRects();
        if (c.gateMode == 3) {
            EXPECT_EQ(r[0].left(), 0);
            EXPECT_EQ(r[0].right(), 74);
            EXPECT_EQ(r[4].left(), 75);
            EXPECT_EQ(r[4].right(), 149);
        } else if (c.gateMode == 2) {
            EXPECT_EQ(r[4].width(), 150);
            EXPECT_TRUE(r[0].isEmpty());
            // Gate B's labels are light blue, and nothing in the block is green.
            const QImage img = panel.picture();
            int blue = 0, green = 0;
            for (int y = 96; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    blue += img.pixelColor(x, y) == QColor(128, 128, 255);
                    green += img.pixelColor(x, y) == QColor(0, 255, 0);
                }
            EXPECT_GT(blue, 0);
            EXPECT_EQ(green, 0);
        }
        if (!c.twoRows) {
            EXPECT_FALSE(r[3].isEmpty()) << "four rows: t and a as well";
        }
        doubleClick();
    }
}

// The name text follows the setters while the view is zoomed, without a new zoom. It is a prefix,
// "Value: " unless setMeasString replaces it, followed by the name of the chosen measurement.
TEST_F(Zoom, PanelTexts)
{
    ax->setGainValue(12.34f);
    doubleClick();
    const CZoomPanel& panel = ctrl->zoomPanel();
    EXPECT_EQ(panel.gainText(), "12.3 dB");
    EXPECT_EQ(panel.nameText(), "Value: OFF");
    ax->setZoomMeasure(13);
    EXPECT_EQ(panel.nameText(), QStringLiteral("Value: \u0394T"));
    ax->setZoomMeasure(18);
    EXPECT_EQ(panel.nameText(), QStringLiteral("Value: \u0394VC(A)"));
    ax->setMeasString(QStringLiteral("M: "));
    ax->setZoomMeasure(2);
    EXPECT_EQ(panel.nameText(), "M: s(A)");
    doubleClick();

    // Without the gain the top of the panel stays black.
    ax->NoZoomGain();
    doubleClick();
    const QImage img = ctrl->zoomPanel().picture();
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

// GetMeasurement is called for its effect on the panel texts; the values it returns are not
// examined. Text 0 is the amplitude over the threshold, 306 / 153 = 2 or 6.0 dB. Text 1 is the
// place of the first sample over the threshold, column 150 and so 37.6, with the unit set above.
TEST_F(Zoom, MeasurementFillsTheGateTextsOfThePanel)
{
    ax->setMeasUnit(QStringLiteral("mm"));
    std::vector<int16_t> trace(400, 0);
    for (int i = 150; i <= 160; ++i)
        trace[size_t(i)] = 306; // 6 dB over the 30 % threshold (153)
    ax->SetAScanPoints(trace, 400);
    doubleClick();
    float r = 0;
    int32_t flag = -1;
    ax->GetMeasurement(1, r, flag);
    // A reference, so the checks after the second measurement see the new texts without fetching
    // them again.
    const auto& t = ctrl->zoomTexts();
    EXPECT_EQ(t[0], "6.0 dB");
    EXPECT_EQ(t[1], QString::asprintf("%03.1f mm", 150 * 100.0 / 399));
    ax->SetAScanPoints(std::vector<int16_t>(400, 0), 400);
    ax->GetMeasurement(1, r, flag);
    EXPECT_EQ(t[1], "< Thr");
    EXPECT_EQ(t[0], "No Sig");
}

} // namespace

// --- spectrum marks by mouse -------------------------------------------------

namespace {

// Display mode 4 with the spectrum spread from 0 to 10 MHz over columns 0 to 399, so column x
// stands for x * 10 / 399 MHz. A level v is drawn in row 199 - v.
class SpectrumMarks : public Mouse {
protected:
    void SetUp() override
    {
        Mouse::SetUp();
        ax->setUSVelocity(2000); // 100 mm: bin 1024 is 10 MHz
        ax->setDisplayMode(4);
        ax->setLowFFT(0);
        ax->setHighFFT(10);
        QObject::connect(ctrl, &CPirel35Ctrl::NewFFTMeasure,
                         [this](int16_t m, float r1, float r2) { results.push_back({m, r1, r2}); });
    }
    // Hands in a flat spectrum, with a peak if peakBin is not negative. The peak falls by 9 per
    // bin from 190 to 10 at 20 bins either side, so it runs smoothly into a floor of 10. peakBin
    // must lie in 20..1003, or the loop would write outside the 1024 values.
    void rows(int level, int peakBin = -1)
    {
        std::vector<int16_t> r(1024, int16_t(level)), signal(2, 511);
        for (int i = -20; peakBin >= 0 && i <= 20; ++i)
            r[size_t(peakBin + i)] = int16_t(190 - std::abs(i) * 9);
        ax->SetFFTValues(r, signal, 2);
    }
    void clickAt(int x, int y)
    {
        ft::mouseDown(window(), {x, y});
        ft::mouseUp(window(), {x, y});
    }
    struct Result {
        int16_t mode;
        float r1, r2;
    };
    std::vector<Result> results;
};

TEST_F(SpectrumMarks, TheCursorRidesOnTheCurveAndAClickSetsTheMark)
{
    rows(50);
    ax->StartVisualFFT(0, 0);
    // Cleared after the start, so that only results raised by the clicks are counted.
    results.clear();
    ft::mouseMoveTo(window(), {200, 20}, 0);
    // The mouse was put in row 20, but the cursor is pulled to the curve: level 50 lies in row
    // 149.
    EXPECT_EQ(forms::GetCursorPos(), window().widget()->mapToGlobal(QPoint(200, 149)));
    clickAt(200, 149);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].mode, 0);
    EXPECT_FLOAT_EQ(results[0].r1, 5.01f); // 5.0125 MHz, cut to 5.012
    // This mode has a single result; the second one is reported as -2.
    EXPECT_EQ(results[0].r2, -2);
    EXPECT_TRUE(ctrl->fftMarks()[0].shown);
    EXPECT_EQ(ctrl->fftMarks()[0].x, 200);
    // One click completes this measurement, after which the mode is off and the cursor is free
    // again.
    EXPECT_EQ(ctrl->fftMeasMode(), -1);
    EXPECT_FALSE(forms::CursorClip().has_value());
}

// Two clicks, in either order, enclose the range to search, and only the second raises a result.
// The peak at bin 512 is at 512 * 10 / 1024 = 5.0 MHz. Mark 2 then shows the maximum and the first
// limit's mark disappears.
TEST_F(SpectrumMarks, MaximumBetweenTwoMarks)
{
    rows(10, 512);
    ax->StartVisualFFT(1, 0);
    results.clear();
    clickAt(300, 100);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ctrl->fftMarks()[0].shown);
    clickAt(100, 100);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].mode, 1);
    EXPECT_FLOAT_EQ(results[0].r1, 5.0f);
    EXPECT_TRUE(ctrl->fftMarks()[2].shown);
    EXPECT_FALSE(ctrl->fftMarks()[0].shown);

    // Nothing stands out: -1, and no mark.
    rows(10);
    ax->StartVisualFFT(1, 0);
    results.clear();
    clickAt(100, 100);
    clickAt(300, 100);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].r1, -1);
    EXPECT_FALSE(ctrl->fftMarks()[2].shown);
}

// The right mark is clicked first, so the marks have to be put in order: mark 0 ends up at column
// 100 and mark 1 at 300, and the difference is positive.
TEST_F(SpectrumMarks, DifferenceIsRightMarkMinusLeftMark)
{
    rows(50);
    ax->StartVisualFFT(2, 0);
    results.clear();
    clickAt(300, 149);
    clickAt(100, 149);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].mode, 2);
    EXPECT_FLOAT_EQ(results[0].r1, 5.01f); // 7.518 - 2.506
    EXPECT_EQ(ctrl->fftMarks()[0].x, 100);
    EXPECT_EQ(ctrl->fftMarks()[1].x, 300);
}

TEST_F(SpectrumMarks, SnapshotShowsTheSpectrumAndTheShownMarks)
{
    rows(10, 512);
    ax->StartVisualFFT(1, 0);
    clickAt(100, 100);
    clickAt(300, 100);
    ax->MakeSnapshot();
    const QImage shot = ax->Snapshot()->image();
    // Counts the light grey pixels in an 18 by 18 square around a mark's centre. The contains
    // check keeps the square inside the picture for marks close to its edge.
    auto greyNear = [&](QPoint c) {
        int n = 0;
        for (int y = c.y() - 9; y < c.y() + 9; ++y)
            for (int x = c.x() - 9; x < c.x() + 9; ++x)
                n += shot.rect().contains(x, y) && shot.pixelColor(x, y) == QColor(192, 192, 192);
        return n;
    };
    ASSERT_TRUE(ctrl->fftMarks()[2].shown);
    EXPECT_GT(greyNear({ctrl->fftMarks()[2].x, ctrl->fftMarks()[2].y}), 50);
    EXPECT_EQ(greyNear({100, 100}), 0) << "the hidden first mark";
    // Bin 500 is 4.88 MHz and falls in column 194. It lies 12 bins from the peak, so its level is
    // 190 - 12 * 9 = 82, drawn in row 199 - 82 = 117.
    EXPECT_EQ(shot.pixelColor(194, 117), QColor(0, 0, 0)) << "the flank of the peak (bin 500)";
    EXPECT_EQ(ax->FFTSnapshot()->image().size(), QSize(150, 99));
}

} // namespace
