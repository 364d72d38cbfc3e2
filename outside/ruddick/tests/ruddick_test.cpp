// The imaging control on a bare form with the virtual clock: its members by dispid and name, the tick timer,
// indications drawn where and in the colour they belong, recorded blocks replayed, damaged blocks, the print
// view, recovery points and the measuring events.
#include "classes.h"
#include "ruddickctrl.h"
#include "scan.h"

#include <forms/handles.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <outside/volumeimaging/tests/paramobject.h>

using namespace ruddick;
using namespace forms;

namespace {

using Limit = volumeimaging::test::ParamObject;

// The bare form the tests run on: one control and one picture box to print into. Both pointers are
// null until design() has run, so a window must be shown before they are used.
class Window : public Form {
public:
    RuddickCtrl* Fenwright1 = nullptr;
    PictureBox* Picture1 = nullptr;

protected:
    void design() override
    {
        // The control is created through COM by its prog id and then cast to its class, so that
        // tests can call it directly as well as by dispid. The static_cast checks nothing: the
        // prog id must stand for a RuddickCtrl.
        auto placed = placeControl<_Ruddick>(*this, QString::fromLatin1(kRuddickProgId), QStringLiteral("Fenwright1"));
        Fenwright1 = static_cast<RuddickCtrl*>(com::qobjectOf(placed.get()));
        Picture1 = add<PictureBox>(QStringLiteral("Picture1"));
        Picture1->Move(9000, 0, 3000, 3000);
    }
};

// A late-bound call whose by-reference arguments come back in `args`.
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>& args)
{
    return com::invokeByRef(o, dispid, com::CallKind::Method, args);
}

// For calls whose changed arguments nobody reads. Inside the body `args` has a name and is
// therefore an lvalue, so the call picks the overload above and does not recurse.
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>&& args = {}) { return call(o, dispid, args); }

// Packs a colour with red in the lowest byte, the order SetColors is given here: rgb(20, 240, 37)
// is 0x25F014. Qt keeps red and blue the other way round, which rgbToQt undoes.
uint32_t rgb(int r, int g, int b) { return uint32_t(r | (g << 8) | (b << 16)); }

// Two windows, each with its own control set up alike, so that a test can drive one and hold the
// other against it pixel by pixel. The palette is shared by both and by colourOf.
class RuddickTest : public ::testing::Test {
protected:
    RuddickTest() : registration(kClasses[0])
    {
        // The loop below already calls into both controls, so both forms have to be up first.
        window.Show();
        second.Show();
        DoEvents();
        // Thirteen colours that all differ, so a pixel tells its size class without doubt: entry 0
        // is (0, 255, 0), entry 12 is (240, 75, 188), its blue being 444 modulo 256.
        for (int i = 0; i < 13; ++i)
            palette(i) = int32_t(rgb(20 * i, 255 - 15 * i, (i * 37) % 256));
        for (RuddickCtrl* c : {r(), second.Fenwright1}) {
            c->SetColors(13, palette);
            float zone = 30;
            c->SetupWeld(500, 20, 5, 12, zone, 3);
        }
    }
    ~RuddickTest() override
    {
        // The forms are unloaded in the body, while the harness and the class registration, which
        // are members, still exist.
        window.Unload();
        second.Unload();
    }
    // The control most tests drive; the one in `second` serves as replay target or as reference.
    RuddickCtrl* r() { return window.Fenwright1; }

