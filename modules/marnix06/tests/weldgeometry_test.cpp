// The weld geometry: the skip leg and its thickness limit, the microphone
// positions, the weld position and its refusals, the zones with and without
// the heat-affected zone, gates and indication positions.
#include "marnix.h"
#include "weldgeometry.h"

#include <com/error.h>

#include <cmath>
#include <gtest/gtest.h>

namespace marnix06 {
namespace {

// The expected values are worked out by hand to about two decimals, and the tolerance is in
// whichever unit is set.
constexpr float kGeometryTol = 0.01f;

class Geometry : public ::testing::Test {
protected:
    Geometry() : geometry(context) { millimetres(); }
    void millimetres()
    {
        // The unit text and the inch factor have to change together, since the context holds one
        // and the geometry the other.
        context.UnitText = QStringLiteral("mm");
        geometry.setGeoInchFactor(1);
    }
    void inches()
    {
        context.UnitText = QStringLiteral("in");
        geometry.setGeoInchFactor(25.4f);
    }
    // R 200 mm, a 60 degree probe, four legs through a 10 mm wall of a
    // 20 mm weld; microphones 80 mm above the pipe.
    void pipe(float xValue = 13, float haz = 0)
    {
        // The arguments are length, weld width, wall, diameter, probe angle, legs, microphone
        // height and heat-affected zone. The fourth is a diameter, so 400 gives the radius of 200.
        geometry.setXValue(xValue);
        geometry.SetGeometry(100, 20, 10, 400, 60, 4, 80, haz);
    }
    // The pipe with its microphones confirmed and the weld fixed between 67 and 113.
    void fixedWeld()
    {
        pipe();
        geometry.ConfirmMicrophones();
        // The two readings are probe positions: 113 - 67 = 46, less the X-value of 13 on each
        // side, is the 20 mm weld. Its edges lie at 80 and 100. A failed ASSERT here ends only
        // this helper, not the test that called it.
        ASSERT_EQ(geometry.SetWeldPos(67, 113), 0);
    }

