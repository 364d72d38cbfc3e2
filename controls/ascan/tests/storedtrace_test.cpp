// Freeze, stored traces in and out, the gain change of a frozen trace, and
// the snapshot pictures.
#include "fixture.h"

#include "freezeindicator.h"

#include <com/dispatch.h>

#include <vector>

using namespace pirel35;
using namespace pirel35::test;

namespace {

// Starts from a placed control that nobody has started, so a handed-in trace is shown until a test
// calls StartOperation.
class Stored : public AScanTest {
protected:
    void SetUp() override { place(); }
    // The count equals the vector's size here; tests of a differing count call SetAScanPoints
    // themselves.
    void show(std::vector<int16_t> v) { ax->SetAScanPoints(v, int16_t(v.size())); }
};

TEST_F(Stored, FreezeTwiceThenUnfreeze)
{
    show(std::vector<int16_t>(400, 300));
    ax->Freeze();
    ax->setFreezePeak(vb::True);
    ax->Freeze(); // already frozen: nothing
    EXPECT_TRUE(ctrl->frozen());
    ax->Unfreeze();
    EXPECT_FALSE(ctrl->frozen());
    EXPECT_FALSE(bool(ax->FreezePeak()));
    EXPECT_EQ(ctrl->indicator()->state(), CFreezeIndicator::None);
    EXPECT_FALSE(ctrl->indicator()->isVisibleTo(ctrl->Window()->widget()));
    // The stored trace is gone with the freeze.
    EXPECT_FALSE(ctrl->storedShown());
    EXPECT_EQ(ctrl->trace()[0], 0);
}

// A gain of g dB multiplies each sample by 10^(g/20), rounds it and limits it to 0..1023. With 6
// dB the factor is 1.995, so 300 becomes 599, 10 becomes 20, and 600 would be 1197 but stops at
// 1023.
TEST_F(Stored, GainChangeRecomputesTheFrozenTrace)
{
    show({300, 1023, 600, 10});
    ax->setGainChange(6);
    EXPECT_EQ(ax->GainChange(), 0) << "not frozen: refused";
    ax->Freeze();
    ax->setGainChange(6);
    EXPECT_EQ(ax->GainChange(), 6);
    EXPECT_EQ(std::vector<uint16_t>(ctrl->trace().begin(), ctrl->trace().end()),
              (std::vector<uint16_t>{599, 1023, 1023, 20}));
    // A refused value leaves the earlier gain in force.
    ax->setGainChange(7);
    EXPECT_EQ(ax->GainChange(), 6);
    // 300 * 0.501 gives 150; starting from the changed 599 would give 300 instead.
    ax->setGainChange(-6); // from the stored trace, not the changed one
    EXPECT_EQ(ctrl->trace()[0], 150);
    EXPECT_EQ(ctrl->trace()[2], 301);

    // In mode 3 the gain works around a midline of 511 instead of zero: 700 gives 511 + 189 *
    // 1.995 = 888, and 300 gives 511 - 211 * 1.995 = 90.
    ax->setDisplayMode(3);
    ax->Unfreeze();
    show({700, 0, 1023, 300});
    ax->Freeze();
    ax->setGainChange(6);
    EXPECT_EQ(std::vector<uint16_t>(ctrl->trace().begin(), ctrl->trace().end()),
              (std::vector<uint16_t>{888, 0, 1023, 90}));
}

TEST_F(Stored, PointsHandedOutFollowTheRangeAndTheCallersBuffer)
{
    ax->setRange(6); // fewer samples than points, more than RF needs
    const int S = int(ctrl->rangeSamples());
    ASSERT_TRUE(S > 200 && S < 400) << S;
    // One element more than the 400 points, filled with -7, so that a write past the last point
    // shows up in buffer[400].
    std::vector<int16_t> buffer(401, -7);
    EXPECT_EQ(ax->GetAScanPoints(buffer), S);
    ax->setDisplayMode(3);
    EXPECT_EQ(ax->GetAScanPoints(buffer), 400);
    EXPECT_EQ(buffer[400], -7);
    std::vector<int16_t> small(100, -7);
    EXPECT_EQ(ax->GetAScanPoints(small), 100) << "never more than the buffer holds";
    EXPECT_EQ(ax->GetAveragedAScan(small), 100);
    ax->setDisplayMode(4);
    EXPECT_EQ(ax->GetAScanPoints(buffer), 0);

    // Late bound, into the caller's array.
    ax->setDisplayMode(0);
    show(std::vector<int16_t>(400, 42));
    // The array's bounds are 1 to 500, so the first sample must land in element 1, not 0.
    std::array<vb::Variant, 1> args{vb::Variant(vb::Array<int16_t>(1, 500))};
    EXPECT_EQ(com::invokeByRef(ctrl, dispid::GetAScanPoints, com::CallKind::Method, args), vb::Variant(int16_t(S)));
    EXPECT_EQ(args[0].toArray<int16_t>()(1), 42);
}

TEST_F(Stored, StoredTracesAreClampedToWhatWasHandedIn)
{
    std::vector<int16_t> big(1700, 5);
    ax->SetAScanPoints(big, 2000);
    EXPECT_EQ(ctrl->pointCount(), kMaxPoints);
    std::vector<int16_t> few(100, 5);
    ax->SetAScanPoints(few, 500);
    EXPECT_EQ(ctrl->pointCount(), 100);
    ax->SetAScanPoints(few, -1);
    EXPECT_EQ(ctrl->pointCount(), 100) << "a negative count is refused";
    EXPECT_TRUE(ctrl->storedShown());
}

// What counts is whether live data is being drawn: a running control turns the trace away, but
// takes it once frozen, even though the operation goes on.
TEST_F(Stored, LiveAcquisitionRefusesAStoredTrace)
{
    ax->StartOperation();
    ASSERT_TRUE(ctrl->isRunning());
    show(std::vector<int16_t>(400, 5));
    EXPECT_FALSE(ctrl->storedShown());
    ax->Freeze();
    show(std::vector<int16_t>(400, 5));
    EXPECT_TRUE(ctrl->storedShown());
    ax->StopOperation();
}

TEST_F(Stored, SnapshotIsBlackOnWhite)
{
    // Until the first MakeSnapshot there is no picture to hand out.
    EXPECT_FALSE(ax->Snapshot());
    show(std::vector<int16_t>(400, 256)); // row 99
    ax->MakeSnapshot();
    const QImage shot = ax->Snapshot()->image();
    ASSERT_EQ(shot.size(), QSize(400, 210));
    EXPECT_EQ(shot.pixel(210, 99), qRgb(0, 0, 0)) << "the trace";
    EXPECT_EQ(shot.pixel(210, 50), qRgb(255, 255, 255)) << "the background";
    EXPECT_EQ(shot.pixel(0, 50), qRgb(0, 0, 0)) << "the frame";
    for (int y = 0; y < 210; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_TRUE(shot.pixel(x, y) == qRgb(0, 0, 0) || shot.pixel(x, y) == qRgb(255, 255, 255));
    EXPECT_EQ(ax->FFTSnapshot()->image().size(), QSize(150, 99));

    // The small layout takes no snapshot: the pictures stay.
    const auto before = ax->Snapshot();
    // The pointers are compared below, so even a new picture with the same content would fail.
    ax->setSmallScreen(vb::True);
    ax->MakeSnapshot();
    EXPECT_EQ(ax->Snapshot().get(), before.get());
}

} // namespace
