// Snapshots of the evaluation state: the list, restoring one, and rendering
// one into the two pictures with its measurements reported.
#include "fixture.h"

#include <forms/handles.h>

#include <set>
#include <tuple>

namespace zunder35::test {
namespace {

// A loaded image wider than its window, so that the scroll position is a real part of each
// snapshot. The extra form stands in for the host window that receives the A-scan.
class SnapshotTest : public BScanTest {
protected:
    void SetUp() override
    {
        host.S = 1500; // W 1520: the view scrolls
        place(zunPostProcessing);
        // One entry per column. Columns 0..99 stay empty vectors and count as columns without
        // data.
        std::vector<std::vector<int16_t>> columns(1500);
        for (int c = 100; c < 1500; ++c) {
            columns[size_t(c)].assign(400, 0);
            // Any 500 neighbouring filled columns hold each amplitude once: column 100 has 612,
            // column 499 has 1011 and column 500 starts again at 512.
            columns[size_t(c)][0] = int16_t(512 + c % 500); // the probe's node: 512 .. 1011
        }
        ctrl->setLoadedForTest({0, 1500, 20, 45, 0}, 400, false, 0, {}, columns);
        hostForm.Load();
        hostForm.Show();
        // Connected after the image is loaded, so events from loading are not counted.
        QObject::connect(ctrl, &CZunder35Ctrl::SnapCountChanged, [this] { ++countChanges; });
    }
    void TearDown() override { hostForm.Unload(); }

