// The expert on-line imaging window on a recording instrument with the real
// imaging control, scan stopper and position control: its place, layout and
// set-up in order, the DAC curve by mode, the control's events reaching the
// acquisition, the raw B-scan capture and what the buttons do during it,
// zooming with the stopper's overlay, the instrument's notifications, the
// mode captions and the alarm, and saving a scan.
#include "calden.h"
#include "frmback_calden.h"
#include "inspform_calden.h"
#include "imagingfixture.h"
#include "imagingwindow.h"
#include "lognumbers.h"
#include "module_calden.h"
#include "savefixture.h"

#include <arrowsform.h>
#include <module1.h>
#include <mynotifier.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/brantle06/pictures.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/probe.h>
#include <outside/drossel/classes.h>
#include <outside/drossel/drosselctrl.h>
#include <outside/murrow/classes.h>
#include <outside/murrow/stopperctrl.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/buildfiles.h>
#include <testsupport/hostfiles.h>

#include <QDir>

#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

namespace calden06 {
namespace {

using drossel::DrosselCtrl;
using tmpl::test::linesStarting;
using tmpl::test::members;
using tmpl::test::numbersOf;
using tmpl::test::RecordingInstrument;

// The wanted numbers are written to two decimals while the logged ones come from sines and
// cosines, hence the tolerance of 0.01.
void expectNumbers(const QString& line, const std::vector<double>& want)
{
    tmpl::test::expectNumbersNear(line, want, 0.01);
}

// A 45 degree probe with the X-value 13 mm, two legs through a 20 mm weld
// 20 mm wide, the L zero at 200.
constexpr float kZero = 200;

class ExpertImaging : public tmpl::test::ImagingWindowTest<Inspector, InspForm, DrosselCtrl> {
protected:
    ExpertImaging()
        : ImagingWindowTest(caldenModule(), drossel::kClasses[0], kFolder, std::make_unique<ports::Simulation>(),
                            {&murrow::kClasses[0]})
    {
        // 401 samples of height 40. The count comes back in the log of DrawIndication and,
        // negated, as the answer to PointCountRequest.
        instrument->trace.assign(401, 40);
        startInspector();
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"Base", 300.0f);
        // Probe positions are absolute, so tickAt adds this zero: a distance of 30 puts the probe
        // at 230.
        inspector->SetLZero(kZero);
    }
    // The cast is dereferenced without a test, so call this only while the form holds its Murrow1
    // control.
    murrow::StopperCtrl& stopper() { return *qobject_cast<murrow::StopperCtrl*>(com::qobjectOf(form.Murrow1.get())); }
    Calden06Context& ctx() { return caldenModule().calden(); }
    // One tick of the control with the probe D from the L zero, P along the weld.
    void tickAt(float d, float p = 100)
    {
        // The probe is moved before the tick is raised, because the handler works with the
        // position it finds at that moment. The probe state is a single instance, so the position
        // stays until the next move.
        corvex2006::ProbeState::instance().moveTo(p, kZero + d);
        emit control().ScanTick();
    }
    // The match is by the start of the line, so a name also finds longer names that begin with it:
    // "SetGates" lines are kept out of a search for "SetGate " by the blank at its end.
    QStringList instCalls(const char* name) { return linesStarting(instrument->log, QString::fromLatin1(name)); }
    forms::Control& named(const char* name) { return *form.controlNamed(QString::fromLatin1(name)); }
    float inst(const char* name) { return instrument->param(QString::fromLatin1(name)).Value(); }
    static QString text(int id) { return tmpl::LangString(caldenModule().context(), id); }

