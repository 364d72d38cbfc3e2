// The multi-view map control on a bare form with the virtual clock: members by dispid and by every name, events and
// their second names, the tick pace and the requests' answers, a recorded scan drawn in the colour table's colours,
// appended after other data and loaded back (and refused when damaged), the post-processing events and printing.
#include "classes.h"
#include "tarrantctrl.h"

#include <outside/mapimaging/testing/keptpicture.h>
#include <outside/mapimaging/testing/mapwindow.h>

#include <forms/handles.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>
#include <cmath>

using namespace tarrant;
using namespace forms;

namespace {

// Ties the shared map window to this control class and its interface, so that a test reaches the
// control both through its C++ members and through dispatch.
class Window : public mapimaging::testing::MapWindow<TarrantCtrl, _Tarrant> {
public:
    Window() : MapWindow(kTarrantProgId, QStringLiteral("Ostrum1")) {}
};

using mapimaging::testing::call;
using mapimaging::testing::get;

// Turns a raised error into its number so that a test can compare it; 0 means that nothing was
// raised. In these tests 9 is a subscript out of range and 5 an invalid call or argument. An
// exception of another type is not caught and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}

// A trace of 400 points with one echo of `level` at point `at` (its sound path range × at / 400).
std::vector<int16_t> echoTrace(int at, int16_t level)
{
    // The floor of 6 lies far below the threshold, so only the echo can be read. The half-height
    // sample after the peak gives the echo a flank and needs `at` to be 398 at most.
    std::vector<int16_t> trace(400, 6);
    trace[size_t(at)] = level;
    trace[size_t(at) + 1] = int16_t(level / 2);
    return trace;
}

// Red goes in the low byte, as in a VB colour. Step 1 of the fixture's table, (19, 223, 53),
// becomes 0x35DF13, and toQRgb has to turn it round before it is compared with a pixel.
uint32_t rgb(int r, int g, int b) { return uint32_t(r | (g << 8) | (b << 16)); }

// The on-line window's answers: a 100 mm arc, 40 mm wide in cells of 2 mm, the gate from 5 mm over 40 mm of a
// 50 mm screen, threshold 20 %.
struct Answers {
    // Only the GeometryRequest answer uses these two. SettingsRequest keeps answering 5 and 40, so
    // a test can move the map's colour window alone.
    float gateStart = 5, gateWidth = 40;
    // Counts the requests in the order geometry, settings, curvature, DAC, so that a test can tell
    // which were raised and how often.
    std::array<int, 4> asked{};
};

class TarrantTest : public ::testing::Test {
protected:
    // Both controls get the same colour table and captions, because a map loaded into the second
    // one is later compared pixel by pixel with the first. Only the first has its requests
    // answered.
    TarrantTest() : registration(kClasses[0])
    {
        window.Show();
        second.Show();
        DoEvents();
        // The factors keep every channel within 0 to 255 up to step 12 (228, 36, 124) and make all
        // 13 colours differ, so a pixel names its step without doubt.
        for (int i = 0; i < 13; ++i)
            table[size_t(i)] = int32_t(rgb(19 * i, 240 - 17 * i, (i * 53) % 256));
        for (TarrantCtrl* c : {t(), second.control}) {
            c->SetColorsDefault(13, 1, 1, table);
            c->setCaptionA(QStringLiteral("Distance"));
            c->setCaptionB(QStringLiteral("Side"));
        }
        TarrantCtrl* c = t();
        // The handler runs inside the emit and writes through the references, so the control has
        // its answers as soon as the signal returns.
        QObject::connect(c, &TarrantCtrl::GeometryRequest,
                         [this](int32_t& units, float& base, float& width, float& start, float& gate, float& index) {
                             ++answers.asked[0];
                             units = 0, base = 100, width = 40, start = answers.gateStart, gate = answers.gateWidth;
                             index = 2;
                         });
        QObject::connect(c, &TarrantCtrl::SettingsRequest,
                         [this](int16_t& rf, float& delay, float& range, int32_t& count, float& velocity,
                                float& probeDelay, float& start, float& width, int16_t& threshold) {
                             ++answers.asked[1];
                             // The screen from the probe's face: the display delay at the probe delay.
                             rf = 0, delay = 1.5f, range = 50, count = 400, velocity = 5920, probeDelay = 1.5f;
                             start = 5, width = 40, threshold = 20;
                         });
        QObject::connect(c, &TarrantCtrl::CurvatureRequest, [this](int16_t& curved, float& radius, float& end) {
            ++answers.asked[2];
            curved = -1, radius = 150, end = 45;
        });
        // Each point gets its own value, 500 to 899 for 400 points, so that a shifted or shortened
        // curve shows at its first and last entries.
        QObject::connect(c, &TarrantCtrl::DacRequest, [this](int16_t& on, int16_t& mode, std::span<int16_t> curve) {
            ++answers.asked[3];
            on = -1, mode = 2;
            for (size_t i = 0; i < curve.size(); ++i)
                curve[i] = int16_t(500 + i);
        });
    }
    ~TarrantTest() override
    {
        // The windows are unloaded while the answers and the table still exist, since the handlers
        // connected above write into this fixture.
        window.Unload();
        second.Unload();
    }
    TarrantCtrl* t() { return window.control; }

