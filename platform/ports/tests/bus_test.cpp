/*
 * Exercises the layer between port calls and the boards. A ScopedBus puts a bus over a chosen
 * backend in place for the length of a scope; calls such as Inport and Outp then go through it and
 * are logged, in memory or to a file. Without one, a process bus is made from the environment, and
 * the tests of that run in child processes so that each starts afresh. The last tests attach a
 * digitizer to a SimBus directly and check that its read address moves on correctly under several
 * threads and in block reads.
 */
#include "ports/log.h"
#include "ports/scripted.h"
#include "ports/simulation.h"
#include "system/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using ports::Access;
using ports::Direction;

namespace {

// The instrument's board probe: the pulser-receiver identification, and
// only when it answers, the digitizer's.
bool probeBoards(int16_t prBase, int16_t adcBase)
{
    // 800 + 11 is 0x32B. Returning here leaves the digitizer's port untouched when the first board
    // does not answer, which the tests check in the access log.
    if (ports::Inport(static_cast<uint16_t>(prBase + 11)) != 175)
        return false;
    // The mask drops the low three bits, so 0xA8 to 0xAF pass, while 0xA7 gives 0xA0 and 0xB0
    // stays 0xB0.
    return (ports::Inport(static_cast<uint16_t>(adcBase + 3)) & 0xF8) == 0xA8;
}

std::vector<uint16_t> portsRead(const std::vector<Access>& log)
{
    std::vector<uint16_t> out;
    for (const Access& a : log)
        if (a.direction != Direction::Out)
            out.push_back(a.port);
    return out;
}

} // namespace

TEST(Identification, ScriptedBoardsAnswerAsTheProbeExpects)
{
    struct Case {
        uint16_t pr, adc;
        bool present;
        std::vector<uint16_t> reads;
    };
    const Case cases[] = {
        {175, 0xAF, true, {0x32B, 0x243}},
        {175, 0xA8, true, {0x32B, 0x243}},
        {175, 0xB0, false, {0x32B, 0x243}},
        {175, 0xA7, false, {0x32B, 0x243}},
        {174, 0xA8, false, {0x32B}}, // the digitizer is not read
        {0xFF, 0xFF, false, {0x32B}},
    };
    for (const Case& c : cases) {
        // The script and the bus are made anew for each case, so the log compared below holds this
        // case's reads alone.
        auto script = std::make_unique<ports::ScriptedBackend>();
        script->setValue(0x32B, c.pr);
        script->setValue(0x243, c.adc);
        ports::ScopedBus bus(std::move(script));
        EXPECT_EQ(probeBoards(800, 576), c.present) << c.pr << " " << c.adc;
        EXPECT_EQ(portsRead(bus->accesses()), c.reads) << c.pr << " " << c.adc;
    }
}

TEST(Identification, SimulatedBoardsAreFoundByBothProbes)
{
    ports::ScopedBus bus(ports::openBackend(QStringLiteral("sim")));
    EXPECT_EQ(ports::Inport(800 + 11), 175);
    EXPECT_EQ(ports::Inport(0x32B), 0xAF);
    const uint8_t adc = ports::Inport(576 + 3);
    EXPECT_EQ(adc & 0xF8, 0xA8); // the instrument's test
    // 0xFC also tests bit 2, so of the eight values that pass the instrument's test only 0xA8 to
    // 0xAB suit both.
    EXPECT_EQ(adc & 0xFC, 0xA8); // the A-scan control's test
    EXPECT_TRUE(probeBoards(800, 576));
    EXPECT_NE(ports::simulation(), nullptr);
}

TEST(Backends, AbsentReadsAllOnesAndIgnoresWrites)
{
    ports::ScopedBus bus(ports::openBackend(QStringLiteral("absent")));
    ports::Outp(0x32B, 0);
    EXPECT_EQ(ports::Inport(0x32B), 0xFF);
    EXPECT_EQ(ports::InportW(0x252), 0xFFFF);
    EXPECT_FALSE(probeBoards(800, 576));
    EXPECT_EQ(ports::simulation(), nullptr);
    const auto log = bus->accesses();
    // One write, one byte read, one word read and a single read by the probe, which gives up at
    // 0xFF. The write is logged even though the backend ignores it.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].direction, Direction::Out);
    EXPECT_EQ(log[2].direction, Direction::InW);
    EXPECT_EQ(log[2].value, 0xFFFF);
}

