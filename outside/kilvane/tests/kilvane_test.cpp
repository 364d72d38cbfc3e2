// The corrosion map control on a bare form with the virtual clock: members by dispid and name, the requests at
// resume and the tick pace, a tick over the simulated test block drawn by the thickness rule, the map appended
// after other data and loaded back (and refused when damaged), the post-processing events and printing.
#include "classes.h"
#include "kilvanectrl.h"

#include <outside/mapimaging/testing/keptpicture.h>
#include <outside/mapimaging/testing/mapwindow.h>

#include <forms/handles.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <ports/digitizer_map.h>
#include <ports/test_block.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>

using namespace kilvane;
using namespace forms;

namespace {

// MapWindow brings the form and the control on it; this class adds only the program id to create
// and the name the control gets there.
class Window : public mapimaging::testing::MapWindow<KilvaneCtrl, _Kilvane> {
public:
    Window() : MapWindow(kKilvaneProgId, QStringLiteral("Kilvane1")) {}
};

using mapimaging::testing::call;
using mapimaging::testing::get;

// The probe's delay line, and the display delay at it: the screen starts at the probe's face.
constexpr float kProbeDelayUs = 1.5f;

// A trace of the instrument (400 points, 0 … 511) over the simulated test block: the screen shows rangeMm of
// sound path in steel from the probe's face, each point the peak of its samples.
std::vector<int16_t> blockTrace(double thicknessMm, double rangeMm)
{
    // No flaw is set, so the back wall is the echo the tests look for, and the same probe delay as
    // in the settings puts the start of the sound path where the control expects it.
    ports::TestBlock block({.thicknessMm = thicknessMm, .flawDepthMm = 0, .noise = 1, .probeDelayUs = kProbeDelayUs});
    constexpr double kRate = 80, kMmPerUs = 5.92 / 2; // there and back
    // 1.5 µs at 80 samples per µs puts the probe's face at sample 120; the samples before it never
    // reach the trace.
    const auto face = size_t(kProbeDelayUs * kRate);
    // For 50 mm this is 120 + 1351 + 2 = 1473 samples. The last point ends at sample 1471, so the
    // shot covers the whole screen despite the rounding down.
    std::vector<uint16_t> samples(face + size_t(rangeMm / kMmPerUs * kRate) + 2);
    ports::ShotConditions c;
    c.receiver = ports::TestBlock::nominalSettings();
    block.fillShot(samples, c);
    std::vector<int16_t> trace(400);
    for (size_t i = 0; i < trace.size(); ++i) {
        const auto from = face + size_t(rangeMm * double(i) / 400 / kMmPerUs * kRate);
        // With 50 mm over 400 points a point covers three or four samples: point 0 takes 120 to
        // 122. On a range so short that both ends round to the same sample, from + 1 still gives
        // the point one sample.
        const auto to = std::max(from + 1, face + size_t(rangeMm * double(i + 1) / 400 / kMmPerUs * kRate));
        int peak = 0;
        // The swing is measured from the zero level in both directions, so a negative half wave
        // counts as much as a positive one.
        for (size_t n = from; n < to && n < samples.size(); ++n)
            peak = std::max(peak, std::abs(int(samples[n]) - int(ports::digitizer::kZeroLevel)));
        // The distance from the zero level to full scale becomes 511, and min holds any larger
        // swing there, so the value stays inside the instrument's range.
        trace[i] = int16_t(std::min(511, peak * 511 / (ports::digitizer::kFullScale - ports::digitizer::kZeroLevel)));
    }
    return trace;
}

// Packs red into the lowest byte, then green, then blue, as OLE colours are laid out: rgb(20, 235,
// 37) gives 20 + 235 * 256 + 37 * 65536 = 2485012. Nothing is clamped, so each part must be 0 to
// 255 or it spills into its neighbour.
uint32_t rgb(int r, int g, int b) { return uint32_t(r | (g << 8) | (b << 16)); }

// Sets up two forms with the same colours and captions. Only the control on the first has handlers
// for the request events, so what the second shows after a load has to come from the file. The
// tests feed ticks by hand through tick() and read the result from the events, the kept data or
// the pixels.
class KilvaneTest : public ::testing::Test {
protected:
    KilvaneTest() : registration(kClasses[0])
    {
        // Both forms are shown and the pending events handled before colours and handlers are set,
        // so the tests start from controls that are already on screen.
        window.Show();
        second.Show();
        DoEvents();
        // Red grows by 20 a step, so no two colours are equal and a pixel tells which step drew
        // it. The parts run from (0, 250, 0) to (240, 70, 188) and stay within a byte.
        for (int i = 0; i < kColours; ++i)
            palette[size_t(i)] = int32_t(rgb(20 * i, 250 - 15 * i, (i * 37) % 256));
        // Colours and captions are not in the request events, so both controls need them by hand
        // before their pictures can be compared.
        for (KilvaneCtrl* c : {k(), second.control}) {
            c->SetColors(palette);
            c->setCaptionA(QStringLiteral("Top View"));
            c->setCaptionD(QStringLiteral("Side View"));
        }
        // The on-line window's answers: a 100 mm arc, 40 mm wide, colours from 10 mm over 20 mm, 2 mm cells.
        QObject::connect(k(), &KilvaneCtrl::GeometryRequest,
                         [this](int32_t& unit, float& base, float& width, float& depth, float& thick, float& index) {
                             // The arguments are references: what the handler writes is the
                             // answer. The counter shows how often each request was raised, in the
                             // order geometry, settings, curvature, DAC.
                             ++requests[0];
                             unit = 0, base = 100, width = 40, depth = 10, thick = 20, index = 2;
                         });
        QObject::connect(k(), &KilvaneCtrl::SettingsRequest,
                         [this](int16_t& rf, float& delay, float& range, int32_t& count, float& velocity,
                                float& probeDelay, float& aStart, float& aWidth, int16_t& threshold) {
                             ++requests[1];
                             rf = 0, delay = kProbeDelayUs, range = 50, count = 400, velocity = 5920, probeDelay = kProbeDelayUs;
                             aStart = 5, aWidth = 40, threshold = 20;
                         });
        QObject::connect(k(), &KilvaneCtrl::CurvatureRequest, [this](int16_t& curved, float& radius, float& thick) {
            ++requests[2];
            // -1 is True as a 16-bit Visual Basic Boolean, here and in the DAC answer below.
            curved = -1, radius = 150, thick = 20;
        });
        QObject::connect(k(), &KilvaneCtrl::DacRequest,
                         [this](int16_t& has, int16_t& value, std::span<int16_t> points) {
                             ++requests[3];
                             has = -1, value = 80;
                             // Each point gets its own value, 1000 up to 1399 for 400 points, so
                             // checking the first and the last shows that the whole array came
                             // back in place.
                             for (size_t i = 0; i < points.size(); ++i)
                                 points[i] = int16_t(1000 + i);
                         });
    }
    // Unloads the forms while the harness and the counters still exist. The handlers capture this,
    // and requests is declared after the windows, so it would otherwise end before them.
    ~KilvaneTest() override
    {
        window.Unload();
        second.Unload();
    }
    KilvaneCtrl* k() { return window.control; }