    // Takes x before l, as DrawIndication does. The position and the flag are copies, which gives
    // the by-reference parameters something to bind to and keeps whatever is written there away
    // from the caller.
    void tick(TarrantCtrl* c, float x, float l, const std::vector<int16_t>& trace, bool valid = true)
    {
        const std::vector<int16_t> zeros(3, 0);
        c->DrawIndication(x, l, valid, trace, zeros, zeros);
    }
    QColor tableColour(int step) const { return QColor(mapimaging::toQRgb(uint32_t(table[size_t(step)]))); }
    // The colour drawn in the cell of (L, X), away from the marks at its centre.
    QColor pixelOf(TarrantCtrl* c, float l, float x)
    {
        // The result is used without a check, so (l, x) has to lie on the map.
        const auto cell = c->data().depth.cellOf(l, x);
        return QColor(
            test::grab(*c).pixel(c->layout().topPlacement().cellRect(cell->x(), cell->y()).topLeft() + QPoint(1, 1)));
    }

    // Declared first so that the class is registered before the windows create their controls and
    // stays registered until they are gone.
    com::ClassRegistration registration;
    test::Harness harness;
    Window window, second;
    std::array<int32_t, 13> table{};
    Answers answers;
};

TEST_F(TarrantTest, MembersAnswerByDispidAndByEveryNameAndEventsStandAtTheirPositions)
{
    struct Member {
        int dispid;
        const char* name;
        const char* alias;
    };
    const Member members[] = {
        {2, "Zoomed", nullptr}, {8, "RoiStart", "ReportValueA"}, {9, "RoiExtent", "ReportValueB"},
        {12, "SmallView", nullptr}, {13, "CaptionA", nullptr}, {14, "CaptionB", nullptr},
        {17, "TopViewKind", nullptr}, {18, "NoiseCheck", "ShowCoordinate"}, {19, "SectionView", "ShowAngle"},
        {20, "RoiActive", "ReportValueC"}, {23, "ScanPositionValue", nullptr}, {24, "RealShapeCaption", nullptr},
        {25, "ResetImage", nullptr}, {26, "DrawIndication", nullptr}, {27, "ClearImage", nullptr},
        {28, "SetColorsDefault", nullptr}, {31, "ResumeScan", nullptr}, {32, "PauseScan", nullptr},
        {33, "SetColorsDefault2", nullptr}, {47, "SetColorsGray", nullptr}, {48, "SetColorsThermal", nullptr},
        {50, "PrintView", nullptr}, {51, "GetPointValues", "GetPoint"}, {53, "GetPrintSize", nullptr},
        {54, "PrintReport", nullptr}, {57, "ShowRealShape", nullptr}, {58, "ShowActive", nullptr},
        {62, "SelectPoint", nullptr}, {63, "PointPicture", nullptr},
    };
    for (const Member& m : members) {
        // Looks both ways: the dispid must lead to the canonical name only, while the loop below
        // wants both names to lead to the dispid.
        EXPECT_EQ(com::memberOfDispid(t()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;
        for (const char* name : {m.name, m.alias})
            if (name) {
                EXPECT_EQ(com::dispidOf(t()->metaObject(), QString::fromLatin1(name)), m.dispid) << name;
                EXPECT_NE(com::memberKind(t()->metaObject(), QString::fromLatin1(name)), com::MemberKind::None);
            }
    }
    // Called by name only.
    for (const char* name : {"AppendDataToFile", "LoadFromFile", "ZoomView", "Measure", "Profile", "ProfilingOff",
                             "AmplitudeFilterOn", "AmplitudeFilterOff", "DepthFilterOn", "DepthFilterOff",
                             "SetTofPoint", "ClearLastTofPoint", "ClearAllTofPoints", "PointCount", "PolygonOn",
                             "RoiOn", "RoiOff", "ReportValueD", "EndProcessing", "PrintZoom"})
        EXPECT_NE(com::memberKind(t()->metaObject(), QString::fromLatin1(name)), com::MemberKind::None) << name;

    struct Event {
        int position;
        int expected;
        std::vector<const char*> names;
    };
    // The positions are written out as numbers beside the constants, so renumbering a constant
    // fails here even though the code would still build. Names listed together share a position.
    const Event events[] = {
        {event::SettingsRequest, 0, {"SettingsRequest"}}, {event::DacRequest, 1, {"DacRequest"}},
        {event::CurvatureRequest, 2, {"CurvatureRequest"}}, {event::GeometryRequest, 3, {"GeometryRequest"}},
        {event::ModeChanged, 4, {"ModeChanged"}}, {event::AlarmCheck, 5, {"AlarmCheck", "AlarmUpdate"}},
        {event::ScanTick, 6, {"ScanTick"}}, {event::RoiChanged, 12, {"RoiChanged"}},
        {event::PrintPage, 18, {"PrintPage"}}, {event::PrintPointPage, 19, {"PrintPointPage"}},
        {event::CurrentReadout, 20, {"CurrentReadout", "ThicknessReadout", "DepthAmplitudeReadout"}},
        {event::ViewResized, 21, {"ViewResized"}}, {event::ViewChanged, 22, {"ViewChanged"}},
        {event::MeasureReadout, 23, {"MeasureReadout"}}, {event::CursorReadout, 24, {"CursorReadout"}},
        {event::DepthFilterChanged, 25, {"DepthFilterChanged"}}, {event::PointsChanged, 26, {"PointsChanged"}},
        {event::PolygonWarning, 27, {"PolygonWarning"}},
        {event::AmplitudeFilterChanged, 28, {"AmplitudeFilterChanged"}}, {event::PrintZoomPage, 29, {"PrintZoomPage"}},
    };
    for (const Event& e : events) {
        EXPECT_EQ(e.position, e.expected) << e.names[0];
        for (const char* name : e.names)
            EXPECT_EQ(com::memberKind(t()->metaObject(), QString::fromLatin1(name)), com::MemberKind::Event) << name;
    }

    // The second names reach the same members, both ways.
    com::invoke(t(), u"ShowCoordinate", com::CallKind::Let, {{vb::Variant(vb::True)}});
    // Written under the second name and read by the dispid of the first, which only agrees if both
    // reach the same state.
    EXPECT_TRUE(vb::CBool(get(t(), dispid::NoiseCheck)));
    com::invoke(t(), u"ShowAngle", com::CallKind::Let, {{vb::Variant(vb::True)}});
    EXPECT_TRUE(vb::CBool(get(t(), dispid::SectionView)));
    EXPECT_EQ(vb::CSng(com::invoke(t(), u"ReportValueA", com::CallKind::Get)), vb::CSng(get(t(), dispid::RoiStart)));
    EXPECT_EQ(vb::CSng(com::invoke(t(), u"ReportValueB", com::CallKind::Get)), t()->RoiExtent());
    EXPECT_FALSE(vb::CBool(com::invoke(t(), u"ReportValueC", com::CallKind::Get)));
    // Taken before any tick, so the point lies on an empty map and its distance can only be the
    // mark for no reading.
    t()->SetTofPoint();
    std::vector<vb::Variant> point{int16_t(0), 0.0f, 0.0f, 0.0f, 0.0f};
    com::invokeByRef(t(), u"GetPoint", com::CallKind::Method, point);
    EXPECT_EQ(vb::CSng(point[3]), -1.0f); // no reading under the point
    // With one point stored, 0 is the only index there is, and 1 is already past the end.
    point[0] = int16_t(1);
    EXPECT_EQ(errorOf([&] { call(t(), dispid::GetPointValues, point); }), 9);

    // Arrays by their first element: short ones are refused, never read past.
    vb::Array<int16_t> trace(0, 399), three(0, 2), two(0, 1);
    // VB bounds include both ends: 0 to 399 is a full trace of 400 values, 0 to 2 holds three
    // values and 0 to 1 one too few.
    std::vector<vb::Variant> tickArgs{2.0f, 3.0f, vb::Variant(vb::True), trace, three, three};
    call(t(), dispid::DrawIndication, tickArgs);
    EXPECT_EQ(t()->TickCount(), 1);
    // Each row shortens one of the three arrays and leaves the others long enough, so every length
    // check is tried by itself.
    const vb::Array<int16_t>* shortOnes[][3] = {{&three, &three, &three}, {&trace, &two, &three}, {&trace, &three, &two}};
    for (const auto& arrays : shortOnes) {
        std::vector<vb::Variant> bad{2.0f, 3.0f, vb::Variant(vb::True), *arrays[0], *arrays[1], *arrays[2]};
        EXPECT_EQ(errorOf([&] { call(t(), dispid::DrawIndication, bad); }), 9);
    }
    // Still 1: a refused call must not count as a tick.
    EXPECT_EQ(t()->TickCount(), 1);
    // Twelve entries. Asking for 13 colours reads past them and gives 9, asking for a single
    // colour gives 5 whatever the table holds, and asking for 12 fits exactly.
    vb::Array<int32_t> colours(0, 11);
    EXPECT_EQ(errorOf([&] { call(t(), dispid::SetColorsGray, {int16_t(13), int16_t(1), int16_t(1), colours}); }), 9);
    EXPECT_EQ(errorOf([&] { call(t(), dispid::SetColorsGray, {int16_t(1), int16_t(1), int16_t(1), colours}); }), 5);
    call(t(), dispid::SetColorsThermal, {int16_t(12), int16_t(1), int16_t(1), colours});
    EXPECT_EQ(t()->data().colouring.scheme, Scheme::Thermal);
    EXPECT_EQ(t()->data().colouring.table.size(), 12u);
    EXPECT_TRUE(t()->callLog().contains(QStringLiteral("SetColorsThermal 12 1 1")));

    // A by-reference size back, a zoom that resizes at once.
    std::vector<vb::Variant> size{int16_t(0), int16_t(0)};
    com::invokeByRef(t(), u"GetPrintSize", com::CallKind::Method, size);
    EXPECT_EQ(vb::CInt(size[0]), t()->reportPicture().width());
    com::invoke(t(), dispid::Zoomed, com::CallKind::Let, {{vb::Variant(vb::True)}});
    EXPECT_EQ(t()->widget()->size(), t()->zoomedSize());
    EXPECT_TRUE(vb::CBool(get(t(), dispid::Zoomed)));
    t()->setZoomed(false);
    EXPECT_EQ(t()->widget()->size(), QSize(333, 320));
}

TEST_F(TarrantTest, ResumeAsksForItsSettingsAndTicksEvery40MsOnlyWhileResumed)
{
    int ticks = 0;
    QObject::connect(t(), &TarrantCtrl::ScanTick, [&] { ++ticks; });
    test::advance(1000);
    EXPECT_EQ(ticks, 0);
    // One resume has to raise each of the four requests once, before the first tick comes.
    call(t(), dispid::ResumeScan);
    EXPECT_EQ(answers.asked, (std::array<int, 4>{1, 1, 1, 1}));
    // 1000 ms at 40 ms a tick makes 25, and the same second after PauseScan must add none.
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
    call(t(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);

    const ScanData& d = t()->data();
    // The 100 mm arc and the 40 mm width divided by the scan index of 2 mm.
    EXPECT_EQ(std::tuple(d.depth.cols(), d.depth.rows()), std::tuple(50, 20));
    const Settings& s = d.settings;
    EXPECT_EQ(std::tuple(s.rf, s.displayDelay, s.range, s.pointCount, s.velocity, s.probeDelay, s.gateStart,
                         s.gateWidth, s.threshold),
              std::tuple(int16_t(0), 1.5f, 50.0f, 400, 5920.0f, 1.5f, 5.0f, 40.0f, int16_t(20)));
    EXPECT_EQ(std::tuple(d.curvature.curved, d.curvature.radius, d.curvature.gateEnd),
              std::tuple(int16_t(-1), 150.0f, 45.0f));
    ASSERT_EQ(d.dac.curve.size(), 400u);
    EXPECT_EQ(std::tuple(d.dac.curveMode, d.dac.curve[0], d.dac.curve[399]),
              std::tuple(int16_t(2), int16_t(500), int16_t(899)));
    // No region of interest has been taken, so these give the window from the GeometryRequest
    // answer.
    EXPECT_EQ(vb::CSng(get(t(), dispid::RoiStart)), 5);
    EXPECT_EQ(vb::CSng(get(t(), dispid::RoiExtent)), 40);

    // An echo at 20 mm of the 5 … 45 mm window takes step 5 ("<= 5 + 40 × 5 / 12"); answered a window of
    // 15 … 25 mm at the next resume, the same echo takes step 6, and with a ResetImage the map starts anew.
    tick(t(), 11, 31, echoTrace(160, 300));
    EXPECT_EQ(pixelOf(t(), 31, 11), tableColour(5));
    // In the new window the bounds are 15 + 10 × k / 12, and the first to reach 20 mm is k = 6.
    // The reading itself stays the same, so the change of colour shows that resuming redraws the
    // stored map with the new window.
    answers.gateStart = 15, answers.gateWidth = 10;
    t()->ResumeScan();
    t()->PauseScan();
    EXPECT_EQ(pixelOf(t(), 31, 11), tableColour(6));
    EXPECT_EQ(answers.asked[0], 2);
    // Asks for the geometry once more, hence the third count, and unlike a resume drops the
    // readings.
    call(t(), dispid::ResetImage);
    EXPECT_EQ(answers.asked[0], 3);
    EXPECT_EQ(t()->ReadingCount(), 0);
}

TEST_F(TarrantTest, ATickReadsTheHighestEchoInTheGateAndSaysWhenTheScanStepsBack)
{
    t()->ResumeScan();
    t()->PauseScan();
    std::vector<std::pair<float, float>> readouts, thickness, depthAmplitude;
    int alarms = 0, alarmUpdates = 0;
    QObject::connect(t(), &TarrantCtrl::CurrentReadout, [&](float d, float a) { readouts.emplace_back(d, a); });
    QObject::connect(t(), &TarrantCtrl::ThicknessReadout, [&](float d, float a) { thickness.emplace_back(d, a); });
    QObject::connect(t(), &TarrantCtrl::DepthAmplitudeReadout,
                     [&](float d, float a) { depthAmplitude.emplace_back(d, a); });
    QObject::connect(t(), &TarrantCtrl::AlarmCheck, [&] { ++alarms; });
    QObject::connect(t(), &TarrantCtrl::AlarmUpdate, [&] { ++alarmUpdates; });

    // Two echoes in the gate: the higher one counts, its dB against the threshold of 20 % of 511.
    std::vector<int16_t> two = echoTrace(80, 200);
    // Sample 240 is the higher echo but the later one, so a search that stops at the first echo
    // over the threshold would read 10 mm instead of 30.
    two[240] = 400;
    tick(t(), 5, 10, two);
    ASSERT_EQ(readouts.size(), 1u);
    EXPECT_FLOAT_EQ(readouts[0].first, 30); // point 240 of 400 over 50 mm
    EXPECT_NEAR(readouts[0].second, 20 * std::log10(400 / 102.2), 1e-4);
    // Echoes outside the gate or under the threshold, and an invalid tick, read out none.
    tick(t(), 5, 12, echoTrace(8, 500));  // 1 mm, before the gate
    tick(t(), 5, 14, echoTrace(380, 500)); // 47.5 mm, past it
    tick(t(), 5, 16, echoTrace(100, 90));
    tick(t(), 5, 18, echoTrace(100, 400), false);
    // The first readout is the good one; the four after it must carry a negative depth.
    for (size_t i = 1; i < readouts.size(); ++i)
        EXPECT_LT(readouts[i].first, 0) << i;
    EXPECT_EQ(readouts.size(), 5u);
    EXPECT_EQ(thickness, readouts);
    EXPECT_EQ(depthAmplitude, readouts);
    // The alarm events come with every tick, also with those that had no echo or were marked
    // invalid.
    EXPECT_EQ(std::pair(alarms, alarmUpdates), std::pair(5, 5));
    EXPECT_EQ(t()->ReadingCount(), 1);

    // A step back by more than one scan index (2 mm) makes the scan position bad until the next good step.
    struct Step {
        float l;
        bool ok;
    };
    // The last tick above stood at 18. Each step is judged against the tick just before it, even a
    // bad one: 15 is good after 14.5 although it lies 3 mm behind 18. Going from 15 to 13.5 is a
    // step back of 1.5 mm and stays within the index, and a step forward is good at any length.
    for (const Step& s : {Step{17, true}, Step{14.5f, false}, Step{15, true}, Step{13.5f, true}, Step{20, true}}) {
        tick(t(), 5, s.l, echoTrace(100, 300));
        EXPECT_EQ(vb::CBool(get(t(), dispid::ScanPositionValue)), s.ok) << s.l;
    }
}

// 200 ticks over 50 × 4 cells of 2 mm: a depth and a level for each.
class TarrantRecording : public TarrantTest {
protected:
    // Seven depths against the five levels below repeat together only after 35 ticks, so
    // neighbouring cells differ and a reading stored in the wrong place shows.
    static int pointOf(int n) { return 40 + (n % 7) * 20; } // 5 … 20 mm
    static int16_t levelOf(int n) { return int16_t(300 + (n % 5) * 40); }
    // Odd millimetres are the centres of the 2 mm cells. L runs 1, 3 … 99 and then starts again
    // with x 10 mm further, so no two of the 200 ticks share a cell.
    static float lOf(int n) { return float((n % 50) * 2 + 1); }
    static float xOf(int n) { return float((n / 50) * 10 + 1); }

    void record()
    {
        QObject::connect(t(), &TarrantCtrl::CurrentReadout, [this](float d, float) { depths.push_back(d); });
        QObject::connect(t(), &TarrantCtrl::ScanTick, [this] {
            // Answers a tick the way a host does, from within the event. The counter goes on past
            // 200 but feeds nothing more, so a later resume cannot alter the recorded map.
            const int n = fed++;
            if (n < 200)
                tick(t(), xOf(n), lOf(n), echoTrace(pointOf(n), levelOf(n)));
        });
        t()->ResetImage();
        t()->ResumeScan();
        // 200 ticks of 40 ms each; the check on the counter below would notice if one were lost or
        // added.
        test::advance(200 * 40);
        t()->PauseScan();
        ASSERT_EQ(fed, 200);
    }
    std::vector<float> depths;
    int fed = 0;
};

TEST_F(TarrantTest, TicksRedrawOnlyTheirCellsAndColumnsAndTheScreenIsAWholeDrawingOfTheMap)
{
    t()->ResumeScan();
    t()->PauseScan();
    t()->setSectionView(true);
    t()->setNoiseCheck(true); // the last reading's place beside caption A
    DoEvents();
    // Taken after DoEvents, so that the drawing caused by the two settings above is already done
    // and not charged to the ticks.
    const int whole = t()->wholeDraws();
    // A raster over the 50 × 20 cells: echoes at several depths and heights, weaker ones over stronger, ticks off
    // the map and without an echo.
    auto run = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // The column step gives -3 first, which is off the map. The rows at x = 0 and 1.7 both
            // fall in the first 2 mm, so the second pass lands on cells already filled. Levels
            // start at 120, above the threshold of 102.2, and every eleventh tick is invalid.
            tick(t(), float((i / 25) % 24) * 1.7f, float(i % 25) * 4.1f - 3,
                 echoTrace(60 + (i * 37) % 300, int16_t(120 + (i * 53) % 380)), i % 11 != 0);
            // Painting only now and then lets several ticks gather between two paints, which tests
            // that all their changed areas are kept.
            if (i % 7 == 0)
                DoEvents();
        }
        DoEvents();
    };
    run(0, 120);
    // 120 ticks must not have caused a single whole drawing.
    EXPECT_EQ(t()->wholeDraws(), whole);
    tick(t(), 7, 33, echoTrace(200, 500));
    DoEvents();
    // One tick may repaint its cell and the strips that depend on it, here less than a tenth of
    // the control.
    EXPECT_LT(mapimaging::testing::paintedPixels(*t()), t()->widget()->width() * t()->widget()->height() / 10);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*t()));

