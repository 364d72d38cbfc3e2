// The evaluation tools on a loaded image, by mouse and keys: measurement,
// A-scan restore with its window and label, gain change, region of
// interest, filtering and normalisation, and the cursor confinement.
#include "fixture.h"
#include "roidlg.h"

#include <controls/bscan/plimsol/plimsol.h>
#include <forms/cursor.h>
#include <forms/handles.h>
#include <system/module.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>

namespace zunder35::test {
namespace {

// Loads a synthetic image with easy numbers and drives the control through its mouse and key
// handlers. The cursor confinement is observed from outside, through the block shared by the
// plimsol library.
class ToolsTest : public BScanTest {
protected:
    void SetUp() override
    {
        place(zunPostProcessing);
        plimsolLib = sys::LoadLibrary(QString::fromLatin1(plimsol::kLibraryName));
        // The block is found through the library's exported function, so the library has to stay
        // loaded as long as the pointer is used; TearDown frees it last.
        block = reinterpret_cast<plimsol::SharedBlock* (*)()>(sys::GetProcAddress(plimsolLib, "PlimsolSharedBlock"))();
        hostForm.Load();
        hostForm.Show();
        load();
    }
    void TearDown() override
    {
        hostForm.Unload();
        sys::FreeLibrary(plimsolLib);
    }
    // The known geometry (W 600, G 500, D 100, H 100) with an echo in every
    // column but 0..9, its height `echo` at sample 200.
    void load(bool rf = false, int16_t echo = 400, int16_t curveMode = 0)
    {
        std::vector<std::vector<int16_t>> columns(500);
        for (int c = 10; c < 500; ++c) {
            // The rest line is 511 for RF and 0 otherwise. The echo at sample 200 can be varied by
            // the test, while sample 300 always has 1022.
            columns[size_t(c)].assign(400, rf ? 511 : 0);
            columns[size_t(c)][200] = echo;
            columns[size_t(c)][300] = 1022;
        }
        // A flat curve of 200, so the default echo of 400 is twice the curve and an echo of 200
        // equals it.
        curve.assign(400, 200);
        ctrl->setLoadedForTest({0, 100, 20, 45, 0}, 400, rf, curveMode, curve, columns);
    }
    // Makes the host answer the requests for an A-scan window and a label by filling in the
    // reference arguments. Tests that leave this out act as a host that gives no window.
    void answerWindows()
    {
        QObject::connect(ctrl, &CZunder35Ctrl::IHaveAScan, [this](int32_t& h, int16_t& x, int16_t& y) {
            h = forms::hWndOf(hostForm);
            x = 10, y = 20;
        });
        QObject::connect(ctrl, &CZunder35Ctrl::IHaveLabel,
                         [this](int32_t& h, int16_t& x, int16_t& y, int16_t& w, int16_t& ht) {
                             h = forms::hWndOf(hostForm);
                             x = 10, y = 190, w = 200, ht = 40;
                         });
    }
    // sendEvent delivers the event before it returns, so the effect can be checked on the next
    // line, and the window does not need the keyboard focus.
    void key(int k, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent e(type, k, Qt::NoModifier);
        QApplication::sendEvent(ctrl->Window()->widget(), &e);
    }
    // A nonzero hook handle in the shared block means that the cursor is being held.
    bool confined() const { return block->hookHandle != 0; }
    QWidget* face() const { return ctrl->Window()->widget(); }

