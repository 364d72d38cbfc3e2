// The shadow map control on a bare form with the virtual clock: members by their other names, the requests at resume and the tick pace, a recording drawn by the attenuation
// rule and appended after other data and loaded back (and refused when damaged), the colourings and the
// post-processing tools, and the report picture.
#include "classes.h"
#include "selvanectrl.h"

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
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>
#include <cmath>

using namespace selvane;
using namespace forms;

namespace {

// A form holding one shadow map control made from its program id. The tests reach the control
// through the control member and the form's picture box through Picture1.
class Window : public mapimaging::testing::MapWindow<SelvaneCtrl, _Selvane> {
public:
    Window() : MapWindow(kSelvaneProgId, QStringLiteral("Selvane1")) {}
};

using mapimaging::testing::call;
using mapimaging::testing::get;

// A trace of 401 points over 100 mm of sound path with one back-wall echo of that level at 50 mm.
std::vector<int16_t> echoTrace(int level)
{
    // Outside the echo each point holds 5, a noise level that is low but not 0, so a gate without
    // an echo still has a highest point to read.
    std::vector<int16_t> trace(size_t(kTracePoints), 5);
    // The points lie 0.25 mm apart, so index 200 is 50 mm. The echo is a small peak: level 100
    // gives 20, 60, 100, 60, 20 at the indices 198 to 202.
    for (int i = 198; i <= 202; ++i)
        trace[size_t(i)] = int16_t(level - 40 * std::abs(i - 200));
    return trace;
}

// The common ground of the tests: two windows with a control each, of which the first has its
// request events answered. The second has no handlers, so what it shows after a load can come only
// from its defaults or from the file.
class SelvaneTest : public ::testing::Test {
protected:
    SelvaneTest() : registration(kClasses[0])
    {
        window.Show();
        second.Show();
        DoEvents();
        // The attenuation window's answers: a 100 mm base, 40 mm wide, 2 mm cells; gate A over 30 … 70 mm.
        QObject::connect(s(), &SelvaneCtrl::GeometryRequest, [this](float& base, float& width, float& index, int32_t& inch) {
            // Counts how often the control asks for the geometry, which shows whether a resume
            // asked again.
            ++requests;
            base = 100, width = 40, index = 2, inch = 0;
        });
        QObject::connect(s(), &SelvaneCtrl::SettingsRequest,
                         [](int16_t& rf, float& delay, float& range, int32_t& count, float& velocity, float& probeDelay,
                            float& aStart, float& aWidth, int16_t& threshold) {
                             rf = 0, delay = 0, range = 100, count = 401, velocity = 5920, probeDelay = 0;
                             aStart = 30, aWidth = 40, threshold = 10;
                         });
        QObject::connect(s(), &SelvaneCtrl::HostWindowRequest, [](int32_t& hWnd, int32_t& flag, int32_t& y) {
            hWnd = 4711, flag = 1, y = 120;
        });
    }
    // The forms are unloaded while the registration and the harness still exist; the members are
    // destroyed after this body.
    ~SelvaneTest() override
    {
        window.Unload();
        second.Unload();
    }
    SelvaneCtrl* s() { return window.control; }
    // DrawIndication takes X and L by reference, so the copies held by these parameters give it
    // variables to refer to. X comes before L here, the other way round than in moveCursor().
    void tick(SelvaneCtrl* c, float x, float l, const std::vector<int16_t>& trace)
    {
        c->DrawIndication(x, l, true, trace);
    }
    // 200 ticks as the attenuation window hands them over, the echo weaker along L.
    void record()
    {
        // The handler must be connected before the clock moves, since the ticks arrive inside
        // advance(). At 25 ticks a second one takes 40 ms, so 200 * 40 ms give exactly the 200
        // readings.
        s()->ResumeScan();
        int n = 0;
        QObject::connect(s(), &SelvaneCtrl::ScanTick, [&] {
            if (n >= 200)
                return;
            // X runs over 1, 3 … 39 and L steps by 10 after 20 ticks (1, 11 … 91), so each of the
            // 200 ticks falls into a cell of its own. The level falls from 500 to 102, and against
            // the first echo the weakest reading is 20 log10(102 / 500), about -13.8 dB.
            tick(s(), float((n % 20) * 2 + 1), float((n / 20) * 10 + 1), echoTrace(500 - 2 * n));
            ++n;
        });
        test::advance(200 * 40);
        s()->PauseScan();
        ASSERT_EQ(n, 200);
    }