    // One tick as the on-line window hands it over.
    void tick(KilvaneCtrl* c, float x, float l, const std::vector<int16_t>& a, bool valid = true)
    {
        // The side buffers hold 200 zeros each, as these tests look only at the trace. X comes
        // before L in this call, the other way round from cellOf and pixelOf.
        const std::vector<int16_t> side(200, 0);
        c->DrawIndication(x, l, valid, a, side, side);
    }
    // The colour of a thickness of that label step, as the strip beside the map pairs them: the strip
    // draws the first colour handed at its bottom and labels its steps from the top, so label step i
    // stands beside colour 12 - i.
    QColor paletteColour(int step) const
    {
        return QColor(mapimaging::toQRgb(uint32_t(palette[size_t(kColours - 1 - step)])));
    }
    // Grabs the control's picture and reads one pixel inside the cell that holds the place. The
    // place must lie on the map, since cellOf gives nothing for one outside and the result is used
    // directly.
    QColor pixelOf(KilvaneCtrl* c, float l, float x)
    {
        const auto cell = c->data().grid.cellOf(l, x);
        // Beside the cell's centre, where marks are drawn.
        return QColor(test::grab(*c).pixel(c->layout().topPlacement().cellRect(cell->x(), cell->y()).topLeft() +
                                           QPoint(1, 1)));
    }