    // Static, because the base class constructor receives it, and an ordinary member would not be
    // constructed yet at that point.
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\");
};

// ---- place and set-up --------------------------------------------------------------

TEST_F(ExpertImaging, TheWindowStandsBesideTheSmallWindowAndAttachRunsInItsOrder)
{
    // Preset before the window is loaded and attached, since the smallest gate width checked below
    // follows from this velocity.
    instrument->param(QStringLiteral("USVelocity")).preset(5920);
    form.Load();
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    // The small window and this one form a group 640 pixels wide, centred on the screen. This one
    // starts 206 pixels into it, and 206 + 434 = 640, so it ends at the group's right edge.
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - 640 * pX) / 2 + 206 * pX);
    EXPECT_NEAR(form.Top(), (forms::Screen.Height() - 443 * pY) / 2, pY) << "to the pixel";
    EXPECT_EQ(form.Width(), 434 * pX);
    EXPECT_EQ(form.Height(), 443 * pY);
    EXPECT_EQ(form.Check3->Caption(), QStringLiteral("Raw B-Scan"));
    // The notifier and the instrument are handed over before AttachInspector, which already sends
    // the instrument its settings and its notify object.
    form.m_appNotifier = notifier;
    form.m_dravik = instrumentRef;
    form.AttachInspector(*inspector);

    // The whole order is compared, including the second SetupProbe after the DAC curve and the
    // second SetColors. ResumeScan comes last, when geometry, probe and colours are in place.
    EXPECT_EQ(members(control().callLog()),
              (QStringList{"SetColors", "ShowCoordinate", "TopRootValue", "BottomRootValue", "SetupGeometry",
                           "BeadWidthValue", "SetupProbe", "SetDacArray", "SetupProbe", "SetColors",
                           "SwivelLimitSource", "SmallView", "NoiseCheckOn", "ResumeScan"}));
    // Beside the weld the skip distance is 2 x 20 x tan 45 - 13.
    EXPECT_EQ(calls("SetupGeometry"), QStringList{"SetupGeometry 0 300 20 20 1 27 0 2 45"});
    EXPECT_EQ(calls("SetColors").first(), QStringLiteral("SetColors 13"));
    EXPECT_EQ(calls("SetDacArray"), QStringList{"SetDacArray 0"}) << "no DAC mode: no curve";
    EXPECT_EQ(calls("SmallView"), QStringList{"SmallView 0"});
    EXPECT_TRUE(form.optSide->Value());

    // The log is reduced to assignments and the calls that concern the small window, the notify
    // object and the gate, so other calls to the instrument do not disturb the comparison.
    QStringList settings;
    for (const QString& line : instrument->log)
        if (line.contains(u" = ") || line.startsWith(u"ShowSmallWindow") || line.startsWith(u"AllowSmallZoom") ||
            line.startsWith(u"NotifyObject") || line.startsWith(u"SetGate"))
            settings << line;
    const QString delay = QString::number(vb::CDbl(inspector->ProbeDelay()->Value()), 'g', 7);
    // Two legs through 20 mm at 45 degrees are 2 x 20 / cos 45 = 56.5685, and the range is 1.1
    // times that, 62.2254. The gates start at 13 / sin 45 = 18.38478 and reach to the end of the
    // second leg: 56.5685 - 18.3848 = 38.1838.
    EXPECT_EQ(settings,
              (QStringList{"NotifyObject set", "AllowSmallZoom -1",
                           QStringLiteral("ShowSmallWindow %1 %2").arg((forms::Screen.Width() - 640 * pX) / 2).arg(form.Top()),
                           "Range = 62.2254", "DisplayDelay = " + delay, "ProbeDelay = " + delay, "Angle = 45",
                           "MeasMode = 1", "ASwitch = 1", "AStart = 18.38478", "AWidth = 38.18377",
                           "BStart = 18.38478", "BWidth = 38.18377", "BSwitch = 0", "AThreshold = 10",
                           "BThreshold = 12"}));
    const QStringList positioning = form.Veltimer->CallLog();
    ASSERT_GE(positioning.size(), 4);
    // Only the end of the log is fixed: StartMeasure has to come after the noise and angle
    // settings. The size check above keeps the start index from going negative.
    EXPECT_EQ(positioning.mid(positioning.size() - 4),
              (QStringList{"NoiseCheck 0", "AngleEnabled 0", "NoiseCheck 0", "StartMeasure"}));
    EXPECT_FLOAT_EQ(form.Veltimer->Base(), 300);
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 0);

    const TickGeometry& g = form.onLine().geometry;
    EXPECT_NEAR(g.minWidth, 0.2072, 1e-4) << "5920 m/s";
    EXPECT_NEAR(g.gateTable[3], 56.5685, 1e-3);
    EXPECT_FALSE(form.arrowsForm().isLoaded()) << "no stopper beside the weld";
    EXPECT_FALSE(stopper().stopping());
    EXPECT_TRUE(control().scanning());

    // Null if the control behind IColScale1 is of another class, hence the assertion before the
    // labels are read.
    auto* strip = qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(form.IColScale1.get()));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->labels().first(), QStringLiteral("<= 12 dB"));
    EXPECT_EQ(strip->labels().last(), QStringLiteral("<= -12 dB"));

    form.Show();
    forms::Control& scale = named("IColScale1");
    forms::Control& image = named("Fenwright1");
    // The layout is anchored at the right: the scale stands 5 from the edge, the image is centred
    // in the space left of it, and the option buttons hang below the image. A change to the
    // scale's width therefore moves the rest.
    EXPECT_EQ(scale.Left() + scale.Width(), form.ScaleWidth() - 5);
    EXPECT_NEAR(image.Left(), (scale.Left() - image.Width()) / 2, 0.5);
    EXPECT_EQ(form.optSide->Top(), image.Top() + image.Height() + 5);
    EXPECT_EQ(form.optEnd->Left(), form.optSide->Left() + form.optSide->Width() + 3);
    EXPECT_EQ(form.Check3->Left(), image.Left() + form.optSide->Width() + form.optEnd->Width() + 9);
    forms::Control& back = named("cmdBack");
    forms::Control& save = named("cmdSave");
    forms::Control& clear = named("cmdClear");
    forms::Control& zoom = named("cmdZoom");
    forms::Control& exit = named("cmdExit");
    EXPECT_EQ(back.Left(), 3);
    EXPECT_EQ(back.Top(), form.Check3->Top() + form.Check3->Height() + 3);
    EXPECT_EQ(exit.Left() + exit.Width(), form.ScaleWidth() - 7);
    EXPECT_EQ(save.Left(), back.Left() + back.Width() + 4);
    EXPECT_EQ(clear.Width(), zoom.Width());
    EXPECT_EQ(zoom.Left(), clear.Left() + clear.Width() + 4);
    // Back, Save, Clear and Zoom are laid out from the left and Exit from the right, so this is
    // where too wide captions would make them overlap.
    EXPECT_LE(zoom.Left() + zoom.Width(), exit.Left());
    EXPECT_LE(back.Top() + back.Height(), form.ScaleHeight()) << "the buttons inside the window";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("calden06-inspform.png")));
}