    forms::Form hostForm;
    sys::HMODULE plimsolLib = nullptr;
    plimsol::SharedBlock* block = nullptr;
    std::vector<int16_t> curve;
};

TEST_F(ToolsTest, LengthMeasurement)
{
    std::vector<int32_t> events;
    QObject::connect(ctrl, &CZunder35Ctrl::NewMeasurement, [&](int32_t m) { events.push_back(m); });
    // Length positions run from 20 down to -100, so -1 would be a real position; -101 lies
    // outside. Depth runs from 0 to 20, which is why -1 serves there.
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(0, 0), -101); // -S - 1 unset
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(1, 0), -1);
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(0, 2), -1);
    ax->StartMeasurement(0);
    EXPECT_EQ(ctrl->interactionMode(), 0);
    EXPECT_TRUE(confined());
    EXPECT_EQ(ctrl->confinementRect(), QRect(face()->mapToGlobal(QPoint(17, 79)), QSize(600, 100)));
    EXPECT_EQ(forms::GetCursorPos(), ctrl->confinementRect().center());
    ctrl->OnMouseMove(300, 120);
    // The image starts at x = 17, so 300 becomes image column 283 and the later 400 becomes 383.
    EXPECT_EQ(ctrl->markers().lengthRed, 283);
    EXPECT_EQ(ctrl->image().row(50)[283], kIndexMarker);
    ctrl->OnLButtonUp(300, 120); // red fixed, green from there
    EXPECT_EQ(ctrl->markers().lengthGreen, 283);
    ctrl->OnMouseMove(400, 120);
    EXPECT_EQ(ctrl->markers().lengthRed, 283);
    EXPECT_EQ(ctrl->markers().lengthGreen, 383);
    ctrl->OnLButtonUp(400, 120);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_FALSE(confined());
    // The image spans 120 units over 600 columns, and 20 of them lie before the scan start. Column
    // 283 gives 20 - 283 * 120 / 599, about -36.7, and column 383 about -56.7.
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(0, 0), float(120 - 100 - 283 * 120.0 / 599));
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(0, 1), float(120 - 100 - 383 * 120.0 / 599));
    // Two moves and two clicks raise three events, so not every one of these steps reports.
    EXPECT_EQ(events, (std::vector<int32_t>{0, 0, 0}));

    // Depth: a right release clears both with the event.
    ax->StartMeasurement(1);
    ctrl->OnMouseMove(300, 129);
    // y = 129 is 50 rows below the image top at 79, and 100 rows cover 20 units, which gives about
    // 10.1.
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(1, 0), float(50 * 20.0 / 99));
    events.clear();
    ctrl->OnRButtonUp();
    EXPECT_EQ(events, (std::vector<int32_t>{1}));
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(1, 0), -1);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_FALSE(confined());
    // ClearMeasurement(2) clears both kinds.
    events.clear();
    ax->ClearMeasurement(2);
    EXPECT_EQ(events, (std::vector<int32_t>{0, 1}));
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(0, 0), -101);
}

// The arrow key acts on the press, while Return and Escape are sent as releases. The marker
// follows the arrow although no mouse move is sent.
TEST_F(ToolsTest, KeysDriveTheMeasurement)
{
    ax->StartMeasurement(0);
    const QPoint start = forms::GetCursorPos();
    key(Qt::Key_Right);
    EXPECT_EQ(forms::GetCursorPos(), start + QPoint(1, 0));
    // Both positions are on the screen, so the left image edge at 17 is mapped as well before the
    // column is worked out.
    EXPECT_EQ(ctrl->markers().lengthRed, start.x() + 1 - face()->mapToGlobal(QPoint(17, 0)).x());
    key(Qt::Key_Return, QEvent::KeyRelease);
    key(Qt::Key_Escape, QEvent::KeyRelease);
    EXPECT_EQ(ctrl->markers().lengthRed, -1);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_FALSE(confined());
}

// Nobody answers the window request, so the mode must not start. The host still gets AScanClosed
// once.
TEST_F(ToolsTest, RestoreWithoutAWindow)
{
    int closed = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::AScanClosed, [&] { ++closed; });
    ax->RestoreAScan();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_FALSE(confined());
}