    // Members are built in this order and destroyed in reverse, so the class is registered and the
    // harness is up before the windows create their controls, and both outlast them.
    com::ClassRegistration registration;
    test::Harness harness;
    Window window, second;
    std::array<int32_t, kColours> palette{};
    std::array<int, 4> requests{};
};

// Pins the numbers and names by which clients reach the control, early or late bound. A renumbered
// member would break programs already built against it, so the tables spell the numbers out.
TEST_F(KilvaneTest, MembersAnswerByDispidAndByNameAndEventsStandAtTheirPositions)
{
    struct Member {
        int dispid;
        const char* name;
    };
    // The numbers have gaps, so they are written out in full and not counted up.
    const Member members[] = {
        {1, "Zoomed"}, {3, "SmallView"}, {5, "NoiseCheck"}, {6, "NoiseDetected"}, {7, "SectionView"},
        {8, "CaptionA"}, {9, "CaptionB"}, {10, "CaptionC"}, {11, "PointCount"}, {12, "DepthFilterLevel"},
        {13, "CaptionD"}, {14, "CaptionE"}, {17, "RoiActive"}, {18, "MapRegionDepth"}, {19, "MapRegionThick"},
        {20, "MapReady"}, {21, "DrawIndication"}, {22, "AppendDataToFile"}, {23, "LoadFromFile"},
        {24, "ClearImage"}, {25, "SetColors"}, {26, "ResumeScan"}, {27, "PauseScan"}, {28, "AddPoint"},
        {29, "ClearLastPoint"}, {30, "ClearAllPoints"}, {31, "Measure"}, {32, "GetPointValue"},
        {33, "DepthFilterOn"}, {34, "DepthFilterOff"}, {35, "ProfilingOn"}, {36, "ProfilingOff"}, {38, "ZoomOff"},
        {39, "PolygonOn"}, {40, "ZoomOn"}, {41, "GetPrintSize"}, {42, "PrintView"}, {43, "GetPrintArea"},
        {45, "GetZoomSize"}, {46, "PrintZoom"}, {47, "RoiOn"}, {48, "RoiOff"}, {49, "GetPrintAreaEx"},
        {50, "ShowRealShape"}, {51, "ShowActive"}, {52, "RealShapeCaption"}, {56, "GetScanPoint"},
        {58, "SelectPrintPage"}, {59, "PointPicture"}, {66, "GainChange"},
    };
    // Looks each member up both ways, so neither two names on one number nor a number moved to
    // another name goes unnoticed.
    for (const Member& m : members) {
        EXPECT_EQ(com::memberOfDispid(k()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;
        EXPECT_EQ(com::dispidOf(k()->metaObject(), QString::fromLatin1(m.name)), m.dispid) << m.name;
    }
    const Member events[] = {
        {event::GeometryRequest, "GeometryRequest"}, {event::SettingsRequest, "SettingsRequest"},
        {event::AlarmUpdate, "AlarmUpdate"}, {event::ModeChanged, "ModeChanged"},
        {event::PanelPlacement, "PanelPlacement"}, {event::ScanTick, "ScanTick"},
        {event::ThicknessReadout, "ThicknessReadout"}, {event::PanelClosed, "PanelClosed"},
        {event::PointsChanged, "PointsChanged"}, {event::MeasureReadout, "MeasureReadout"},
        {event::DepthFilterChanged, "DepthFilterChanged"}, {event::PolygonNotice, "PolygonNotice"},
        {event::PrintPointPage, "PrintPointPage"}, {event::PrintZoomPage, "PrintZoomPage"},
        {event::PrintMapPage, "PrintMapPage"}, {event::DacRequest, "DacRequest"}, {event::RoiChanged, "RoiChanged"},
        {event::CurvatureRequest, "CurvatureRequest"}, {event::ProfilingChanged, "ProfilingChanged"},
    };
    // Paired with the events above by index, so both lists must keep the same length and order.
    // Positions 13, 14 and 21 are skipped: PrintPointPage stands at 15 and ProfilingChanged at 22.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 22};
    for (size_t i = 0; i < std::size(events); ++i) {
        EXPECT_EQ(events[i].dispid, expected[i]) << events[i].name;
        EXPECT_EQ(com::memberKind(k()->metaObject(), QString::fromLatin1(events[i].name)), com::MemberKind::Event)
            << events[i].name;
    }

    // Late by name: a property let, a by-reference pair back, a short colour table refused.
    com::invoke(k(), u"SectionView", com::CallKind::Let, {{vb::Variant(vb::True)}});
    EXPECT_TRUE(k()->SectionView());
    com::invoke(k(), dispid::GainChange, com::CallKind::Let, {{vb::Variant(-1.25f)}});
    // -1.25 is exact in a single, so plain equality holds after the trip through a Variant.
    EXPECT_EQ(vb::CSng(get(k(), dispid::GainChange)), -1.25f);
    // Both elements start as 32-bit integers, so the call has variables of the right type to write
    // back into.
    std::vector<vb::Variant> size{int32_t(0), int32_t(0)};
    com::invokeByRef(k(), u"GetPrintSize", com::CallKind::Method, size);
    EXPECT_EQ(vb::CLng(size[0]), k()->widget()->width());
    // Bounds 0 to 5 give six colours where the control takes thirteen.
    vb::Array<int32_t> few(0, 5);
    EXPECT_THROW(call(k(), dispid::SetColors, {vb::Variant(few)}), com::Error);
    // A tick late-bound: the trace and the two side buffers by their first element; a short trace is refused.
    vb::Array<int16_t> trace(0, 399), side(0, 199);
    std::vector<vb::Variant> tickArgs{2.0f, 3.0f, vb::Variant(vb::True), trace, side, side};
    call(k(), dispid::DrawIndication, tickArgs);
    EXPECT_TRUE(k()->callLog().contains(QStringLiteral("DrawIndication 2 3 True")));
    // The 200-point side buffer stands in for the trace, which needs 400 points.
    std::vector<vb::Variant> shortArgs{2.0f, 3.0f, vb::Variant(vb::True), side, side, side};
    try {
        call(k(), dispid::DrawIndication, shortArgs);
        ADD_FAILURE() << "a short trace was read";
    } catch (const com::Error& e) {
        // 9 is Visual Basic's "Subscript out of range". The error is caught by hand because
        // EXPECT_THROW would check its type but not its number.
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_TRUE(k()->callLog().contains(QStringLiteral("SectionView True")));
}

// Checks the order of a scan's life: nothing ticks before ResumeScan, each request is raised once,
// and PauseScan stops the clock. The time is virtual, so the tick counts are exact.
TEST_F(KilvaneTest, ResumeAsksOnceForWhatItNeedsAndTicksEvery40MsUntilPaused)
{
    int ticks = 0;
    QObject::connect(k(), &KilvaneCtrl::ScanTick, [&] { ++ticks; });
    EXPECT_TRUE(vb::CBool(get(k(), dispid::MapReady)));
    test::advance(1000);
    EXPECT_EQ(ticks, 0);
    call(k(), dispid::ResumeScan);
    // The counts run from the moment the fixture connected its handlers, so the MapReady read
    // above is covered too: it may not cost a second request.
    EXPECT_EQ(requests, (std::array<int, 4>{1, 1, 1, 1}));
    test::advance(1000);
    // 1000 ms at 40 ms a tick gives 25.
    EXPECT_EQ(ticks, 25);
    call(k(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);

    // The handlers' writes are what the control keeps.
    const MapData& d = k()->data();
    EXPECT_EQ(d.geometry.base, 100);
    // 100 mm of arc in 2 mm cells gives 50 columns, and 40 mm of width gives 20 rows.
    EXPECT_EQ(d.grid.cols(), 50);
    EXPECT_EQ(d.grid.rows(), 20);
    const Settings& s = d.settings;
    EXPECT_EQ(std::tuple(s.rf, s.displayDelay, s.range, s.count, s.velocity, s.probeDelay, s.aStart, s.aWidth,
                         s.threshold),
              std::tuple(int16_t(0), 1.5f, 50.0f, 400, 5920.0f, 1.5f, 5.0f, 40.0f, int16_t(20)));
    EXPECT_EQ(d.curvature.radius, 150);
    // Stops the test here if the size is wrong, since the lines below read elements 0 and 399.
    ASSERT_EQ(d.dac.points.size(), 400u);
    EXPECT_EQ(d.dac.curveValue, 80);
    EXPECT_EQ(d.dac.points[0], 1000);
    EXPECT_EQ(d.dac.points[399], 1399);
    EXPECT_EQ(k()->MapRegionDepth(), 10);
    EXPECT_EQ(k()->MapRegionThick(), 20);
}

// Follows one tick from trace to readout, cell value and pixel, then the cases where nothing may
// be drawn: no echo in the gate, and a tick handed as invalid.
TEST_F(KilvaneTest, ATickOverTheBlocksBackWallColoursItsCellByItsThickness)
{
    k()->ResumeScan();
    std::vector<float> readouts;
    QObject::connect(k(), &KilvaneCtrl::ThicknessReadout, [&](float v) { readouts.push_back(v); });
    // 50 mm over 400 points is 0.125 mm a point, so a 20 mm wall stands near point 160, well
    // inside the gate from 5 to 45 mm.
    const auto wall = blockTrace(20, 50);
    tick(k(), 12, 30, wall); // X 12, L 30
    ASSERT_EQ(readouts.size(), 1u);
    EXPECT_NEAR(readouts[0], 20, 0.2); // at the echo's peak, a point of the trace (0.125 mm) or less short of it
    // Colour i stands for "<= 10 + 20 i / 12": a wall just under 20 mm takes colour 6.
    EXPECT_EQ(mapimaging::paletteStep(readouts[0], 10, 20), 6);
    EXPECT_EQ(pixelOf(k(), 30, 12), paletteColour(6));
    const auto cell = k()->data().grid.cellOf(30, 12);
    EXPECT_EQ(k()->data().grid.value(cell->x(), cell->y()), readouts[0]);

    // A thinner wall takes a lower colour; the deeper gate misses the echo of a thicker one.
    tick(k(), 12, 60, blockTrace(12.5, 50));
    // A reading near 12.5 mm lies above colour 1's bound of 11.67 mm and under colour 2's of 13.33
    // mm, so it takes colour 2.
    EXPECT_EQ(pixelOf(k(), 60, 12), paletteColour(mapimaging::paletteStep(readouts[1], 10, 20)));
    EXPECT_LT(mapimaging::paletteStep(readouts[1], 10, 20), 6);

    // No echo in the gate: -1 and nothing drawn. An invalid tick draws nothing and reads nothing.
    const QImage before = test::grab(*k());
    tick(k(), 30, 80, std::vector<int16_t>(400, 0));
    EXPECT_EQ(readouts.back(), -1.0f);
    tick(k(), 30, 90, wall, false);
    // Three readouts for four ticks: the two walls and the -1. The invalid tick raises none, and
    // ReadingCount leaves out the -1 as well.
    EXPECT_EQ(readouts.size(), 3u);
    EXPECT_EQ(test::grab(*k()), before);
    EXPECT_EQ(k()->ReadingCount(), 2);

    // With the noise check on, a change of the noise flag raises AlarmUpdate and shows in NoiseDetected.
    int alarms = 0;
    QObject::connect(k(), &KilvaneCtrl::AlarmUpdate, [&] { ++alarms; });
    com::invoke(k(), dispid::NoiseCheck, com::CallKind::Let, {{vb::Variant(vb::True)}});
    tick(k(), 1, 1, wall, true);
    tick(k(), 1, 1, wall, false);
    EXPECT_FALSE(vb::CBool(get(k(), dispid::NoiseDetected)));
    tick(k(), 1, 1, wall, false);
    tick(k(), 1, 1, wall, true);
    // The four ticks hand true, false, false, true. Going to false and back to true raises one
    // alarm each; the repeated false raises none, nor does the first tick.
    EXPECT_EQ(alarms, 2);
}

// Compares the picture built up tick by tick with a whole drawing of the same map, and counts
// whole drawings to show that ticks do not fall back on one.
TEST_F(KilvaneTest, TicksRedrawOnlyTheirCellsAndBarsAndTheScreenIsAWholeDrawingOfTheMap)
{
    k()->ResumeScan();
    k()->setSectionView(true);
    DoEvents();
    // Read after DoEvents, so the drawing caused by showing the section view is already counted
    // and only later ones show up as a difference.
    const int whole = k()->wholeDraws();
    const std::vector<std::vector<int16_t>> walls{blockTrace(20, 50), blockTrace(12.5, 50), blockTrace(16, 50)};
    // A raster over the 50 × 20 cells, cells written twice, a thinner wall over a thicker one, ticks off the map.
    auto run = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // L runs from -3, off the map, in steps of 4.1 mm to 95.4. X grows 1.7 mm per 25
            // ticks, less than a cell, so cells are hit again: ticks 3 and 28 both land at L 9.3
            // in the first row, with the 20 mm wall and then the 12.5 mm one.
            tick(k(), float((i / 25) % 24) * 1.7f, float(i % 25) * 4.1f - 3, walls[size_t(i % 3)]);
            // Events are handled only at every seventh tick, so one paint often has to cover the
            // cells of several ticks.
            if (i % 7 == 0)
                DoEvents();
        }
        DoEvents();
    };
    run(0, 120);
    EXPECT_EQ(k()->wholeDraws(), whole);
    // A tick paints its cell and its bar, not the window.
    tick(k(), 7, 33, walls[1]);
    DoEvents();
    // A single tick may paint less than a twentieth of the control's area.
    EXPECT_LT(mapimaging::testing::paintedPixels(*k()), k()->widget()->width() * k()->widget()->height() / 20);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*k()));

    // Other colours and the end view draw it whole, and the ticks after them stay true to it.
    std::array<int32_t, kColours> other{};
    // The parts stay within a byte: red falls from 255 to 27 and green rises from 0 to 132.
    for (int i = 0; i < kColours; ++i)
        other[size_t(i)] = int32_t(rgb(255 - 19 * i, 11 * i, 128));
    k()->SetColors(other);
    k()->setSmallView(EndView);
    k()->setSectionView(false);
    run(120, 200);
    // The three changes come with no DoEvents between them, so together they cost one whole
    // drawing, and the 80 ticks of the second run add none.
    EXPECT_EQ(k()->wholeDraws(), whole + 1);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*k()));
}

