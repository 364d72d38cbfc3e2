#include "fixture.h"

#include <ports/simulation.h>
#include <forms/testing.h>
#include <registry/key.h>
#include <system/clock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>
#include <cmath>
#include <numeric>
#include <thread>

using namespace pirel35;
using namespace pirel35::test;

namespace {

using ports::Access;
using ports::Direction;

Access out(uint16_t port, uint16_t value) { return {Direction::Out, port, value, 0}; }

std::vector<Access> untimed(std::vector<Access> a)
{
    for (auto& x : a)
        x.timeUs = 0;
    return a;
}

class Acquisition : public AScanTest {
protected:
    // 2000 m/s makes one µs of the display one millimetre of range.
    void timebase(float range, float delay = 0)
    {
        ax->setUSVelocity(2000);
        ax->setRange(range);
        ax->setDisplayDelay(delay);
    }
    void samples(std::initializer_list<uint16_t> values) { script().queue(kDataPort, values); }
    std::vector<uint16_t> trace() const { return {ctrl->trace().begin(), ctrl->trace().end()}; }
};

} // namespace

TEST_F(Acquisition, TimebaseFollowsTheRangeDuration)
{
    place();
    ax->setUSVelocity(2000);
    struct Case {
        float range;
        uint32_t samples;
        uint8_t code;
        float highest;
    };
    for (Case c : {Case{10, 800, 0, 20}, Case{50, 2000, 0xFD, 10}, Case{200, 4000, 0xF9, 5}, Case{500, 5000, 0xF1, 2.5f},
                   Case{1000, 5000, 0xE1, 1.2f}, Case{2000, 5000, 0xC1, 0.6f}}) {
        bus->clearLog();
        ax->setRange(c.range);
        EXPECT_EQ(ctrl->rangeSamples(), c.samples) << c.range;
        EXPECT_EQ(ctrl->endSample(), c.samples) << c.range;
        EXPECT_EQ(ctrl->clockCode(), c.code) << c.range;
        EXPECT_FLOAT_EQ(ax->HighestFFTFreq(), c.highest) << c.range;
        const auto log = bus->accesses();
        const bool wroteCode = std::any_of(log.begin(), log.end(), [&](const Access& a) {
            return a.direction == Direction::Out && a.port == kBase + dig::kClockDivider;
        });
        EXPECT_EQ(wroteCode, c.code != 0) << c.range;
    }
}

TEST_F(Acquisition, PointMapSpreadsTheRangeOverTheTrace)
{
    place();
    ax->setUSVelocity(5920);
    ax->setRange(100); // 33.8 µs at 40 MHz
    EXPECT_EQ(ctrl->rangeSamples(), 1351u);
    EXPECT_EQ(ctrl->clockCode(), 0xFD);
    auto map = ctrl->samplesPerPoint();
    ASSERT_EQ(map.size(), 400u);
    EXPECT_EQ(std::accumulate(map.begin(), map.end(), 0u), 1351u);
    EXPECT_EQ(std::count(map.begin(), map.end(), 4u), 151);
    EXPECT_EQ(std::count(map.begin(), map.end(), 3u), 249);
    ax->setDisplayMode(3);
    map = ctrl->samplesPerPoint();
    ASSERT_EQ(map.size(), 200u);
    EXPECT_LE(std::accumulate(map.begin(), map.end(), 0u), 1351u);
    EXPECT_GE(std::accumulate(map.begin(), map.end(), 0u), 1350u);
}

TEST_F(Acquisition, HighestFrequencyChangeIsAnnouncedOnce)
{
    place();
    int fired = 0;
    QObject::connect(ctrl, &CPirel35Ctrl::HighestFFTChanged, [&] { ++fired; });
    timebase(10);
    timebase(12);
    EXPECT_EQ(fired, 1);
}