    forms::Form hostForm;
    int countChanges = 0;
};

// Snapshot numbers start at 1 while the vector behind them starts at 0. Each snapshot gets its own
// scroll position, 0, 10 up to 90, which shows later which one was removed.
TEST_F(SnapshotTest, TheList)
{
    for (int i = 0; i < 10; ++i) {
        ctrl->ScrollTo(i * 10);
        ax->AddSnapshot();
    }
    EXPECT_EQ(ax->SnapshotsCount(), 10);
    EXPECT_EQ(countChanges, 10);
    // The list holds at most ten. An eleventh is dropped without an event, and the older ones
    // stay.
    ax->AddSnapshot(); // an eleventh
    EXPECT_EQ(ax->SnapshotsCount(), 10);
    EXPECT_EQ(countChanges, 10);
    // 0 and 11 lie just outside the valid 1..10 and change nothing.
    ax->DeleteSnapshot(0);
    ax->DeleteSnapshot(11);
    EXPECT_EQ(countChanges, 10);
    ax->DeleteSnapshot(1);
    ASSERT_EQ(ax->SnapshotsCount(), 9);
    // The snapshot with scroll 0 is gone and the others have moved up, so number 1 now means
    // scroll 10.
    EXPECT_EQ(ctrl->snapshots()[0].scroll, 10);
    EXPECT_EQ(ctrl->snapshots()[1].scroll, 20);
    ax->RestoreSnapshot(10); // count + 1: nothing
    // 90 is still the position of the last ScrollTo, so the call beyond the end has not scrolled.
    EXPECT_EQ(ctrl->scrollPosition(), 90);
    ax->RestoreSnapshot(1);
    EXPECT_EQ(ctrl->scrollPosition(), 10);
}

// Sets region, filter and scroll, takes the snapshot, undoes all three and restores.
TEST_F(SnapshotTest, RestorePutsTheStateBack)
{
    ctrl->ApplyRegion(50, 100, 20);
    ctrl->OnFilterLevel(100);
    ctrl->ScrollTo(300);
    ax->AddSnapshot();
    ax->StopROI();
    ax->StopFiltering();
    ctrl->ScrollTo(0);
    std::vector<std::string> events;
    // The handlers are connected after the undoing, which raises events of its own.
    QObject::connect(ctrl, &CZunder35Ctrl::ROIChanged, [&] { events.push_back("roi"); });
    QObject::connect(ctrl, &CZunder35Ctrl::NewMeasurement, [&](int32_t m) { events.push_back("meas" + std::to_string(m)); });
    QObject::connect(ctrl, &CZunder35Ctrl::FilterChanged, [&] { events.push_back("filter"); });
    QObject::connect(ctrl, &CZunder35Ctrl::GainChangeEvent, [&] { events.push_back("gain"); });
    ax->RestoreSnapshot(1);
    // The gain is reported last here, whereas a load reports it before the measurements.
    EXPECT_EQ(events, (std::vector<std::string>{"roi", "meas0", "meas1", "filter", "gain"}));
    EXPECT_EQ(ctrl->region().start, 50);
    EXPECT_TRUE(bool(ax->ROIState()));
    EXPECT_EQ(ctrl->filterLevel(), 100);
    EXPECT_EQ(ctrl->scrollPosition(), 300);
}

TEST_F(SnapshotTest, RestoreWithAnAScanPosition)
{
    QObject::connect(ctrl, &CZunder35Ctrl::IHaveAScan, [this](int32_t& h, int16_t& x, int16_t& y) {
        h = forms::hWndOf(hostForm);
        x = y = 0;
    });
    ax->StartROI();
    // Turns a column into a mouse position: the left edge of the image, plus the D image columns
    // before the first scan column, minus the scroll, plus the column.
    ctrl->OnMouseMove(ctrl->imageRect().left() + ctrl->layout()->D - ctrl->scrollPosition() + 200, 0);
    ASSERT_EQ(ctrl->markers().ascan, 200);
    // Taken while the mode is running, because the right release below closes the A-scan window.
    ax->AddSnapshot();
    ctrl->OnRButtonUp();
    ASSERT_EQ(ctrl->ascanWindow(), nullptr);
    std::vector<float> positions;
    QObject::connect(ctrl, &CZunder35Ctrl::NewAScan, [&](float p) { positions.push_back(p); });
    ax->RestoreSnapshot(1);
    ASSERT_NE(ctrl->ascanWindow(), nullptr);
    ASSERT_EQ(positions.size(), 1u);
    // A column c lies at -c * S / (G - 1), with S = 1500 and G = 1500, so column 200 is at about
    // -200.13.
    EXPECT_FLOAT_EQ(positions[0], float(-200 * 1500.0 / 1499));
    // Restoring shows the A-scan again without starting the mode in which it was chosen.
    EXPECT_EQ(ctrl->interactionMode(), -1);
}

TEST_F(SnapshotTest, RestoreWithoutAWindowFromTheHost)
{
    bool giveWindow = true;
    QObject::connect(ctrl, &CZunder35Ctrl::IHaveAScan, [&](int32_t& h, int16_t&, int16_t&) {
        h = giveWindow ? forms::hWndOf(hostForm) : 0;
    });
    ax->StartROI();
    ctrl->OnMouseMove(ctrl->imageRect().left() + ctrl->layout()->D - ctrl->scrollPosition() + 20, 0);
    ax->AddSnapshot();
    ctrl->OnRButtonUp();
    // The host hands out a window while the snapshot is made and none when it is restored. The
    // counter is connected after the right release, so only the restore can raise it.
    giveWindow = false;
    int closed = 0;
    QObject::connect(ctrl, &CZunder35Ctrl::AScanClosed, [&] { ++closed; });
    ax->RestoreSnapshot(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ctrl->ascanWindow(), nullptr);
    // The column is restored even though there is no window to show it in. Column 20 also has no
    // samples, which does not prevent the marker from being set.
    EXPECT_EQ(ctrl->markers().ascan, 20);
}

// Number 0 renders the current state and 1 the first snapshot. Both go into the pictures, and the
// view on the screen has to come out unchanged.
TEST_F(SnapshotTest, GetSnapshotRendersAndReports)
{
    std::vector<std::tuple<int32_t, float, float>> measurements;
    std::vector<std::tuple<bool, float, float, float, bool>> infos;
    QObject::connect(ctrl, &CZunder35Ctrl::SnapshotMeasurement,
                     [&](int32_t m, float a, float b) { measurements.emplace_back(m, a, b); });
    QObject::connect(ctrl, &CZunder35Ctrl::SnapshotInfo, [&](vb::Bool n, float g, float f, float p) {
        // The region state is read inside the handler on purpose, because it differs from the
        // state after the call.
        infos.emplace_back(bool(n), g, f, p, bool(ax->ROIState()));
    });
    ctrl->ApplyRegion(0, 100, 10); // a snapshot with its own region
    ax->AddSnapshot();
    ax->StopROI();
    ctrl->ScrollTo(0);
    const auto before = std::make_tuple(ctrl->scrollPosition(), ctrl->region().state, ctrl->filterLevel());
    ax->GetSnapshot(0);
    ax->GetSnapshot(1);
    ax->GetSnapshot(2); // beyond the count: nothing
    EXPECT_EQ(std::make_tuple(ctrl->scrollPosition(), ctrl->region().state, ctrl->filterLevel()), before);
    ASSERT_EQ(measurements.size(), 4u);
    // An unset length marker reads -S - 1, here -1501. Each of the two rendered states reports
    // length and depth, which makes four entries.
    EXPECT_EQ(measurements[0], std::make_tuple(0, -1501.0f, -1.0f)); // no length markers
    EXPECT_EQ(measurements[1], std::make_tuple(1, -1.0f, -1.0f));
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], std::make_tuple(false, 0.0f, -20.0f, 1.0f, false));
    EXPECT_EQ(std::get<4>(infos[1]), true); // the snapshot's region state while the host hears it
    // The snapshot's region was in force only during the call; the host's own state, without a
    // region, is back.
    EXPECT_FALSE(bool(ax->ROIState()));

