/*
 * Checks when timers tick and in what order. With a plain harness the clock is virtual and moves
 * as the tests advance it or sleep, so ticks are compared with exact times. The tests made with
 * RealClock let real time pass and can only set bounds. TimerForm and the handlers log each tick
 * as it comes, and the tests compare that log. Work posted from another thread is followed the
 * same way, by its place among the ticks.
 */
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/timer.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <system/clock.h>
#include <thread>
#include <vector>

using namespace forms;

namespace {

// Timer1 repeats at 100 ms, while Timer2 switches itself off in its first tick, 50 ms after it was
// enabled. Both start disabled, so each test sets the moment from which they count.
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
    // Stands before f, so the virtual clock is in place before the form and its timers are made.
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
    // Enabled at t0 + 1000, the timer ticks at 1100, 1200 and 1300; the 50 ms begun after that are
    // dropped when it is disabled.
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
    // Runs from 60 to 260: Timer1 at 100, Timer2 at 110, Timer1 at 200. Each handler reads its own
    // due time and not 260, so the clock stops at every due timer on the way.
    test::advance(200);
    using Tick = std::pair<char, uint32_t>;
    EXPECT_EQ(f.ticks, (std::vector<Tick>{{'1', t0 + 100}, {'2', t0 + 110}, {'1', t0 + 200}}));
}

TEST_F(TimerTest, IntervalZeroAndUnloadStopTheTicks)
{
    f.Load();
    f.Timer1->setEnabled(true);
    // An interval of 0 stops the ticks but leaves Enabled true, so setting 100 again below is
    // enough to restart it.
    f.Timer1->setInterval(0);
    test::advance(500);
    EXPECT_TRUE(f.ticks.empty());
    EXPECT_TRUE(f.Timer1->Enabled());

    f.Timer1->setInterval(100);
    // Unloaded before the first 100 ms are up. The form object lives on, so its log can still be
    // read.
    f.Unload();
    test::advance(500);
    EXPECT_TRUE(f.ticks.empty());
}

TEST_F(TimerTest, DoEventsRunsTimersThatCameDueDuringASleep)
{
    f.Load();
    f.Timer1->setEnabled(true);
    // Sleep moves the clock on but runs no handler; the tick that came due waits for DoEvents.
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
    // 1000 ms at 250 each make 4 ticks, with the one due exactly at the end included.
    test::advance(1000);
    t.stop();
    test::advance(1000);
    EXPECT_EQ(n, 4);
}

// Work handed over from another thread comes with the timers' next tick when
// it is due within the wait, else at once; never once its context is gone.
TEST(PostWithNextTickTest, ComesWithTheNextTickOrAtOnce)
{
    test::Harness harness{test::Harness::RealClock{}};
    QObject context;
    std::vector<QString> order;
    // The join makes sure that the work has been posted before this returns. The work itself still
    // waits for events to run on the test's thread.
    const auto handOver = [&](QObject* to, const QString& what, int withinMs) {
        std::thread([&, to, what, withinMs] {
            postWithNextTick(to, [&order, what] { order.push_back(what); }, withinMs);
        }).join();
    };
    // Gives up after 3 seconds; the comparison that follows then fails on the short list.
    const auto waitFor = [&](size_t n) {
        test::waitFor([&] { return order.size() >= n; }, 3000);
    };

    handOver(&context, QStringLiteral("no timer"), 300);
    waitFor(1);
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("no timer")});

    order.clear();
    ClockTimer timer([&] { order.push_back(QStringLiteral("tick")); });
    // The tick is due in 200 ms, within the 300 the work may wait, so the work is held back and
    // comes right after it.
    timer.start(200);
    handOver(&context, QStringLiteral("with the tick"), 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.empty()) << "it waits for the tick";
    waitFor(2);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("tick"), QStringLiteral("with the tick")}));

    order.clear();
    // Now the next tick is 2000 ms off, beyond the 300 allowed, so the work does not wait and no
    // tick comes before it.
    timer.start(2000);
    handOver(&context, QStringLiteral("at once"), 300);
    waitFor(1);
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("at once")});

    order.clear();
    timer.start(200);
    auto gone = std::make_unique<QObject>();
    handOver(gone.get(), QStringLiteral("gone"), 300);
    // The context goes after the work was posted but before the tick that would bring it, so the
    // tick comes alone.
    gone.reset();
    waitFor(1);
    timer.stop();
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("tick")});
}

// On the real clock the timers wake the window thread themselves: a timer
// started while another's wake is set ticks at its own time, and a handler
// that holds the thread past several ticks leaves the timer ticking on.
TEST(ClockTimerTest, OnTheRealClockTicksComeWhenDueAndKeepComing)
{
    test::Harness harness{test::Harness::RealClock{}};
    const auto now = [] { return sys::clock().milliseconds(); };
    std::vector<int64_t> slow, fast;
    int64_t fastStarted = 0, heldUntil = 0;
    // Declared before slowTimer, whose handler starts it. It stops itself at its third tick, so
    // exactly three times are logged.
    ClockTimer fastTimer([&] {
        fast.push_back(now());
        if (fast.size() == 3)
            fastTimer.stop();
    });
    ClockTimer slowTimer([&] {
        slow.push_back(now());
        if (slow.size() == 1) {
            fastStarted = now();
            // Started while the slow timer's next wake is still 200 ms away.
            fastTimer.start(20);
        } else if (slow.size() == 3) {
            // Longer than two intervals of 200 ms, so two ticks come due while the thread is held.
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            heldUntil = now();
        }
    });
    slowTimer.start(200);
    QEventLoop loop;
    // Room for at least six slow ticks: about 200, 400 and 600, then the hold until about 1050,
    // then about 1050, 1250 and 1450.
    QTimer::singleShot(1900, &loop, &QEventLoop::quit);
    loop.exec();
    slowTimer.stop();

    ASSERT_EQ(fast.size(), 3u);
    EXPECT_GE(fast[0], fastStarted + 20);
    // Had it waited for the slow timer's wake, it would have come about 200 ms after its start;
    // the limit of 120 tells the two apart.
    EXPECT_LT(fast[0], fastStarted + 120) << "the later timer waited for the earlier one's wake";
    // The tick missed while held comes at once, the next an interval on.
    ASSERT_GE(slow.size(), 6u);
    EXPECT_LT(slow[3], heldUntil + 100);
    // At least 190 ms on: the two ticks missed during the hold are made up by one, not by two in a
    // row.
    EXPECT_GE(slow[4], slow[3] + 190);
    EXPECT_LT(slow[4], slow[3] + 320);
    EXPECT_GE(slow[5], slow[4] + 150);
}
