// The floor-map and positioning controls on a bare form with the virtual clock: members and events by name and
// number, the request pace, a recording drawn in its palette, stored to a file and loaded back (and refused when
// damaged), DAC normalisation, the post-processing tools and the printed pictures, and the probe's field.
#include "classes.h"
#include "tolvarctrl.h"
#include "tolvarposctrl.h"

#include <outside/corvex2006/classes.h>

#include <outside/mapimaging/appendedblock.h>
#include <outside/mapimaging/testing/keptpicture.h>
#include <outside/mapimaging/testing/mapwindow.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/error.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/testing.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>

using namespace tolvar;
using namespace forms;
using mapimaging::testing::call;
using mapimaging::testing::get;

namespace {

class Window : public mapimaging::testing::MapWindow<TolvarCtrl, _Tolvar> {
public:
    Window() : MapWindow(kTolvarProgId, QStringLiteral("Tolvar1")) {}
};

class PosWindow : public Form {
public:
    TolvarPosCtrl* pos = nullptr;

protected:
    void design() override
    {
        auto placed = placeControl<_TolvarPos>(*this, QString::fromLatin1(kTolvarPosProgId), QStringLiteral("TolvarPos1"));
        pos = static_cast<TolvarPosCtrl*>(com::qobjectOf(placed.get()));
    }
};

// A trace of 401 points with one echo of that height at point 200.
// A trace as the instrument hands it: the transmit pulse at full screen over
// its first points, then one echo of `height` (0 … 511) at point 200.
std::vector<int16_t> echoTrace(int height)
{
    std::vector<int16_t> t(size_t(kTracePoints), 0);
    std::fill_n(t.begin(), 4, int16_t(511));
    t[200] = int16_t(height);
    return t;
}

// The level of the echo of echoTrace(height): its height over the screen's 511 on 0 … 254, the strongest 0.
int levelOfEcho(int height) { return 254 - int(std::lround(254.0 * height / 511)); }

bool hasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() > 150 && c.green() < 100 && c.blue() < 100)
                return true;
    return false;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TolvarTest : public ::testing::Test {
protected:
    TolvarTest() : maps(kClasses[0]), positions(kClasses[1])
    {
        window.Show();
        second.Show();
        DoEvents();
        QObject::connect(t(), &TolvarCtrl::DacRequest, [this](int16_t& valid, int16_t& curve, std::span<int16_t> block) {
            ++dacRequests;
            if (!dacValid)
                return;
            valid = -1, curve = 3;
            std::fill(block.begin(), block.end(), int16_t(100)); // an echo of 100 reads half the scale
        });
        t()->SetRangeAndBase(200, 1000);
        t()->SetAScanRange(0, 200, 0);
    }
    ~TolvarTest() override
    {
        window.Unload();
        second.Unload();
    }
    TolvarCtrl* t() { return window.control; }
    // 100 samples on 10 × 10 positions, 25 mm apart, echoes growing along L.
    void record(TolvarCtrl* c)
    {
        for (int i = 0; i < 100; ++i) {
            float angle = float(i % 7);
            c->AddValues(float((i % 10) * 25 + 5), float((i / 10) * 25 + 5), angle, echoTrace(50 + 45 * (i / 10)));
        }
    }

    test::Harness harness;
    com::ClassRegistration maps, positions;
    Window window, second;
    int dacRequests = 0;
    bool dacValid = true;
};