    // Members are built in the order of declaration: the windows create their controls by program
    // id, so the harness and the class registration have to stand before them.
    test::Harness harness;
    com::ClassRegistration registration;
    Window window, second;
    int requests = 0;
};

TEST_F(SelvaneTest, TheOtherNamesReachTheSameMembersAndEvents)
{
    EXPECT_EQ(com::memberKind(s()->metaObject(), u"PrintPoint"), com::MemberKind::Event);

    // The other names reach the same members.
    call(s(), dispid::SetColorsDefault2, {int16_t(20), int16_t(3), int16_t(2)});
    for (auto [alias, value] : {std::pair{"ReportValueA", 20}, std::pair{"ReportValueB", 2}, std::pair{"ReportValueC", 3}})
        EXPECT_EQ(vb::CLng(com::invoke(s(), QString::fromLatin1(alias), com::CallKind::Get)), value) << alias;
    for (const char* alias : {"SetColorsPositive", "SetColorsPlain"}) {
        // Puts the colouring back to another mode first, so that each alias has to set
        // ModePositiveDb itself and the second cannot pass on the result of the first.
        call(s(), dispid::SetColorsDefault, {int16_t(13), int16_t(1), int16_t(1)});
        std::vector<vb::Variant> args{int16_t(13), int16_t(1), int16_t(1)};
        com::invokeByRef(s(), QString::fromLatin1(alias), com::CallKind::Method, args);
        EXPECT_EQ(vb::CLng(get(s(), dispid::ColorMode)), ModePositiveDb) << alias;
    }
    EXPECT_TRUE(com::invoke(s(), u"ReportValueE", com::CallKind::Get).isObject());
    // No tick has been handed over yet, so the marked point lies where the map has no reading.
    s()->SetTofPoint();
    std::vector<vb::Variant> point{int16_t(0), 0.0f, 0.0f, 0.0f};
    com::invokeByRef(s(), u"GetPoint", com::CallKind::Method, point);
    EXPECT_FLOAT_EQ(vb::CSng(point[3]), -kScaleDb) << "no reading under the cursor: the whole scale down";
    // DrawIndication needs variables for X and L. The trace has 400 points where 401 are expected,
    // and the call fails instead of reading it.
    float x = 1, l = 1;
    EXPECT_THROW(s()->DrawIndication(x, l, true, std::vector<int16_t>(400)), com::Error) << "a short trace";
}

// The second resume finds the scan already running and must not ask for the geometry again. The
// grid of 50 by 20 cells comes from the answers (100 / 2 and 40 / 2); the default geometry of 300,
// 100 and 2 would give 150 by 50.
TEST_F(SelvaneTest, ResumingAsksOnceAndTicksComeTwentyFiveTimesASecondOnlyWhileResumed)
{
    int ticks = 0;
    QObject::connect(s(), &SelvaneCtrl::ScanTick, [&] { ++ticks; });
    test::advance(1000);
    EXPECT_EQ(ticks, 0);
    call(s(), dispid::ResumeScan);
    call(s(), dispid::ResumeScan);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(s()->hostWindow(), (std::array<int32_t, 3>{4711, 1, 120}));
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
    call(s(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(s()->data().grid.cols(), 50);
    EXPECT_EQ(s()->data().grid.rows(), 20);
}

TEST_F(SelvaneTest, TheFirstEchoIsTheReferenceAndWeakerOnesReadAsAttenuation)
{
    s()->ResumeScan();
    std::vector<float> read;
    QObject::connect(s(), &SelvaneCtrl::AmplitudeReadout, [&](float, float, float db) { read.push_back(db); });
    tick(s(), 1, 1, echoTrace(400));
    tick(s(), 3, 1, echoTrace(200));
    tick(s(), 5, 1, echoTrace(100));
    tick(s(), 6, 1, echoTrace(40)); // below the threshold: read at its height
    tick(s(), 7, 1, std::vector<int16_t>(size_t(kTracePoints), 5)); // no echo: the noise
    ASSERT_EQ(read.size(), 5u);
    EXPECT_FLOAT_EQ(read[0], 0);
    EXPECT_NEAR(read[1], -6.02f, 0.01f);
    EXPECT_NEAR(read[2], -12.04f, 0.01f);
    EXPECT_NEAR(read[3], -20, 0.01f);
    EXPECT_NEAR(read[4], -38.06f, 0.01f);
    EXPECT_EQ(s()->ReadingCount(), 4) << "two ticks in one cell";
    float x = 1, l = 1;
    s()->DrawIndication(x, l, false, echoTrace(400));
    EXPECT_EQ(read.size(), 5u) << "an invalid tick reads nothing";

    // An echo under the threshold is no reference: before one above it every reading is the scale's end.
    s()->ResetImage();
    // The handler from above is still connected, so the new readings follow at the indices 5 to 7.
    // The reference of 400 is gone: the first 40 has nothing to be set against, and after the echo
    // of 200 the same 40 reads 20 log10(0.2), -13.98 dB.
    s()->ResumeScan();
    tick(s(), 1, 1, echoTrace(40));
    tick(s(), 3, 1, echoTrace(200));
    tick(s(), 5, 1, echoTrace(40));
    ASSERT_EQ(read.size(), 8u);
    EXPECT_FLOAT_EQ(read[5], -40);
    EXPECT_FLOAT_EQ(read[6], 0);
    EXPECT_NEAR(read[7], -13.98f, 0.01f);
}

TEST_F(SelvaneTest, TicksRedrawOnlyTheirCellsAndTheScreenIsAWholeDrawingOfTheMap)
{
    // Resuming takes over the geometry and pausing keeps the clock's ticks out, since this test
    // hands over its own. DoEvents lets the waiting paints run before whole is read, so they are
    // not counted later.
    s()->ResumeScan();
    s()->PauseScan();
    DoEvents();
    const int whole = s()->wholeDraws();
    // Cells written twice, weaker echoes over stronger ones, ticks off the map.
    auto run = [&](int from, int to) {
        // X runs from -2 to 42 on a map 40 mm wide and L from -3 to 106 on one 100 mm long, so
        // some ticks miss the map at either end. The levels lie between 101 and 500. Painting
        // after every fifth tick lets several changed cells gather for one redraw.
        for (int i = from; i < to; ++i) {
            tick(s(), float((i * 7) % 45) - 2, float((i * 13) % 110) - 3, echoTrace(500 - (i * 29) % 400));
            if (i % 5 == 0)
                DoEvents();
        }
        DoEvents();
    };
    run(0, 150);
    EXPECT_EQ(s()->wholeDraws(), whole);
    tick(s(), 11, 23, echoTrace(300));
    DoEvents();
    // One tick may repaint less than a twentieth of the widget. The next check compares the screen
    // with a complete drawing, so a cell that was left out would also fail the test.
    EXPECT_LT(mapimaging::testing::paintedPixels(*s()), s()->widget()->width() * s()->widget()->height() / 20);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*s()));

    // Other colours draw it whole, and the ticks after them stay true to it.
    s()->SetColorsThermal(13, 1, 1);
    // The new colours cost exactly one whole drawing; the 70 ticks that follow must go back to
    // redrawing single cells.
    run(150, 220);
    EXPECT_EQ(s()->wholeDraws(), whole + 1);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*s()));
}

