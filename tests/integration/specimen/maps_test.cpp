// The corrosion map and the combined modules' maps on the simulated boards
// over the default specimen: the road walked from the host shell, the probe
// moved over a raster that covers the pit, the thinned wall or the
// lamination and the sound wall beside them, the scan saved, reopened in
// post-processing and printed; what the maps read judged against the specimen.
#include "tests/integration/specimen/specimenscan.h"

#include <forms/picturebox.h>

#include <cmath>
#include <map>
#include <optional>

namespace mapscan {

using namespace specimentest;

class MapScan : public ScanFixture {
protected:
    void corrosion(const Case& c);
    void attenuation(const Case& c);
};

// ---- the corrosion map ------------------------------------------------------------

// The wall a read-out names ("Thickness: 19.02 mm"); -1 for none.
double wallOf(const QString& caption)
{
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    const double v = words.size() >= 2 ? words[words.size() - 2].toDouble(&ok) : 0;
    return ok ? v : -1;
}

void MapScan::corrosion(const Case& c)
{
    // The instrument at the plate's velocity, gate A over 10 ... 35 mm.
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "10"}, {u"aWidth", "25"}});
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    // The read-out beside the map, on the wizard's background.
    auto* readout = onAnyForm<forms::Label>("Command1");
    ASSERT_NE(readout, nullptr);
    // The operator's zero: the read-out on the sound wall where the probe
    // starts (the map reads at the echo's leading edge).
    probeAt(0, 100);
    const double zero = specimen().wallAt(0, 100) - wallOf(readout->Caption());
    EXPECT_LT(std::abs(zero), 3) << readout->Caption().toStdString();

    // Over the pit, the thinned region and the sound wall between and beside them.
    std::map<double, int> seen;
    raster(0, 20, 4, 130, 220, 3, [&](float x, float l) {
        const double wall = specimen().wallAt(x, l), read = wallOf(readout->Caption());
        EXPECT_NEAR(read + zero, wall, 0.2) << "X " << x << ", L " << l;
        ++seen[wall];
    });
    EXPECT_EQ(seen.size(), 3u) << "the raster covers the pit, the thinning and the sound wall";
    const MapPictures live = mapPictures(*window, c.control);

    const QString file = savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr) << file.toStdString();
    // The map field of 400 x 40 mm in cells of the scan index, 2 mm.
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 200, 20, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrintGraphics"), 200, 20, "printed");
}

// ---- the combined modules' attenuation map ------------------------------------------

// The dB a read-out names ("A = -20 dB"; "A <= 0 dB" is 0); nullopt for none.
std::optional<double> dbOf(const QString& text)
{
    const QStringList w = text.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    const double v = w.size() == 4 ? w[2].toDouble(&ok) : 0;
    return ok ? std::optional(v) : std::nullopt;
}

void MapScan::attenuation(const Case& c)
{
    const ports::Specimen& plate = specimen();
    const ports::Specimen::Lamination& lamination = plate.laminations.front();
    // The instrument at the plate's velocity, gate A on the back wall alone
    // (22 ... 28 mm, clear of the lamination's own echoes).
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "22"}, {u"aWidth", "6"}});
    // The gain that keeps the sound wall's echo on the screen.
    storeSettings(c, "\\Korin3-5\\Receiver", {{u"Gain", "22"}});
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->controlNamed(QString::fromLatin1(c.control)), nullptr) << "the attenuation map";
    // The read-out beside the map, on the wizard's background.
    auto* readout = onAnyForm<forms::PictureBox>("Picture6");
    ASSERT_NE(readout, nullptr);
    const auto shown = [&]() -> std::optional<double> {
        return readout->placedTexts().empty() ? std::nullopt : dbOf(readout->placedTexts().front().text);
    };
    // Over the lamination and the sound wall before and after it: the back
    // wall shadowed (at least 6 dB down) where the beam lies wholly over the
    // lamination, as on sound wall (within 2 dB: the echo sampled, and noise) a footprint away from it.
    const ports::Specimen::Area& a = lamination.area;
    const double footprint = 2 * plate.beamSigmaMm;
    int shadowed = 0, sound = 0;
    raster(float(a.x), float(a.x + a.width), 4, float(a.l) - 20, float(a.l + a.length) + 20, 4, [&](float x, float l) {
        const auto db = shown();
        ASSERT_TRUE(db) << "X " << x << ", L " << l;
        const double inside = std::min({x - a.x, a.x + a.width - x, l - a.l, a.l + a.length - l});
        if (inside >= footprint) {
            EXPECT_LE(*db, -6) << "X " << x << ", L " << l << " over the lamination";
            ++shadowed;
        } else if (inside <= -footprint) {
            EXPECT_NEAR(*db, 0, 2) << "X " << x << ", L " << l << " on sound wall";
            ++sound;
        }
    });
    EXPECT_GT(shadowed, 10);
    EXPECT_GT(sound, 10);
    const MapPictures live = mapPictures(*window, c.control);

    savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr);
    // The map field of 400 x 40 mm in cells of the scan index, 2 mm.
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 200, 20, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrintGraphics"), 200, 20, "printed");
}

TEST_F(MapScan, Wexley06) { corrosion(caseOf("Wexley06")); }

TEST_F(MapScan, Vendal06) { attenuation(caseOf("Vendal06")); }

TEST_F(MapScan, Ostrum06) { attenuation(caseOf("Ostrum06")); }

} // namespace mapscan