// The probe window beside the map is told the map's extent, and while the
// place handed lies off the map (nothing recorded there) that the probe is
// off it; the note goes with the last of the map and its strip.
TEST_F(TolvarTest, TheProbeWindowIsToldWhenTheProbeIsOffTheMap)
{
    const com::ClassRegistration probeClass(corvex2006::kClasses[1]);
    auto probe = com::createInstance<com::IUnknown>(QString::fromLatin1(corvex2006::kProbeProgId));
    const auto note = [&] { return vb::CStr(com::invoke(probe.get(), u"MapNote", com::CallKind::Get)); };
    const auto off = [&] { return bool(vb::CBool(com::invoke(probe.get(), u"OffMap", com::CallKind::Get))); };
    {
        // The module's tick: the strip checks the place against the field
        // about the map (50 mm each side here), and only a place it passes
        // reaches the map.
        std::optional<Window> map(std::in_place);
        PosWindow strip;
        map->Show();
        strip.Show();
        map->control->SetRangeAndBase(200, 1000);
        strip.pos->Setup(1000, 50, -50, 0, 0);
        const struct {
            float x, l;
            bool off;
        } places[] = {{5, 5, false},   {500, 999, false}, {5, 1001, true}, {-1, 500, true}, {5, -3, true},
                      {5, -100, true}, {5, -20, true},    {5, 1100, true}, {5, 5, false},   {5, -100, true}};
        for (const auto& at : places) {
            float x = at.x, l = at.l, angle = 0;
            if (strip.pos->GetProbePosition(x, l, angle))
                map->control->AddValues(x, l, angle, echoTrace(100));
            EXPECT_EQ(note(), QStringLiteral("floor map: L 0 \u2026 1000, X 0 \u2026 1000 mm"));
            EXPECT_EQ(off(), at.off) << at.x << " " << at.l;
        }
        // The note is the map's and the strip's: it stays while one of them is there.
        map->Unload();
        map.reset();
        EXPECT_EQ(note(), QStringLiteral("floor map: L 0 \u2026 1000, X 0 \u2026 1000 mm")) << "the strip still there";
        EXPECT_TRUE(off());
        strip.Unload();
    }
    EXPECT_EQ(note(), QString()) << "both gone, the note goes";
    EXPECT_FALSE(off());
}

TEST_F(TolvarTest, EveryMemberAndEventAnswersByNameAndNumber)
{
    const QMetaObject* meta = t()->metaObject();
    for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{
             {dispid::Palette, "Palette"}, {dispid::SpaceReleased, "SpaceReleased"},
             {dispid::NormalizeToDac, "NormalizeToDac"}, {dispid::DacAvailable, "DacAvailable"},
             {dispid::SetRangeAndBase, "SetRangeAndBase"}, {dispid::SetRangeAndBaseInch, "SetRangeAndBaseInch"},
             {dispid::SetAScanRange, "SetAScanRange"}, {dispid::AddValues, "AddValues"},
             {dispid::ClearImage, "ClearImage"}, {dispid::PauseScan, "PauseScan"}, {dispid::ResumeScan, "ResumeScan"},
             {dispid::PulserParam, "PulserParam"}, {dispid::AppendDataToFile, "AppendDataToFile"},
             {dispid::LoadFromFile, "LoadFromFile"}, {dispid::FilterOn, "FilterOn"}, {dispid::FilterOff, "FilterOff"},
             {dispid::Measure, "Measure"}, {dispid::ClearMeasure, "ClearMeasure"},
             {dispid::ShowVirtualAScan, "ShowVirtualAScan"}, {dispid::HideVirtualAScan, "HideVirtualAScan"},
             {dispid::VirtualAScanOn, "VirtualAScanOn"}, {dispid::VirtualScanPos, "VirtualScanPos"},
             {dispid::CursorAngle, "CursorAngle"}, {dispid::VirtualScanRange, "VirtualScanRange"},
             {dispid::MapSizeL, "MapSizeL"}, {dispid::MapSizeX, "MapSizeX"}, {dispid::MapValue, "MapValue"},
             {dispid::SetupPrint, "SetupPrint"}, {dispid::PrintView, "PrintView"},
             {dispid::PrintVirtualAScan, "PrintVirtualAScan"}, {dispid::ReportText, "ReportText"},
             {dispid::ScaleColor, "ScaleColor"}, {dispid::CallLog, "CallLog"}}) {
        EXPECT_EQ(com::dispidOf(meta, QString::fromLatin1(name)), id) << name;
        EXPECT_NE(com::memberKind(meta, QString::fromLatin1(name)), com::MemberKind::None) << name;
    }
    for (const char* name : {"AddValuesRequest", "DacRequest", "FilterLevelChanged", "CursorReadout", "MeasureEnded",
                             "VirtualAScanChanged", "VirtualScanMoved"})
        EXPECT_EQ(com::memberKind(meta, QString::fromLatin1(name)), com::MemberKind::Event) << name;

    // By number, with by-reference arguments written back.
    std::vector<vb::Variant> frame{4.0f, 20.0f};
    call(t(), dispid::SetRangeAndBaseInch, frame);
    EXPECT_FLOAT_EQ(vb::CSng(get(t(), dispid::MapSizeL)), 20 * 25.4f);
    std::vector<vb::Variant> level{int16_t(300)};
    const int32_t top = vb::CLng(call(t(), dispid::ScaleColor, level));
    EXPECT_EQ(vb::CLng(level[0]), 254) << "the level is held to the scale";
    EXPECT_EQ(top, scaleColor(PalettePseudo, 254));
    com::invoke(t(), dispid::PulserParam, com::CallKind::Let, std::vector<vb::Variant>{int16_t(50), 7.5f});
    EXPECT_FLOAT_EQ(vb::CSng(com::invoke(t(), u"PulserParam", com::CallKind::Get, std::vector<vb::Variant>{int16_t(50)})), 7.5f);
    EXPECT_THROW(t()->PulserParam(51), com::Error);
    std::vector<vb::Variant> add{5.0f, 5.0f, 12.0f, vb::Variant(vb::Array<int16_t>::fromVector(std::vector<int16_t>(401, 100)))};
    call(t(), dispid::AddValues, add);
    EXPECT_EQ(t()->sampleCount(), 1);
    EXPECT_TRUE(vb::CStr(get(t(), dispid::CallLog)).contains(u"AddValues 5 5 12"));
    float x = 1, l = 1, a = 0;
    EXPECT_THROW(t()->AddValues(x, l, a, std::vector<int16_t>(400)), com::Error) << "a short trace";
}