TEST(Backends, UnknownNameIsRefusedWithItsName)
{
    try {
        ports::openBackend(QStringLiteral("isa"));
        FAIL() << "no error";
    } catch (const ports::BackendError& e) {
        EXPECT_NE(std::string(e.what()).find("SORVIK_PORTS=isa"), std::string::npos) << e.what();
    }
}

TEST(BackendsDeathTest, HardwareWithoutRootFailsWithAClearMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Drop root in the child so that the refusal is what is tested, never a port.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0)
                std::exit(9);
            try {
                ports::openBackend(QStringLiteral("hw"));
            } catch (const ports::BackendError& e) {
                // EXPECT_EXIT matches its pattern against the child's standard error. The exit
                // code tells the outcomes apart: 3 for the refusal, 9 if root could not be
                // dropped, 0 if the backend opened after all.
                std::fprintf(stderr, "%s\n", e.what());
                std::exit(3);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(3), "SORVIK_PORTS=hw needs root");
    // The process bus made from the setting ends the process with the message
    // before any port is touched.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0)
                std::exit(9);
            qputenv("SORVIK_PORTS", "hw");
            ports::Inport(0x32B);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "needs root");
}

TEST(BackendsDeathTest, ProcessBusFollowsTheSettings)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child runs this body again up to its statement; it finds the log's
    // place in the environment the parent set.
    QTemporaryDir dir;
    // A child running this body has a temporary directory of its own. Were the path set
    // unconditionally, the child would log there and the parent would look for the file in vain.
    if (!qEnvironmentVariableIsSet("PORTS_TEST_LOG"))
        qputenv("PORTS_TEST_LOG", dir.filePath(QStringLiteral("ports.log")).toLocal8Bit());
    const QByteArray path = qgetenv("PORTS_TEST_LOG");
    // Each child makes its process bus afresh from the environment.
    EXPECT_EXIT(
        {
            qunsetenv("SORVIK_PORTS");
            qunsetenv("SORVIK_PORT_LOG");
            std::exit(ports::simulation() && ports::Inport(0x32B) == 175 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
    // The write and the read in this child make the two lines checked below; the read is reached
    // only if no simulation is in place.
    EXPECT_EXIT(
        {
            qputenv("SORVIK_PORTS", "absent");
            qputenv("SORVIK_PORT_LOG", path);
            ports::Outp(0x234, 1);
            std::exit(!ports::simulation() && ports::Inport(0x32B) == 0xFF ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
    QFile f(QString::fromLocal8Bit(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(" out 0x0234 0x01")));
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(" in 0x032B 0xFF")));
    // The directory goes when the test ends, so a repeated run in this process must not find the
    // old path.
    qunsetenv("PORTS_TEST_LOG");
}

TEST(PortLog, RecordsDirectionPortValueAndClockTime)
{
    sys::ScopedVirtualClock clock;
    ports::ScopedBus bus(ports::openBackend(QStringLiteral("sim")));
    const int64_t t0 = ports::clockTimeUs();
    ports::Outp(0x326, 108);
    clock->advance(20);
    ports::Inport(0x32B);
    clock->advanceMicroseconds(5);
    ports::InportW(0x252);
    // The virtual clock moves only when advanced, so the times are exact: 20 ms are 20,000 µs, and
    // 5 µs more give 20,005.
    const std::vector<Access> expected = {
        {Direction::Out, 0x326, 108, t0},
        {Direction::In, 0x32B, 175, t0 + 20'000},
        {Direction::InW, 0x252, 0xFDFF, t0 + 20'005},
    };
    EXPECT_EQ(bus->takeAccesses(), expected);
    EXPECT_TRUE(bus->accesses().empty());
    bus->stopMemoryLog();
    ports::Inport(0x32B);
    EXPECT_TRUE(bus->accesses().empty());
}

TEST(PortLog, FileLinesReadBackAndPrintWithRegisterNames)
{
    sys::ScopedVirtualClock clock;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ports.log"));
    {
        ports::ScopedBus bus(ports::openBackend(QStringLiteral("sim")));
        ASSERT_TRUE(bus->logToFile(path));
        ports::Outp(0x32C, 86);
        ports::Inport(0x32B);
        for (int i = 0; i < 100; ++i)
            ports::InportW(0x252);
        ports::Outp(0x61, 3);
        bus->stopFileLog();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One write, one byte read, 100 word reads and one write: the file has a line for each access,
    // with repeats written out in full.
    ASSERT_EQ(lines.size(), 103);
    EXPECT_EQ(lines[0], QStringLiteral("%1 out 0x032C 0x56").arg(ports::clockTimeUs()));
    const auto a = ports::parseAccess(lines[2]);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->direction, Direction::InW);
    EXPECT_EQ(a->port, 0x252);
    EXPECT_EQ(a->value, 0xFDFF);
    EXPECT_FALSE(ports::parseAccess(QStringLiteral("12 in 0x32B 0x1FF"))); // a byte read of nine bits
    EXPECT_FALSE(ports::parseAccess(QStringLiteral("12 sideways 0x32B 0x10")));

    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ports-log"), {path});
    ASSERT_TRUE(tool.waitForFinished(10'000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QStringList out = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The tool folds the run of 100 reads of the same port into one line, so 103 lines become 103
    // - 99 = 4.
    ASSERT_EQ(out.size(), 4) << out.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(out[0].contains(QLatin1String("pr.gain-a")) && out[0].contains(QLatin1String("0x56 (86)")));
    EXPECT_TRUE(out[1].contains(QLatin1String("pr.id")));
    EXPECT_TRUE(out[2].contains(QLatin1String("adc.data")) && out[2].contains(QLatin1String("100 reads")));
    EXPECT_TRUE(out[3].contains(QLatin1String("speaker.control")));
}

TEST(SimBus, ConcurrentReadersShareTheAutoIncrementWithoutLoss)
{
    ports::SimBus sim;
    ports::Digitizer adc;
    sim.attach(adc, 0x240);
    constexpr int kThreads = 4, kReads = 20'000;
    std::vector<uint16_t> pattern(kThreads * kReads);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint16_t>(i % 1024);
    // The ramp has one sample for each read the threads make together, 4 × 20,000 = 80,000, so
    // each read must move the address on by exactly one.
    adc.loadMemory(0, pattern);
    std::vector<std::vector<uint16_t>> got(kThreads);
    std::vector<std::thread> threads;
    // Each thread appends to its own vector, sized for beforehand in the outer one, so the threads
    // share only the bus and its digitizer.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kReads; ++i)
                got[std::size_t(t)].push_back(sim.in16(0x252) & 0x3FF);
        });
    for (auto& th : threads)
        th.join();
    // Every address was read exactly once: each value 0..1023 as often as the ramp holds it.
    std::vector<int> counts(1024);
    for (const auto& g : got)
        for (uint16_t v : g)
            ++counts[v];
    // 80,000 is 78 × 1024 + 128, so the values 0 to 127 must come 79 times and the rest 78 times.
    // A lost step of the address would repeat a sample and upset these counts.
    for (int v = 0; v < 1024; ++v)
        EXPECT_EQ(counts[std::size_t(v)], (kThreads * kReads) / 1024 + (v < (kThreads * kReads) % 1024 ? 1 : 0)) << v;
}

TEST(SimBus, ABlockReadIsOneReadAnElementAndIsLoggedSo)
{
    ports::Digitizer adc;
    std::vector<uint16_t> ramp(16);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint16_t>(100 + i);
    adc.loadMemory(0, ramp);
    auto sim = std::make_unique<ports::SimBus>();
    // Attached while this pointer still owns the SimBus, before the move below. The digitizer is
    // declared first, so it outlives the bus that reads from it.
    sim->attach(adc, 0x240);
    ports::Bus bus(std::move(sim));
    bus.startMemoryLog();
    std::array<uint16_t, 5> block{};
    bus.InportW(0x252, block);
    for (uint16_t& v : block)
        v &= 0x3FF; // the sample bits
    EXPECT_EQ(block, (std::array<uint16_t, 5>{100, 101, 102, 103, 104}));
    EXPECT_EQ(bus.InportW(0x252) & 0x3FF, 105); // the next read goes on from there
    const auto log = bus.takeAccesses();
    ASSERT_EQ(log.size(), 6u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].direction, Direction::InW);
        EXPECT_EQ(log[i].port, 0x252);
        // The log keeps the whole word as read, so the bits above the ten sample bits are masked
        // off here too.
        EXPECT_EQ(log[i].value & 0x3FF, 100 + i);
    }
}