    // One answer to a tick, as the on-line window gives it.
    void tick(RuddickCtrl* c, float l, float x, int16_t level)
    {
        // The bounds are inclusive, so the trace has 401 points. Its values run through 0 to 199
        // and are shifted by the tick's L: at L 10 point 0 is 10 and point 30 is 220 modulo 200,
        // that is 20. Ticks at different places thus carry different traces.
        vb::Array<int16_t> trace(0, 400);
        for (int i = 0; i <= 400; ++i)
            trace(i) = int16_t((i * 7 + int(l)) % 200);
        int16_t noise = 1;
        // The third argument is the size of the swivel and the last the signed swivel, so each
        // tick made here swivels by 3 degrees.
        c->DrawIndication(l, x, 3, noise, trace, level, -3);
    }
    void indication(RuddickCtrl* c, float l, float x, float depth, int16_t size)
    {
        c->GetScanPoint(l, x, depth, size);
    }
    // The palette runs against the size classes: class 0 takes entry 12 and class 12 entry 0.
    // Class 4 takes entry 8, which is (160, 135, 40).
    QColor colourOf(int16_t size) { return QColor::fromRgb(0xFF000000 | rgbToQt(uint32_t(palette(12 - size)))); }
    static QRgb rgbToQt(uint32_t c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

    // The order of these members matters. The registration comes first because the windows create
    // their controls by prog id, and since members go in reverse order it also outlives them.
    com::ClassRegistration registration;
    test::Harness harness;
    Window window, second;
    vb::Array<int32_t> palette{0, 12};
};

// Holds the dispid table against the control's meta object, then calls members by their second
// names and looks at the state they leave. A dispid is what a compiled caller uses, so a number
// that moves breaks such a caller even when the name still works.
TEST_F(RuddickTest, MembersAnswerByDispidAndByEveryName)
{
    struct Member {
        int dispid;
        const char* name;
    };
    const Member members[] = {
        {1, "WorkMode"}, {2, "SmallView"}, {7, "ParamSource"}, {8, "ShowAngle"}, {9, "ShowCoordinate"},
        {10, "Zoomed"}, {11, "FiltrationLevel"}, {14, "SetupWeld"}, {15, "SetupWeldInch"}, {16, "SetupAScanArea"},
        {17, "SetupLayout"}, {18, "SetColors"}, {19, "ClearImage"}, {20, "GetScanPoint"}, {22, "ResumeScan"},
        {23, "PauseScan"}, {24, "SendImageData"}, {25, "LoadImageData"}, {26, "Profile"}, {27, "ProfilingOff"},
        {28, "Measure"}, {29, "Redraw"}, {32, "ZoomView"}, {33, "PrintView"}, {34, "ShowRealShape"},
        {35, "ShowActive"}, {36, "DrawIndication"}, {37, "LoadDefectData"}, {38, "AddPoint"},
        {39, "SendDefectData"}, {40, "ClearLastPoint"}, {41, "ClearAllPoints"}, {42, "SetupProbe"},
        {43, "SetDacArray"}, {44, "SelectProcessing"}, {45, "ProcessingOn"}, {46, "PointCount"},
        {47, "ProcessingPicture"}, {48, "ProcessingCaption"}, {49, "ProcessingText"}, {50, "ProcessingCount"},
        {51, "PatternBlack"},
    };
    for (const Member& m : members)
        EXPECT_EQ(com::memberOfDispid(r()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;

    // The other pieces' names reach the same members.
    com::invoke(r(), u"NoiseCheck", com::CallKind::Let, {{vb::Variant(vb::True)}});
    // Set under the name NoiseCheck and read back by the dispid of ShowAngle, which shows that
    // both reach one property.
    EXPECT_TRUE(vb::CBool(com::invoke(r(), dispid::ShowAngle, com::CallKind::Get)));
    std::vector<vb::Variant> geometry{400.0f, 10.0f, 2.0f, 8.0f, 25.0f, 1.0f};
    com::invokeByRef(r(), u"SetupGeometry", com::CallKind::Method, geometry);
    EXPECT_EQ(r()->scan().weld.length, 400.0f);
    // The same six values go in again under the inch name; what must differ afterwards is the inch
    // flag in the weld set-up.
    com::invokeByRef(r(), u"SetupGeometryInch", com::CallKind::Method, geometry);
    EXPECT_EQ(r()->scan().weld.inch, 1);
    // The same point is added twice, once by name and once by dispid. Both must be kept, so equal
    // points are not merged.
    std::vector<vb::Variant> point{10.0f, 4.0f, 3.0f, int16_t(5)};
    com::invokeByRef(r(), u"AddScanPoint", com::CallKind::Method, point);
    call(r(), dispid::GetScanPoint, point);
    EXPECT_EQ(r()->scan().indications.size(), 2u);

    // A parameter object given for a value, and the DAC points by reference or none.
    vb::Array<int16_t> dac(0, 399);
    // One marked point shows that the array arrives with its positions kept. The number 0 in place
    // of an array, further down, empties the curve again.
    dac(10) = 99;
    call(r(), dispid::SetDacArray, {vb::Variant(dac)});
    EXPECT_EQ(r()->scan().dac.at(10), 99);
    call(r(), dispid::SetDacArray, {vb::Variant(int32_t(0))});
    EXPECT_TRUE(r()->scan().dac.empty());
    // Twelve arguments, singles and 16-bit integers mixed, which the scan keeps together as twelve
    // singles.
    std::vector<vb::Variant> probe{5920.0f, 4.4f, 0.0f, 100.0f, int16_t(20), int16_t(2), int16_t(45), 13.0f,
                                   int16_t(0), int16_t(1), 20.0f, int16_t(0)};
    call(r(), dispid::SetupProbe, probe);
    EXPECT_EQ(r()->scan().probe[0], 5920.0f);
    // The log still holds the first SetDacArray call with its count of points, although a later
    // call has emptied the curve.
    EXPECT_TRUE(r()->callLog().contains(QStringLiteral("SetDacArray 400")));
}

// The virtual clock is moved by hand, so the test does not wait and the counts are exact. It is
// moved before ResumeScan and after PauseScan too, since the timer must be silent on both sides.
TEST_F(RuddickTest, TicksComeEvery40MsOnlyWhileResumed)
{
    int ticks = 0;
    QObject::connect(r(), &RuddickCtrl::ScanTick, [&] { ++ticks; });
    test::advance(1000);
    EXPECT_EQ(ticks, 0);
    call(r(), dispid::ResumeScan);
    test::advance(1000);
    // 1000 ms at one tick per 40 ms make 25.
    EXPECT_EQ(ticks, 25);
    call(r(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
}

// One indication has L 250, X 10 and depth 6, and each view shows two of the three: the top view L
// and X, the side view L and depth, the end view X and depth.
TEST_F(RuddickTest, AnIndicationIsDrawnAtItsPixelInItsColourAndFilteredBelowItsLevel)
{
    indication(r(), 250, 10, 6, 4); // +4 dB class
    const ViewGeometry g = r()->geometry();
    QImage img = test::grab(*r());
    EXPECT_EQ(QColor(img.pixel(g.topPixel(250, 10))), colourOf(4));
    EXPECT_EQ(QColor(img.pixel(g.sidePixel(250, 6))), colourOf(4));

    com::invoke(r(), dispid::SmallView, com::CallKind::Let, {{vb::Variant(int32_t(1))}});
    // The geometry is taken again because SmallView changes the layout. Pixels worked out with `g`
    // no longer hold from here on.
    const ViewGeometry end = r()->geometry();
    img = test::grab(*r());
    EXPECT_EQ(QColor(img.pixel(end.endPixel(10, 6))), colourOf(4));

    // Level 4 ("> 4 dB") keeps only classes 0 to 3: the class-4 echo ("<= 4 dB") goes; level 5 keeps it.
    com::invoke(r(), dispid::FiltrationLevel, com::CallKind::Let, {{vb::Variant(int16_t(4))}});
    // A class passes when it is below the level: 4 is not below 4, so the dot has to vanish from
    // the redrawn image.
    call(r(), dispid::Redraw);
    img = test::grab(*r());
    EXPECT_NE(QColor(img.pixel(end.topPixel(250, 10))), colourOf(4));
    // No Redraw follows this time. Setting the level alone must bring the echo back, which also
    // shows that filtering hides indications and does not delete them.
    com::invoke(r(), dispid::FiltrationLevel, com::CallKind::Let, {{vb::Variant(int16_t(5))}});
    img = test::grab(*r());
    EXPECT_EQ(QColor(img.pixel(end.topPixel(250, 10))), colourOf(4));
}

// A scan is recorded on one control, sent out as two blocks and loaded into the other. The images
// and then the blocks sent again must agree, so neither the drawing nor the format may depend on
// anything the blocks leave out.
TEST_F(RuddickTest, ARecordingReplayedFromItsBlocksGivesTheSameImageAndTheSameBytes)
{
    QByteArray image, defects;
    // The two data events have their arguments in opposite order, size first here and bytes first
    // in DefectData. The array comes by reference, so the handler copies the bytes out.
    QObject::connect(r(), &RuddickCtrl::ImageData, [&](int32_t size, const vb::Array<uint8_t>& data) {
        image = QByteArray(reinterpret_cast<const char*>(data.data()), size);
    });
    QObject::connect(r(), &RuddickCtrl::DefectData, [&](const vb::Array<uint8_t>& data, int32_t size) {
        defects = QByteArray(reinterpret_cast<const char*>(data.data()), size);
    });
    r()->ResumeScan();
    int n = 0;
    // Answers the timer as a measuring window would. Over 200 ticks L runs from 0 to 398, X from
    // -15 to 14 and the level from 0 to 12. An indication goes with each fifth tick, from n = 0
    // on, which makes 40.
    QObject::connect(r(), &RuddickCtrl::ScanTick, [&] {
        const float l = 2.0f * float(n);
        tick(r(), l, float(n % 30) - 15, int16_t(n % 13));
        if (n % 5 == 0)
            indication(r(), l, 10, float(n % 12), int16_t(n % 13));
        ++n;
    });
    test::advance(200 * 40);
    r()->PauseScan();
    // The counts below rest on exactly 200 ticks, so the test stops here if the timer gave another
    // number.
    ASSERT_EQ(n, 200);
    call(r(), dispid::SendImageData);
    call(r(), dispid::SendDefectData);
    ASSERT_FALSE(image.isEmpty());
    ASSERT_FALSE(defects.isEmpty());

    RuddickCtrl* replay = second.Fenwright1;
    com::invoke(replay, dispid::WorkMode, com::CallKind::Let, {{vb::Variant(int32_t(StoredScan))}});
    // As the Reader hands the blocks over: a size by reference and the bytes.
    std::vector<vb::Variant> load1{int32_t(image.size()),
                                   vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(image.begin(), image.end()))};
    // The load calls mirror the events: size before bytes for the image, bytes before size for the
    // indications.
    call(replay, dispid::LoadImageData, load1);
    std::vector<vb::Variant> load2{vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(defects.begin(), defects.end())),
                                   int32_t(defects.size())};
    call(replay, dispid::LoadDefectData, load2);
    EXPECT_EQ(replay->scan().ticks.size(), 200u);
    EXPECT_EQ(replay->scan().indications.size(), 40u);
    // The recording's last trace is the one the stored scan shows at its cursor end.
    r()->setWorkMode(StoredScan);
    // Both controls have to be in StoredScan mode for this, since the whole image is compared and
    // not just a few pixels.
    EXPECT_EQ(test::grab(*replay), test::grab(*r()));

    QByteArray again, againDefects;
    QObject::connect(replay, &RuddickCtrl::ImageData, [&](int32_t size, const vb::Array<uint8_t>& data) {
        again = QByteArray(reinterpret_cast<const char*>(data.data()), size);
    });
    QObject::connect(replay, &RuddickCtrl::DefectData, [&](const vb::Array<uint8_t>& data, int32_t size) {
        againDefects = QByteArray(reinterpret_cast<const char*>(data.data()), size);
    });
    // Sends the loaded scan out once more. Equal bytes show that loading lost nothing the format
    // carries.
    replay->SendImageData();
    replay->SendDefectData();
    EXPECT_EQ(again, image);
    EXPECT_EQ(againDefects, defects);
}

// Builds an earlier block by cutting down a current one, so the test needs no stored sample.
// Loading must give the same indications, without a tick for them.
TEST_F(RuddickTest, AnIndicationBlockSavedBeforeTicksWereKeptStillLoads)
{
    tick(r(), 10, 0, 3);
    indication(r(), 10, 5, 5, 2);
    indication(r(), 12, 6, 7, 4);
    // The earlier layout: version 1, the records and no tick after them.
    QByteArray v1 = defectBlock(r()->scan());
    // Magic 4, version 2, count 4, then for each of the two indications 14 bytes of record (three
    // singles and a 16-bit class) and 4 bytes of tick: 46 in all. A change of the layout stops the
    // test here, before the cuts below hit the wrong bytes.
    ASSERT_EQ(v1.size(), 4 + 2 + 4 + 2 * (14 + 4));
    // The version is 16 bits wide with its low byte first, so these two bytes spell 1.
    v1[4] = 1;
    v1[5] = 0;
    // The ticks stand together behind the records, 4 bytes for each of the two indications, so
    // cutting 8 bytes from the end takes away them and nothing else.
    v1.chop(2 * 4);
    auto bytes = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(v1.begin(), v1.end()));
    RuddickCtrl* target = second.Fenwright1;
    int32_t size = int32_t(v1.size());
    target->LoadDefectData(bytes, size);
    ASSERT_EQ(target->scan().indications.size(), 2u);
    EXPECT_EQ(target->scan().indications, r()->scan().indications);
    // Without saved ticks there is none to look up, and the answer is null, not some other tick.
    EXPECT_EQ(target->scan().tickOf(0), nullptr);
}

TEST_F(RuddickTest, DamagedBlocksLeaveTheControlEmpty)
{
    tick(r(), 10, 0, 3);
    indication(r(), 10, 5, 5, 2);
    QByteArray image = imageBlock(r()->scan());
    auto bytes = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(image.begin(), image.end()));
    struct Case {
        const char* what;
        int32_t size;
    };
    // The bytes stay whole and the stated size lies: ten beyond the array, below zero, or nothing
    // at all. A size from the caller must be held against the array before it is used.
    for (const Case& c : {Case{"past its block", int32_t(image.size() + 10)}, Case{"negative", -5}, Case{"empty", 0}}) {
        RuddickCtrl* target = second.Fenwright1;
        // Puts a tick into the target before each case. Finding none afterwards then shows that a
        // refused load clears the old scan and does not leave it standing.
        tick(target, 1, 1, 1);
        int32_t size = c.size;
        target->LoadImageData(size, bytes);
        EXPECT_TRUE(target->scan().ticks.empty()) << c.what;
        int32_t dsize = c.size;
        target->LoadDefectData(bytes, dsize);
        EXPECT_TRUE(target->scan().indications.empty()) << c.what;
    }
    // An array that was never given bounds, with a size that claims ten bytes.
    vb::Array<uint8_t> none;
    int32_t size = 10;
    second.Fenwright1->LoadImageData(size, none);
    EXPECT_TRUE(second.Fenwright1->scan().ticks.empty());
}

TEST_F(RuddickTest, PrintViewGivesTheSizeItThenDraws)
{
    indication(r(), 100, 10, 4, 0);
    // PrintView is called twice. With 0 as the third argument it writes the width and height it
    // needs into the first two; with a device context there it draws.
    std::vector<vb::Variant> ask{int32_t(0), int32_t(0), int32_t(0)};
    call(r(), dispid::PrintView, ask);
    const QImage view = r()->viewImage();
    EXPECT_EQ(vb::CLng(ask[0]), view.width());
    EXPECT_EQ(vb::CLng(ask[1]), view.height());

    PictureBox* box = window.Picture1;
    // Pixels, because the size asked for is in pixels. AutoRedraw makes the box keep what is drawn
    // into it, which is what Image() gives back below.
    box->setScaleMode(vbPixels);
    box->setAutoRedraw(true);
    // Move counts in the units of the form, not in the box's own, so the pixel size goes through
    // the parent's scale.
    box->Move(box->Left(), box->Top(), box->Parent().pixelsToScaleX(view.width()),
              box->Parent().pixelsToScaleY(view.height()));
    DoEvents();
    std::vector<vb::Variant> draw{ask[0], ask[1], forms::hDCOf(*box)};
    call(r(), dispid::PrintView, draw);
    const QImage drawn = box->Image();
    // The pixel is looked up with the screen's geometry, so the print must come out at the same
    // size and from the same corner.
    const QPoint at = r()->geometry().topPixel(100, 10);
    EXPECT_EQ(QColor(drawn.pixel(at)), colourOf(0));
}

TEST_F(RuddickTest, TenRecoveryPointsAtMostAndASelectedPointGivesItsTrace)
{
    r()->setWorkMode(StoredScan);
    // Some ticks have to be there first, since a recovery point gives the trace of a tick.
    for (int i = 0; i < 5; ++i)
        tick(r(), float(10 * i), 0, 2);
    int changes = 0;
    QObject::connect(r(), &RuddickCtrl::PointsChanged, [&](int32_t) { ++changes; });
    // One call more than fits. The eleventh is turned away without a word: the count stays at 10
    // and PointsChanged is raised ten times, not eleven.
    for (int i = 0; i < 11; ++i)
        call(r(), dispid::AddPoint, {vb::Variant(vb::False)});
    EXPECT_EQ(vb::CInt(com::invoke(r(), dispid::PointCount, com::CallKind::Get)), 10);
    EXPECT_EQ(changes, 10);
    call(r(), dispid::ClearLastPoint);
    EXPECT_EQ(r()->PointCount(), 9);

    EXPECT_TRUE(vb::CBool(com::invoke(r(), dispid::ProcessingOn, com::CallKind::Get)));
    std::vector<vb::Variant> index{int16_t(2)};
    call(r(), dispid::SelectProcessing, index);
    // The index goes in by reference, and a valid one must come back unchanged.
    EXPECT_EQ(vb::CInt(index[0]), 2);
    // Either name reaches the same member.
    for (const char16_t* name : {u"SelectProcessing", u"PrintProcessing"}) {
        std::vector<vb::Variant> byName{int16_t(2)};
        com::invokeByRef(r(), name, com::CallKind::Method, byName);
        EXPECT_EQ(r()->callLog().last(), QStringLiteral("SelectProcessing 2")) << QStringView(name).toString().toStdString();
    }
    const vb::Variant picture = com::invoke(r(), dispid::ProcessingPicture, com::CallKind::Get);
    ASSERT_TRUE(picture.isObject());
    const QImage img = dynamic_cast<com::IPicture*>(picture.toObject())->image();
    // Counts the pixels in the one green looked for; more than a hundred means that a curve was
    // drawn and not just a stray dot.
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            green += QColor(img.pixel(x, y)) == QColor(0, 120, 0);
    EXPECT_GT(green, 100);
    // The index counts from 0 and the caption from 1, so index 2 is "Point 3".
    EXPECT_TRUE(r()->ProcessingCaption().startsWith(QStringLiteral("Point 3")));
    call(r(), dispid::ClearAllPoints);
    EXPECT_EQ(r()->ProcessingCount(), 0);
}

TEST_F(RuddickTest, MeasuringAndProfilingReportThroughTheirEvents)
{
    r()->setWorkMode(StoredScan);
    struct Readout {
        int32_t kind, second;
        float value;
    };
    std::vector<Readout> measures;
    std::vector<std::array<float, 3>> cursors;
    // Readouts are gathered in the order they come, because the checks below go by position.
    QObject::connect(r(), &RuddickCtrl::MeasureReadout,
                     [&](int32_t k, int32_t s, float v) { measures.push_back({k, s, v}); });
    QObject::connect(r(), &RuddickCtrl::CursorReadout,
                     [&](int32_t m, float a, float b) { cursors.push_back({float(m), a, b}); });
    const ViewGeometry g = r()->geometry();
    call(r(), dispid::Measure, {vb::Variant(int32_t(0))});
    // The first mark is set with the mouse, the second with Enter where pointAt has put the
    // cursor. Both ways must report alike.
    test::mouseDown(*r(), g.topPixel(100, 10));
    test::mouseUp(*r(), g.topPixel(100, 10));
    r()->pointAt(g.topPixel(300, 10));
    r()->SetFocus();
    // The key is sent to the window, so the control needs the focus first to get it.
    test::pressKey(window, vbKeyReturn);
    ASSERT_EQ(measures.size(), 3u);
    EXPECT_EQ(measures[0].kind, 3);
    EXPECT_EQ(measures[1].kind, 0);
    EXPECT_EQ(measures[1].second, 0);
    // The place passes through a whole pixel and back, hence the tolerance of 2 around 100 and
    // 300.
    EXPECT_NEAR(measures[1].value, 100, 2);
    EXPECT_EQ(measures[2].second, 1);
    EXPECT_NEAR(measures[2].value, 300, 2);

    call(r(), dispid::Profile, {vb::Variant(int32_t(0))});
    // The cursor still stands near 300 from the measuring, so one step to the right has to report
    // more than 300.
    test::pressKey(window, vbKeyRight);
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(cursors.back()[0], 0.0f);
    EXPECT_GT(cursors.back()[1], 300.0f);
    test::pressKey(window, vbKeyEscape);
    // Escape ends profiling, and a readout of -1 tells the window that there is no place to show.
    EXPECT_EQ(cursors.back()[1], -1.0f);

    // Zooming a view asks the window where its overview goes; back to the pattern says so.
    int resized = 0, changed = 0;
    // The handler answers by writing into its reference arguments. The values 7, 12 and 5 have no
    // meaning beyond being found again in the call log.
    QObject::connect(r(), &RuddickCtrl::ViewResized, [&](int32_t& wnd, int16_t& x, int16_t& y) {
        ++resized;
        wnd = 7;
        x = 12;
        y = 5;
    });
    QObject::connect(r(), &RuddickCtrl::ViewChanged, [&](int32_t) { ++changed; });
    call(r(), dispid::ZoomView, {vb::Variant(int32_t(ZoomTop))});
    // Zoomed, the top view takes the control's full width less 8 pixels.
    EXPECT_EQ(r()->geometry().rect(View::Top).width(), r()->widget()->width() - 8);
    call(r(), dispid::ZoomView, {vb::Variant(int32_t(ZoomPattern))});
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(r()->callLog().contains(QStringLiteral("ViewResized answered 7 12 5")));
}

TEST_F(RuddickTest, ZoomedTakesItsSizeAtOnceAndTheOperatorsKeysRaiseTheirEvents)
{
    com::invoke(r(), dispid::Zoomed, com::CallKind::Let, {{vb::Variant(vb::True)}});
    // Read straight after the property is set, with no DoEvents between, so the new size may not
    // wait for the event loop.
    EXPECT_EQ(r()->widget()->size(), r()->zoomedSize());
    r()->setZoomed(false);
    EXPECT_EQ(r()->widget()->size(), r()->normalSize());

    std::vector<int32_t> modes;
    QObject::connect(r(), &RuddickCtrl::ModeChanged, [&](int32_t m) { modes.push_back(m); });
    // Answers through the reference argument; the log entry checked below shows that the control
    // read the answer back.
    QObject::connect(r(), &RuddickCtrl::GainShift, [](int16_t& v) { v = -400; });
    int pages = 0, done = 0;
    QObject::connect(r(), &RuddickCtrl::PrintPage, [&](int32_t, int32_t) { ++pages; });
    QObject::connect(r(), &RuddickCtrl::ProcessingDone, [&](int32_t) { ++done; });
    r()->SetFocus();
    // Pressed twice, because Ctrl+M steps through the modes: the event reports 1 and then 2.
    test::pressKey(window, 'M', vbCtrlMask);
    test::pressKey(window, 'M', vbCtrlMask);
    test::pressKey(window, 'G', vbCtrlMask);
    test::pressKey(window, 'P', vbCtrlMask);
    test::pressKey(window, 'R', vbCtrlMask);
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(r()->callLog().contains(QStringLiteral("GainShift answered -400")));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(done, 1);
}

} // namespace

