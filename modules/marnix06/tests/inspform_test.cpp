// The long-weld on-line imaging window on a recording instrument and the
// real imaging and position stand-ins: its set-up from the weld geometry, the
// tick's zones, gates, swivel and size classes, one drawing per tick, the
// image blocks, the notifications, zoom and saving a scan.
#include "module_marnix.h"
#include "testsupport/buildfiles.h"
#include "inspform_marnix.h"
#include "longweld.h"
#include "marnix.h"
#include "imagingfixture.h"
#include "imagingwindow.h"
#include "recordinginstrument.h"
#include <reader.h>
#include "savefixture.h"
#include "weldgeometry.h"

#include <inspector.h>
#include <mynotifier.h>

#include <com/create.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/brantle06/pictures.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>
#include <testsupport/libraries.h>

#include <QDir>
#include <QFile>
#include <csignal>

#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace marnix06 {
namespace {

using ruddick::RuddickCtrl;
using tmpl::Inspector;
using tmpl::test::FakePRNotify;
using tmpl::test::linesStarting;
using tmpl::test::members;
using tmpl::test::RecordingInstrument;

// The gate set last, as numbers.
struct Gate {
    // Stays -1 when no gate was set, so a test can tell that from gate 0.
    int gate = -1;
    float start = 0, width = 0;
};
// Takes the last SetGate line apart at its spaces: the name is part 0, then come the gate number,
// the start and the width. A line with fewer parts would be read past its end.
Gate lastGate(const QStringList& log)
{
    const QStringList gates = linesStarting(log, QStringLiteral("SetGate"));
    if (gates.isEmpty())
        return {};
    const QStringList parts = gates.last().split(u' ');
    return {parts[1].toInt(), parts[2].toFloat(), parts[3].toFloat()};
}

// The expected gate values are written with two decimals, so they are compared no closer than
// that.
constexpr float kTol = 0.01f;
// A sound path of 60 mm at the instrument's 3250 m/s.
constexpr float kTime60 = 60.0f * 2000 / 3250;

// Puts the window on a recording instrument with the weld of longweld.h already fixed. The tests
// move the probe with tickAt and read what the window did from two logs: the instrument's own and
// the call log of the imaging control.
class LongWeldImaging : public tmpl::test::ImagingWindowTest<Inspector, InspForm, RuddickCtrl> {
protected:
    LongWeldImaging()
        : ImagingWindowTest(marnixModule(), ruddick::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Marnix"),
                            std::make_unique<ports::ScriptedBackend>())
    {
        // The set calls need a started Inspector. Their angle, X-value, wall, width and leg count
        // repeat what fixTheWeld gives the geometry, so a change to one has to be made in the
        // other as well.
        startInspector();
        set(u"ProbeAngle", int16_t(60));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 10.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(4));
        set(u"ScanIndex", 1.0f);
        set(u"ProbeDelay", 2.0f);
        // L is counted from here: a probe at L 170 is handed on as 120.
        inspector->SetLZero(50);
        longweld::fixTheWeld();
    }

    // Needs fixTheWeld to have run, since it dereferences the geometry that call creates. The
    // object is the module's own, so changes made through it are seen by the window.
    WeldGeometry& geometry() { return *marnixModule().marnix().Geometry; }

    // One tick with the probe at x (millimetres from the position control's origin).
    tmpl::test::HandedTick tickAt(float x, float l = 150)
    {
        // The probe has to be moved first, because the tick is called directly and reads the
        // position at that moment. The result is what the control was handed last.
        corvex2006::ProbeState::instance().moveTo(x, l);
        form.Fenwright1_ScanTick();
        return tmpl::test::lastHanded(control().callLog());
    }
    QStringList drawn() { return linesStarting(control().callLog(), QStringLiteral("DrawIndication")); }
    QStringList points() { return linesStarting(control().callLog(), QStringLiteral("AddScanPoint")); }
};

// ---- set-up ---------------------------------------------------------------------

