// The transverse module's imaging control on a bare form with the virtual clock: its members by dispid and by
// name, the tick timer and the image block event, indications drawn where and in the colour they belong, a
// recording replayed from its block, damaged blocks and empty welds, measuring, profiling, the print view and
// the operator's keys.
#include "classes.h"
#include "ommelctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/testing.h>

#include <QImage>
#include <QWidget>
#include <QtEndian>
#include <cmath>
#include <testsupport/fuzzseeds.h>

#include <gtest/gtest.h>

using namespace ommel;
using namespace forms;

namespace {

// A form with the control and a picture box that stands in as the print target. The control is
// created through its ProgID, as a late-bound user would do it, so the class must be registered
// before design() runs.
class Window : public Form {
public:
    OmmelCtrl* Ommel1 = nullptr;
    PictureBox* Picture1 = nullptr;

protected:
    void design() override
    {
        auto placed = placeControl<_Ommel>(*this, QString::fromLatin1(kOmmelProgId), QStringLiteral("Ommel1"));
        // The cast is unchecked; it holds because kOmmelProgId is registered for COmmel, whose
        // control is an OmmelCtrl.
        Ommel1 = static_cast<OmmelCtrl*>(com::qobjectOf(placed.get()));
        Picture1 = add<PictureBox>(QStringLiteral("Picture1"));
        Picture1->Move(9000, 0, 3000, 3000);
    }
};

// Goes through late binding instead of the C++ method. Arguments the member takes by reference are
// written back into args, which is how the tests read PrintView's size.
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>& args)
{
    return com::invokeByRef(o, dispid, com::CallKind::Method, args);
}
// For calls whose written-back arguments do not matter. Inside, args is a named variable, so the
// call resolves to the overload above and not to itself.
vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>&& args = {}) { return call(o, dispid, args); }

// Thirteen distinct colours, one per level, with red in the low byte. Green alone tells them
// apart, falling from 255 to 75 in steps of 15. With seed 0, entry 1 is red 20, green 240, blue
// 37; another seed shifts red and blue.
vb::Array<int32_t> paletteOf(int seed)
{
    vb::Array<int32_t> p(0, 12);
    for (int i = 0; i < 13; ++i)
        p(i) = int32_t((20 * i + seed) % 256 | ((255 - 15 * i) << 8) | (((i * 37 + seed) % 256) << 16));
    return p;
}

// The literal types follow SetupGeometry's parameters, singles for most and 16-bit for the two
// angles. The values that are not parameters here are the same for each test, with a heat-affected
// zone of 5.
std::vector<vb::Variant> geometryArgs(float length, float width, float thick)
{
    return {length, width, 5.0f, thick, 3.0f, 10.0f, int16_t(45), 12.0f, int16_t(10), 1.0f, int32_t(Millimetres)};
}

// Copies the bytes, because the array of the ImageData event is valid only while the event runs.
QByteArray bytesOf(const vb::Array<uint8_t>& data, int32_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), size);
}

vb::Array<uint8_t> arrayOf(const QByteArray& b)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(b.begin(), b.end()));
}

// Two windows, each with its own control, prepared alike with the same palette and a 300 by 20 by
// 20 weld. Tests record in the first; the second serves as the replay or as the target of damaged
// blocks, so that images of the two can be compared directly.
class OmmelTest : public ::testing::Test {
protected:
    OmmelTest() : registration(kClasses[0])
    {
        window.Show();
        second.Show();
        DoEvents();
        for (OmmelCtrl* c : {o(), second.Ommel1}) {
            c->SetColors(13, palette);
            auto args = geometryArgs(300, 20, 20);
            call(c, dispid::SetupGeometry, args);
        }
    }
    ~OmmelTest() override
    {
        window.Unload();
        second.Unload();
    }
    OmmelCtrl* o() { return window.Ommel1; }