TEST_F(Acquisition, PortSequenceOfOneShot)
{
    place();
    timebase(50); // divided clock, 2000 samples
    script().queue(kControlPort, {0, 0, 2, 3, 3, 2});
    bus->clearLog();
    ASSERT_TRUE(ctrl->AcquireOnce());
    const auto log = untimed(bus->takeAccesses());
    const uint32_t a = 0x80000 - 2000, read = a + 6; // the first 6 samples are never read
    const std::vector<Access> head = {
        out(kControlPort, 6), out(kControlPort, 4), out(kBase, a & 0xFF), out(kBase + 0x16, (a >> 8) & 0xFF),
        out(kBase + 0x17, a >> 16), out(kBase + 0x18, 1), out(kControlPort, 5), out(kControlPort, 4),
    };
    ASSERT_GE(log.size(), head.size() + 6 + 4);
    EXPECT_EQ(std::vector<Access>(log.begin(), log.begin() + long(head.size())), head);
    for (size_t i = head.size(); i < head.size() + 6; ++i)
        EXPECT_EQ(log[i], (Access{Direction::In, kControlPort, log[i].value, 0}));
    const std::vector<Access> tail = {out(kBase + 0x18, 0), out(kBase, read & 0xFF),
                                      out(kBase + 0x16, (read >> 8) & 0xFF), out(kBase + 0x17, read >> 16)};
    EXPECT_EQ(std::vector<Access>(log.begin() + long(head.size()) + 6, log.begin() + long(head.size()) + 10), tail);
    const auto reads = std::count_if(log.begin(), log.end(), [](const Access& x) {
        return x.direction == Direction::InW && x.port == kDataPort;
    });
    EXPECT_EQ(reads, 2000 - 6);
    EXPECT_EQ(ctrl->pointCount(), 400);
}

TEST_F(Acquisition, AFullSpeedShotLeavesTheClockEnableAlone)
{
    place();
    timebase(1.25f); // 1.25 µs: 80 MHz, 100 samples
    bus->clearLog();
    ASSERT_TRUE(ctrl->AcquireOnce());
    for (const Access& a : bus->accesses())
        EXPECT_NE(a.port, kBase + 0x18);
}

TEST_F(Acquisition, DirectReadersConvertEachSample)
{
    place();
    timebase(1.25f); // 100 samples, one a point; the first 6 are skipped
    struct Case {
        int16_t mode;
        std::vector<uint16_t> expected;
        uint16_t empty;
    };
    const std::initializer_list<uint16_t> raw = {611, 411, 0, 1023, 511, 0xFC00 | 611};
    const Case cases[] = {
        {0, {200, 200, 1023, 1023, 0, 200}, 0},
        {1, {200, 0, 0, 1023, 0, 200}, 0},
        {2, {0, 200, 1023, 0, 0, 0}, 0},
        {3, {611, 411, 0, 1023, 511, 611}, 511},
    };
    for (const Case& c : cases) {
        ax->setDisplayMode(c.mode);
        samples(raw);
        ASSERT_TRUE(ctrl->AcquireOnce());
        const auto t = trace();
        ASSERT_EQ(t.size(), 100u) << c.mode;
        EXPECT_EQ(std::vector<uint16_t>(t.begin(), t.begin() + 6), std::vector<uint16_t>(6, c.empty)) << c.mode;
        EXPECT_EQ(std::vector<uint16_t>(t.begin() + 6, t.begin() + 12), c.expected) << c.mode;
    }
}

TEST_F(Acquisition, RejectAndZeroCorrectionActOnEverySample)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Pirel05"))
        .writeDword(QStringLiteral("CorVal"), quint32(-10));
    place();
    timebase(1.25f, 10); // 10 µs delay: nothing skipped
    ax->setReject(50);   // level 256
    samples({621, 721, 521});
    ASSERT_TRUE(ctrl->AcquireOnce());
    const auto t = trace();
    EXPECT_EQ(std::vector<uint16_t>(t.begin(), t.begin() + 3), (std::vector<uint16_t>{0, 400, 0}));
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Pirel05"));
}

