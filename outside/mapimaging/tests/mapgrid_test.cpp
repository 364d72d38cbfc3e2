// The map grid: the palette step of a value against the colour-strip labels,
// cells of a point, the cap on the number of cells, ranges inside an area, and cells placed in pixels.
#include <outside/mapimaging/mapgrid.h>

#include <gtest/gtest.h>

using namespace mapimaging;

namespace {

TEST(MapGrid, AValueTakesTheFirstStepWhoseLabelItDoesNotExceed)
{
    // Labels "<= 10", "<= 11.67", … "<= 30" for a start of 10 and a span of 20.
    struct Case {
        float value;
        int step;
    };
    for (const Case& c : {Case{5, 0}, Case{10, 0}, Case{10.1f, 1}, Case{19.9f, 6}, Case{20, 6}, Case{20.1f, 7},
                          Case{30, 12}, Case{45, 12}})
        EXPECT_EQ(paletteStep(c.value, 10, 20), c.step) << c.value;
    EXPECT_EQ(paletteStep(3, 5, 0), 0);
    EXPECT_EQ(paletteStep(6, 5, 0), 12);
}

TEST(MapGrid, CellsCoverTheExtentsAndAFineIndexIsCapped)
{
    MapGrid g(100, 40, 2);
    EXPECT_EQ(g.cols(), 50);
    EXPECT_EQ(g.rows(), 20);
    EXPECT_EQ(g.cellOf(3.9f, 39.9f), QPoint(1, 19));
    EXPECT_FALSE(g.cellOf(100, 0));
    EXPECT_FALSE(g.cellOf(-0.1f, 0));
    EXPECT_TRUE(g.empty());
    g.set(1, 19, 7);
    EXPECT_EQ(g.value(1, 19), 7.0f);
    EXPECT_EQ(g.range(), (std::pair{7.0f, 7.0f}));
    g.set(10, 5, 3);
    // An area takes the cells whose centre lies inside it.
    const QPolygonF around(QList<QPointF>{{20, 10}, {22, 10}, {22, 12}, {20, 12}});
    EXPECT_EQ(g.rangeWithin(around), (std::pair{3.0f, 3.0f}));
    EXPECT_FALSE(g.rangeWithin(QPolygonF(QList<QPointF>{{20, 10}, {21, 10}, {21, 12}, {20, 12}}))); // short of the centre
    EXPECT_EQ(g.rangeWithin({}), (std::pair{3.0f, 7.0f}));

    MapGrid fine(5000, 10, 0.1f);
    EXPECT_EQ(fine.cols(), MapGrid::kMaxCells);
    EXPECT_FLOAT_EQ(fine.cell(), 5);
    EXPECT_FALSE(MapGrid::fromValues(1, 2, 2, std::vector<float>(3)));
    EXPECT_FALSE(MapGrid::fromValues(1, -2, -2, std::vector<float>(4)));
}

TEST(MapGrid, CellsShareTheirRectangleAndAPixelFindsItsCell)
{
    MapGrid g(10, 5, 1);
    const GridPlacement place(QRect(10, 20, 100, 50), g);
    EXPECT_EQ(place.cellRect(0, 0), QRect(10, 20, 10, 10));
    EXPECT_EQ(place.cellRect(9, 4), QRect(100, 60, 10, 10));
    EXPECT_EQ(place.cellAt(place.cellCentre(3, 2)), QPoint(3, 2));
    EXPECT_FALSE(place.cellAt(QPoint(5, 5)));
    // Map points: the grid's ends on the area's edges, and back.
    EXPECT_EQ(place.pixelOf(QPointF(0, 0)), QPoint(10, 20));
    EXPECT_EQ(place.pixelOf(QPointF(10, 5)), QPoint(109, 69));
    EXPECT_EQ(place.pixelOf(QPointF(-3, 9)), QPoint(10, 69));
    EXPECT_EQ(place.pointAt(QPoint(109, 69)), QPointF(10, 5));
    EXPECT_FALSE(place.pointAt(QPoint(9, 20)));
}

} // namespace
