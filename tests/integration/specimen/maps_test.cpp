// The corrosion map and the combined modules' maps on the simulated boards:
// the road walked from the host shell, the probe moved over a raster that
// covers the pit, the thinned wall or the lamination and the sound wall
// beside them, the scan saved, reopened in post-processing and printed. What
// the maps read is judged against the walls the cases write down, on the
// default specimen and on one of their own, at several probe delays, display
// delays and gates, with nothing zeroed; and against what the instrument's
// own A-scan reads in its gate A at the same place.
#include "tests/integration/specimen/specimenscan.h"

// The A-scan control is of its own library, loaded at run time: its types'
// run-time information is not linked here, so nothing of them is checked.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("vptr"))), apply_to = function)
#endif
#include <controls/ascan/pirel35ctrl.h>
#include <controls/ascan/pirel35window.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
#include <forms/picturebox.h>
#include <testsupport/buildfiles.h>
#include <tests/picture/picture.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace mapscan {

using namespace specimentest;
using K = Flaw::Kind;

// ---- the specimens ------------------------------------------------------------------

// The cases' own specimen: a thinner plate of another velocity, its pit, its
// thinned region and its lamination at other places and depths than the
// default specimen's.
const QString kOwnSpecimen = QStringLiteral("plate thickness=20 velocity=6320 shear=3130\n"
                                            "weld middle=300 width=20\n"
                                            "pit x=28 l=165 radius=6 depth=5\n"
                                            "thinning x=6 l=190 width=16 length=24 depth=8\n"
                                            "lamination x=4 l=240 width=28 length=30 depth=5\n"
                                            "beam sigma=1.5 tofd=6\n");
// What the cases know of it.
const Truth& ownTruth()
{
    static const Truth t{.thickness = 20,
                         .velocity = 6320,
                         .shearVelocity = 3130,
                         .weldMiddle = 300,
                         .weldWidth = 20,
                         .flaws = {
                             {.kind = K::Pit, .x = 28, .l = 165, .width = 6, .length = 6, .wallLeft = 15},
                             {.kind = K::Thinning, .x = 6, .l = 190, .width = 16, .length = 24, .wallLeft = 12},
                             {.kind = K::Lamination, .x = 4, .l = 240, .width = 28, .length = 30, .depth = 5},
                         }};
    return t;
}