TEST_F(Acquisition, DecimationKeepsTheLargestValueOfEachPoint)
{
    place();
    timebase(20); // 800 samples, two a point; the 6 skipped empty points 0..2
    samples({611, 711, 411, 511, 1023});
    ASSERT_TRUE(ctrl->AcquireOnce());
    const auto t = trace();
    ASSERT_EQ(t.size(), 400u);
    EXPECT_EQ(std::vector<uint16_t>(t.begin(), t.begin() + 6), (std::vector<uint16_t>{0, 0, 0, 400, 200, 1023}));
}

TEST_F(Acquisition, RfPairsKeepTheExtremesInTheirOrder)
{
    place();
    ax->setDisplayMode(3);
    timebase(25, 1); // 1000 samples after a delay of 40: pairs of 5, none skipped
    samples({511, 511, 511, 511, 511, 511, 700, 511, 511, 511, 511, 300, 511, 511, 511, 600, 400, 511, 511, 511, 400,
             511, 600, 511, 511});
    ASSERT_TRUE(ctrl->AcquireOnce());
    const auto t = trace();
    ASSERT_EQ(t.size(), 400u);
    EXPECT_EQ(std::vector<uint16_t>(t.begin(), t.begin() + 12),
              (std::vector<uint16_t>{511, 511, 700, 500, 300, 450, 600, 400, 400, 600, 511, 511}));
}

TEST_F(Acquisition, RfPairPendingAtTheEndRepeatsItsFirstPoint)
{
    place();
    ax->setDisplayMode(3);
    timebase(25, 1);
    std::vector<uint16_t> all(1000, 511);
    all[999] = 800;
    for (uint16_t v : all)
        script().queue(kDataPort, {v});
    ASSERT_TRUE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->trace()[398], 800);
    EXPECT_EQ(ctrl->trace()[399], 800);
}

TEST_F(Acquisition, DacGainOfAShortTraceUsesTheSpreadColumn)
{
    place();
    timebase(1.25f, 0);
    const DACPoint points[] = {{0, 100, 0, 20}, {1.25f, 50, 0, 20}};
    ax->SetCurveMileStones(0, 2, points);
    ax->setDACMode(2);
    // Point 10 of 100 takes column 40: profile 95, gain 100/95.
    std::vector<uint16_t> raw(94, 511);
    raw[4] = 611;  // point 10: 200
    raw[5] = 521;  // point 11: 20, below the DAC floor of 40
    raw[93] = 611; // point 99: column 399, gain 2
    for (uint16_t v : raw)
        script().queue(kDataPort, {v});
    ASSERT_TRUE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->trace()[10], 211);
    EXPECT_EQ(ctrl->trace()[11], 20);
    EXPECT_EQ(ctrl->trace()[99], 400);
}

TEST_F(Acquisition, AveragingRingAndPeakHold)
{
    place();
    timebase(20);
    ax->setAveraging(2);
    script().setValue(kDataPort, 711); // 400 on every point
    ASSERT_TRUE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->averagedTrace()[50], 200); // one neutral slot
    script().setValue(kDataPort, 611);         // 200
    ASSERT_TRUE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->averagedTrace()[50], 300);
    ax->setAveraging(4); // restarts from the neutral value
    ASSERT_TRUE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->averagedTrace()[50], 50);

    ax->setFreezePeak(vb::True);
    script().setValue(kDataPort, 711);
    ASSERT_TRUE(ctrl->AcquireOnce());
    script().setValue(kDataPort, 611);
    ASSERT_TRUE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->trace()[50], 400);
}

TEST_F(Acquisition, ABoardThatNeverCompletesAShotIsGivenUp)
{
    sys::ScopedVirtualClock clock;
    place();
    timebase(20);
    script().setValue(kControlPort, 0); // never triggered
    bus->stopMemoryLog();
    EXPECT_FALSE(ctrl->AcquireOnce());
    EXPECT_EQ(ctrl->pointCount(), 0);
}