TEST_F(ExpertImaging, AboveTheWeldWithTheRootTheStopperIsOnAndTheRootGateSet)
{
    set(u"AboveWeld", int16_t(1));
    set(u"Root", int16_t(1));
    set(u"TopRoot", 3.0f);
    set(u"BottomRoot", 2.0f);
    // A start value above the maximum of 18.385, set before the attach, so that the set-up has to
    // bring it down.
    ctx().MinGateStart = 30;
    form.Load();
    form.m_appNotifier = notifier;
    form.m_dravik = instrumentRef;
    form.AttachInspector(*inspector);

    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopper().stopping());
    EXPECT_TRUE(form.stopperActive());
    // The press goes through the real stopper control, so the check covers the way from its key
    // event to the context's threshold.
    stopper().Press(murrow::ArrowUp);
    EXPECT_EQ(ctx().ThresholdPercent, 13) << "the stopper's keys reach the threshold";
    EXPECT_FLOAT_EQ(ctx().ArrowStep, inst("Range"));
    EXPECT_NEAR(ctx().MaxGateStart, 18.385, 1e-3) << "X-value / sin a";
    EXPECT_FLOAT_EQ(ctx().MinGateStart, ctx().MaxGateStart) << "pulled down to the maximum";
    // The blank in the name leaves out the SetGates lines of the ticks. Start and width are the
    // ones set for gate A beside the weld, 18.385 and 38.184.
    EXPECT_EQ(instCalls("SetGate "), QStringList{"SetGate 0 18.38478 38.18377"}) << "the root gate, gate A";
    EXPECT_TRUE(instrument->log.contains(QStringLiteral("BSwitch = 1")));
    // The top root of 3 mm is held back and sent as 0, while the bottom root of 2 mm is passed on.
    EXPECT_EQ(calls("TopRootValue"), QStringList{"TopRootValue 0"}) << "no cap while scanning above the weld";
    EXPECT_EQ(calls("BottomRootValue"), QStringList{"BottomRootValue 2"});
    // Above the weld the skip distance is 2 x 20 x tan 45 + 20.
    EXPECT_EQ(calls("SetupGeometry"), QStringList{"SetupGeometry 0 300 20 20 1 60 1 2 45"});

    // Unloading must take the overlay and the stopper down with it, or the arrows would stay on
    // the screen without a scan window.
    form.Unload();
    EXPECT_FALSE(form.arrowsForm().isLoaded());
    EXPECT_FALSE(stopper().stopping());
    EXPECT_FALSE(form.stopperActive());
}

