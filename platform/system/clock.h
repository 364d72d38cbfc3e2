#pragma once
// The one clock of the system: tick count, sleeps, busy waits, the
// performance counter and wall-clock time. Tests install a virtual clock that
// moves only when told, or by exactly what a wait asks for.
#include <QDateTime>
#include <cstdint>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace sys {

// A request that ends a SleepUnless at once, from any thread (a worker's stop).
class Interrupt {
public:
    void raise();
    void clear();
    bool raised() const;

private:
    friend class RealClockAccess;
    // 1 while raised; a sleep waits on the word itself, so that it is one
    // kernel wait and a raise one wake.
    std::atomic<uint32_t> raised_{0};
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Milliseconds since an arbitrary start, never wrapping (64 bits).
    virtual int64_t milliseconds() = 0;
    // Performance counter ticks and their frequency (ticks per second).
    virtual int64_t counter() = 0;
    virtual int64_t counterFrequency() = 0;
    virtual QDateTime now() = 0;
    // Blocks the caller for ms (Sleep).
    virtual void sleep(int64_t ms) = 0;
    // Holds the caller until ms have passed by the tick count (a busy wait of
    // the original; the real clock sleeps rather than spins).
    virtual void busyWait(int64_t ms) = 0;
    // Sleeps for ms or until `stop` is raised; true when it was raised.
    virtual bool sleepUnless(int64_t ms, Interrupt& stop);
};

// GetTickCount: 32-bit milliseconds, wrapping as on the original system.
uint32_t GetTickCount();
void Sleep(uint32_t ms);
void BusyWait(uint32_t ms);
// The milliseconds Sleep and BusyWait were asked for on this thread so far:
// the waits the code makes on purpose (a board's hold), which a measurement
// of how long something took names apart.
int64_t askedWaitMs();
// One sleep that a raised Interrupt ends at once; true when it did.
bool SleepUnless(uint32_t ms, Interrupt& stop);
// QueryPerformanceCounter / QueryPerformanceFrequency.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
// Local wall-clock time (VB Now).
QDateTime Now();

ClockSource& clock();

// Installs a clock source for the whole process (nullptr restores the real
// clock). Returns the previous one.
std::shared_ptr<ClockSource> setClock(std::shared_ptr<ClockSource> source);
// Whether the real clock is the one installed (no test clock).
bool usingRealClock();

// A clock that advances only by advance() and by the waits asked of it. Waits
// cost nothing in real time, so a 250 ms tone or a 3 s timeout is instant and
// the tick count afterwards is exact. Thread-safe.
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2006, 1, 2), QTime(9, 0)),
                          int64_t startMs = 1000);
    int64_t milliseconds() override;
    int64_t counter() override;
    int64_t counterFrequency() override { return kFrequency; }
    QDateTime now() override;
    void sleep(int64_t ms) override { advance(ms); }
    void busyWait(int64_t ms) override { advance(ms); }

    void advance(int64_t ms);
    void advanceMicroseconds(int64_t us);
    void setNow(const QDateTime& t);

    static constexpr int64_t kFrequency = 1'000'000; // counter ticks are microseconds

private:
    std::atomic<int64_t> us_;
    int64_t startUs_;
    QDateTime start_;
    std::mutex m_;
};

// Installs a VirtualClock for a scope (tests).
class ScopedVirtualClock {
public:
    ScopedVirtualClock();
    ~ScopedVirtualClock();
    VirtualClock& operator*() { return *clock_; }
    VirtualClock* operator->() { return clock_.get(); }

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<ClockSource> previous_;
};

} // namespace sys