TEST_F(TolvarTest, RequestsComeTwentyFiveTimesASecondOnlyWhileResumedAndResumeAsksForTheCurve)
{
    int requests = 0;
    QObject::connect(t(), &TolvarCtrl::AddValuesRequest, [&] { ++requests; });
    test::advance(1000);
    EXPECT_EQ(requests, 0);
    call(t(), dispid::ResumeScan);
    EXPECT_EQ(dacRequests, 1);
    EXPECT_TRUE(vb::CBool(get(t(), dispid::DacAvailable)));
    test::advance(1000);
    EXPECT_EQ(requests, 25);
    call(t(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(requests, 25);
    t()->setNormalizeToDac(true);
    EXPECT_EQ(dacRequests, 2);
}

TEST_F(TolvarTest, SamplesDrawTheirCellsInThePaletteAndAreNotStoredWhileTheSpaceBarIsHeld)
{
    t()->setSpaceReleased(false);
    record(t());
    EXPECT_EQ(t()->sampleCount(), 0);
    t()->setSpaceReleased(true);
    record(t());
    EXPECT_EQ(t()->sampleCount(), 100);
    const mapimaging::GridPlacement place = t()->placement(TolvarCtrl::kMapSize);
    const auto cellOf = [&](float l, float x) { return *t()->data().cellOf(l, x); };
    for (int32_t palette : {PalettePseudo, PaletteGray, PaletteThermal}) {
        t()->setPalette(palette);
        const QImage shown = test::grab(*t());
        for (auto [l, x] : {std::pair{5.0f, 5.0f}, std::pair{230.0f, 105.0f}}) {
            const auto [col, row] = cellOf(l, x);
            const QPoint px = place.cellCentre(col, row);
            // The colour the scale shows for the level of the cell's echo (as record() made it), never the pulse's.
            const int echo = 50 + 45 * int((l - 5) / 25);
            std::vector<vb::Variant> level{int16_t(levelOfEcho(echo))};
            const QColor legend(mapimaging::toQRgb(uint32_t(vb::CLng(call(t(), dispid::ScaleColor, level)))));
            EXPECT_EQ(QColor(shown.pixel(px)), legend) << palette << " at " << l << ", " << x;
        }
        const auto [col, row] = cellOf(600, 600);
        EXPECT_EQ(QColor(shown.pixel(place.cellCentre(col, row))), kNoReading) << "an empty cell, in no scale's colour";
    }
    EXPECT_EQ(*t()->levelAt(0, 0), 254 - 25) << "an echo of 50 on 0 ... 511, counted from the strongest";
    EXPECT_THROW(t()->setPalette(3), com::Error);
    t()->ClearImage();
    EXPECT_EQ(t()->sampleCount(), 0);
    EXPECT_TRUE(t()->ReportText().isEmpty());
}

TEST_F(TolvarTest, SamplesRedrawOnlyTheirCellsAndTheScreenIsAWholeDrawingOfTheMap)
{
    float angle = 0;
    t()->AddValues(5, 5, angle, echoTrace(100)); // the cursor shows from the first sample
    std::vector<vb::Variant> virtualAt{int32_t(0), int32_t(12), int32_t(20)};
    call(t(), dispid::ShowVirtualAScan, virtualAt);
    DoEvents();
    const int whole = t()->wholeDraws();
    // Cells written twice, the cross of the probe while the space bar is held, samples off the map and in the
    // cursor's cell under the virtual A-scan.
    auto run = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            t()->setSpaceReleased(i % 9 != 0);
            t()->AddValues(float((i * 37) % 1100) - 20, float((i * 61) % 1050), angle, echoTrace(30 + (i * 13) % 470));
            if (i % 5 == 0)
                DoEvents();
        }
        t()->setSpaceReleased(true);
        t()->AddValues(1, 1, angle, echoTrace(400));
        DoEvents();
    };
    run(0, 200);
    EXPECT_EQ(t()->wholeDraws(), whole);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*t()));

    // Another palette draws it whole, and the samples after it stay true to it.
    t()->setPalette(PaletteThermal);
    run(200, 300);
    EXPECT_EQ(t()->wholeDraws(), whole + 1);
    EXPECT_TRUE(mapimaging::testing::shownAsDrawn(*t()));
}