    // The parameters are copies with names of their own, which lets literals reach members that
    // take references.
    void point(OmmelCtrl* c, float l, float x, float depth, int16_t level) { c->GetScanPoint(l, x, depth, level); }
    void tick(OmmelCtrl* c, float l, float x, float swivel, bool noise) { c->DrawIndication(l, x, swivel, noise); }
    // Palette entries run against the levels: level 0 uses entry 12 and level 12 uses entry 0. The
    // low byte is red, so the channels are taken apart and put together again for QRgb.
    QRgb colourOf(int16_t level) const
    {
        const uint32_t c = uint32_t(palette(12 - level));
        return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    // The block the control hands over through its event.
    QByteArray block(OmmelCtrl* c)
    {
        QByteArray out;
        auto conn = QObject::connect(c, &OmmelCtrl::ImageData,
                                     [&](int32_t size, const vb::Array<uint8_t>& data) { out = bytesOf(data, size); });
        // The event runs within this call, so out is filled when it returns. The handler refers to
        // the local out and is disconnected before the function ends.
        c->ImageDataReady();
        QObject::disconnect(conn);
        testsupport::keepFuzzSeed(out);
        return out;
    }

    // Declared ahead of the windows: members are built in this order and destroyed in reverse, so
    // the class stays registered for as long as the windows exist.
    com::ClassRegistration registration;
    test::Harness harness;
    Window window, second;
    vb::Array<int32_t> palette = paletteOf(0);
};

// Walks a table of the members, calls each one by number and by name, and compares the last line
// of the control's log with the expected text. Properties are then read back as well.
TEST_F(OmmelTest, EveryMemberAnswersByDispidAndByName)
{
    struct Member {
        int dispid;
        const char* name;
        com::CallKind kind;
        std::vector<vb::Variant> args;
        QString logged;
    };
    // Bounds 0 to 0 give an array of one element; the row that uses it passes size 0, which loads
    // nothing and leaves the control empty.
    vb::Array<uint8_t> empty(0, 0);
    const Member members[] = {
        {dispid::WorkMode, "WorkMode", com::CallKind::Let, {int32_t(1)}, "WorkMode 1"},
        {dispid::SmallView, "SmallView", com::CallKind::Let, {int32_t(1)}, "SmallView 1"},
        {dispid::ShowAngle, "ShowAngle", com::CallKind::Let, {vb::Variant(vb::True)}, "ShowAngle 1"},
        {dispid::ShowCoordinate, "ShowCoordinate", com::CallKind::Let, {vb::Variant(vb::True)}, "ShowCoordinate 1"},
        {dispid::ScanDirection, "ScanDirection", com::CallKind::Let, {int32_t(1)}, "ScanDirection 1"},
        {dispid::FiltrationLevel, "FiltrationLevel", com::CallKind::Let, {int16_t(5)}, "FiltrationLevel 5"},
        {dispid::Zoomed, "Zoomed", com::CallKind::Let, {vb::Variant(vb::False)}, "Zoomed 0"},
        {dispid::SetupGeometry, "SetupGeometry", com::CallKind::Method, geometryArgs(300, 20, 20),
         "SetupGeometry 300 20 5 20 3 10 45 12 10 1 0"},
        {dispid::SetColors, "SetColors", com::CallKind::Method, {int16_t(13), palette}, "SetColors 13"},
        {dispid::GetScanPoint, "GetScanPoint", com::CallKind::Method, {100.0f, 2.0f, 6.0f, int16_t(4)},
         "GetScanPoint 100 2 6 4"},
        {dispid::DrawIndication, "DrawIndication", com::CallKind::Method,
         {100.0f, 2.0f, -3.0f, vb::Variant(vb::True)}, "DrawIndication 100 2 -3 1"},
        {dispid::ResumeScan, "ResumeScan", com::CallKind::Method, {}, "ResumeScan"},
        {dispid::PauseScan, "PauseScan", com::CallKind::Method, {}, "PauseScan"},
        {dispid::ImageDataReady, "ImageDataReady", com::CallKind::Method, {}, "ImageDataReady"},
        {dispid::ClearImage, "ClearImage", com::CallKind::Method, {}, "ClearImage"},
        {dispid::LoadImageData, "LoadImageData", com::CallKind::Method, {int32_t(0), empty}, "LoadImageData 0"},
        {dispid::Measure, "Measure", com::CallKind::Method, {int32_t(1)}, "Measure 1"},
        {dispid::Profile, "Profile", com::CallKind::Method, {int32_t(0)}, "Profile 0"},
        {dispid::ProfilingOff, "ProfilingOff", com::CallKind::Method, {}, "ProfilingOff"},
        {dispid::Redraw, "Redraw", com::CallKind::Method, {}, "Redraw"},
        {dispid::ZoomView, "ZoomView", com::CallKind::Method, {int32_t(2)}, "ZoomView 2"},
        {dispid::PrintView, "PrintView", com::CallKind::Method, {int16_t(0), int16_t(0), int32_t(0)}, "PrintView 0"},
    };
    for (const Member& m : members) {
        EXPECT_EQ(com::memberOfDispid(o()->metaObject(), m.dispid), QLatin1String(m.name)) << m.dispid;
        // Each call gets its own copy, since by-reference members may write into the arguments and
        // m.args is still needed for the comparison below.
        std::vector<vb::Variant> byId = m.args, byName = m.args;
        com::invokeByRef(o(), m.dispid, m.kind, byId);
        EXPECT_EQ(o()->callLog().last(), m.logged) << m.name << " by dispid";
        com::invokeByRef(o(), QString::fromLatin1(m.name), m.kind, byName);
        EXPECT_EQ(o()->callLog().last(), m.logged) << m.name << " by name";
        if (m.kind == com::CallKind::Let) {
            // Both sides pass through CLng, so Boolean and integer properties share one
            // comparison.
            EXPECT_EQ(vb::CLng(com::invoke(o(), m.dispid, com::CallKind::Get)), vb::CLng(m.args[0])) << m.name;
        }
    }
    // What the calls left: the two indications and two ticks, cleared; the print view's size by reference.
    EXPECT_EQ(o()->TickCount(), 0);
    std::vector<vb::Variant> size{int16_t(0), int16_t(0), int32_t(0)};
    call(o(), dispid::PrintView, size);
    EXPECT_EQ(vb::CInt(size[0]), o()->widget()->width());
    EXPECT_EQ(vb::CInt(size[1]), o()->widget()->height());
}

// The clock is virtual: 1000 ms at 40 ms a tick gives exactly 25 ticks, and none before ResumeScan
// or after PauseScan.
TEST_F(OmmelTest, TicksComeEvery40MsWhileResumedAndTheBlockComesBeforeImageDataReadyReturns)
{
    int ticks = 0;
    QObject::connect(o(), &OmmelCtrl::ScanTick, [&] { ++ticks; });
    test::advance(1000);
    EXPECT_EQ(ticks, 0);
    call(o(), dispid::ResumeScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);
    call(o(), dispid::PauseScan);
    test::advance(1000);
    EXPECT_EQ(ticks, 25);

    tick(o(), 10, 1, 2, true);
    point(o(), 10, 1, 4, 3);
    // The handler runs while returned is still false if the event is raised inside ImageDataReady;
    // an event delivered later would find it true.
    bool returned = false, beforeReturn = false;
    int32_t raisedSize = -1;
    QByteArray raised;
    QObject::connect(o(), &OmmelCtrl::ImageData, [&](int32_t size, const vb::Array<uint8_t>& data) {
        beforeReturn = !returned;
        raisedSize = size;
        raised = bytesOf(data, size);
    });
    const int32_t length = vb::CLng(call(o(), dispid::ImageDataReady));
    returned = true;
    EXPECT_TRUE(beforeReturn);
    EXPECT_EQ(length, raisedSize);
    EXPECT_EQ(raised, imageBlock(o()->scan()));
    // Magic, version, two counts, 40 bytes of geometry, one tick and one indication of 14 bytes each.
    EXPECT_EQ(length, 4 + 2 + 8 + 40 + 14 + 14);
}

TEST_F(OmmelTest, IndicationsLieAtTheirPixelInTheirColourAndFiltrationHidesThemBelowTheirLevel)
{
    struct Point {
        float l, x, depth;
        int16_t level;
    };
    // Both ends and the middle of the level range, set well apart in L, X and depth so that no
    // mark covers another in the views checked.
    const Point points[] = {{60, -4, 5, 0}, {150, 0, 10, 6}, {240, 6, 15, 12}};
    for (const Point& p : points)
        point(o(), p.l, p.x, p.depth, p.level);

    // Checks each point in the top view and in whichever small view is showing. The geometry is
    // fetched on every call because the layout changes with SmallView. Comparing with wanted tests
    // both directions: a hidden point must not leave its colour at its pixel.
    const auto expectDrawn = [&](const char* when, auto shown) {
        const ViewGeometry g = o()->geometry();
        const QImage img = test::grab(*o());
        for (const Point& p : points) {
            const bool wanted = shown(p.level);
            const QPoint top = g.topPixel(p.l, p.x);
            EXPECT_EQ(img.pixel(top) == colourOf(p.level), wanted) << when << ", top view, level " << p.level;
            const QPoint small = g.shows(View::Side) ? g.sidePixel(p.l, p.depth) : g.endPixel(p.x, p.depth);
            EXPECT_EQ(img.pixel(small) == colourOf(p.level), wanted) << when << ", small view, level " << p.level;
        }
    };
    const auto all = [](int16_t) { return true; };
    expectDrawn("side view", all);
    com::invoke(o(), dispid::SmallView, com::CallKind::Let, {{vb::Variant(int32_t(EndView))}});
    ASSERT_TRUE(o()->geometry().shows(View::End));
    expectDrawn("end view", all);

    // Level L ("> 12 - 2L dB") keeps the levels above its label, 0 ... L - 1.
    for (int16_t level : {int16_t(0), int16_t(5), int16_t(6), int16_t(7), int16_t(11)}) {
        com::invoke(o(), dispid::FiltrationLevel, com::CallKind::Let, {{vb::Variant(level)}});
        call(o(), dispid::Redraw);
        // Of the levels 0, 6 and 12, filtration 0 shows none, 5 and 6 show only level 0, and 7 and
        // 11 show 0 and 6. The pair 6 and 7 pins the comparison as strictly less.
        expectDrawn(qPrintable(QStringLiteral("filtration %1").arg(level)),
                    [&](int16_t indication) { return indication < level; });
    }
    // The value 12 stands outside that rule: 12 < 12 would hide level 12, yet all three points are
    // expected again.
    com::invoke(o(), dispid::FiltrationLevel, com::CallKind::Let, {{vb::Variant(kNoFiltration)}});
    // Replacing the fixture's palette also changes what colourOf expects. The points are not
    // recorded anew, so existing indications have to take the new colours.
    palette = paletteOf(101);
    std::vector<vb::Variant> colours{int16_t(13), palette};
    call(o(), dispid::SetColors, colours);
    expectDrawn("recoloured", all);
}

TEST_F(OmmelTest, ARecordingsBlockGivesTheSameImageAndTheSameBytesAgain)
{
    int n = 0;
    // The tick handler plays the part of the scanning window. L advances 1.4 per tick to 278.6,
    // inside the 300 weld, and X swings within 12 of the centre. Every fifth tick adds an
    // indication, 40 in 200 ticks, and their levels pass through all 13 values because 5 and 13
    // share no factor.
    QObject::connect(o(), &OmmelCtrl::ScanTick, [&] {
        const float l = 1.4f * float(n), x = 12 * std::sin(float(n) / 7);
        tick(o(), l, x, float(n % 9) - 4, n % 17 != 0);
        if (n % 5 == 0)
            point(o(), l, x / 2, float(n % 20), int16_t(n % 13));
        ++n;
    });
    o()->ResumeScan();
    // 200 ticks of 40 ms each.
    test::advance(200 * 40);
    o()->PauseScan();
    ASSERT_EQ(n, 200);
    const QByteArray recorded = block(o());

    OmmelCtrl* replay = second.Ommel1;
    call(replay, dispid::ClearImage);
    com::invoke(replay, dispid::WorkMode, com::CallKind::Let, {{vb::Variant(int32_t(PostProcessing))}});
    std::vector<vb::Variant> load{int32_t(recorded.size()), arrayOf(recorded)};
    call(replay, dispid::LoadImageData, load);
    EXPECT_EQ(replay->TickCount(), 200);
    EXPECT_EQ(replay->IndicationCount(), 40);
    // The images can be equal because the fixture gave both controls the same palette; the palette
    // is not part of the block.
    EXPECT_EQ(test::grab(*replay), test::grab(*o()));
    // Packing the loaded scan again shows that every stored field survived, the sign of the swivel
    // included.
    EXPECT_EQ(block(replay), recorded);
}

// Each case spoils either the bytes or the size passed with them, and must leave the control as
// empty as one that loaded nothing, without throwing.
TEST_F(OmmelTest, ADamagedBlockLeavesTheControlEmpty)
{
    tick(o(), 10, 0, 1, true);
    point(o(), 10, 2, 5, 2);
    const QByteArray good = block(o());
    QByteArray countPast = good;
    // The tick count sits at offset 6, after 4 bytes of magic and 2 of version. Two ticks and one
    // indication need 42 bytes, but only 28 follow the geometry.
    qToLittleEndian(uint32_t(2), countPast.data() + 6); // two ticks in a block with one
    QByteArray hugeCount = good;
    // Offset 10 is the indication count. At 14 bytes each this asks for about 30 GB, so the count
    // has to be refused before memory is set aside, and the product needs 64 bits.
    qToLittleEndian(uint32_t(0x7FFFFFFF), hugeCount.data() + 10);
    struct Case {
        const char* what;
        QByteArray bytes;
        int32_t size;
    };
    const Case cases[] = {
        {"a count past its block", countPast, int32_t(countPast.size())},
        {"a huge count", hugeCount, int32_t(hugeCount.size())},
        {"a size past the array", good, int32_t(good.size() + 10)},
        {"a negative size", good, -5},
        {"an empty block", good, 0},
        {"a cut block", good.left(good.size() - 1), int32_t(good.size() - 1)},
    };
    // The reference picture comes from the same control that the cases use, after loading a block
    // of size 0.
    const QImage empty = [&] {
        OmmelCtrl* c = second.Ommel1;
        int32_t none = 0;
        vb::Array<uint8_t> nothing;
        c->LoadImageData(none, nothing);
        return test::grab(*c);
    }();
    for (const Case& c : cases) {
        OmmelCtrl* target = second.Ommel1;
        std::vector<vb::Variant> good1{int32_t(good.size()), arrayOf(good)};
        // A good block goes in first, so the emptiness checked afterwards is the work of the
        // refused load and not left over from the case before.
        call(target, dispid::LoadImageData, good1);
        ASSERT_EQ(target->TickCount(), 1) << c.what;
        std::vector<vb::Variant> load{c.size, arrayOf(c.bytes)};
        EXPECT_NO_THROW(call(target, dispid::LoadImageData, load)) << c.what;
        EXPECT_EQ(target->TickCount(), 0) << c.what;
        EXPECT_EQ(target->IndicationCount(), 0) << c.what;
        // The geometry has to go too, not only the records; a kept weld would still be drawn.
        EXPECT_EQ(target->scan().geometry, Geometry{}) << c.what;
        EXPECT_EQ(test::grab(*target), empty) << c.what;
    }
}

// One dimension at a time is 0, which makes the geometry undrawable. A tick and an indication are
// added all the same, to show that records without a scale leave no mark.
TEST_F(OmmelTest, AWeldWithoutLengthThicknessOrWidthIsAnEmptyFrame)
{
    struct Case {
        const char* what;
        float length, width, thick;
    };
    for (const Case& c : {Case{"length", 0, 20, 20}, Case{"thickness", 300, 20, 0}, Case{"width", 300, 0, 20}}) {
        auto args = geometryArgs(c.length, c.width, c.thick);
        call(o(), dispid::SetupGeometry, args);
        tick(o(), 0, 0, 0, true);
        point(o(), 0, 0, 0, 6);
        const ViewGeometry g = o()->geometry();
        const QImage img = test::grab(*o());
        // The end view is left out because the small view is still the side view, so layout()
        // gives it no place.
        for (View v : {View::Pattern, View::Top, View::Side}) {
            const QRect r = g.rect(v);
            ASSERT_FALSE(r.isEmpty()) << c.what;
            int marked = 0;
            // bottom() and right() of a QRect are its last row and column, hence the inclusive
            // bounds. Each pixel inside the frame must still be white.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    marked += img.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(marked, 0) << c.what << ", view " << int(v);
        }
    }
}

// Follows one operator session in post-processing mode: measure two points, move the profile
// cursor and end it in both ways, then print. The readouts collect in lists, so their order and
// number are checked along with their values.
TEST_F(OmmelTest, MeasuringProfilingAndThePrintView)
{
    point(o(), 100, 0, 10, 3);
    o()->setWorkMode(PostProcessing);
    struct Readout {
        int32_t kind, second;
        float value;
    };
    std::vector<Readout> measures;
    std::vector<std::array<float, 3>> cursors;
    QObject::connect(o(), &OmmelCtrl::MeasureReadout,
                     [&](int32_t k, int32_t s, float v) { measures.push_back({k, s, v}); });
    QObject::connect(o(), &OmmelCtrl::CursorReadout,
                     [&](int32_t k, float a, float b) { cursors.push_back({float(k), a, b}); });
    const ViewGeometry g = o()->geometry();
    call(o(), dispid::Measure, {vb::Variant(int32_t(0))});
    // Measure raises one readout by itself, the kind 3 entry with value 0 checked below, before
    // any point is chosen.
    ASSERT_EQ(measures.size(), 1u);
    test::mouseDown(*o(), g.topPixel(100, 0));
    test::mouseUp(*o(), g.topPixel(100, 0));
    // The first point was set by a mouse click; the second is pointed at and confirmed with
    // Return, which needs the control to have the focus.
    o()->pointAt(g.topPixel(200, 0));
    o()->SetFocus();
    test::pressKey(window, vbKeyReturn);
    ASSERT_EQ(measures.size(), 3u);
    EXPECT_EQ(measures[0].kind, 3);
    EXPECT_EQ(measures[0].value, 0.0f);
    EXPECT_EQ(measures[1].kind, 0);
    EXPECT_EQ(measures[1].second, 0);
    // L is read back from a whole pixel, so it can differ a little from the 100 that chose that
    // pixel.
    EXPECT_NEAR(measures[1].value, 100, 1.5);
    EXPECT_EQ(measures[2].kind, 0);
    EXPECT_EQ(measures[2].second, 1);
    EXPECT_NEAR(measures[2].value, 200, 1.5);

    call(o(), dispid::Profile, {vb::Variant(int32_t(0))});
    test::pressKey(window, vbKeyRight);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0][0], 0.0f);
    // One press of Right takes the cursor beyond 200, the place last pointed at.
    EXPECT_GT(cursors[0][1], 200.0f);
    call(o(), dispid::ProfilingOff);
    call(o(), dispid::ProfilingOff);
    ASSERT_EQ(cursors.size(), 2u) << "profiling ends once";
    // The end of profiling is told by a value of -1 along with the kind that was active. The
    // second ProfilingOff finds nothing to end and adds no entry.
    EXPECT_EQ(cursors[1], (std::array<float, 3>{0, -1, 0}));
    call(o(), dispid::Profile, {vb::Variant(int32_t(1))});
    // Escape ends profiling as ProfilingOff does, here for kind 1.
    test::pressKey(window, vbKeyEscape);
    ASSERT_EQ(cursors.size(), 3u);
    EXPECT_EQ(cursors[2], (std::array<float, 3>{1, -1, 0}));

    // Printing takes two calls: the first with hDC 0 fetches the size, the second draws into a
    // picture made to that size.
    std::vector<vb::Variant> ask{int16_t(0), int16_t(0), int32_t(0)};
    call(o(), dispid::PrintView, ask);
    const QSize size(vb::CInt(ask[0]), vb::CInt(ask[1]));
    EXPECT_EQ(size, o()->widget()->size());
    // A borderless picture of that size, as the report makes one.
    PictureBox* box = window.Picture1;
    box->setBorderStyle(0);
    box->setScaleMode(vbPixels);
    // With AutoRedraw the drawing goes into the persistent picture, which Image returns below.
    box->setAutoRedraw(true);
    // Move works in the parent's scale units, so the pixel size is converted first.
    box->Move(box->Left(), box->Top(), box->Parent().pixelsToScaleX(size.width()),
              box->Parent().pixelsToScaleY(size.height()));
    DoEvents();
    std::vector<vb::Variant> draw{ask[0], ask[1], forms::hDCOf(*box)};
    call(o(), dispid::PrintView, draw);
    EXPECT_EQ(box->Image().size(), size);
    // The indication recorded at the start is looked up at its screen pixel, so the print must
    // have the same layout at the same scale.
    EXPECT_EQ(box->Image().pixel(g.topPixel(100, 0)), colourOf(3));
}