TEST_F(LongWeldImaging, AttachSetsUpFromTheWeldGeometry)
{
    form.Load();
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    // The small window and this square are centred as one strip 640 pixels wide: 206 pixels for
    // the small window, then the square's 434.
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - 640 * pX) / 2 + 206 * pX);
    EXPECT_EQ(form.Top(), (forms::Screen.Height() - 434 * pY) / 2);
    EXPECT_EQ(form.Width(), 434 * pX);
    // Both references are set before AttachInspector, which already sends the instrument its range
    // and the place of the small window.
    form.m_appNotifier = notifier;
    form.m_dravik = instrumentRef;
    form.AttachInspector(*inspector);

    const QStringList calls = control().callLog();
    // The whole sequence is compared, so a call added, dropped or moved in the set-up fails here.
    // The indexes used below, such as calls[3] and calls[7], rest on this order.
    EXPECT_EQ(members(calls), (QStringList{"SetColors", "ShowAngle", "SetupLayout", "SetupGeometry", "SetupProbe",
                                  "SetDacArray", "SetupProbe", "SetupAScanArea", "WorkMode", "ShowCoordinate",
                                  "ParamSource", "SmallView", "SmallView", "ResumeScan"}));
    EXPECT_EQ(calls[2], QStringLiteral("SetupLayout 33 20 75 153 233"));
    // Weld length, width, no heat-affected zone, wall, zone 1 from 67 to 0.019, scan index.
    const QStringList geometryArgs = calls[3].split(u' ');
    EXPECT_EQ(geometryArgs.mid(1, 4), (QStringList{"100", "20", "0", "10"}));
    // The zone is handed over as a length, here about 67 - 0.019 = 66.98.
    EXPECT_NEAR(geometryArgs[5].toFloat(), geometry().Zone1Start() - geometry().Zone1End(), 1e-3);
    EXPECT_EQ(calls[7], QStringLiteral("SetupAScanArea 268 54 27 40")) << "a 20 mm weld in a 10 mm wall";
    EXPECT_EQ(control().scan().probe[7], 13.0f) << "the X-value in the current unit";
    EXPECT_TRUE(linesStarting(calls, QStringLiteral("ShowRealShape")).isEmpty());
    EXPECT_TRUE(linesStarting(calls, QStringLiteral("ShowActive")).isEmpty());

    // The position control on the pipe: base and diameter in millimetres.
    EXPECT_FLOAT_EQ(form.Veltimer->Base(), vb::CSng(geometry().Basis()));
    EXPECT_FLOAT_EQ(form.Veltimer->CurveDiameter(), 400);
    EXPECT_EQ(form.Veltimer->MicHeight(), 80);
    EXPECT_EQ(form.Veltimer->PipeMode(), 1);
    EXPECT_TRUE(bool(form.Veltimer->Measuring()));

    // The instrument: the geometry's range, the small window left of the square.
    EXPECT_NEAR(instrument->param(QStringLiteral("Range")).Value(), geometry().Range(), 1e-3);
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowSmallWindow")),
              QStringList{QStringLiteral("ShowSmallWindow %1 %2")
                              .arg((forms::Screen.Width() - 640 * pX) / 2)
                              .arg(form.Top())});
    // The X-value is turned into a sound path along the 60 degree beam: 13 / sin 60 is about 15.01
    // mm.
    EXPECT_NEAR(form.longWeld().gateMinimum, 13 / std::sin(60 * 3.1415 / 180), 1e-4);

    // The window's own strip.
    auto* stripControl = qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(form.IColScale1.get()));
    ASSERT_NE(stripControl, nullptr);
    auto& strip = *stripControl;
    EXPECT_EQ(strip.labels().first(), QStringLiteral("<= 12 dB"));
    EXPECT_EQ(strip.labels().last(), QStringLiteral("<= -12 dB"));
    form.Show();
    forms::Control& image = *form.controlNamed(QStringLiteral("Fenwright1"));
    forms::Control& stripWindow = *form.controlNamed(QStringLiteral("IColScale1"));
    // The strip ends 5 units from the right edge, and the image stands in the middle of the space
    // to its left.
    EXPECT_EQ(stripWindow.Left() + stripWindow.Width(), form.ScaleWidth() - 5);
    EXPECT_EQ(image.Left(), (stripWindow.Left() - image.Width()) / 2);
    forms::Control& exit = *form.controlNamed(QStringLiteral("cmdExit"));
    EXPECT_EQ(exit.Left() + exit.Width(), form.ScaleWidth() - 5);
    EXPECT_LE(exit.Top() + exit.Height(), form.ScaleHeight());
    // A picture of the window is saved just when this variable names a folder; the checks do not
    // depend on it.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("marnix06-inspform.png")));
}