    // Amplitudes 512 .. 1011 graded in the picture's image, index 0 on the screen.
    ax->GetSnapshot(0);
    const Layout& l = *ctrl->layout();
    std::set<int> graded, screen;
    // Columns 100..599 hold every amplitude from 512 to 1011 once, so many different colour
    // indices must appear. Row 0 is read because the echo is in sample 0.
    for (int c = 100; c < 600; ++c) {
        graded.insert(ctrl->snapshotImage().row(0)[l.D + c]);
        screen.insert(ctrl->image().row(0)[l.D + c]);
    }
    EXPECT_EQ(screen, std::set<int>{0});
    EXPECT_GT(graded.size(), 100u);
    const QImage face = ax->SnapshotPicture()->image();
    EXPECT_EQ(face.size(), QSize(634, 259));
    EXPECT_EQ(face.pixelColor(5, 5), QColor(192, 255, 255));
    // The view is at scroll 0, so column 300 is found at its plain offset from the image edge.
    EXPECT_NE(face.pixelColor(ctrl->imageRect().left() + l.D + 300, ctrl->imageRect().top()), QColor(Qt::white));
}

TEST_F(SnapshotTest, SnapshotAScanPicture)
{
    QObject::connect(ctrl, &CZunder35Ctrl::IHaveAScan, [this](int32_t& h, int16_t& x, int16_t& y) {
        h = forms::hWndOf(hostForm);
        x = y = 0;
    });
    ax->StartROI();
    ctrl->OnMouseMove(ctrl->imageRect().left() + ctrl->layout()->D - ctrl->scrollPosition() + 300, 0);
    ax->AddSnapshot();
    // The A-scan is closed on the screen before rendering, so the position and picture below must
    // come from the snapshot.
    ctrl->OnRButtonUp();
    std::vector<float> positions;
    QObject::connect(ctrl, &CZunder35Ctrl::SnapshotInfo,
                     [&](vb::Bool, float, float, float p) { positions.push_back(p); });
    ax->GetSnapshot(1);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_FLOAT_EQ(positions[0], float(-300 * 1500.0 / 1499));
    const QImage a = ax->SnapshotAScan()->image();
    ASSERT_EQ(a.size(), QSize(200, 240));
    EXPECT_EQ(a.pixelColor(0, 0), QColor(Qt::black)); // the frame in black
    EXPECT_EQ(a.pixelColor(100, 80), QColor(Qt::white));
    int black = 0;
    // Counts dark pixels in the lowest 80 of the 240 rows, since the exact shape of text depends
    // on the font.
    for (int y = 160; y < 240; ++y)
        for (int x = 0; x < 200; ++x)
            black += a.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(black, 30); // the readouts
}

} // namespace
} // namespace zunder35::test