TEST(AcquisitionPacing, CyclesRunEvery40msAndPauseAtLeast10)
{
    EXPECT_EQ(CPirel35Ctrl::PauseAfter(12), 28);
    EXPECT_EQ(CPirel35Ctrl::PauseAfter(55), 10);
    EXPECT_EQ(CPirel35Ctrl::PauseAfter(40), 10);
    EXPECT_EQ(CPirel35Ctrl::PauseAfter(0.5), 39);
}

TEST_F(Acquisition, StartAndStopWithoutABoardOrTwice)
{
    script().setValue(kBase + dig::kIdentification, 0xFF);
    place();
    EXPECT_FALSE(ctrl->boardPresent());
    ax->StartOperation();
    EXPECT_FALSE(ctrl->isRunning());
    ax->StopOperation();
}

namespace {

class Live : public AScanTest {
protected:
    Live() : AScanTest(std::make_unique<ports::Simulation>()) { bus->stopMemoryLog(); }
    // The receiver as the instrument sets it up: 29 dB, full firing level, wide pulse, full band.
    static void receiverAsTheInstrumentSetsItUp()
    {
        using PR = ports::PulserReceiverBoard;
        for (auto [reg, value] : {std::pair{PR::GainB, 130}, std::pair{PR::FiringLevel, 115},
                                  std::pair{PR::PulseWidth, 108}, std::pair{PR::HighPass, 32}, std::pair{PR::LowPass, 1}})
            ports::Outp(uint16_t(PR::kDefaultBase + reg), uint8_t(value));
    }
    // Placed live at 60 mm with gate A's mark high over the quiet stretch
    // after the back wall, where no line reaches: only the background drawn
    // again shows where it went.
    void placeWithGateMarkOverTheQuiet()
    {
        place();
        ASSERT_TRUE(ctrl->boardPresent());
        receiverAsTheInstrumentSetsItUp();
        ax->setUSVelocity(5920);
        ax->setRange(60);
        ax->setGateAVisible(vb::True);
        ax->setGateAThreshold(90);
        ax->setGateAWidth(3);
    }
};

} // namespace

TEST_F(Live, TheSimulatedBlockShowsItsEchoesAndStopIsPrompt)
{
    bus.backend<ports::Simulation>().testBlock().setSpecimen(nullptr); // the position-free block
    place();
    ASSERT_TRUE(ctrl->boardPresent());
    receiverAsTheInstrumentSetsItUp();
    ax->setUSVelocity(5920);
    ax->setRange(60);
    ax->StartOperation();
    ax->StartOperation(); // one thread only
    ASSERT_TRUE(ctrl->isRunning());
    QElapsedTimer t;
    t.start();
    while (ctrl->cycles() < 4 && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        sys::Sleep(5);
    }
    EXPECT_GE(ctrl->cycles(), 4);
    QElapsedTimer stop;
    stop.start();
    ax->StopOperation();
    EXPECT_LT(stop.elapsed(), 60); // within one cycle
    EXPECT_FALSE(ctrl->isRunning());

    // The 25 mm block behind the probe's delay line: flaw at 12.5 mm, back wall
    // at 25 mm, its repeat at 50 mm, each moved on by the delay's path.
    const double delayMm = bus.backend<ports::Simulation>().testBlock().parameters().probeDelayUs * 2.96;
    auto column = [&](double mm) { return int(std::lround((mm + delayMm) * 399 / 60)); };
    const auto trace = ctrl->trace();
    ASSERT_EQ(trace.size(), 400u);
    auto peak = [&](int from, int to) { return *std::max_element(trace.begin() + from, trace.begin() + to); };
    auto around = [&](double mm) { return peak(column(mm) - 6, column(mm) + 6); };
    const int quiet = peak(column(16.5), column(21));
    EXPECT_GT(around(12.5), 5 * quiet);
    EXPECT_GT(around(25), 5 * quiet);
    EXPECT_GT(around(50), 2 * peak(column(33), column(45)));
    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty()) {
        ax->setGateAVisible(vb::True);
        ax->setGateBVisible(vb::True);
        forms::test::grab(*ctrl->Window()).save(QString::fromLocal8Bit(dir) + QStringLiteral("/ascan-live.png"));
    }
}

