// The planar, expert and nozzle modules over a specimen of this test's own:
// a hole in the weld that lies along X, 8 mm past the edge the zero is set
// at (off the weld's middle) and at a depth of its own, scanned at a probe
// delay of 1 µs and of 10 µs. What the on-line window hands its imaging
// control (the place along and across the weld, the depth) is judged
// against the hole as this test writes it down; the expert module's raw
// B-scan is captured over the hole, and its depth read in post-processing
// as the operator reads it.
#include "tests/integration/specimen/specimenscan.h"

#include <com/dispatch.h>
#include <forms/menu.h>
#include <vb/numtext.h>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace weldframe {

using namespace specimentest;

// The plate and the weld along X as the specimen below writes them.
constexpr double kThickness = 25, kWeldWidth = 20;
// Where the hole lies past the zero's edge, into the weld.
constexpr double kPastTheEdge = 8;
// The probe's front, 13 mm ahead of its index point (the modules' X-value), at the zero's edge when the
// zero is set.
constexpr double kFront = 13;
// A place across the weld as every read-out gives it: from the weld's middle, positive towards the zero's
// edge; `pastTheEdge` is how far into the weld from the zero's edge the place lies (< 0 beside the weld).
double acrossFromTheMiddle(double pastTheEdge) { return kWeldWidth / 2 - pastTheEdge; }
// A number of a read-out's text after `name` ("L 70.0  X 38.0", "L = 70.0, X = 38.0").
double readingOf(const QString& text, const QString& name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\b%1 (?:= )?(-?[0-9]+(?:\\.[0-9]+)?)").arg(name)).match(text);
    EXPECT_TRUE(m.hasMatch()) << name.toStdString() << " in " << text.toStdString();
    return m.hasMatch() ? m.captured(1).toDouble() : -1e9;
}

// One module: the weld edge its probe window draws (the zero is set with
// the probe's front, 13 mm ahead of its index point, there), which way its
// beam goes from the probe along L, where its frame along the weld starts
// (at X 0, or round a nozzle the stored base back from X 0), and the hole
// this test puts into its weld: X 40 to 60, 8 mm past the edge, at a depth
// reached on the second leg from beside the weld.
struct Module {
    const char* library;
    double edgeL;
    double towardsL; // -1 towards the arm, +1 away from it
    double base;     // > 0: along the weld is base - X
    double depth, height;
    bool readoutAcrossFirst; // the on-line read-out names the place across the weld first ("L <across>")
};
struct Run {
    Module module;
    double probeDelayUs;
};
void PrintTo(const Run& r, std::ostream* os) { *os << r.module.library << " at " << r.probeDelayUs << " us"; }

constexpr Module kModules[] = {
    {"Golith06", 60, -1, 0, 6, 2, false},
    {"Calden06", 60, -1, 0, 6, 2, false},
    {"Trask06", 140, 1, 220, 16, 2, true},
};
const Run kRuns[] = {{kModules[0], 1}, {kModules[0], 10}, {kModules[1], 1},
                     {kModules[1], 10}, {kModules[2], 1}, {kModules[2], 10}};

// The hole as the test knows it, in the probe window's frame.
Flaw holeOf(const Module& m)
{
    Flaw f;
    f.kind = Flaw::Kind::Hole;
    f.x = 40;
    f.width = 20;
    f.l = m.edgeL + m.towardsL * kPastTheEdge;
    f.depth = m.depth;
    f.height = m.height;
    return f;
}

QString specimenText(const Flaw& hole)
{
    return QStringLiteral("plate thickness=%1 velocity=5920 shear=3255\n"
                          "weld middle=110 width=20\n"
                          "hole x=%2 l=%3 width=%4 depth=%5 height=%6\n"
                          "beam sigma=1.5 tofd=6\n")
        .arg(kThickness)
        .arg(hole.x)
        .arg(hole.l)
        .arg(hole.width)
        .arg(hole.depth)
        .arg(hole.height);
}

