// The counter board access: detection, reads that repeat until they agree,
// the wrap-corrected step, the pacing rules and the polling thread's stop.
#include <encoder/common/board.h>
#include <encoder/common/polling.h>

#include <ports/counter16.h>
#include <ports/scripted.h>
#include <ports/simulation.h>
#include <system/clock.h>

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using encoder::EncoderCounterType;
using ports::Access;
using ports::Direction;

struct Io {
    Direction direction;
    uint16_t port;
    uint16_t value;
    bool operator==(const Io&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Io& a)
{
    return os << (a.direction == Direction::Out ? "out 0x" : "in 0x") << std::hex << a.port << " 0x" << a.value;
}
std::vector<Io> ios(const std::vector<Access>& log, bool withReadValues = false)
{
    std::vector<Io> r;
    for (const Access& a : log)
        r.push_back({a.direction, a.port, uint16_t(a.direction == Direction::Out || withReadValues ? a.value : 0)});
    return r;
}
Io in(uint16_t port) { return {Direction::In, port, 0}; }
Io out(uint16_t port, uint16_t v) { return {Direction::Out, port, v}; }

TEST(EncoderBoard, DetectionOnEachBoard)
{
    {
        ports::ScopedBus bus(std::make_unique<ports::Simulation>());
        EXPECT_EQ(encoder::DetectEncoderBoard(), EncoderCounterType::Counter14);
        EXPECT_EQ(ios(bus->accesses()), std::vector<Io>{in(0x32B)}); // no write to the board
    }
    const std::vector<Io> counter16Test{in(0x32B), out(0x322, 1), out(0x322, 0), in(0x320), in(0x141)};
    {
        ports::ScopedBus bus(ports::openBackend(QStringLiteral("absent")));
        EXPECT_EQ(encoder::DetectEncoderBoard(), EncoderCounterType::NoBoard);
        EXPECT_EQ(ios(bus->accesses()), counter16Test);
    }
    {
        auto sim = std::make_unique<ports::SimBus>();
        ports::Counter16Board board;
        sim->attach(board, ports::Counter16Board::kDefaultBase);
        board.turnEncoder(0x1234);
        ports::ScopedBus bus(std::move(sim));
        EXPECT_EQ(encoder::DetectEncoderBoard(), EncoderCounterType::Counter16);
        EXPECT_EQ(ios(bus->accesses()), counter16Test);
        EXPECT_EQ(board.encoderCounter(), 0); // the test clears the counter
        board.turnEncoder(-3);
        EXPECT_EQ(encoder::ReadEncoderCounter(EncoderCounterType::Counter16), 0xFFFDu);
        EXPECT_TRUE(encoder::ReadEncoderConnected(EncoderCounterType::Counter16));
        board.setEncoderConnected(false);
        EXPECT_FALSE(encoder::ReadEncoderConnected(EncoderCounterType::Counter16));
        encoder::ResetEncoderCounter(EncoderCounterType::Counter16);
        EXPECT_EQ(board.encoderCounter(), 0);
    }
}

TEST(EncoderBoard, ReadsRepeatUntilTheyAgree)
{
    auto script = std::make_unique<ports::ScriptedBackend>();
    auto& s = *script;
    ports::ScopedBus bus(std::move(script));

    // The high byte changes between the two halves: one more cycle.
    s.queue(0x32F, {0xD2, 0xD3, 0xD3, 0xD3});
    s.queue(0x32E, {0xFF, 0x00, 0x00, 0x00});
    EXPECT_EQ(encoder::ReadEncoderCounter(EncoderCounterType::Counter14), 0x1300u); // bits 6, 7 left out
    EXPECT_EQ(ios(bus->takeAccesses()), (std::vector<Io>{in(0x32F), in(0x32E), in(0x32F), in(0x32E), in(0x32F),
                                                           in(0x32E), in(0x32F), in(0x32E)}));

    s.queue(0x321, {0xAB, 0xAB});
    s.queue(0x320, {0xCD, 0xCD});
    EXPECT_EQ(encoder::ReadEncoderCounter(EncoderCounterType::Counter16), 0xABCDu);
    EXPECT_EQ(ios(bus->takeAccesses()), (std::vector<Io>{in(0x321), in(0x320), in(0x321), in(0x320)}));

    s.queue(0x322, {0xFE, 0xFF, 0xFE, 0xFE});
    EXPECT_TRUE(encoder::ReadEncoderConnected(EncoderCounterType::Counter16));
    s.queue(0x322, {0xFC, 0xFC});
    EXPECT_FALSE(encoder::ReadEncoderConnected(EncoderCounterType::Counter16));
    EXPECT_EQ(bus->takeAccesses().size(), 6u);

    // Counter14: only bit 6 has to agree.
    s.queue(0x32F, {0x40, 0x00, 0x7F, 0x41});
    EXPECT_TRUE(encoder::ReadEncoderConnected(EncoderCounterType::Counter14));
    s.queue(0x32F, {0xBF, 0x80});
    EXPECT_FALSE(encoder::ReadEncoderConnected(EncoderCounterType::Counter14));
    EXPECT_EQ(bus->takeAccesses().size(), 6u);

    encoder::ResetEncoderCounter(EncoderCounterType::Counter14);
    encoder::ResetEncoderCounter(EncoderCounterType::Counter16);
    EXPECT_EQ(ios(bus->takeAccesses()), (std::vector<Io>{out(0x327, 4), out(0x327, 0), out(0x322, 1), out(0x322, 0)}));
}

TEST(EncoderBoard, StepsCorrectTheWrapAboveTheThreshold)
{
    struct Case {
        EncoderCounterType type;
        uint32_t last, now;
        int32_t step;
    };
    const auto c14 = EncoderCounterType::Counter14, c16 = EncoderCounterType::Counter16;
    for (const Case c : {Case{c14, 0x3FF0, 0x0010, 32}, Case{c14, 0x0010, 0x3FF0, -32}, Case{c16, 5, 0xFFFB, -10},
                         Case{c16, 0xFFFB, 5, 10}, Case{c14, 100, 100, 0}, Case{c14, 0, 4096, 4096},
                         Case{c14, 4096, 0, -4096}, Case{c14, 0, 4097, 4097 - 0x4000}, Case{c16, 0, 0x4000, 0x4000},
                         Case{c16, 0x4001, 0, 0x10000 - 0x4001}, Case{c14, 0, 1234, 1234}})
        EXPECT_EQ(encoder::CounterStep(c.type, c.last, c.now), c.step) << c.last << " -> " << c.now;
}

TEST(EncoderPolling, PausesFollowTheOwnersRule)
{
    struct Case {
        double elapsed;
        int applet, control;
    };
    for (const Case c : {Case{0, 50, 50}, Case{3.7, 47, 46}, Case{40, 10, 10}, Case{40.5, 10, 10},
                         Case{39.9, 11, 10}, Case{49.9, 1, 10}, Case{50, 10, 10}, Case{120, 10, 10}}) {
        EXPECT_EQ(encoder::ApplietSleepMs(c.elapsed), c.applet) << c.elapsed;
        EXPECT_EQ(encoder::ControlSleepMs(c.elapsed), c.control) << c.elapsed;
    }
}

template <class F>
bool waitUntil(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        sys::Sleep(5);
    return done();
}

TEST(EncoderPolling, AStopEndsTheThreadWithinACycle)
{
    encoder::PollingThread thread(encoder::PollingThread::Rule::Control);
    std::atomic<int> cycles{0};
    // Timed from the start itself: a test thread held up after it would see
    // the cycles come faster than they do.
    QElapsedTimer t;
    t.start();
    thread.start([&] { ++cycles; return true; });
    EXPECT_TRUE(thread.running());
    while (cycles < 3 && t.elapsed() < 2000)
        sys::Sleep(5);
    EXPECT_GE(cycles.load(), 3);
    // About 50 ms a cycle.
    EXPECT_GE(t.elapsed(), 80);
    t.restart();
    thread.stop();
    EXPECT_LT(t.elapsed(), 40);
    EXPECT_FALSE(thread.running());
    const int after = cycles;
    sys::Sleep(60);
    EXPECT_EQ(cycles.load(), after);
    // A cycle may end the thread itself; it starts again afterwards.
    thread.start([&] { return ++cycles < after + 2; });
    EXPECT_TRUE(waitUntil([&] { return cycles == after + 2; }));
    thread.stop();
    EXPECT_FALSE(thread.running());
}

// Records every pause asked of the clock; time moves only by them.
class PauseRecorder : public sys::VirtualClock {
public:
    void sleep(int64_t ms) override
    {
        record(ms);
        VirtualClock::sleep(ms);
    }
    bool sleepUnless(int64_t ms, sys::Interrupt& stop) override
    {
        record(ms);
        if (stop.raised())
            return true;
        VirtualClock::sleep(ms);
        return stop.raised();
    }
    std::vector<int64_t> pauses()
    {
        std::lock_guard lock(m_);
        return pauses_;
    }

private:
    void record(int64_t ms)
    {
        std::lock_guard lock(m_);
        pauses_.push_back(ms);
    }
    std::mutex m_;
    std::vector<int64_t> pauses_;
};

// The pause after a cycle is one sleep of the rule's length, not a chain of
// short ones: the thread wakes once a cycle. A stop during a long pause ends
// it at once.
TEST(EncoderPolling, EachPauseIsOneSleepThatAStopEnds)
{
    for (auto rule : {encoder::PollingThread::Rule::Control, encoder::PollingThread::Rule::Applet}) {
        auto clock = std::make_shared<PauseRecorder>();
        const auto previous = sys::setClock(clock);
        encoder::PollingThread thread(rule);
        std::atomic<int> cycles{0};
        thread.start([&] { return ++cycles < 3; });
        // Waited for on the real clock, so that only the thread's pauses are recorded.
        for (int i = 0; i < 400 && cycles < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        thread.stop();
        sys::setClock(previous);
        // The cycles take no time on this clock: 50 ms after each of the first two.
        EXPECT_EQ(clock->pauses(), (std::vector<int64_t>{50, 50}));
    }

    encoder::PollingThread thread(encoder::PollingThread::Rule::Control);
    std::atomic<int> cycles{0};
    // A cycle of 1 ms leaves a pause of 49 ms; the stop comes at its start.
    thread.start([&] { ++cycles; sys::Sleep(1); return true; });
    EXPECT_TRUE(waitUntil([&] { return cycles >= 1; }));
    sys::Sleep(5);
    QElapsedTimer t;
    t.start();
    thread.stop();
    EXPECT_LT(t.elapsed(), 30);
}

} // namespace