// Live, either display repaints only the bands of columns where the last
// trace and the new one lie (all of it after the background changed): what
// the window shows after traces and gate moves is the whole frame.
TEST_F(Live, EitherDisplayRepaintedInBandsShowsTheWholeFrame)
{
    ASSERT_NO_FATAL_FAILURE(placeWithGateMarkOverTheQuiet());
    form.Show();
    for (const bool small : {true, false}) {
        SCOPED_TRACE(small ? "small display" : "normal display");
        ax->setSmallScreen(small ? vb::True : vb::False);
        QWidget* w = ctrl->Window()->widget();
        // The form as large as the display.
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        w->window()->resize(w->window()->size().expandedTo(QSize(at.x() + w->width(), at.y() + w->height())));
        QRegion painted;
        int paints = 0;
        struct Watch : QObject {
            QRegion& region;
            int& count;
            Watch(QRegion& r, int& n) : region(r), count(n) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) {
                    region += static_cast<QPaintEvent*>(e)->region();
                    ++count;
                }
                return false;
            }
        } watch(painted, paints);
        w->installEventFilter(&watch);
        ax->StartOperation();
        QElapsedTimer t;
        t.start();
        int moved = 0;
        const int first = ctrl->cycles();
        int partial = 0;
        while (ctrl->cycles() < first + 14 && t.elapsed() < 10000) {
            const int before = ctrl->cycles() - first;
            painted = {};
            QCoreApplication::processEvents();
            sys::Sleep(5);
            if (!painted.isEmpty() && painted.rectCount() > 1)
                ++partial;
            if (before >= 4 * (moved + 1) && moved < 3)
                // The background again; the normal display's gate leaves where the small one's stopped.
                ax->setGateAStart((small ? 32 : 36) + float(++moved));
            // The echoes up and down with the gain: the line leaves where it was.
            using PR = ports::PulserReceiverBoard;
            ports::Outp(uint16_t(PR::kDefaultBase + PR::GainB), uint8_t(before % 2 ? 100 : 140));
        }
        ax->StopOperation();
        for (int i = 0; i < 3; ++i) // the last trace's repaint, then its paint
            QCoreApplication::processEvents();
        w->removeEventFilter(&watch);
        EXPECT_GT(paints, 5);
        EXPECT_GT(partial, 0) << "a trace repaints the bands of the line, not the whole display";
        const QImage shown = w->screen()->grabWindow(w->window()->winId()).toImage();
        const QImage frame = (small ? ctrl->smallFrame() : ctrl->frame()).image().view();
        ASSERT_TRUE(shown.rect().contains(QRect(at, frame.size())));
        EXPECT_TRUE(forms::test::samePixels(shown, at, frame));
    }
}