// The indications the on-line window handed its imaging control at the last
// tick of each place the probe was held at: the first ticks after a move
// pair the new place with the trace of the place before (the trace the tick
// reads is the A-scan's last, presented with the window's timers and taken
// on the real clock, so under load more than one tick behind). A tick's
// echoes come before its track point (DrawIndication, or the expert
// control's DrawAScanPoint), whose first two numbers are the place.
std::vector<Indication> heldIndicationsOf(forms::Form& window, const char* control)
{
    std::vector<Indication> out, pending, last;
    forms::Control* imaging = window.controlNamed(QString::fromLatin1(control));
    EXPECT_NE(imaging, nullptr) << control;
    if (!imaging)
        return out;
    QString place;
    for (const QString& line : vb::CStr(com::invoke(imaging, u"CallLog", com::CallKind::Get)).split(u'\n')) {
        const QStringList w = line.split(u' ');
        if (w.size() == 5 && w[0] == u"AddIndication") {
            pending.push_back({w[1].toDouble(), w[2].toDouble(), w[3].toDouble(), w[4].toInt()});
        } else if ((w[0] == u"DrawIndication" || w[0] == u"DrawAScanPoint") && w.size() > 2) {
            const QString here = w[1] + u' ' + w[2];
            if (here != place)
                out.insert(out.end(), last.begin(), last.end());
            place = here;
            last = std::exchange(pending, {});
        }
    }
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

class WeldFrame : public ScanFixture, public ::testing::WithParamInterface<Run> {
protected:
    // The module's case at the run's probe delay, calibrated so on its probe page.
    Case caseAtTheDelay()
    {
        Case c = caseOf(GetParam().module.library);
        std::string stored = c.stored;
        const std::string delay = "ProbeDelay=1";
        const size_t at = stored.find(delay);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            stored.replace(at, delay.size(), "ProbeDelay=" + std::to_string(int(GetParam().probeDelayUs)));
        m_stored = stored;
        c.stored = m_stored.c_str();
        return c;
    }
    // The expert module's raw B-scan over the hole: read in post-processing
    // at its strongest echo, as the operator reads the depth there.
    void rawBScanDepth(forms::Form& window, const Case& c, const Flaw& hole);
    // The planar and nozzle modules' stored scan: the hole pointed at in the top view reads, in the
    // window's boxes, L between `from` and `to` and X (from the weld's middle) `x`.
    void readOutsInPostProcessing(forms::Form& window, const Case& c, double from, double to, double x);
    // The window's picture kept where SORVIK_GRAB_DIR names a folder.
    static void grab(forms::Form& form, const char* name)
    {
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }

private:
    std::string m_stored;
};

TEST_P(WeldFrame, TheHoleOffTheWeldsMiddleReadsWhereAndHowDeepItLies)
{
    const Module& m = GetParam().module;
    const Flaw hole = holeOf(m);
    useSpecimen(specimenText(hole), GetParam().probeDelayUs);
    const Case c = caseAtTheDelay();
    sorvikhost::HostShell shell;
    forms::Form* window = onlineZeroedAt(shell, c, walkOf(c.library), 50, float(m.edgeL - 13 * m.towardsL));
    ASSERT_NE(window, nullptr);
    // Along the weld from 10 mm before the hole to 10 mm past it (the places
    // nearest its ends 2 mm off them), across the weld first at each place:
    // the index point 14 to 41 mm from the edge, both legs. Each place is held
    // for four ticks (see heldIndicationsOf).
    const double step = 4;
    for (double x = hole.x - 10; x <= hole.x + hole.width + 10 + 1e-3; x += step)
        for (double d = 14; d <= 41; d += 3)
            for (int tick = 0; tick < 4; ++tick)
                probeAt(float(x), float(m.edgeL - m.towardsL * d));

    // The truths in the module's frame: along the weld from its zero (round
    // a nozzle, the base less X), across it as the read-out counts, from the
    // weld's far edge (the weld width less the distance past the zero's edge),
    // and the depth below the surface.
    const double from = m.base > 0 ? m.base - hole.x - hole.width : hole.x, to = from + hole.width;
    const double across = kWeldWidth - kPastTheEdge;
    const double footprint = defaultTruth().footprint();
    const std::vector<Indication> found = heldIndicationsOf(*window, c.control);
    ASSERT_FALSE(found.empty()) << "the hole found";
    // Within 6 dB of the strongest (three classes) across within a footprint; the strongest at its depth.
    const auto [first, last] = expectOnTheHole(found, from, to, across, footprint, hole, footprint);
    EXPECT_NEAR(first, from, step / 2 + footprint) << "its near end along the weld";
    EXPECT_NEAR(last, to, step / 2 + footprint) << "its far end along the weld";

    // The on-line read-out of the probe's place at the last place held (the index point 41 mm from the
    // zero's edge, 10 mm past the hole's far end along the weld): across from the weld's middle, as the
    // post-processing read-outs and the recovered A-scan below name a place. The expert window shows it
    // always, the planar and nozzle windows while a noise level is set, which this road leaves at 0.
    forms::Control* online = window->controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(online, nullptr);
    const bool shown = bool(vb::CBool(com::invoke(online, u"ShowCoordinate", com::CallKind::Get)));
    EXPECT_EQ(shown, qstrcmp(m.library, "Calden06") == 0);
    if (shown) {
        const QString readout = vb::CStr(com::invoke(online, u"CoordinateShown", com::CallKind::Get));
        const QString acrossName = m.readoutAcrossFirst ? QStringLiteral("L") : QStringLiteral("X");
        const QString alongName = m.readoutAcrossFirst ? QStringLiteral("X") : QStringLiteral("L");
        EXPECT_NEAR(readingOf(readout, acrossName), acrossFromTheMiddle(kFront - 41), 0.051) << readout.toStdString();
        EXPECT_NEAR(readingOf(readout, alongName),
                    m.base > 0 ? m.base - (hole.x + hole.width + 10) : hole.x + hole.width + 10, 0.051)
            << readout.toStdString();
    }

    if (qstrcmp(m.library, "Calden06") == 0)
        rawBScanDepth(*window, c, hole);
    else
        readOutsInPostProcessing(*window, c, from, to, kWeldWidth / 2 - across);
}

// The window's text box of that name, as the operator reads it.
QString boxText(forms::Form& window, const char* name)
{
    forms::Control* box = window.controlNamed(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box ? vb::CStr(com::invoke(box, u"Text", com::CallKind::Get)) : QString();
}
double numberIn(const QString& text)
{
    const std::optional<double> v = vb::numberFromText(text.section(u' ', 0, 0));
    EXPECT_TRUE(v) << text.toStdString();
    return v.value_or(-1e9);
}

void WeldFrame::readOutsInPostProcessing(forms::Form& window, const Case& c, double from, double to, double x)
{
    savedAndReopened(window, c);
    forms::Form* pp = shownWith(c.control, "mnuIP");
    ASSERT_NE(pp, nullptr) << "the post-processing window";
    forms::Control* view = pp->controlNamed(QString::fromLatin1(c.control));
    const auto choose = [&](const char* name) {
        auto* menu = qobject_cast<forms::Menu*>(pp->controlNamed(QString::fromLatin1(name)));
        ASSERT_NE(menu, nullptr) << name;
        menu->click();
        QCoreApplication::processEvents();
    };
    choose("mnuIP");
    // The hole in the top view (the middle of the three views on the left): its coloured dots; the
    // scanning pattern and the weld band are grey, the A-scan stands on the right.
    const QImage shown = forms::test::grab(*view);
    const auto coloured = [&](int px, int py) {
        const QColor k = shown.pixelColor(px, py);
        return std::max({k.red(), k.green(), k.blue()}) - std::min({k.red(), k.green(), k.blue()}) > 60;
    };
    QPoint sum;
    int n = 0;
    for (int py = shown.height() / 3; py < 2 * shown.height() / 3; ++py)
        for (int px = 0; px < shown.width() / 2; ++px)
            if (coloured(px, py))
                sum += QPoint(px, py), ++n;
    ASSERT_GT(n, 0) << "the hole in the top view";
    const QPoint hole = sum / n;
    const auto pointOnce = [&](const char* menu) {
        choose(menu);
        forms::test::mouseDown(*view, hole);
        forms::test::mouseUp(*view, hole);
        QCoreApplication::processEvents();
    };
    // A pixel of the top view is at most a few millimetres along the weld, far less across it.
    pointOnce("mnuMeasureLength");
    const double along = numberIn(boxText(*pp, "Text1(0)"));
    EXPECT_GE(along, from - 4) << "L-Coordinate: along the weld";
    EXPECT_LE(along, to + 4) << "L-Coordinate: along the weld";
    pointOnce("mnuMeasureWidth");
    EXPECT_NEAR(numberIn(boxText(*pp, "Text1(1)")), x, defaultTruth().footprint())
        << "X-Coordinate: across, from the weld's middle";
    // Add Point where the cursor stands now, on the hole: the recovered A-scan's caption names the hole's
    // place, its text the place of the probe whose beam found it, one of the places the probe was held at
    // (its front d - 13 mm beside the zero's edge); both across from the weld's middle.
    choose("mnuAddPoint");
    std::vector<vb::Variant> first{int16_t(0)};
    com::invokeByRef(view, u"PrintProcessing", com::CallKind::Method, first);
    const QString caption = vb::CStr(com::invoke(view, u"ProcessingCaption", com::CallKind::Get));
    EXPECT_NEAR(readingOf(caption, QStringLiteral("X")), acrossFromTheMiddle(kPastTheEdge), defaultTruth().footprint())
        << caption.toStdString();
    const QString text = vb::CStr(com::invoke(view, u"ProcessingText", com::CallKind::Get));
    const double probeAcross = readingOf(text, QStringLiteral("X"));
    std::vector<double> held{13}; // where the zero was set
    for (double d = 14; d <= 41; d += 3)
        held.push_back(d);
    EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                            [&](double d) { return std::fabs(probeAcross - acrossFromTheMiddle(kFront - d)) < 0.051; }))
        << text.toStdString();
    grab(*pp, (QStringLiteral("weldframe-%1-%2us.png").arg(QLatin1String(c.library)).arg(GetParam().probeDelayUs))
                  .toLatin1()
                  .constData());
}