// The second control, with its read-out off, is the reference for a top view that shows no probe.
// Pixels are compared instead of state, so a leftover mark from the earlier tick would be found.
TEST_F(RuddickTest, AProbeThatSeesNothingLeavesNoMarkAndNoPlaceOnScreenOrPrinted)
{
    // Zone limit 30 (the fixture's), probe front 8: the windows hand -60 (zone distance) or 68 (after the side's
    // sign) for a probe between the zones; the top view reaches X -60 to 80.
    int16_t rf = 0;
    r()->SetupProbe(5920, 1, 1, 100, 10, 2, 60, 8, rf, 1, 12, 0);
    // Both get the same tick, so the recorded scan looks alike in both and what can differ is the
    // probe's place and read-out.
    for (RuddickCtrl* c : {r(), second.Fenwright1})
        tick(c, 100, 10, 3);
    com::invoke(second.Fenwright1, dispid::ShowCoordinate, com::CallKind::Let, {{vb::Variant(false)}});
    const ViewGeometry g = r()->geometry();
    const QRect top = g.rect(volumeimaging::View::Top).adjusted(-1, -1, 1, 1); // with its frame
    const auto topOf = [&](const QImage& img) { return img.copy(top); };
    com::invoke(r(), dispid::ShowCoordinate, com::CallKind::Let, {{vb::Variant(true)}});
    // First shows that the two images do differ while the probe is on the image. Without this the
    // equalities below could hold for a control that never draws a read-out.
    EXPECT_NE(topOf(test::grab(*r())), topOf(test::grab(*second.Fenwright1))) << "the place is read out";

    for (float off : {68.0f, -60.0f}) {
        SCOPED_TRACE(off);
        tick(r(), 300, off, -1);
        // No dot, no probe place, no read-out: the top view as the control without the read-out shows it.
        EXPECT_EQ(topOf(test::grab(*r())), topOf(test::grab(*second.Fenwright1)));
        EXPECT_EQ(topOf(r()->viewImage()), topOf(second.Fenwright1->viewImage()));
    }
    // The two ticks off the image were not kept, so the first one is still alone.
    EXPECT_EQ(r()->TickCount(), 1);
    // A place on the image again is drawn and read out.
    tick(r(), 300, 40, -1);
    EXPECT_NE(QColor(test::grab(*r()).pixel(g.topPixel(300, 40))), QColor(Qt::white));
    EXPECT_NE(topOf(test::grab(*r())), topOf(test::grab(*second.Fenwright1)));
}

