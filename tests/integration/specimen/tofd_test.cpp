// The TOFD module and the floor map on the simulated boards over the default
// specimen: the road walked from the host shell, the probe moved over the
// notch or the lamination and the sound wall beside it, the scan saved
// (reopened and printed); what it holds judged against the specimen.
#include "tests/integration/specimen/specimenscan.h"

#include <outside/tofd/scan.h>
#include <testsupport/hostfiles.h>
#include <tests/picture/picture.h>

#include <com/dispatch.h>

#include <cmath>

namespace tofdscan {

using namespace specimentest;

class TofdScan : public ScanFixture {
protected:
    void tofd(const Case& c);
    void floorMap(const Case& c);
};

// ---- TOFD ----------------------------------------------------------------------------

// A trace's envelope: each sample's greatest distance from the RF zero line
// (511) within a carrier period either side.
std::vector<double> envelope(const std::vector<int16_t>& samples, const std::vector<int16_t>* less = nullptr)
{
    std::vector<double> e(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i >= 3 ? i - 3 : 0; j <= i + 3 && j < samples.size(); ++j)
            e[i] = std::max(e[i], std::abs(double(samples[j]) - (less ? (*less)[j] : 511)));
    return e;
}
int strongestIn(const std::vector<double>& e, int from, int to)
{
    int best = std::max(0, from);
    for (int i = best; i < std::min(to, int(e.size())); ++i)
        if (e[size_t(i)] > e[size_t(best)])
            best = i;
    return best;
}

void TofdScan::tofd(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const ports::Specimen::Reflector& notch = plate.reflectors.back();
    ASSERT_EQ(notch.kind, ports::Specimen::Reflector::Kind::Notch);
    // The pair 60 mm apart.
    const double separation = 60; // Base2 as the table stores it
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    press(*window, "cmdStart");
    // Along the weld, its middle between the probes, from 30 mm before the notch to 30 mm past it.
    raster(float(plate.weldMiddle), float(plate.weldMiddle), 1, float(notch.l) - 30, float(notch.l + notch.length) + 30,
           2, {});
    forms::test::pressKey(*window, forms::vbKeyEscape);
    HostFixture::settle();
    saveAsOffered(*window, QString::fromLatin1(c.offered));
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(resultsFile(c)));
    const qsizetype block = bytes.lastIndexOf("TFD1");
    ASSERT_GT(block, 0);
    const auto scan = tofd::readFile(QByteArrayView(bytes).sliced(block));
    ASSERT_TRUE(scan) << "the map's block";

    // The times of the waves by the specimen (µs after the pulse, the delay line's as well).
    const double delay = ports::Simulation::kDefaultProbeDelayUs, half = separation / 2;
    const auto time = [&](double depth, double beside) {
        return delay + 2 * std::sqrt(half * half + depth * depth + beside * beside) * 1000 / plate.velocity;
    };
    const double lateral = time(0, 0), backWall = time(plate.thicknessMm, 0);
    // Beside the notch along the weld (mm) for a trace; the position is L from the walk's zero, L 0.
    const auto besideOf = [&](const tofd::Trace& t) {
        return double(t.position) - std::clamp(double(t.position), notch.l, notch.l + notch.length);
    };
    // The time base from a trace far from the notch: its lateral wave and
    // back wall where the specimen puts them.
    const tofd::Trace* clean = nullptr;
    for (const tofd::Trace& t : scan->traces)
        if (std::abs(besideOf(t)) > 25)
            clean = &t;
    ASSERT_NE(clean, nullptr);
    const std::vector<double> sound = envelope(clean->samples);
    const int bw = strongestIn(sound, int(sound.size() / 10), int(sound.size()));
    const int lw = strongestIn(sound, bw / 2, bw - 30);
    ASSERT_GT(sound[size_t(lw)], 20) << "the lateral wave";
    ASSERT_GT(sound[size_t(bw)], sound[size_t(lw)]) << "the back wall, stronger";
    const auto sampleOf = [&](double us) { return int(std::lround(lw + (us - lateral) * (bw - lw) / (backWall - lateral))); };

    // What each trace holds beyond the sound wall's: the notch's two tips
    // over it, their arcs later past its ends, nothing far from it.
    int over = 0, arcs = 0;
    double arc = 0, arcNoise = 0; // summed over the traces a little past the ends: one may be noisy
    for (const tofd::Trace& t : scan->traces) {
        const double beside = besideOf(t);
        SCOPED_TRACE(testing::Message() << "at " << t.position << " mm along, " << beside << " mm beside the notch");
        const std::vector<double> tips = envelope(t.samples, &clean->samples);
        const double noise = tips[size_t(strongestIn(tips, lw / 2, lw - 40))] + 2;
        if (std::abs(beside) < 0.5) {
            ++over;
            for (double depth : {notch.depth, notch.depth + notch.height}) {
                const int at = sampleOf(time(depth, 0));
                const int peak = strongestIn(tips, at - 8, at + 9);
                // Within about a carrier period: the two tips' echoes overlap, in opposite phase.
                EXPECT_NEAR(peak, at, 6) << "the tip " << depth << " mm deep";
                EXPECT_GT(tips[size_t(peak)], 5 * noise);
            }
        } else if (std::abs(beside) >= 6 && std::abs(beside) <= 8) {
            ++arcs;
            const int at = sampleOf(time(notch.depth, beside)), under = sampleOf(time(notch.depth, 0));
            EXPECT_GT(at, under + 2) << "later than over the notch";
            arc += tips[size_t(strongestIn(tips, at - 2, at + 3))];
            arcNoise += noise;
        } else if (std::abs(beside) > 25) {
            EXPECT_LT(tips[size_t(strongestIn(tips, lw, bw))], 3 * noise) << "nothing but the sound wall";
        }
    }
    EXPECT_GT(over, 5);
    EXPECT_GT(arcs, 2);
    EXPECT_GT(arc, 2 * arcNoise) << "the arcs of the top tip past the notch's ends";
}