TEST_F(ExpertImaging, TheDacCurveByModeAndMeasuredValue)
{
    // Two decisions are told apart. The mode alone decides whether the curve of 400 points is
    // sent, while referring echoes to it also needs a measured value other than 0: mode 1 with 0
    // draws the curve, but leaves HasActiveDac and the flag at 0.
    struct Case {
        float mode, measValue;
        const char* dac;
        int activeDac;
        int16_t normToDac;
    } cases[] = {
        {0, 0, "SetDacArray 0", 0, 0},
        {2, 18, "SetDacArray 0", 0, 0}, // TCG: no curve, the echoes never referred to it
        {1, 0, "SetDacArray 400", 0, 0},
        {1, 18, "SetDacArray 400", 1, -1},
        {4, 18, "SetDacArray 400", 1, -1},
    };
    set(u"MultiEcho", int16_t(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both presets come before open(), because the curve and HasActiveDac are settled during
        // the set-up and not at the tick.
        instrument->param(QStringLiteral("DacMode")).preset(c.mode);
        instrument->param(QStringLiteral("MeasValue")).preset(c.measValue);
        open();
        EXPECT_EQ(calls("SetDacArray"), QStringList{QString::fromLatin1(c.dac)});
        EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), c.activeDac);
        // One echo at the tick is enough to bring FindAllPeaks into the log, whose second number
        // is the flag under test; -1 is the True of a VB Boolean.
        instrument->peakCount = 1;
        instrument->peaks = {20, 0};
        tickAt(30);
        EXPECT_EQ(instCalls("FindAllPeaks"), QStringList{QStringLiteral("FindAllPeaks 0 %1 1 26").arg(c.normToDac)});
        form.Unload();
    }
}

// ---- the control's events ---------------------------------------------------------

TEST_F(ExpertImaging, TheControlsEventsReachTheAcquisition)
{
    open();
    tickAt(30);
    ASSERT_EQ(instCalls("SetGates").size(), 1);
    // At 30 mm from the weld the beam path is 30 / sin 45 = 42.43. The gate starts there and takes
    // the rest of the two legs: 56.57 - 42.43 = 14.14.
    expectNumbers(instCalls("SetGates")[0], {1, -1, 10, 42.43, 14.14, 0, 0, 0, 0});
    ASSERT_EQ(calls("DrawAScanPoint").size(), 1);
    EXPECT_EQ(numbersOf(calls("DrawAScanPoint")[0])[0], 100) << "P along the weld";

    emit control().AScanTick();
    ASSERT_EQ(calls("DrawIndication").size(), 1);
    // 100 is the place along the weld and 17 the distance less the X-value, 30 - 13. 401 is the
    // number of samples in the trace.
    expectNumbers(calls("DrawIndication")[0], {100, 17, 0, 1, 401});

    int32_t points = 0;
    // The answer comes back through the reference argument, so the handler has to run before emit
    // returns. The count is given with a minus sign: -401.
    emit control().PointCountRequest(points);
    EXPECT_EQ(points, -int32_t(instrument->trace.size()));
}