// The 300 bytes written first stand for a data file that already has content. The block starts
// behind them, and LoadFromFile counts its offset from 1, hence 301.
TEST_F(SelvaneTest, ARecordingAppendedAfterOtherDataLoadsBackTheSameAndDamageLeavesTheControlEmpty)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("scan.s06"));
    auto writeOther = [](const QString& p) {
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(300, '\x33'));
    };
    writeOther(path);
    // Counts and a mode other than the defaults, so that the second control cannot show the right
    // colouring without having read it.
    s()->SetColorsThermal(20, 2, 3);
    record();
    s()->moveCursor(11, 5);
    s()->SetTofPoint();
    std::vector<vb::Variant> append{path};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(s(), u"AppendDataToFile", com::CallKind::Method, append)));
    testsupport::keepFuzzSeed(QStringLiteral("recorded.payload"), s()->data().payload());

    std::vector<vb::Variant> load{path, int32_t(301)};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(second.control, u"LoadFromFile", com::CallKind::Method, load)));
    EXPECT_EQ(second.control->ReadingCount(), 200);
    EXPECT_EQ(second.control->ColorMode(), ModeThermal);
    EXPECT_EQ(second.control->TofPointCount(), 1);
    // The second control was never given settings, and its default gate is 0 and 100, so 30 and 40
    // must have come from the file.
    EXPECT_FLOAT_EQ(second.control->ReportValueF(), 30) << "the gate's start comes back with the scan";
    EXPECT_FLOAT_EQ(second.control->ReportValueG(), 40);
    second.control->moveCursor(11, 5); // the cursor is not kept with the scan
    EXPECT_EQ(test::grab(*second.control), test::grab(*s()));
    EXPECT_EQ(second.control->data().grid, s()->data().grid);

    // The loaded scan is saved behind the same 300 bytes and compared byte for byte with the first
    // file. This covers the fields that have no check of their own above, as long as payload()
    // writes them.
    const QString again = dir.filePath(QStringLiteral("again.s06"));
    writeOther(again);
    QString againPath = again;
    EXPECT_TRUE(bool(second.control->AppendDataToFile(againPath)));
    QFile a(path), b(again);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray saved = a.readAll();
    EXPECT_EQ(b.readAll(), saved);

    // The point count sits just before the one point's twelve bytes.
    QByteArray elevenPoints = saved;
    // This is the lowest byte of the little-endian 32-bit count. The limit is ten points, so 11
    // has to be refused whatever follows it.
    elevenPoints[saved.size() - 16] = 11;
    struct Case {
        const char* what;
        QByteArray file;
        int32_t offset;
    };
    const Case cases[] = {
        {"offset one late", saved, 302},          {"offset 0", saved, 0},
        {"offset past the end", saved, int32_t(saved.size()) + 1}, {"cut", saved.left(saved.size() - 5), 301},
        {"a point count past the end", elevenPoints, 301},
    };
    for (const Case& c : cases) {
        // The damaged content goes to path, while againPath keeps the good file. The file is
        // closed before the load, so that the whole content is on disk by then.
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(c.file);
        f.close();
        int32_t good = 301;
        // A good scan is loaded before each bad one. The counts of 0 afterwards therefore show
        // that the failed load emptied the control, and not that it was still empty from the case
        // before.
        ASSERT_TRUE(bool(second.control->LoadFromFile(againPath, good)));
        std::vector<vb::Variant> bad{path, c.offset};
        EXPECT_FALSE(vb::CBool(com::invokeByRef(second.control, u"LoadFromFile", com::CallKind::Method, bad))) << c.what;
        EXPECT_EQ(second.control->ReadingCount(), 0) << c.what;
        EXPECT_EQ(second.control->TofPointCount(), 0) << c.what;
    }
    // Appending needs a file that is already there: with none it returns false and must not create
    // one.
    QString missing = dir.filePath(QStringLiteral("none.s06"));
    int32_t offset = 1;
    EXPECT_FALSE(bool(second.control->LoadFromFile(missing, offset)));
    EXPECT_FALSE(bool(second.control->AppendDataToFile(missing)));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The map stays empty here, so the pictures can differ only by the scale strip. The first