// Gate A read where the instrument puts it: the trace of the set-up's span
// starting at the sound path (display delay - probe delay) x velocity / 2000
// from the probe's face, not at 0. A back-wall echo at 25 mm inside the gate
// (22 ... 28 mm) and a stronger one at 20 mm just before it, on traces of
// this test's own: the map reads the 25 mm echo, at its place.
TEST_F(TolvarTest, GateAIsReadInTheInstrumentsFrame)
{
    struct Case {
        float probeDelay, displayDelay; // µs
    } const cases[] = {{1, 0}, {1, 3}, {10, 12}, {10, 4}};
    constexpr double kVelocity = 5920, kRange = 50, kPoints = 400;
    t()->SetAScanRange(0, kRange, 0);
    for (auto [index, value] : {std::pair{12, 1.0f}, std::pair{23, 22.0f}, std::pair{24, 6.0f},
                                std::pair{3, float(kVelocity)}})
        t()->setPulserParam(int16_t(index), value);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "probe delay " << c.probeDelay << ", display delay " << c.displayDelay);
        t()->setPulserParam(31, c.probeDelay);
        t()->setPulserParam(10, c.displayDelay);
        const double start = (c.displayDelay - c.probeDelay) * kVelocity / 2000;
        const auto pointAt = [&](double path) { return size_t(std::lround((path - start) * kPoints / kRange)); };
        std::vector<int16_t> trace(size_t(kTracePoints), 0);
        std::fill_n(trace.begin(), 4, int16_t(511));
        trace[pointAt(20)] = 400;
        trace[pointAt(25)] = 200;
        t()->ClearImage();
        float angle = 0;
        t()->AddValues(5, 5, angle, trace);
        EXPECT_EQ(*t()->levelAt(0, 0), levelOfEcho(200)) << "the echo in the gate";
        t()->moveCursor(5, 5);
        EXPECT_NEAR(t()->VirtualScanPos(), 25, kRange / kPoints) << "at its sound path from the probe's face";
    }
}