TEST_F(ToolsTest, RestoreShowsTheColumn)
{
    answerWindows();
    std::vector<float> positions;
    QObject::connect(ctrl, &CZunder35Ctrl::NewAScan, [&](float p) { positions.push_back(p); });
    ax->RestoreAScan();
    ASSERT_EQ(ctrl->interactionMode(), 2);
    ASSERT_NE(ctrl->ascanWindow(), nullptr);
    EXPECT_EQ(ctrl->ascanWindow()->parentWidget(), forms::windowFromHWnd(forms::hWndOf(hostForm)));
    EXPECT_EQ(ctrl->ascanWindow()->pos(), QPoint(10, 20));
    ASSERT_NE(ctrl->label(), nullptr);
    // The strip three above the image, from the scan start.
    EXPECT_EQ(ctrl->confinementRect(), QRect(face()->mapToGlobal(QPoint(117, 76)), QSize(500, 1)));
    ctrl->OnMouseMove(117 + 250, 76);
    EXPECT_EQ(ctrl->markers().ascan, 250);
    ASSERT_EQ(positions.size(), 1u);
    // 500 columns cover 100 units, so column 250 lies at about -50.1. Only the move reported a
    // position; starting the mode did not.
    EXPECT_FLOAT_EQ(positions[0], float(-250 * 100.0 / 499));
    EXPECT_EQ(ctrl->label()->texts().amplitude, " > 200%");
    // Image column 350 is scan column 250 plus the 100 columns of D.
    EXPECT_EQ(ctrl->image().row(0)[350], kIndexPath); // the sound path
    ctrl->OnMouseMove(117 + 5, 76); // no data there
    EXPECT_EQ(ctrl->label()->texts().depth, ": N/A");
    ctrl->OnLButtonUp(117 + 5, 76);
    // A click on a column without data ends this mode, whereas the region selection ignores it.
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_FALSE(confined());
    EXPECT_NE(ctrl->ascanWindow(), nullptr); // stays with the chosen column
    int closed = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::AScanClosed, [&] { ++closed; });
    ax->StopAScanRestore();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ctrl->ascanWindow(), nullptr);
    EXPECT_EQ(ctrl->markers().ascan, -1);
}

TEST_F(ToolsTest, RegionSelectionIgnoresEmptyColumns)
{
    answerWindows();
    ax->StartROI();
    ASSERT_EQ(ctrl->interactionMode(), 5);
    // The host would supply a label, but the region selection does not use one.
    EXPECT_EQ(ctrl->label(), nullptr);
    ctrl->OnMouseMove(117 + 5, 76);
    ctrl->OnLButtonUp(117 + 5, 76);
    // Column 5 is empty, so the click changes nothing and the cursor stays held until a column
    // with data is chosen.
    EXPECT_EQ(ctrl->interactionMode(), 5);
    EXPECT_TRUE(confined());
    // A column with data opens the dialog; OK applies its region.
    world.whenModal([](forms::Form& f) {
        auto* wider = f.client()->findChild<QAbstractButton*>(QString::number(CmdNarrower));
        auto* ok = f.client()->findChild<QAbstractButton*>(QString::number(CmdOk));
        ASSERT_TRUE(wider && ok);
        wider->click();
        ok->click();
    });
    int changed = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::ROIChanged, [&] { ++changed; });
    // The handler for the dialog is registered before this point, because the left release opens
    // the dialog and returns only once it is closed.
    ctrl->OnMouseMove(117 + 100, 76);
    ctrl->OnLButtonUp(117 + 100, 76);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_EQ(changed, 1);
    // One click takes 5 off each end of the full range 0..200, leaving 5..195.
    EXPECT_EQ(ctrl->region().start, 5);
    EXPECT_EQ(ctrl->region().width, 190);
    EXPECT_TRUE(bool(ax->ROIState()));
}