// comparison is with a null image; the later ones compare two neighbouring colourings. The three
// counts differ from each other, so swapped arguments would show.
TEST_F(SelvaneTest, EachColouringSetsItsModeAndItsCounts)
{
    int changes = 0;
    QObject::connect(s(), &SelvaneCtrl::ColorModeChanged, [&] { ++changes; });
    struct Case {
        int dispid;
        int16_t mode;
    };
    QImage last;
    for (const Case& c : {Case{dispid::SetColorsDefault, ModePseudo}, Case{dispid::SetColorsDefault2, ModePseudo2},
                          Case{dispid::SetColorsThermal, ModeThermal}, Case{dispid::SetColorsGray, ModeGray},
                          Case{dispid::SetColorsDefault3, ModePositiveDb}}) {
        call(s(), c.dispid, {int16_t(16), int16_t(2), int16_t(4)});
        EXPECT_EQ(vb::CInt(get(s(), dispid::ColorMode)), c.mode);
        EXPECT_EQ(vb::CInt(get(s(), dispid::NumberOfColors)), 16);
        EXPECT_EQ(vb::CInt(get(s(), dispid::ColorOrigin)), 2);
        EXPECT_EQ(vb::CInt(get(s(), dispid::ColorInterval)), 4);
        const QImage shown = test::grab(*s());
        EXPECT_NE(shown, last) << "the scale strip changes with the colouring " << c.mode;
        last = shown;
    }
    // The loop needs the modes to be consecutive numbers from ModePseudo to ModePositiveDb, the
    // same range fromPayload() accepts. The positive colouring has its far end at +40 dB, the
    // others at -40 dB.
    EXPECT_EQ(changes, 5);
    // Near and far ends of the scale differ in every colouring.
    for (int16_t mode = ModePseudo; mode <= ModePositiveDb; ++mode) {
        const Colouring c{mode, 13, 1, 1};
        const float far = mode == ModePositiveDb ? kScaleDb : -kScaleDb;
        EXPECT_NE(colourOf(c, 0), colourOf(c, far)) << mode;
    }
}