// Saves a map behind foreign data, loads it into the second control and compares pictures, grids
// and finally the bytes of a second save. After that, damaged files must be refused and must leave
// an empty control.
TEST_F(KilvaneTest, AMapAppendedAfterOtherDataLoadsBackFromItsOffsetAndIsWrittenTheSame)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("map.t06"));
    auto writeOther = [&](const QString& p) {
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // 422 bytes stand before the block, and file positions count from 1 as in Visual Basic, so
        // the block starts at 423.
        f.write(QByteArray(422, '\x5a'));
    };
    writeOther(path);
    k()->ResumeScan();
    int n = 0;
    QObject::connect(k(), &KilvaneCtrl::ScanTick, [&] {
        // Walls run from 11 to 29 mm and change from tick to tick: tick 0 gives 11, tick 1 gives
        // 18, tick 2 gives 25.
        const double wall = 11 + (n * 7) % 19;
        tick(k(), float((n % 20) * 2 + 1), float((n / 20) * 10 + n % 7), blockTrace(wall, 50));
        if (n % 25 == 0) {
            // GetScanPoint takes its arguments by reference, so the place has to be in variables.
            // This runs at ticks 0, 25, 50 and 75.
            float x = float(n % 20), l = float(n);
            k()->GetScanPoint(x, l);
        }
        ++n;
    });
    // 100 ticks of 40 ms each. The handler above feeds a reading at each one, as the on-line
    // window would.
    test::advance(100 * 40);
    k()->PauseScan();
    ASSERT_EQ(n, 100);
    std::vector<vb::Variant> append{path};
    EXPECT_TRUE(vb::CBool(call(k(), dispid::AppendDataToFile, append)));
    testsupport::keepFuzzSeed(QStringLiteral("recorded.payload"), k()->data().payload());

    std::vector<vb::Variant> load{path, int32_t(423)};
    EXPECT_TRUE(vb::CBool(call(second.control, dispid::LoadFromFile, load)));
    // The second control has no request handlers, so equal pictures mean that geometry, readings
    // and marks all came from the file.
    EXPECT_EQ(test::grab(*second.control), test::grab(*k()));
    EXPECT_EQ(second.control->data().grid, k()->data().grid);

    const QString again = dir.filePath(QStringLiteral("again.t06"));
    writeOther(again);
    QString againPath = again;
    EXPECT_TRUE(bool(second.control->AppendDataToFile(againPath)));
    QFile a(path), b(again);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray saved = a.readAll();
    // Compares whole files, the 422 leading bytes included, so a field that was read but not
    // written back, or the other way round, would show here.
    EXPECT_EQ(b.readAll(), saved);

    // Refused: a wrong offset, a cut file, a count past the end, a missing file. The control stays empty.
    QByteArray pastEnd = saved;
    // Counted back from the file's end: 4 bytes for the number of scan points, 8 for the last
    // reading, 8 per scan point, 50 * 20 * 4 = 4000 for the cells, and 8 for columns and rows. A
    // field added behind the map in the block shifts this place.
    const qsizetype colsAt = saved.size() - 4 - 8 - int(k()->data().scanPoints.size()) * 8 -
                             k()->data().grid.cols() * k()->data().grid.rows() * 4 - 8;
    // 1000 is 0x03E8, stored low byte first; the two upper bytes are already zero. 1000 columns of
    // 20 rows would need 80000 bytes of cells where 4000 are stored.
    pastEnd[colsAt] = char(0xE8); // columns 1000 instead of 50
    pastEnd[colsAt + 1] = char(0x03);
    struct Case {
        const char* what;
        QByteArray file;
        int32_t offset;
    };
    // Positions count from 1, so size + 1 is the first one behind the last byte and 0 lies before
    // the first.
    const Case cases[] = {
        {"offset one late", saved, 424},
        {"offset past the end", saved, int32_t(saved.size()) + 1},
        {"offset 0", saved, 0},
        {"cut", saved.left(saved.size() - 3), 423},
        {"columns past the end", pastEnd, 423},
    };
    for (const Case& c : cases) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(c.file);
        // Closed before the load, so the bytes are on disk when the control opens the file.
        f.close();
        int32_t good = 423;
        // Each case starts from a control with a map in it, so the checks below show that a failed
        // load empties it and does not keep the old readings.
        ASSERT_TRUE(bool(second.control->LoadFromFile(againPath, good))); // a map loaded before
        std::vector<vb::Variant> bad{path, c.offset};
        EXPECT_FALSE(vb::CBool(call(second.control, dispid::LoadFromFile, bad))) << c.what;
        EXPECT_EQ(second.control->ReadingCount(), 0) << c.what;
        EXPECT_TRUE(second.control->data().scanPoints.empty()) << c.what;
    }
    QString missing = dir.filePath(QStringLiteral("none.t06"));
    int32_t offset = 1;
    EXPECT_FALSE(bool(second.control->LoadFromFile(missing, offset)));
    // Appending needs a file that is already there: it fails here, and the next line checks that
    // it did not create one.
    EXPECT_FALSE(bool(second.control->AppendDataToFile(missing)));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Hiding by ShowActive must not lose the shape: turning it on again brings the shape back without