// Where the echo is looked for is worked out once for the map's frame; a map
// already read and drawn reads its cells again when gate A or the frame
// changes under it. One cell: the transmit pulse, an echo of 400 at 20 mm
// and one of 200 at 25 mm (a 50 mm span from the probe's face).
TEST_F(TolvarTest, AMapAlreadyReadFollowsItsGateAndFrame)
{
    constexpr double kVelocity = 5920, kRange = 50, kPoints = 400;
    t()->SetAScanRange(0, kRange, 0);
    t()->setPulserParam(3, float(kVelocity));
    std::vector<int16_t> trace(size_t(kTracePoints), 0);
    std::fill_n(trace.begin(), 4, int16_t(511));
    trace[size_t(20 * kPoints / kRange)] = 400;
    trace[size_t(25 * kPoints / kRange)] = 200;
    float angle = 0;
    t()->AddValues(5, 5, angle, trace);
    const QPoint cell = t()->placement(TolvarCtrl::kMapSize).cellCentre(0, 0);
    struct Step {
        const char* what;
        std::vector<std::pair<int16_t, float>> values; // pulser-receiver values handed before the read
        int echo;                                      // the height the cell must read
        double path;                                   // at this sound path from the probe's face
    } const steps[] = {
        {"no gate: the highest after the pulse", {}, 400, 20},
        {"gate A on over 22 ... 28 mm", {{12, 1}, {23, 22}, {24, 6}}, 200, 25},
        {"the gate moved to 17 ... 23 mm", {{23, 17}}, 400, 20},
        {"the gate widened to 17 ... 30 mm", {{24, 13}}, 400, 20},
        {"the gate over 22 ... 28 mm again", {{23, 22}, {24, 6}}, 200, 25},
        // The display starts 1 µs later: every point lies 2.96 mm further, the 400 at 22.96 mm.
        {"the display delayed by 1 µs", {{10, 1}}, 400, 20 + kVelocity / 2000},
        {"gate A off", {{12, 0}, {10, 0}}, 400, 20},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (auto [index, value] : step.values)
            t()->setPulserParam(index, value);
        EXPECT_EQ(*t()->levelAt(0, 0), levelOfEcho(step.echo));
        EXPECT_TRUE(t()->ReportText().endsWith(QStringLiteral("strongest level %1").arg(levelOfEcho(step.echo))));
        EXPECT_EQ(t()->mapImage().pixel(cell), scaleRgb(PalettePseudo, levelOfEcho(step.echo)));
        t()->moveCursor(5, 5);
        EXPECT_NEAR(t()->VirtualScanPos(), step.path, kRange / kPoints);
    }
    // A new span moves every point: the 400 of point 160 now at 40 mm, inside a gate over 38 ... 44 mm that held
    // nothing but the trace's floor before.
    t()->setPulserParam(12, 1);
    t()->setPulserParam(23, 38);
    t()->setPulserParam(24, 6);
    EXPECT_EQ(*t()->levelAt(0, 0), levelOfEcho(0)) << "nothing in the gate";
    t()->SetAScanRange(0, 2 * kRange, 0);
    EXPECT_EQ(*t()->levelAt(0, 0), levelOfEcho(400)) << "a new span";
}

TEST_F(TolvarTest, AValidCurveChangesTheLevelsAndARefusedOneLeavesThem)
{
    record(t());
    t()->setNormalizeToDac(false);
    const int plain = *t()->levelAt(0, 0);
    dacValid = false;
    t()->setNormalizeToDac(true);
    EXPECT_FALSE(t()->DacAvailable());
    EXPECT_EQ(*t()->levelAt(0, 0), plain) << "no curve: the levels stay";
    dacValid = true;
    t()->setNormalizeToDac(true);
    EXPECT_TRUE(t()->DacAvailable());
    EXPECT_EQ(*t()->levelAt(0, 0), 254 - 64) << "an echo of 50 against a curve of 100";
    dacValid = false;
    t()->setNormalizeToDac(true);
    EXPECT_EQ(*t()->levelAt(0, 0), 254 - 64) << "a refused answer keeps the curve";
}