TEST_F(LongWeldImaging, InchesUseTheInchGeometryAndTheDacCurve)
{
    // The fixture's Inspector has already started, so the unit is written first and a new
    // Inspector is started after it. The new one lacks the fixture's values, so those this test
    // needs are set again.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    inspector = com::make<Inspector>();
    inspector->Start();
    set(u"ProbeAngle", int16_t(60));
    set(u"ProbeXValue", 13.0f);
    set(u"Norm2Dac", int16_t(1));
    // The instrument reports its curve as active and holds 400 points of it, which must all reach
    // the control.
    instrument->param(QStringLiteral("DacMode")).preset(1);
    instrument->dac.assign(400, 7);
    open();
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("SetupGeometryInch")).size(), 1);
    // The blank at the end matters: without it the prefix would also match SetupGeometryInch.
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("SetupGeometry ")).isEmpty());
    EXPECT_NEAR(control().scan().probe[7], 13 / 25.4f, 1e-5);
    EXPECT_EQ(control().scan().dac, std::vector<int16_t>(400, 7));
    EXPECT_TRUE(form.recording().dacNormalised);
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 1);
}

// ---- the tick -------------------------------------------------------------------

TEST_F(LongWeldImaging, ZonesGatesAndTheZoneDistance)
{
    // Each pair is a status and a value: entry 2 is the sound path, entry 6 the amplitude in
    // percent of the screen. Status 0 means that the value can be used.
    instrument->measurements[2] = {0, 60};
    instrument->measurements[6] = {0, 50};
    open();
    // Outside the zones the window hands over minus twice the zone length, here about -134, which
    // lies off the image.
    const float outsideDistance = -2 * (geometry().Zone1Start() - geometry().Zone1End());

    // At the inner limit of either zone the probe is outside: no gate, nothing plotted.
    for (float x : {geometry().Zone1Start(), geometry().Zone2Start(), 90.0f}) {
        // Emptied for each position, so that a SetGate from an earlier one cannot be counted.
        instrument->log.clear();
        const tmpl::test::HandedTick t = tickAt(x);
        EXPECT_TRUE(linesStarting(instrument->log, QStringLiteral("SetGate")).isEmpty()) << x;
        EXPECT_NEAR(t.x, outsideDistance, 1e-3) << x;
        EXPECT_EQ(t.level, -1) << x;
    }
    EXPECT_TRUE(points().isEmpty());

    // X 30: zone 1, the geometry's gate, the distance to Zone1Start, L from the L zero.
    instrument->log.clear();
    tmpl::test::HandedTick t = tickAt(30, 170);
    Gate g = lastGate(instrument->log);
    EXPECT_EQ(g.gate, 0);
    EXPECT_NEAR(g.start, 55.04f, kTol);
    EXPECT_NEAR(g.width, 10.65f, kTol);
    // With Zone1Start at 67 this is 67 - 30 = 37; in zone 2 the same sum, 113 - 150, gives -37, so
    // the sign tells the side.
    EXPECT_NEAR(t.x, geometry().Zone1Start() - 30, 1e-3);
    EXPECT_FLOAT_EQ(t.l, 120);
    EXPECT_TRUE(marnixModule().marnix().WeldSide);
    EXPECT_EQ(t.level, 6) << "50 % of the screen: 0 dB, class 6";
    ASSERT_EQ(points().size(), 1);

    // Zone 2: a negative distance; the gate stays at the last one set in a zone
    // when the probe leaves the zones.
    t = tickAt(150);
    EXPECT_NEAR(t.x, geometry().Zone2Start() - 150, 1e-3);
    EXPECT_FALSE(marnixModule().marnix().WeldSide);
    const Gate zone2 = lastGate(instrument->log);
    instrument->log.clear();
    // X 90 lies between the zone starts at 67 and 113.
    tickAt(90);
    EXPECT_TRUE(linesStarting(instrument->log, QStringLiteral("SetGate")).isEmpty());
    EXPECT_GT(zone2.start, 0);
}