    // The context has to be declared before the geometry, because members are built in the order
    // of declaration and the geometry's constructor takes the context.
    Marnix06Context context;
    WeldGeometry geometry;
};

TEST_F(Geometry, TheLegTheMicrophonesAndTheBaseOfAPipe)
{
    EXPECT_FALSE(geometry.GeometryOK());
    pipe();
    EXPECT_TRUE(geometry.GeometryOK());
    EXPECT_EQ(geometry.Radius(), 200.0f);
    // The limit is 200 * (1 - sin 60) = 26.79, rounded to 27, so the 10 mm wall keeps all four
    // legs.
    EXPECT_EQ(geometry.maxThick(), 27);
    EXPECT_EQ(geometry.SkipNumber(), 4);
    // A leg covers about 0.1 rad and half the weld 0.05 rad, so the distance is 280 * tan 0.45 =
    // 135.2. That goes up to 140, and the arm of 100 leaves 40.
    EXPECT_NEAR(geometry.LeftMicReq(), 40, kGeometryTol);
    EXPECT_NEAR(geometry.RightMicReq(), 40, kGeometryTol);
    EXPECT_FALSE(geometry.MicrophonesSet());
    EXPECT_EQ(vb::CSng(geometry.Basis()), 200.0f) << "nothing confirmed yet";
    geometry.ConfirmMicrophones();
    EXPECT_TRUE(geometry.MicrophonesSet());
    EXPECT_NEAR(geometry.LeftMic(), 40, kGeometryTol);
    // The base is both arms and both confirmed positions: 200 + 40 + 40. Before the confirmation
    // only the arms count.
    EXPECT_NEAR(vb::CSng(geometry.Basis()), 280, kGeometryTol);
    EXPECT_EQ(vb::VarType(geometry.Basis()), vb::vbSingle);

    inches();
    EXPECT_NEAR(vb::CSng(geometry.Basis()), 88, kGeometryTol) << "the inch arm is 8 in";
}

TEST_F(Geometry, ConfirmingBeforeAnyGeometryChangesNothing)
{
    geometry.ConfirmMicrophones();
    EXPECT_FALSE(geometry.MicrophonesSet());
    EXPECT_EQ(geometry.LeftMic(), 0.0f);
}

TEST_F(Geometry, TheWeldPositionFixesTheZones)
{
    fixedWeld();
    EXPECT_TRUE(geometry.WeldPositionSet());
    // Four legs cover 79.98 mm of the surface. Zone 1 reaches back from the left edge, 80 - 79.98
    // = 0.02, and zone 2 on from the right one, 100 + 79.98.
    EXPECT_NEAR(geometry.Zone1End(), 0.019f, kGeometryTol);
    EXPECT_NEAR(geometry.Zone1Start(), 67, kGeometryTol);
    EXPECT_NEAR(geometry.Zone2Start(), 113, kGeometryTol);
    EXPECT_NEAR(geometry.Zone2End(), 179.98f, kGeometryTol);

    geometry.CalcScanParams();
    // One leg is 21.90 mm long, and the range is four legs and a tenth more.
    EXPECT_NEAR(geometry.Range(), 96.35f, kGeometryTol);
    EXPECT_EQ(geometry.HAZWidth(), 0.0f);

    float start = 0, width = 0;
    // The near edge is 50 mm from X 30. Two legs (43.80) cover 40 mm of that and 11.24 mm of the
    // third leg the rest, so the gate starts at 55.04. It ends at 65.69, where the third leg does.
    ASSERT_TRUE(geometry.CalcGate(30, start, width));
    EXPECT_NEAR(start, 55.04f, kGeometryTol);
    EXPECT_NEAR(width, 10.65f, kGeometryTol);
    EXPECT_FALSE(geometry.CalcGate(90, start, width)) << "between the zones";

    float position = 0, depth = 0;
    // A path of 60 lies 16.20 mm into the third leg, at 7.59 mm depth. It has passed the near edge
    // by 4.59 mm, and the position is counted from the other edge: 20 - 4.59 = 15.41.
    ASSERT_TRUE(geometry.GetDefectPos(30, 60, position, depth));
    EXPECT_NEAR(position, 15.41f, kGeometryTol);
    EXPECT_NEAR(depth, 7.59f, kGeometryTol);
}

TEST_F(Geometry, RefusedWeldPositionsKeepTheZonesButTakeTheEdges)
{
    fixedWeld();
    // 125 - 67 - 26 = 32 mm for a 20 mm weld. The second pair measures exactly 20 and is refused
    // for the microphone instead, hence the other code.
    EXPECT_EQ(geometry.SetWeldPos(67, 125), 1) << "12 mm wider than the weld";
    EXPECT_EQ(geometry.SetWeldPos(50, 96), 2) << "the left microphone would have to move 31 mm";
    EXPECT_TRUE(geometry.WeldPositionSet());
    EXPECT_NEAR(geometry.Zone1Start(), 67, kGeometryTol);
    EXPECT_NEAR(geometry.Zone2End(), 179.98f, kGeometryTol);
    // The edges are those of (50, 96) now: X 60 lies in zone 1 at 0.015 rad from the edge.
    float start = 0, width = 0;
    ASSERT_TRUE(geometry.CalcGate(60, start, width));
    float position = 0, depth = 0;
    ASSERT_TRUE(geometry.GetDefectPos(60, 3, position, depth));
    EXPECT_NEAR(depth, 3 * 0.5f, 0.05f) << "a 60 degree beam 3 mm into its first leg";
    // The beam has gone 0.013 rad and the edge is 0.015 rad away, so the result is slightly more
    // than 20. The formula treats the short path as straight along the surface, which is why the
    // tolerance is wider.
    EXPECT_NEAR(position, 20 - (3 * 0.866f / 200 - 0.015f) * 200, 0.05f);
}

// Readings on a pipe of radius 128 mm, so that the edge angles are exact.
TEST_F(Geometry, TheLimitsOfAWeldPositionAreInclusive)
{
    geometry.setXValue(0);
    geometry.SetGeometry(100, 22, 10, 256, 60, 1, 80, 0);
    geometry.ConfirmMicrophones();
    // 64 / 128 and 96 / 128 are exact in binary, so the excess is exactly 10 and still accepted.
    // With a weld of 21.9 it is 10.1 and refused with 1.
    EXPECT_EQ(geometry.SetWeldPos(64, 96), 0) << "measured 32 mm, 10 mm more than the weld";
    geometry.SetGeometry(100, 21.9f, 10, 256, 60, 1, 80, 0);
    geometry.ConfirmMicrophones();
    EXPECT_EQ(geometry.SetWeldPos(64, 96), 1);
}

TEST_F(Geometry, AWallAboveTheLimitTakesOneLegTangentToTheInnerCircle)
{
    // Without a weld position the edges lie at 0: Zone2End is R n phi, Range 1.1 n P.
    geometry.SetGeometry(100, 20, 30, 400, 60, 4, 80, 0);
    EXPECT_EQ(geometry.SkipNumber(), 1);
    const double beta = 60 / 180.0 * 3.1415926;
    geometry.CalcScanParams();
    // A beam that only touches the inner circle has a leg of 200 * cos 60 = 100 mm, which gives a
    // range of 110 and a zone of about 104.72.
    EXPECT_NEAR(geometry.Range(), 200 * std::cos(beta) * 1.1, kGeometryTol);
    EXPECT_NEAR(geometry.Zone2End(), (3.1415926 / 2 - beta) * 200, kGeometryTol);
}

TEST_F(Geometry, AWallExactlyAtTheLimitMeetsTheInnerSurfaceAtARightAngle)
{
    // R 200 and 30 degrees: the limit is 100 and the arcsine's argument 1.
    geometry.SetGeometry(100, 20, 100, 400, 30, 1, 80, 0);
    EXPECT_EQ(geometry.maxThick(), 100);
    EXPECT_EQ(geometry.SkipNumber(), 1);
    geometry.CalcScanParams();
    const double beta = 30 / 180.0 * 3.1415926;
    EXPECT_NEAR(geometry.Zone2End(), (3.1415926 / 2 - beta) * 200, kGeometryTol);
    EXPECT_NEAR(geometry.Range(), 200 * std::cos(beta) * 1.1, kGeometryTol);
    // An argument that rounding pushed just above 1 would make the arcsine NaN, and this would
    // carry on into the microphone positions.
    EXPECT_TRUE(std::isfinite(geometry.LeftMicReq()));
}

TEST_F(Geometry, MaxThickIsRoundedHalfToEven)
{
    geometry.SetGeometry(100, 20, 10, 400, 45, 2, 80, 0);
    EXPECT_EQ(geometry.maxThick(), 59) << "58.58";
}

TEST_F(Geometry, RequiredPositionsRoundUpAndLoseTheArm)
{
    struct Case {
        float m;
        bool mm;
        float expected;
    };
    // In millimetres the arm is 100: 125.3 goes up to 130 and leaves 30, while 120.4 keeps its
    // small excess and leaves 20.4. A distance of 60, shorter than the arm, still gives the least
    // value of 10. In inches the arm is 4, so 5.26 goes up to 5.5 and leaves 1.5.
    for (const Case& c : {Case{125.3f, true, 30}, Case{120.4f, true, 20.4f}, Case{130, true, 30},
                          Case{105, true, 10}, Case{110, true, 10}, Case{60, true, 10}, Case{5.26f, false, 1.5f},
                          Case{5.255f, false, 1.25f}, Case{5.5f, false, 1.5f}, Case{4.1f, false, 0.5f}})
        EXPECT_NEAR(WeldGeometry::RequiredPosition(c.m, c.mm), c.expected, 1e-4) << c.m << (c.mm ? " mm" : " in");
}

TEST_F(Geometry, ZoneBordersAndTheHeatAffectedZone)
{
    fixedWeld();
    geometry.CalcScanParams();
    float start = 0, width = 0;
    const float z1s = geometry.Zone1Start(), z2s = geometry.Zone2Start();
    EXPECT_FALSE(geometry.CalcGate(z1s, start, width)) << "a zone's start lies outside it";
    EXPECT_FALSE(geometry.CalcGate(z2s, start, width));
    // The offset of 0.05 is larger than the tolerance of the borders, so each point surely lies on
    // the side it is meant for.
    EXPECT_TRUE(geometry.CalcGate(z1s - 0.05f, start, width));
    EXPECT_TRUE(geometry.CalcGate(z2s + 0.05f, start, width));
    EXPECT_TRUE(geometry.CalcGate(geometry.Zone1End() + 0.05f, start, width));
    EXPECT_FALSE(geometry.CalcGate(geometry.Zone1End() - 0.05f, start, width));
    EXPECT_FALSE(geometry.CalcGate(geometry.Zone2End() + 0.05f, start, width));

    // With the heat-affected zone the zones widen by it and the gate starts at its border.
    geometry.setUseHAZ(vb::True);
    geometry.CalcScanParams();
    // A third of the 10 mm wall is only 3.3, so the lower limit of 10 applies. Only the far ends
    // of the zones move; their starts stay at the readings.
    EXPECT_NEAR(geometry.HAZWidth(), 10, kGeometryTol);
    EXPECT_NEAR(geometry.Zone1End(), 0.019f - 10, kGeometryTol);
    EXPECT_NEAR(geometry.Zone2End(), 189.98f, kGeometryTol);
    EXPECT_NEAR(geometry.Zone1Start(), 67, kGeometryTol);
    EXPECT_TRUE(geometry.CalcGate(geometry.Zone1End() + 0.05f, start, width));
}

TEST_F(Geometry, ABorderBehindTheIndexPointGivesAGateBeforeZero)
{
    pipe(2);
    geometry.ConfirmMicrophones();
    ASSERT_EQ(geometry.SetWeldPos(78, 102), 0);
    geometry.setUseHAZ(vb::True);
    geometry.CalcScanParams();
    float start = 0, width = 0;
    // The edge is at 78 + 2 = 80 and the zone widens it to 70. X 75 is already 5 mm past that
    // border, so the start is negative and the gate ends at 0.
    ASSERT_TRUE(geometry.CalcGate(75, start, width));
    EXPECT_NEAR(start, -5.69f, kGeometryTol);
    EXPECT_NEAR(width, 5.69f, kGeometryTol);
    // X 66 is 4 mm before the border, so the start is positive and the gate ends with the first
    // leg: 4.57 + 17.33 = 21.90.
    ASSERT_TRUE(geometry.CalcGate(66, start, width));
    EXPECT_NEAR(start, 4.57f, kGeometryTol);
    EXPECT_NEAR(width, 17.33f, kGeometryTol);
}

TEST_F(Geometry, TheHeatAffectedZoneIsAThirdOfTheWallWithin10To30Millimetres)
{
    struct Case {
        bool mm;
        float wall, expected;
    };
    // A third of 20 is raised to 10 and a third of 120 cut to 30. The inch rows use the same
    // limits divided by 25.4: a 0.5 in wall gives 0.394 and a 4 in wall 1.181.
    for (const Case& c : {Case{true, 20, 10}, Case{true, 30, 10}, Case{true, 60, 20}, Case{true, 90, 30},
                          Case{true, 120, 30}, Case{false, 0.5f, 10 / 25.4f}, Case{false, 2, 2 / 3.0f},
                          Case{false, 4, 30 / 25.4f}}) {
        if (c.mm)
            millimetres();
        else
            inches();
        geometry.SetGeometry(100, 20, c.wall, 1000, 45, 1, 80, 7);
        EXPECT_EQ(geometry.HAZWidth(), 7.0f) << "kept until it is computed";
        geometry.setUseHAZ(vb::True);
        geometry.CalcScanParams2();
        EXPECT_NEAR(geometry.HAZWidth(), c.expected, 1e-4) << c.wall;
        geometry.setUseHAZ(vb::False);
        // Switching the zone off gives 0 and does not bring back the 7 passed in.
        geometry.CalcScanParams2();
        EXPECT_EQ(geometry.HAZWidth(), 0.0f);
    }
}

TEST_F(Geometry, InchConstants)
{
    inches();
    // The same pipe in inches: R 8 in, a 0.4 in wall and a 0.8 in weld.
    geometry.setXValue(0.5f);
    geometry.SetGeometry(4, 0.8f, 0.4f, 16, 60, 4, 80, 0);
    EXPECT_EQ(geometry.maxThick(), 1);
    // Required: (80 / 25.4 + 8) tan(4 phi + omega / 2) = 5.38 in, up to 5.5, less 4.
    EXPECT_NEAR(geometry.LeftMicReq(), 1.5f, 1e-4);
    geometry.ConfirmMicrophones();
    // Two arms of 4 and two positions of 1.5 make 11.
    EXPECT_NEAR(vb::CSng(geometry.Basis()), 11, 1e-4);
}

TEST_F(Geometry, WithoutADiameterThereIsNoGeometry)
{
    EXPECT_THROW(geometry.SetGeometry(100, 20, 10, 0, 60, 4, 80, 0), com::Error);
    EXPECT_FALSE(geometry.GeometryOK());
}

} // namespace
} // namespace marnix06