TEST_F(TolvarTest, TheFilterHidesTheEchoesWeakerThanItsLevel)
{
    // Level 0 is the strongest echo: a filter at level L keeps the cells of level L and below.
    record(t());
    t()->setPalette(PalettePseudo);
    t()->FilterOn();
    const QImage shown = test::grab(*t());
    const mapimaging::GridPlacement place = t()->placement(TolvarCtrl::kMapSize);
    int hidden = 0, kept = 0;
    for (const auto& [at, s] : t()->data().samples) {
        const int level = *t()->levelAt(at.first, at.second);
        const QColor colour(shown.pixel(place.cellCentre(at.first, at.second)));
        if (level > TolvarCtrl::kFilterStart) {
            EXPECT_EQ(colour, kNoReading) << level;
            ++hidden;
        } else {
            EXPECT_EQ(colour, QColor(scaleRgb(PalettePseudo, level))) << level;
            ++kept;
        }
    }
    EXPECT_GT(hidden, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(TolvarTest, ARecordedMapWrittenAndLoadedGivesTheSamePictureAndBytes)
{
    t()->ResumeScan();
    t()->PauseScan();
    t()->setPalette(PaletteThermal);
    t()->setPulserParam(3, 42);
    record(t());
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("map.t06")), again = dir.filePath(QStringLiteral("again.t06"));
    writeAll(path, "old data, replaced");
    std::vector<vb::Variant> arg{vb::Variant(path)};
    EXPECT_TRUE(vb::CBool(call(t(), dispid::AppendDataToFile, arg)));
    testsupport::keepFuzzSeed(QStringLiteral("recorded.payload"), t()->data().payload());
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("TLV1")) << "only the control's block is left";

    EXPECT_TRUE(vb::CBool(call(second.control, dispid::LoadFromFile, arg)));
    EXPECT_EQ(test::grab(*second.control), test::grab(*t()));
    EXPECT_FLOAT_EQ(second.control->PulserParam(3), 42);
    EXPECT_TRUE(second.control->DacAvailable());
    EXPECT_EQ(second.control->Palette(), PaletteThermal);
    EXPECT_TRUE(bool(second.control->AppendDataToFile(again)));
    EXPECT_EQ(readAll(again), bytes);
}

TEST_F(TolvarTest, ADamagedBlockIsRefusedWholeAndLeavesTheControlEmpty)
{
    t()->ResumeScan(); // with a curve
    t()->PauseScan();
    record(t());
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("map.t06"));
    ASSERT_TRUE(bool(t()->AppendDataToFile(path)));
    const QByteArray good = readAll(path);
    const auto payload = *mapimaging::unframeBlock(kBlockKind, good);
    // The sample count sits after range, base, span, RF, palette, curve, 51 values and the shape.
    const qsizetype countAt = 4 + 4 + 8 + 8 + 4 + 4 + 2 + 2 + 2 * kDacPoints + 4 * kPulserParams + 12;
    const auto withCount = [&](int32_t n) {
        QByteArray p = payload;
        qToLittleEndian<int32_t>(n, p.data() + countAt);
        return mapimaging::frameBlock(kBlockKind, p);
    };
    const auto withBase = [&](float b) {
        QByteArray p = payload;
        qToLittleEndian<float>(b, p.data() + 4);
        return mapimaging::frameBlock(kBlockKind, p);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    for (const Case& c : {Case{"an empty file", {}}, Case{"cut by a byte", good.chopped(1)},
                          Case{"a byte too many", good + 'x'}, Case{"a count past the block", withCount(101)},
                          Case{"a negative count", withCount(-1)}, Case{"a negative size", withBase(-1000)},
                          Case{"another magic", QByteArray(good).replace(0, 4, "XXXX")}}) {
        ASSERT_TRUE(bool(second.control->LoadFromFile(path)));
        writeAll(dir.filePath(QStringLiteral("bad.t06")), c.bytes);
        QString bad = dir.filePath(QStringLiteral("bad.t06"));
        EXPECT_FALSE(bool(second.control->LoadFromFile(bad))) << c.what;
        EXPECT_EQ(second.control->sampleCount(), 0) << c.what;
        EXPECT_FALSE(second.control->DacAvailable()) << c.what;
    }
    QString missing = dir.filePath(QStringLiteral("none.t06"));
    EXPECT_FALSE(bool(second.control->LoadFromFile(missing)));
}