// Starts each test with the 200 readings of record(). The base constructor has run by then, so the
// request events are already answered.
class SelvanePostProcessing : public SelvaneTest {
protected:
    SelvanePostProcessing() { record(); }
};

// The handlers are connected after the recording, so the busy changes of the resume and the pause
// are not in the lists.
TEST_F(SelvanePostProcessing, MeasuringFilteringThePolygonAndTheRegion)
{
    std::vector<std::tuple<int32_t, bool, float>> readouts;
    int cleared = 0, filtration = 0, warnings = 0, rois = 0;
    std::vector<int32_t> modes;
    QObject::connect(s(), &SelvaneCtrl::MeasureReadout,
                     [&](int32_t w, bool second, float v) { readouts.emplace_back(w, second, v); });
    QObject::connect(s(), &SelvaneCtrl::ReadoutCleared, [&] { ++cleared; });
    QObject::connect(s(), &SelvaneCtrl::FiltrationChanged, [&] { ++filtration; });
    QObject::connect(s(), &SelvaneCtrl::Warning, [&] { ++warnings; });
    QObject::connect(s(), &SelvaneCtrl::RoiChanged, [&] { ++rois; });
    QObject::connect(s(), &SelvaneCtrl::ModeChanged, [&](int32_t busy) { modes.push_back(busy); });

    call(s(), dispid::Measure, {int32_t(MeasureLength)});
    // Both cursor places have X 5, so the length is the difference along L alone: 41 - 11 = 30 mm.
    // Each taking of the cursor gives a readout, and its flag is true for the second.
    s()->moveCursor(11, 5);
    s()->takeCursor();
    s()->moveCursor(41, 5);
    s()->takeCursor();
    ASSERT_EQ(readouts.size(), 2u);
    EXPECT_EQ(readouts[1], std::make_tuple(int32_t(MeasureLength), true, 30.0f));
    EXPECT_THROW(call(s(), dispid::Measure, {int32_t(2)}), com::Error);
    call(s(), dispid::EndProcessing);
    EXPECT_EQ(cleared, 2);

    const QImage whole = test::grab(*s());
    call(s(), dispid::CustomFilter);
    EXPECT_FLOAT_EQ(vb::CSng(get(s(), dispid::FiltrationLevel)), -20);
    // The filter starts at -20 dB, below the weakest recorded reading of about -13.8 dB. At -1 dB
    // the echoes under about 446 of the reference's 500 fall out, and the picture has to change.
    s()->setFiltrationLevel(-1);
    EXPECT_NE(test::grab(*s()), whole) << "the weaker readings are hidden";
    call(s(), dispid::AmplitudeFilterOff);
    EXPECT_EQ(test::grab(*s()), whole);
    EXPECT_GT(vb::CSng(get(s(), dispid::FiltrationLevel)), 0) << "nothing filtered";
    // One event each for switching the filter on, moving its level and switching it off.
    EXPECT_EQ(filtration, 3);

    call(s(), dispid::PolygonOn);
    EXPECT_TRUE(vb::CBool(get(s(), dispid::PolygonActive)));
    // A single corner encloses nothing, so closing raises Warning and leaves the polygon mode. The
    // triangle after it has the three corners needed and must not add a second warning before the
    // region is switched.
    s()->takeCursor();
    s()->closePolygon();
    EXPECT_EQ(warnings, 1) << "too few corners";
    EXPECT_FALSE(vb::CBool(get(s(), dispid::PolygonActive)));
    call(s(), dispid::PolygonOn);
    for (auto [l, x] : {std::pair{1.0f, 1.0f}, std::pair{30.0f, 1.0f}, std::pair{30.0f, 39.0f}}) {
        s()->moveCursor(l, x);
        s()->takeCursor();
    }
    s()->closePolygon();
    call(s(), dispid::RoiOn);
    EXPECT_TRUE(vb::CBool(get(s(), dispid::RoiActive)));
    call(s(), dispid::RoiOff);
    EXPECT_FALSE(vb::CBool(get(s(), dispid::RoiActive)));
    EXPECT_EQ(rois, 2);
    // Switching the region on and off each makes the control busy (-1) and then free again (0),
    // which gives the two pairs.
    EXPECT_EQ(modes, (std::vector<int32_t>{-1, 0, -1, 0}));
    // The region beside the report's depth and thickness labels is the gate the readings came from, not
    // how far they reach (L 1 … 91, X 1 … 39).
    EXPECT_FLOAT_EQ(vb::CSng(get(s(), dispid::ReportValueF)), 30);
    EXPECT_FLOAT_EQ(vb::CSng(get(s(), dispid::ReportValueG)), 40);
}