// ---- the floor map ---------------------------------------------------------------------

// The floor map's level of each cell is its trace's peak in gate A (0 the
// strongest, 254 none): with the gate on the back wall alone, the cells over
// the lamination read its shadow, the sound floor's cells the back wall.
void TofdScan::floorMap(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const ports::Specimen::Lamination& lamination = plate.laminations.back();
    const ports::Specimen::Area& a = lamination.area;
    const float zeroLine = 900, base = 220, cell = base / 100;
    ASSERT_GT(zeroLine - a.l - a.length, 0) << "the lamination under the map's frame";
    // Gate A on the back wall alone (22 ... 28 mm) and the gain that keeps
    // the sound floor's back wall on the screen.
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "22"}, {u"aWidth", "6"}});
    storeSettings(c, "\\Korin3-5\\Receiver", {{u"Gain", "28"}});
    // The panel's gate A switched on; the zero line at L 900 on the location monitor.
    modulewalk::ModuleWalk m = walkOf(c.library);
    m.panelKeys = modulewalk::kGateA;
    sorvikhost::HostShell shell;
    forms::Form* window = onlineZeroedAt(shell, c, m, float(a.x), zeroLine);
    ASSERT_NE(window, nullptr);
    forms::Control* map = window->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(map, nullptr) << "the floor map";

    // Over the lamination and the sound floor round it.
    std::vector<std::pair<float, float>> places;
    raster(float(a.x) - 15, float(a.x + a.width) + 15, 5, float(a.l) - 15, float(a.l + a.length) + 15, 5,
           [&](float x, float l) { places.emplace_back(x, l); });
    const MapPictures live = mapPictures(*window, c.control);
    ASSERT_FALSE(live.image.isNull());

    // Each place's cell read against the legend: the level whose colour it shows.
    std::vector<QRgb> legend;
    for (int16_t level = 0; level <= 254; ++level) {
        vb::Variant args[] = {level};
        // The system's colour: red + 256 green + 65536 blue.
        const uint32_t system = uint32_t(vb::CLng(com::invokeByRef(map, u"ScaleColor", com::CallKind::Method, args)));
        legend.push_back(qRgb(int(system & 0xFF), int((system >> 8) & 0xFF), int((system >> 16) & 0xFF)));
    }
    const auto levelOf = [&](QRgb rgb) {
        int best = -1, distance = 1 << 30;
        for (int level = 0; level < int(legend.size()); ++level) {
            const int d = std::abs(qRed(legend[size_t(level)]) - qRed(rgb)) +
                          std::abs(qGreen(legend[size_t(level)]) - qGreen(rgb)) +
                          std::abs(qBlue(legend[size_t(level)]) - qBlue(rgb));
            if (d < distance)
                distance = d, best = level;
        }
        return distance <= 12 ? best : -1;
    };
    // The map's field: L (zero line minus the probe's L) across, X down.
    // its margins alike on each side.
    const QRect view = topView(live.image);
    const QRect field(view.left(), view.top(), live.image.width() - 2 * view.left(),
                      live.image.height() - 2 * view.top());
    const auto levelAt = [&](float x, float l) {
        const int col = int(std::floor((zeroLine - l) / cell)), row = int(std::floor(x / cell));
        const QPointF at(field.left() + (col + 0.5) * field.width() / 100, field.top() + (row + 0.5) * field.height() / 100);
        return levelOf(picturetest::colourAt(live.image, at, 0));
    };
    const double footprint = 2 * plate.beamSigmaMm;
    std::vector<int> sound, shadowed;
    for (const auto& [x, l] : places) {
        const double inside = std::min({x - a.x, a.x + a.width - x, l - a.l, a.l + a.length - l});
        const int level = levelAt(x, l);
        EXPECT_GE(level, 0) << "X " << x << ", L " << l << ": a colour of the legend";
        if (inside >= footprint)
            shadowed.push_back(level);
        else if (inside <= -footprint)
            sound.push_back(level);
    }
    ASSERT_GT(sound.size(), 10u);
    ASSERT_GT(shadowed.size(), 10u);
    std::vector<int> sorted = sound;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const int floorLevel = sorted[sorted.size() / 2];
    // The sound floor's back wall on the screen, not clipped: a level between the ends.
    EXPECT_GT(floorLevel, 10);
    EXPECT_LT(floorLevel, 200);
    for (int level : sound)
        EXPECT_NEAR(level, floorLevel, 10) << "a sound cell beside the lamination";
    // Weaker than the sound floor, well past its sound cells' spread.
    for (int level : shadowed)
        EXPECT_GE(level, floorLevel + 30) << "a cell over the lamination";

    savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuIP");
    ASSERT_NE(pp, nullptr);
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 100, 100, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrint"), 100, 100, "printed");
}

TEST_F(TofdScan, Pesko06) { tofd(caseOf("Pesko06")); }

TEST_F(TofdScan, Nerrin06) { floorMap(caseOf("Nerrin06")); }

} // namespace tofdscan