TEST_F(TolvarTest, FilterMeasureAndVirtualAScan)
{
    record(t());
    std::vector<int32_t> levels;
    QObject::connect(t(), &TolvarCtrl::FilterLevelChanged, [&](int32_t level) { levels.push_back(level); });
    const QImage whole = test::grab(*t());
    t()->FilterOn();
    int key = vbKeyPageUp;
    t()->KeyDown(key, 0);
    EXPECT_NE(test::grab(*t()), whole) << "the weaker cells are hidden";
    t()->FilterOff();
    EXPECT_EQ(levels, (std::vector<int32_t>{TolvarCtrl::kFilterStart, TolvarCtrl::kFilterStart - TolvarCtrl::kFilterStep, 255}));
    EXPECT_EQ(test::grab(*t()), whole);

    std::vector<std::tuple<int32_t, int32_t, float>> readouts;
    int ended = 0;
    QObject::connect(t(), &TolvarCtrl::CursorReadout, [&](int32_t a, int32_t p, float v) { readouts.emplace_back(a, p, v); });
    QObject::connect(t(), &TolvarCtrl::MeasureEnded, [&] { ++ended; });
    EXPECT_LT(t()->MapValue(AxisL, 0), 0);
    call(t(), dispid::Measure, {int32_t(AxisL)});
    t()->moveCursor(55, 30);
    t()->takeCursor();
    t()->moveCursor(155, 30);
    key = vbKeyReturn;
    t()->KeyDown(key, 0);
    ASSERT_EQ(readouts.size(), 2u);
    EXPECT_EQ(std::get<1>(readouts[0]), 0);
    EXPECT_EQ(std::get<1>(readouts[1]), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(t()->MapValue(AxisL, 1) - t()->MapValue(AxisL, 0), 100, t()->data().cell());
    EXPECT_EQ(t()->MapValue(AxisL, 0), std::get<2>(readouts[0]));
    call(t(), dispid::ClearMeasure, {int32_t(AxisX)});
    EXPECT_GE(t()->MapValue(AxisL, 0), 0) << "the other axis stays";
    call(t(), dispid::ClearMeasure, {int32_t(AxisL)});
    EXPECT_EQ(t()->MapValue(AxisL, 0), -1);
    EXPECT_EQ(t()->MapValue(AxisL, 1), -1);
    EXPECT_THROW(t()->ClearMeasure(2), com::Error);
    EXPECT_THROW(t()->Measure(2), com::Error);

    // The virtual A-scan follows the cursor's cell.
    int moved = 0, switched = 0;
    QObject::connect(t(), &TolvarCtrl::VirtualScanMoved, [&] { ++moved; });
    QObject::connect(t(), &TolvarCtrl::VirtualAScanChanged, [&] { ++switched; });
    t()->setVirtualAScanOn(true);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(moved, 1) << "switched on, its values are reported";
    call(t(), dispid::ShowVirtualAScan, {int32_t(0), int32_t(10), int32_t(20)});
    EXPECT_TRUE(t()->virtualAScanShown());
    t()->moveCursor(5, 5);
    EXPECT_EQ(t()->cursorTrace(), echoTrace(50));
    EXPECT_FLOAT_EQ(t()->CursorAngle(), 0);
    EXPECT_FLOAT_EQ(t()->VirtualScanPos(), 100) << "the echo at the middle of 0 ... 200";
    const QImage first = t()->traceImage();
    for (int i = 0; i < 13; ++i) { // 130 mm along L: the sixth column of samples
        key = vbKeyRight;
        t()->KeyDown(key, 0);
    }
    EXPECT_EQ(t()->cursorTrace(), echoTrace(50 + 45 * 5));
    EXPECT_NE(t()->traceImage(), first);
    EXPECT_EQ(moved, 15);
    EXPECT_EQ(test::grab(*t()).convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(10, 20), TolvarCtrl::kTraceSize)),
              t()->traceImage());
    EXPECT_EQ(switched, 1) << "shown while already on";
    t()->HideVirtualAScan();
    EXPECT_FALSE(t()->virtualAScanShown());
    EXPECT_FALSE(t()->VirtualAScanOn());
    EXPECT_EQ(switched, 2) << "hiding switches it off";
    call(t(), dispid::ShowVirtualAScan, {int32_t(0), int32_t(10), int32_t(20)});
    EXPECT_TRUE(t()->VirtualAScanOn());
    EXPECT_EQ(switched, 3);
    t()->HideVirtualAScan();
    EXPECT_FALSE(t()->ReportText().isEmpty());
}

