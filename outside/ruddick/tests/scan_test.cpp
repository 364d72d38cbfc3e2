// The two image blocks of a scan: they round-trip byte for byte, and a damaged block is refused whole.
#include "scan.h"

#include <testsupport/fuzzseeds.h>

#include <QtEndian>
#include <gtest/gtest.h>

using namespace ruddick;

namespace {

// A scan with something in each part of both blocks. The DAC has 400 points because a reader takes
// that count or none, and the last indication has class 12, the highest one allowed.
Scan sample()
{
    Scan s;
    s.weld = {500, 20, 5, 12, 30, 3, 0};
    s.ascanArea = {268, 54, 27, 40};
    s.layout = {33, 20, 75, 153, 233};
    for (int i = 0; i < 12; ++i)
        s.probe[size_t(i)] = float(i) * 1.5f;
    s.dac.assign(400, 77);
    for (int i = 0; i < 3; ++i)
        s.ticks.push_back({float(i), -4.5f, 2, -2, int16_t(i % 2), int16_t(i), {1, 2, int16_t(i)}});
    s.indications = {{10, 4, 6, 3}, {11.5f, 8, 2, 12}};
    return s;
}

// Compares fields and then bytes, since the blocks written again must match the first ones
// exactly.
TEST(ScanBlocks, RoundTripByteForByte)
{
    const Scan s = sample();
    const QByteArray image = imageBlock(s), defects = defectBlock(s);
    testsupport::keepFuzzSeed(QStringLiteral("image.block"), image);
    testsupport::keepFuzzSeed(QStringLiteral("defect.block"), defects);
    const auto back = readImageBlock(image);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weld, s.weld);
    EXPECT_EQ(back->ticks, s.ticks);
    EXPECT_EQ(back->dac, s.dac);
    const auto indications = readDefectBlock(defects);
    ASSERT_TRUE(indications);
    EXPECT_EQ(*indications, s.indications);
    // Block 1 carries no indications, so the two results are joined before both blocks are written
    // again.
    Scan again = *back;
    again.indications = *indications;
    EXPECT_EQ(imageBlock(again), image);
    EXPECT_EQ(defectBlock(again), defects);
}

TEST(ScanBlocks, DamagedBlocksAreRefused)
{
    const Scan s = sample();
    const QByteArray image = imageBlock(s), defects = defectBlock(s);
    // The tick count sits after magic, version, weld (26 bytes), areas (18), probe (48) and the DAC (2 + 800).
    const qsizetype tickCountAt = 4 + 2 + 26 + 18 + 48 + 2 + 800;
    struct Case {
        const char* what;
        QByteArray block;
        bool image;
    };
    // Takes the block by value, so the good one stays whole for the other cases.
    auto patched = [](QByteArray b, qsizetype at, uint32_t v) {
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    const Case cases[] = {
        {"empty image block", QByteArray(), true},
        {"empty defect block", QByteArray(), false},
        {"wrong magic", QByteArray("XXXX") + image.mid(4), true},
        {"tick count past the block", patched(image, tickCountAt, 4), true},
        {"huge tick count", patched(image, tickCountAt, 0xFFFFFFFFu), true},
        {"cut in a trace", image.left(image.size() - 1), true},
        {"bytes left over", image + QByteArray(1, '\0'), true},
        {"indication count past the block", patched(defects, 6, 3), false},
        {"size class out of range", [&] {
             QByteArray b = defects;
             // Offset 22: past magic and version (6), count (4) and three singles (12) lies the
             // first indication's class, and 13 is one too high.
             qToLittleEndian(int16_t(13), b.data() + 6 + 4 + 12);
             return b;
         }(),
         false},
    };
    for (const Case& c : cases) {
        if (c.image)
            EXPECT_FALSE(readImageBlock(c.block)) << c.what;
        else
            EXPECT_FALSE(readDefectBlock(c.block)) << c.what;
    }
}

} // namespace
