// The operator's marks on a map: a measurement of two points, a polygon of corners refused below three, the
// cursor kept on the grid and stepped by the arrows.
#include <outside/mapimaging/mapgrid.h>
#include <outside/mapimaging/marking.h>

#include <forms/vbconst.h>

#include <gtest/gtest.h>

using namespace mapimaging;

namespace {

TEST(Marking, AMeasurementTakesTwoPointsAndAPolygonNeedsThreeCorners)
{
    const MapGrid grid(100, 40, 2);
    Marking m;
    EXPECT_FALSE(m.take()); // nothing under way
    m.startMeasure(1);
    m.moveCursor(10, 5, grid);
    const auto first = m.take();
    m.moveCursor(150, -3, grid); // kept on the grid
    const auto second = m.take();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::tuple(first->kind, first->second, first->at), std::tuple(1, false, QPointF(10, 5)));
    EXPECT_EQ(std::tuple(second->second, second->at), std::tuple(true, QPointF(100, 0)));
    EXPECT_FALSE(m.take()); // the measurement is over
    EXPECT_EQ(m.measurePoints.size(), 2u);

    m.startPolygon();
    EXPECT_FALSE(m.take()); // a corner
    EXPECT_FALSE(m.take());
    EXPECT_EQ(m.closePolygon(), false);
    EXPECT_TRUE(m.polygon.empty());
    EXPECT_FALSE(m.closePolygon()); // none being drawn
    m.startPolygon();
    for (QPointF c : {QPointF(0, 0), QPointF(4, 0), QPointF(4, 4)}) {
        m.cursor = c;
        m.take();
    }
    EXPECT_EQ(m.closePolygon(), true);
    EXPECT_EQ(m.area().size(), 3);

    m.cursor = QPointF(10, 10);
    EXPECT_EQ(m.stepped(forms::vbKeyLeft, grid), QPointF(8, 10));
    EXPECT_EQ(m.stepped(forms::vbKeyDown, grid), QPointF(10, 12));
    EXPECT_FALSE(m.stepped(forms::vbKeyReturn, grid));
}

} // namespace
