// The start-up program's port sequences on each board combination, its tones,
// its picture files, and the program run as a user runs it.
#include "testsupport/buildfiles.h"
#include "bellwick.h"

#include <ports/log.h>
#include <ports/scripted.h>
#include <ports/simulation.h>
#include <system/clock.h>
#include <system/osversion.h>
#include <system/paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>

namespace {

using ports::Direction;

// An expected access: a write with its value, or a read of a port (what a
// read answers is the backend's business).
struct Step {
    Direction direction;
    uint16_t port;
    // Zero for a read, both in expected steps and in those taken from a log, so that == compares
    // reads by direction and port alone.
    uint8_t value;
    bool operator==(const Step&) const = default;
};

// Lets a failed comparison show readable steps, such as "out 0x43 <- 0xb6". The cast to int makes
// the byte print as a number and not as a character.
std::ostream& operator<<(std::ostream& os, const Step& s)
{
    os << (s.direction == Direction::Out ? "out " : "in ") << std::hex << "0x" << s.port;
    if (s.direction == Direction::Out)
        os << " <- 0x" << int(s.value);
    return os;
}

// Builds an expected port sequence by chained calls: the methods append to steps and return the
// object itself. The order of the calls is the order the accesses must have.
class Seq {
public:
    Seq& out(uint16_t port, std::initializer_list<uint8_t> values)
    {
        for (uint8_t v : values)
            steps.push_back({Direction::Out, port, v});
        return *this;
    }
    Seq& in(uint16_t port)
    {
        steps.push_back({Direction::In, port, 0});
        return *this;
    }
    // Appends a copy of the other sequence. It must be a different object, since a vector may not
    // insert a range of its own elements.
    Seq& then(const Seq& other)
    {
        steps.insert(steps.end(), other.steps.begin(), other.steps.end());
        return *this;
    }
    std::vector<Step> steps;
};

// Brings a bus log into the form Seq builds: time stamps are dropped, written values are cut to a
// byte and read answers become 0, as Seq::in records them.
std::vector<Step> stepsOf(const std::vector<ports::Access>& log)
{
    std::vector<Step> r;
    for (const auto& a : log)
        r.push_back({a.direction, a.port, a.direction == Direction::Out ? static_cast<uint8_t>(a.value) : uint8_t(0)});
    return r;
}

// Steps 2 to 5 up to the signature read: the same on every board combination.
Seq start(uint8_t saved)
{
    // saved is what the backend answers to the read of 0x61. With 0x30, both tones must write 0x33
    // to switch the speaker on and 0x30 to end.
    Seq s;
    s.out(0x11A, {0xFF}).out(0x43, {0xB6}).out(0x42, {0xA9, 0x04}).in(0x61);
    for (uint8_t high : {0x10, 0x20})
        s.out(0x43, {0xB6}).out(0x42, {0xA9, high}).out(0x61, {uint8_t(saved | 3)}).out(0x61, {saved});
    s.out(0x133, {0x9B}).in(0x132);
    return s;
}

// Holds all sixteen write and read pairs whatever the answers are, because the program's test does
// not stop at a mismatch.
Seq echoTest()
{
    Seq s;
    s.out(0x243, {0x80}).out(0x247, {0x99});
    for (int i = 0; i < 16; ++i)
        s.out(0x242, {uint8_t(i * 16)}).in(0x246);
    return s;
}

// x and y are the answers scripted for 0x130 and 0x131. They must come back as the writes to 0x121
// and 0x12D, which shows that the program passes on what it read.
Seq tableA(uint8_t x, uint8_t y)
{
    Seq s;
    s.out(0x128, {0x06}).out(0x124, {0x00}).out(0x123, {0x16}).out(0x120, {0x0A}).in(0x130);
    s.out(0x123, {0x52}).out(0x121, {x}).out(0x123, {0xB0}).out(0x122, {0xFF, 0xFF}).out(0x12F, {0x32});
    s.out(0x12C, {0xB8, 0x0B}).in(0x131).out(0x12F, {0x52}).out(0x12D, {y}).out(0x12F, {0xB2});
    s.out(0x12E, {0xB8, 0x0B});
    return s;
}

Seq tableB()
{
    Seq s;
    s.out(0x128, {0x06}).out(0x124, {0x00}).out(0x123, {0x16}).out(0x120, {0x0A}).out(0x123, {0x72});
    s.out(0x121, {0xC2, 0x01}).out(0x123, {0xB0}).out(0x122, {0xFF, 0xFF}).out(0x12F, {0x32});
    s.out(0x12C, {0x88, 0x13}).out(0x12F, {0x72}).out(0x12D, {0xC2, 0x01}).out(0x12F, {0xB2});
    s.out(0x12E, {0x90, 0x01});
    return s;
}

Seq tableC()
{
    Seq s;
    s.out(0x243, {0x80}).out(0x247, {0x99}).out(0x253, {0x9B}).out(0x24B, {0x12, 0x72, 0xB2});
    s.out(0x248, {0x39}).out(0x249, {0x88, 0x2C}).out(0x24A, {0x88, 0x2C}).out(0x24F, {0x12, 0x72, 0xB2});
    s.out(0x24C, {0x32}).out(0x24D, {0xE8, 0x03}).out(0x24E, {0xE8, 0x03});
    return s;
}

// The two columns differ at 0x135, 0x136, 0x133 and 0x130; the writes before and after them are
// common to both.
Seq tableE(bool parallelEcho)
{
    Seq s;
    s.out(0x137, {0x12, 0x72, 0xB2}).out(0x134, {0x39});
    if (parallelEcho)
        s.out(0x135, {0x88, 0x2C}).out(0x136, {0x88, 0x2C}).out(0x133, {0x12, 0x72, 0xB2}).out(0x130, {0x32});
    else
        s.out(0x135, {0xB4, 0x00}).out(0x136, {0x90, 0x01}).out(0x133, {0x34, 0x72, 0xB2}).out(0x130, {0xBC, 0x02});
    s.out(0x131, {0xE8, 0x03}).out(0x132, {0xE8, 0x03});
    return s;
}

// Step 6 up to the DIO probe, when no board gave its signature or echo.
Seq noBoardSetup()
{
    Seq s = tableB();
    s.out(0x119, {0}).out(0x13B, {0x92}).out(0x13A, {0, 2, 0});
    return s;
}

// What the program does when nothing answers (the standard simulation too).
Seq nothingAnswers(uint8_t saved)
{
    // Without the signature the echo test runs once. The probe through 0x13A then fails on its
    // first value, which leaves one write, one read and the closing 0 before the counters get the
    // column for no parallel echo.
    Seq s = start(saved);
    s.then(echoTest()).then(noBoardSetup()).out(0x13A, {0}).in(0x139).out(0x13A, {0});
    s.then(tableE(false)).in(0x302);
    return s;
}

// Same order as the ids kLogoStart, kLogoOff and kLogoWait, which the picture test relies on when
// it pairs files and resources by index.
QStringList logoFiles()
{
    return {sys::hostPath(QStringLiteral("C:\\logo.sys")), sys::hostPath(QStringLiteral("C:\\Windows\\logos.sys")),
            sys::hostPath(QStringLiteral("C:\\Windows\\logow.sys"))};
}

class Bellwick : public ::testing::Test {
protected:
    Bellwick()
    {
        // Major version 5 is the first that gets no pictures, so a test that wants them has to set
        // an older one. Files left by an earlier test are removed, or the checks for their absence
        // would fail.
        sys::setOsVersion({5, 1, 2600, 2});
        for (const QString& f : logoFiles())
            QFile::remove(f);
    }
    ~Bellwick() override { sys::setOsVersion({5, 1, 2600, 2}); }
    // Lets the two 250 ms waits pass in virtual time, so the tests need not wait and tick
    // differences are exact.
    sys::ScopedVirtualClock clock;
};

TEST_F(Bellwick, NothingAnsweringRunsTheFixedSetUpAndWritesNoFile)
{
    for (const char* backend : {"sim", "absent"}) {
        SCOPED_TRACE(backend);
        ports::ScopedBus bus(ports::openBackend(QString::fromLatin1(backend)));
        // The value of 0x61 depends on the backend, so it is read first. That read enters the log
        // as well and is cleared, leaving just the accesses of Main to compare.
        const uint8_t saved = bus->Inport(0x61);
        bus->clearLog();
        bellwick::Main();
        EXPECT_EQ(stepsOf(bus->accesses()), nothingAnswers(saved).steps);
        for (const QString& f : logoFiles())
            EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    }
}

TEST_F(Bellwick, EachBoardCombinationGetsItsSetUp)
{
    struct Case {
        const char* name;
        std::function<void(ports::ScriptedBackend&)> script;
        Seq tail; // after the signature read
    };
    // Queues the right answers to one echo test. Shift 1 gives 0x00, 0x02 up to 0x1E for the
    // reading at 0x246, shift 4 gives 0x00, 0x10 up to 0xF0 for the one at 0x139.
    auto echoAnswers = [](ports::ScriptedBackend& b, uint16_t port, int shift) {
        for (int i = 0; i < 16; ++i)
            b.queue(port, {uint16_t(i << shift)});
    };
    const std::vector<Case> cases{
        {"signature and echo",
         [&](auto& b) {
             b.setValue(0x132, 0x55);
             echoAnswers(b, 0x246, 1);
             b.setValue(0x130, 0x5A);
             b.setValue(0x131, 0xA5);
         },
         Seq().then(echoTest()).then(tableA(0x5A, 0xA5)).then(tableC()).in(0x302)},
        {"signature, echo failing twice",
         [](auto& b) {
             // No echo answers are scripted for 0x246, so both runs of the echo test fail and
             // table C is not sent, while the signature alone still brings table A.
             b.setValue(0x132, 0x55);
             b.setValue(0x130, 0x01);
             b.setValue(0x131, 0x02);
         },
         Seq().then(echoTest()).then(echoTest()).then(tableA(0x01, 0x02)).in(0x302)},
        {"signature failing on the last echo value",
         [](auto& b) {
             b.setValue(0x132, 0x55);
             for (int i = 0; i < 15; ++i)
                 b.queue(0x246, {uint16_t(i << 1)});
             // The sixteenth value needs 0x1E back. One wrong answer at the very end must fail the
             // whole test and cause the second run.
             b.queue(0x246, {0x00});
             b.setValue(0x130, 0x01);
             b.setValue(0x131, 0x02);
         },
         Seq().then(echoTest()).then(echoTest()).then(tableA(0x01, 0x02)).in(0x302)},
        {"echo only",
         [&](auto& b) {
             // One bit away from the signature 0x55, so table A must not be sent although the echo
             // test passes.
             b.setValue(0x132, 0x54);
             echoAnswers(b, 0x246, 1);
         },
         Seq().then(echoTest()).out(0x243, {0x80}).out(0x247, {0x99}).in(0x302)},
        {"parallel echo, range board at 0x300",
         [&](auto& b) {
             // With neither signature nor echo at 0x246, the program reaches the second probe.
             // Sixteen right answers there select the other counter column and add the write of
             // 0x9B to 0x13F.
             echoAnswers(b, 0x139, 4);
             b.setValue(0x302, 0xC0);
         },
         [] {
             Seq s = echoTest();
             s.then(noBoardSetup());
             for (int i = 0; i < 16; ++i)
                 s.out(0x13A, {uint8_t(i * 16)}).in(0x139);
             s.out(0x13F, {0x9B}).then(tableE(true)).in(0x302).out(0x300, {0}).out(0x304, {0x88});
             return s;
         }()},
        {"parallel echo failing at the third value",
         [](auto& b) { b.queue(0x139, {0x00, 0x10, 0x30}); },
         [] {
             Seq s = echoTest();
             s.then(noBoardSetup());
             // The value 2 needs 0x20 back but gets 0x30, so the probe ends after three pairs,
             // resets 0x13A and leaves parallelEcho false.
             for (int i = 0; i < 3; ++i)
                 s.out(0x13A, {uint8_t(i * 16)}).in(0x139);
             s.out(0x13A, {0}).then(tableE(false)).in(0x302);
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_unique<ports::ScriptedBackend>();
        backend->setValue(0x61, 0x30);
        // The script is applied before the backend is moved into the bus, after which this pointer
        // is empty.
        c.script(*backend);
        ports::ScopedBus bus(std::move(backend));
        bellwick::Main();
        EXPECT_EQ(stepsOf(bus->accesses()), Seq(start(0x30)).then(c.tail).steps);
    }
}

TEST_F(Bellwick, ProbeResultsFollowTheAnswers)
{
    auto backend = std::make_unique<ports::ScriptedBackend>();
    backend->setValue(0x132, 0x55);
    // 0xFF reads as 15 after the shift and mask, which is right for the last value alone, so the
    // first run fails.
    for (int i = 0; i < 16; ++i) // the first echo test fails, the second passes
        backend->queue(0x246, {0xFF});
    // The answers carry extra bits around the four that matter: for i = 3 the reading is 0xE7, and
    // 0xE7 >> 1 & 0x0F is 3 again.
    for (int i = 0; i < 16; ++i)
        backend->queue(0x246, {uint16_t(i << 1 | 0xE1)}); // only bits 1-4 count
    ports::ScopedBus bus(std::move(backend));
    EXPECT_EQ(bellwick::ProbeStartupBoards(), (bellwick::ProbeResults{true, false, true, true}));
    // Table A, then the echo-only writes.
    const auto steps = stepsOf(bus->accesses());
    // Keeps the index size() - 2 below from wrapping around on a short log.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], (Step{Direction::Out, 0x243, 0x80}));
    EXPECT_EQ(steps.back(), (Step{Direction::Out, 0x247, 0x99}));
}

TEST_F(Bellwick, SpeakerSoundsTwoTonesAndEndsSilent)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    auto& speaker = bus.backend<ports::Simulation>().speaker();
    const uint8_t saved = bus->Inport(0x61);
    const uint32_t startTick = sys::GetTickCount();
    bellwick::Main();
    const auto tones = speaker.tones();
    ASSERT_EQ(tones.size(), 2u);
    // The timer's clock of about 1193182 Hz divided by 0x10A9 (4265) gives 279.76 Hz, and by
    // 0x20A9 (8361) gives 142.71 Hz.
    EXPECT_NEAR(tones[0].frequencyHz, 279.76, 0.005);
    EXPECT_NEAR(tones[1].frequencyHz, 142.71, 0.005);
    for (const auto& t : tones)
        EXPECT_EQ(t.durationMs, 250);
    // The second tone starts exactly when the first ends, as no wait lies between them.
    EXPECT_EQ(tones[1].startMs - tones[0].startMs, 250);
    EXPECT_FALSE(speaker.sounding());
    EXPECT_EQ(bus->Inport(0x61), saved);
    EXPECT_EQ(sys::GetTickCount() - startTick, 500u); // busy waits on the tick count, nothing else
}

TEST_F(Bellwick, OlderWindowsGetsTheThreePictures)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    // The folder has to exist, because a picture that cannot be written is skipped without an
    // error and the test would fail later at opening the file.
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Windows")));
    {
        // A file already at the first target must be replaced as a whole, which the size and
        // content checks below would reveal if it were not.
        QFile old(logoFiles()[0]);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older picture, longer than nothing");
    }
    sys::setOsVersion({4, 10, 1998, 1});
    bellwick::Main();
    const int ids[] = {bellwick::kLogoStart, bellwick::kLogoOff, bellwick::kLogoWait};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ids[i]);
        QFile f(logoFiles()[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        ASSERT_EQ(b.size(), bellwick::kLogoFileSize);
        EXPECT_EQ(b, bellwick::FindLogoResource(ids[i]));
        // Bitmap headers store numbers low byte first. The casts to uint8_t keep bytes of 0x80 and
        // above from turning negative.
        auto u16 = [&](int at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; };
        auto u32 = [&](int at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
        EXPECT_EQ(b.left(2), "BM");
        // The sizes fit together: 14 bytes of file header, 40 of info header and 256 palette
        // entries of 4 bytes put the pixels at 1078, and 320 x 400 pixels of one byte bring the
        // file to 129078.
        EXPECT_EQ(u32(2), 129078u);
        EXPECT_EQ(u32(10), 1078u);
        EXPECT_EQ(u32(14), 40u);
        EXPECT_EQ(u32(18), 320u);
        EXPECT_EQ(u32(22), 400u);
        EXPECT_EQ(u16(28), 8);
        EXPECT_EQ(u32(30), 0u); // uncompressed
        EXPECT_EQ(u32(46), 256u);
    }
    // The three pictures differ, and the sequence on the ports is the same as on the newer family.
    EXPECT_NE(bellwick::FindLogoResource(112), bellwick::FindLogoResource(113));
    EXPECT_NE(bellwick::FindLogoResource(113), bellwick::FindLogoResource(114));
    EXPECT_EQ(stepsOf(bus->accesses()), nothingAnswers(0).steps);
    // 115 is the first number past the three picture ids.
    EXPECT_TRUE(bellwick::FindLogoResource(115).isEmpty());
}

TEST_F(Bellwick, APictureThatCannotBeWrittenIsSkipped)
{
    ports::ScopedBus bus(ports::openBackend(QStringLiteral("absent")));
    // Makes two of the three writes fail, while the root of the drive can still take logo.sys. One
    // failure must neither stop the other files nor change the port sequence.
    QDir(sys::hostPath(QStringLiteral("C:\\Windows"))).removeRecursively();
    sys::setOsVersion({4, 0, 950, 1});
    bellwick::Main();
    EXPECT_EQ(QFileInfo(logoFiles()[0]).size(), bellwick::kLogoFileSize);
    EXPECT_FALSE(QFile::exists(logoFiles()[1]));
    EXPECT_FALSE(QFile::exists(logoFiles()[2]));
    // Port 0x61 answers 0xFF on this backend, so that is the value the tones write back.
    EXPECT_EQ(stepsOf(bus->accesses()), nothingAnswers(0xFF).steps);
}

TEST(BellwickProgram, RunsOnceWithItsOwnDataRootAndLogsEveryAccess)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString log = root.filePath(QStringLiteral("ports.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVIK_ROOT"), root.path());
    env.insert(QStringLiteral("SORVIK_PORT_LOG"), log);
    // An inherited setting could select the machine's own ports, and the test would then drive
    // real hardware.
    env.remove(QStringLiteral("SORVIK_PORTS"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(testsupport::builtProgram(u"bellwick"), {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("drive_c/logo.sys"))));

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<ports::Access> logged;
    while (!f.atEnd())
        if (auto a = ports::parseAccess(QString::fromLatin1(f.readLine()).trimmed()))
            logged.push_back(*a);
    const auto expected = nothingAnswers(0).steps; // the simulated speaker reads 0 before the tones
    EXPECT_EQ(stepsOf(logged), expected);
    // The 250 ms tones lie in the stamps of the real clock (the tick count
    // moves by whole milliseconds, so a wait may end a little early).
    ASSERT_GE(logged.size(), 15u);
    // Steps 8 and 9 switch the first tone on and off, steps 13 and 14 the second. The 2 ms below
    // 250 allow for the coarse tick count.
    EXPECT_GE(logged[9].timeUs - logged[8].timeUs, 248'000);
    EXPECT_GE(logged[14].timeUs - logged[13].timeUs, 248'000);

    QProcess printer;
    printer.start(testsupport::builtProgram(u"ports-log"), {log});
    ASSERT_TRUE(printer.waitForFinished(20000));
    std::vector<Step> printed;
    // Captures the direction, the four-digit port and the two-digit value; the word between port
    // and value is matched but not used.
    static const QRegularExpression line(QStringLiteral(R"(\b(in|out)\s+0x([0-9A-F]{4})\s+\S+\s+0x([0-9A-F]{2}))"));
    for (const QString& l : QString::fromUtf8(printer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const auto m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        const bool out = m.captured(1) == u"out";
        // A read is stored with value 0 whatever the printer shows, to match the expected steps.
        printed.push_back({out ? Direction::Out : Direction::In, uint16_t(m.captured(2).toUInt(nullptr, 16)),
                           out ? uint8_t(m.captured(3).toUInt(nullptr, 16)) : uint8_t(0)});
    }
    EXPECT_EQ(printed, expected);
}

} // namespace
