// The expert module's imaging control on a bare form with the virtual clock: its members by dispid and by name,
// the tick timer and the A-scan tracking, indications drawn where and in the colour they belong, the modes,
// by-reference arguments and event answers, the raw-data B-scan capture, blocks replayed and damaged ones refused,
// and a loaded scan in post-processing: filtration, views, measuring, profiling, the B-scans, recovery points, prints.
#include "classes.h"
#include "drosselctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/error.h>
#include <com/events.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <outside/volumeimaging/tests/acrossweldcases.h>
#include <forms/vbconst.h>

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <set>
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>

using namespace drossel;
using namespace forms;

namespace {

// A parameter object read by its Value, as the window hands the inspection parameters over.
class Parameter : public QObject {
    Q_OBJECT
    Q_PROPERTY(float Value READ Value)
public:
    explicit Parameter(float v) : value(v) {}
    float value;
    float Value() const { return value; }
};

class Window : public Form {
public:
    DrosselCtrl* Fenwright1 = nullptr;

protected:
    void design() override
    {
        auto placed = placeControl<_Drossel>(*this, QString::fromLatin1(kDrosselProgId), QStringLiteral("Fenwright1"));
        Fenwright1 = static_cast<DrosselCtrl*>(com::qobjectOf(placed.get()));
    }
};

// A window of the post-processing side: a printing picture, and a place for the recovered A-scan.
class Host : public Form {
public:
    PictureBox* prnPic = nullptr;

    void sizeBox(int w, int h) { prnPic->Move(0, 0, w * 15.0, h * 15.0); }
    QImage boxImage(int w, int h) const { return prnPic->Image().convertToFormat(QImage::Format_RGB32).copy(0, 0, w, h); }

protected:
    void design() override
    {
        prnPic = add<PictureBox>(QStringLiteral("prnPic"));
        prnPic->setBorderStyle(0);
        prnPic->setScaleMode(vbPixels);
        prnPic->setAutoRedraw(true);
    }
};

vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>& args)
{
    return com::invokeByRef(o, dispid, com::CallKind::Method, args);
}
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>&& args = {}) { return call(o, dispid, args); }

std::vector<int16_t> traceOf(int seed, int n = 401)
{
    std::vector<int16_t> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = int16_t((i * 7 + seed) % 200);
    return t;
}