TEST_F(ExpertImaging, TheModeCaptionsTheAlarmAndTheQuestion)
{
    set(u"NoiseLevel", int16_t(30));
    set(u"AlarmStatus", int16_t(1));
    open();
    // Port 0x61 drives the PC speaker with its two lowest bits: 3 is sound and 0 silence. Taking
    // the accesses empties the list, so a call sees what was written since the last one, and -1
    // means that the port was not touched.
    auto speaker = [&] {
        int last = -1;
        for (const ports::Access& a : bus->takeAccesses())
            if (a.direction == ports::Direction::Out && a.port == 0x61)
                last = a.value & 3;
        return last;
    };
    // Drops what opening the window wrote to the ports, so that the next reading belongs to the
    // mode change alone.
    bus->takeAccesses();
    // A caption the form does not set itself shows whether the noise mode touched it.
    form.setCaption(QStringLiteral("before"));
    control().raiseModeChanged(drossel::ModeNoise);
    EXPECT_EQ(speaker(), 3) << "the alarm sounds";
    EXPECT_EQ(form.Caption(), QStringLiteral("before")) << "and nothing more";
    struct Case {
        int32_t mode;
        QString caption;
    } cases[] = {{2, text(337)}, {1, text(338)}, {0, QStringLiteral("Sorvik On-Line Imaging")}};
    for (const Case& c : cases) {
        control().raiseModeChanged(c.mode);
        EXPECT_EQ(form.Caption(), c.caption) << c.mode;
    }
    // The list was last emptied before the loop, so this is the final write of the three mode
    // changes: the sound is off and none of them started it again.
    EXPECT_EQ(speaker(), 0) << "the first of them switched the alarm off";

    set(u"AlarmStatus", int16_t(0));
    control().raiseModeChanged(drossel::ModeNoise);
    EXPECT_EQ(form.Caption(), QStringLiteral("Sorvik On-Line Imaging")) << "no alarm: the caption of any other mode";

    // The answer starts as 7, which is neither result, so a handler that left it alone would be
    // noticed. Yes must give -1, the VB True, and No 0.
    for (auto [button, answer] : {std::pair{forms::vbYes, -1}, std::pair{forms::vbNo, 0}}) {
        harness.boxes().answer(button);
        int16_t got = 7;
        emit control().AskConfirm(0, got);
        EXPECT_EQ(got, answer);
        EXPECT_EQ(harness.boxes().shown().back().prompt, text(336));
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik Expert"));
    }
}

// ---- the raw B-scan --------------------------------------------------------------------

