// The TOFD module and the floor map on the simulated boards over specimens of
// this file's own, the probe's delay 1 and 10 µs and the instrument's display
// delay not zero: the road walked from the host shell, the scan saved and
// reopened, and what the operator reads judged against the depths and places
// written down here. A trace's samples are placed in the instrument's frame
// (sample i at the time display delay + range × i / n × 2000 / velocity
// after the pulse, the sound path from the probe's face), never by a time
// base taken from the trace.
#include "tests/integration/specimen/specimenscan.h"
#include "tests/integration/layout/layoutcheck.h"

#include <outside/tofd/scan.h>
#include <testsupport/hostfiles.h>
#include <tests/picture/picture.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

namespace tofdfloorscan {

using namespace specimentest;

// The number a read-out shows before its unit ("Depth: 8.1 mm", "0.32 in", "t = 12.3 µs"); NaN for none.
double numberIn(const QString& caption)
{
    static const QRegularExpression number(QStringLiteral("(-?\\d+(?:\\.\\d+)?)\\s*(?:mm|in|\\x{00b5}s)"));
    const QRegularExpressionMatch m = number.match(caption);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

QString captionOf(forms::Form& window, const char* label)
{
    auto* l = dynamic_cast<forms::Label*>(window.controlNamed(QString::fromLatin1(label)));
    return l ? l->Caption() : QString();
}

// ---- TOFD ----------------------------------------------------------------------------

// A plate 25 mm thick with a notch in the weld whose tips lie 6 and 16 mm deep,
// under a probe pair 60 mm apart (the module's Base2) at 5920 m/s.
constexpr double kThickness = 25, kTop = 6, kBottom = 16, kHalfBase = 30, kVelocity = 5920;
constexpr double kNotchL = 100, kNotchLength = 30, kWeldMiddle = 110;
const char* const kTofdSpecimen = "plate thickness=25 velocity=5920 shear=3255\n"
                                  "weld middle=110 width=20\n"
                                  "notch x=110 l=100 length=30 depth=6 height=10\n"
                                  "beam sigma=1.5 tofd=6\n";

// The instrument's display from 8 µs past the probe's delay over 20 mm of
// sound path; its own probe delay not yet set (0): the zero line sets it.
constexpr double kDisplayPastDelay = 8, kRange = 20;

class TofdScan : public ScanFixture {
protected:
    // The TOFD module's road over a specimen of this file's own at that probe
    // delay: the pair along the weld, its middle between the probes, from L
    // l0 to l1 (mm) after Start, the scan saved and reopened; the map's block
    // of the saved file, or nothing (a failure recorded). In inches (the
    // system's unit) the module and the instrument hold the same set-up in
    // inches, the velocity in in/ms.
    std::optional<tofd::Scan> recorded(sorvikhost::HostShell& shell, const char* specimen, double probeDelay,
                                       double l0, double l1, bool inches = false)
    {
        useSpecimen(QString::fromLatin1(specimen), probeDelay);
        Case c = caseOf("Pesko06");
        const double f = inches ? 25.4 : 1;
        const QByteArray delay = QByteArray::number(probeDelay + kDisplayPastDelay);
        const QByteArray range = QByteArray::number(kRange / f, 'g', 9);
        const QByteArray velocity = QByteArray::number(kVelocity / f, 'g', 9);
        const QByteArray stored = "MeasUnit=" + QByteArray(inches ? "in" : "mm") + " Base2=" +
                                  QByteArray::number(2 * kHalfBase / f, 'g', 9);
        c.stored = stored.constData();
        if (inches)
            reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006").writeString(u"Metric", QStringLiteral("in"));
        storeSettings(c, "\\Korin3-5\\Digital",
                      {{u"USVelocity", velocity.constData()}, {u"Range", range.constData()},
                       {u"DisplayDelay", delay.constData()}, {u"ProbeDelay", "0"}});
        forms::Form* window = online(shell, c);
        EXPECT_NE(window, nullptr);
        if (!window)
            return std::nullopt;
        press(*window, "cmdStart");
        raster(float(kWeldMiddle), float(kWeldMiddle), 1, float(l0), float(l1), 2, {});
        forms::test::pressKey(*window, forms::vbKeyEscape);
        HostFixture::settle();
        const QString file = savedAndReopened(*window, c);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
        const qsizetype block = bytes.lastIndexOf("TFD1");
        EXPECT_GT(block, 0);
        auto scan = block > 0 ? tofd::readFile(QByteArrayView(bytes).sliced(block)) : std::nullopt;
        EXPECT_TRUE(scan) << "the map's block";
        return scan;
    }
};

// A set-up of the TOFD case: the probe's delay (µs), and whether the system works in inches.
struct TofdSetUp {
    double probeDelay;
    bool inches;
};
void PrintTo(const TofdSetUp& s, std::ostream* os) { *os << s.probeDelay << " µs" << (s.inches ? ", inches" : ""); }

class TofdCase : public TofdScan, public ::testing::WithParamInterface<TofdSetUp> {};

// What a trace holds beyond another's, as an envelope: each sample's greatest
// difference from the other within a carrier period either side.
std::vector<double> envelope(const std::vector<int16_t>& samples, const std::vector<int16_t>& less)
{
    std::vector<double> e(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i >= 8 ? i - 8 : 0; j <= i + 8 && j < samples.size() && j < less.size(); ++j)
            e[i] = std::max(e[i], std::abs(double(samples[j]) - less[j]));
    return e;
}

TEST_P(TofdCase, TheReadoutsGiveTheTipsDepthsAndTimes)
{
    const double probeDelay = GetParam().probeDelay;
    const bool inches = GetParam().inches;
    const double displayDelay = probeDelay + kDisplayPastDelay, range = kRange;
    // The truth: the time after the pulse of the wave from a depth (the
    // lateral wave at 0), and where the instrument puts it in a trace of n
    // points; in millimetres. What the operator reads is in the set-up's unit:
    // the same depths and places in inches (f), the same times.
    const auto timeOf = [&](double depth) { return probeDelay + 2 * std::hypot(kHalfBase, depth) * 1000 / kVelocity; };
    const double f = inches ? 25.4 : 1;

    sorvikhost::HostShell shell;
    // From 30 mm before the notch to 30 mm past it.
    const auto scan = recorded(shell, kTofdSpecimen, probeDelay, kNotchL - 30, kNotchL + kNotchLength + 30, inches);
    ASSERT_TRUE(scan);
    // The map was handed the instrument's values, in its unit.
    EXPECT_EQ(scan->setup.inches, inches ? 1 : 0);
    EXPECT_FLOAT_EQ(scan->setup.displayDelay, float(displayDelay));
    // (In inches the instrument keeps the range to 3 decimals and the
    // velocity to 1, the module the base to 2: 0.787 in, 233.1 in/ms, 2.36 in.)
    EXPECT_NEAR(scan->setup.range, range / f, inches ? 5e-4 : 1e-4);
    EXPECT_NEAR(scan->setup.velocity, kVelocity / f, inches ? 0.05 : 0.1);
    EXPECT_NEAR(scan->setup.base, 2 * kHalfBase / f, inches ? 5e-3 : 1e-3);
    const int n = scan->setup.points;
    ASSERT_GT(n, 100);
    const auto sampleOf = [&](double depth) { return (timeOf(depth) - displayDelay) * kVelocity / 2000 * n / range; };
    // Over the notch each trace holds the tips' echoes where the instrument's
    // frame puts them: what it holds beyond a trace of sound weld's (far
    // from the notch), within 0.3 µs (the two tips' echoes overlap and pull
    // each other's envelope peak; the read-outs below are held to 0.2 µs).
    const tofd::Trace* clean = nullptr;
    for (const tofd::Trace& t : scan->traces)
        if (t.position * f < kNotchL - 25)
            clean = &t;
    ASSERT_NE(clean, nullptr);
    const int tolerance = int(std::ceil(0.3 * kVelocity / 2000 * n / range));
    int over = 0;
    for (const tofd::Trace& t : scan->traces)
        if (t.position * f > kNotchL + 5 && t.position * f < kNotchL + kNotchLength - 5) {
            ++over;
            const std::vector<double> e = envelope(t.samples, clean->samples);
            for (double depth : {kTop, kBottom}) {
                const int at = int(std::lround(sampleOf(depth)));
                int peak = at - 2 * tolerance;
                for (int i = peak; i <= at + 2 * tolerance; ++i)
                    if (e[size_t(i)] > e[size_t(peak)])
                        peak = i;
                EXPECT_NEAR(peak, at, tolerance) << depth << " mm deep at " << t.position;
            }
        }
    EXPECT_GT(over, 5);

    // The post-processing window, and the map's tools by their panel's keys.
    forms::Form* pp = shownWith("ctrlTOFD", "mnuMark");
    ASSERT_NE(pp, nullptr);
    forms::Control* map = pp->controlNamed(QStringLiteral("ctrlTOFD"));
    const auto key = [&](const char* caption, int times = 1) {
        QWidget* panel = pp->window()->findChild<QWidget*>(QStringLiteral("ToolPanel"));
        ASSERT_NE(panel, nullptr) << "the tool's panel";
        QPushButton* button = nullptr;
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            if (b->text() == QLatin1String(caption))
                button = b;
        ASSERT_NE(button, nullptr) << caption;
        for (int i = 0; i < times; ++i)
            button->click();
        QCoreApplication::processEvents();
    };
    // The cursor starts on the middle trace, at the middle sample; a key moves it n / 100 samples.
    int cursor = n / 2;
    const int step = std::max(1, n / 100);
    const auto cursorTo = [&](double depth) {
        const int steps = int(std::lround((sampleOf(depth) - cursor) / step));
        key(steps < 0 ? "^" : "v", std::abs(steps));
        cursor += steps * step;
    };
    const auto menu = [&](const char* name) {
        static_cast<forms::Menu*>(pp->controlNamed(QString::fromLatin1(name)))->click();
        QCoreApplication::processEvents();
    };
    // A height's times as the operator reads them: the first point's and the
    // difference. In millimetres the window shows them; in inches it shows
    // none, and the map's read-out carries them (its last, in the call log).
    const auto timesRead = [&]() -> std::pair<double, double> {
        if (!inches)
            return {numberIn(captionOf(*pp, "lblHMeasT")), numberIn(captionOf(*pp, "lblDHMeasT"))};
        EXPECT_TRUE(captionOf(*pp, "lblHMeasT").isEmpty() && captionOf(*pp, "lblDHMeasT").isEmpty());
        const QStringList log = vb::CStr(com::invoke(map, u"CallLog", com::CallKind::Get)).split(u'\n');
        for (auto line = log.crbegin(); line != log.crend(); ++line)
            if (line->startsWith(u"> HeightReadout ")) {
                const QStringList v = line->split(u' ');
                const double t1 = v.value(3).toDouble(), t2 = v.value(5).toDouble();
                return {t1, t2 >= 0 ? t2 - t1 : std::nan("")};
            }
        ADD_FAILURE() << "no height read out";
        return {std::nan(""), std::nan("")};
    };

    // Mark Zero Line on the lateral wave: the probe's own delay.
    menu("mnuMark");
    cursorTo(0);
    key("OK");
    EXPECT_NEAR(vb::CSng(com::invoke(map, u"ProbeDelayTime", com::CallKind::Get)), probeDelay, 0.2)
        << "the zero line's probe delay";

    // Height: the upper tip, then the lower one, on the trace over the notch.
    menu("mnuMeasH");
    cursorTo(kTop);
    key("OK");
    const double position = numberIn(captionOf(*pp, "lblLength"));
    EXPECT_GT(position, kNotchL / f);
    EXPECT_LT(position, (kNotchL + kNotchLength) / f);
    EXPECT_TRUE(captionOf(*pp, "lblHMeas").contains(inches ? QStringLiteral(" in") : QStringLiteral(" mm")))
        << captionOf(*pp, "lblHMeas").toStdString();
    EXPECT_NEAR(timesRead().first, timeOf(kTop), 0.2) << captionOf(*pp, "lblHMeasT").toStdString();
    EXPECT_NEAR(numberIn(captionOf(*pp, "lblHMeas")), kTop / f, 1 / f) << captionOf(*pp, "lblHMeas").toStdString();
    cursorTo(kBottom);
    key("OK");
    EXPECT_NEAR(timesRead().second, timeOf(kBottom) - timeOf(kTop), 0.2) << captionOf(*pp, "lblDHMeasT").toStdString();
    if (!inches)
        EXPECT_TRUE(captionOf(*pp, "lblDHMeasT").startsWith(QStringLiteral("Time Difference:")));
    EXPECT_NEAR(numberIn(captionOf(*pp, "lblDHMeas")), (kBottom - kTop) / f, 1 / f)
        << captionOf(*pp, "lblDHMeas").toStdString();
    // Each read-out whole in its box, as the operator reads it.
    for (const layoutcheck::Finding& f : layoutcheck::check(*pp))
        EXPECT_FALSE(f.control.startsWith(QStringLiteral("lbl"))) << f.text().toStdString();
    key("X");
    // From the upper tip to the back wall.
    menu("mnuMeasH");
    cursorTo(kTop);
    key("OK");
    cursorTo(kThickness);
    key("OK");
    EXPECT_NEAR(timesRead().second, timeOf(kThickness) - timeOf(kTop), 0.2);
    EXPECT_NEAR(numberIn(captionOf(*pp, "lblDHMeas")), (kThickness - kTop) / f, 1 / f);
    key("X");

    // The printed map page carries the same figures: each point's depth and height.
    const char* grabs = std::getenv("SORVIK_GRAB_DIR");
    const QString name = QStringLiteral("tofd-pd%1%2").arg(probeDelay).arg(inches ? "-in" : "");
    if (grabs)
        forms::test::saveGrab(*pp, QDir(QString::fromLocal8Bit(grabs)).filePath(name + QStringLiteral("-readouts.png")));
    picturetest::PrintWatch watch;
    const QStringList before = picturetest::printedDocuments();
    menu("mnuPrintGraphics");
    const QString pdf = picturetest::documentSince(before);
    EXPECT_FALSE(pdf.isEmpty()) << "a document to the PDF printer";
    if (grabs && !pdf.isEmpty())
        QFile::copy(pdf, QDir(QString::fromLocal8Bit(grabs)).filePath(name + QStringLiteral("-report.pdf")));
    std::vector<double> depths, heights;
    for (const picturetest::PrintedPage& page : watch.pages())
        for (const picturetest::PrintedText& t : page.texts) {
            if (t.text.startsWith(QStringLiteral("Depth:")))
                depths.push_back(numberIn(t.text));
            if (t.text.startsWith(QStringLiteral("Height:")))
                heights.push_back(numberIn(t.text));
        }
    ASSERT_EQ(depths.size(), 2u) << "the two points printed";
    ASSERT_EQ(heights.size(), 2u);
    // Printed to one decimal: in inches that rounding on top.
    const double printed = inches ? 1 / f + 0.05 : 1;
    EXPECT_NEAR(depths[0], kTop / f, printed);
    EXPECT_NEAR(heights[0], (kBottom - kTop) / f, printed);
    EXPECT_NEAR(depths[1], kTop / f, printed);
    EXPECT_NEAR(heights[1], (kThickness - kTop) / f, printed);
}

INSTANTIATE_TEST_SUITE_P(ProbeDelays, TofdCase,
                         ::testing::Values(TofdSetUp{1, false}, TofdSetUp{10, false}, TofdSetUp{10, true}),
                         [](const auto& info) {
                             return std::string(info.param.inches ? "Inches" : "") + "ProbeDelay" +
                                    std::to_string(int(info.param.probeDelay)) + "us";
                         });

// Two notches in the weld: one buried, its top 6 mm deep and 10 mm high, in L
// 100-130; one breaking the scanning surface, 16 mm deep, in L 200-230 (its
// lower tip's echo 1.3 µs after the lateral wave). Between the probes the
// lateral wave runs just under the surface: the surface-breaking notch stops
// it, the buried one leaves it as it is beside the notches.
const char* const kTwoNotches = "plate thickness=25 velocity=5920 shear=3255\n"
                                "weld middle=110 width=20\n"
                                "notch x=110 l=100 length=30 depth=6 height=10\n"
                                "notch x=110 l=200 length=30 depth=0 height=16\n"
                                "beam sigma=1.5 tofd=6\n";
constexpr double kBuriedL = 100, kBreakingL = 200;
// A trace's samples are the instrument's RF values about its centre line.
constexpr int kRfCentre = 511;

TEST_F(TofdScan, TheLateralWaveStopsAtANotchThatBreaksTheSurfaceOnly)
{
    const double probeDelay = 10, displayDelay = probeDelay + kDisplayPastDelay, range = kRange;
    sorvikhost::HostShell shell;
    const auto scan = recorded(shell, kTwoNotches, probeDelay, kBuriedL - 30, kBreakingL + kNotchLength + 30);
    ASSERT_TRUE(scan);
    const int n = scan->setup.points;
    ASSERT_GT(n, 100);
    // The lateral wave's height in a trace: the largest swing from the centre
    // line within half a carrier period (0.1 µs at 5 MHz) of its time, the
    // probe's delay and the 60 mm between the probes at 5920 m/s.
    const double lateral = (probeDelay + 60 * 1000 / kVelocity - displayDelay) * kVelocity / 2000 * n / range;
    const int half = int(std::ceil(0.1 * kVelocity / 2000 * n / range));
    const auto heightOf = [&](const tofd::Trace& t) {
        int h = 0;
        for (int i = int(std::lround(lateral)) - half; i <= int(std::lround(lateral)) + half; ++i)
            h = std::max(h, std::abs(t.samples[size_t(i)] - kRfCentre));
        return h;
    };
    // Beside the notches (beyond three of the pair's half widths along the weld), over each (5 mm inside its ends).
    const double clear = 3 * defaultTruth().tofdSigma;
    std::vector<int> beside, buried, breaking;
    for (const tofd::Trace& t : scan->traces) {
        const double l = t.position;
        if ((l < kBuriedL - clear) || (l > kBuriedL + kNotchLength + clear && l < kBreakingL - clear))
            beside.push_back(heightOf(t));
        else if (l > kBuriedL + 5 && l < kBuriedL + kNotchLength - 5)
            buried.push_back(heightOf(t));
        else if (l > kBreakingL + 5 && l < kBreakingL + kNotchLength - 5)
            breaking.push_back(heightOf(t));
    }
    ASSERT_GT(beside.size(), 5u);
    ASSERT_GT(buried.size(), 5u);
    ASSERT_GT(breaking.size(), 5u);
    std::sort(beside.begin(), beside.end());
    const int whole = beside[beside.size() / 2];
    EXPECT_GT(whole, 40) << "the lateral wave beside the notches, on the screen";
    // Over the buried notch its upper tip's echo follows 0.2 µs later in the
    // other phase and takes part of it away: the lateral wave still stands,
    // a third of its height at least.
    for (int h : buried)
        EXPECT_GE(h, whole / 3) << "over the buried notch";
    // Over the surface-breaking notch: the grass, a tenth of it at most.
    for (int h : breaking)
        EXPECT_LE(h, whole / 10) << "over the notch that breaks the surface";
}

// ---- the floor map ---------------------------------------------------------------------

// A plate 25 mm thick with a lamination 10 mm deep in X 60-100, L 820-860,
// under the floor map's frame (its zero line at L 900, L counted back from it).
constexpr double kLamX = 60, kLamL = 820, kLamSize = 40, kLamDepth = 10, kZeroLine = 900;
const char* const kFloorSpecimen = "plate thickness=25 velocity=5920 shear=3255\n"
                                   "weld middle=500 width=20\n"
                                   "lamination x=60 l=820 width=40 length=40 depth=10\n"
                                   "beam sigma=1.5 tofd=6\n";
static_assert(2 * kLamDepth < 22 && 3 * kLamDepth > 28, "the lamination's echoes outside gate A");

class FloorCase : public ScanFixture, public ::testing::WithParamInterface<double> {};

// With gate A on the back wall alone (22 … 28 mm from the probe's face), the
// sound floor's cells read the back wall and the cells over the lamination
// its full shadow: nothing in the gate (the lamination's echoes at 10, 20
// and 30 mm lie outside it).
TEST_P(FloorCase, TheGateHoldsTheBackWallAndTheLaminationsShadow)
{
    const double probeDelay = GetParam();
    useSpecimen(QString::fromLatin1(kFloorSpecimen), probeDelay);
    const Case& c = caseOf("Nerrin06");
    const float base = 220, cell = base / 100;
    // The display from 2 µs past the probe's delay (5.92 mm of sound path), its probe delay the probe's.
    const QByteArray displayDelay = QByteArray::number(probeDelay + 2), delay = QByteArray::number(probeDelay);
    storeSettings(c, "\\Korin3-5\\Digital",
                  {{u"USVelocity", "5920"}, {u"Range", "50"}, {u"aStart", "22"}, {u"aWidth", "6"},
                   {u"DisplayDelay", displayDelay.constData()}, {u"ProbeDelay", delay.constData()}});
    storeSettings(c, "\\Korin3-5\\Receiver", {{u"Gain", "28"}});
    modulewalk::ModuleWalk m = walkOf(c.library);
    m.panelKeys = modulewalk::kGateA;
    sorvikhost::HostShell shell;
    forms::Form* window = onlineZeroedAt(shell, c, m, float(kLamX), float(kZeroLine));
    ASSERT_NE(window, nullptr);
    forms::Control* map = window->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(map, nullptr) << "the floor map";

    std::vector<std::pair<float, float>> places;
    // Over the lamination and 15 mm round it, each place in the middle of its cell (every second cell).
    const auto middle = [&](double mm) { return float(cell * (std::floor(mm / cell) + 0.5)); };
    raster(middle(kLamX - 15), middle(kLamX + kLamSize + 15), 2 * cell, float(kZeroLine) - middle(kZeroLine - kLamL + 15),
           float(kZeroLine) - middle(kZeroLine - kLamL - kLamSize - 15), 2 * cell,
           [&](float x, float l) { places.emplace_back(x, l); });
    const MapPictures live = mapPictures(*window, c.control);
    ASSERT_FALSE(live.image.isNull());

    // Each place's cell read against the legend: the level whose colour it shows.
    std::vector<QRgb> legend;
    for (int16_t level = 0; level <= 254; ++level) {
        vb::Variant args[] = {level};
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
    // The map's field: L (zero line minus the probe's L) across, X down, its margins alike on each side.
    const QRect view = topView(live.image);
    const QRect field(view.left(), view.top(), live.image.width() - 2 * view.left(),
                      live.image.height() - 2 * view.top());
    const auto pixelOf = [&](float x, float l) {
        const int col = int(std::floor((kZeroLine - l) / cell)), row = int(std::floor(x / cell));
        return QPointF(field.left() + (col + 0.5) * field.width() / 100, field.top() + (row + 0.5) * field.height() / 100);
    };
    const double footprint = 2 * defaultTruth().beamSigma;
    std::vector<int> sound, shadowed;
    std::optional<std::pair<float, float>> soundPlace;
    for (const auto& [x, l] : places) {
        const double inside = std::min({x - kLamX, kLamX + kLamSize - x, l - kLamL, kLamL + kLamSize - l});
        const int level = levelOf(picturetest::colourAt(live.image, pixelOf(x, l), 0));
        EXPECT_GE(level, 0) << "X " << x << ", L " << l << ": a colour of the legend";
        if (inside >= footprint) {
            shadowed.push_back(level);
        } else if (inside <= -footprint) {
            sound.push_back(level);
            soundPlace = {x, l};
        }
    }
    ASSERT_GT(sound.size(), 10u);
    ASSERT_GT(shadowed.size(), 10u);
    std::vector<int> sorted = sound;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const int floorLevel = sorted[sorted.size() / 2];
    // The sound floor's back wall whole in the gate, on the screen: a level between the ends.
    EXPECT_GT(floorLevel, 10);
    EXPECT_LT(floorLevel, 200);
    for (int level : sound)
        EXPECT_NEAR(level, floorLevel, 10) << "a sound cell beside the lamination";
    // The full shadow: over the lamination the gate holds no echo, only the
    // grass (below a tenth of the sound floor's back wall, 20 dB down).
    for (int level : shadowed)
        EXPECT_LE(254 - level, (254 - floorLevel) / 10.0 + 2) << "a cell over the lamination";

    if (const char* grabs = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(grabs))
                                           .filePath(QStringLiteral("floormap-pd%1-online.png").arg(probeDelay)));
    // Reopened, a click on a sound cell: the virtual A-scan's echo at the back wall's sound path.
    savedAndReopened(*window, c);
    forms::Form* pp = shownWith(c.control, "mnuIP");
    ASSERT_NE(pp, nullptr);
    forms::Control* reopened = pp->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(reopened, nullptr);
    static_cast<forms::Menu*>(pp->controlNamed(QStringLiteral("mnuOn")))->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(soundPlace);
    const MapPictures shown = mapPictures(*pp, c.control);
    const QRect ppView = topView(shown.image);
    const QRect ppField(ppView.left(), ppView.top(), shown.image.width() - 2 * ppView.left(),
                        shown.image.height() - 2 * ppView.top());
    const int col = int(std::floor((kZeroLine - soundPlace->second) / cell)), row = int(std::floor(soundPlace->first / cell));
    const QPoint at(int(ppField.left() + (col + 0.5) * ppField.width() / 100),
                    int(ppField.top() + (row + 0.5) * ppField.height() / 100));
    forms::test::mouseDown(*reopened, at);
    forms::test::mouseUp(*reopened, at);
    QCoreApplication::processEvents();
    EXPECT_NEAR(vb::CSng(com::invoke(reopened, u"VirtualScanPos", com::CallKind::Get)), kThickness, 0.5)
        << "the back wall's echo, at its sound path from the probe's face";
    if (const char* grabs = std::getenv("SORVIK_GRAB_DIR")) {
        const QDir dir(QString::fromLocal8Bit(grabs));
        const QString name = QStringLiteral("floormap-pd%1").arg(probeDelay);
        forms::test::saveGrab(*pp, dir.filePath(name + QStringLiteral("-reopened.png")));
    }
}

INSTANTIATE_TEST_SUITE_P(ProbeDelays, FloorCase, ::testing::Values(1.0, 10.0),
                         [](const auto& info) { return "ProbeDelay" + std::to_string(int(info.param)) + "us"; });

} // namespace tofdfloorscan
