// The TOFD scan file read back whole, damaged files refused, and the map's processing: times and depths,
// straightening, lateral-wave removal, gain, flip and the columns and rows the map shows.
#include "scans.h"

#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>

using namespace tofd;
using namespace tofd::testing;

namespace {

TEST(TofdScanFile, ReadsBackWhatWasWrittenAndWritesTheSameBytes)
{
    Scan s = sampleScan(5);
    s.comments = "weld 7";
    s.commentCharset = 204;
    s.palette = 1;
    s.traces[2].direction = -1;
    const QByteArray bytes = fileBytes(s);
    EXPECT_EQ(bytes.left(4), "TFD1");
    EXPECT_EQ(bytes.size(), 4 + 2 + 30 + 2 + 4 + 2 + 6 + 2 + 4 + 5 * (6 + 600));
    const auto back = readFile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_EQ(fileBytes(*back), bytes);
    testsupport::keepFuzzSeed(QStringLiteral("written.tfd"), bytes);
}

TEST(TofdScanFile, RefusesWhatIsNotAWholeFileOfOurs)
{
    const QByteArray good = fileBytes(sampleScan(3));
    const auto withByte = [&](int at, char v) {
        QByteArray b = good;
        b[at] = v;
        return b;
    };
    // The trace count sits after the head (30 bytes after magic and version) and the empty comments.
    QByteArray hugeCount = good;
    hugeCount.replace(4 + 2 + 30 + 2 + 4 + 2 + 2, 4, QByteArray("\xff\xff\xff\x7f", 4));
    // The set-up: unit flag, base, display delay, range, point count, probe delay, velocity.
    const auto withSetup = [&](int at, float v) {
        QByteArray b = good;
        b.replace(4 + 2 + at, 4, QByteArray(reinterpret_cast<const char*>(&v), 4));
        return b;
    };
    QByteArray tooManyPoints = good;
    tooManyPoints.replace(4 + 2 + 16, 4, QByteArray("\x41\x06\x00\x00", 4)); // 1601
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"magic only", good.left(4)},
        {"cut in the set-up", good.left(20)},
        {"cut in the last trace", good.left(good.size() - 1)},
        {"one byte more", good + '\0'},
        {"foreign magic", withByte(0, 'X')},
        {"another version", withByte(4, 2)},
        {"a count past the bytes", hugeCount},
        {"a trace longer than 1600 points", tooManyPoints},
        {"no velocity", withSetup(24, 0)},
        {"a velocity below 0", withSetup(24, -5920)},
        {"a velocity not a number", withSetup(24, std::nanf(""))},
        {"no range", withSetup(12, 0)},
        {"a direction of 2", withByte(4 + 2 + 30 + 2 + 4 + 2 + 2 + 4 + 4, 2)},
        {"garbage", QByteArray(5000, '\x5a')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readFile(c.bytes)) << c.what;
}

TEST(TofdMap, TimesAndDepthsFollowTheSettings)
{
    const tofd::Setup s = sampleScan(1).setup;
    const Settings k{60, 5920, 2};
    // The range is a sound path: 59.2 mm over 300 points at 5920 m/s is 20 µs.
    EXPECT_NEAR(sampleTime(s, 100), 8 + 100 * 20.0 / 300, 1e-4);
    EXPECT_NEAR(timeToSample(s, sampleTime(s, 123.5f)), 123.5, 1e-3);
    // The lateral wave runs along the surface: depth 0 at base / velocity after the delay.
    EXPECT_NEAR(timeOfDepth(s, k, 0), 2 + 60 / 5.92, 1e-3);
    EXPECT_NEAR(depthOf(s, k, timeOfDepth(s, k, 25)), 25, 1e-3);
    EXPECT_EQ(depthOf(s, k, 5), -1) << "before the lateral wave";
    EXPECT_EQ(depthOf(s, Settings{60, 500, 2}, 15), -1) << "a velocity that gives no depth";
    // In inches the instrument's velocity is in in/ms: the same plate reads the same times and depths, in inches.
    tofd::Setup inches = s;
    inches.inches = 1;
    inches.range = 59.2f / 25.4f;
    inches.velocity = 5920 / 25.4f;
    const Settings kIn{60 / 25.4f, 5920 / 25.4f, 2};
    EXPECT_NEAR(sampleTime(inches, 100), 8 + 100 * 20.0 / 300, 1e-4);
    EXPECT_NEAR(timeOfDepth(inches, kIn, 25 / 25.4f), timeOfDepth(s, k, 25), 1e-3);
    EXPECT_NEAR(depthOf(inches, kIn, timeOfDepth(s, k, 25)), 25 / 25.4, 1e-4);
    EXPECT_TRUE(kIn.valid(inches));
    EXPECT_FALSE((Settings{60 / 25.4f, 500 / 25.4f, 2}.valid(inches))) << "the bounds in m/s";
    EXPECT_FALSE(k.valid(inches)) << "5920 in/ms";
}