    // Another colour table and the end view draw it whole, and the ticks after them stay true to it.
    std::array<int32_t, 13> other{};
    for (int i = 0; i < 13; ++i)
        other[size_t(i)] = int32_t(rgb(250 - 18 * i, 9 * i, 100 + 5 * i));
    // These three changes follow each other without an event loop between them, so one paint
    // serves them all and the count below rises by one, not by three.
    t()->SetColorsDefault(13, 1, 1, other);
    t()->setSmallView(EndView);
    t()->setSectionView(false);
    run(120, 200);
    EXPECT_EQ(t()->wholeDraws(), whole + 1);
    // The partial drawing done after the change has to give the same picture as drawing everything
    // afresh.
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*t()));
}

TEST_F(TarrantRecording, AScanAppendedAfterOtherDataLoadsBackFromItsOffsetAndIsWrittenTheSame)
{
    record();
    ASSERT_EQ(depths.size(), 200u);
    // These take in the first tick, the last one, both ends of the depth range (0 gives 5 mm, 6
    // gives 20 mm) and one from the middle of the third row.
    for (int n : {0, 1, 6, 133, 199}) {
        const float depth = 50.0f * float(pointOf(n)) / 400;
        EXPECT_FLOAT_EQ(depths[size_t(n)], depth) << n;
        EXPECT_EQ(pixelOf(t(), lOf(n), xOf(n)), tableColour(mapimaging::paletteStep(depth, 5, 40))) << n;
    }
    EXPECT_EQ(t()->ReadingCount(), 200);
    // The amplitude view colours by dB: +12 dB the first colour, -12 dB the last.
    t()->setTopViewKind(TopAmplitude);
    // The view counts down from +12 dB over 24 dB, so a step is 2 dB wide: 12 - 9.4 is 2.6, which
    // lies above the bound of step 1 at 2 and within that of step 2 at 4.
    const float db = float(20 * std::log10(levelOf(0) / 102.2)); // 9.4 dB: step 2
    EXPECT_EQ(pixelOf(t(), lOf(0), xOf(0)), tableColour(mapimaging::paletteStep(12 - db, 0, 24)));
    t()->setTopViewKind(TopDistance);

    QTemporaryDir dir;
    // Stands for data the file held before. Its 432 bytes put the map's first byte at position
    // 433, counted from 1.
    const QByteArray other(432, '\x3c');
    auto fileWith = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        // The file object is local, so the file is flushed and closed by the time the path is
        // returned and the control opens it.
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    };
    std::vector<vb::Variant> append{fileWith(QStringLiteral("scan.t06"), other)};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(t(), u"AppendDataToFile", com::CallKind::Method, append)));
    testsupport::keepFuzzSeed(QStringLiteral("recorded.payload"), t()->data().payload());
    std::vector<vb::Variant> load{dir.filePath(QStringLiteral("scan.t06")), int32_t(433)};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(second.control, u"LoadFromFile", com::CallKind::Method, load)));
    // The second control never saw a tick, so the same picture means that readings, colour window
    // and settings all came out of the file.
    EXPECT_EQ(test::grab(*second.control), test::grab(*t()));
    EXPECT_EQ(second.control->TickCount(), 200);

    // Saving what was loaded behind the same 432 bytes has to give an identical file, which also
    // catches a field that is kept but not drawn.
    QString again = fileWith(QStringLiteral("again.t06"), other);
    EXPECT_TRUE(bool(second.control->AppendDataToFile(again)));
    QFile a(dir.filePath(QStringLiteral("scan.t06"))), b(again);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray saved = a.readAll();
    EXPECT_EQ(b.readAll(), saved);

    // Where the payload's counts stand: after the head, geometry, settings, curvature and the DAC answer.
    const qsizetype payload = 432 + 10, tableCount = payload + 24 + 32 + 10 + 6 + 800 + 8;
    const qsizetype cols = tableCount + 4 + 13 * 4 + 4;
    // Copies the saved file and overwrites four bytes at the given place, lowest byte first, so
    // each case differs from a good file in one number.
    auto withInt = [&](qsizetype at, int32_t v) {
        QByteArray bytes = saved;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Guards the sums above: writing the true column count over itself changes nothing only if the
    // place is right. If the layout moves, this stops the test before the cases damage some other
    // field.
    ASSERT_EQ(withInt(cols, 50), saved);
    struct Case {
        const char* what;
        QByteArray file;
        int32_t offset;
    };
    // Each case breaks one thing a loader has to check before it trusts a count or a position. The
    // position 432 is one byte early and so points at the last byte of the other data.
    const Case cases[] = {
        {"columns past the end", withInt(cols, 1000), 433},
        {"a negative colour count", withInt(tableCount, -1), 433},
        {"offset past the file", saved, int32_t(saved.size()) + 1},
        {"offset inside the other data", saved, 432},
        {"cut", saved.left(saved.size() - 2), 433},
    };
    for (const Case& c : cases) {
        int32_t good = 433;
        // Loads a good map before each case, so that the zeros below show the refused load
        // clearing it, not a control that was empty already.
        ASSERT_TRUE(bool(second.control->LoadFromFile(again, good)));
        std::vector<vb::Variant> bad{fileWith(QStringLiteral("bad.t06"), c.file), c.offset};
        EXPECT_FALSE(vb::CBool(com::invokeByRef(second.control, u"LoadFromFile", com::CallKind::Method, bad)))
            << c.what;
        EXPECT_EQ(std::pair(second.control->ReadingCount(), second.control->TickCount()), std::pair(0, 0)) << c.what;
    }
    QString missing = dir.filePath(QStringLiteral("none.t06"));
    int32_t offset = 433;
    EXPECT_FALSE(bool(second.control->LoadFromFile(missing, offset)));
    EXPECT_EQ(second.control->ReadingCount(), 0);
    EXPECT_FALSE(bool(second.control->AppendDataToFile(missing)));
    // A refused append must not leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(TarrantRecording, TheRealShapeShowsOnlyWhileTheControlIsActive)
{
    record();
    t()->setRealShapeCaption(QStringLiteral("Side View - Real Shape"));
    call(t(), dispid::ShowRealShape, {int32_t(100), int32_t(400), int32_t(ShapeBelow)});
    EXPECT_TRUE(t()->realShapeShown());
    // Hides the shape without forgetting it: ShowActive(true) below brings it back with no new
    // ShowRealShape.
    call(t(), dispid::ShowActive, {vb::Variant(vb::False)});
    EXPECT_FALSE(t()->realShapeShown());
    t()->ShowActive(true);
    EXPECT_TRUE(t()->realShapeShown());
}

class TarrantPostProcessing : public TarrantRecording {
protected:
    TarrantPostProcessing()
    {
        // Recorded before the log is connected, so that the events of the scan itself stay out of
        // the lists the tests compare.
        record();
        auto log = [this](QString line) { events << line; };
        // The handlers capture by value, which copies `log` into them; a reference would dangle
        // once the constructor returns.
        QObject::connect(t(), &TarrantCtrl::MeasureReadout, [=](int32_t k, int32_t second, float v) {
            log(QStringLiteral("Measure %1 %2 %3").arg(k).arg(second).arg(double(v)));
        });
        QObject::connect(t(), &TarrantCtrl::CursorReadout, [=](int32_t k, float x, float y) {
            log(QStringLiteral("Cursor %1 %2 %3").arg(k).arg(double(x)).arg(double(y)));
        });
        QObject::connect(t(), &TarrantCtrl::AmplitudeFilterChanged,
                         [=](int16_t level) { log(QStringLiteral("Amplitude %1").arg(level)); });
        QObject::connect(t(), &TarrantCtrl::DepthFilterChanged,
                         [=](float level) { log(QStringLiteral("Depth %1").arg(double(level))); });
        QObject::connect(t(), &TarrantCtrl::PointsChanged, [=] { log(QStringLiteral("Points")); });
        QObject::connect(t(), &TarrantCtrl::PolygonWarning, [=] { log(QStringLiteral("PolygonWarning")); });
        QObject::connect(t(), &TarrantCtrl::ModeChanged, [=](int32_t a) { log(QStringLiteral("Mode %1").arg(a)); });
        QObject::connect(t(), &TarrantCtrl::RoiChanged, [=] { log(QStringLiteral("Roi")); });
        QObject::connect(t(), &TarrantCtrl::ViewChanged, [=] { log(QStringLiteral("ViewChanged")); });
        // Answers as a host would, with the window that is to hold the zoomed view and its place
        // there. The zoom test later finds the panel by this place, (1, 1).
        QObject::connect(t(), &TarrantCtrl::ViewResized, [this](int32_t& wnd, int32_t& x, int32_t& y) {
            events << QStringLiteral("ViewResized");
            wnd = hWndOf(window), x = 1, y = 1;
        });
    }
    // Empties the log as it returns it, so each comparison covers only what happened since the one
    // before.
    QStringList takeEvents() { return std::exchange(events, {}); }
    QStringList events;
};

TEST_F(TarrantPostProcessing, MeasurementsProfilesFiltersAndTheRegionOfInterestReportInOrder)
{
    // Each take reports the place itself, 10 and then 70, with the flag telling first from second.
    // The difference is left to the host.
    call(t(), dispid::Measure, {int32_t(MeasureLength)});
    t()->moveCursor(10, 5);
    t()->takeCursor();
    t()->moveCursor(70, 5);
    t()->takeCursor();
    EXPECT_EQ(takeEvents(), (QStringList{"Measure 0 0 10", "Measure 0 1 70"}));
    // Depth by the mouse: the reading under each point, -1 where there is none.
    t()->Measure(MeasureDepth);
    // Tick 6 lies at L 13, X 1 and holds 20 mm. X 39 is in the last row, which the recording never
    // reached, so the second point has no reading.
    const ViewLayout layout = t()->layout();
    for (QPoint px : {layout.topPixel(lOf(6), xOf(6)), layout.topPixel(50, 39)}) {
        test::mouseDown(*t(), px);
        test::mouseUp(*t(), px);
    }
    EXPECT_EQ(takeEvents(), (QStringList{QStringLiteral("Measure 2 0 %1").arg(50.0 * pointOf(6) / 400),
                                         "Measure 2 1 -1"}));
    EXPECT_EQ(errorOf([&] { t()->Measure(3); }), 5);

    // Moving the cursor alone reports nothing; the place is reported once Profile starts, then at
    // each move, and -1, -1 when profiling ends.
    t()->moveCursor(70, 39);
    call(t(), dispid::Profile, {int32_t(ProfileLX)});
    t()->moveCursor(20, 10);
    call(t(), dispid::ProfilingOff);
    // This kind follows a depth, not a place, so the second value stays 0. It starts at 25 mm, the
    // middle of both the 5 … 45 mm window and the 50 mm screen.
    t()->Profile(ProfileY);
    t()->setProfileDepth(10);
    t()->ProfilingOff();
    EXPECT_EQ(takeEvents(), (QStringList{"Cursor 0 70 39", "Cursor 0 20 10", "Cursor 0 -1 -1", "Cursor 1 25 0",
                                         "Cursor 1 10 0", "Cursor 1 -1 -1"}));

    // ReportValueD tells the host whether a filter is on. It is asked for again after
    // DepthFilterOff, where it has to be false.
    call(t(), dispid::AmplitudeFilterOn);
    EXPECT_TRUE(vb::CBool(get(t(), dispid::ReportValueD)));
    t()->setAmplitudeFilterLevel(0);
    call(t(), dispid::AmplitudeFilterOff);
    call(t(), dispid::DepthFilterOn);
    EXPECT_EQ(t()->TopViewKind(), TopDistance);
    // 12 mm lies between the two ticks looked at: tick 0 at 5 mm keeps its colour, tick 6 at 20 mm
    // must lose its own.
    t()->setDepthFilterLevel(12);
    // Only echoes not deeper than the level are drawn.
    const int shallow = 0, deep = 6; // 5 mm and 20 mm
    EXPECT_EQ(pixelOf(t(), lOf(shallow), xOf(shallow)), tableColour(0));
    EXPECT_NE(pixelOf(t(), lOf(deep), xOf(deep)), tableColour(mapimaging::paletteStep(20, 5, 40)));
    call(t(), dispid::DepthFilterOff);
    EXPECT_FALSE(t()->ReportValueD());
    EXPECT_EQ(takeEvents(), (QStringList{"Amplitude 127", "Amplitude 0", "Amplitude 255", "Depth 25", "Depth 12",
                                         "Depth -1"}));

    // The region of interest takes the readings' depths, inside a closed polygon; two corners are refused.
    call(t(), dispid::PolygonOn);
    // Two corners enclose no area, so closing raises the warning and leaves no polygon behind.
    for (QPointF c : {QPointF(10, 10), QPointF(30, 10)}) {
        t()->moveCursor(float(c.x()), float(c.y()));
        t()->takeCursor();
    }
    t()->closePolygon();
    EXPECT_EQ(takeEvents(), QStringList{"PolygonWarning"});
    // With the polygon refused, the whole map counts. ModeChanged frames the work with 1 and 0,
    // and RoiChanged comes last, so a host that reads the window in its handler gets the new one.
    call(t(), dispid::RoiOn);
    EXPECT_EQ(takeEvents(), (QStringList{"Mode 1", "Mode 0", "Roi"}));
    EXPECT_TRUE(vb::CBool(get(t(), dispid::RoiActive)));
    EXPECT_EQ(std::pair(t()->RoiStart(), t()->RoiStart() + t()->RoiExtent()), std::pair(5.0f, 20.0f));
    t()->PolygonOn();
    // The square holds the cell centres at L 1 and 3 in the first row, which are ticks 0 and 1
    // with 5 and 7.5 mm. That gives the start of 5 and the extent of 2.5 expected below.
    for (QPointF c : {QPointF(0, 0), QPointF(4, 0), QPointF(4, 4), QPointF(0, 4)}) { // cells (0, 0) and (1, 0)
        t()->moveCursor(float(c.x()), float(c.y()));
        t()->takeCursor();
    }
    t()->closePolygon();
    t()->RoiOn();
    EXPECT_EQ(std::pair(t()->RoiStart(), t()->RoiExtent()), std::pair(5.0f, 2.5f));
    call(t(), dispid::RoiOff);
    // Back to the full window the host answered, not to the region taken before the second
    // polygon.
    EXPECT_EQ(std::pair(t()->RoiStart(), t()->RoiExtent()), std::pair(5.0f, 40.0f));
    EXPECT_FALSE(t()->RoiActive());
    takeEvents();

    // A zoomed view in the window the event names, until Escape.
    call(t(), dispid::ZoomView, {int32_t(ViewEnd)});
    EXPECT_EQ(takeEvents(), QStringList{"ViewResized"});
    QWidget* zoom = nullptr;
    for (QWidget* w : windowFromHWnd(hWndOf(window))->findChildren<QWidget*>())
        if (w->pos() == QPoint(1, 1) && w->isVisible())
            zoom = w;
    ASSERT_NE(zoom, nullptr);
    // The panel is still looked at afterwards, so closing has to hide it and must not delete it on
    // the spot.
    t()->closeZoom();
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_EQ(takeEvents(), QStringList{"ViewChanged"});
    EXPECT_EQ(errorOf([&] { t()->ZoomView(3); }), 5);
}

TEST_F(TarrantPostProcessing, TenPointsAtMostTheirValuesAndPrintingIntoADeviceContext)
{
    // One more than is kept. The eleventh call is silent, which is why both the count and the
    // number of events stop at ten.
    for (int i = 0; i < 11; ++i) {
        t()->moveCursor(lOf(i), xOf(i));
        call(t(), dispid::SetTofPoint);
    }
    EXPECT_EQ(vb::CInt(get(t(), dispid::PointCount)), 10);
    EXPECT_EQ(takeEvents().size(), 10);
    // The outputs come back in the order L, X, distance, amplitude. Point 6 was set on tick 6: L
    // 13, X 1, 20 mm, and a level of 340, which is 10.4 dB over the threshold of 102.2.
    std::vector<vb::Variant> values{int16_t(6), 0.0f, 0.0f, 0.0f, 0.0f};
    call(t(), dispid::GetPointValues, values);
    EXPECT_EQ(std::tuple(vb::CSng(values[1]), vb::CSng(values[2]), vb::CSng(values[3])),
              std::tuple(lOf(6), xOf(6), 50.0f * float(pointOf(6)) / 400));
    EXPECT_NEAR(vb::CSng(values[4]), 20 * std::log10(levelOf(6) / 102.2), 1e-4);
    call(t(), dispid::ClearLastTofPoint);
    EXPECT_EQ(t()->PointCount(), 9);
    std::vector<vb::Variant> index{int16_t(2)};
    call(t(), dispid::SelectPoint, index);
    EXPECT_TRUE(get(t(), dispid::PointPicture).isObject());
    // Nine points are left after the clearing, so 8 is the last index. The refused call must leave
    // point 2 selected, which the print key below relies on.
    index[0] = int16_t(9);
    EXPECT_EQ(errorOf([&] { call(t(), dispid::SelectPoint, index); }), 9);

    // The report picture at the size GetPrintSize gives, the view as the control shows it.
    std::vector<vb::Variant> size{int16_t(0), int16_t(0)};
    call(t(), dispid::GetPrintSize, size);
    // Without a border the whole box is drawing area, and AutoRedraw keeps what is drawn through
    // its device context in the picture that Image returns. Without these the sizes or the pixels
    // compared below would not match.
    PictureBox* box = window.Picture1;
    box->setBorderStyle(0);
    box->setScaleMode(vbPixels);
    box->setAutoRedraw(true);
    box->Move(box->Left(), box->Top(), vb::CInt(size[0]), vb::CInt(size[1]));
    DoEvents();
    call(t(), dispid::PrintReport, {vb::Variant(hDCOf(*box))});
    // Images of different formats never compare equal, so both sides are brought to the same one
    // first.
    const QImage report = box->Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(report.size(), QSize(vb::CInt(size[0]), vb::CInt(size[1])));
    EXPECT_EQ(report, t()->reportPicture().convertToFormat(QImage::Format_RGB32));
    // The control's own size, so the view is printed at the scale it has on the screen. The device
    // context is asked for again afterwards and not kept across the move.
    box->Move(box->Left(), box->Top(), 333, 320);
    DoEvents();
    call(t(), dispid::PrintView, {vb::Variant(hDCOf(*box)), int32_t(PrintViewMode)});
    EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32),
              test::grab(*t()).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(errorOf([&] { t()->PrintView(hDCOf(*box), 2); }), 5);
    // A number that belongs to no device context has to raise an error, not draw nothing in
    // silence.
    EXPECT_EQ(errorOf([&] { t()->PrintReport(12345); }), 5);

    // The print keys.
    QStringList pages;
    QObject::connect(t(), &TarrantCtrl::PrintPage, [&] { pages << QStringLiteral("Page"); });
    QObject::connect(t(), &TarrantCtrl::PrintPointPage,
                     [&](int16_t& i) { pages << QStringLiteral("Point %1").arg(i); });
    QObject::connect(t(), &TarrantCtrl::PrintZoomPage, [&](int32_t v) { pages << QStringLiteral("Zoom %1").arg(v); });
    // The keys go to the window, so the control needs the focus to receive them.
    t()->SetFocus();
    test::pressKey(window, 'P', vbCtrlMask);
    test::pressKey(window, 'T', vbCtrlMask);
    // The event names the view that is zoomed at the time, so one has to be open before it is
    // raised.
    t()->ZoomView(ViewSide);
    t()->raisePrintZoomPage();
    EXPECT_EQ(pages, (QStringList{"Page", "Point 2", "Zoom 1"}));
}

} // namespace