TEST_F(ExpertImaging, ARawCaptureTakesTheButtonsAndItsEndRestoresTheScan)
{
    set(u"AboveWeld", int16_t(1));
    set(u"BottomRoot", 2.0f);
    instrument->param(QStringLiteral("DacMode")).preset(2);
    open();
    // Kept to compare with after the capture, which sets a range of its own in the meantime.
    const float range = inst("Range");
    // The probe is moved without a tick. The capture reads the place at its start, so it begins at
    // 120 and not at the place of an earlier tick.
    corvex2006::ProbeState::instance().moveTo(120, kZero + 5);
    hotKeys->Press(kHotKeyRawScan);
    // Assertions, because the control's capture object is dereferenced further down and exists
    // only if the capture really began.
    ASSERT_TRUE(form.rawCapture());
    ASSERT_TRUE(control().RawCapture());
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopper().stopping());
    // The control has stopped, but the form still remembers that the stopper was on. That memory
    // is what brings the arrows and the stopper back when the capture ends.
    EXPECT_TRUE(form.stopperActive()) << "kept for the capture's end";
    EXPECT_EQ(instCalls("AllowSmallZoom"), QStringList{"AllowSmallZoom 0"});
    expectNumbers(calls("StartRawScan").last(), {120});
    EXPECT_EQ(form.Check3->Caption(), QStringLiteral("Esc ends it")) << "the button says how it ends";
    {
        QWidget* b = form.Check3->widget();
        // The words are measured in the button's own font, with 6 pixels left for its border.
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(form.Check3->Caption()), b->width() - 6)
            << "and the button holds the words";
    }
    // Two whole legs, 2 x 20 / cos a: the root below is added only after an odd leg.
    EXPECT_NEAR(inst("Range"), 40 * std::sqrt(2.0), 0.01);
    EXPECT_EQ(control().capture()->curveMode, 0) << "TCG: no curve for the capture";

    hotKeys->Press(tmpl::ihkZoom);
    EXPECT_FALSE(control().Zoomed()) << "no zoom during a capture";
    // The columns are taken with the probe front over the weld, where the stopper stays on.
    EXPECT_TRUE(instCalls("ShowHidePR").isEmpty());

    // One tick gives one column, which Clear then has something to remove.
    tickAt(5);
    ASSERT_EQ(control().capture()->columns(), 1);
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(control().capture()->columns(), 0) << "Clear empties the capture";
    // The normal image is not cleared along with the capture, so the scan made before it is kept.
    EXPECT_TRUE(calls("ClearImage").isEmpty());

    // A new column is needed, since Clear removed the first and the stop should have something to
    // keep. The answer is prepared before the click because the question comes up inside it.
    tickAt(5);
    harness.boxes().answer(forms::vbYes); // keep the columns
    int backs = 0;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, [&] { ++backs; });
    // The handler behind Escape and Back does one thing at a time: here it ends the capture, and
    // BackStep is raised only when nothing is left to end.
    form.Command1_Click();
    EXPECT_EQ(backs, 0) << "Escape stops the capture, it does not go back";
    EXPECT_FALSE(form.rawCapture());
    EXPECT_EQ(form.Check3->Caption(), QStringLiteral("Raw B-Scan"));
    EXPECT_EQ(control().StoredBScanCount(), 1);
    EXPECT_FLOAT_EQ(inst("Range"), range) << "restored";
    // Gate A goes off once for the capture and on once after it. A second pair would mean that the
    // set-up ran more often than needed.
    EXPECT_EQ(instCalls("ASwitch"), (QStringList{"ASwitch = 0", "ASwitch = 1"}));
    EXPECT_EQ(instCalls("AllowSmallZoom").last(), QStringLiteral("AllowSmallZoom -1"));
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopper().stopping());
    EXPECT_FALSE(form.busy());

    // Save during a capture keeps it as a B-scan and writes no file; Exit only stops.
    form.Check3_Click();
    tickAt(5);
    hotKeys->Press(tmpl::ihkSave);
    // No dialog is waiting, so the key was used up by ending the capture; the empty folder below
    // confirms that no file was written.
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(control().StoredBScanCount(), 2);
    EXPECT_FALSE(form.rawCapture());
    EXPECT_TRUE(QDir(sys::hostPath(kFolder)).entryList(QDir::Files).isEmpty());
    int exits = 0;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::ExitApp, [&] { ++exits; });
    form.Check3_Click();
    form.cmdExit_Click();
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(form.rawCapture());
    EXPECT_EQ(calls("StopScan").size(), 2);
    // The same button again: with no capture running it now raises ExitApp.
    form.cmdExit_Click();
    EXPECT_EQ(exits, 1) << "then Exit leaves";
}

TEST_F(ExpertImaging, AnOddSkipAddsTheRootBelowToTheCapturesRange)
{
    set(u"SkipNo", int16_t(1));
    set(u"BottomRoot", 2.0f);
    set(u"TopRoot", 3.0f);
    open();
    form.Check3_Click();
    // One leg ends at the bottom of the wall, so the 2 mm root below it lengthens the path: 22 x
    // 1.4142 = 31.11. The top root of 3 mm is not added.
    EXPECT_NEAR(inst("Range"), (20 + 2) * std::sqrt(2.0), 0.01);
    EXPECT_FLOAT_EQ(inst("DisplayDelay"), inst("ProbeDelay"));
    EXPECT_TRUE(instrument->log.contains(QStringLiteral("BSwitch = 0")));
}

// ---- zoom and the instrument's window -----------------------------------------------