TEST_F(LongWeldImaging, BetweenTheZonesTheTopViewShowsNoMarkAndNoPlaceOnScreenOrPrinted)
{
    open();
    tickAt(30, 170); // zone 1
    tickAt(90);      // between the zones: a distance off the image
    ruddick::RuddickCtrl& c = control();
    const QRect top = c.geometry().rect(volumeimaging::View::Top).adjusted(-1, -1, 1, 1); // with its frame
    // Both pictures are taken with the read-out switched on and then compared with the view
    // without it. If they are equal, the position off the image has drawn nothing.
    const QImage screen = forms::test::grab(c).copy(top), printed = c.viewImage().copy(top);
    // The same view without its read-out: the zone-1 dot is its only mark.
    c.setShowCoordinate(false);
    EXPECT_EQ(screen, forms::test::grab(c).copy(top));
    EXPECT_EQ(printed, c.viewImage().copy(top));
    c.setShowCoordinate(true);
    // The counter-check: without a position that does change the picture, the comparisons above
    // would also pass on a view that draws no read-out at all.
    tickAt(30, 180);
    EXPECT_NE(forms::test::grab(c).copy(top), screen) << "a place in a zone is read out again";
}

TEST_F(LongWeldImaging, AGateBeforeTheProbeFrontIsRaisedAndShortened)
{
    // A heat-affected zone (10 mm) wider than the X-value (5 mm): just
    // beside the weld its border lies behind the probe's index point.
    geometry().setXValue(5);
    geometry().setUseHAZ(vb::True);
    open();
    float x = 66, start = 0, width = 0;
    ASSERT_TRUE(geometry().CalcGate(x, start, width));
    const float minimum = form.longWeld().gateMinimum;
    // Makes sure that the case arises at all; with a start beyond the minimum the window would
    // have nothing to correct.
    ASSERT_LT(start, minimum);
    tickAt(x);
    const Gate g = lastGate(instrument->log);
    EXPECT_NEAR(g.start, minimum, 1e-3);
    // The end of the gate stays where it was. A start of 4 and a width of 10 with a minimum of 6
    // would become 6 and 8, and both end at 14.
    EXPECT_NEAR(g.width, width - (minimum - start), 1e-3);
}

TEST_F(LongWeldImaging, TheSwivelIsTurnedBy45TowardsTheWeld)
{
    set(u"SviwCheck", int16_t(1));
    open();
    auto& probe = corvex2006::ProbeState::instance();
    // The control reads the swivel turned by 45 degrees towards the weld
    // middle; the window turns it back in either zone.
    probe.setAngle(5);
    // The control reads 50 here, and the window takes 45 off again; in zone 2 it adds 45 instead.
    EXPECT_FLOAT_EQ(tickAt(30).swivel, 5) << "zone 1";
    probe.setAngle(-7);
    EXPECT_FLOAT_EQ(tickAt(150).swivel, -7) << "zone 2";
    probe.setAngle(12);
    EXPECT_FLOAT_EQ(tickAt(90).swivel, -7) << "outside: kept";
    form.Veltimer->setAngleEnabled(vb::False);
    // The result is 0 and not the kept -7, so switching the measurement off also drops the last
    // angle.
    EXPECT_FLOAT_EQ(tickAt(30).swivel, 0) << "without angle measurement";
}