TEST_F(TolvarTest, PrintedPicturesAndTheScaleEnds)
{
    record(t());
    PictureBox* box = window.Picture1;
    box->setBorderStyle(0);
    box->setScaleMode(vbPixels);
    box->setAutoRedraw(true);
    box->Move(0, 0, TolvarCtrl::kMapSize.width(), TolvarCtrl::kMapSize.height());
    DoEvents();
    call(t(), dispid::PrintView, {vb::Variant(hDCOf(*box))});
    EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32), test::grab(*t()).convertToFormat(QImage::Format_RGB32));
    // A smaller surface takes what fits, nothing beyond it.
    box->Move(0, 0, 100, 80);
    DoEvents();
    call(t(), dispid::PrintView, {vb::Variant(hDCOf(*box))});
    EXPECT_EQ(box->Image().size(), QSize(100, 80));
    t()->moveCursor(5, 5);
    box->Move(0, 0, TolvarCtrl::kTraceSize.width(), TolvarCtrl::kTraceSize.height());
    DoEvents();
    call(t(), dispid::PrintVirtualAScan, {vb::Variant(hDCOf(*box))});
    EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32), t()->traceImage());
    EXPECT_THROW(t()->PrintView(0), com::Error);

    // Level 0, the strongest echo, at the red and white ends.
    const std::pair<uint32_t, uint32_t> ends[] = {{0x0000FF, 0xFF0000}, {0xFFFFFF, 0x000000}, {0xFFFFFF, 0x000000}};
    for (int32_t palette : {PalettePseudo, PaletteGray, PaletteThermal}) {
        t()->setPalette(palette);
        int16_t low = 0, high = 254;
        EXPECT_EQ(uint32_t(t()->ScaleColor(low)), ends[palette].first) << palette;
        EXPECT_EQ(uint32_t(t()->ScaleColor(high)), ends[palette].second) << palette;
    }
}

TEST_F(TolvarTest, TheProbeIsAcceptedOnlyInsideItsFieldAndAngleLimits)
{
    PosWindow w;
    w.Show();
    TolvarPosCtrl* pos = w.pos;
    struct Case {
        float max, min, x, l, angle;
        bool accepted;
        const char* warning;
    };
    const QString location = TolvarPosCtrl::kLocationWrong, orientation = TolvarPosCtrl::kOrientationWrong;
    for (const Case& c : std::initializer_list<Case>{
             {0, 0, 500, 500, 80, true, ""},      {0, 0, -50, 1050, 0, true, ""},
             {0, 0, -51, 500, 0, false, "L"},     {0, 0, 500, 1051, 0, false, "L"},
             {30, 0, 500, 500, -30, true, ""},    {30, 0, 500, 500, 31, false, "O"},
             {30, 10, 500, 500, -5, false, "O"},  {30, 10, 2000, 500, 5, false, "L"}}) {
        std::vector<vb::Variant> setup{1000.0f, 50.0f, -50.0f, c.max, c.min};
        call(pos, posdispid::Setup, setup);
        std::vector<vb::Variant> at{c.x, c.l, c.angle};
        EXPECT_EQ(vb::CBool(call(pos, posdispid::GetProbePosition, at)), c.accepted) << c.x << ' ' << c.l << ' ' << c.angle;
        EXPECT_FLOAT_EQ(vb::CSng(at[0]), c.x);
        const QString expected = *c.warning == 'L' ? location : *c.warning == 'O' ? orientation : QString();
        EXPECT_EQ(pos->Warning(), expected);
        EXPECT_EQ(hasRed(test::grab(*pos)), !expected.isEmpty()) << "the warning drawn in the strip";
    }
    call(pos, posdispid::ClearImage);
    EXPECT_TRUE(pos->Warning().isEmpty());
    EXPECT_TRUE(vb::CStr(get(pos, posdispid::CallLog)).contains(u"Setup 1000 50 -50 30 10"));
    w.Unload();
}

} // namespace