// a second ShowRealShape.
TEST_F(KilvaneTest, TheRealShapeShowsOnlyWhileTheControlIsActive)
{
    k()->setRealShapeCaption(QStringLiteral("Side View - Real Shape"));
    call(k(), dispid::ShowRealShape, {vb::Variant(int32_t(100)), vb::Variant(int32_t(400)), vb::Variant(int32_t(3))});
    EXPECT_TRUE(k()->realShapeShown());
    call(k(), dispid::ShowActive, {vb::Variant(vb::False)});
    EXPECT_FALSE(k()->realShapeShown());
    k()->ShowActive(true);
    EXPECT_TRUE(k()->realShapeShown());
    EXPECT_TRUE(k()->callLog().contains(QStringLiteral("ShowRealShape 100 400 3")));
}

// Extends the fixture with a full map, a reading in each of its 1000 cells, and a list that
// records events as text in the order they arrive. The handlers are connected after the map is
// filled, so the list starts empty.
class KilvanePostProcessing : public KilvaneTest {
protected:
    KilvanePostProcessing()
    {
        // Resuming asks for geometry and settings, which the readings need. Pausing at once keeps
        // the clock out of it, and ticks handed in directly are still drawn.
        k()->ResumeScan();
        k()->PauseScan();
        // A wall of 20 mm with a thinning to 12.5 mm around L 40, X 20.
        for (int c = 0; c < 50; ++c)
            for (int r = 0; r < 20; ++r) {
                // Columns 18 to 22 and rows 8 to 12 are thin, 25 cells in all. The ticks aim at
                // cell centres, so no reading falls on an edge between two cells.
                const bool thin = std::abs(c - 20) < 3 && std::abs(r - 10) < 3;
                tick(k(), float(r * 2 + 1), float(c * 2 + 1), thin ? thinTrace : wallTrace);
            }
        QObject::connect(k(), &KilvaneCtrl::ModeChanged, [this](int32_t b) { events << QStringLiteral("Mode %1").arg(b); });
        QObject::connect(k(), &KilvaneCtrl::RoiChanged, [this] { events << QStringLiteral("Roi"); });
        QObject::connect(k(), &KilvaneCtrl::DepthFilterChanged, [this] {
            events << QStringLiteral("Filter %1").arg(double(k()->DepthFilterLevel()));
        });
        QObject::connect(k(), &KilvaneCtrl::ProfilingChanged,
                         [this](bool f) { events << QStringLiteral("Profiling %1").arg(f); });
        QObject::connect(k(), &KilvaneCtrl::PanelPlacement, [this](int32_t& wnd, int16_t& left, int16_t& top) {
            events << QStringLiteral("Panel");
            // The answers, 2 and 7 on this window, are what the profiling test later looks for to
            // find the panel.
            wnd = hWndOf(window);
            left = 2;
            top = 7;
        });
        QObject::connect(k(), &KilvaneCtrl::PanelClosed, [this] { events << QStringLiteral("PanelClosed"); });
        QObject::connect(k(), &KilvaneCtrl::MeasureReadout, [this](int32_t axis, bool projection, float v) {
            events << QStringLiteral("Measure %1 %2 %3").arg(axis).arg(projection).arg(double(v));
        });
        QObject::connect(k(), &KilvaneCtrl::PointsChanged, [this] { events << QStringLiteral("Points"); });
        QObject::connect(k(), &KilvaneCtrl::PolygonNotice, [this] { events << QStringLiteral("PolygonNotice"); });
    }
    // Hands the list over and leaves it empty, so each check sees just the events since the one
    // before.
    QStringList takeEvents() { return std::exchange(events, {}); }