TEST_F(LongWeldImaging, SizeClassesOfEveryEchoAndOneDrawingPerTick)
{
    set(u"MultiEcho", int16_t(1));
    open();
    // The class is (12 - level) / 2 without its fraction, held between 0 and 12: 1 dB gives 5.5
    // and so class 5, -0.5 dB gives 6.25 and class 6, -13 dB gives 12.5 and class 12. The 12.7 dB
    // echo lies above the scale and goes into class 0.
    const float levels[] = {12.7f, 12, 1, 0, -0.5f, -1, -13};
    instrument->peakCount = 7;
    instrument->peaks.clear();
    // An echo is a pair of numbers, the time of its sound path and its level in dB.
    for (float level : levels)
        instrument->peaks.insert(instrument->peaks.end(), {kTime60, level});
    const qsizetype drawsBefore = drawn().size();
    const tmpl::test::HandedTick t = tickAt(30);
    EXPECT_EQ(drawn().size(), drawsBefore + 1) << "one drawing in the all-echoes mode";
    QList<int> classes;
    for (const QString& line : points())
        classes << line.section(u' ', 4, 4).toInt();
    // Each echo in the class whose label "<= 12 - 2c dB" it does not exceed: 1 dB "<= 2 dB", -1 dB "<= 0 dB".
    EXPECT_EQ(classes, (QList<int>{0, 0, 5, 6, 6, 6, 12}));
    // The level handed to the control runs against the class: it is 12 less the class, so the 12.7
    // dB echo of class 0 gives 12.
    EXPECT_EQ(t.level, 12) << "from the largest echo";
    EXPECT_EQ(form.longWeld().classValue, 12);
    // All seven echoes are served by one reading of the values.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("GetValues")).size(), 1);

    // The old pairs are still in peaks, so it is the count that decides whether there is an echo.
    instrument->peakCount = 0;
    EXPECT_EQ(tickAt(30).level, -1) << "no echo";

    // 14 peaks: the array holds 13 pairs and 13 are plotted.
    instrument->peakCount = 14;
    // 28 numbers make 14 pairs. The same number serves as time and level, since just the count of
    // points matters here.
    instrument->peaks.assign(28, kTime60);
    const qsizetype before = points().size();
    instrument->log.clear();
    tickAt(30);
    EXPECT_EQ(points().size(), before + 13);
    // The last argument is the room offered to the instrument, in numbers and not in pairs: 13 * 2
    // = 26.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("FindAllPeaks")), QStringList{"FindAllPeaks 0 0 1 26"});
}

TEST_F(LongWeldImaging, TheGateEchoAndItsFailures)
{
    open();
    // Levels follow from 20 * log10(amplitude / 50): 100 percent gives 6.02 dB, (12 - 6.02) / 2 is
    // cut to class 2, and 12 - 2 is the level 10. A level of -1 stands for no usable echo.
    struct {
        int32_t pathStatus;
        int32_t amplitudeStatus;
        float amplitude;
        int level;
    } cases[] = {
        {0, 0, 100, 10}, // 6.03 dB: "<= 8 dB"
        {1, 0, 100, -1}, // no sound path
        {0, 0, 10, -1},  // at the gate threshold
        {0, 2, 0, -1},   // above the screen: status 2
    };
    for (const auto& c : cases) {
        instrument->measurements[2] = {c.pathStatus, 60};
        instrument->measurements[6] = {c.amplitudeStatus, c.amplitude};
        const qsizetype drawsBefore = drawn().size();
        EXPECT_EQ(tickAt(30).level, c.level) << c.amplitude << " " << c.pathStatus;
        // The tick still draws once when the echo is dropped, so the position on the screen keeps
        // up with the probe.
        EXPECT_EQ(drawn().size(), drawsBefore + 1);
    }
}

// ---- blocks, notifications, zoom ---------------------------------------------------

