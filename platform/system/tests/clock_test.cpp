// The system clock: virtual and real ticks, waits that hold without spinning and sleeps a stop ends.
#include "system/clock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <ctime>
#include <thread>

// With a virtual clock installed nothing really waits: BusyWait and Sleep move the clock by just
// the time asked, so the checks can demand equality instead of a lower bound.
TEST(VirtualClock, BusyWaitIsInstantAndExact)
{
    sys::ScopedVirtualClock vc;
    const uint32_t before = sys::GetTickCount();
    const int64_t counterBefore = sys::QueryPerformanceCounter();
    sys::BusyWait(250);
    EXPECT_EQ(sys::GetTickCount() - before, 250u);
    // The counter runs in its own unit: 250 ms are 250 * frequency / 1000 counts, multiplied first
    // so that the integer division loses as little as possible.
    EXPECT_EQ(sys::QueryPerformanceCounter() - counterBefore, 250 * sys::QueryPerformanceFrequency() / 1000);
    const QDateTime t = sys::Now();
    sys::Sleep(3000);
    EXPECT_EQ(t.msecsTo(sys::Now()), 3000);
}

TEST(VirtualClock, TickCountWrapsAt32Bits)
{
    // The clock starts 5 ms short of the largest 32-bit count, at 4294967290; 10 ms later the
    // count has wrapped to 4.
    auto vc = std::make_shared<sys::VirtualClock>(QDateTime::currentDateTime(), 0xFFFFFFFFLL - 5);
    auto previous = sys::setClock(vc);
    const uint32_t before = sys::GetTickCount();
    sys::Sleep(10);
    // Unsigned subtraction wraps too, so 4 - 4294967290 still gives the 10 ms that passed.
    EXPECT_EQ(static_cast<uint32_t>(sys::GetTickCount() - before), 10u);
    EXPECT_LT(sys::GetTickCount(), before);
    // The clock is shared by the whole process, so the former one has to go back for the tests
    // that follow.
    sys::setClock(previous);
}

// Whether the real clock runs follows every install, on each thread that asks.
TEST(RealClock, UsingRealClockFollowsTheInstalledClock)
{
    const auto onOtherThread = [] {
        bool real = false;
        // Joined before the result is read, so the two threads never touch it at once.
        std::thread([&] { real = sys::usingRealClock(); }).join();
        return real;
    };
    ASSERT_TRUE(sys::usingRealClock());
    {
        sys::ScopedVirtualClock vc;
        EXPECT_FALSE(sys::usingRealClock());
        EXPECT_FALSE(onOtherThread());
    }
    EXPECT_TRUE(sys::usingRealClock());
    EXPECT_TRUE(onOtherThread());
    const auto previous = sys::setClock(std::make_shared<sys::VirtualClock>());
    EXPECT_FALSE(sys::usingRealClock());
    sys::setClock(previous);
    EXPECT_TRUE(sys::usingRealClock());
}

namespace {
double threadCpuMs()
{
    // This clock counts only the processor time of the calling thread; it stands still while the
    // thread sleeps.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}
} // namespace

TEST(RealClock, BusyWaitHoldsTheTickCountWithoutSpinning)
{
    const uint32_t before = sys::GetTickCount();
    const double cpu = threadCpuMs();
    sys::BusyWait(60);
    EXPECT_GE(sys::GetTickCount() - before, 60u);
    EXPECT_LT(threadCpuMs() - cpu, 15.0) << "a hold that spins costs its whole length";
}

TEST(RealClock, AStopEndsASleepAtOnce)
{
    sys::Interrupt stop;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(sys::SleepUnless(30, stop));
    EXPECT_GE(t.elapsed(), 30);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop.raise();
    });
    t.restart();
    // A stop after about 20 ms must cut the 10 s sleep short; the 2 s bound leaves room for a busy
    // machine.
    EXPECT_TRUE(sys::SleepUnless(10000, stop));
    EXPECT_LT(t.elapsed(), 2000);
    stopper.join();
    EXPECT_TRUE(sys::SleepUnless(10000, stop)) << "a raised stop stays raised until cleared";
    stop.clear();
    EXPECT_FALSE(stop.raised());
}

TEST(VirtualClock, ASleepUnlessMovesTheClockUnlessStopped)
{
    sys::ScopedVirtualClock vc;
    sys::Interrupt stop;
    const uint32_t before = sys::GetTickCount();
    EXPECT_FALSE(sys::SleepUnless(40, stop));
    EXPECT_EQ(sys::GetTickCount() - before, 40u);
    stop.raise();
    EXPECT_TRUE(sys::SleepUnless(40, stop));
    // Still 40: a stop raised beforehand ends the sleep without moving the clock.
    EXPECT_EQ(sys::GetTickCount() - before, 40u);
}