    // Built once, before the constructor's body runs, as the 1000 ticks there share these two
    // traces.
    const std::vector<int16_t> wallTrace = blockTrace(20, 50), thinTrace = blockTrace(12.5, 50);
    QStringList events;
};

TEST_F(KilvanePostProcessing, TwoPointMeasurementsRoiFilterAndProfilingReportInOrder)
{
    // L between two points: the first value, then the second as the projection.
    call(k(), dispid::Measure, {vb::Variant(int32_t(AxisL))});
    // moveCursor takes L before X. takeCursor fixes the place, so the two calls together stand for
    // one click.
    k()->moveCursor(10, 5);
    k()->takeCursor();
    k()->moveCursor(70, 5);
    k()->takeCursor();
    EXPECT_EQ(takeEvents(), (QStringList{"Measure 0 0 10", "Measure 0 1 70"}));
    EXPECT_EQ(k()->GetPointValue(AxisL, 0), 10);
    // Depth: the thickness under each point, by the mouse on the top view.
    k()->Measure(AxisY);
    const ViewLayout layout = k()->layout();
    // L 41, X 21 falls in cell (20, 10) in the middle of the thinning; L 5, X 5 falls in cell (2,
    // 2) on the full wall.
    test::mouseDown(*k(), layout.topPixel(41, 21));
    test::mouseUp(*k(), layout.topPixel(41, 21));
    test::mouseDown(*k(), layout.topPixel(5, 5));
    test::mouseUp(*k(), layout.topPixel(5, 5));
    const mapimaging::MapGrid& grid = k()->data().grid;
    EXPECT_EQ(takeEvents(), (QStringList{QStringLiteral("Measure 2 0 %1").arg(double(grid.value(20, 10).value())),
                                         QStringLiteral("Measure 2 1 %1").arg(double(grid.value(2, 2).value()))}));
    // Makes sure the two cells really differ, so the readouts above could not match with the
    // points swapped.
    EXPECT_LT(grid.value(20, 10).value(), 13);
    EXPECT_GT(grid.value(2, 2).value(), 19);

    // The region of interest rebuilds the colours over the readings' range and back.
    call(k(), dispid::RoiOn);
    EXPECT_EQ(takeEvents(), (QStringList{"Mode 1", "Mode 0", "Roi"}));
    EXPECT_TRUE(vb::CBool(get(k(), dispid::RoiActive)));
    const auto range = grid.range().value();
    // The colours now start at the thinnest reading and end at the thickest, in place of the 10 to
    // 30 mm the geometry asked for.
    EXPECT_EQ(vb::CSng(get(k(), dispid::MapRegionDepth)), range.first);
    EXPECT_EQ(k()->MapRegionDepth() + k()->MapRegionThick(), range.second);
    // L 45, X 25 is cell (22, 12), a corner of the thinning. It holds the thinnest reading, so it
    // takes the first colour.
    EXPECT_EQ(pixelOf(k(), 45, 25), paletteColour(0));
    call(k(), dispid::RoiOff);
    EXPECT_EQ(takeEvents(), (QStringList{"Mode 1", "Mode 0", "Roi"}));
    EXPECT_EQ(k()->MapRegionDepth(), 10);
    EXPECT_FALSE(k()->RoiActive());

    // The depth filter keeps the cells not thicker than its level.
    call(k(), dispid::DepthFilterOn);
    k()->setDepthFilterLevel(15);
    call(k(), dispid::DepthFilterOff);
    // The filter opens at 20, reports each new level, and says -1 when it is switched off.
    EXPECT_EQ(takeEvents(), (QStringList{"Filter 20", "Filter 15", "Filter -1"}));
    k()->DepthFilterOn();
    k()->setDepthFilterLevel(15);
    // One picture serves both checks: the thin cell (21, 11) keeps its colour at level 15, and the
    // full wall at (2, 3) must not show its own.
    const QImage filtered = test::grab(*k());
    const auto place = k()->layout().topPlacement();
    EXPECT_EQ(QColor(filtered.pixel(place.cellRect(21, 11).topLeft() + QPoint(1, 1))),
              paletteColour(mapimaging::paletteStep(grid.value(21, 11).value(), 10, 20)));
    EXPECT_NE(QColor(filtered.pixel(place.cellRect(2, 3).topLeft() + QPoint(1, 1))),
              paletteColour(mapimaging::paletteStep(grid.value(2, 3).value(), 10, 20)));
    k()->DepthFilterOff();
    // Drops the filter's events, so the profiling check below starts from an empty list.
    takeEvents();

    // Profiling asks where its panel goes, shows it there, and closes it again.
    call(k(), dispid::ProfilingOn);
    EXPECT_EQ(takeEvents(), (QStringList{"Panel", "Profiling 1"}));
    EXPECT_TRUE(k()->callLog().contains(QStringLiteral("PanelPlacement answered %1 2 7").arg(hWndOf(window))));
    QWidget* panel = nullptr;
    // The panel is found by the place the handler answered: a visible child of the window at (2,
    // 7).
    for (QWidget* w : windowFromHWnd(hWndOf(window))->findChildren<QWidget*>())
        if (w->pos() == QPoint(2, 7) && w->isVisible())
            panel = w;
    EXPECT_NE(panel, nullptr);
    call(k(), dispid::ProfilingOff);
    EXPECT_EQ(takeEvents(), (QStringList{"PanelClosed", "Profiling 0"}));
}