TEST_F(ExpertImaging, UnzoomShowsTheOverlayAboveTheWeldEvenWithTheStopperOff)
{
    set(u"AboveWeld", int16_t(1));
    open();
    tickAt(30); // beyond the probe front: the stopper goes off
    ASSERT_FALSE(form.stopperActive());
    ASSERT_FALSE(arrowsShown());

    // Taken before zooming, to show that unzooming gives back the exact place and size and not a
    // newly computed one.
    const double left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    hotKeys->Press(tmpl::ihkZoom);
    ASSERT_TRUE(control().Zoomed());
    EXPECT_FALSE(form.Check3->Visible());
    EXPECT_FALSE(named("cmdBack").Visible());
    forms::Control& image = named("Fenwright1");
    EXPECT_EQ(image.Left(), 5);
    // The margin of 5 on the left is repeated between image and scale, and the top margin likewise
    // between image and Unzoom button.
    EXPECT_EQ(named("IColScale1").Left(), 2 * image.Left() + image.Width());
    forms::Control& unzoom = named("CmdUnzoom");
    EXPECT_TRUE(unzoom.Visible());
    EXPECT_EQ(unzoom.Top(), 2 * image.Top() + image.Height());
    EXPECT_EQ(instCalls("ShowHidePR"), QStringList{"ShowHidePR 0"});

    // Outside the zoom a distance of 5 switches the stopper on, as the same tick does after
    // unzooming. While zoomed that decision rests, so the form returns with the state it had.
    tickAt(5); // over the weld while zoomed: the stopper stays as it is
    EXPECT_FALSE(form.stopperActive());
    form.Command1_Click(); // Escape unzooms only
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
    EXPECT_TRUE(form.Check3->Visible());
    EXPECT_TRUE(arrowsShown()) << "shown although the stopper is off";
    EXPECT_FALSE(stopper().stopping());
    EXPECT_EQ(instCalls("ShowHidePR"), (QStringList{"ShowHidePR 0", "ShowHidePR -1"}));
    // The count stays at 2, so unzooming twice cannot send the instrument a second call to show
    // its window. Zooming twice is held to the same rule below.
    form.CmdUnzoom_Click();
    EXPECT_EQ(instCalls("ShowHidePR").size(), 2) << "a second unzoom does nothing";

    tickAt(5);
    EXPECT_TRUE(form.stopperActive());
    // Now the stopper is on when the zoom begins: arrows and stopper go off together and both
    // return, unlike the first round, where the arrows came back alone.
    hotKeys->Press(tmpl::ihkZoom);
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopper().stopping());
    hotKeys->Press(tmpl::ihkZoom);
    EXPECT_EQ(instCalls("ShowHidePR").size(), 3) << "a second zoom does nothing";
    form.CmdUnzoom_Click();
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopper().stopping());
}

TEST_F(ExpertImaging, TheEnlargedSmallWindowTurnsTheStopperOffAndRestsTheKeys)
{
    set(u"AboveWeld", int16_t(1));
    open();
    tmpl::test::FakePRNotify* notify = tmpl::test::notifierOf(*instrument);
    ASSERT_NE(notify, nullptr);
    // Notification 1001 means that the instrument's small window was enlarged: the form hides,
    // counts as busy and drops the stopper. 1002 ends that state.
    notify->raise(1001);
    EXPECT_TRUE(form.busy());
    EXPECT_TRUE(form.smallWindowEnlarged());
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.stopperActive());
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopper().stopping());
    hotKeys->Press(kHotKeyRawScan);
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_TRUE(calls("StartRawScan").isEmpty()) << "no keys while the instrument's window is enlarged";
    EXPECT_TRUE(calls("ClearImage").isEmpty());
    // This position would normally bring up the arrows, so the tick shows that the enlarged window
    // holds the stopper back.
    tickAt(5);
    EXPECT_FALSE(arrowsShown()) << "the stopper does not follow meanwhile";
    notify->raise(1002);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.Visible());
    // The enlargement cleared the stopper's state, so it is the first tick over the weld
    // afterwards that has to switch it on again.
    tickAt(5);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopper().stopping());
}

