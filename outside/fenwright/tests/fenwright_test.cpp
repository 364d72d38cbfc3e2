// The nozzle module's imaging control on a bare form with the virtual clock: its members by dispid and by name,
// the tick timer, indications drawn where and in the colour they belong, by-reference answers both ways, the mode
// flags, recorded blocks replayed and damaged ones refused, and the post-processing events, points and prints.
#include "classes.h"
#include "fenwrightctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <outside/volumeimaging/tests/acrossweldcases.h>

#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>
#include <outside/volumeimaging/tests/paramobject.h>

using namespace fenwright;
using namespace forms;

namespace {

using Limit = volumeimaging::test::ParamObject;

// Collects the areas a widget paints.
class PaintWatch : public QObject {
public:
    // Keeps a reference, so the region must outlive the filter; a test can empty it between steps
    // and go on collecting.
    explicit PaintWatch(QRegion& painted) : painted_(painted) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The regions of several paint events are united, so the result covers the repaints since
        // the region was last emptied.
        if (e->type() == QEvent::Paint)
            painted_ += static_cast<QPaintEvent*>(e)->region();
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }

private:
    QRegion& painted_;
};

// A form holding one imaging control, placed by its ProgID as a host form does it. The control's
// class must be registered by then, which is why the fixture keeps its registration ahead of its
// windows.
class Window : public Form {
public:
    // Null until design() has run; it points at the placed control without owning it.
    FenwrightCtrl* Fenwright1 = nullptr;

protected:
    void design() override
    {
        auto placed =
            placeControl<_Fenwright>(*this, QString::fromLatin1(kFenwrightProgId), QStringLiteral("Fenwright1"));
        // The cast is unchecked: the ProgID must name the class that FenwrightCtrl implements.
        Fenwright1 = static_cast<FenwrightCtrl*>(com::qobjectOf(placed.get()));
    }
};

// Invokes a method by its dispid, as a host would, and leaves the by-reference answers in args,
// where the tests read them back.
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>& args)
{
    return com::invokeByRef(o, dispid, com::CallKind::Method, args);
}
// For calls whose by-reference answers are not read. Inside, args has a name and so is an lvalue,
// which picks the overload above instead of calling this one again.
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>&& args = {}) { return call(o, dispid, args); }

// Gives 401 samples, 0 to 400, as a sawtooth that stays within 0 to 199 for a seed of 0 or more.
// The seed shifts it: sample 1 is 7 for seed 0 and 37 for seed 30. Ticks with different small
// seeds therefore have different traces, and a picture tells which tick it came from.
vb::Array<int16_t> traceOf(int seed)
{
    vb::Array<int16_t> t(0, 400);
    for (int i = 0; i <= 400; ++i)
        t(i) = int16_t((i * 7 + seed) % 200);
    return t;
}

vb::Array<uint8_t> arrayOf(const QByteArray& b)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(b.begin(), b.end()));
}

// RGB32 pixels read back with full alpha, as qRgb() makes them, and QImage finds two images
// unequal when their formats differ. Both sides of an exact comparison therefore need the same
// format.
QImage rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// Copies size bytes rather than the array's own length, since the events hand over the two
// separately; size must not exceed the array.
QByteArray bytesOf(const vb::Array<uint8_t>& data, int32_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), size);
}

// Two shown windows with one control each, set up with the same palette and weld, so that a scan
// recorded in the first can be replayed in the second and their pictures compared. tick() and
// indication() feed a control, and sent() fetches its blocks.
class FenwrightTest : public ::testing::Test {
protected:
    // Beside the weld the window hands the probe's place across from the zero edge; the picture counts from
    // the weld's far edge, as the indications do, so the zero edge lies at the weld width.
    static constexpr float kZeroEdge = 20;

    // The initializer names only the registration; the harness, the windows and the palette are
    // built in the order of their declarations before this body shows the windows.
    FenwrightTest() : registration(kClasses[0])
    {
        window.Show();
        second.Show();
        DoEvents();
        // Red sits in the low byte, then green, then blue, as colourOf() takes them apart. Entry 8
        // is red 160, green 135 and blue 40 (8 * 37 = 296, less 256). The thirteen entries all
        // differ, so a pixel tells its size class.
        for (int i = 0; i < 13; ++i)
            palette(i) = int32_t((20 * i) | ((255 - 15 * i) << 8) | (((i * 37) % 256) << 16));
        for (FenwrightCtrl* c : {f(), second.Fenwright1}) {
            std::vector<vb::Variant> colours{int32_t(13), palette};
            call(c, dispid::SetColors, colours);
            // A named variable set anew for each control, since SetupWeld writes the skip distance
            // back. With a width of 20 and 80 beside the weld the views cover 100 across and 300
            // along.
            float skip = 80;
            bool above = false;
            c->SetupWeld(300, 20, 30, skip, 3, above);
        }
    }
    // The windows are unloaded here, while the registration and the harness still exist; the
    // members themselves go afterwards, in reverse order.
    ~FenwrightTest() override
    {
        window.Unload();
        second.Unload();
    }
    FenwrightCtrl* f() { return window.Fenwright1; }

