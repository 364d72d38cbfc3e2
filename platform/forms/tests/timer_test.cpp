#include <forms/form.h>
#include <forms/testing.h>
#include <forms/timer.h>

#include <gtest/gtest.h>
#include <system/clock.h>

using namespace forms;

namespace {

class TimerForm : public Form {
public:
    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;
    std::vector<std::pair<char, uint32_t>> ticks; // which, at what tick count

protected:
    void design() override
    {
        Timer1 = add<Timer>(QStringLiteral("Timer1"));
        Timer1->setEnabled(false);
        Timer1->setInterval(100);
        Timer2 = add<Timer>(QStringLiteral("Timer2"));
        Timer2->setEnabled(false);
        Timer2->setInterval(50);
        QObject::connect(Timer1, &Timer::Tick, this, [this] { ticks.emplace_back('1', sys::GetTickCount()); });
        QObject::connect(Timer2, &Timer::Tick, this, [this] {
            ticks.emplace_back('2', sys::GetTickCount());
            Timer2->setEnabled(false); // a one-shot, as the deferral timers are
        });
    }
};

class TimerTest : public ::testing::Test {
protected:
    test::Harness harness;
    TimerForm f;
};

} // namespace

TEST_F(TimerTest, TicksOnTheVirtualClockOnlyWhileEnabled)
{
    f.Load();
    const uint32_t t0 = sys::GetTickCount();
    test::advance(1000);
    EXPECT_TRUE(f.ticks.empty());

    f.Timer1->setEnabled(true);
    test::advance(350);
    f.Timer1->setEnabled(false);
    test::advance(500);
    using Tick = std::pair<char, uint32_t>;
    EXPECT_EQ(f.ticks, (std::vector<Tick>{{'1', t0 + 1100}, {'1', t0 + 1200}, {'1', t0 + 1300}}));
    EXPECT_EQ(sys::GetTickCount(), t0 + 1850);

    // Enabled again, it counts a fresh interval.
    f.ticks.clear();
    f.Timer1->setEnabled(true);
    test::advance(99);
    EXPECT_TRUE(f.ticks.empty());
    test::advance(1);
    EXPECT_EQ(f.ticks.size(), 1u);
}

TEST_F(TimerTest, DueTimersFireInTimeOrder)
{
    f.Load();
    const uint32_t t0 = sys::GetTickCount();
    f.Timer1->setEnabled(true);
    test::advance(60);
    f.Timer2->setEnabled(true); // due at 110, after Timer1's 100
    test::advance(200);
    using Tick = std::pair<char, uint32_t>;
    EXPECT_EQ(f.ticks, (std::vector<Tick>{{'1', t0 + 100}, {'2', t0 + 110}, {'1', t0 + 200}}));
}

TEST_F(TimerTest, IntervalZeroAndUnloadStopTheTicks)
{
    f.Load();
    f.Timer1->setEnabled(true);
    f.Timer1->setInterval(0);
    test::advance(500);
    EXPECT_TRUE(f.ticks.empty());
    EXPECT_TRUE(f.Timer1->Enabled());

    f.Timer1->setInterval(100);
    f.Unload();
    test::advance(500);
    EXPECT_TRUE(f.ticks.empty());
}

TEST_F(TimerTest, DoEventsRunsTimersThatCameDueDuringASleep)
{
    f.Load();
    f.Timer1->setEnabled(true);
    sys::Sleep(100);
    EXPECT_TRUE(f.ticks.empty());
    DoEvents();
    EXPECT_EQ(f.ticks.size(), 1u);
}

TEST(ClockTimerTest, RepeatsUntilStopped)
{
    test::Harness harness;
    int n = 0;
    ClockTimer t([&] { ++n; });
    t.start(250);
    test::advance(1000);
    t.stop();
    test::advance(1000);
    EXPECT_EQ(n, 4);
}