TEST_F(LongWeldImaging, AnEmptyImageBlockKeepsTheOldBytes)
{
    open();
    const vb::Array<uint8_t> bytes = vb::Array<uint8_t>::fromVector({1, 2, 3});
    form.Fenwright1_ImageData(3, bytes);
    form.Fenwright1_DefectData(bytes, 2);
    EXPECT_EQ(form.imageDataLength(), 3);
    EXPECT_EQ(form.defectDataLength(), 2);
    form.Fenwright1_ImageData(0, vb::Array<uint8_t>());
    EXPECT_EQ(form.imageDataLength(), 0);
    ASSERT_EQ(form.imageData().count(), 3);
    EXPECT_EQ(form.imageData()(2), 3);
}

TEST_F(LongWeldImaging, TheZoomedSmallWindowHidesTheWindowAndBlocksTheKeys)
{
    open();
    // The notifier is the one the instrument holds, so raise reaches the window the way a message
    // from the instrument would: 1001 hides it and makes it busy, 1002 undoes both.
    FakePRNotify* notify = tmpl::test::notifierOf(*instrument);
    ASSERT_NE(notify, nullptr);
    notify->raise(1001);
    EXPECT_TRUE(form.busy());
    EXPECT_FALSE(form.Visible());
    // Pressed while the window is busy, these keys must have no effect: the image is not cleared
    // and the control is not zoomed.
    for (int16_t key : {tmpl::ihkView, tmpl::ihkClear, tmpl::ihkZoom, tmpl::ihkSave})
        hotKeys->Press(key);
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ClearImage")).isEmpty());
    EXPECT_FALSE(control().Zoomed());
    notify->raise(1002);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.Visible());
    // The same key works again after 1002, and exactly one ClearImage shows that the earlier press
    // was dropped and not put off.
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1);
}