vb::Array<int16_t> arrayOf(const std::vector<int16_t>& v) { return vb::Array<int16_t>::fromVector(v); }
vb::Array<uint8_t> arrayOf(const QByteArray& b)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(b.begin(), b.end()));
}
std::span<const uint8_t> spanOf(const QByteArray& b)
{
    return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

class DrosselTest : public ::testing::Test {
protected:
    DrosselTest() : registration(kClasses[0])
    {
        window.Show();
        second.Show();
        DoEvents();
        for (int i = 0; i < 13; ++i)
            palette[size_t(i)] = int32_t((20 * i) | ((255 - 15 * i) << 8) | (((i * 37) % 256) << 16));
        for (DrosselCtrl* c : {d(), second.Fenwright1}) {
            c->SetColors(palette);
            // A 300 mm base, a weld 20 wide and 30 thick, 80 mm skip distance, two legs at 60 degrees.
            c->SetupGeometry(0, 300, 20, 30, 3, 80, false, 2, 60);
            c->setBottomRootValue(2.0f);
            c->setBeadWidthValue(8.0f);
        }
    }
    ~DrosselTest() override
    {
        window.Unload();
        second.Unload();
    }
    DrosselCtrl* d() { return window.Fenwright1; }
    // The indications count across from the weld's far edge: the zero edge, from which the window hands the
    // probe's place, lies at the weld width.
    static constexpr float kZeroEdge = 20;

    // One answer to a scan tick, as the on-line window gives it.
    void tick(DrosselCtrl* c, float p, float cross, int16_t level, bool noise = true, float angle = 0, int seed = 0)
    {
        const auto trace = traceOf(seed);
        bool n = noise;
        c->DrawAScanPoint(p, cross, angle, n, trace, level);
    }
    void indication(DrosselCtrl* c, float along, float cross, float depth, int16_t size)
    {
        c->AddIndication(along, cross, depth, size);
    }
    QRgb colourOf(int16_t size) const
    {
        const uint32_t c = uint32_t(palette[size_t(12 - size)]);
        return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    QByteArray sent(DrosselCtrl* c, bool image)
    {
        QByteArray out;
        auto copy = [&](std::span<const uint8_t> data, int32_t size) {
            out = QByteArray(reinterpret_cast<const char*>(data.data()), size);
        };
        auto a = QObject::connect(c, &DrosselCtrl::ImageData,
                                  [&](int32_t size, std::span<const uint8_t> data) { copy(data, size); });
        auto b = QObject::connect(c, &DrosselCtrl::DefectData, copy);
        call(c, image ? dispid::SendImageData : dispid::SendDefectData);
        QObject::disconnect(a);
        QObject::disconnect(b);
        testsupport::keepFuzzSeed(out);
        return out;
    }
    void load(DrosselCtrl* c, const QByteArray& image, const QByteArray& defects)
    {
        int32_t s1 = int32_t(image.size()), s2 = int32_t(defects.size());
        c->LoadImageData(s1, spanOf(image));
        c->LoadDefectData(spanOf(defects), s2);
    }

    com::ClassRegistration registration;
    test::Harness harness;
    Window window, second;
    std::array<int32_t, 13> palette{};
};

TEST_F(DrosselTest, EveryMemberAnswersByDispidAndByName)
{
    struct Member {
        int dispid;
        const char* name;
        com::CallKind kind;
        std::vector<vb::Variant> args;
        QString logged;
    };
    const vb::Variant yes(vb::True), no(vb::False);
    const vb::Array<uint8_t> empty;
    const vb::Array<int32_t> colours = vb::Array<int32_t>::fromVector({palette.begin(), palette.end()});
    const vb::Array<int16_t> trace = arrayOf(traceOf(0));
    const Member members[] = {
        {dispid::SmallView, "SmallView", com::CallKind::Let, {int32_t(1)}, "SmallView 1"},
        {dispid::NoiseCheckOn, "NoiseCheckOn", com::CallKind::Let, {yes}, "NoiseCheckOn 1"},
        {dispid::SwivelLimitSource, "SwivelLimitSource", com::CallKind::Let, {int32_t(5)}, "SwivelLimitSource"},
        {dispid::Zoomed, "Zoomed", com::CallKind::Let, {no}, "Zoomed 0"},
        {dispid::FiltrationLevel, "FiltrationLevel", com::CallKind::Let, {int16_t(12)}, "FiltrationLevel 12"},
        {dispid::ShowCoordinate, "ShowCoordinate", com::CallKind::Let, {yes}, "ShowCoordinate 1"},
        {dispid::TopRootValue, "TopRootValue", com::CallKind::Let, {int16_t(3)}, "TopRootValue 3"},
        {dispid::BottomRootValue, "BottomRootValue", com::CallKind::Let, {int16_t(2)}, "BottomRootValue 2"},
        {dispid::NormalizeToDac, "NormalizeToDac", com::CallKind::Let, {no}, "NormalizeToDac 0"},
        {dispid::BeadWidthValue, "BeadWidthValue", com::CallKind::Let, {int16_t(8)}, "BeadWidthValue 8"},
        {dispid::SetColors, "SetColors", com::CallKind::Method, {colours}, "SetColors 13"},
        {dispid::SetupGeometry, "SetupGeometry", com::CallKind::Method,
         {int16_t(0), 300.0f, 20.0f, 30.0f, 3.0f, 80.0f, no, int16_t(2), 60.0f}, "SetupGeometry 0 300 20 30 3 80 0 2 60"},
        {dispid::AddIndication, "AddIndication", com::CallKind::Method, {100.0f, 40.0f, 6.0f, int16_t(4)},
         "AddIndication 100 40 6 4"},
        {dispid::StartRawScan, "StartRawScan", com::CallKind::Method, {120.0f}, "StartRawScan 120"},
        {dispid::ClearRawData, "ClearRawData", com::CallKind::Method, {}, "ClearRawData"},
        {dispid::SendRawData, "SendRawData", com::CallKind::Method, {}, "SendRawData"},
        {dispid::StopScan, "StopScan", com::CallKind::Method, {}, "StopScan"},
        {dispid::ResumeScan, "ResumeScan", com::CallKind::Method, {}, "ResumeScan"},
        {dispid::PauseScan, "PauseScan", com::CallKind::Method, {}, "PauseScan"},
        {dispid::SendImageData, "SendImageData", com::CallKind::Method, {}, "SendImageData"},
        {dispid::LoadImageData, "LoadImageData", com::CallKind::Method, {int32_t(0), empty}, "LoadImageData 0"},
        {dispid::ClearImage, "ClearImage", com::CallKind::Method, {}, "ClearImage"},
        {dispid::Measure, "Measure", com::CallKind::Method, {int32_t(1)}, "Measure 1"},
        {dispid::Profile, "Profile", com::CallKind::Method, {int32_t(0)}, "Profile 0"},
        {dispid::Redraw, "Redraw", com::CallKind::Method, {}, "Redraw"},
        {dispid::ProfilingOff, "ProfilingOff", com::CallKind::Method, {}, "ProfilingOff"},
        {dispid::GetPointValue, "GetPointValue", com::CallKind::Method, {int32_t(1), int32_t(0)}, "GetPointValue 1 0"},
        {dispid::CloseView, "CloseView", com::CallKind::Method, {}, "CloseView"},
        {dispid::BScanColors, "BScanColors", com::CallKind::Method, {int16_t(2)}, "BScanColors 2"},
        {dispid::BScanMeasure, "BScanMeasure", com::CallKind::Method, {int16_t(1)}, "BScanMeasure 1"},
        {dispid::ShowAScan, "ShowAScan", com::CallKind::Method, {}, "ShowAScan"},
        {dispid::GetBScanValue, "GetBScanValue", com::CallKind::Method, {int32_t(2), int32_t(0)}, "GetBScanValue 2 0"},
        {dispid::ZoomView, "ZoomView", com::CallKind::Method, {int32_t(0)}, "ZoomView 0"},
        {dispid::BScanFilterOn, "BScanFilterOn", com::CallKind::Method, {}, "BScanFilterOn"},
        {dispid::BScanFilterOff, "BScanFilterOff", com::CallKind::Method, {}, "BScanFilterOff"},
        {dispid::PrintView, "PrintView", com::CallKind::Method, {int32_t(0)}, "PrintView 0"},
        {dispid::GetBScanSize, "GetBScanSize", com::CallKind::Method, {int32_t(0), int32_t(0)}, "GetBScanSize"},
        {dispid::DrawBScan, "DrawBScan", com::CallKind::Method, {int32_t(0)}, "DrawBScan 0"},
        {dispid::DrawAScan, "DrawAScan", com::CallKind::Method, {int32_t(0)}, "DrawAScan 0"},
        {dispid::DrawIndication, "DrawIndication", com::CallKind::Method, {50.0f, 4.0f, 3.0f, yes, trace, trace, trace},
         "DrawIndication 50 4 3 1 401"},
        {dispid::DrawAScanPoint, "DrawAScanPoint", com::CallKind::Method, {50.0f, 4.0f, 3.0f, yes, trace, int16_t(6)},
         "DrawAScanPoint 50 4 3 1 401 6"},
        {dispid::SetupProbe, "SetupProbe", com::CallKind::Method,
         {5920.0f, 4.5f, 0.0f, 100.0f, int16_t(20), int16_t(2), int16_t(60), 13.0f, int16_t(0), int16_t(1), 30.0f,
          int16_t(0)},
         "SetupProbe 5920 4.5 0 100 20 2 60 13 0 1 30 0"},
        {dispid::SetDacArray, "SetDacArray", com::CallKind::Method, {vb::Array<int16_t>()}, "SetDacArray 0"},
        {dispid::PatternBlack, "PatternBlack", com::CallKind::Let, {no}, "PatternBlack 0"},
        {dispid::ClearLastPoint, "ClearLastPoint", com::CallKind::Method, {}, "ClearLastPoint"},
        {dispid::ClearAllPoints, "ClearAllPoints", com::CallKind::Method, {}, "ClearAllPoints"},
        {dispid::AddPoint, "AddPoint", com::CallKind::Method, {}, "AddPoint"},
        {dispid::LoadDefectData, "LoadDefectData", com::CallKind::Method, {empty, int32_t(0)}, "LoadDefectData 0"},
        {dispid::SendDefectData, "SendDefectData", com::CallKind::Method, {}, "SendDefectData"},
        {dispid::AScanTracking, "AScanTracking", com::CallKind::Let, {no}, "AScanTracking 0"},
    };
    for (const Member& m : members) {
        EXPECT_EQ(com::memberOfDispid(d()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;
        std::vector<vb::Variant> byId = m.args, byName = m.args;
        com::invokeByRef(d(), m.dispid, m.kind, byId);
        EXPECT_EQ(d()->callLog().last(), m.logged) << m.name << " by dispid";
        com::invokeByRef(d(), QString::fromLatin1(m.name), m.kind, byName);
        EXPECT_EQ(d()->callLog().last(), m.logged) << m.name << " by name";
        if (m.kind == com::CallKind::Let && !m.args[0].isObject() && m.dispid != dispid::SwivelLimitSource) {
            EXPECT_EQ(vb::CLng(com::invoke(d(), m.dispid, com::CallKind::Get)), vb::CLng(m.args[0])) << m.name;
        }
    }
    struct Read {
        int dispid;
        const char* name;
    };
    for (const Read& r : {Read{dispid::StoredBScanCount, "StoredBScanCount"}, Read{dispid::BaseValue, "BaseValue"},
                          Read{dispid::WeldWidthValue, "WeldWidthValue"}, Read{dispid::ThickValue, "ThickValue"},
                          Read{dispid::BScanPixelHeight, "BScanPixelHeight"}, Read{dispid::AScanShown, "AScanShown"},
                          Read{dispid::PointPicture, "PointPicture"}, Read{dispid::PointText, "PointText"},
                          Read{dispid::PointText2, "PointText2"}, Read{dispid::PointNumber, "PointNumber"},
                          Read{dispid::PointCount, "PointCount"}, Read{dispid::ProcessingOn, "ProcessingOn"}}) {
        EXPECT_EQ(com::memberOfDispid(d()->metaObject(), r.dispid), QLatin1String(r.name)) << r.dispid;
        EXPECT_NO_THROW(com::invoke(d(), r.dispid, com::CallKind::Get)) << r.name;
        EXPECT_NO_THROW(com::invoke(d(), QString::fromLatin1(r.name), com::CallKind::Get)) << r.name;
    }
    EXPECT_FLOAT_EQ(vb::CSng(com::invoke(second.Fenwright1, dispid::BaseValue, com::CallKind::Get)), 300);
    EXPECT_FLOAT_EQ(vb::CSng(com::invoke(second.Fenwright1, dispid::ThickValue, com::CallKind::Get)), 30);
    // BScanPosition is 9 for a B-scan that is not there.
    EXPECT_THROW(com::invoke(d(), dispid::BScanPosition, com::CallKind::Method, {{vb::Variant(int16_t(0))}}),
                 com::Error);

    // The DAC curve: 400 points copied, none for an empty span, a short one refused.
    std::vector<int16_t> dac(400, 0);
    dac[399] = 77;
    call(d(), dispid::SetDacArray, {vb::Variant(arrayOf(dac))});
    ASSERT_EQ(d()->scan().dac.size(), 400u);
    EXPECT_EQ(d()->scan().dac[399], 77);
    EXPECT_THROW(d()->SetDacArray(std::vector<int16_t>(10)), com::Error);
    EXPECT_THROW(d()->SetColors(std::vector<int32_t>(12)), com::Error);
}

TEST_F(DrosselTest, ParameterObjectsAreReadByTheirValueAndReadBackAsSingles)
{
    Parameter topRoot(2.5f), limit(15);
    com::invoke(d(), dispid::TopRootValue, com::CallKind::Let, {{vb::Variant(com::objectHandle(&topRoot).get())}});
    const vb::Variant back = com::invoke(d(), dispid::TopRootValue, com::CallKind::Get);
    EXPECT_EQ(vb::VarType(back), vb::vbSingle);
    EXPECT_FLOAT_EQ(vb::CSng(back), 2.5f);
    com::invoke(d(), dispid::SwivelLimitSource, com::CallKind::Let, {{vb::Variant(com::objectHandle(&limit).get())}});
    // The limit is read at every tick: a swivel beyond it marks the track.
    tick(d(), 100, 40, -1, true, 20);
    const auto g = d()->geometry();
    EXPECT_EQ(test::grab(*d()).pixel(g.topPixel(100, kZeroEdge + 40)), volumeimaging::kSwivelMark);
    limit.value = 30;
    tick(d(), 110, 40, -1, true, 20);
    EXPECT_NE(test::grab(*d()).pixel(g.topPixel(110, kZeroEdge + 40)), volumeimaging::kSwivelMark);
}

TEST_F(DrosselTest, ResumedItTicksEvery40MsAndWhileTrackingItRaisesAScanTicksInstead)
{
    int ticks = 0, ascanTicks = 0;
    QObject::connect(d(), &DrosselCtrl::ScanTick, [&] { ++ticks; });
    QObject::connect(d(), &DrosselCtrl::AScanTick, [&] { ++ascanTicks; });
    test::advance(1000);
    EXPECT_EQ(ticks, 0) << "placed paused";
    call(d(), dispid::ResumeScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
    d()->setAScanTracking(true);
    test::advance(400);
    EXPECT_EQ(ascanTicks, 10);
    EXPECT_EQ(ticks, 25);
    // The operator's key switches the tracking off again.
    d()->SetFocus();
    test::pressKey(window, 'T', vbCtrlMask);
    EXPECT_FALSE(d()->AScanTracking());
    call(d(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(ascanTicks, 10);
}

// The expert window hands the probe's place across the weld from the zero's edge, scanning beside the weld
// (its front's, D - X-value) or above it (its index point's, D), and an indication from the far edge
// (W - (path sin a - D)). The probe and the flaw its beam finds, off the weld's middle on either side, are
// drawn where they lie, and the read-out gives the probe's place from the weld's middle. The truths: places
// q past the zero's edge, into the weld (0 ... W).
TEST_F(DrosselTest, TheProbeAndTheFlawItFindsLieAcrossTheWeldWhereTheyAre)
{
    constexpr float W = volumeimaging::test::kAcrossWeldW, XV = volumeimaging::test::kAcrossWeldXValue, along = 150;
    const float sinA = std::sin(float(M_PI) / 3);
    for (const auto& c : volumeimaging::test::kAcrossWeldCases) {
        SCOPED_TRACE(testing::Message() << (c.above ? "above" : "beside") << " the weld, D " << c.d << ", flaw " << c.flaw);
        DrosselCtrl* live = d();
        call(live, dispid::ClearImage);
        live->SetupGeometry(0, 300, W, 30, 3, 80, c.above, 2, 60);
        const float path = (c.flaw + c.d) / sinA;
        indication(live, along, W - (path * sinA - c.d), 10, 3);
        tick(live, along, c.above ? c.d : c.d - XV, 9);
        ASSERT_EQ(live->scan().ticks.size(), 1u);
        EXPECT_NEAR(live->scan().indications.back().x, W - c.flaw, 1e-4);
        EXPECT_NEAR(live->scan().ticks.back().x, W - c.probe, 1e-4) << "the probe in the flaw's frame";
        const ViewGeometry g = live->geometry();
        const QImage img = test::grab(*live);
        EXPECT_EQ(img.pixel(g.topPixel(along, W - c.flaw)), colourOf(3));
        EXPECT_EQ(img.pixel(g.topPixel(along, W - c.probe)), qRgb(140, 140, 140)) << "the track";
        EXPECT_EQ(live->coordinateShown(), QStringLiteral("L 150.0  X %1").arg(W / 2 - c.probe, 0, 'f', 1));
    }
}

TEST_F(DrosselTest, AnIndicationIsDrawnAtItsPixelInItsColourInTheTopSideAndEndViews)
{
    indication(d(), 150, 12, 15, 4);
    ViewGeometry g = d()->geometry();
    QImage img = test::grab(*d());
    EXPECT_EQ(img.pixel(g.topPixel(150, 12)), colourOf(4));
    EXPECT_EQ(img.pixel(g.sidePixel(150, 15)), colourOf(4));
    EXPECT_FALSE(g.shows(View::End));
    com::invoke(d(), dispid::SmallView, com::CallKind::Let, {{vb::Variant(int32_t(EndView))}});
    g = d()->geometry();
    img = test::grab(*d());
    EXPECT_EQ(img.pixel(g.endPixel(12, 15)), colourOf(4));
    EXPECT_EQ(img.pixel(g.topPixel(150, 12)), colourOf(4));
    EXPECT_FALSE(g.shows(View::Side));

    // The track: a tick drawn grey, its place across counted from the zero edge as the window hands it; a
    // probe out of reach leaves none.
    tick(d(), 100, 40, -1);
    EXPECT_EQ(test::grab(*d()).pixel(g.topPixel(100, kZeroEdge + 40)), qRgb(140, 140, 140));
    EXPECT_NE(test::grab(*d()).pixel(g.topPixel(100, 40)), qRgb(140, 140, 140));
    tick(d(), kOutOfReach, -20, -1);
    EXPECT_EQ(d()->TickCount(), 1);
    // The weld band in the top view and the root bead under the section in the end view.
    img = test::grab(*d());
    EXPECT_EQ(img.pixel(g.topPixel(200, 10)), qRgb(228, 228, 228));
    EXPECT_EQ(img.pixel(g.endPixel(10, 31)), qRgb(190, 190, 205));
    EXPECT_EQ(img.pixel(g.endPixel(1, 31)), qRgb(255, 255, 255)) << "the bead is 8 wide";
    EXPECT_EQ(d()->IndicationCount(), 1);
}

TEST_F(DrosselTest, TheModeFollowsTheNoiseFlagAndTheTracking)
{
    std::vector<int32_t> modes;
    QObject::connect(d(), &DrosselCtrl::ModeChanged, [&](int32_t m) { modes.push_back(m); });
    tick(d(), 100, 40, -1, false);
    EXPECT_TRUE(modes.empty()) << "no noise check, no noise mode";
    d()->setNoiseCheckOn(true);
    tick(d(), 100, 40, -1, false);
    tick(d(), 101, 40, -1, false);
    tick(d(), 102, 40, -1, true);
    d()->setAScanTracking(true);
    d()->setAScanTracking(false);
    tick(d(), 103, 40, -1, false);
    EXPECT_EQ(modes, (std::vector<int32_t>{ModeNoise, ModeScanning, ModeTracking, ModeTrackingLeft, ModeNoise}));
    d()->raiseModeChanged(ModeTracking);
    EXPECT_EQ(modes.back(), ModeTracking);
    // A tick without noise under the check is drawn red.
    EXPECT_EQ(test::grab(*d()).pixel(d()->geometry().topPixel(103, kZeroEdge + 40)), qRgb(220, 0, 0));
}

TEST_F(DrosselTest, ByReferenceArgumentsAndTheHandlersAnswersReachTheirSides)
{
    // The window's variables come back as they were handed in.
    std::vector<vb::Variant> point{50.0f, 4.0f, 3.0f, vb::Variant(vb::True), arrayOf(traceOf(0)), int16_t(6)};
    call(d(), dispid::DrawAScanPoint, point);
    EXPECT_FLOAT_EQ(vb::CSng(point[0]), 50);
    EXPECT_EQ(vb::CInt(point[5]), 6);

    // The handlers answer the number of points, the capture's set-up, the curve and the question.
    com::EventSink sink;
    sink.connect(second.Fenwright1, u"PointCountRequest", [](std::span<vb::Variant> a) { a[0] = int32_t(-300); });
    sink.connect(second.Fenwright1, u"RawScanStart", [](std::span<vb::Variant> a) {
        a[0] = int16_t(350);
        a[1] = int16_t(3);
        a[2] = 12.5f;
    });
    sink.connect(second.Fenwright1, u"DacRequest", [](std::span<vb::Variant> a) {
        a[0] = int16_t(2);
        std::vector<int16_t> curve(400);
        for (int i = 0; i < 400; ++i)
            curve[size_t(i)] = int16_t(400 - i);
        a[1] = arrayOf(curve);
    });
    int asked = 0;
    sink.connect(second.Fenwright1, u"AskConfirm", [&](std::span<vb::Variant> a) {
        ++asked;
        a[1] = int16_t(kKeepColumns);
    });
    DrosselCtrl* c = second.Fenwright1;
    tick(c, 10, 40, -1);
    EXPECT_EQ(c->scan().ticks.back().trace.size(), 300u) << "the points the window counted";
    c->StartRawScan(77);
    ASSERT_TRUE(c->capture());
    EXPECT_EQ(c->capture()->points, 350);
    EXPECT_EQ(c->capture()->display, 3);
    EXPECT_FLOAT_EQ(c->capture()->xValue, 12.5f);
    EXPECT_EQ(c->capture()->curveMode, 2);
    ASSERT_EQ(c->capture()->dac.size(), 400u);
    EXPECT_EQ(c->capture()->dac[0], 400);
    EXPECT_EQ(c->capture()->dac[399], 1);
    tick(c, 11, 40, -1);
    EXPECT_EQ(c->capture()->columns(), 1);
    c->StopScan();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c->StoredBScanCount(), 1) << "kept on Yes";

    // A handler that leaves the curve as it is keeps the last capture's.
    sink.disconnectAll();
    c->StartRawScan(90);
    EXPECT_EQ(c->capture()->curveMode, 2);
    EXPECT_EQ(c->capture()->dac[0], 400);
    c->StopScan();

    int32_t width = -1, height = -1;
    std::vector<vb::Variant> size{width, height};
    call(c, dispid::GetBScanSize, size);
    EXPECT_EQ(vb::CLng(size[0]), 0);
    EXPECT_EQ(vb::CLng(size[1]), 0);
}

TEST_F(DrosselTest, FiftyTracesThenSendRawDataStoreOneBScanAtItsPosition)
{
    int ends = 0, starts = 0;
    QObject::connect(d(), &DrosselCtrl::RawScanEnd, [&] { ++ends; });
    QObject::connect(d(), &DrosselCtrl::RawScanStart, [&](int16_t& count, int16_t&, float&) {
        ++starts;
        count = 401;
    });
    call(d(), dispid::StartRawScan, {vb::Variant(142.5f)});
    call(d(), dispid::StartRawScan, {vb::Variant(10.0f)});
    EXPECT_EQ(starts, 1) << "a second start during a capture does nothing";
    for (int i = 0; i < 50; ++i)
        tick(d(), 142.5f, 40, -1, true, 0, i);
    EXPECT_EQ(d()->TickCount(), 0) << "the traces go into the B-scan";
    EXPECT_EQ(d()->capture()->columns(), 50);
    // The capture is shown where the side view was.
    EXPECT_FALSE(d()->geometry().shows(View::Side));
    call(d(), dispid::SendRawData);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(d()->RawCapture());
    ASSERT_EQ(vb::CInt(com::invoke(d(), dispid::StoredBScanCount, com::CallKind::Get)), 1);
    EXPECT_FLOAT_EQ(vb::CSng(com::invoke(d(), dispid::BScanPosition, com::CallKind::Method, {{vb::Variant(int16_t(0))}})),
                    142.5f);
    EXPECT_EQ(d()->scan().bscans[0].data[size_t(49 * 401 + 1)], traceOf(49)[1]);
    EXPECT_FLOAT_EQ(d()->scan().bscans[0].cross[49], 40);
    call(d(), dispid::SendRawData);
    call(d(), dispid::StopScan);
    EXPECT_EQ(ends, 1) << "nothing to end";

    // Stopping: no question without columns; with columns the answer No drops them.
    int asked = 0;
    QObject::connect(d(), &DrosselCtrl::AskConfirm, [&](int32_t, int16_t& answer) {
        ++asked;
        answer = 0;
    });
    d()->StartRawScan(20);
    d()->StopScan();
    EXPECT_EQ(asked, 0);
    d()->StartRawScan(30);
    tick(d(), 30, 40, -1);
    d()->ClearRawData();
    EXPECT_EQ(d()->capture()->columns(), 0);
    tick(d(), 30, 40, -1);
    d()->StopScan();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d()->StoredBScanCount(), 1);
    EXPECT_EQ(ends, 3);
}

TEST_F(DrosselTest, ARecordingWithARawBScanSentAndLoadedGivesTheSameImageAndTheSameBytes)
{
    DrosselCtrl* live = d();
    std::vector<int16_t> dac(400);
    for (int i = 0; i < 400; ++i)
        dac[size_t(i)] = int16_t(200 - i / 2);
    live->SetDacArray(dac);
    live->setTopRootValue(1.5f);
    int n = 0;
    QObject::connect(live, &DrosselCtrl::ScanTick, [&] {
        const float p = 1.4f * float(n), cross = 20 + float(n % 40);
        if (n == 100)
            live->StartRawScan(p);
        if (n == 130)
            live->SendRawData();
        tick(live, p, cross, int16_t(n % 13), n % 11 != 0, float(n % 9) - 4, n);
        if (n % 5 == 0)
            indication(live, p, cross - 10, float(n % 30), int16_t(n % 13));
        ++n;
    });
    live->ResumeScan();
    test::advance(200 * 40);
    live->PauseScan();
    ASSERT_EQ(n, 200);
    EXPECT_EQ(live->TickCount(), 170);
    EXPECT_EQ(live->StoredBScanCount(), 1);
    const QByteArray image = sent(live, true), defects = sent(live, false);

    DrosselCtrl* replay = second.Fenwright1;
    std::vector<vb::Variant> load1{int32_t(image.size()), arrayOf(image)};
    call(replay, dispid::LoadImageData, load1);
    std::vector<vb::Variant> load2{arrayOf(defects), int32_t(defects.size())};
    call(replay, dispid::LoadDefectData, load2);
    EXPECT_EQ(replay->TickCount(), 170);
    EXPECT_EQ(replay->IndicationCount(), 40);
    EXPECT_EQ(replay->StoredBScanCount(), 1);
    EXPECT_EQ(replay->scan().bscans, live->scan().bscans);
    EXPECT_TRUE(replay->ProcessingOn());
    EXPECT_EQ(test::grab(*replay), test::grab(*live));
    EXPECT_EQ(sent(replay, true), image);
    EXPECT_EQ(sent(replay, false), defects);
}

TEST_F(DrosselTest, ADamagedBlockIsRefusedWholeAndLeavesItsPartEmpty)
{
    tick(d(), 100, 30, 3);
    indication(d(), 100, 30, 5, 2);
    d()->StartRawScan(100);
    tick(d(), 100, 30, 3);
    d()->SendRawData();
    const QByteArray image = sent(d(), true), defects = sent(d(), false);
    // The tick count follows the set-up: magic, version, unit, five singles, two flags, five singles, the noise
    // check, the probe and the DAC count.
    constexpr int kTickCountAt = 4 + 2 + 2 + 20 + 4 + 20 + 2 + 48 + 2;
    // The column count of the one B-scan closes the block, before its columns.
    const int columnsAt = int(image.size()) - 401 * 2 - 4 - 4;
    QByteArray ticksPast = image, columnsPast = image, defectsPast = defects;
    qToLittleEndian(uint32_t(2), ticksPast.data() + kTickCountAt);
    qToLittleEndian(uint32_t(0x7FFFFFFF), columnsPast.data() + columnsAt);
    qToLittleEndian(uint32_t(0x7FFFFFFF), defectsPast.data() + 6);
    struct Case {
        const char* what;
        QByteArray bytes;
        int32_t size;
    };
    DrosselCtrl* target = second.Fenwright1;
    for (bool isImage : {true, false}) {
        const QByteArray& good = isImage ? image : defects;
        std::vector<Case> cases = {
            {"a count past its block", isImage ? ticksPast : defectsPast, int32_t(good.size())},
            {"a size past the bytes", good, int32_t(good.size() + 1)},
            {"a negative size", good, -4},
            {"an empty block", good, 0},
            {"a cut block", good.left(good.size() - 1), int32_t(good.size() - 1)},
        };
        if (isImage)
            cases.push_back({"a column count past its block", columnsPast, int32_t(good.size())});
        for (const Case& c : cases) {
            load(target, image, defects);
            ASSERT_EQ(target->TickCount(), 1);
            ASSERT_EQ(target->StoredBScanCount(), 1);
            ASSERT_EQ(target->IndicationCount(), 1);
            int32_t size = c.size;
            if (isImage) {
                EXPECT_NO_THROW(target->LoadImageData(size, spanOf(c.bytes))) << c.what;
                EXPECT_EQ(target->TickCount(), 0) << "image, " << c.what;
                EXPECT_EQ(target->StoredBScanCount(), 0) << "image, " << c.what;
                EXPECT_EQ(target->scan().geometry, Geometry{}) << "image, " << c.what;
                EXPECT_EQ(target->IndicationCount(), 1) << "image, " << c.what;
            } else {
                EXPECT_NO_THROW(target->LoadDefectData(spanOf(c.bytes), size)) << c.what;
                EXPECT_EQ(target->IndicationCount(), 0) << "defects, " << c.what;
                EXPECT_EQ(target->TickCount(), 1) << "defects, " << c.what;
            }
            (void)test::grab(*target);
        }
    }
}

// A scan recorded on-line and loaded into the second control, as the post-processing window gets it: ticks
// along P 0 ... 199 at X 30, indications of every size at P 10 + 10 k, two raw B-scans of 40 columns.
class PostProcessingTest : public DrosselTest {
protected:
    PostProcessingTest()
    {
        DrosselCtrl* live = d();
        QObject::connect(live, &DrosselCtrl::RawScanStart, [](int16_t& count, int16_t&, float&) { count = 401; });
        for (int n = 0; n < 200; ++n) {
            if (n == 50 || n == 120)
                live->StartRawScan(float(n));
            tick(live, float(n), 30, int16_t(n % 13), true, 0, n);
            if (n == 89 || n == 159)
                live->SendRawData();
        }
        // The columns go across the weld, X 0 ... 39 from its near edge (-10 ... 29 from its middle).
        for (int k = 0; k < 13; ++k)
            indication(live, 10 + 10 * float(k), 10, 12, int16_t(k));
        QObject::connect(live, &DrosselCtrl::ImageData, [](int32_t, std::span<const uint8_t>) {});
        load(pp(), sent(live, true), sent(live, false));
    }
    DrosselCtrl* pp() { return second.Fenwright1; }
    void zoom(int32_t view) { call(pp(), dispid::ZoomView, {vb::Variant(view)}); }
};

TEST_F(PostProcessingTest, FiltrationKeepsTheSizesOfItsLevelAndEachZoomedViewDrawsItself)
{
    EXPECT_EQ(pp()->TickCount(), 120);
    EXPECT_EQ(pp()->IndicationCount(), 13);
    zoom(1);
    const ViewGeometry g = pp()->geometry();
    struct Case {
        int16_t level;
        int keptUpTo; // sizes 0 ... keptUpTo are drawn: level L ("> 12 - 2L dB") keeps those above its label
    } cases[] = {{0, -1}, {6, 5}, {7, 6}, {12, 12}};
    for (const Case& c : cases) {
        com::invoke(pp(), dispid::FiltrationLevel, com::CallKind::Let, {{vb::Variant(c.level)}});
        call(pp(), dispid::Redraw);
        const QImage img = test::grab(*pp());
        for (int16_t size = 0; size < 13; ++size) {
            const QRgb at = img.pixel(g.topPixel(10 + 10 * float(size), 10));
            if (size <= c.keptUpTo)
                EXPECT_EQ(at, colourOf(size)) << "level " << c.level << ", size " << size;
            else
                EXPECT_NE(at, colourOf(size)) << "level " << c.level << ", size " << size;
        }
    }
    // Each zoomed view fills the control and shows the indication of size 4 in its own coordinates.
    // (In the end view all thirteen lie on one place; the strongest, size 0, shows.)
    struct View {
        int32_t zoom;
        volumeimaging::View view;
        QPointF at;
        int16_t size;
    } views[] = {{1, volumeimaging::View::Top, {50, 10}, 4},
                 {2, volumeimaging::View::Side, {50, 12}, 4},
                 {3, volumeimaging::View::End, {10, 12}, 0}};
    for (const View& v : views) {
        zoom(v.zoom);
        const ViewGeometry z = pp()->geometry();
        EXPECT_EQ(z.rect(v.view), z.whole()) << v.zoom;
        EXPECT_EQ(test::grab(*pp()).pixel(z.pixel(v.view, float(v.at.x()), float(v.at.y()))), colourOf(v.size))
            << v.zoom;
    }
    // The scanning pattern: the track alone, grey, or black with PatternBlack.
    zoom(0);
    const ViewGeometry pattern = pp()->geometry();
    ASSERT_EQ(pattern.rect(volumeimaging::View::Pattern), pattern.whole());
    const QPoint track = pattern.patternPixel(20, kZeroEdge + 30);
    EXPECT_EQ(test::grab(*pp()).pixel(track), qRgb(140, 140, 140));
    com::invoke(pp(), dispid::PatternBlack, com::CallKind::Let, {{vb::Variant(vb::True)}});
    EXPECT_EQ(test::grab(*pp()).pixel(track), qRgb(0, 0, 0));
    call(pp(), dispid::CloseView);
    EXPECT_TRUE(pp()->geometry().shows(volumeimaging::View::Side)) << "all views again";
}

TEST_F(PostProcessingTest, MeasuringAcrossTheWeldReadsFromItsMiddleAndProfilingEndsWithActiveFalse)
{
    std::vector<std::tuple<int32_t, bool, float>> readouts;
    QObject::connect(pp(), &DrosselCtrl::MeasureReadout,
                     [&](int32_t axis, bool second, float value) { readouts.emplace_back(axis, second, value); });
    zoom(1);
    const ViewGeometry g = pp()->geometry();
    // X -3 and +4 from the middle of the 20 mm weld: 7 and 14 from its near edge.
    call(pp(), dispid::Measure, {vb::Variant(int32_t(1))});
    for (float x : {7.0f, 14.0f}) {
        const QPoint at = g.topPixel(100, x);
        test::mouseDown(*pp(), at);
        test::mouseUp(*pp(), at);
    }
    const float pixel = (g.xMax() - g.xMin()) / float(g.rect(volumeimaging::View::Top).height());
    ASSERT_EQ(readouts.size(), 2u);
    EXPECT_EQ(std::get<0>(readouts[0]), 1);
    EXPECT_FALSE(std::get<1>(readouts[0]));
    EXPECT_NEAR(std::get<2>(readouts[0]), -3, pixel);
    EXPECT_TRUE(std::get<1>(readouts[1]));
    EXPECT_NEAR(std::get<2>(readouts[1]), 4, pixel);
    EXPECT_FLOAT_EQ(vb::CSng(call(pp(), dispid::GetPointValue, {vb::Variant(int32_t(1)), vb::Variant(int32_t(0))})),
                    std::get<2>(readouts[0]));
    EXPECT_THROW(pp()->GetPointValue(3, 0), com::Error);

    std::vector<std::tuple<int32_t, bool, float, float>> profile;
    QObject::connect(pp(), &DrosselCtrl::ProfileReadout, [&](int32_t kind, bool active, float a, float b) {
        profile.emplace_back(kind, active, a, b);
    });
    call(pp(), dispid::Profile, {vb::Variant(int32_t(0))});
    pp()->pointAt(g.topPixel(60, 5));
    call(pp(), dispid::ProfilingOff);
    ASSERT_EQ(profile.size(), 2u);
    EXPECT_TRUE(std::get<1>(profile[0]));
    EXPECT_NEAR(std::get<2>(profile[0]), 60, 1);
    EXPECT_NEAR(std::get<3>(profile[0]), -5, pixel);
    EXPECT_FALSE(std::get<1>(profile[1]));
}

TEST_F(PostProcessingTest, StoredBScansAreShownMeasuredFilteredAndGiveTheirAScans)
{
    ASSERT_EQ(vb::CInt(com::invoke(pp(), dispid::StoredBScanCount, com::CallKind::Get)), 2);
    EXPECT_FLOAT_EQ(pp()->BScanPosition(0), 50);
    EXPECT_FLOAT_EQ(pp()->BScanPosition(1), 120);
    EXPECT_THROW(pp()->BScanPosition(2), com::Error);
    EXPECT_THROW(pp()->SelectBScan(2), com::Error);
    EXPECT_THROW(pp()->SelectBScan(-1), com::Error);

    call(pp(), dispid::SelectBScan, {vb::Variant(int16_t(1))});
    const QRect r = pp()->bscanRect();
    EXPECT_EQ(vb::CLng(com::invoke(pp(), dispid::BScanPixelHeight, com::CallKind::Get)), r.height());
    const BScan& second = pp()->scan().bscans[1];
    // The picture of the second B-scan fills its place, in each of the four palettes.
    QImage shown;
    for (int16_t palette : {GrayScale, Thermal, Pseudo2, Pseudo1}) {
        call(pp(), dispid::BScanColors, {vb::Variant(palette)});
        shown = test::grab(*pp()).copy(r);
        const int x = xOfColumn(second, 17, r.width()), y = 3 * r.height() / 4;
        const int sample = y * second.points / r.height();
        EXPECT_EQ(shown.pixel(x + 1, y), bscanColour(palette, second.data[size_t(17 * second.points + sample)]))
            << palette;
    }
    EXPECT_NE(bscanColour(Pseudo1, 100), bscanColour(Thermal, 100));

    std::vector<float> levels;
    QObject::connect(pp(), &DrosselCtrl::BScanFilterLevel, [&](float level) { levels.push_back(level); });
    call(pp(), dispid::BScanFilterOn);
    call(pp(), dispid::BScanFilterOff);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_GE(levels[0], -14.01f);
    EXPECT_LT(levels[1], -14.01f);

    // The cursor over the B-scan reads the probe's place across the weld; two points measure the depth. The
    // capture's traces run from the probe's face over two legs of the 30 mm wall at 60 degrees (120 mm of
    // sound path, 60 mm down): a third of the way down reads 20 mm on the first leg, five sixths of the way
    // 50 mm down, 10 mm deep again, the second leg coming up from the back wall.
    std::vector<float> positions;
    std::vector<std::tuple<int32_t, bool, float>> readouts;
    QObject::connect(pp(), &DrosselCtrl::ProbePositionReadout, [&](float x) { positions.push_back(x); });
    QObject::connect(pp(), &DrosselCtrl::BScanMeasureReadout,
                     [&](int32_t axis, bool s, float v) { readouts.emplace_back(axis, s, v); });
    call(pp(), dispid::BScanMeasure, {vb::Variant(int16_t(2))});
    const auto at = [&](int column, double down) {
        return r.topLeft() + QPoint(xOfColumn(second, column, r.width()), int(std::ceil(down / 60 * r.height())));
    };
    test::mouseDown(*pp(), at(5, 20));
    test::mouseUp(*pp(), at(5, 20));
    test::mouseDown(*pp(), at(6, 50));
    test::mouseUp(*pp(), at(6, 50));
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_FLOAT_EQ(positions[0], 30 + 10) << "every column of this scan was taken with the window handing 30";
    ASSERT_EQ(readouts.size(), 2u);
    const double row = 60.0 / r.height();
    EXPECT_NEAR(std::get<2>(readouts[0]), 20, 2 * row);
    EXPECT_NEAR(std::get<2>(readouts[1]), 10, 2 * row) << "folded at the back wall";
    EXPECT_FLOAT_EQ(pp()->GetBScanValue(2, 0), std::get<2>(readouts[0]));

    // Recover A-Scan: the window answers its own handle and a place; the 202 x 150 window shows the column.
    Host host;
    host.Show();
    int opened = 0, closed = 0;
    QObject::connect(pp(), &DrosselCtrl::AScanWindowOpening, [&](int32_t& wnd, int32_t& x, int32_t& y) {
        ++opened;
        wnd = hWndOf(host);
        x = 40;
        y = 5;
    });
    QObject::connect(pp(), &DrosselCtrl::AScanWindowClosed, [&] { ++closed; });
    call(pp(), dispid::ShowAScan);
    ASSERT_TRUE(pp()->AScanShown());
    EXPECT_EQ(opened, 1);
    QLabel* a = pp()->ascanWindow();
    EXPECT_EQ(a->window(), host.window());
    EXPECT_EQ(a->geometry(), QRect(40, 5, 202, 150));
    const std::vector<int16_t> column(second.data.begin() + 6 * second.points,
                                      second.data.begin() + 7 * second.points);
    EXPECT_EQ(a->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              volumeimaging::traceImage(column, QSize(202, 150)));

    // Drawn into picture boxes, the B-scan and the A-scan give the pixels of the screen.
    int32_t w = 0, h = 0;
    pp()->GetBScanSize(w, h);
    EXPECT_EQ(QSize(w, h), r.size());
    host.sizeBox(w, h);
    call(pp(), dispid::DrawBScan, {vb::Variant(hDCOf(*host.prnPic))});
    EXPECT_EQ(host.boxImage(w, h), bscanImage(second, r.size(), BScanLook{}));
    EXPECT_EQ(host.boxImage(w, h).pixel(w / 3, h / 3), test::grab(*pp()).copy(r).pixel(w / 3, h / 3));
    host.sizeBox(202, 150);
    call(pp(), dispid::DrawAScan, {vb::Variant(hDCOf(*host.prnPic))});
    EXPECT_EQ(host.boxImage(202, 150), a->pixmap().toImage().convertToFormat(QImage::Format_RGB32));

    call(pp(), dispid::CloseView);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(pp()->AScanShown());
    EXPECT_FALSE(pp()->shownBScan());
    host.Unload();
}

// A raw B-scan of the test's own: each column one echo height over its whole trace, on the instrument's
// screen where 511 is the full height, taken with the probe handed at a place of its own across the weld.
class RawBScanTest : public DrosselTest {
protected:
    static constexpr int16_t kHeights[] = {128, 200, 255, 383, 511};
    static constexpr int kEach = 8, kPoints = 100;
    static constexpr int16_t kCurve = 383; // the capture's DAC curve, flat
    // The front's distance from the zero's edge that the window hands for column i.
    static float handedAt(int column) { return -15 + float(column); }
    static int columnOf(int16_t height)
    {
        return int(std::find(std::begin(kHeights), std::end(kHeights), height) - std::begin(kHeights)) * kEach +
               kEach / 2;
    }

    RawBScanTest()
    {
        DrosselCtrl* live = d();
        QObject::connect(live, &DrosselCtrl::RawScanStart, [](int16_t& count, int16_t&, float&) { count = kPoints; });
        QObject::connect(live, &DrosselCtrl::DacRequest, [](int16_t& mode, std::span<int16_t> curve) {
            mode = 1;
            std::fill(curve.begin(), curve.end(), kCurve);
        });
        live->StartRawScan(60);
        for (int i = 0; i < int(std::size(kHeights)) * kEach; ++i) {
            const std::vector<int16_t> trace(kPoints, kHeights[size_t(i / kEach)]);
            float p = 60, cross = handedAt(i), angle = 0;
            bool noise = true;
            int16_t level = -1;
            live->DrawAScanPoint(p, cross, angle, noise, trace, level);
        }
        live->SendRawData();
        QObject::connect(live, &DrosselCtrl::ImageData, [](int32_t, std::span<const uint8_t>) {});
        load(pp(), sent(live, true), sent(live, false));
        call(pp(), dispid::SelectBScan, {vb::Variant(int16_t(0))});
    }
    DrosselCtrl* pp() { return second.Fenwright1; }
    QPoint pixelOf(int column) const
    {
        const QRect r = second.Fenwright1->bscanRect();
        return r.topLeft() + QPoint(xOfColumn(second.Fenwright1->scan().bscans[0], column, r.width()), r.height() / 2);
    }
    QRgb shownAt(int16_t height) { return test::grab(*pp()).pixel(pixelOf(columnOf(height))); }
};

// Within two levels in each channel: the ramps are drawn in whole levels.
testing::AssertionResult nearColour(QRgb got, QRgb want)
{
    if (std::abs(qRed(got) - qRed(want)) <= 2 && std::abs(qGreen(got) - qGreen(want)) <= 2 &&
        std::abs(qBlue(got) - qBlue(want)) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << QString::number(got, 16).toStdString() << ", want "
                                       << QString::number(want, 16).toStdString();
}

// The grey scale runs from white at the screen's foot to black at its full height.
QRgb greyAt(double fraction)
{
    const int v = int(std::lround(255 * (1 - fraction)));
    return qRgb(v, v, v);
}

TEST_F(RawBScanTest, EchoesAreColouredOverTheScreensFullHeightFilteredAtMinus6DbAndNormalisedToTheCurve)
{
    // Pseudo 1 runs navy, cyan, yellow, red at 0, 1/3, 2/3 and the full height.
    struct Case {
        int16_t height;
        double fraction;
        QRgb pseudo1;
    } cases[] = {{128, 0.25, qRgb(0, 150, 223)}, {255, 0.5, qRgb(128, 228, 128)},
                 {383, 0.75, qRgb(255, 191, 0)}, {511, 1.0, qRgb(255, 0, 0)}};
    std::vector<QRgb> greys;
    for (const Case& c : cases) {
        call(pp(), dispid::BScanColors, {vb::Variant(int16_t(GrayScale))});
        greys.push_back(shownAt(c.height));
        EXPECT_TRUE(nearColour(greys.back(), greyAt(c.fraction))) << c.height;
        call(pp(), dispid::BScanColors, {vb::Variant(int16_t(Pseudo1))});
        EXPECT_TRUE(nearColour(shownAt(c.height), c.pseudo1)) << c.height;
    }
    EXPECT_EQ(std::set<QRgb>(greys.begin(), greys.end()).size(), greys.size()) << "every height its own colour";

    // The filter blanks what lies below -6 dB of the full height (256) and leaves the rest as it was.
    call(pp(), dispid::BScanColors, {vb::Variant(int16_t(GrayScale))});
    call(pp(), dispid::BScanFilterOn);
    EXPECT_EQ(shownAt(128), greyAt(0));
    EXPECT_EQ(shownAt(200), greyAt(0)) << "-8 dB";
    EXPECT_TRUE(nearColour(shownAt(383), greyAt(0.75)));
    EXPECT_TRUE(nearColour(shownAt(511), greyAt(1)));

    // Normalised to the capture's curve (383 all along), an echo at the curve reads half the height, which the
    // filter keeps; one a third below it (255, -3.5 dB to the curve) does not pass.
    pp()->setNormalizeToDac(true);
    EXPECT_TRUE(nearColour(shownAt(383), greyAt(0.5)));
    EXPECT_EQ(shownAt(255), greyAt(0));
    call(pp(), dispid::BScanFilterOff);
    EXPECT_TRUE(nearColour(shownAt(383), greyAt(0.5)));
    EXPECT_TRUE(nearColour(shownAt(511), greyAt(511.0 / (2 * 383)))) << "above the curve";
    EXPECT_TRUE(nearColour(shownAt(128), greyAt(128.0 / (2 * 383))));
}

TEST_F(RawBScanTest, TheCursorReadsTheProbesPlaceAsTheOnLineReadOutDoes)
{
    // The window hands the front's distance from the zero's edge, which lies half the 20 mm weld from its
    // middle: towards the zero's edge positive.
    std::vector<float> positions;
    QObject::connect(pp(), &DrosselCtrl::ProbePositionReadout, [&](float x) { positions.push_back(x); });
    std::vector<float> measured;
    QObject::connect(pp(), &DrosselCtrl::BScanMeasureReadout,
                     [&](int32_t, bool, float v) { measured.push_back(v); });
    for (int column : {3, 15, 30}) {
        SCOPED_TRACE(column);
        call(pp(), dispid::BScanMeasure, {vb::Variant(int16_t(1))});
        positions.clear();
        measured.clear();
        test::mouseDown(*pp(), pixelOf(column));
        test::mouseUp(*pp(), pixelOf(column));
        const float truth = handedAt(column) + 10;
        ASSERT_FALSE(positions.empty());
        EXPECT_FLOAT_EQ(positions.back(), truth);
        ASSERT_FALSE(measured.empty());
        EXPECT_FLOAT_EQ(measured.back(), truth);
        // A tick of the on-line scan taken at the same place reads the same X.
        DrosselCtrl* live = d();
        tick(live, 70, handedAt(column), 3);
        EXPECT_EQ(live->coordinateShown(), QStringLiteral("L 70.0  X %1").arg(truth, 0, 'f', 1));
    }
}

// A recovery point's amplitude is the height of the trace's peak on the
// instrument's screen, where 511 is the full height (100 %) and 1023 and
// more is above 200 %: a small echo reads small, and the point's picture draws it at that height.
TEST_F(DrosselTest, APointsAmplitudeIsItsEchoOnTheInstrumentsScreen)
{
    struct Case {
        int16_t peak;
        const char* text;
        double height; // of the echo in the point's picture, a fraction of its trace area's from the bottom
    } cases[] = {{102, "Amplitude 20 %", 0.2},
                 {255, "Amplitude 50 %", 0.5},
                 {511, "Amplitude 100 %", 1.0},
                 {1023, "Amplitude > 200 %", 1.0}};
    // The highest row of the trace's green inside the picture's frame (its border and a pixel of white).
    const auto heightIn = [](const QImage& img) {
        const QRect area = img.rect().adjusted(2, 2, -2, -2);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixel(x, y) == qRgb(0, 120, 0))
                    return double(area.bottom() - y) / (area.height() - 1);
        return -1.0;
    };
    DrosselCtrl* live = d();
    for (size_t i = 0; i < std::size(cases); ++i)
        for (int n = 0; n < 40; ++n) {
            std::vector<int16_t> trace(401, 5);
            trace[200] = cases[i].peak;
            float p = float(40 * i + n), cross = 30;
            bool noise = true;
            int16_t level = -1;
            live->DrawAScanPoint(p, cross, 0, noise, trace, level);
        }
    QObject::connect(live, &DrosselCtrl::ImageData, [](int32_t, std::span<const uint8_t>) {});
    DrosselCtrl* pp = second.Fenwright1;
    load(pp, sent(live, true), sent(live, false));
    call(pp, dispid::ZoomView, {vb::Variant(int32_t(1))});
    const ViewGeometry g = pp->geometry();
    for (size_t i = 0; i < std::size(cases); ++i) {
        pp->pointAt(g.topPixel(float(40 * i + 20), 30));
        call(pp, dispid::AddPoint);
        pp->SelectPoint(int16_t(i));
        EXPECT_EQ(pp->PointText2(), QString::fromLatin1(cases[i].text)) << cases[i].peak;
        const com::Ref<com::IPicture> picture = pp->PointPicture();
        ASSERT_TRUE(picture);
        const QImage img = picture->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_NEAR(heightIn(img), cases[i].height, 1.5 / (img.height() - 4)) << "the picture: " << cases[i].peak;
    }
}

TEST_F(PostProcessingTest, TenRecoveryPointsAtMostAndTheSelectedOneGivesItsTextsAndPicture)
{
    int changed = 0;
    QObject::connect(pp(), &DrosselCtrl::PointsChanged, [&] { ++changed; });
    zoom(1);
    const ViewGeometry g = pp()->geometry();
    for (int i = 0; i < 11; ++i) {
        pp()->pointAt(g.topPixel(5 + 4 * float(i), 30));
        call(pp(), dispid::AddPoint);
    }
    EXPECT_EQ(vb::CInt(com::invoke(pp(), dispid::PointCount, com::CallKind::Get)), 10);
    EXPECT_EQ(changed, 10);
    EXPECT_THROW(pp()->SelectPoint(10), com::Error);
    call(pp(), dispid::SelectPoint, {vb::Variant(int16_t(3))});
    EXPECT_EQ(vb::CInt(com::invoke(pp(), dispid::PointNumber, com::CallKind::Get)), 4);
    const volumeimaging::Tick& tick = pp()->scan().ticks[17];
    ASSERT_EQ(tick.l, 17);
    // The place of the point, X from the weld's middle (the track runs at 30, 20 from the middle).
    const QStringList parts = pp()->PointText().split(QStringLiteral(", "));
    ASSERT_EQ(parts.size(), 2) << pp()->PointText().toStdString();
    EXPECT_NEAR(parts[0].mid(4).toFloat(), 17, 0.5);
    EXPECT_NEAR(parts[1].mid(4).toFloat(), 20, 0.5);
    EXPECT_TRUE(pp()->PointText2().startsWith(QStringLiteral("Amplitude "))) << pp()->PointText2().toStdString();
    const com::Ref<com::IPicture> picture = pp()->PointPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image(), volumeimaging::traceImage(tick.trace, picture->image().size()))
        << "the trace of the tick nearest the point";

    // PrintView draws the image into a 325 x 400 box.
    Host host;
    host.Show();
    host.sizeBox(325, 400);
    call(pp(), dispid::PrintView, {vb::Variant(hDCOf(*host.prnPic))});
    EXPECT_EQ(host.boxImage(325, 400), pp()->imageAt(QSize(325, 400)));
    // Into a smaller box it draws clipped, at its own size.
    host.sizeBox(100, 80);
    call(pp(), dispid::PrintView, {vb::Variant(hDCOf(*host.prnPic))});
    EXPECT_EQ(host.boxImage(100, 80), pp()->imageAt(QSize(325, 400)).copy(0, 0, 100, 80));
    EXPECT_THROW(pp()->PrintView(0x7777), com::Error);

    // The print keys: the zoomed view with its picture, and the selected point.
    std::vector<std::tuple<int32_t, bool, int32_t, int32_t>> pages;
    int points = 0;
    QObject::connect(pp(), &DrosselCtrl::PrintPage, [&](int32_t view, bool filtered, int32_t w, int32_t h, int32_t dc) {
        pages.emplace_back(view, filtered, w, h);
        EXPECT_NE(dc, 0);
    });
    QObject::connect(pp(), &DrosselCtrl::PrintPoint, [&] { ++points; });
    pp()->SetFocus();
    test::pressKey(second, 'P', vbCtrlMask);
    test::pressKey(second, 'P', vbCtrlMask | vbShiftMask);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(std::get<0>(pages[0]), 1);
    EXPECT_EQ(QSize(std::get<2>(pages[0]), std::get<3>(pages[0])), g.whole().size());
    EXPECT_EQ(points, 1);
    host.Unload();
}

TEST_F(DrosselTest, ZoomedTakesItsSizeAtOnce)
{
    com::invoke(d(), dispid::Zoomed, com::CallKind::Let, {{vb::Variant(vb::True)}});
    EXPECT_TRUE(vb::CBool(com::invoke(d(), dispid::Zoomed, com::CallKind::Get)));
    EXPECT_EQ(d()->geometry().size(), QSize(840, 600));
    com::invoke(d(), dispid::Zoomed, com::CallKind::Let, {{vb::Variant(vb::False)}});
    EXPECT_EQ(d()->geometry().size(), QSize(560, 400));
}

} // namespace

#include "drossel_test.moc"