TEST_F(KilvanePostProcessing, TenPointsAtMostAPolygonOfTwoCornersIsRefusedAndTheirPrintAreas)
{
    // The points lie at L 1, 5, up to 41 on X 21. The eleventh is refused without an event, which
    // is why both the count and the number of events are 10.
    for (int i = 0; i < 11; ++i) {
        k()->moveCursor(float(4 * i + 1), 21);
        call(k(), dispid::AddPoint);
    }
    EXPECT_EQ(vb::CInt(get(k(), dispid::PointCount)), 10);
    EXPECT_EQ(takeEvents().size(), 10);
    call(k(), dispid::ClearLastPoint);
    EXPECT_EQ(k()->PointCount(), 9);
    EXPECT_EQ(takeEvents(), QStringList{"Points"});

    // Point 10 (index 9) is in the thinning: L, X and its wall, H as a share of the nominal 30 mm.
    std::vector<vb::Variant> area{int16_t(9), 0.0f, 0.0f, 0.0f, int32_t(0)};
    // Clearing the last point left nine, so 8 is the highest index and 9 is refused.
    EXPECT_THROW(call(k(), dispid::GetPrintArea, area), com::Error);
    std::vector<vb::Variant> ex{int16_t(8), 0.0f, int16_t(0), 0.0f, vb::Variant(vb::False), 0.0f};
    call(k(), dispid::GetPrintAreaEx, ex);
    // Point 8 was marked at L 4 * 8 + 1 = 33. That is column 16, just outside the thinning.
    EXPECT_EQ(vb::CSng(ex[1]), 33);
    EXPECT_EQ(vb::CSng(ex[5]), 21);
    EXPECT_TRUE(vb::CBool(ex[4]));
    // The share is taken of depth plus thickness, 10 + 20 = 30 mm: a wall of 19.9 mm gives 66.3,
    // rounded to 66.
    EXPECT_EQ(vb::CInt(ex[2]), std::lround(100 * vb::CSng(ex[3]) / 30));
    // The index chosen here is also the one Ctrl+T hands to PrintPointPage further down.
    call(k(), dispid::SelectPrintPage, {vb::Variant(int16_t(2))});
    const vb::Variant picture = get(k(), dispid::PointPicture);
    ASSERT_TRUE(picture.isObject());

    call(k(), dispid::PolygonOn);
    k()->moveCursor(10, 10);
    k()->takeCursor();
    k()->moveCursor(30, 10);
    k()->takeCursor();
    k()->closePolygon();
    // Two corners enclose no area, so closing raises the notice. PolygonOn then starts afresh with
    // four corners, which close without one.
    EXPECT_EQ(takeEvents(), QStringList{"PolygonNotice"});
    k()->PolygonOn();
    for (QPointF c : {QPointF(30, 12), QPointF(52, 12), QPointF(52, 30), QPointF(30, 30)}) {
        k()->moveCursor(float(c.x()), float(c.y()));
        k()->takeCursor();
    }
    k()->closePolygon();
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_TRUE(k()->viewState().polygonClosed);

    // The print keys.
    int maps = 0, zooms = 0, pointPages = 0;
    QObject::connect(k(), &KilvaneCtrl::PrintMapPage, [&] { ++maps; });
    // The thinnest variant counts ten and the other one, so a total of 1 means one event, and of
    // the right variant.
    QObject::connect(k(), &KilvaneCtrl::PrintZoomPage, [&](bool thinnest) { zooms += thinnest ? 10 : 1; });
    QObject::connect(k(), &KilvaneCtrl::PrintPointPage, [&](int16_t i) { pointPages += i; });
    // The keys are pressed at the window, so the control needs the focus to get them.
    k()->SetFocus();
    test::pressKey(window, 'P', vbCtrlMask);
    test::pressKey(window, 'Z', vbCtrlMask);
    test::pressKey(window, 'T', vbCtrlMask);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(zooms, 1);
    // The handler adds up the indices, so 2 stands for the point selected above and not for two
    // events.
    EXPECT_EQ(pointPages, 2);
}

