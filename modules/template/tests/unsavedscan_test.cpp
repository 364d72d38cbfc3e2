// What makes a scan unsaved: a record the scan did not hold, not a tick that
// re-plots one it holds.
#include <unsavedscan.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tmpl::test {
namespace {

// One scan object runs through the whole test, so each check depends on the records made before
// it.
TEST(UnsavedScan, OnlyARecordTheScanDidNotHoldLeavesItUnsaved)
{
    UnsavedScan scan;
    EXPECT_FALSE(scan.unsaved());
    EXPECT_TRUE(scan.record(100, 20, 5));
    EXPECT_FALSE(scan.unsaved()) << "the probe's first place alone holds nothing worth keeping";
    scan.record(110, 20, 5);
    EXPECT_TRUE(scan.unsaved());
    // Saving lowers the flag but keeps the records, so the rows below are still compared with the
    // places 100 and 110.
    scan.saved();

    struct Case {
        const char* what;
        float l, x;
        int32_t value;
        UnsavedScan::Kind kind;
        float depth;
        bool changes;
    };
    // The order of the rows matters. Level 5 in the fourth row is no change because level 6 was
    // added beside it, not in its place. A shift of 0.04 still matches 110, while 110.1 is a new
    // place. NaN never equals itself, so its second row fails under a plain comparison.
    const std::vector<Case> cases{
        {"the same place and level again", 110, 20, 5, UnsavedScan::Position, 0, false},
        {"within a twentieth of the unit", 110.04f, 19.96f, 5, UnsavedScan::Position, 0, false},
        {"another level at a place held", 110, 20, 6, UnsavedScan::Position, 0, true},
        {"the first level again (a flickering echo)", 110, 20, 5, UnsavedScan::Position, 0, false},
        {"an indication where a tick is held", 110, 20, 5, UnsavedScan::Indication, 0, true},
        {"the indication at another depth", 110, 20, 5, UnsavedScan::Indication, 7.5f, true},
        {"a tenth of the unit along", 110.1f, 20, 5, UnsavedScan::Position, 0, true},
        {"a place that is not a number", NAN, 20, 5, UnsavedScan::Position, 0, true},
        {"that place again", NAN, 20, 5, UnsavedScan::Position, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scan.record(c.l, c.x, c.value, c.kind, c.depth), c.changes);
        EXPECT_EQ(scan.unsaved(), c.changes);
        // Lowers the flag again, so that the next row's unsaved() tells of that row alone.
        scan.saved();
    }

    scan.cleared();
    EXPECT_TRUE(scan.record(110, 20, 5)) << "a cleared scan holds nothing";
    scan.changed();
    EXPECT_FALSE(scan.unsaved()) << "one record";
    scan.record(120, 20, 5);
    // With two records held and the flag down, only changed() can raise it.
    scan.saved();
    scan.changed();
    EXPECT_TRUE(scan.unsaved()) << "a value changed another way";
}

TEST(UnsavedScan, ATraceIsItsPeaksHeightAndPlace)
{
    std::vector<int16_t> trace(400, 10);
    const int32_t quiet = TraceClass(trace);
    trace[5] = 11;
    EXPECT_EQ(TraceClass(trace), quiet) << "noise below a class";
    trace[200] = 600;
    const int32_t echo = TraceClass(trace);
    EXPECT_NE(echo, quiet);
    trace[200] = 610;
    EXPECT_EQ(TraceClass(trace), echo);
    trace[200] = 10;
    // The height stays 610 and only the peak's place moves, from 200 to 300.
    trace[300] = 610;
    EXPECT_NE(TraceClass(trace), echo) << "the same echo later (a thinner wall) is another value";
    // 40000 does not fit an int16_t and is stored as -25536. The quotient of 15 below means a
    // result from 960 to 1023.
    trace[300] = int16_t(uint16_t(40000)); // saturated past the screen
    trace[301] = 1023;
    EXPECT_EQ(TraceClass(trace) / 64, 15);
    EXPECT_EQ(TraceClass({}), 0);
}

} // namespace
} // namespace tmpl::test