TEST_F(OmmelTest, ZoomedTakesItsSizeAtOnceAndTheOperatorsKeysRaiseTheirEvents)
{
    com::invoke(o(), dispid::Zoomed, com::CallKind::Let, {{vb::Variant(vb::True)}});
    // No DoEvents comes before this check: the new size must be in place when the property call
    // returns.
    EXPECT_EQ(o()->widget()->size(), QSize(840, 600));
    EXPECT_TRUE(vb::CBool(com::invoke(o(), dispid::Zoomed, com::CallKind::Get)));
    o()->setZoomed(false);
    EXPECT_EQ(o()->widget()->size(), o()->normalSize());

    std::vector<int32_t> modes, pages;
    QObject::connect(o(), &OmmelCtrl::ModeChanged, [&](int32_t m) { modes.push_back(m); });
    QObject::connect(o(), &OmmelCtrl::PrintPage, [&](int32_t view, int32_t) { pages.push_back(view); });
    // Zooming to the side view first gives the page event a view number other than 0 to report.
    call(o(), dispid::ZoomView, {vb::Variant(int32_t(ZoomSide))});
    o()->SetFocus();
    for (int i = 0; i < 3; ++i)
        test::pressKey(window, 'M', vbCtrlMask);
    test::pressKey(window, 'P', vbCtrlMask);
    // Three presses of Ctrl+M run through 1 and 2 and come back to 0.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(pages, (std::vector<int32_t>{ZoomSide}));
}

} // namespace