TEST_F(KilvanePostProcessing, PrintViewAndPrintZoomDrawIntoAPictureBoxWhatTheControlShows)
{
    std::vector<vb::Variant> size{int32_t(0), int32_t(0)};
    call(k(), dispid::GetPrintSize, size);
    PictureBox* box = window.Picture1;
    // Without a border and with pixels as its unit, the box's drawing area can match the control's
    // picture one to one; AutoRedraw keeps what is drawn so that Image can return it.
    box->setBorderStyle(0);
    box->setScaleMode(vbPixels);
    box->setAutoRedraw(true);
    box->Move(box->Left(), box->Top(), vb::CLng(size[0]), vb::CLng(size[1]));
    DoEvents();
    call(k(), dispid::PrintView, {vb::Variant(hDCOf(*box))});
    // Both pictures are brought to one format first, since images of different formats do not
    // compare equal pixel for pixel.
    EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32), test::grab(*k()).convertToFormat(QImage::Format_RGB32));

    call(k(), dispid::GetZoomSize, size);
    // Eight pixels a cell: 50 * 8 = 400 across and 20 * 8 = 160 down.
    EXPECT_EQ(vb::CLng(size[0]), 400);
    EXPECT_EQ(vb::CLng(size[1]), 160); // 50 by 20 cells
    box->Move(box->Left(), box->Top(), vb::CLng(size[0]), vb::CLng(size[1]));
    DoEvents();
    call(k(), dispid::PrintZoom, {vb::Variant(hDCOf(*box))});
    EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32), k()->zoomImage().convertToFormat(QImage::Format_RGB32));
    // 12345 is no device context the program handed out, and the call must answer with an error
    // and not draw.
    EXPECT_THROW(call(k(), dispid::PrintView, {vb::Variant(int32_t(12345))}), com::Error);
}

} // namespace