TEST_F(LongWeldImaging, ZoomCarriesTheStripAndUnzoomGivesTheSquareBack)
{
    open();
    // Noted before the zoom, since unzooming has to bring back exactly these values.
    const double left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    forms::Control& image = *form.controlNamed(QStringLiteral("Fenwright1"));
    const double imageWidth = image.Width();
    hotKeys->Press(tmpl::ihkZoom);
    ASSERT_TRUE(control().Zoomed());
    forms::Control& strip = *form.controlNamed(QStringLiteral("IColScale1"));
    // The gap between image and strip equals the one left of the image: an image at 10 with a
    // width of 400 puts the strip at 420.
    EXPECT_EQ(strip.Left(), 2 * image.Left() + image.Width());
    EXPECT_TRUE(form.controlNamed(QStringLiteral("CmdUnzoom"))->Visible());
    EXPECT_FALSE(form.controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowHidePR")), QStringList{"ShowHidePR 0"});

    form.Command1_Click(); // Escape unzooms
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
    EXPECT_EQ(image.Width(), imageWidth);
    // Back in the normal view the strip is again placed from the right edge and not from the
    // image.
    EXPECT_EQ(strip.Left() + strip.Width(), form.ScaleWidth() - 5);
    EXPECT_TRUE(form.controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ShowActive")).isEmpty());
}

TEST_F(LongWeldImaging, ClosingStopsRecordingAndTheInputs)
{
    set(u"SviwCheck", int16_t(1));
    set(u"NoiseLevel", int16_t(30));
    open();
    // Taken before Unload, so that its call log can still be read afterwards.
    auto veltimer = form.Veltimer;
    form.Unload();
    EXPECT_EQ(veltimer->CallLog().last(), QStringLiteral("StopMeasure"));
    // There is no check after this press; the test passes if the key finds no listener and the
    // call simply returns.
    hotKeys->Press(tmpl::ihkClear); // no longer heard
}

// ---- saving ---------------------------------------------------------------------------

class LongWeldSave : public LongWeldImaging, protected tmpl::test::SavedScans {
protected:
    // Static, so that it exists before the base class SavedScans is constructed with it; an
    // ordinary member would not be initialised by then.
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\");
    LongWeldSave() : SavedScans(kFolder) {}
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(LongWeldSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    expectKilledSavesLeaveAWholeFile<tmpl::Reader>(
        harness, [&] { hotKeys->Press(tmpl::ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(LongWeldSave, TheFileTakesThePrefixMXAndTheFiringLevel)
{
    open();
    // Together with the next line this shows that the pulser's value 35 is not copied as it
    // stands: with a firing level of 2, the 1 set here is found in the file as 31.
    instrument->firingLevel = 2;
    instrument->prValues[35] = 1;
    const QByteArray file =
        saveThroughTheDialog(harness, QStringLiteral("MX000001.t06"), [&] { hotKeys->Press(tmpl::ihkSave); }, [&] {
            // These two hold while the save is under way: the window is busy and recording has
            // stopped. After the save both must be the other way round.
            EXPECT_TRUE(form.busy());
            EXPECT_FALSE(control().scanning());
        });
    // The last 204 bytes are the pulser values, so a file must be longer than that before one of
    // them is looked up.
    ASSERT_GT(file.size(), 204);
    EXPECT_EQ(prValue(file, 35), 31.0f);
    EXPECT_EQ(form.imageDataLength(), int32_t(ruddick::imageBlock(control().scan()).size()));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1) << "the keys work again";
}

TEST_F(LongWeldSave, CancelWritesNothingAndRecordingGoesOn)
{
    open();
    // Goes through the button's handler, where the other tests use the save key.
    expectCancelWritesNothing(harness, [&] { form.cmdSave_Click(); });
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
}

TEST_F(LongWeldSave, AFailedSaveWarnsKeepsTheOldFileAndResumes)
{
    const QString name = QStringLiteral("MX000001.t06");
    // A fatal failure inside a helper leaves just the helper; this macro makes it end the test
    // too. The window is opened by the helper, through the first callback.
    ASSERT_NO_FATAL_FAILURE(saveOverTheOldFileOntoAFullDisk(harness, name, [&] { open(); },
                                                            [&] { hotKeys->Press(tmpl::ihkSave); }));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1) << "the keys work again";
}

// The long-weld window asks the template's question before an echo that was
// not saved goes, and stops asking once the file is written.
TEST_F(LongWeldSave, AnUnsavedEchoIsClearedOnlyAfterTheQuestion)
{
    set(u"MultiEcho", int16_t(1));
    open();
    instrument->peakCount = 1;
    instrument->peaks = {kTime60, 6};
    // One plotted echo is what makes the scan count as unsaved; the check below makes sure that it
    // was plotted.
    tickAt(30);
    ASSERT_FALSE(points().isEmpty());
    // The answer has to be ready before the key is pressed, because the question comes up inside
    // that call.
    harness.boxes().answer(forms::vbNo);
    hotKeys->Press(tmpl::ihkClear);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, QStringLiteral("The scan is not saved. Discard it?"));
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ClearImage")).isEmpty());
    EXPECT_TRUE(control().scanning());

    // Set up before the save key for the same reason: the dialog is modal, and the call does not
    // return until it is closed.
    harness.whenModal([&](forms::Form& dialog) { press(dialog, "cmdOK"); });
    hotKeys->Press(tmpl::ihkSave);
    hotKeys->Press(tmpl::ihkClear);
    // The count is still 1 from the first question, so this clear has asked nothing and went
    // straight through.
    EXPECT_EQ(harness.boxes().shown().size(), 1u) << "saved: no question";
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1);
}


// ---- a scan that is not saved ----------------------------------------------------

TEST_F(LongWeldImaging, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    checkZoomAndClickUnzoom();
}

TEST_F(LongWeldImaging, KeepsTheRulesOfAnUnsavedScan)
{
    // The shared rules choose L themselves; the probe's X stays at 80 for each tick.
    tmpl::test::CheckUnsavedScanRules(scanWindow([this](float L) { tickAt(80, L); }));
}

} // namespace
} // namespace marnix06
