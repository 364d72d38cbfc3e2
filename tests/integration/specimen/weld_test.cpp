// The weld modules on the simulated boards over the default specimen: the
// road walked from the host shell, the probe moved over a raster that
// covers a hole beside the sound weld, the scan saved, reopened in
// post-processing and printed; the indications judged against the
// specimen, the pictures against each other.
#include "tests/integration/specimen/specimenscan.h"

#include <com/dispatch.h>

#include <cmath>
#include <map>
#include <utility>

namespace weldscan {

using namespace specimentest;

// What a weld module's scan is judged on.
enum class Family { Weld, Transverse, LongWeld, WeldAlongX };
struct WeldCase {
    const char* library;
    Family family;
};
void PrintTo(const WeldCase& c, std::ostream* os) { *os << c.library; }

const WeldCase kWeldCases[] = {
    {"Quolan06", Family::Weld},         {"Brisel06", Family::Weld},         {"Halvern06", Family::Transverse},
    {"Marnix06", Family::LongWeld},     {"Golith06", Family::WeldAlongX},   {"Calden06", Family::WeldAlongX},
    {"Trask06", Family::WeldAlongX},
};

class WeldScan : public ScanFixture, public ::testing::WithParamInterface<WeldCase> {
protected:
    void weld(const Case& c);
    void transverse(const Case& c);
    void longWeld(const Case& c);
    void weldAlongX(const Case& c);
};

// ---- the weld modules ---------------------------------------------------------------

std::vector<Indication> indicationsIn(const QStringList& log)
{
    std::vector<Indication> out;
    for (const QString& line : log) {
        const QStringList w = line.split(u' ');
        if (w.size() == 5 && (w[0] == u"GetScanPoint" || w[0] == u"AddScanPoint" || w[0] == u"AddIndication"))
            out.push_back({w[1].toDouble(), w[2].toDouble(), w[3].toDouble(), w[4].toInt()});
    }
    return out;
}

// The indications the on-line window handed its imaging control.
std::vector<Indication> indicationsOf(forms::Form& window, const Case& c)
{
    forms::Control* imaging = window.controlNamed(QString::fromLatin1(c.control));
    EXPECT_NE(imaging, nullptr) << c.control;
    return imaging ? indicationsIn(vb::CStr(com::invoke(imaging, u"CallLog", com::CallKind::Get)).split(u'\n'))
                   : std::vector<Indication>{};
}


void WeldScan::weld(const Case& c)
{
    const Truth& plate = defaultTruth();
    const float x1 = float(plate.weldMiddle - plate.weldWidth / 2);
    sorvikhost::HostShell shell;
    forms::Form* window = onlineOverTheWeld(shell, c);
    ASSERT_NE(window, nullptr);
    // Beside the side-drilled hole over both legs, from 20 mm before it to 20 mm past it.
    const Flaw hole = plate.of(Flaw::Kind::Hole).front();
    const float step = 4;
    raster(64, 103, 3, float(hole.l) - 20, float(hole.l + hole.length) + 20, step, {});
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole found";
    // The hole in the module's frame: along the weld from the zero, across from the weld's first edge.
    const double lZero = 100, footprint = 2 * plate.beamSigma;
    const auto [first, last] = expectOnTheHole(found, hole.l - lZero, hole.l + hole.length - lZero, hole.x - x1,
                                               footprint + 3, hole, footprint);
    EXPECT_NEAR(last - first, hole.length, step) << "its length along the weld";
    expectTheSameMarksReopenedAndPrinted(*window, c, 0);
}

// The transverse module's beam runs along the weld towards the arm: the hole
// (lying along the weld) answers with its near end.
void WeldScan::transverse(const Case& c)
{
    const Truth& plate = defaultTruth();
    sorvikhost::HostShell shell;
    forms::Form* window = onlineOverTheWeld(shell, c);
    ASSERT_NE(window, nullptr);
    const Flaw hole = plate.of(Flaw::Kind::Hole).front();
    const float end = float(hole.l + hole.length);
    raster(float(plate.weldMiddle) - 6, float(plate.weldMiddle) + 6, 3, end + 5, end + 55, 3, {});
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole's end found";
    // At the hole's end along the weld from the zero (L 100), in the weld's
    // middle (across, from it): within a footprint and a step of the raster.
    const double footprint = 2 * plate.beamSigma;
    expectOnTheHole(found, end - 100, end - 100, 0, footprint + 3, hole, footprint);
    // The top view is the control's second frame, under the scanning pattern.
    expectTheSameMarksReopenedAndPrinted(*window, c, 1);
}

// ---- the long-weld module --------------------------------------------------------------

// The long-weld module gates, on each place beside the weld, the leg of the
// beam that crosses the weld's edge: from its zone before the weld the hole
// answers on the second leg and on the third, each at its place in the weld.
void WeldScan::longWeld(const Case& c)
{
    const Truth& plate = defaultTruth();
    const float x1 = float(plate.weldMiddle - plate.weldWidth / 2);
    sorvikhost::HostShell shell;
    forms::Form* window = onlineOverTheWeld(shell, c);
    ASSERT_NE(window, nullptr);
    const Flaw hole = plate.of(Flaw::Kind::Hole).front();
    // From the third leg's reach up to the probe's front at the weld's
    // edge, from 8 mm before the hole to 8 mm past it along the weld.
    const float step = 4, across = 3;
    raster(40, 76, across, float(hole.l) - 8, float(hole.l + hole.length) + 8, step, {});
    // The places the indications came from: each tick's drawing after its
    // points carries the distance to the zone's inner limit, the probe's
    // front at the weld's first edge (X1 + 13 - 13).
    std::map<int, int> legs; // by pairs of legs, 0 the first and second, 1 the third
    int pending = 0;
    forms::Control* imaging = window->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(imaging, nullptr);
    for (const QString& line : vb::CStr(com::invoke(imaging, u"CallLog", com::CallKind::Get)).split(u'\n')) {
        const QStringList w = line.split(u' ');
        if (w[0] == u"AddScanPoint")
            ++pending;
        else if (w[0] == u"DrawIndication" && w.size() > 2 && pending > 0) {
            const double x = x1 - 13 - w[2].toDouble();
            legs[int(std::floor((hole.x - x) / (2 * plate.thickness)))] += std::exchange(pending, 0);
        }
    }
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole found";
    EXPECT_GT(legs[0], 0) << "on the first two legs";
    EXPECT_GT(legs[1], 0) << "on the third";
    const double lZero = 100, footprint = 2 * plate.beamSigma;
    const auto [first, last] = expectOnTheHole(found, hole.l - lZero, hole.l + hole.length - lZero, hole.x - x1,
                                               footprint + across, hole, footprint);
    EXPECT_NEAR(last - first, hole.length, step) << "its length along the weld";
    expectTheSameMarksReopenedAndPrinted(*window, c, 0);
}

// ---- the weld along X ----------------------------------------------------------------

// Where each module's probe window draws the weld edge (L), which way its
// beam goes from the probe along L, and where its frame along the weld
// starts: at X 0, or (round a nozzle) the stored base back from X 0.
struct EdgeAlongX {
    const char* library;
    float edgeL;
    float towardsL; // -1 towards the arm, +1 away from it
    float base;     // > 0: along the weld is base - X
};
constexpr EdgeAlongX kEdgesAlongX[] = {{"Golith06", 60, -1, 0}, {"Calden06", 60, -1, 0}, {"Trask06", 140, 1, 220}};

// The planar, expert and nozzle modules: the zero with the probe's front
// (13 mm ahead of its index point) at the weld edge, the probe walked along
// the weld over the hole that lies along X in it, beyond the X-value on both legs.
void WeldScan::weldAlongX(const Case& c)
{
    const Truth& plate = defaultTruth();
    const EdgeAlongX* edge = nullptr;
    for (const EdgeAlongX& e : kEdgesAlongX)
        if (qstrcmp(e.library, c.library) == 0)
            edge = &e;
    ASSERT_NE(edge, nullptr);
    // The hole along X in the weld beyond the edge, the way the beam goes.
    const Flaw* hole = nullptr;
    for (const Flaw& r : plate.flaws)
        if (r.kind == Flaw::Kind::Hole && r.width > 0 && (r.l - edge->edgeL) * edge->towardsL > 0 && std::abs(r.l - edge->edgeL) < 20)
            hole = &r;
    ASSERT_NE(hole, nullptr) << "a hole in the weld along X";
    // The location monitor's zero: the probe's front at the edge.
    sorvikhost::HostShell shell;
    forms::Form* window = onlineZeroedAt(shell, c, walkOf(c.library), 50, edge->edgeL - 13 * edge->towardsL);
    ASSERT_NE(window, nullptr);
    // Along the weld from 18 mm before the hole to 18 mm past it (the places
    // nearest its ends 2 mm off them); across from the X-value (14 mm from
    // the edge) to 41 mm from it: both legs. As in the weld along L, across
    // the weld first at each place along it: a trace the position control
    // pairs with the place before lies a raster step off across the weld.
    const float step = 4;
    for (float x = float(hole->x) - 18; x <= float(hole->x + hole->width) + 18 + 1e-3f; x += step)
        for (float d = 14; d <= 41; d += 3)
            probeAt(x, edge->edgeL - edge->towardsL * d);
    const auto found = indicationsOf(*window, c);
    ASSERT_FALSE(found.empty()) << "the hole found";
    const double footprint = 2 * plate.beamSigma;
    const double from = edge->base > 0 ? edge->base - hole->x - hole->width : hole->x;
    const auto [first, last] = expectOnTheHole(found, from, from + hole->width, std::abs(hole->l - edge->edgeL),
                                               footprint + 3, *hole, footprint);
    EXPECT_NEAR(last - first, hole->width, step) << "its length along the weld";
    expectTheSameMarksReopenedAndPrinted(*window, c, 0);
}

TEST_P(WeldScan, ShowsWhatTheSpecimenHoldsWhereItLies)
{
    const Case& c = caseOf(GetParam().library);
    switch (GetParam().family) {
    case Family::Weld: weld(c); break;
    case Family::Transverse: transverse(c); break;
    case Family::LongWeld: longWeld(c); break;
    case Family::WeldAlongX: weldAlongX(c); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, WeldScan, ::testing::ValuesIn(kWeldCases),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace weldscan