// A new trace takes back from the background only the rows the last one
// reached: after traces that move up and down, a gate moved (the background
// drawn again) and a spectrum shown in between, either display's frame is
// the background as it is now under the line, and what drawing the
// background and the same trace afresh gives.
TEST_F(Live, EachTraceLeavesTheFrameAsDrawnAfresh)
{
    ASSERT_NO_FATAL_FAILURE(placeWithGateMarkOverTheQuiet());
    ax->setGateAStart(33);
    using PR = ports::PulserReceiverBoard;
    for (const bool small : {true, false}) {
        SCOPED_TRACE(small ? "small display" : "normal display");
        ax->setSmallScreen(small ? vb::True : vb::False);
        const CDibSurface& frame = small ? ctrl->smallFrame() : ctrl->frame();
        for (int shot = 1; shot <= 16; ++shot) {
            // The echoes up and down with the gain, and back to quiet.
            ports::Outp(uint16_t(PR::kDefaultBase + PR::GainB), uint8_t(shot % 3 == 0 ? 90 : shot % 3 == 1 ? 150 : 120));
            if (shot == 7)
                ax->setGateAStart(small ? 35 : 37);
            if (shot == 10)
                ax->setDisplayMode(4);
            if (shot == 11)
                ax->setDisplayMode(0);
            ASSERT_TRUE(ctrl->AcquireOnce());
            if (shot % 3 != 0 || shot == 9 || shot == 12)
                continue; // two traces over the last between checks
            const std::vector<uint8_t> shown(frame.pixels(), frame.pixels() + frame.size());
            // The line draws in index 1 only: every other pixel is the background's as it is now.
            const CDibSurface& background = small ? ctrl->smallBackground() : ctrl->background();
            int stale = 0;
            for (int i = 0; i < frame.size(); ++i)
                stale += shown[size_t(i)] != 1 && shown[size_t(i)] != background.pixels()[i];
            EXPECT_EQ(stale, 0) << "after shot " << shot;
            ctrl->DrawBackground();
            ctrl->PresentTrace();
            const std::vector<uint8_t> fresh(frame.pixels(), frame.pixels() + frame.size());
            int differ = 0;
            for (size_t i = 0; i < shown.size(); ++i)
                differ += shown[i] != fresh[i];
            EXPECT_EQ(differ, 0) << "after shot " << shot;
        }
    }
}

// A process that ends by exit() while the thread reads the boards (the window
// system's connection lost): the thread is stopped before the port bus goes.
TEST_F(Live, AnExitWhileAcquiringEndsTheProcessCleanly)
{
    place();
    ASSERT_TRUE(ctrl->boardPresent());
    // The exiting process starts afresh rather than as a fork: a fork would
    // share the parent's display connection and end it under the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ax->StartOperation();
            while (ctrl->cycles() < 2)
                sys::Sleep(5);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(Live, WindowChangesGoFirstWhenCyclesFollowEachOtherAtOnce)
{
    // On a virtual clock the pause between cycles costs nothing, so the thread
    // wants the lock again the moment it lets it go: each change from the
    // window must still wait for no more than the cycle under way.
    sys::ScopedVirtualClock clock;
    place();
    ax->setUSVelocity(5920);
    ax->setRange(100);
    ax->StartOperation();
    while (ctrl->cycles() < 2)
        std::this_thread::yield();
    // Counted in cycles, not in time, so that a slow build (a sanitizer's)
    // asks the same: a change waits for the cycle under way, and at most one
    // more where it came just as that one ended. (A few changes of a loaded
    // machine lose their turn to the scheduler; nine in ten must not.)
    std::vector<int> waited;
    const int before = ctrl->cycles();
    for (int i = 0; i < 200; ++i) {
        for (auto change : {std::function<void()>([&] { ax->setRange(float(90 + i % 20)); }),
                            std::function<void()>([&] { ax->setGateAStart(float(10 + i % 20)); })}) {
            const int at = ctrl->cycles();
            change();
            waited.push_back(ctrl->cycles() - at);
        }
    }
    const int cycles = ctrl->cycles() - before;
    ax->StopOperation();
    std::sort(waited.begin(), waited.end());
    EXPECT_LE(waited[waited.size() * 9 / 10], 2) << "400 changes waited for " << cycles << " cycles";
    EXPECT_GT(cycles, 0) << "the thread kept running meanwhile";
}

TEST_F(Acquisition, ZeroCalibrationTakesTheBaselineOfAnRfTrace)
{
    const QString key = QStringLiteral("Software\\Pirel05");
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, key);
    place();
    bus->stopMemoryLog();
    timebase(20);
    script().setValue(kDataPort, 611); // rectified: no baseline to take
    ax->StartOperation();
    while (ctrl->cycles() < 2)
        sys::Sleep(5);
    ax->CalibrateZero();
    EXPECT_EQ(ctrl->zeroCorrection(), 0);

    ax->setDisplayMode(3);
    script().setValue(kDataPort, 500);
    const int seen = ctrl->cycles();
    while (ctrl->cycles() < seen + 2)
        sys::Sleep(5);
    ax->CalibrateZero();
    ax->StopOperation();
    EXPECT_EQ(ctrl->zeroCorrection(), 11);
    EXPECT_EQ(reg::readDword(reg::HKEY_LOCAL_MACHINE, key, QStringLiteral("CorVal")), 11u);
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, key);
}