void WeldFrame::rawBScanDepth(forms::Form& window, const Case& c, const Flaw& hole)
{
    const Module& m = GetParam().module;
    forms::Control* online = window.controlNamed(QString::fromLatin1(c.control));
    ASSERT_NE(online, nullptr);
    // F6 starts the capture over the hole's middle, a pass across the weld
    // from 41 to 14 mm before the edge, F12 keeps it.
    probeAt(float(hole.x + hole.width / 2), float(m.edgeL - m.towardsL * 41));
    fkey(window, 6);
    ASSERT_TRUE(vb::CBool(com::invoke(online, u"RawCapture", com::CallKind::Get)));
    for (double d = 41; d >= 14; d -= 1)
        probeAt(float(hole.x + hole.width / 2), float(m.edgeL - m.towardsL * d));
    fkey(window, 12);
    ASSERT_EQ(vb::CInt(com::invoke(online, u"StoredBScanCount", com::CallKind::Get)), 1);

    savedAndReopened(window, c);
    forms::Form* pp = shownWith(c.control, "mnuBScan");
    ASSERT_NE(pp, nullptr) << "the post-processing window";
    forms::Control* view = pp->controlNamed(QString::fromLatin1(c.control));
    const auto choose = [&](const char* name, int index = -1) {
        for (forms::Control* item : pp->Controls())
            if (item->Name() == QLatin1String(name) && item->Index() == index)
                if (auto* menu = qobject_cast<forms::Menu*>(item)) {
                    menu->click();
                    QCoreApplication::processEvents();
                    return;
                }
        ADD_FAILURE() << name;
    };
    choose("mnuBScanL", 0);
    choose("mnuBMeasY");
    // The hole's echo in the picture: its strongest sample, by the colours of Pseudo 1 (navy, cyan, yellow
    // and red, evenly spaced from 0 to the screen's full height, 511) below the top tenth, where the traces
    // start at the probe's face with its own pulse; the cursor's white lines are none of these colours.
    const QRgb stops[] = {qRgb(0, 0, 128), qRgb(0, 200, 255), qRgb(255, 255, 0), qRgb(255, 0, 0)};
    constexpr int full = 511;
    std::unordered_map<QRgb, int> known;
    const auto valueOf = [&](QRgb p) {
        if (const auto it = known.find(p); it != known.end())
            return it->second;
        int value = -1, nearest = 40;
        for (int v = 0; v <= full; ++v) {
            const int i = std::min(v * 3 / full, 2), f = v * 3 - i * full;
            const auto mix = [&](int a, int b) { return a + (b - a) * f / full; };
            const int d = std::abs(mix(qRed(stops[i]), qRed(stops[i + 1])) - qRed(p)) +
                          std::abs(mix(qGreen(stops[i]), qGreen(stops[i + 1])) - qGreen(p)) +
                          std::abs(mix(qBlue(stops[i]), qBlue(stops[i + 1])) - qBlue(p));
            if (d < nearest)
                nearest = d, value = v;
        }
        return known[p] = value;
    };
    const QImage shown = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPoint echo;
    int best = -1;
    const int height = vb::CInt(com::invoke(view, u"BScanPixelHeight", com::CallKind::Get));
    for (int y = height / 10; y < std::min(height, shown.height()); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const int v = valueOf(shown.pixel(x, y)); v > best)
                best = v, echo = {x, y};
    ASSERT_GT(best, 80) << "the echo in the B-scan";
    forms::test::mouseDown(*view, echo);
    forms::test::mouseUp(*view, echo);
    QCoreApplication::processEvents();
    grab(*pp, (QStringLiteral("weldframe-Calden06-%1us.png").arg(GetParam().probeDelayUs)).toLatin1().constData());
    const QString text = vb::CStr(com::invoke(pp->controlNamed(QStringLiteral("Text1(5)")), u"Text", com::CallKind::Get));
    const std::optional<double> depth = vb::numberFromText(text.section(u' ', 0, 0));
    ASSERT_TRUE(depth) << text.toStdString();
    EXPECT_GE(*depth, hole.depth - 1) << "the raw B-scan's depth: " << text.toStdString();
    EXPECT_LE(*depth, hole.depth + hole.height + 1) << "the raw B-scan's depth: " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modules, WeldFrame, ::testing::ValuesIn(kRuns), [](const auto& info) {
    return std::string(info.param.module.library) + "_" + std::to_string(int(info.param.probeDelayUs)) + "us";
});

} // namespace weldframe
