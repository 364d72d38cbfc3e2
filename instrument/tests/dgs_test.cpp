/*
 * Checks the DGS file readers and curve calculations without an instrument. File tests write
 * records into a scoped folder and read them back; curve tests pass a table and a probe straight
 * to the functions, so the expected numbers can be worked out by hand. Data runs from table and
 * probe through scaling, which turns distances into times and decibels into amplitudes, and then
 * through the maximum to screen points. At point k the simple table has distance k/2, back wall k
 * dB and, for reflector row g, 6 + g + k dB.
 */
#include "dgs.h"
#include "dgsfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dravik36 {
namespace {

using test::ScopedDGSFolder;
using test::simpleProbe;
using test::simpleTable;

TEST(DGSFiles, ProbeFileRecordsOfEveryNumberTypeWhateverTheCaseOfTheName)
{
    ScopedDGSFolder dgs;
    dgs.probe(QStringLiteral("mwb45.dgs"), simpleProbe()); // range as Integer, material velocity as Double
    // The file is mwb45.dgs and the request is MWB45, so the lookup must not depend on case.
    const auto p = ReadDGSProbeFile(QStringLiteral("MWB45"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->dgsProbeFreq, 2);
    EXPECT_EQ(p->dgsCrstEffDia, 10);
    EXPECT_EQ(p->dgsAddGain, 4);
    EXPECT_EQ(p->range(), 200);
    EXPECT_EQ(p->dgsMetUSVel, 5000);
    EXPECT_EQ(p->dgsAngle, 45);
}

TEST(DGSFiles, RangeCodes)
{
    DGSProbeData p;
    for (auto [code, range] : {std::pair{1.f, 300.f}, {2.f, 200.f}, {3.f, 100.f}}) {
        p.rangeCode = code;
        EXPECT_EQ(p.range(), range) << code;
    }
}

TEST(DGSFiles, TableRowsAndColumns)
{
    ScopedDGSFolder dgs;
    dgs.table(simpleTable());
    ASSERT_TRUE(DGSTableFileExists());
    const auto t = ReadDGSTableFile();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->A[0], 0);
    EXPECT_EQ(t->A[20], 10);
    EXPECT_EQ(t->BackWall[7], 7);
    EXPECT_FLOAT_EQ(t->G[13], 0.75f);
    // Row 13, column 20 is the far corner of the block: 6 + 13 + 20 = 39, so a slip in the record
    // count would show here.
    EXPECT_EQ(t->Reflector[13][20], 39);
    EXPECT_EQ(t->Reflector[0][0], 6);
}

TEST(DGSFiles, DamagedFilesAreRefused)
{
    ScopedDGSFolder dgs;
    EXPECT_FALSE(ReadDGSProbeFile(QStringLiteral("NONE")));
    EXPECT_FALSE(DGSTableFileExists());
    EXPECT_FALSE(ReadDGSTableFile());

    using V = std::vector<vb::Variant>;
    // A probe the reader takes, and one fault in each copy of it.
    const V plausible{vb::Variant(2.0f),    vb::Variant(10.0f),   vb::Variant(0.0f),   vb::Variant(4.0f),
                      vb::Variant(int16_t(2)), vb::Variant(2730.0f), vb::Variant(5000.0), vb::Variant(45.0f)};
    // Record 0 is the frequency, 1 the diameter, 2 the delay length, 5 and 6 the delay and
    // material velocities. This set must load, or the refusals below would prove nothing about the
    // single fault in each copy.
    test::writeRecords(dgs.folder() + QStringLiteral("good.dgs"), 16, plausible);
    ASSERT_TRUE(ReadDGSProbeFile(QStringLiteral("good")));
    // Replaces one record in a fresh copy, so a refusal can be put down to that record alone.
    auto with = [&](size_t record, vb::Variant v) {
        V r = plausible;
        r[record] = std::move(v);
        return r;
    };
    const V seven(plausible.begin(), plausible.end() - 1);
    // Zero velocities, and numbers no probe has: their curve would lie far off every range.
    for (const auto& [name, records] :
         {std::pair{"short", seven}, {"text", with(3, vb::Variant(QStringLiteral("x")))}, {"empty", with(2, vb::Variant())},
          {"zerovel", with(6, vb::Variant(0.0f))}, {"zerodelay", with(5, vb::Variant(int16_t(0)))},
          {"hugedia", with(1, vb::Variant(1e30f))}, {"hugevel", with(6, vb::Variant(1e30))},
          {"hugefreq", with(0, vb::Variant(1e30f))}, {"hugedelay", with(2, vb::Variant(1e30f))}}) {
        test::writeRecords(dgs.folder() + QString::fromLatin1(name) + QStringLiteral(".dgs"), 16, records);
        EXPECT_FALSE(ReadDGSProbeFile(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(ReadDGSProbeFile(QStringLiteral("..\\short")));

    test::writeRecords(dgs.folder() + QStringLiteral("dgstable.dat"), 10, V(351, vb::Variant(1.0f)));
    EXPECT_FALSE(ReadDGSTableFile());
    // Distances no diagram holds, at the last place of the row.
    for (float d : {1e30f, -1.0f}) {
        DGSTable far = simpleTable();
        // The fault sits in the last distance, so the check has to run over the whole row.
        far.A[kDGSDistances - 1] = d;
        dgs.table(far);
        EXPECT_FALSE(ReadDGSTableFile()) << d;
    }
}

TEST(DGSFiles, ProbeListIsUpperCasedAndSortedByCharacterCodes)
{
    ScopedDGSFolder dgs;
    for (const char* n : {"zed.dgs", "ABD.dgs", "abc.dgs", "A_B.dgs", "other.dat"})
        dgs.probe(QString::fromLatin1(n), simpleProbe());
    // other.dat falls out by its extension. Underscore has code 95 and B has 66, so A_B follows
    // ABC and ABD; sorting before the change to upper case would put abc behind both.
    EXPECT_EQ(DGSProbeNames(),
              (QStringList{QStringLiteral("ABC"), QStringLiteral("ABD"), QStringLiteral("A_B"), QStringLiteral("ZED")}));
}

TEST(DGSCurve, DiameterEntries)
{
    struct Case {
        float g, dia, d;
        const char* text;
    };
    // An entry is g times the probe diameter, rounded to a tenth: 0.125 × 10 = 1.25 becomes 1.3,
    // and 0.2 × 24 stays 4.8.
    for (const Case& c : {Case{0.1f, 10, 1, "1 mm"}, Case{0.15f, 10, 1.5f, "1.5 mm"}, Case{0.125f, 10, 1.3f, "1.3 mm"},
                          Case{0.2f, 24, 4.8f, "4.8 mm"}}) {
        EXPECT_FLOAT_EQ(DGSDiameter(c.g, c.dia), c.d) << c.g;
        EXPECT_EQ(DGSDiameterText(DGSDiameter(c.g, c.dia)), QString::fromLatin1(c.text));
    }
}

TEST(DGSCurve, ScalingWithoutDelayLineUsesEveryPoint)
{
    const auto s = ScaleDGSTable(simpleTable(), 0, simpleProbe());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lastIndex, 20);
    EXPECT_EQ(s->points(), 21);
    for (int k = 0; k <= 20; ++k) {
        // Point k lies at 5k mm, and the way there and back at 5 mm/µs takes 2k µs.
        EXPECT_FLOAT_EQ(s->times[size_t(k)], 2.f * float(k)) << k;
        // Table values are losses in decibels, so each becomes 10 to the power of -dB/20.
        EXPECT_FLOAT_EQ(s->backWall[size_t(k)], float(std::pow(10.0, -k / 20.0))) << k;
        EXPECT_FLOAT_EQ(s->reflector[size_t(k)], float(std::pow(10.0, -(6 + k) / 20.0))) << k;
    }
}

TEST(DGSCurve, DistancesInsideTheDelayLineAreDroppedFromTheStart)
{
    DGSProbeData p = simpleProbe();
    p.dgsDelayMM = 10;
    p.dgsDelayUSVel = 2500; // near field 20 mm, delay path 5 mm of material, t0 8 µs
    // There and back through 10 mm at 2.5 mm/µs is 20 / 2.5 = 8 µs.
    EXPECT_FLOAT_EQ(DelayTime(p), 8);
    const auto s = ScaleDGSTable(simpleTable(), 2, p);
    ASSERT_TRUE(s);
    // Point 0 lies at 0 - 5 = -5 mm and is dropped; point 1 at 0.5 × 20 - 5 = 5 mm becomes the new
    // index 0. That leaves 20 points.
    EXPECT_EQ(s->lastIndex, 19);
    EXPECT_FLOAT_EQ(s->times[0], 10);  // 5 mm: 2 µs + t0
    EXPECT_FLOAT_EQ(s->times[19], 86); // 195 mm
    // Amplitudes move along with the times: index 0 now holds table column 1, so 1 dB for the back
    // wall and 6 + 2 + 1 = 9 dB for reflector 2.
    EXPECT_FLOAT_EQ(s->backWall[0], float(std::pow(10.0, -1 / 20.0)));
    EXPECT_FLOAT_EQ(s->reflector[0], float(std::pow(10.0, -(8 + 1) / 20.0)));
}

TEST(DGSCurve, TheFirstPointBeyond1500MicrosecondsEndsTheCurve)
{
    DGSTable t = simpleTable();
    for (int i = 0; i < kDGSDistances; ++i)
        t.A[size_t(i)] = 100.f * float(i); // 400 µs a point
    const auto s = ScaleDGSTable(t, 0, simpleProbe());
    ASSERT_TRUE(s);
    // The times run 0, 400, 800, 1200, 1600: the first one past 1500 is still kept, and nothing
    // follows it.
    EXPECT_EQ(s->lastIndex, 4);
    EXPECT_FLOAT_EQ(s->times[4], 1600);

    for (int i = 0; i < kDGSDistances; ++i)
        t.A[size_t(i)] = -1; // all inside the delay line
    // With no distance left there is no curve, and the result is empty.
    EXPECT_FALSE(ScaleDGSTable(t, 0, simpleProbe()));
}

TEST(DGSCurve, CurvePointsAgainstHandComputedValues)
{
    const DGSProbeData p = simpleProbe();
    const auto s = ScaleDGSTable(simpleTable(), 0, p);
    ASSERT_TRUE(s);
    std::array<pirel35::DACPoint, pirel35::kMaxDacPoints> pts{};
    pts[0].Gain = 17; // kept

    // No attenuation: the back wall peaks at the first point.
    const float bwMax = DGSMaximum(*s, s->backWall, 0, p);
    EXPECT_FLOAT_EQ(bwMax, 1);
    // The fifth argument is the lowest Y a point may take. Y is the amplitude over the maximum,
    // times 204 × 511 / 254 = 410.4, cut down to a whole number.
    DGSCurvePoints(*s, s->backWall, 0, bwMax, 2, p, pts);
    EXPECT_EQ(pts[0].Y, 410);
    EXPECT_EQ(pts[20].Y, 41); // 0.1 × 410.4
    EXPECT_FLOAT_EQ(pts[20].DACTime, 40);
    EXPECT_EQ(pts[0].Gain, 17);

    // The reflector drawn against the back wall: 6 dB lower.
    DGSCurvePoints(*s, s->reflector, 0, bwMax, 2, p, pts);
    // 0.501 × 410.4 = 205.7, which is cut to 205 and not rounded up.
    EXPECT_EQ(pts[0].Y, 205);
    // Against its own maximum it peaks at 410 as well.
    const float refMax = DGSMaximum(*s, s->reflector, 0, p);
    DGSCurvePoints(*s, s->reflector, 0, refMax, 1, p, pts);
    EXPECT_EQ(pts[0].Y, 410);

    // 100 dB/m over the 100 mm of point 20 costs 20 dB of two-way amplitude.
    EXPECT_FLOAT_EQ(Attenuation(40, 100, p), 0.1f);
    DGSCurvePoints(*s, s->backWall, 100, DGSMaximum(*s, s->backWall, 100, p), 2, p, pts);
    EXPECT_EQ(pts[0].Y, 410);
    // 20 dB from the table and 20 dB from the material give 0.01 × 410.4 = 4.1.
    EXPECT_EQ(pts[20].Y, 4);

    // Tiny amplitudes stay at the floor.
    DGSCurvePoints(*s, s->reflector, 200, 1000, 2, p, pts);
    EXPECT_EQ(pts[20].Y, 2);
    DGSCurvePoints(*s, s->reflector, 200, 1000, 1, p, pts);
    EXPECT_EQ(pts[20].Y, 1);
}

TEST(DGSCurve, ReferenceGainOnTheHalfDecibelGridWithinItsLimits)
{
    // As a float this is not exactly 6 dB; rounding to the half-decibel grid absorbs the
    // difference, so results can be compared exactly.
    const float half = float(std::pow(10.0, -6 / 20.0)); // 6.0 dB below the back wall
    struct Case {
        float gain, bw, ref, loss, add;
        bool refBlock;
        std::optional<float> expected;
    };
    // The result is the gain, plus back wall over reflector in dB, plus the transfer loss, plus
    // the probe's added gain if a reference block is used: 30 + 6 + 2 + 4 = 42, or 38 without the
    // block. 30.25 is 60.5 half steps and goes to the even 60. Sums outside 0 to 120, such as
    // 114.5 + 6 = 120.5, come back empty.
    for (const Case& c : {
             Case{30, 1, half, 2, 4, true, 42},
             Case{30, 1, half, 2, 4, false, 38},
             Case{30.25f, 1, 1, 0, 0, true, 30},     // half to even
             Case{30.75f, 1, 1, 0, 0, true, 31},
             Case{114, 1, half, 0, 0, true, 120},   // the limits themselves are accepted
             Case{114.5f, 1, half, 0, 0, true, std::nullopt},
             Case{0, 1, 1, 0, 0, true, 0},
             Case{0, 1, 1, 0, -1, true, std::nullopt},
             Case{30, 1, 0, 0, 0, true, std::nullopt}, // no reflector amplitude
             Case{30, 0, 1, 0, 0, true, std::nullopt},
         }) {
        EXPECT_EQ(DGSReferenceGain(c.gain, c.bw, c.ref, c.loss, c.add, c.refBlock), c.expected) << c.gain;
    }
}

} // namespace
} // namespace dravik36