TEST_F(RuddickTest, TheScreenAfterTicksRepaintedInPartsIsTheWholePictureWhereverTheControlStands)
{
    // Each tick repaints only what it changed, into the window's backing store at the control's place there.
    // What the screen holds after a run of ticks, indications and a probe off the image is what the control
    // draws whole.
    window.Move(0, 0, 900 * 15, 700 * 15);
    r()->setShowCoordinate(true);
    // At 15 units to the pixel this is 37 pixels across and 23 down. Away from the corner, a
    // repaint that forgets the control's offset lands in the wrong place and shows.
    r()->Move(37 * 15, 23 * 15);
    // Compares what has gathered on the screen with a picture drawn afresh. DoEvents comes first
    // so that pending repaints are done, and both images are brought to one format before their
    // pixels are compared.
    const auto sameAsDrawn = [&]() -> ::testing::AssertionResult {
        DoEvents();
        QWidget* w = r()->widget();
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        const QImage shown =
            w->screen()->grabWindow(w->window()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = r()->viewImage().convertToFormat(QImage::Format_RGB32);
        // A control reaching over the window's edge would have no pixels to compare there, so this
        // is reported as its own failure.
        if (!shown.rect().contains(QRect(at, drawn.size())))
            return ::testing::AssertionFailure() << "the control is not wholly on the window";
        return test::samePixels(shown, at, drawn);
    };
    ASSERT_EQ(r()->widget()->mapTo(r()->widget()->window(), QPoint(0, 0)), QPoint(37, 23));
    for (int i = 0; i < 30; ++i) {
        indication(r(), 20.0f + 15 * i, float(i % 9), float(i % 12), int16_t(i % 13));
        tick(r(), 20.0f + 15 * i, i % 7 == 3 ? -60.0f : float(i % 9), int16_t(i % 13 - 1));
        // Looks at every fourth tick, so several partial repaints pile up between two checks.
        // Ticks 3, 10, 17 and 24 are the ones off the image.
        if (i % 4 == 0)
            EXPECT_TRUE(sameAsDrawn()) << "after tick " << i;
    }
    EXPECT_TRUE(sameAsDrawn());
    // The same answered from the scan timer's ticks, as the on-line window answers them.
    int i = 30;
    QObject::connect(r(), &RuddickCtrl::ScanTick, [&] {
        indication(r(), 20.0f + 15 * i, float(i % 9), float(i % 12), int16_t(i % 13));
        tick(r(), 20.0f + 15 * i, i % 7 == 3 ? -60.0f : float(i % 9), int16_t(i % 13 - 1));
        ++i;
    });
    r()->ResumeScan();
    for (int k = 0; k < 6; ++k) {
        // 40 ms let through one timer tick, so `i` runs from 30 to 35 and each repaint is checked
        // by itself.
        test::advance(40);
        EXPECT_TRUE(sameAsDrawn()) << "after tick " << i;
    }
    // The handler holds `i` by reference, so the timer has to stop before the test body ends. Of
    // the 36 ticks those at 3, 10, 17, 24 and 31 were off the image, which leaves 31.
    r()->PauseScan();
    EXPECT_EQ(r()->TickCount(), 36 - 5) << "every tick kept but the five off the image";
}

TEST_F(RuddickTest, EachTickTakesTheSwivelLimitTheParamSourceHoldsThen)
{
    // The fixture's ticks swivel 3 degrees: beyond a limit of 2.5 the tick is marked, within 20 it is not.
    auto limit = std::make_unique<Limit>();
    limit->value = 20;
    // Dispid 7 is ParamSource. The control is given the object once and the test goes on owning
    // it; later changes of `value` have to be seen without another call.
    com::invoke(r(), 7, com::CallKind::Let, {{vb::Variant(com::objectHandle(limit.get()).get())}});
    const ViewGeometry g = r()->geometry();
    const auto tickColour = [&](float l) { return r()->viewImage().pixel(g.topPixel(l, 5)); };
    tick(r(), 100, 5, -1);
    EXPECT_EQ(r()->look().swivelLimit, 20.0f);
    // 3 degrees are within 20, so the tick has the plain grey.
    EXPECT_EQ(tickColour(100), qRgb(140, 140, 140));
    limit->value = 2.5f;
    tick(r(), 120, 5, -1);
    // 3 is beyond 2.5. The new limit applies to the whole scan, so the tick at 100, grey until
    // now, is marked as well.
    EXPECT_EQ(r()->look().swivelLimit, 2.5f);
    EXPECT_EQ(tickColour(120), volumeimaging::kSwivelMark);
    EXPECT_EQ(tickColour(100), volumeimaging::kSwivelMark) << "the scan drawn again under the new limit";
    // An object gone gives no limit.
    limit.reset();
    tick(r(), 140, 5, -1);
    // A limit of -1 stands for none. It must not be compared as a number, or 3 degrees would be
    // beyond it and the tick would be marked.
    EXPECT_EQ(r()->look().swivelLimit, -1.0f);
    EXPECT_EQ(tickColour(140), qRgb(140, 140, 140));
}