TEST_F(ExpertImaging, BackFiresExitSwitchesTheNoiseOffAndClosingReleasesEverything)
{
    set(u"AboveWeld", int16_t(1));
    set(u"SviwCheck", int16_t(1));
    set(u"NoiseLevel", int16_t(30));
    open();
    int backs = 0;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, [&] { ++backs; });
    // Neither a capture nor a zoom is active, so this time the handler really goes back.
    form.Command1_Click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(instCalls("Fire"), QStringList{"Fire -1"});
    EXPECT_TRUE(instrument->log.contains(QStringLiteral("HidePRWindow")));
    // The instrument gives up its notify object, so that it cannot report to a window that is
    // about to close.
    EXPECT_FALSE(instrument->notifyObject);

    // The log is read after the unload, so the pointer is taken now and not through the form's
    // member later.
    auto veltimer = form.Veltimer;
    form.Unload();
    EXPECT_EQ(veltimer->CallLog().last(), QStringLiteral("StopMeasure"));
    EXPECT_FALSE(form.arrowsForm().isLoaded());
    EXPECT_FALSE(stopper().stopping());
    EXPECT_FALSE(control().scanning());
}

// ---- saving ---------------------------------------------------------------------------

class ExpertSave : public ExpertImaging, protected tmpl::test::SavedScans {
protected:
    // The imaging base comes first in the class, so the instrument and the inspector are set up
    // before the helper for saved files receives the folder.
    ExpertSave() : SavedScans(kFolder) {}
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(ExpertSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    expectKilledSavesLeaveAWholeFile<calden06::Reader>(
        harness, [&] { hotKeys->Press(tmpl::ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(ExpertSave, TheFileTakesThePrefixAndTheFiringLevelTheKeysRestAndCancelWritesNothing)
{
    open();
    tickAt(30);
    instrument->firingLevel = 2;
    instrument->prValues[35] = 5;
    // The second function runs while the save dialog is open. That is where the form must be busy
    // with the scan halted; the keys pressed there are to be dropped and not kept for later.
    const QByteArray file =
        saveThroughTheDialog(harness, QStringLiteral("EXP00001.t06"), [&] { hotKeys->Press(tmpl::ihkSave); }, [&] {
            EXPECT_TRUE(form.busy());
            EXPECT_FALSE(control().scanning());
            hotKeys->Press(tmpl::ihkClear);
            hotKeys->Press(kHotKeyRawScan);
        });
    EXPECT_TRUE(calls("ClearImage").isEmpty()) << "keys dropped while saving";
    EXPECT_TRUE(calls("StartRawScan").isEmpty());
    // The last 204 bytes are the 51 PR values, so the file must be longer than that before one of
    // them is read from it.
    ASSERT_GT(file.size(), 204);
    EXPECT_EQ(prValue(file, 35), 35.0f) << "5 + (2 + 1) x 10";
    EXPECT_GT(form.imageData().count(), 0);
    // Each block is fetched from the control once per save. A second fetch could hold other data
    // than the first if the scan had gone on.
    EXPECT_EQ(calls("SendImageData").size(), 1);
    EXPECT_EQ(calls("SendDefectData").size(), 1);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());

    // This save starts from the button instead of the key, and a cancelled dialog must also end
    // the busy state and let the scan run on.
    expectCancelWritesNothing(harness, [&] { form.cmdSave_Click(); });
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
}

TEST_F(ExpertSave, AFailedSaveWarnsKeepsTheOldFileAndF12SavesAgain)
{
    const QString name = QStringLiteral("EXP00001.t06");
    // A fatal failure inside the helper returns from the helper alone, so the macro ends this test
    // as well. The window is opened by the function handed over, which leaves the moment to the
    // helper.
    ASSERT_NO_FATAL_FAILURE(saveOverTheOldFileOntoAFullDisk(harness, name, [&] { open(); },
                                                            [&] { hotKeys->Press(tmpl::ihkSave); }));
    // After a failed write the window must be usable again, or the operator could not save the
    // same scan under another name, as the next step does.
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());

    expectSavedAgainAs(harness, QStringLiteral("EXP00002.t06"), [&] { hotKeys->Press(tmpl::ihkSave); });
}


// ---- a scan that is not saved ----------------------------------------------------

TEST_F(ExpertImaging, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    checkZoomAndClickUnzoom();
}

TEST_F(ExpertImaging, KeepsTheRulesOfAnUnsavedScan)
{
    // The shared rules move along the weld only. The distance is held at 30 mm, where a tick is
    // known to set a gate, and their position becomes the place along the weld.
    tmpl::test::CheckUnsavedScanRules(scanWindow([this](float L) { tickAt(30, L); }));
}

} // namespace
} // namespace calden06