// Region positions run from 0 to 200 over 100 nodes, so 50..150 becomes nodes 25..75. Without RF,
// a threshold of 20 percent of 1022 is 204.
TEST_F(ToolsTest, RegionNodesAndThresholds)
{
    ctrl->ApplyRegion(50, 100, 20);
    EXPECT_EQ(ctrl->region().nodes.first, 25);
    EXPECT_EQ(ctrl->region().nodes.last, 75);
    EXPECT_EQ(ctrl->region().thresholdSamples, 204);
    // Nodes outside the range show no echo.
    EXPECT_EQ(ctrl->image().row(0)[100 + 200], kIndexNoEcho);
    ax->StopROI();
    EXPECT_EQ(ctrl->region().nodes.last, 100);
    // Without a region the threshold falls back to 10 percent, 102 of 1022.
    EXPECT_EQ(ctrl->region().thresholdSamples, 102);
    EXPECT_FALSE(bool(ax->ROIState()));
    load(true);
    ctrl->ApplyRegion(0, 200, 20);
    // With RF the threshold is measured from the rest line: 511 + 20 percent of 511 is 613, and
    // with 10 percent 562.
    EXPECT_EQ(ctrl->region().thresholdSamples, 613);
    ax->StopROI();
    EXPECT_EQ(ctrl->region().thresholdSamples, 562);
}

// The host supplies the gain through the reference in the request. The change is applied to a
// working copy, so it can be undone without rounding errors.
TEST_F(ToolsTest, GainChange)
{
    answerWindows();
    float answer = 6;
    int applied = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::GainChangeRequest, [&](float& g) {
        g = answer;
        ax->setTmpGainChange(answer); // the preview, only from inside the request
    });
    QObject::connect(ctrl, &CZunder35Ctrl::GainChangeEvent, [&] { ++applied; });
    ax->StartGainChange();
    ASSERT_EQ(ctrl->interactionMode(), 4);
    EXPECT_EQ(forms::GetCursorPos(), face()->mapToGlobal(QPoint(117, 76))); // the strip's left end
    ctrl->OnMouseMove(117 + 100, 76);
    ctrl->OnLButtonUp(117 + 100, 76);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_FALSE(confined());
    EXPECT_FLOAT_EQ(ax->GainChange(), 6);
    EXPECT_EQ(applied, 1);
    // 6 dB is a factor of 10^(6/20), about 1.995, so 400 becomes 798. The 1022 in sample 300 is
    // already the maximum and stays there.
    EXPECT_EQ(ctrl->columns().column(100)[200], int16_t(std::lround(400 * std::pow(10.0, 0.3))));
    EXPECT_EQ(ctrl->columns().column(100)[200], 798);
    EXPECT_EQ(ctrl->columns().column(100)[300], 1022);
    // The loaded samples are kept unchanged, which is what lets StopGainChange return exactly to
    // 400.
    EXPECT_EQ(ctrl->loadedColumns().column(100)[200], 400);
    ax->setTmpGainChange(3); // outside the request: nothing
    // Beyond 6 dB: ignored.
    answer = 7;
    ax->StartGainChange();
    ctrl->OnLButtonUp(117, 76);
    // The refused 7 dB leaves the earlier 6 dB in force; it does not fall back to 0.
    EXPECT_FLOAT_EQ(ax->GainChange(), 6);
    EXPECT_EQ(applied, 1);
    ax->StopGainChange();
    // Removing the gain counts as a change too, so the host gets a second event.
    EXPECT_FLOAT_EQ(ax->GainChange(), 0);
    EXPECT_EQ(ctrl->columns().column(100)[200], 400);
    EXPECT_EQ(applied, 2);
}

