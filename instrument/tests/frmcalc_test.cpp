/*
 * Checks the calculations and texts behind the panels by calling plain functions, with no window,
 * instrument or clock. Covered are the two-echo calibration, the rescaled distance text, the zoom
 * readout, the dB/mm steps and the firing level. Results that cannot be given come back as an
 * empty optional, so the tests check limits and refusals as well as values.
 */
#include "panels/frmcalc.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dravik36;

namespace {
// The limits are probe delay from 0 to 100 and velocity from 1000 to 9000; for inches only the
// velocity bounds are converted.
const AutoCalLimits kMetric{0, 100, 1000, 9000};
const AutoCalLimits kInch{0, 100, 1000 / 25.4f, 9000 / 25.4f};
} // namespace

TEST(AutoCalibration, TwoEchoesGiveProbeDelayAndVelocity)
{
    auto mm = calcAutoCal(25, 50, 10.0f, 18.5f, 1, kMetric);
    ASSERT_TRUE(mm);
    EXPECT_FLOAT_EQ(mm->probeDelay, 1.5f);
    EXPECT_FLOAT_EQ(mm->velocity, 5882);

    auto in = calcAutoCal(1, 2, 10.0f, 18.5f, 25.4f, kInch);
    // Velocity is rounded by unit: 50 / 8.5 gives 5882.35 m/s, kept as 5882, while 2 / 8.5 in
    // inches gives 235.294, kept as 235.29.
    ASSERT_TRUE(in);
    EXPECT_FLOAT_EQ(in->probeDelay, 1.5f);
    EXPECT_FLOAT_EQ(in->velocity, 235.29f);
}

TEST(AutoCalibration, UnusableEchoesAreRefused)
{
    struct Case {
        const char* what;
        float Sa, Sb, Ta, Tb;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // T0 is the probe delay, Ta - Sa * (Tb - Ta) / (Sb - Sa). For 300 and 310 it is 300 - 10 =
    // 290, above 100, while the velocity of 5000 is acceptable, so the delay alone causes the
    // refusal.
    const Case cases[] = {
        {"equal distances", 25, 25, 10, 18.5f},
        {"first echo at the probe delay", 25, 50, 10, 10},    // T0 = 10 = Ta
        {"first echo before the probe delay", 25, 50, 10, 5}, // T0 = 15
        {"velocity above the limit", 25, 50, 1, 1.5f},         // T0 = 0.5, v = 100000
        {"probe delay above the limit", 25, 50, 300, 310},     // T0 = 290
        {"a time that is no number", 25, 50, inf, 18.5f},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(calcAutoCal(c.Sa, c.Sb, c.Ta, c.Tb, 1, kMetric)) << c.what;
}

TEST(DeltaSText, RescalesToTheTrialVelocityWithTheLengthDecimals)
{
    const QString mm = QStringLiteral("mm");
    EXPECT_EQ(deltaSText(10.0f, 5920, 5920, 1, mm), QStringLiteral("10 mm"));
    // 10 * 3240 / 5920 = 5.473, shown with one or two decimals; trailing zeros are dropped, as in
    // "10 mm".
    EXPECT_EQ(deltaSText(10.0f, 3240, 5920, 1, mm), QStringLiteral("5.5 mm"));
    EXPECT_EQ(deltaSText(10.0f, 3240, 5920, 2, mm), QStringLiteral("5.47 mm"));
    EXPECT_EQ(deltaSText(0.4f, 233.07f, 233.07f, 3, QStringLiteral("in")), QStringLiteral("0.4 in"));
    EXPECT_EQ(deltaSText(std::nullopt, 3240, 5920, 1, mm), QStringLiteral("<Threshold"));

    // The decimals depend on the unit first; in millimetres the second argument decides, with the
    // change at 20.
    EXPECT_EQ(lengthDecimals(25.4f, 1000), 3);
    EXPECT_EQ(lengthDecimals(1, 20), 1);
    EXPECT_EQ(lengthDecimals(1, 19.9f), 2);
}

TEST(ZoomReadout, TextsByMeasuredValueAndErrorFlag)
{
    struct Case {
        int selection;
        float result;
        int32_t flag;
        int16_t decimals;
        std::optional<QString> text;
    };
    // Times keep two decimals although one is asked for, and dB and % keep a trailing zero that
    // lengths drop. An unknown selection or flag gives no text at all.
    const Case cases[] = {
        {1, 12.345f, 0, 1, QString::fromUtf8("12.35 µs")},
        {2, 25.25f, 0, 1, QStringLiteral("25.2 mm")}, // halves to even
        {14, 10.0f, 0, 2, QStringLiteral("10 mm")},
        {5, -3.04f, 0, 1, QStringLiteral("-3.0 dB")},
        {12, 80.0f, 0, 1, QStringLiteral("80.0 %")},
        {20, 1, 0, 1, std::nullopt},
        {2, 1, 1, 1, QStringLiteral("<Threshold")},
        {2, 1, 2, 1, QStringLiteral(">200%")},
        {2, 1, 3, 1, QStringLiteral("No signal")},
        {2, 1, 4, 1, QStringLiteral("Not supported")},
        {2, 1, 5, 1, QStringLiteral("Not active")},
        {2, 1, 6, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomReadoutText(c.selection, c.result, c.flag, c.decimals, QStringLiteral("mm")), c.text)
            << c.selection << " flag " << c.flag;
}

TEST(DBMMSteps, StepsAreRoundedAndClamped)
{
    const DBMMSteps mm = dbmmSteps(1), in = dbmmSteps(25.4f);
    EXPECT_FLOAT_EQ(mm.sizes[size_t(mm.first)], 0.01f);
    EXPECT_FLOAT_EQ(mm.maximum, 2);
    EXPECT_FLOAT_EQ(in.sizes[size_t(in.first)], 0.1f);
    EXPECT_FLOAT_EQ(in.maximum, 50);

    EXPECT_FLOAT_EQ(dbmmUp(0, 0.01f, 2), 0.01f);
    float v = 0;
    // Ten steps of 0.5 would reach 5, but the value is held at 2.
    for (int i = 0; i < 10; ++i)
        v = dbmmUp(v, 0.5f, 2);
    EXPECT_FLOAT_EQ(v, 2);
    EXPECT_FLOAT_EQ(dbmmUp(0.1f, 0.002f, 2), 0.102f);
    EXPECT_FLOAT_EQ(dbmmDown(0, 0.01f), 0);
    EXPECT_FLOAT_EQ(dbmmDown(0.005f, 0.01f), 0);
}

TEST(FiringLevel, StepsStayWithinTheEighteenLevels)
{
    EXPECT_EQ(firingLevelStep(0, +1), 1);
    EXPECT_EQ(firingLevelStep(16, +1), 17);
    // A step past either end returns nothing instead of repeating the end level.
    EXPECT_EQ(firingLevelStep(17, +1), std::nullopt);
    EXPECT_EQ(firingLevelStep(0, -1), std::nullopt);
    EXPECT_EQ(firingLevelStep(1, -1), 0);
}
