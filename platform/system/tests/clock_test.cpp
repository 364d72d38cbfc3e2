#include "system/clock.h"

#include <gtest/gtest.h>

TEST(VirtualClock, BusyWaitIsInstantAndExact)
{
    sys::ScopedVirtualClock vc;
    const uint32_t before = sys::GetTickCount();
    const int64_t counterBefore = sys::QueryPerformanceCounter();
    sys::BusyWait(250);
    EXPECT_EQ(sys::GetTickCount() - before, 250u);
    EXPECT_EQ(sys::QueryPerformanceCounter() - counterBefore, 250 * sys::QueryPerformanceFrequency() / 1000);
    const QDateTime t = sys::Now();
    sys::Sleep(3000);
    EXPECT_EQ(t.msecsTo(sys::Now()), 3000);
}

TEST(VirtualClock, TickCountWrapsAt32Bits)
{
    auto vc = std::make_shared<sys::VirtualClock>(QDateTime::currentDateTime(), 0xFFFFFFFFLL - 5);
    auto previous = sys::setClock(vc);
    const uint32_t before = sys::GetTickCount();
    sys::Sleep(10);
    EXPECT_EQ(static_cast<uint32_t>(sys::GetTickCount() - before), 10u);
    EXPECT_LT(sys::GetTickCount(), before);
    sys::setClock(previous);
}