TEST_F(ToolsTest, FilterThresholds)
{
    struct Case {
        int level;
        bool normalised;
        float dB;
    };
    // Curve mode 1 is needed because normalisation is ignored without a curve.
    load(false, 400, 1);
    const Case cases[] = {
        {0, false, 18.0f}, {244, false, float(20 * std::log10(11 / 31.0))}, {245, false, -20},
        {0, true, 14},     {244, true, -14},                                {245, true, -20},
        {100, true, float(155 * 28.0 / 255 - 14)},
    };
    // A higher level means a lower dB value. Normalised, level 100 gives 155 * 28 / 255 - 14,
    // about 3.0, but 244 is the fixed lower end at -14 and not a point on that line. Level 245
    // gives -20 either way.
    for (const Case& c : cases) {
        ax->setNormalized(vb::Bool(c.normalised));
        ctrl->OnFilterLevel(c.level);
        EXPECT_NEAR(ax->FiltLevel(), c.dB, 1e-5) << c.level << " " << c.normalised;
    }
    // Levels from the filter's up to 244 take the filtered colour.
    ax->setNormalized(vb::False);
    ctrl->OnFilterLevel(100);
    const auto table = ctrl->image().colorTable();
    // The table has four bytes per entry in the order blue, green, red. Entry 150 lies in 100..244
    // and is recoloured, while entry 99, just below the filter level, keeps its palette colour.
    EXPECT_EQ(table[150 * 4 + 1], 224);
    EXPECT_EQ(table[99 * 4 + 2], ctrl->palette().entries[99].r);
}

TEST_F(ToolsTest, FilterWindow)
{
    int changes = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::FilterChanged, [&] { ++changes; });
    ax->StartFiltering();
    CFiltWindow* f = ctrl->filterWindow();
    ASSERT_NE(f, nullptr);
    // Centred in the 634 pixel wide control, 25 above its lower edge.
    EXPECT_EQ(f->geometry(), QRect((634 - 249) / 2, 259 - 25, 249, 20));
    EXPECT_TRUE(confined());
    f->MouseMove(100);
    EXPECT_EQ(ctrl->filterLevel(), 100);
    EXPECT_EQ(f->pixel(100, 3), kIndexPath);
    ax->StopFiltering(); // the window stays
    EXPECT_EQ(ctrl->filterLevel(), kNoFilter);
    EXPECT_NE(ctrl->filterWindow(), nullptr);
    EXPECT_TRUE(f->active());
    key(Qt::Key_Escape, QEvent::KeyRelease); // as the right release: no filtering
    EXPECT_FALSE(f->active());
    EXPECT_FALSE(confined());
    EXPECT_EQ(ctrl->filterLevel(), kNoFilter);
    // Moving, stopping and Escape come after the start, and the whole sequence raises three
    // events.
    EXPECT_EQ(changes, 3);
}

TEST_F(ToolsTest, Normalisation)
{
    // Without a curve it is ignored.
    ax->setNormalized(vb::True);
    EXPECT_FALSE(bool(ax->Normalized()));
    load(false, 200, 1); // the echo equals the curve: 0 dB
    int filters = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::FilterChanged, [&] { ++filters; });
    ax->setNormalized(vb::True);
    EXPECT_TRUE(bool(ax->Normalized()));
    EXPECT_EQ(filters, 1);
    ax->setNormalized(vb::True);
    // Setting the same state again raises no event.
    EXPECT_EQ(filters, 1);
}

// Losing the focus acts like a cancel: the unfinished marker is discarded and the cursor released,
// so the pointer is not left held while another window is in use.
TEST_F(ToolsTest, FocusLossEndsAMode)
{
    ax->StartMeasurement(0);
    ctrl->OnMouseMove(300, 120);
    ctrl->OnKillFocus();
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_EQ(ctrl->markers().lengthRed, -1);
    EXPECT_FALSE(confined());
}

// Uses the base fixture, so no image is loaded. Without one the calls do nothing at all:
// RestoreAScan does not even raise AScanClosed, and the length marker reads -1 instead of -S - 1.
TEST_F(BScanTest, ToolsNeedPostProcessingWithAnImage)
{
    place();
    int closed = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::AScanClosed, [&] { ++closed; });
    ax->RestoreAScan();
    ax->StartGainChange();
    ax->StartROI();
    ax->StartMeasurement(0);
    EXPECT_EQ(ctrl->interactionMode(), -1);
    EXPECT_EQ(closed, 0);
    EXPECT_FLOAT_EQ(ax->GetMeasMarker(0, 0), -1);
}

} // namespace
} // namespace zunder35::test