    // One answer to a tick, as the on-line window gives it.
    void tick(FenwrightCtrl* c, float x, float l, float level, bool noise = true, float swivel = 0)
    {
        // The trace is seeded with the whole part of l, so a tick handed over at 30 carries
        // traceOf(30); the tests of recovered A-scans rely on that. The swivel goes out twice, as
        // its size and with its sign. Beside the weld the tick is drawn at kZeroEdge + l.
        auto trace = traceOf(int(l));
        c->DrawIndication(x, l, std::fabs(swivel), noise, trace, level, swivel);
    }
    // Here l already counts from the weld's far edge and is drawn as given, unlike the l of
    // tick().
    void indication(FenwrightCtrl* c, float x, float l, float depth, int16_t size)
    {
        c->AddIndication(x, l, depth, size);
    }
    // The palette runs against the size classes: class 0 takes entry 12 and class 4 entry 8. The
    // size must lie in 0 to 12.
    QRgb colourOf(int16_t size) const
    {
        const uint32_t c = uint32_t(palette(12 - size));
        return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    // Asks the control for its image or defect block and returns the bytes its event brought. The
    // event must arrive while the call runs, since the result is read straight after it; without
    // an event the result is empty.
    QByteArray sent(FenwrightCtrl* c, bool image)
    {
        QByteArray out;
        auto a = QObject::connect(c, &FenwrightCtrl::ImageData,
                                  [&](int32_t size, const vb::Array<uint8_t>& data) { out = bytesOf(data, size); });
        // The defect event has its two arguments in the opposite order to the image event.
        auto b = QObject::connect(c, &FenwrightCtrl::DefectData,
                                  [&](const vb::Array<uint8_t>& data, int32_t size) { out = bytesOf(data, size); });
        call(c, image ? dispid::SendImageData : dispid::SendDefectData);
        // The handlers write to the local array, so they must be gone before it is.
        QObject::disconnect(a);
        QObject::disconnect(b);
        testsupport::keepFuzzSeed(out);
        return out;
    }

    // Declared ahead of the windows, so that the class is registered before they are made and
    // stays so until they are destroyed.
    com::ClassRegistration registration;
    test::Harness harness;
    Window window, second;
    vb::Array<int32_t> palette{0, 12};
};

// Runs each row of the table by number and by name and compares the last log line, so the table
// records which dispid, name and log text belong together. The rows share one control and their
// order counts: ProfilingOff comes after Profile, and the clearing rows after AddPoint, which the
// checks below the loop build on.
TEST_F(FenwrightTest, EveryMemberAnswersByDispidAndByName)
{
    struct Member {
        int dispid;
        const char* name;
        com::CallKind kind;
        std::vector<vb::Variant> args;
        // The log line expected after the call. A Boolean shows as 1 or 0, and the trace handed to
        // DrawIndication as its element count, 401.
        QString logged;
    };
    const vb::Array<uint8_t> empty;
    const vb::Variant yes(vb::True), no(vb::False);
    const Member members[] = {
        {dispid::WorkMode, "WorkMode", com::CallKind::Let, {int32_t(0)}, "WorkMode 0"},
        {dispid::SmallView, "SmallView", com::CallKind::Let, {int32_t(1)}, "SmallView 1"},
        {dispid::ParamSource, "ParamSource", com::CallKind::Let, {int32_t(5)}, "ParamSource"},
        {dispid::ShowAngle, "ShowAngle", com::CallKind::Let, {yes}, "ShowAngle 1"},
        {dispid::ShowCoordinate, "ShowCoordinate", com::CallKind::Let, {yes}, "ShowCoordinate 1"},
        {dispid::FiltrationLevel, "FiltrationLevel", com::CallKind::Let, {int16_t(5)}, "FiltrationLevel 5"},
        {dispid::Zoomed, "Zoomed", com::CallKind::Let, {no}, "Zoomed 0"},
        {dispid::SetupWeld, "SetupWeld", com::CallKind::Method, {300.0f, 20.0f, 30.0f, 80.0f, 3.0f, no},
         "SetupWeld 300 20 30 80 3 0"},
        {dispid::SetupAScanArea, "SetupAScanArea", com::CallKind::Method,
         {int16_t(268), int16_t(40), int16_t(50), int16_t(80)}, "SetupAScanArea 268 40 50 80"},
        {dispid::AddIndication, "AddIndication", com::CallKind::Method, {100.0f, 40.0f, 6.0f, int16_t(4)},
         "AddIndication 100 40 6 4"},
        {dispid::ClearImage, "ClearImage", com::CallKind::Method, {}, "ClearImage"},
        {dispid::SendImageData, "SendImageData", com::CallKind::Method, {}, "SendImageData"},
        {dispid::LoadImageData, "LoadImageData", com::CallKind::Method, {int32_t(0), empty}, "LoadImageData 0"},
        {dispid::ResumeScan, "ResumeScan", com::CallKind::Method, {}, "ResumeScan"},
        {dispid::PauseScan, "PauseScan", com::CallKind::Method, {}, "PauseScan"},
        {dispid::SetupLayout, "SetupLayout", com::CallKind::Method,
         {int16_t(33), int16_t(20), int16_t(153), int16_t(233)}, "SetupLayout 33 20 153 233"},
        {dispid::Measure, "Measure", com::CallKind::Method, {int32_t(1)}, "Measure 1"},
        {dispid::SetColors, "SetColors", com::CallKind::Method, {int32_t(13), palette}, "SetColors 13"},
        {dispid::Redraw, "Redraw", com::CallKind::Method, {}, "Redraw"},
        {dispid::Profile, "Profile", com::CallKind::Method, {int32_t(1)}, "Profile 1"},
        {dispid::ProfilingOff, "ProfilingOff", com::CallKind::Method, {}, "ProfilingOff"},
        {dispid::ZoomView, "ZoomView", com::CallKind::Method, {int32_t(0)}, "ZoomView 0"},
        {dispid::PrintView, "PrintView", com::CallKind::Method, {int32_t(0), int32_t(0), int32_t(0)}, "PrintView"},
        {dispid::SetupWeldInch, "SetupWeldInch", com::CallKind::Method, {300.0f, 20.0f, 30.0f, 80.0f, 3.0f, yes},
         "SetupWeldInch 300 20 30 80 3 1"},
        {dispid::SetupNozzle, "SetupNozzle", com::CallKind::Method,
         {12.5f, QStringLiteral("X 12.5 mm"), int16_t(100), int16_t(500), int16_t(0)},
         "SetupNozzle 12.5 X 12.5 mm 100 500 0"},
        {dispid::ToggleOption, "ToggleOption", com::CallKind::Method, {}, "ToggleOption"},
        {dispid::ShowActive, "ShowActive", com::CallKind::Method, {yes}, "ShowActive 1"},
        {dispid::GetPointValue, "GetPointValue", com::CallKind::Method, {int32_t(0), int32_t(0)},
         "GetPointValue 0 0"},
        {dispid::DrawIndication, "DrawIndication", com::CallKind::Method,
         {50.0f, 40.0f, 3.0f, yes, traceOf(0), 6.0f, -3.0f}, "DrawIndication 50 40 3 1 401 6 -3"},
        {dispid::LoadDefectData, "LoadDefectData", com::CallKind::Method, {empty, int32_t(0)}, "LoadDefectData 0"},
        {dispid::AddPoint, "AddPoint", com::CallKind::Method, {}, "AddPoint"},
        {dispid::SendDefectData, "SendDefectData", com::CallKind::Method, {}, "SendDefectData"},
        {dispid::ClearLastPoint, "ClearLastPoint", com::CallKind::Method, {}, "ClearLastPoint"},
        {dispid::ClearAllPoints, "ClearAllPoints", com::CallKind::Method, {}, "ClearAllPoints"},
        {dispid::SetupProbe, "SetupProbe", com::CallKind::Method,
         {5920.0f, 4.5f, 0.0f, 100.0f, int16_t(20), int16_t(2), int16_t(45), 13.0f, int16_t(1), int16_t(1), 30.0f,
          int16_t(0)},
         "SetupProbe 5920 4.5 0 100 20 2 45 13 1 1 30 0"},
        {dispid::SetDacArray, "SetDacArray", com::CallKind::Method, {int32_t(0)}, "SetDacArray 0"},
        {dispid::PrintProcessing, "PrintProcessing", com::CallKind::Method, {int16_t(0)}, "PrintProcessing 0"},
        {dispid::PatternBlack, "PatternBlack", com::CallKind::Let, {no}, "PatternBlack 0"},
    };
    for (const Member& m : members) {
        EXPECT_EQ(com::memberOfDispid(f()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;
        // Two fresh copies, since a call may write answers into its arguments and the second call
        // must start from the same values.
        std::vector<vb::Variant> byId = m.args, byName = m.args;
        com::invokeByRef(f(), m.dispid, m.kind, byId);
        EXPECT_EQ(f()->callLog().last(), m.logged) << m.name << " by dispid";
        com::invokeByRef(f(), QString::fromLatin1(m.name), m.kind, byName);
        EXPECT_EQ(f()->callLog().last(), m.logged) << m.name << " by name";
        // What was set must read back. Both sides go through CLng, so a Boolean and a number
        // compare alike.
        if (m.kind == com::CallKind::Let) {
            EXPECT_EQ(vb::CLng(com::invoke(f(), m.dispid, com::CallKind::Get)), vb::CLng(m.args[0])) << m.name;
        }
    }
    // The read-only members answer by number as by name.
    struct Read {
        int dispid;
        const char* name;
    };
    for (const Read& r : {Read{dispid::ProfileMode, "ProfileMode"}, Read{dispid::CursorX, "CursorX"},
                          Read{dispid::CursorY, "CursorY"}, Read{dispid::CursorLCoordinate, "CursorLCoordinate"},
                          Read{dispid::ProcessingOn, "ProcessingOn"}, Read{dispid::PointCount, "PointCount"},
                          Read{dispid::ProcessingCaption, "ProcessingCaption"},
                          Read{dispid::ProcessingText, "ProcessingText"},
                          Read{dispid::ProcessingCount, "ProcessingCount"},
                          Read{dispid::ProcessingPicture, "ProcessingPicture"}}) {
        EXPECT_EQ(com::memberOfDispid(f()->metaObject(), r.dispid), QLatin1String(r.name)) << r.dispid;
        EXPECT_NO_THROW(com::invoke(f(), r.dispid, com::CallKind::Get)) << r.name;
        EXPECT_NO_THROW(com::invoke(f(), QString::fromLatin1(r.name), com::CallKind::Get)) << r.name;
    }
    // Profile ran in the table, but ProfilingOff came after it.
    EXPECT_EQ(vb::CLng(com::invoke(f(), dispid::ProfileMode, com::CallKind::Get)), ProfileOff);

    // The template's names reach the same members and log under this control's.
    com::invoke(f(), u"NoiseCheck", com::CallKind::Let, {{no}});
    EXPECT_EQ(f()->callLog().last(), QStringLiteral("NoiseCheck 0"));
    std::vector<vb::Variant> point{10.0f, 20.0f, 3.0f, int16_t(5)};
    com::invokeByRef(f(), u"GetScanPoint", com::CallKind::Method, point);
    EXPECT_EQ(f()->callLog().last(), QStringLiteral("AddIndication 10 20 3 5"));
    point = {11.0f, 21.0f, 4.0f, int16_t(6)};
    com::invokeByRef(f(), u"PutScanPoint", com::CallKind::Method, point);
    EXPECT_EQ(f()->callLog().last(), QStringLiteral("AddIndication 11 21 4 6"));
    // The two are compared with each other and not with a number: what matters is that the
    // template's name reads the same value.
    EXPECT_EQ(vb::CSng(com::invoke(f(), u"ProfileL", com::CallKind::Get)),
              vb::CSng(com::invoke(f(), dispid::CursorLCoordinate, com::CallKind::Get)));
    // The ClearAllPoints row of the table left no points, so two calls make two.
    call(f(), dispid::AddPoint);
    call(f(), dispid::AddPoint);
    EXPECT_EQ(vb::CInt(com::invoke(f(), dispid::PointCount, com::CallKind::Get)), 2);
    std::vector<vb::Variant> index{int16_t(1)};
    com::invokeByRef(f(), u"SelectProcessing", com::CallKind::Method, index);
    EXPECT_EQ(f()->callLog().last(), QStringLiteral("PrintProcessing 1"));
    // The index counts from 0, so processing point 1 leaves the count at 1 + 1.
    EXPECT_EQ(f()->ProcessingCount(), 2);

    // The DAC curve: 400 points copied, an empty array or 0 for none, a short array refused.
    vb::Array<int16_t> dac(0, 399), shortDac(0, 9);
    // The last element is set to 77 and changed to 0 after the call; 77 still in the scan shows
    // that the control took a copy.
    dac(399) = 77;
    call(f(), dispid::SetDacArray, {vb::Variant(dac)});
    dac(399) = 0;
    ASSERT_EQ(f()->scan().dac.size(), 400u);
    EXPECT_EQ(f()->scan().dac[399], 77);
    call(f(), dispid::SetDacArray, {vb::Variant(vb::Array<int16_t>())});
    EXPECT_TRUE(f()->scan().dac.empty());
    // Ten points are neither an empty curve nor the 400 of a full one.
    EXPECT_THROW(call(f(), dispid::SetDacArray, {vb::Variant(shortDac)}), com::Error);
}

// An untouched control starts in post-processing, and the tick timer needs both ResumeScan and the
// on-line mode. The mode may come second: ticks start once it changes, without another ResumeScan.
TEST_F(FenwrightTest, PlacedWithoutAWorkModeItShowsAStoredScanAndTicksComeOnlyWhileResumedOnLine)
{
    EXPECT_EQ(vb::CLng(com::invoke(second.Fenwright1, dispid::WorkMode, com::CallKind::Get)), PostProcessing);
    EXPECT_TRUE(second.Fenwright1->PatternBlack());

    int ticks = 0;
    QObject::connect(f(), &FenwrightCtrl::ScanTick, [&] { ++ticks; });
    call(f(), dispid::ResumeScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 0) << "a stored scan does not tick";
    com::invoke(f(), dispid::WorkMode, com::CallKind::Let, {{vb::Variant(int32_t(Online))}});
    test::advance(1000);
    // One tick every 40 ms of the virtual clock makes 25 in 1000 ms.
    EXPECT_EQ(ticks, 25);
    call(f(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
}

// Follows one indication through the views and then one probe place in and out of the zone. The
// pixel looked at comes from the control's own geometry, so drawing and geometry are checked
// against each other.
TEST_F(FenwrightTest, AnIndicationIsDrawnAtItsPixelInItsColourAndAProbeOutsideTheZoneLeavesNoTrack)
{
    indication(f(), 150, 40, 15, 4);
    ViewGeometry g = f()->geometry();
    QImage img = test::grab(*f());
    EXPECT_EQ(img.pixel(g.topPixel(40, 150)), colourOf(4));
    EXPECT_EQ(img.pixel(g.sidePixel(40, 15)), colourOf(4));
    EXPECT_FALSE(g.shows(View::End));
    com::invoke(f(), dispid::SmallView, com::CallKind::Let, {{vb::Variant(int32_t(EndView))}});
    // Taken again because the small view has changed to the end view, which the earlier geometry
    // did not show.
    g = f()->geometry();
    img = test::grab(*f());
    EXPECT_EQ(img.pixel(g.endPixel(150, 15)), colourOf(4));
    EXPECT_EQ(img.pixel(g.topPixel(40, 150)), colourOf(4));

    f()->setWorkMode(Online);
    tick(f(), 100, 30, 6);
    EXPECT_EQ(f()->TickCount(), 1);
    EXPECT_EQ(test::grab(*f()).pixel(g.patternPixel(kZeroEdge + 30, 100)), qRgb(0, 0, 0)) << "the track, black";
    const QImage before = test::grab(*f());
    // A place outside the zone is not recorded as a tick, so the count stays at 1 and the recorded
    // track is left alone.
    tick(f(), kOutsideZone, 0, -1);
    EXPECT_EQ(f()->TickCount(), 1);
    const QImage after = test::grab(*f());
    const QRect pattern = g.rect(View::Pattern);
    EXPECT_NE(before.copy(pattern), after.copy(pattern)) << "the probe mark goes";
    EXPECT_EQ(after.pixel(g.patternPixel(kZeroEdge + 30, 100)), qRgb(0, 0, 0)) << "the track stays";

    // No place read out for it either: with the read-out on the screen is the same as without it, until
    // a tick with a place comes.
    const auto withAndWithoutReadout = [&] {
        // ShowCoordinate switches the noise check too, but the ticks here have their noise flag
        // set, so that check marks nothing and the read-out is the only possible difference
        // between the two pictures.
        f()->setShowCoordinate(true);
        const QImage with = test::grab(*f());
        f()->setShowCoordinate(false);
        return std::pair(with.copy(pattern), test::grab(*f()).copy(pattern));
    };
    const auto [offWith, offWithout] = withAndWithoutReadout();
    EXPECT_EQ(offWith, offWithout) << "outside the zone";
    EXPECT_EQ(f()->coordinateShown(), QStringLiteral(" "));
    tick(f(), 110, 30, 6);
    const auto [inWith, inWithout] = withAndWithoutReadout();
    EXPECT_NE(inWith, inWithout) << "back in the zone";
}

// The planar and nozzle windows hand the probe's place across the weld from the zero's edge when scanning
// beside the weld (its front's, D - X-value) and from the far edge when scanning above it (its index point's,
// D + W), and an indication from the far edge (W - (path sin a - D)). The probe and the flaw its beam finds,
// off the weld's middle on either side, are drawn where they lie, and the read-outs give the probe's place
// from the weld's middle. The truths: places q past the zero's edge, into the weld (0 ... W).
TEST_F(FenwrightTest, TheProbeAndTheFlawItFindsLieAcrossTheWeldWhereTheyAre)
{
    constexpr float W = volumeimaging::test::kAcrossWeldW, XV = volumeimaging::test::kAcrossWeldXValue, travel = 150;
    for (const auto& c : volumeimaging::test::kAcrossWeldCases) {
        SCOPED_TRACE(testing::Message() << (c.above ? "above" : "beside") << " the weld, D " << c.d << ", flaw " << c.flaw);
        FenwrightCtrl* live = f();
        // Each case starts from an empty image, since exactly one tick is asserted below.
        call(live, dispid::ClearImage);
        live->setWorkMode(Online);
        float skip = 80;
        bool above = c.above;
        live->SetupWeld(300, W, 30, skip, 3, above);
        // The path of a 45 degree beam from the probe to the flaw; the next line applies the
        // window's formula to it. Together they give W - flaw again up to rounding, which the
        // tolerance of 1e-4 allows for.
        const float path = (c.flaw + c.d) / std::sin(float(std::numbers::pi) / 4);
        float flawAcross = W - (path * std::sin(float(std::numbers::pi) / 4) - c.d);
        indication(live, travel, flawAcross, 10, 3);
        // Above the weld the place handed over is kept as it is. Beside it probeAcross() moves it
        // into the far edge's frame, where the zero edge lies at W, so D - X-value becomes W + D -
        // X-value.
        tick(live, travel, c.above ? c.d + W : c.d - XV, 9);
        ASSERT_EQ(live->scan().ticks.size(), 1u);
        EXPECT_NEAR(live->scan().indications.back().l, W - c.flaw, 1e-4);
        EXPECT_NEAR(live->scan().ticks.back().l, W - c.probe, 1e-4) << "the probe in the flaw's frame";
        const ViewGeometry g = live->geometry();
        const QImage img = test::grab(*live);
        EXPECT_EQ(img.pixel(g.topPixel(W - c.flaw, travel)), colourOf(3));
        EXPECT_EQ(img.pixel(g.patternPixel(W - c.probe, travel)), qRgb(0, 0, 0)) << "the track";
        // From the far edge the probe stands at W - probe and the weld's middle at W / 2, which
        // leaves W / 2 - probe, written with one decimal.
        const QString readout = live->coordinateShown();
        EXPECT_TRUE(readout.contains(QStringLiteral("L %1").arg(W / 2 - c.probe, 0, 'f', 1))) << readout.toStdString();
    }
}

// Answers travel both ways: a method writes into its caller's arguments, and an event's handler
// writes into the control's. For the events the log line shows what the control got back.
TEST_F(FenwrightTest, ByReferenceAnswersReachTheCallerAndEventHandlersAnswersReachTheControl)
{
    // Shorter than the weld's width of 20, so that the call has something to correct.
    float skip = 10;
    bool above = true;
    f()->SetupWeld(300, 20, 30, skip, 3, above);
    EXPECT_EQ(skip, 20.0f) << "the zone is never shorter than the weld";
    // The second value, the width, is too small and comes back as 8; the third, the height, is too
    // large and comes back as 120.
    std::vector<vb::Variant> area{int16_t(268), int16_t(2), int16_t(500), int16_t(80)};
    call(f(), dispid::SetupAScanArea, area);
    EXPECT_EQ(vb::CInt(area[1]), 8);
    EXPECT_EQ(vb::CInt(area[2]), 120);

    // On this axis a point is read along the weld: the two places below differ only in their
    // travel, 120 and 200.
    call(f(), dispid::Measure, {vb::Variant(int32_t(AxisL))});
    const ViewGeometry g = f()->geometry();
    f()->pointAt(g.topPixel(10, 120));
    f()->takeMeasurePoint();
    f()->pointAt(g.topPixel(10, 200));
    f()->takeMeasurePoint();
    // Point 7 does not exist. It is answered with the second point's value, and the index written
    // back to the caller is 1.
    std::vector<vb::Variant> ask{int32_t(AxisL), int32_t(7)};
    const float last = vb::CSng(call(f(), dispid::GetPointValue, ask));
    EXPECT_EQ(vb::CLng(ask[1]), 1) << "any other point is the second";
    EXPECT_NEAR(last, 200, 2);
    // Axis 3 is past the depth axis, 2, and raises an error, whereas a wrong point index is merely
    // corrected.
    std::vector<vb::Variant> wrong{int32_t(3), int32_t(0)};
    EXPECT_THROW(call(f(), dispid::GetPointValue, wrong), com::Error);

    // The handler's value must be back in the control when the key press returns, since the log is
    // read straight after it.
    QObject::connect(f(), &FenwrightCtrl::GainShift, [](int16_t& v) { v = -401; });
    f()->SetFocus();
    test::pressKey(window, 'G', vbCtrlMask);
    EXPECT_EQ(f()->callLog().last(), QStringLiteral("GainShift answered -401"));

    const int32_t host = hWndOf(second);
    // The handler names a host window and a position in it, and the control puts its side panel
    // there: in the other form, at 7, 9.
    QObject::connect(f(), &FenwrightCtrl::ViewResized, [&](int32_t& wnd, int16_t& x, int16_t& y) {
        wnd = host;
        x = 7;
        y = 9;
    });
    call(f(), dispid::ZoomView, {vb::Variant(int32_t(ZoomSide))});
    EXPECT_EQ(f()->callLog().last(), QStringLiteral("ViewResized answered %1 7 9").arg(host));
    ASSERT_NE(f()->sidePanel(), nullptr);
    EXPECT_EQ(f()->sidePanel()->parentWidget(), windowFromHWnd(host));
    EXPECT_EQ(f()->sidePanel()->pos(), QPoint(7, 9));
}

// Five ticks raise three events, because a tick raises one only when the flags change. The first
// raises none, the second loses the noise flag, the third has it again, and the fourth swivels 25
// against a limit of 20. The fifth differs from the fourth only in the sign of its swivel, so it
// raises none.
TEST_F(FenwrightTest, ModeChangedFollowsTheNoiseFlagAndTheSwivelAgainstTheParamSourceLimit)
{
    Limit limit;
    limit.value = 20;
    // The source goes in as a number that stands for the object; the control takes the limit of 20
    // from it, as look() shows below.
    com::invoke(f(), dispid::ParamSource, com::CallKind::Let,
                {{vb::Variant(com::objectHandle(&limit).get())}});
    f()->setShowAngle(true);
    f()->setWorkMode(Online);
    std::vector<std::array<bool, 3>> raised;
    QObject::connect(f(), &FenwrightCtrl::ModeChanged,
                     [&](bool a, bool b, bool c) { raised.push_back({a, b, c}); });
    struct Step {
        bool noise;
        float swivel;
    };
    for (const Step& s : {Step{true, 5}, Step{false, -5}, Step{true, 15}, Step{true, -25}, Step{true, 25}})
        tick(f(), 100, 30, -1, s.noise, s.swivel);
    const std::vector<std::array<bool, 3>> expected{{false, true, true}, {true, true, false}, {true, false, false}};
    EXPECT_EQ(raised, expected);
    EXPECT_EQ(f()->look().swivelLimit, 20.0f);
    // Raised directly, it adds a fourth event to the three from the ticks.
    f()->raiseModeChanged(true, true, true);
    EXPECT_EQ(raised.size(), 4u);
}

// A mark follows from the recorded swivel and noise flag and from the checks switched on in the
// control that draws it. So one stored scan shows coloured marks with the checks on and a plain
// black track with them off, without being loaded again.
TEST_F(FenwrightTest, TheScanningPatternMarksSwivelledAndUncoupledTicksWithTheirKeyAndAStoredScanAgainWithItsChecks)
{
    Limit limit;
    limit.value = 20;
    const vb::Variant source(com::objectHandle(&limit).get());
    // Switches both checks together: the swivel's, through ShowAngle and the limit from
    // ParamSource, and the coupling's, through NoiseCheck.
    const auto check = [&](FenwrightCtrl* c, bool on) {
        c->setShowAngle(on);
        com::invoke(c, dispid::ParamSource, com::CallKind::Let, {{source}});
        com::invoke(c, u"NoiseCheck", com::CallKind::Let, {{vb::Bool(on)}});
    };
    check(f(), true);
    f()->setWorkMode(Online);
    // While recording only what a tick changes is repainted: a marked tick repaints its key as well.
    QRegion painted;
    PaintWatch watch(painted);
    f()->widget()->installEventFilter(&watch);
    // An unmarked tick is painted first and its region thrown away, so what is collected next
    // belongs to the marked tick, whose swivel of 30 is over the limit of 20.
    tick(f(), 5, 5, -1, true, 0);
    DoEvents();
    painted = {};
    tick(f(), 6, 5, -1, true, 30);
    DoEvents();
    f()->widget()->removeEventFilter(&watch);
    EXPECT_TRUE(painted.contains(volumeimaging::keyArea(f()->geometry()))) << "the key's corner repainted";
    // Drops the two ticks of the repaint check, so that only the three below go into the block.
    f()->ClearImage();
    struct Tick {
        // Across first and then along, whereas tick() takes them the other way round.
        float l, x, swivel;
        bool noise;
        QRgb colour;
    };
    // A swivel of 5 is within the limit of 20 and stays black; -25 is over it by its size. The
    // third tick is within the limit but has no noise flag.
    const Tick ticks[] = {{10, 50, 5, true, qRgb(0, 0, 0)}, {20, 100, -25, true, volumeimaging::kSwivelMark},
                          {30, 150, 5, false, volumeimaging::kNoCouplingMark}};
    for (const Tick& t : ticks)
        tick(f(), t.x, t.l, -1, t.noise, t.swivel);
    const QByteArray image = sent(f(), true);
    FenwrightCtrl* stored = second.Fenwright1;
    std::vector<vb::Variant> load{int32_t(image.size()), arrayOf(image)};
    call(stored, dispid::LoadImageData, load);

    // Taken from the on-line control and used for both, so the two must lay out their views alike.
    const volumeimaging::ViewGeometry g = f()->geometry();
    const QRect track = g.rect(g.trackView());
    // Looks for a colour in the bottom left corner of the track view, 12 pixels wide and 30 high,
    // where the key stands.
    const auto keyed = [&](const QImage& img, QRgb c) {
        for (int y = track.bottom() - 30; y < track.bottom(); ++y)
            for (int x = track.left(); x < track.left() + 12; ++x)
                if (img.pixel(x, y) == c)
                    return true;
        return false;
    };
    for (bool withChecks : {true, false}) {
        SCOPED_TRACE(withChecks ? "with the checks" : "without them");
        check(stored, withChecks);
        for (auto [c, what] : {std::pair{f(), "on-line"}, std::pair{stored, "stored"}}) {
            // The on-line control keeps its checks on; only the stored one is tried without them.
            if (c == f() && !withChecks)
                continue;
            const QImage img = rgb(test::grab(*c));
            for (const Tick& t : ticks)
                EXPECT_EQ(img.pixel(g.pixel(g.trackView(), kZeroEdge + t.l, t.x)),
                          withChecks ? t.colour : qRgb(0, 0, 0))
                    << what << " tick at L " << t.l;
            EXPECT_EQ(keyed(img, volumeimaging::kSwivelMark), withChecks) << what << ": the swivel's key";
            EXPECT_EQ(keyed(img, volumeimaging::kNoCouplingMark), withChecks) << what << ": the coupling's key";
        }
    }
    // ShowCoordinate, as the on-line windows set it for a monitored coupling, is the noise check too.
    f()->setShowCoordinate(false);
    EXPECT_FALSE(f()->NoiseCheck());
    f()->setShowCoordinate(true);
    EXPECT_TRUE(f()->NoiseCheck());
}

// Records a scan tick by tick on the virtual clock, sends both blocks and loads them into the
// other control. Equal pictures show that nothing visible is lost on the way, and equal bytes that
// a loaded scan can be sent on unchanged.
TEST_F(FenwrightTest, ARecordingSentAndLoadedGivesTheSameImageAndTheSameBytes)
{
    FenwrightCtrl* live = f();
    live->setWorkMode(Online);
    vb::Array<int16_t> dac(0, 399);
    // Falls from 200 at the first point to 1 at the last, as 399 / 2 is 199 in whole numbers.
    for (int i = 0; i < 400; ++i)
        dac(i) = int16_t(200 - i / 2);
    call(live, dispid::SetDacArray, {vb::Variant(dac)});
    int n = 0;
    QObject::connect(live, &FenwrightCtrl::ScanTick, [&] {
        // The places stay inside the picture to the end: at n = 199 the probe is handed over at
        // 69.65, drawn at 89.65 of 100 across, and stands at 278.6 of 300 along. The remainders
        // below vary level, noise flag, swivel, depth and size class at different periods.
        const float l = 0.35f * float(n), x = 1.4f * float(n);
        tick(live, x, l, float(n % 13), n % 11 != 0, float(n % 9) - 4);
        // One tick in five has an indication, so 200 ticks give the 40 counted below.
        if (n % 5 == 0)
            indication(live, x, l, float(n % 30), int16_t(n % 13));
        ++n;
    });
    live->ResumeScan();
    // Time for 200 ticks at 40 ms each.
    test::advance(200 * 40);
    live->PauseScan();
    ASSERT_EQ(n, 200);
    const QByteArray image = sent(live, true), defects = sent(live, false);

    FenwrightCtrl* replay = second.Fenwright1;
    // As the Reader hands them over: image (size by reference, bytes), then defects (bytes, size by reference).
    std::vector<vb::Variant> load1{int32_t(image.size()), arrayOf(image)};
    call(replay, dispid::LoadImageData, load1);
    std::vector<vb::Variant> load2{arrayOf(defects), int32_t(defects.size())};
    call(replay, dispid::LoadDefectData, load2);
    EXPECT_EQ(replay->TickCount(), 200);
    EXPECT_EQ(replay->IndicationCount(), 40);
    EXPECT_TRUE(replay->ProcessingOn());
    // The replay shows a stored scan, so the live control must leave the on-line mode before the
    // two pictures can match.
    live->setWorkMode(PostProcessing);
    EXPECT_EQ(test::grab(*replay), test::grab(*live));
    EXPECT_EQ(sent(replay, true), image);
    EXPECT_EQ(sent(replay, false), defects);
}

// Loads a good scan before each damaged block, so that a count of 0 afterwards comes from the
// refusal. The two blocks fail separately: a bad image block empties the ticks and the weld but
// keeps the indication, and a bad defect block does the reverse.
TEST_F(FenwrightTest, ADamagedBlockLeavesItsPartOfTheControlEmpty)
{
    tick(f(), 100, 30, 3);
    indication(f(), 100, 30, 5, 2);
    const QByteArray image = sent(f(), true), defects = sent(f(), false);
    // The tick count follows the set-up: magic, version, weld, A-scan area, layout, probe and DAC count.
    constexpr int kTickCountAt = 4 + 2 + 24 + 8 + 8 + 48 + 2;
    // The offset comes to 96; the weld's 24 bytes are five singles and two 16-bit flags. No DAC
    // curve was set, so its count is 0 and no points stand between it and the tick count.
    QByteArray imagePast = image, defectsPast = defects;
    // The block holds one tick but now announces two, so the reader runs out of bytes.
    qToLittleEndian(uint32_t(2), imagePast.data() + kTickCountAt);
    // The defect block's count follows its magic and version directly, at 4 + 2.
    qToLittleEndian(uint32_t(0x7FFFFFFF), defectsPast.data() + 6);
    struct Case {
        const char* what;
        QByteArray bytes;
        // Handed over beside the bytes, so it can disagree with their number.
        int32_t size;
    };
    FenwrightCtrl* target = second.Fenwright1;
    for (bool isImage : {true, false}) {
        const QByteArray& good = isImage ? image : defects;
        const Case cases[] = {
            {"a count past its block", isImage ? imagePast : defectsPast, int32_t(good.size())},
            {"a size past the array", good, int32_t(good.size() + 1)},
            {"a negative size", good, -4},
            {"an empty block", good, 0},
        };
        for (const Case& c : cases) {
            // The two loading calls take their arguments in opposite order: size first for the
            // image, bytes first for the defects.
            std::vector<vb::Variant> i1{int32_t(image.size()), arrayOf(image)}, d1{arrayOf(defects),
                                                                                    int32_t(defects.size())};
            call(target, dispid::LoadImageData, i1);
            call(target, dispid::LoadDefectData, d1);
            ASSERT_EQ(target->TickCount(), 1);
            ASSERT_EQ(target->IndicationCount(), 1);
            if (isImage) {
                std::vector<vb::Variant> bad{c.size, arrayOf(c.bytes)};
                EXPECT_NO_THROW(call(target, dispid::LoadImageData, bad)) << c.what;
                EXPECT_EQ(target->TickCount(), 0) << "image, " << c.what;
                EXPECT_EQ(target->scan().weld, Weld{}) << "image, " << c.what;
                EXPECT_EQ(target->IndicationCount(), 1) << "image, " << c.what;
            } else {
                std::vector<vb::Variant> bad{arrayOf(c.bytes), c.size};
                EXPECT_NO_THROW(call(target, dispid::LoadDefectData, bad)) << c.what;
                EXPECT_EQ(target->IndicationCount(), 0) << "defects, " << c.what;
                EXPECT_EQ(target->TickCount(), 1) << "defects, " << c.what;
            }
            (void)test::grab(*target);
        }
    }
}

// One list collects the connected events as text, so their order is checked along with their
// number. The parts build on each other: the place last pointed at while measuring, 60 across and
// 150 along, is where the profiling cursor starts.
TEST_F(FenwrightTest, MeasuringProfilingAndZoomingRaiseTheirEventsInOrder)
{
    FenwrightCtrl* pp = second.Fenwright1;
    QStringList events;
    QObject::connect(pp, &FenwrightCtrl::MeasureReset,
                     [&](int32_t axis, int16_t keep) { events << QStringLiteral("reset %1 %2").arg(axis).arg(keep); });
    QObject::connect(pp, &FenwrightCtrl::MeasureReadout, [&](int32_t axis, int32_t second) {
        events << QStringLiteral("readout %1 %2").arg(axis).arg(second);
    });
    QObject::connect(pp, &FenwrightCtrl::CursorReadout, [&] { events << QStringLiteral("cursor"); });
    QObject::connect(pp, &FenwrightCtrl::ProfilingChanged, [&] { events << QStringLiteral("profiling"); });
    QObject::connect(pp, &FenwrightCtrl::ViewResized,
                     [&](int32_t&, int16_t&, int16_t&) { events << QStringLiteral("resized"); });
    QObject::connect(pp, &FenwrightCtrl::ViewChanged, [&] { events << QStringLiteral("view"); });
    // The planar names, raised right after, see what the first handler wrote.
    QObject::connect(pp, &FenwrightCtrl::ProfileModeChanged, [&] { events << QStringLiteral("profile mode"); });
    QObject::connect(pp, &FenwrightCtrl::PanelOpening, [&](int32_t&, int16_t& x, int16_t&) {
        events << QStringLiteral("opening %1").arg(x);
    });
    QObject::connect(pp, &FenwrightCtrl::PanelClosed, [&] { events << QStringLiteral("closed"); });
    const ViewGeometry g = pp->geometry();

    // L is the travel along the weld (this control's X, down the top view), X the place across it.
    call(pp, dispid::Measure, {vb::Variant(int32_t(AxisL))});
    // The first point is taken with the mouse and the second with the Return key, which takes the
    // place last pointed at. The control is given the focus before the key is pressed.
    test::mouseDown(*pp, g.topPixel(30, 100));
    test::mouseUp(*pp, g.topPixel(30, 100));
    pp->pointAt(g.topPixel(60, 150));
    pp->SetFocus();
    test::pressKey(second, vbKeyReturn);
    EXPECT_EQ(events, (QStringList{"reset 0 0", "readout 0 0", "readout 0 1"}));
    // The travel covered by one pixel row of the top view; a place set through a pixel cannot be
    // read back more finely than that.
    const float pixel = 300.0f / float(g.rect(View::Top).height());
    // The same two places are read on both axes: 100 and 150 along the weld, 30 and 60 across it.
    for (auto [axis, one, two] : {std::tuple{AxisL, 100.0f, 150.0f}, std::tuple{AxisX, 30.0f, 60.0f}}) {
        call(pp, dispid::Measure, {vb::Variant(int32_t(axis))});
        pp->pointAt(g.topPixel(30, 100));
        pp->takeMeasurePoint();
        pp->pointAt(g.topPixel(60, 150));
        pp->takeMeasurePoint();
        std::vector<vb::Variant> first{int32_t(axis), int32_t(0)}, last{int32_t(axis), int32_t(1)};
        EXPECT_NEAR(vb::CSng(call(pp, dispid::GetPointValue, first)), one, pixel) << axis;
        EXPECT_NEAR(vb::CSng(call(pp, dispid::GetPointValue, last)), two, pixel) << axis;
    }
    // Drops the events the loop raised, so that the next comparison sees only the depth
    // measurement.
    events.clear();
    call(pp, dispid::Measure, {vb::Variant(int32_t(AxisDepth))});
    test::pressKey(second, vbKeyReturn);
    test::pressKey(second, vbKeyEscape);
    // The reset at the start of a measurement carries 0, and the one from the Escape key -1, which
    // is True in Visual Basic.
    EXPECT_EQ(events, (QStringList{"reset 2 0", "readout 2 0", "reset 2 -1"})) << "cancelled: kept";

    events.clear();
    call(pp, dispid::Profile, {vb::Variant(int32_t(ProfileLX))});
    EXPECT_EQ(pp->ProfileMode(), ProfileLX);
    // The profiling cursor reads the same axes: L the travel, X the place across.
    EXPECT_NEAR(vb::CSng(com::invoke(pp, dispid::CursorLCoordinate, com::CallKind::Get)), 150, pixel);
    EXPECT_NEAR(vb::CSng(com::invoke(pp, dispid::CursorX, com::CallKind::Get)), 60, 0.5);
    // The right key moves the cursor further across the weld from its 60.
    test::pressKey(second, vbKeyRight);
    EXPECT_GT(vb::CSng(com::invoke(pp, dispid::CursorX, com::CallKind::Get)), 60.0f);
    test::pressKey(second, vbKeyEscape);
    EXPECT_EQ(pp->ProfileMode(), ProfileOff);
    call(pp, dispid::Profile, {vb::Variant(int32_t(ProfileY))});
    EXPECT_EQ(pp->ProfileMode(), ProfileY);
    test::pressKey(second, vbKeyDown);
    EXPECT_GT(pp->CursorY(), 0.0f);
    call(pp, dispid::ProfilingOff);
    EXPECT_EQ(pp->ProfileMode(), ProfileOff);
    // Each of the two profiles accounts for one cursor read-out, and Escape adds the two profiling
    // events between them.
    EXPECT_EQ(events, (QStringList{"cursor", "profiling", "profile mode", "cursor"})) << "ProfilingOff raises nothing";

    events.clear();
    // Zoomed, the end view takes the control's whole area, and Escape brings the other views back.
    // The list then holds both the zooming and the return, each under its own name and its planar
    // one.
    call(pp, dispid::ZoomView, {vb::Variant(int32_t(ZoomEnd))});
    EXPECT_EQ(pp->geometry().rect(View::End), pp->geometry().whole());
    test::pressKey(second, vbKeyEscape);
    EXPECT_EQ(pp->zoomed(), NoZoom);
    EXPECT_TRUE(pp->geometry().shows(View::Pattern));
    EXPECT_EQ(events, (QStringList{"resized", "opening 0", "view", "closed"}));
}

// Sets points against five ticks that lie on a slanting line, each 20 further along and 10 further
// across than the last. Points are counted from 0 when processed, and each real change to their
// list raises one event.
TEST_F(FenwrightTest, TenRecoveryPointsAtMostAndAProcessedPointGivesItsTraceAndTexts)
{
    FenwrightCtrl* pp = f();
    for (int i = 0; i < 5; ++i)
        tick(pp, float(20 * i), float(10 * i), 4);
    int changes = 0;
    QObject::connect(pp, &FenwrightCtrl::PointsChanged, [&] { ++changes; });
    // Eleven attempts at eleven different places; the last must change neither the count nor the
    // number of events.
    for (int i = 0; i < 11; ++i) {
        pp->pointAt(pp->geometry().topPixel(float(5 * i), float(10 * i)));
        call(pp, dispid::AddPoint);
    }
    EXPECT_EQ(vb::CInt(com::invoke(pp, dispid::PointCount, com::CallKind::Get)), 10);
    EXPECT_EQ(changes, 10) << "the eleventh adds nothing";

    // Index 2 is the third point, 10 across and 20 along. The second tick is drawn at 30 across
    // and 20 along, 20 away; the first, at 20 across and 0 along, is about 22.4 away, so the
    // second is the nearest.
    std::vector<vb::Variant> index{int16_t(2)};
    call(pp, dispid::PrintProcessing, index);
    EXPECT_EQ(pp->ProcessingCount(), 3);
    EXPECT_FALSE(pp->ProcessingCaption().isEmpty());
    // No indication under the point: the tick nearest it, the second (20 along, 30 from the far edge, 20
    // from the weld's middle), named as the window's profiling line names a place.
    EXPECT_TRUE(pp->ProcessingText().contains(QStringLiteral("L = 20.0, X = 20.0"))) << pp->ProcessingText().toStdString();
    const vb::Variant picture = com::invoke(pp, dispid::ProcessingPicture, com::CallKind::Get);
    ASSERT_TRUE(picture.isObject());
    const QImage img = dynamic_cast<com::IPicture*>(picture.toObject())->image();
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            green += img.pixel(x, y) == qRgb(0, 120, 0);
    EXPECT_GT(green, 100) << "the trace is drawn";

    std::vector<int32_t> done;
    QObject::connect(pp, &FenwrightCtrl::ProcessingDone, [&](int32_t k) { done.push_back(k); });
    pp->SetFocus();
    test::pressKey(window, 'R', vbCtrlMask);
    // Ctrl+R processes all the points in one go and raises a single event with their count.
    EXPECT_EQ(done, (std::vector<int32_t>{10}));
    EXPECT_EQ(pp->ProcessingCount(), 10);
    call(pp, dispid::ClearLastPoint);
    call(pp, dispid::ClearAllPoints);
    call(pp, dispid::ClearAllPoints);
    EXPECT_EQ(pp->PointCount(), 0);
    // Ten points added, one change for the last point cleared and one for the rest. The second
    // ClearAllPoints finds nothing to clear and raises no event, or this would be 13.
    EXPECT_EQ(changes, 12);
}

// A recovery point added shows at once: its mark on the top view where it
// was set, and the A-scan recovered there in the place the window gives
// beside the views; both go with the points.
TEST_F(FenwrightTest, AnAddedPointShowsOnTheTopViewAndItsRecoveredAScanBesideTheViews)
{
    FenwrightCtrl* pp = f();
    for (int i = 0; i < 5; ++i)
        tick(pp, float(20 * i), float(10 * i), 4);
    QStringList events;
    const int32_t hWnd = hWndOf(second);
    // The handler answers with the other window and the place 3, 5 in it, where the panel is
    // looked for below.
    QObject::connect(pp, &FenwrightCtrl::PanelOpening, [&](int32_t& h, int16_t& x, int16_t& y) {
        h = hWnd, x = 3, y = 5;
        events << QStringLiteral("opening");
    });
    QObject::connect(pp, &FenwrightCtrl::PanelClosed, [&] { events << QStringLiteral("closed"); });
    // At the third tick's place (X 40, L 20).
    const QPoint at = pp->geometry().topPixel(20, 40);
    pp->pointAt(at);
    // Taken with the pointer already in place, so that adding the point is the one step between
    // the two pictures.
    const QImage before = test::grab(*pp);
    call(pp, dispid::AddPoint);
    const QImage after = test::grab(*pp);
    const QRgb mark = qRgb(0, 128, 0);
    // Counts the pixels of the mark's colour in the 11 by 11 around the point; valid() covers a
    // point close to the picture's edge.
    const auto marked = [&](const QImage& img) {
        int n = 0;
        for (int y = at.y() - 5; y <= at.y() + 5; ++y)
            for (int x = at.x() - 5; x <= at.x() + 5; ++x)
                n += img.valid(x, y) && img.pixel(x, y) == mark;
        return n;
    };
    EXPECT_EQ(marked(before), 0);
    EXPECT_GT(marked(after), 12) << "the point is marked where it was set";

    QLabel* panel = pp->sidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->window(), second.window());
    EXPECT_EQ(panel->pos(), QPoint(3, 5));
    const QImage shown = panel->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // The third tick's trace. That tick is drawn at 40 across and 40 along, 20 from the point; the
    // second, at 30 across and 20 along, is about 22.4 away.
    const vb::Array<int16_t> recorded = traceOf(20);
    const QImage expected =
        volumeimaging::traceImage(std::vector<int16_t>(recorded.span().begin(), recorded.span().end()), QSize(200, 196))
            .convertToFormat(QImage::Format_RGB32);
    // The panel's picture may be taller than the A-scan, so the comparison below takes the
    // A-scan's size from the bottom left corner.
    ASSERT_GE(shown.height(), expected.height());
    EXPECT_EQ(shown.copy(0, shown.height() - expected.height(), expected.width(), expected.height()), expected)
        << "the A-scan of the tick at the point";
    EXPECT_EQ(events, (QStringList{"opening"}));

    call(pp, dispid::ClearAllPoints);
    // The panel may be gone altogether or only hidden; either will do.
    EXPECT_TRUE(!pp->sidePanel() || !pp->sidePanel()->isVisible());
    EXPECT_EQ(events, (QStringList{"opening", "closed"}));
    EXPECT_EQ(marked(test::grab(*pp)), 0) << "the mark goes with the point";
}

// The A-scan recovered at a point, and the live one in the A-scan view, draw an echo at its height on the
// instrument's screen, where 511 is full height (as the amplitude texts read it): a quarter, three quarters,
// the full screen, and half as much again above it, which stays at the top edge.
TEST_F(FenwrightTest, TheRecoveredAndTheLiveAScanDrawAnEchoAtItsHeightOnTheInstrumentsScreen)
{
    const QRgb green = qRgb(0, 120, 0);
    // The highest row of the trace's green in `area` of `img`, as a fraction of the area's height from its
    // bottom row.
    const auto heightIn = [&](const QImage& img, const QRect& area) {
        // Searches from the top, so the first hit is the peak. The top row gives 1 and the bottom
        // row 0; -1 means that the area holds no green, which matches none of the heights
        // expected.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixel(x, y) == green)
                    return double(area.bottom() - y) / (area.height() - 1);
        return -1.0;
    };
    // As fractions of 511, 128 is 0.2505 and 383 is 0.7495, both within the tolerance of the
    // rounded heights. 766 would be about 1.5 and is expected at 1.
    struct Case {
        int16_t amplitude;
        double height;
    } cases[] = {{128, 0.25}, {383, 0.75}, {511, 1.0}, {766, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        FenwrightCtrl* pp = f();
        // Removes the tick of the case before, which stood at the same place with another trace.
        call(pp, dispid::ClearImage);
        pp->setWorkMode(Online);
        vb::Array<int16_t> trace(0, 400);
        // An echo with its peak at sample 200 that falls to half its height ten samples to either
        // side: with 511 the outermost value is 511 - 255 = 256. Only sample 200 has the full
        // amplitude.
        for (int i = 190; i <= 210; ++i)
            trace(i) = int16_t(c.amplitude - std::abs(i - 200) * c.amplitude / 10 / 2);
        bool noise = true;
        float level = 6;
        // Called directly and not through tick(), which would hand over a trace of its own.
        pp->DrawIndication(100, 30, 0, noise, trace, level, 0);
        // Leaves out the outermost pixel on each side of the view.
        const QRect ascan = pp->geometry().rect(View::AScan).adjusted(1, 1, -1, -1);
        const QImage live = rgb(test::grab(*pp));
        // The tolerance is one and a half pixel rows of the area.
        EXPECT_NEAR(heightIn(live, ascan), c.height, 1.5 / ascan.height()) << "the live A-scan";

        // The point is then set exactly on the tick, which was handed over at 30 beside the weld
        // and so is drawn at 20 + 30 across.
        pp->setWorkMode(PostProcessing);
        pp->pointAt(pp->geometry().topPixel(kZeroEdge + 30, 100));
        call(pp, dispid::AddPoint);
        std::vector<vb::Variant> first{int16_t(0)};
        call(pp, dispid::PrintProcessing, first);
        const vb::Variant picture = com::invoke(pp, dispid::ProcessingPicture, com::CallKind::Get);
        ASSERT_TRUE(picture.isObject());
        const QImage recovered = rgb(dynamic_cast<com::IPicture*>(picture.toObject())->image());
        // Inside its frame: the picture's border and a pixel of white.
        const QRect inner = recovered.rect().adjusted(2, 2, -2, -2);
        EXPECT_NEAR(heightIn(recovered, inner), c.height, 1.5 / inner.height()) << "the recovered A-scan";
    }
}

// A point set on an indication brings back the trace of the tick whose beam
// gave it, not of the tick whose probe stood nearest the point; so does the
// stored scan, its blocks loaded again. Where no indication lies under the
// point, the tick nearest it.
TEST_F(FenwrightTest, AddPointRecoversTheTickWhoseBeamPaintedTheIndicationUnderIt)
{
    const auto pictureOf = [](const vb::Array<int16_t>& trace) {
        return volumeimaging::traceImage(std::vector<int16_t>(trace.span().begin(), trace.span().end()), QSize(200, 196))
            .convertToFormat(QImage::Format_RGB32);
    };
    // Processes point k of a control and returns its picture in the format pictureOf() uses, so
    // that the two differ only when their contents do.
    const auto recovered = [&](FenwrightCtrl* c, int16_t k) {
        std::vector<vb::Variant> index{k};
        call(c, dispid::PrintProcessing, index);
        const vb::Variant picture = com::invoke(c, dispid::ProcessingPicture, com::CallKind::Get);
        return dynamic_cast<com::IPicture*>(picture.toObject())->image().convertToFormat(QImage::Format_RGB32);
    };
    // The probe 30 mm beside the zero edge (drawn at 50) sees the hole 12 mm from the far edge, 100 along;
    // a second probe then stands 8 mm from the hole's place (drawn at 20), its trace another.
    FenwrightCtrl* live = f();
    // Handed over before its tick, the indication belongs to the tick drawn next, the one with
    // traceOf(30). That tick is drawn 38 from the hole and the second only 8, so choosing by
    // distance would bring back traceOf(0).
    indication(live, 100, 12, 7, 2);
    tick(live, 100, 30, 10);
    tick(live, 100, 0, -1);
    FenwrightCtrl* stored = second.Fenwright1;
    const QByteArray image = sent(live, true), defects = sent(live, false);
    std::vector<vb::Variant> loadImage{int32_t(image.size()), arrayOf(image)};
    std::vector<vb::Variant> loadDefects{arrayOf(defects), int32_t(defects.size())};
    call(stored, dispid::LoadImageData, loadImage);
    call(stored, dispid::LoadDefectData, loadDefects);
    // Both controls must answer alike, though the stored one knows which tick an indication came
    // with only from the blocks it loaded.
    for (FenwrightCtrl* c : {live, stored}) {
        SCOPED_TRACE(c == live ? "recorded" : "stored");
        c->pointAt(c->geometry().topPixel(12, 100));
        call(c, dispid::AddPoint);
        EXPECT_EQ(recovered(c, 0), pictureOf(traceOf(30))) << "the trace of the beam that found the hole";
        // 24 across is clear of the indication at 12. The second tick, drawn at 20, is 4 away and
        // the first, drawn at 50, is 26 away.
        c->pointAt(c->geometry().topPixel(24, 100));
        call(c, dispid::AddPoint);
        EXPECT_EQ(recovered(c, 1), pictureOf(traceOf(0))) << "no indication there: the nearest probe's";
        // Cleared, the points start again with ticks of their own.
        call(c, dispid::ClearAllPoints);
        // The pointer has not moved, so the new point is again at 24 across. Index 0 stood for
        // traceOf(30) before the clearing; traceOf(0) now shows that nothing is kept from the old
        // first point.
        call(c, dispid::AddPoint);
        EXPECT_EQ(recovered(c, 0), pictureOf(traceOf(0))) << "the new first point's own tick";
    }
}

// A point set on a stored scan recovers the A-scan of the scan shown: blocks loaded again (another scan, its
// ticks in another order) give the point the tick at its place in that scan.
TEST_F(FenwrightTest, APointRecoversFromTheScanLoadedLast)
{
    const auto pictureOf = [](const vb::Array<int16_t>& trace) {
        return volumeimaging::traceImage(std::vector<int16_t>(trace.span().begin(), trace.span().end()), QSize(200, 196))
            .convertToFormat(QImage::Format_RGB32);
    };
    FenwrightCtrl* live = f();
    FenwrightCtrl* stored = second.Fenwright1;
    // A scan with two ticks: its traces are those of traceOf(across handed).
    const auto recordAndLoad = [&](std::initializer_list<std::pair<float, float>> places) {
        // Without this the ticks of the first scan would be sent again with the second.
        call(live, dispid::ClearImage);
        for (const auto& [travel, across] : places)
            tick(live, travel, across, 4);
        const QByteArray image = sent(live, true), defects = sent(live, false);
        std::vector<vb::Variant> loadImage{int32_t(image.size()), arrayOf(image)};
        std::vector<vb::Variant> loadDefects{arrayOf(defects), int32_t(defects.size())};
        call(stored, dispid::LoadImageData, loadImage);
        call(stored, dispid::LoadDefectData, loadDefects);
    };
    recordAndLoad({{50, 10}, {100, 30}});
    // Exactly on the second tick, which has index 1 and is drawn at 50 across and 100 along.
    stored->pointAt(stored->geometry().topPixel(kZeroEdge + 30, 100));
    call(stored, dispid::AddPoint);
    // The same places the other way round, the second tick's trace now another (handed 31 mm across, one
    // millimetre from the point).
    recordAndLoad({{100, 31}, {50, 10}});
    // The point itself outlives the loading. Had it kept tick index 1, its picture would now be
    // that of traceOf(10), the tick at 50 along. The nearest tick now has index 0 and is drawn at
    // 51 across.
    std::vector<vb::Variant> first{int16_t(0)};
    call(stored, dispid::PrintProcessing, first);
    const vb::Variant picture = com::invoke(stored, dispid::ProcessingPicture, com::CallKind::Get);
    ASSERT_TRUE(picture.isObject());
    EXPECT_EQ(rgb(dynamic_cast<com::IPicture*>(picture.toObject())->image()), pictureOf(traceOf(31)))
        << "the tick at the point in the scan loaded last";
}

// PrintView answers with a width, a height and a handle to a picture through its arguments, and
// the print key raises PrintPage with a handle of the same kind. Both pictures are held against a
// grab of the control.
TEST_F(FenwrightTest, PrintViewHandsOverTheViewAndThePrintKeyRaisesPrintPageWithIt)
{
    Window hidden;
    // Loaded but not shown, so no view has been drawn. The arguments start at -1, which shows that
    // the zeros are written and not just left standing.
    hidden.Load();
    std::vector<vb::Variant> none{int32_t(-1), int32_t(-1), int32_t(-1)};
    call(hidden.Fenwright1, dispid::PrintView, none);
    EXPECT_EQ((std::array{vb::CLng(none[0]), vb::CLng(none[1]), vb::CLng(none[2])}), (std::array{0, 0, 0}))
        << "before any view is drawn";
    hidden.Unload();

    indication(f(), 150, 40, 15, 0);
    const QImage shown = test::grab(*f());
    std::vector<vb::Variant> view{int32_t(0), int32_t(0), int32_t(0)};
    call(f(), dispid::PrintView, view);
    const QSize size(vb::CLng(view[0]), vb::CLng(view[1]));
    EXPECT_EQ(size, shown.size());
    PictureBox* picture = pictureFromHDC(vb::CLng(view[2]));
    ASSERT_NE(picture, nullptr);
    // Cut to the size answered, as the picture box may be larger than the view.
    EXPECT_EQ(rgb(picture->Image().copy(QRect(QPoint(0, 0), size))), rgb(shown));

    struct Page {
        int32_t view;
        int16_t note;
        QImage picture;
    };
    std::vector<Page> pages;
    QObject::connect(f(), &FenwrightCtrl::PrintPage, [&](int32_t v, int16_t note, int32_t w, int32_t h, int32_t dc) {
        // The picture is looked up and copied inside the handler, so the comparisons later do not
        // need the handle to stay valid. A handle without a picture gives a null image, which
        // cannot match the top view.
        PictureBox* box = pictureFromHDC(dc);
        pages.push_back({v, note, box ? box->Image().copy(0, 0, w, h) : QImage()});
    });
    f()->SetFocus();
    test::pressKey(window, 'P', vbCtrlMask);
    test::pressKey(window, 'P', vbCtrlMask | vbShiftMask);
    ASSERT_EQ(pages.size(), 2u);
    // The page holds the top view alone, so it is compared with that part of the whole picture.
    // With Shift held the page comes with a note of -1 instead of 0.
    const QImage top = shown.copy(f()->geometry().rect(View::Top));
    EXPECT_EQ(pages[0].view, ZoomTop);
    EXPECT_EQ(pages[0].note, 0);
    EXPECT_EQ(rgb(pages[0].picture), rgb(top));
    EXPECT_EQ(pages[1].note, -1);
}

// The size is read straight after Zoomed is set, with no events run in between, so the control
// must resize within the assignment. Clearing it must bring back the normal size in the same way.
TEST_F(FenwrightTest, ZoomedTakesItsSizeAtOnceAndTheNozzleSketchFollowsTheBOption)
{
    com::invoke(f(), dispid::Zoomed, com::CallKind::Let, {{vb::Variant(vb::True)}});
    EXPECT_EQ(f()->widget()->size(), QSize(840, 600));
    EXPECT_TRUE(vb::CBool(com::invoke(f(), dispid::Zoomed, com::CallKind::Get)));
    f()->setZoomed(false);
    EXPECT_EQ(f()->widget()->size(), f()->normalSize());

    // Setting up the nozzle is enough for the sketch to show, as ToggleOption has not been used
    // yet.
    std::vector<vb::Variant> nozzle{75.0f, QStringLiteral("X 75.0 mm"), int16_t(40), int16_t(480), int16_t(2)};
    call(f(), dispid::SetupNozzle, nozzle);
    EXPECT_TRUE(f()->sketchShown());
    // Hides the sketch only for a time: setting it to True brings the sketch back without another
    // SetupNozzle. ToggleOption then takes it away while ShowActive is still True.
    call(f(), dispid::ShowActive, {vb::Variant(vb::False)});
    EXPECT_FALSE(f()->sketchShown()) << "hidden while saving or zoomed";
    call(f(), dispid::ShowActive, {vb::Variant(vb::True)});
    EXPECT_TRUE(f()->sketchShown());
    call(f(), dispid::ToggleOption);
    EXPECT_FALSE(f()->sketchShown());
}

} // namespace


TEST_F(FenwrightTest, TheScreenAfterTicksRepaintedInPartsIsTheWholePicture)
{
    // Each tick repaints only what it changed. What the screen holds after a run of them, an indication
    // and a probe leaving the zone is what the control draws whole.
    f()->setWorkMode(Online);
    // This turns the noise check on as well, so one tick in seven, which has no noise flag, has a
    // mark and a key to repaint besides the read-out.
    com::invoke(f(), dispid::ShowCoordinate, com::CallKind::Let, {{vb::Variant(true)}});
    // The screen: the window's backing store, where the control shows on it.
    auto sameAsDrawn = [&]() -> ::testing::AssertionResult {
        // Lets the pending repaints reach the screen before it is read.
        DoEvents();
        QWidget* w = f()->widget();
        // The grab holds the whole window and the drawn image only the control, so the control's
        // corner has to be found within the window.
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        const QImage shown = rgb(w->screen()->grabWindow(w->window()->winId()).toImage());
        const QImage drawn = rgb(f()->viewImage());
        const QRect seen = QRect(at, drawn.size()).intersected(shown.rect());
        // A control largely cut off would leave little to compare and could pass too easily, so at
        // least half of its width and height must be on the window.
        if (seen.width() < drawn.width() / 2 || seen.height() < drawn.height() / 2)
            return ::testing::AssertionFailure() << "the control is mostly off the window";
        return forms::test::samePixels(shown, at, drawn);
    };
    // Compared on one tick in three, so the partial repaints of several ticks add up in between.
    // The places drawn across are 30 + 6 * i: from i = 12 on they lie past the 100 that the views
    // cover, while the travel ends at 255 of 300.
    for (int i = 0; i < 40; ++i) {
        tick(f(), 60 + 5 * i, 10 + 6 * i, float(i % 13), i % 7 != 0, float(i % 5));
        if (i % 3 == 0)
            EXPECT_TRUE(sameAsDrawn()) << "after tick " << i;
    }
    // The indication and the probe leaving the zone share one comparison, so their repaints are
    // tried together.
    indication(f(), 150, 40, 15, 4);
    tick(f(), kOutsideZone, 0, -1);
    EXPECT_TRUE(sameAsDrawn());
}