// The default specimen is the README's sketch: each flaw where the sketch and
// the recipes put it, in the text the simulation reads and in the README.
TEST(DefaultSpecimen, IsTheReadmesSketch)
{
    const Truth& t = defaultTruth();
    const auto parsed = ports::Specimen::parse(ports::Specimen::defaultText());
    ASSERT_TRUE(parsed);
    const ports::Specimen& s = *parsed;
    EXPECT_EQ(s.thicknessMm, t.thickness);
    EXPECT_EQ(s.velocity, t.velocity);
    EXPECT_EQ(s.shearVelocity, t.shearVelocity);
    EXPECT_EQ(s.weldMiddle, t.weldMiddle);
    EXPECT_EQ(s.weldWidth, t.weldWidth);
    EXPECT_EQ(s.beamSigmaMm, t.beamSigma);
    // The text's flaws in the truth's terms, in the order written.
    std::vector<Flaw> read;
    for (const auto& r : s.reflectors)
        read.push_back({.kind = r.kind == ports::Specimen::Reflector::Kind::Hole ? K::Hole : K::Notch,
                        .x = r.x, .l = r.l, .width = r.width, .length = r.length, .depth = r.depth,
                        .height = r.height});
    for (const auto& p : s.pits)
        read.push_back({.kind = K::Pit, .x = p.x, .l = p.l, .width = p.radius, .length = p.radius,
                        .wallLeft = s.thicknessMm - p.depth});
    for (const auto& th : s.thinnings)
        read.push_back({.kind = K::Thinning, .x = th.area.x, .l = th.area.l, .width = th.area.width,
                        .length = th.area.length, .wallLeft = s.thicknessMm - th.depth});
    for (const auto& la : s.laminations)
        read.push_back({.kind = K::Lamination, .x = la.area.x, .l = la.area.l, .width = la.area.width,
                        .length = la.area.length, .depth = la.depth});
    const auto fields = [](const Flaw& f) {
        return std::tuple(int(f.kind), f.x, f.l, f.width, f.length, f.depth, f.height, f.wallLeft);
    };
    ASSERT_EQ(read.size(), t.flaws.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(fields(read[i]), fields(t.flaws[i])) << "flaw " << i << " of the default text";

    // The README prints each of them so (blanks run together).
    QFile readme(QFileInfo(testsupport::languageFolder()).canonicalFilePath() + QStringLiteral("/../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const auto n = [](double v) { return QString::number(v); };
    QStringList printed{QStringLiteral("%1.0 mm thick, longitudinal velocity %2 m/s").arg(n(t.thickness), n(t.velocity)),
                        QStringLiteral("shear %1 m/s").arg(n(t.shearVelocity)),
                        QStringLiteral("weld (%1-%2)").arg(n(t.weldMiddle - t.weldWidth / 2), n(t.weldMiddle + t.weldWidth / 2))};
    for (const Flaw& f : t.flaws)
        switch (f.kind) {
        case K::Hole:
        case K::Notch:
            printed << (f.length > 0 ? QStringLiteral("X %1, L %2-%3, %4-%5 mm deep")
                                           .arg(n(f.x), n(f.l), n(f.l + f.length), n(f.depth), n(f.depth + f.height))
                                     : QStringLiteral("X %1-%2, L %3").arg(n(f.x), n(f.x + f.width), n(f.l)));
            if (f.width > 0)
                printed << QStringLiteral("%1-%2 mm deep").arg(n(f.depth), n(f.depth + f.height));
            break;
        case K::Pit:
            printed << QStringLiteral("%1 mm in the pit (X %2 to %3, L %4 to %5)")
                           .arg(n(f.wallLeft), n(f.x - f.width), n(f.x + f.width), n(f.l - f.width), n(f.l + f.width));
            break;
        case K::Thinning:
            printed << QStringLiteral("%1 mm over L %2 to %3").arg(n(f.wallLeft), n(f.l), n(f.l + f.length));
            break;
        case K::Lamination:
            printed << (f.l < 500 ? QStringLiteral("lamination (L %1 to %2)").arg(n(f.l), n(f.l + f.length))
                                  : QStringLiteral("lamination at %1 mm, X %2-%3, L %4-%5")
                                        .arg(n(f.depth), n(f.x), n(f.x + f.width), n(f.l), n(f.l + f.length)));
            break;
        }
    for (const QString& p : printed)
        EXPECT_TRUE(text.contains(p)) << "the README prints \"" << p.toStdString() << "\"";
}

// ---- the instrument -------------------------------------------------------------------

// The instrument as a case sets it up: calibrated to the simulated probe's
// delay line (its probe delay that of the simulation), its screen from the
// display delay over the range, gate A, measuring on the echo's peak ("Top")
// as the README's recipe calibrates.
struct Instrument {
    double probeDelay;   // µs
    double displayDelay; // µs
    double range, aStart, aWidth;
};
class MapScan : public ScanFixture {
protected:
    // The instrument's settings stored under the module's key before it starts.
    static void storeSetUp(const Case& c, const Truth& plate, const Instrument& s, int gain = 0);
};

void MapScan::storeSetUp(const Case& c, const Truth& plate, const Instrument& s, int gain)
{
    const auto n = [](double v) { return QString::number(v).toLatin1(); };
    const QByteArray v = n(plate.velocity), pd = n(s.probeDelay), dd = n(s.displayDelay), r = n(s.range),
                     a = n(s.aStart), w = n(s.aWidth);
    storeSettings(c, "\\Korin3-5\\Digital",
                             {{u"USVelocity", v.constData()}, {u"ProbeDelay", pd.constData()},
                              {u"DisplayDelay", dd.constData()}, {u"Range", r.constData()},
                              {u"aStart", a.constData()}, {u"aWidth", w.constData()},
                              {u"MeasMode", "1"}});
    if (gain > 0)
        storeSettings(c, "\\Korin3-5\\Receiver", {{u"Gain", n(gain).constData()}});
}

// What the instrument's A-scan reads in its gate A: the sound path of the
// echo it times (s(A)), where the highest point in the gate rises above the
// gate's threshold (20 % of the screen); none for no echo. The control's
// window is known by its class's name (see the includes).
__attribute__((no_sanitize("vptr"))) std::optional<double> aScanPathA()
{
    for (forms::Form* f : forms::Forms())
        if (forms::Control* w = f->isLoaded() ? f->controlNamed(QStringLiteral("Pirel35")) : nullptr;
            w && qstrcmp(w->metaObject()->className(), "pirel35::Pirel35Window") == 0)
            if (_DPirel35* a = static_cast<pirel35::Pirel35Window*>(w)->control()) {
                float path = 0, height = 0;
                int32_t pathFlag = -1, heightFlag = -1;
                a->GetMeasurement(2, path, pathFlag);
                a->GetMeasurement(6, height, heightFlag);
                return pathFlag == 0 && heightFlag == 0 && height > 20 ? std::optional<double>(path) : std::nullopt;
            }
    ADD_FAILURE() << "the instrument's A-scan";
    return std::nullopt;
}

// What a gate should read over a wall: the first of the back wall's echoes
// (at 1, 2, 3 times the wall) that stands inside it, where one does; none
// where every one lies clear of it (its part above the threshold reaches
// up to 2 mm either side of its peak); nullopt (not judged) where one
// stands at its edge.
struct Expected {
    bool judged = false;
    std::optional<double> path;
};
Expected expectedIn(double wall, const Instrument& s)
{
    constexpr double kInside = 0.5, kClear = 2.4;
    for (int k = 1; k <= 3; ++k) {
        const double echo = k * wall;
        if (echo >= s.aStart + kInside && echo <= s.aStart + s.aWidth - kInside)
            return {true, echo};
        if (echo > s.aStart - kClear && echo < s.aStart + s.aWidth + kClear)
            return {};
    }
    return {true, std::nullopt};
}

// ---- the corrosion and pulse-echo maps --------------------------------------------------

// The wall a read-out names ("Thickness: 19.02 mm", "Thickness: 19.0 mm,
// Amplitude: …", "Depth: 19.02 mm, …"); nullopt for none ("No Reading", "Thickness: ---, …").
std::optional<double> wallOf(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(?:Thickness|Depth): (\\d+(?:\\.\\d+)?) "));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? std::optional(m.captured(1).toDouble()) : std::nullopt;
}

// One case: the module, the specimen (the default or the cases' own), the
// instrument's set-up, the raster and what it covers (how many walls read,
// whether some places read nothing).
struct WallCase {
    const char* name;
    const char* library;
    bool own;
    Instrument setUp;
    float x0, x1, l0, l1;
    int wallsRead;
    bool nothingSomewhere;
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

const WallCase kWallCases[] = {
    // The README's set-up: the default specimen behind the 1 µs delay line,
    // gate A over the wall; the sound wall, the pit and the thinned region.
    {"CorrosionReadmeSetUp", "Wexley06", false, {1, 0.15, 50, 10, 25}, 0, 20, 130, 220, 3, false},
    // The own plate behind a 10 µs delay line, the screen from 2 µs past the
    // probe's face: its sound wall, its pit and its thinned region.
    {"CorrosionOwnPlateProbeDelay10", "Wexley06", true, {10, 12, 40, 8, 16}, 1, 37, 150, 220, 3, false},
    // The own plate, the screen from the pulse (display delay 0): its first
    // 3.2 mm lie in the delay line.
    {"CorrosionOwnPlateDisplayDelay0", "Wexley06", true, {1, 0, 30, 10, 12}, 1, 37, 150, 220, 3, false},
    // Gate A from 1 mm before the sound wall's echo: it reads the sound wall,
    // and nothing over the pit and the thinned region, whose echoes lie before it.
    {"CorrosionGateStartsJustBeforeTheEcho", "Wexley06", false, {1, 3, 40, 24, 4}, 0, 20, 130, 220, 1, true},
    // Gate A from just past the thinned region's echo (2.5 mm after its
    // peak): nothing there, nor over the pit; the sound wall's echo in it.
    {"CorrosionGateStartsJustAfterTheEcho", "Wexley06", false, {1, 3, 40, 23.5, 3.5}, 0, 20, 130, 220, 1, true},
    // The combined modules' pulse-echo map: the own plate behind 10 µs; gate
    // A from 1 mm before the thinned region's echo on the default specimen,
    // which ends before the sound wall's.
    {"PulseEchoOwnPlateProbeDelay10", "Vendal06", true, {10, 12, 40, 8, 16}, 1, 37, 150, 220, 3, false},
    {"PulseEchoGateStartsJustBeforeTheEcho", "Ostrum06", false, {1, 3, 40, 20, 1.6}, 0, 20, 130, 220, 1, true},
};

class WallScan : public MapScan, public ::testing::WithParamInterface<WallCase> {};

// Over the raster each place's read-out is the wall the case knows there (the
// echo its gate A holds), within 0.2 mm, with nothing zeroed; or nothing,
// where the gate holds no echo; and the instrument's A-scan reads the same in
// its gate A. The scan saved, reopened and printed shows the same cells.
TEST_P(WallScan, ReadsTheWallInGateAAsTheAScanDoes)
{
    const WallCase& k = GetParam();
    const bool corrosion = qstrcmp(k.library, "Wexley06") == 0;
    // The pulse-echo map's module at its own method.
    Case c = caseOf(k.library);
    const QByteArray stored = QByteArray(c.stored).replace("InspMethod=2", "InspMethod=1");
    c.stored = stored.constData();
    if (!corrosion)
        c.control = "Ostrum1";
    const Truth& plate = k.own ? ownTruth() : defaultTruth();
    useSpecimen(k.own ? kOwnSpecimen : ports::Specimen::defaultText(), k.setUp.probeDelay);
    storeSetUp(c, plate, k.setUp);
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    // The read-out beside the map, on the wizard's background.
    forms::Label* label = corrosion ? onAnyForm<forms::Label>("Command1") : nullptr;
    forms::PictureBox* box = corrosion ? nullptr : onAnyForm<forms::PictureBox>("Picture6");
    ASSERT_TRUE(label || box) << "the read-out";
    const auto shown = [&] {
        if (label)
            return label->Caption();
        QStringList lines;
        for (const auto& t : box->placedTexts())
            lines << t.text;
        return lines.join(u' ');
    };

    std::map<double, int> read;
    int nothing = 0;
    raster(k.x0, k.x1, 4, k.l0, k.l1, 3, [&](float x, float l) {
        SCOPED_TRACE(testing::Message() << "X " << x << ", L " << l << ": " << shown().toStdString());
        // A place on a flaw's edge is not judged: the beam straddles it.
        for (const Flaw& f : plate.flaws)
            if (std::abs(f.inside(x, l)) < 0.5)
                return;
        const Expected e = expectedIn(plate.wallAt(x, l), k.setUp);
        if (!e.judged)
            return;
        const auto wall = wallOf(shown());
        const auto ascan = aScanPathA();
        if (e.path) {
            ASSERT_TRUE(wall) << "a reading of " << *e.path;
            EXPECT_NEAR(*wall, *e.path, 0.2);
            ASSERT_TRUE(ascan) << "the A-scan's echo";
            // The A-scan's screen spans its range over 399 columns, the map's
            // 400 points; the read-out rounded to 0.1 mm on the combined maps.
            EXPECT_NEAR(*wall, *ascan, 0.15) << "the A-scan reads " << *ascan;
            ++read[*e.path];
        } else {
            EXPECT_FALSE(wall) << "nothing in the gate";
            EXPECT_FALSE(ascan) << "the A-scan reads " << ascan.value_or(-1);
            ++nothing;
        }
    });
    EXPECT_EQ(int(read.size()), k.wallsRead) << "the walls the raster covers";
    EXPECT_EQ(nothing > 0, k.nothingSomewhere);
    // Where SORVIK_GRAB_DIR names a folder: the windows as the operator sees
    // them with the probe over each flaw of the raster and on sound wall.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR")) {
        std::vector<std::pair<QString, QPointF>> at{{QStringLiteral("sound"), QPointF(k.x0, k.l0)}};
        for (const Flaw& f : plate.flaws)
            if ((f.kind == K::Pit || f.kind == K::Thinning) && f.l >= k.l0 && f.l <= k.l1)
                at.emplace_back(f.kind == K::Pit ? QStringLiteral("pit") : QStringLiteral("thinning"),
                                f.kind == K::Pit ? QPointF(f.x, f.l) : QPointF(f.x + f.width / 2, f.l + f.length / 2));
        for (const auto& [name, p] : at) {
            probeAt(float(p.x()), float(p.y()));
            heldForTheLastTraces();
            for (forms::Form* f : forms::Forms())
                if (f->isLoaded() && f->window()->isVisible() && f->Caption() != u"Probe position (simulated)")
                    forms::test::saveGrab(*f, QDir(QString::fromLocal8Bit(dir))
                                                  .filePath(QStringLiteral("%1_%2_%3.png")
                                                                .arg(QLatin1String(k.name), name,
                                                                     QString::fromLatin1(f->metaObject()->className())
                                                                         .section(u':', -1))));
        }
    }
    heldForTheLastTraces();
    const MapPictures live = mapPictures(*window, c.control);

    const QString file = savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr) << file.toStdString();
    // The map field of 400 x 40 mm in cells of the scan index, 2 mm.
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 200, 20, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrintGraphics"), 200, 20, "printed");
}

INSTANTIATE_TEST_SUITE_P(Maps, WallScan, ::testing::ValuesIn(kWallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The corrosion map's top view draws a walk where the probe went: the
// module's field is the arc under the 400 mm base on the set-up page's
// 200 mm curvature diameter, 200 x atan(200 / (100 + 80)) = 168 mm along L
// (across the view), by the 60 mm region width along X (down it); a walk
// of X 8 to 20 over L 40 to 70 over the sound wall colours the cells from
// 40/168 to 72/168 of the view's width (the last place's 2 mm cell ends at
// 72) and from 8/60 to 22/60 of its height, and nothing else.
TEST_F(MapScan, TheCorrosionTopViewDrawsAWalkWhereTheProbeWent)
{
    const Case& c = caseOf("Wexley06");
    const Instrument setUp{1, 0.15, 50, 10, 25};
    storeSetUp(c, defaultTruth(), setUp);
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    // The map cleared with the probe at the walk's start (the scan so far
    // discarded): the ticks where the window found it at its start are gone.
    probeAt(8, 40);
    heldForTheLastTraces();
    forms::Control* clear = window->controlNamed(QStringLiteral("cmdClear"));
    ASSERT_NE(clear, nullptr);
    harness.boxes().answer(forms::vbYes);
    forms::test::click(*clear);
    raster(8, 20, 4, 40, 70, 3, {});
    heldForTheLastTraces();
    const QImage image = mapPictures(*window, c.control).image;
    ASSERT_FALSE(image.isNull());
    const QRect view = topView(image);
    ASSERT_GT(view.width(), 100);
    const QRgb field = image.pixel(view.center());
    QRect drawn;
    for (int y = view.top(); y <= view.bottom(); ++y)
        for (int x = view.left(); x <= view.right(); ++x)
            if (const QRgb p = image.pixel(x, y);
                !picturetest::sameColour(p, field, 4) && !picturetest::sameColour(p, qRgb(255, 255, 255), 4))
                drawn |= QRect(x, y, 1, 1); // a cell's colour, not the white cursor's at L 0, X 0
    ASSERT_FALSE(drawn.isEmpty()) << "the walk drawn";

    constexpr double kL = 168, kX = 60;
    const auto column = [&](double l) { return view.left() + l / kL * view.width(); };
    const auto row = [&](double x) { return view.top() + x / kX * view.height(); };
    // Within two pixels, under half a cell (3.8 pixels across, 5.7 down).
    EXPECT_NEAR(drawn.left(), column(40), 2);
    EXPECT_NEAR(drawn.right() + 1, column(72), 2);
    EXPECT_NEAR(drawn.top(), row(8), 2);
    EXPECT_NEAR(drawn.bottom() + 1, row(22), 2);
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

// One attenuation case: the module, the specimen, the instrument with gate A
// on the back wall alone (clear of the lamination's own echoes) and the gain
// that keeps the sound wall's echo on the screen.
struct ShadowCase {
    const char* name;
    const char* library;
    bool own;
    Instrument setUp;
    int gain;
};
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

const ShadowCase kShadowCases[] = {
    // The README's set-up: gate A from 22 over 6 mm, 22 dB.
    {"ReadmeSetUp", "Vendal06", false, {1, 0.15, 50, 22, 6}, 22},
    {"ReadmeSetUpFlat", "Ostrum06", false, {1, 0.15, 50, 22, 6}, 22},
    // The own plate's back wall at 20 mm behind 10 µs, gate A from 18 mm over
    // 5 mm, clear of its lamination's echoes at 5, 10 and 15 mm.
    {"OwnPlateProbeDelay10", "Ostrum06", true, {10, 12, 40, 18, 5}, 22},
};

class ShadowScan : public MapScan, public ::testing::WithParamInterface<ShadowCase> {};

// The attenuation map over a lamination and the sound wall round it: the read-out at least 6 dB down where the
// beam lies wholly over the lamination, within 2 dB of the sound wall a footprint away from it; across the
// lamination's edges the map's cells graded between the sound wall's and the shadow's, as the beam's part on
// sound wall falls, and the shadow as large as the lamination within a footprint. The scan saved, reopened and
// printed shows the same cells.
TEST_P(ShadowScan, ShadowsTheLaminationGradedAtItsEdges)
{
    const ShadowCase& k = GetParam();
    const Case& c = caseOf(k.library);
    const Truth& plate = k.own ? ownTruth() : defaultTruth();
    const Flaw a = plate.of(K::Lamination).front();
    useSpecimen(k.own ? kOwnSpecimen : ports::Specimen::defaultText(), k.setUp.probeDelay);
    storeSetUp(c, plate, k.setUp, k.gain);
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
    // Across the lamination from 11 mm before it to 11 mm past it along L, at
    // the middle of each 2 mm cell, over the middle of its width.
    const double footprint = plate.footprint();
    const float xMid = float(std::floor((a.x + a.width / 2) / 2) * 2 + 1);
    const float l0 = float(std::floor((a.l - 11) / 2) * 2 + 1), l1 = float(a.l + a.length + 11);
    std::vector<std::pair<float, float>> places;
    int shadowed = 0, sound = 0;
    raster(xMid - 4, xMid + 4, 4, l0, l1, 2, [&](float x, float l) {
        places.emplace_back(x, l);
        const auto db = shown();
        ASSERT_TRUE(db) << "X " << x << ", L " << l;
        const double inside = a.inside(x, l);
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
    heldForTheLastTraces();
    const MapPictures live = mapPictures(*window, c.control);
    ASSERT_FALSE(live.image.isNull());

    // The map's cells read on its pixels against its own scale strip under it
    // (0 dB on its left, -40 dB on its right, 14 pixels high), margins of 4 pixels round both.
    const QImage& image = live.image;
    const QRect strip(4, image.height() - 4 - 14, image.width() - 8, 14);
    const QRect field(4, 4, image.width() - 8, image.height() - 3 * 4 - 14);
    // A cell's dB: where the strip shows its colour (the strip's nearest, a
    // step of its gradient at most from it).
    const auto dbAt = [&](QPoint at) -> std::optional<double> {
        const QRgb colour = image.pixel(at);
        const auto distance = [&](QRgb o) {
            return std::abs(qRed(o) - qRed(colour)) + std::abs(qGreen(o) - qGreen(colour)) +
                   std::abs(qBlue(o) - qBlue(colour));
        };
        int best = -1, nearest = 1 << 30;
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (const int d = distance(image.pixel(x, strip.center().y())); d < nearest)
                nearest = d, best = x;
        return nearest <= 40 ? std::optional(-40.0 * (best - strip.left()) / (strip.width() - 1)) : std::nullopt;
    };
    // The map's cells of the scan index (2 mm) over its extent ("L X"), shared
    // evenly by its field: a cell's first pixel.
    const QStringList extent =
        vb::CStr(com::invoke(window->controlNamed(QString::fromLatin1(c.control)), u"MapField", com::CallKind::Get))
            .split(u' ');
    ASSERT_EQ(extent.size(), 2);
    const int cols = int(std::ceil(extent[0].toDouble() / 2)), rows = int(std::ceil(extent[1].toDouble() / 2));
    ASSERT_GT(cols, 0);
    ASSERT_GT(rows, 0);
    const auto pixelOf = [&](double x, double l) {
        return QPoint(field.left() + int(std::floor(l / 2)) * field.width() / cols,
                      field.top() + int(std::floor(x / 2)) * field.height() / rows);
    };
    // Each edge of each column: the cells within a footprint of it.
    std::map<std::pair<float, bool>, int> graded;
    double firstShadow = 1e9, lastShadow = -1e9;
    for (const auto& [x, l] : places) {
        const auto db = dbAt(pixelOf(x, l));
        ASSERT_TRUE(db) << "X " << x << ", L " << l << ": a colour of the strip, "
                        << picturetest::hex(image.pixel(pixelOf(x, l)));
        const bool nearEdge = std::abs(l - a.l) < std::abs(l - (a.l + a.length));
        const double fromEdge = nearEdge ? l - a.l : a.l + a.length - l; // > 0 inside
        if (std::abs(fromEdge) <= footprint && *db < -3 && *db > -18)
            ++graded[{x, nearEdge}];
        // Shadowed: more than half the shadow's 20 dB down.
        if (*db <= -10) {
            firstShadow = std::min(firstShadow, double(l));
            lastShadow = std::max(lastShadow, double(l));
        }
        SCOPED_TRACE(testing::Message() << "X " << x << ", L " << l << ": " << *db << " dB");
        EXPECT_GT(*db, -30) << "the beam on sound wall in part, or a shadow's 20 dB, not the scale's end";
    }
    for (const float x : {xMid - 4, xMid, xMid + 4})
        for (const bool nearEdge : {true, false})
            EXPECT_GT((graded[{x, nearEdge}]), 0) << "X " << x << (nearEdge ? ", the near edge" : ", the far edge")
                                                << ": a cell between the sound wall's and the shadow's";
    EXPECT_NEAR(firstShadow, a.l, footprint) << "the shadow's start";
    EXPECT_NEAR(lastShadow, a.l + a.length, footprint) << "the shadow's end";

    savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuPrintGraphics");
    ASSERT_NE(pp, nullptr);
    // The map field of 400 x 40 mm in cells of the scan index, 2 mm.
    const MapPictures reopened = mapPictures(*pp, c.control);
    expectSameCells(live, reopened, 200, 20, "reopened");
    expectSameCells(reopened, printed(*pp, "mnuPrintGraphics"), 200, 20, "printed");
}

INSTANTIATE_TEST_SUITE_P(Maps, ShadowScan, ::testing::ValuesIn(kShadowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the combined modules' legend ----------------------------------------------------

class LegendScan : public MapScan, public ::testing::WithParamInterface<const char*> {};

// The on-line legend of the pulse-echo map: its colour strip runs from the
// region's depth (top) to its depth and thickness (bottom), and each label
// ("D <= 24.6mm" over "A => -2 db") stands with the middle of its two rows
// beside the strip's row of its value, within half a label.
TEST_P(LegendScan, EachLabelStandsBesideItsBand)
{
    Case c = caseOf(GetParam());
    const QByteArray stored = QByteArray(c.stored).replace("InspMethod=2", "InspMethod=1");
    c.stored = stored.constData();
    storeSetUp(c, defaultTruth(), {1, 0.15, 50, 10, 25});
    sorvikhost::HostShell shell;
    forms::Form* window = online(shell, c);
    ASSERT_NE(window, nullptr);
    // The legend beside the map: on the wizard's background, or (the flat
    // module) on the on-line window itself.
    forms::PictureBox* legend = nullptr;
    for (forms::Form* f : forms::Forms())
        if (auto* box = qobject_cast<forms::PictureBox*>(f->isLoaded() ? f->controlNamed(QStringLiteral("Picture2")) : nullptr))
            if (!box->placedTexts().empty())
                legend = box;
    ASSERT_NE(legend, nullptr) << "the legend beside the map";
    const QImage image = forms::test::grab(*legend);
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("legend_%1.png").arg(QLatin1String(GetParam()))));
    // The strip in its black frame: the frame's left side, the first dark
    // column across the middle of the box, runs from the strip's top to its bottom.
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 60; };
    int column = -1;
    for (int x = 2; x < image.width() / 2 && column < 0; ++x)
        if (dark(x, image.height() / 2))
            column = x;
    ASSERT_GE(column, 0) << "the colour strip";
    int top = image.height() / 2, bottom = top;
    while (top > 0 && dark(column, top - 1))
        --top;
    while (bottom + 1 < image.height() && dark(column, bottom + 1))
        ++bottom;
    ASSERT_GT(bottom - top, image.height() / 2) << "the strip's length";

    // The labels' depths and where their first rows stand.
    static const QRegularExpression depthLabel(QStringLiteral("^D <= (\\d+(?:\\.\\d+)?)mm$"));
    std::vector<std::pair<double, QRectF>> labels;
    for (const auto& t : legend->placedTexts())
        if (const QRegularExpressionMatch m = depthLabel.match(t.text); m.hasMatch())
            labels.emplace_back(m.captured(1).toDouble(), t.rect);
    // The legend is drawn again on each change: its last 13 labels.
    ASSERT_GE(labels.size(), 13u);
    labels.erase(labels.begin(), labels.end() - 13);
    const double first = labels.front().first, last = labels.back().first;
    ASSERT_GT(last, first);
    for (const auto& [depth, rect] : labels) {
        // The strip's row of the depth; the middle of the label's two rows.
        const double row = top + (bottom - top) * (depth - first) / (last - first);
        const double middle = rect.top() + rect.height();
        EXPECT_NEAR(middle, row, rect.height()) << "D <= " << depth << " mm";
        // Beside the strip, not over it.
        EXPECT_GT(rect.left(), column);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, LegendScan, ::testing::Values("Vendal06", "Ostrum06"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace mapscan