TEST(TofdMap, StraighteningAndLateralWaveRemovalWorkOnTheLateralRows)
{
    Scan s = sampleScan(10);
    // The probes lift now and then: the lateral wave of some traces comes late.
    for (size_t t = 0; t < s.traces.size(); t += 3) {
        auto& v = s.traces[t].samples;
        std::rotate(v.rbegin(), v.rbegin() + 4, v.rend());
    }
    const auto peakNear = [](const std::vector<float>& v, int row) {
        int at = row;
        for (int k = row - 10; k <= row + 10; ++k)
            if (std::fabs(v[size_t(k)]) > std::fabs(v[size_t(at)]))
                at = k;
        return at;
    };
    Processing p;
    Processed plain = process(s, p);
    EXPECT_NE(peakNear(plain.trace(0), kLateralSample), peakNear(plain.trace(1), kLateralSample));

    p.straightenRow = peakNear(plain.trace(1), kLateralSample);
    Processed straight = process(s, p);
    for (size_t t = 0; t < straight.traceCount(); ++t)
        EXPECT_EQ(peakNear(straight.trace(t), kLateralSample), p.straightenRow);

    p.lateralRow = p.straightenRow;
    Processed removed = process(s, p);
    for (size_t t = 0; t < removed.traceCount(); ++t)
        for (int k = p.lateralRow - 5; k <= p.lateralRow + 5; ++k)
            EXPECT_NEAR(removed.at(t, k), 0, 1e-4) << k;
    // The back wall is left alone.
    EXPECT_EQ(removed.at(0, kBackWallSample), straight.at(0, kBackWallSample));

    // The strongest sample is the one farthest from the centre line, below it as well as above.
    Scan dip = sampleScan(3);
    for (size_t t = 0; t < dip.traces.size(); ++t) {
        auto& v = dip.traces[t].samples;
        std::fill(v.begin(), v.end(), int16_t(kCentreLine));
        v[40 + t] = kCentreLine - 200;
        v[44 + t] = kCentreLine + 60;
    }
    Processing at41;
    at41.straightenRow = 41;
    const Processed aligned = process(dip, at41);
    for (size_t t = 0; t < aligned.traceCount(); ++t) {
        EXPECT_NEAR(aligned.at(t, 41), -200 / kFullScale, 1e-6) << t;
        EXPECT_NEAR(aligned.at(t, 45), 60 / kFullScale, 1e-6) << t;
    }
}

TEST(TofdMap, GainFlipAndTheFrameOfTheMap)
{
    const Scan s = sampleScan(40);
    Processing p;
    const Processed plain = process(s, p);
    p.gainDb = -6.0206f;
    const Processed half = process(s, p);
    EXPECT_NEAR(half.at(3, kBackWallSample + 1), plain.at(3, kBackWallSample + 1) / 2, 1e-4);

    p = {};
    p.flipped = true;
    const Processed flipped = process(s, p);
    EXPECT_EQ(flipped.positions.front(), 0);
    EXPECT_EQ(flipped.trace(0), plain.trace(plain.traceCount() - 1));

    const Processing none;
    const MapFrame frame(s, plain, none, QSize(80, 150));
    EXPECT_EQ(frame.traceAt(0), 0);
    EXPECT_EQ(frame.traceAt(79), 39);
    EXPECT_EQ(frame.traceAt(frame.columnOf(17)), 17);
    EXPECT_EQ(frame.rowOf(frame.sampleAt(60)), 60);
    Processing zoomed;
    zoomed.zoom = 1;
    EXPECT_NEAR(MapFrame(s, plain, zoomed, QSize(80, 150)).sampleAt(149), 299.0 / 2, 1.5)
        << "200 % shows the first half of the samples";
    Processing lin;
    lin.linearized = true;
    lin.settings = {60, 5920, 2};
    const MapFrame depth(s, plain, lin, QSize(80, 150));
    EXPECT_NEAR(depth.sampleAt(0), kLateralSample, 1.5) << "a linearised map starts at the surface";
}

} // namespace