namespace {

// A digitizer whose port access is refused on any thread but the one that
// made it, as the hardware backend's is when a later thread's ioperm fails.
class RefusedOnOtherThreads : public ports::ScriptedBackend {
public:
    uint8_t in8(uint16_t port) override
    {
        refuseOffThread();
        return ScriptedBackend::in8(port);
    }
    uint16_t in16(uint16_t port) override
    {
        refuseOffThread();
        return ScriptedBackend::in16(port);
    }
    void out8(uint16_t port, uint8_t value) override
    {
        refuseOffThread();
        ScriptedBackend::out8(port, value);
    }

private:
    void refuseOffThread() const
    {
        if (std::this_thread::get_id() != owner_)
            throw ports::BackendError("port access refused (ioperm: Operation not permitted).");
    }
    std::thread::id owner_ = std::this_thread::get_id();
};

std::unique_ptr<ports::Backend> refusedDigitizer()
{
    auto b = std::make_unique<RefusedOnOtherThreads>();
    b->setValue(kBase + dig::kIdentification, dig::kIdentificationValue);
    b->setValue(kControlPort, dig::kStatusTriggered);
    b->setValue(kDataPort, dig::kZeroLevel);
    return b;
}

class RefusedPorts : public AScanTest {
protected:
    RefusedPorts() : AScanTest(refusedDigitizer()) {}
};

} // namespace

TEST_F(RefusedPorts, ABackendFailureOnTheThreadStopsAcquisitionAndRaisesError)
{
    place();
    ax->setUSVelocity(2000);
    ax->setRange(100);
    std::vector<std::pair<int16_t, QString>> errors;
    QObject::connect(ctrl, &CPirel35Ctrl::Error,
                     [&](int16_t number, const QString& text) { errors.emplace_back(number, text); });
    ax->StartOperation();
    ASSERT_TRUE(ctrl->isRunning());
    QElapsedTimer clock;
    clock.start();
    while (errors.empty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, events::kAcquisitionFailed);
    EXPECT_TRUE(errors[0].second.contains(QStringLiteral("ioperm"))) << errors[0].second.toStdString();
    EXPECT_FALSE(ctrl->isRunning());
    // The window thread's calls go on, and a new start may try again.
    ax->setRange(50);
    ax->StartOperation();
    ax->StopOperation();
}

// What a host calls while acquisition runs (the print data capture among
// them) goes under the trace lock; the tsan preset runs this to prove it.
TEST_F(Acquisition, HostCallsWhileLiveMeetTheThreadUnderTheLock)
{
    place();
    bus->stopMemoryLog();
    timebase(100);
    ax->setGateAVisible(vb::True);
    ax->setGateBVisible(vb::True);
    script().setValue(kDataPort, 900); // an echo everywhere, above both thresholds
    ax->StartOperation();
    while (ctrl->cycles() < 2)
        sys::Sleep(2);
    std::vector<int16_t> points(kTracePoints);
    int measured = 0;
    const int until = ctrl->cycles() + 20;
    for (int i = 0; ctrl->cycles() < until; ++i) {
        float value = 0;
        int32_t flag = -1;
        ax->GetMeasurement(int16_t(1 + i % 19), value, flag);
        measured += flag == 0;
        ax->GetAScanPoints(points);
        ax->setGateAStart(float(10 + i % 20));
        ax->setColorScheme(int16_t(i % 2));
        ax->setMeasString(QStringLiteral("s(A)"));
        ax->GetLogic(0, 1);
        ax->DBMM();
        sys::Sleep(1);
    }
    ax->StopOperation();
    EXPECT_GT(measured, 0);
    EXPECT_GT(*std::max_element(points.begin(), points.end()), 0);
}