TEST_F(SelvanePostProcessing, TenPointsTheirPageAndTheReportPicture)
{
    int changes = 0;
    std::vector<std::pair<int16_t, QString>> pages, aliasPages;
    QObject::connect(s(), &SelvaneCtrl::TofPointsChanged, [&] { ++changes; });
    QObject::connect(s(), &SelvaneCtrl::PrintPointPage, [&](int16_t n, const QString& v) { pages.emplace_back(n, v); });
    QObject::connect(s(), &SelvaneCtrl::PrintPoint, [&](int16_t n, const QString& v) { aliasPages.emplace_back(n, v); });
    // The points stand at L 1, 3 … 19. The eleventh call, at L 21, changes neither the count nor
    // the number of events.
    for (int i = 0; i < 11; ++i) {
        s()->moveCursor(float(1 + 2 * i), 3);
        call(s(), dispid::SetTofPoint);
    }
    EXPECT_EQ(vb::CInt(get(s(), dispid::TofPointCount)), 10) << "the eleventh is refused";
    EXPECT_EQ(changes, 10);
    // GetTofPoint fills L, X and the level into the arguments after the index. Indices start at 0,
    // so index 2 is the third point, at L 5, and index 10 is already out of range with ten points.
    std::vector<vb::Variant> p{int16_t(2), 0.0f, 0.0f, 0.0f};
    call(s(), dispid::GetTofPoint, p);
    EXPECT_FLOAT_EQ(vb::CSng(p[1]), 5);
    EXPECT_FLOAT_EQ(vb::CSng(p[2]), 3);
    EXPECT_LT(vb::CSng(p[3]), 0);
    EXPECT_THROW(call(s(), dispid::SelectPoint, {int16_t(10)}), com::Error);
    call(s(), dispid::SelectPoint, {int16_t(2)});
    EXPECT_TRUE(get(s(), dispid::PointPicture).isObject());

    // KeyDown passes the key code by reference, so it needs a variable. Ctrl+T prints the page of
    // the selected point, here index 2, and both event names must carry the same number and
    // values.
    int keyCode = 'T';
    emit s()->KeyDown(keyCode, vbCtrlMask);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages, aliasPages);
    // The values travel as one text, L;X;level, which the receiver takes apart again.
    const QStringList parts = pages[0].second.split(u';');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].toFloat(), 5.0f);
    EXPECT_EQ(parts[1].toFloat(), 3.0f);
    EXPECT_FLOAT_EQ(parts[2].toFloat(), vb::CSng(p[3]));
    call(s(), dispid::ClearLastTofPoint);
    call(s(), dispid::ClearAllTofPoints);
    EXPECT_EQ(s()->TofPointCount(), 0);

    // The report picture: as large as the size answered, on a picture box larger than it.
    std::vector<vb::Variant> size{int16_t(0), int16_t(0)};
    call(s(), dispid::GetPrintSize, size);
    // Without a border and with pixels as its unit the box measures exactly what Move says, and
    // AutoRedraw keeps the drawing in Image(). The green ground shows whether the report paints
    // outside its own size.
    PictureBox* box = window.Picture1;
    box->setBorderStyle(0);
    box->setScaleMode(vbPixels);
    box->setAutoRedraw(true);
    box->setBackColor(0x00FF00);
    box->Move(0, 0, vb::CLng(size[0]) + 20, vb::CLng(size[1]) + 20);
    DoEvents();
    call(s(), dispid::PrintReport, {vb::Variant(hDCOf(*box))});
    // Both sides are brought to the same pixel format, so that the comparison is about colours and
    // size and not about how an image is stored.
    const QImage drawn = box->Image().convertToFormat(QImage::Format_RGB32);
    const QSize report(vb::CLng(size[0]), vb::CLng(size[1]));
    EXPECT_EQ(drawn.copy(QRect(QPoint(0, 0), report)), s()->reportImage());
    EXPECT_EQ(QColor(drawn.pixel(report.width() + 5, report.height() + 5)), QColor(0, 255, 0)) << "nothing beyond it";
    box->Move(0, 0, 400, 300);
    DoEvents();
    call(s(), dispid::PrintView, {vb::Variant(hDCOf(*box))});
    EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32), test::grab(*s()).convertToFormat(QImage::Format_RGB32));
}

} // namespace
