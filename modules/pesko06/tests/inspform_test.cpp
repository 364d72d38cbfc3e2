// The on-line TOFD view on the recording instrument, the simulated position
// control and the in-process map, timer and frame stand-ins: what attaching
// sets up, the tick's position, direction and trace, Start and Stop by every
// way in, the keys while recording, and saving a scan through the save
// dialog, with a failed save told and the view usable after it.
#include "inspform_tofd.h"
#include "inspform_tofd_geometry.h"
#include "pesko.h"

#include "monitorfixture.h"
#include "imagingfixture.h"
#include "recordinginstrument.h"
#include "savefixture.h"
#include "unsavedscanchecks.h"

#include <datafile.h>
#include <inspparam.h>

#include <outside/orwen/classes.h>
#include <outside/orwen/timerctrl.h>
#include <outside/quillon/classes.h>
#include <outside/quillon/framectrl.h>
#include <outside/tofd/classes.h>
#include <outside/tofd/tofdctrl.h>

#include <com/dispatch.h>
#include <forms/screen.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QRegularExpression>
#include <QtEndian>

namespace pesko06 {
namespace {

using tmpl::test::linesStarting;

// The closing backslash lets a file name be appended directly.
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\");

// Hidden files count as well, so the tests can show by one listing that no temporary file was left
// beside the scan.
QStringList resultFiles()
{
    return QDir(sys::hostPath(kResults)).entryList(QDir::Files | QDir::Hidden);
}

QByteArray resultBytes(const QString& name)
{
    return testsupport::readHostFile(sys::hostPath(kResults + name));
}

class TofdOnLine : public tmpl::test::MonitorFixture {
protected:
    TofdOnLine()
    {
        // Saved scans are numbered from what the tests find as 000001 in an empty folder, so
        // results of an earlier test must be gone.
        QDir(sys::hostPath(kResults)).removeRecursively();
        start<Inspector>();
        prepare();
    }

    // The values a fresh Inspector gets before the view opens.
    void prepare()
    {
        set(u"Base1", 80.0f);
        set(u"Base2", 60.0f);
        set(u"RegionLength", 30.0f);
        set(u"Avg", 0.0f);
        // Expected positions count from these zeros: l = 110 is 100 along the weld, and x = 110 is
        // 105 across it.
        tofd().SetXZero(5);
        inspector->SetCoordZero(10);
    }
    // A new Inspector in the unit given, the view closed first (it keeps the old one).
    void restart(const char* unit)
    {
        if (form.isLoaded())
            form.Unload();
        start<Inspector>(unit);
        prepare();
    }
    // The cast holds because the constructor and restart both start this module's own Inspector.
    Inspector& tofd() { return static_cast<Inspector&>(*inspector); }
    void set(QStringView name, const vb::Variant& v) { inspector->param(name)->setValue(v); }

    // The view opened as the wizard opens its last step, the instrument
    // handed over after the notifier.
    void openView()
    {
        page = &form;
        form.Load();
        form.m_appNotifier = notifier;
        form.m_dravik = instrument;
        // Attaching already sends settings to the instrument, so the notifier and the instrument
        // have to be in place before it.
        form.AttachInspector(*inspector);
        form.Show();
        forms::DoEvents();
    }
    void reopenView()
    {
        if (form.isLoaded())
            form.Unload();
        // Cleared after the unload, because closing the view writes to the log too. Without it an
        // "Averaging = 1" from an earlier opening could satisfy a later check.
        instrument->log.clear();
        openView();
    }

    // The form holds its controls through automation references; this and the next two reach the
    // concrete class behind them. That works because the fixture registers the in-process classes
    // for the controls.
    tofd::TofdCtrl& map() { return *qobject_cast<tofd::TofdCtrl*>(com::qobjectOf(form.Tofd1.get())); }
    orwen::TimerCtrl& timer() { return *qobject_cast<orwen::TimerCtrl*>(com::qobjectOf(form.Timer1.get())); }
    quillon::FrameCtrl& frame() { return *qobject_cast<quillon::FrameCtrl*>(com::qobjectOf(form.Quillon1.get())); }
    // Counts the scan the map holds now, so it falls back to 0 when a new scan starts.
    size_t traces() { return map().scan().traces.size(); }
    bool enabled(const char* name)
    {
        return form.controlNamed(QString::fromLatin1(name))->Enabled();
    }
    bool shown(const char* name) { return form.controlNamed(QString::fromLatin1(name))->Visible(); }
    // Enter or Escape with the focus on the named button ("" where it is).
    void enterOn(const char* name)
    {
        // Command2 is the button behind Enter, and what it does depends on the focus: with
        // cmdStart focused it starts, with CmdStop focused it stops.
        form.controlNamed(QString::fromLatin1(name))->TrySetFocus();
        press("Command2");
    }
    // One tick with the probe at (x, l); the trace it added.
    tofd::Trace tickAt(float x, float l)
    {
        probe->MoveTo(x, l);
        const size_t before = traces();
        // The handler is called directly, so one trace is made at a known place without waiting
        // for the timer. The count check makes sure the trace returned is the new one.
        form.Timer1_Tick();
        EXPECT_EQ(traces(), before + 1);
        return map().scan().traces.back();
    }

    // The save dialog's name box and buttons.
    struct SaveDialog {
        // The dialog is only borrowed, so this object is of use just while the modal form is up,
        // inside the action given to whenSave.
        forms::Form& form;
        forms::TextBox& nameBox() { return *qobject_cast<forms::TextBox*>(form.controlNamed(QStringLiteral("edt1152"))); }
        QString folder() { return qobject_cast<forms::Label*>(form.controlNamed(QStringLiteral("lblFolder")))->Caption(); }
        void ok() { forms::test::click(*form.controlNamed(QStringLiteral("cmdOK"))); }
        void cancel() { forms::test::click(*form.controlNamed(QStringLiteral("cmdCancel"))); }
    };
    void whenSave(std::function<void(SaveDialog&)> action)
    {
        // Queue this before the step that opens the dialog, since that step does not return until
        // the dialog closes. The action is copied into the handler because it runs later. A
        // modalPending of 0 afterwards proves that the dialog did appear.
        harness.whenModal([action](forms::Form& f) {
            ASSERT_NE(f.controlNamed(QStringLiteral("edt1152")), nullptr) << "not the save dialog";
            SaveDialog d{f};
            action(d);
        });
    }
    // A short recording: Start, three ticks, Stop.
    void record()
    {
        // Three traces at l = 20, 30 and 40 with x on its zero give positions 10, 20 and 30 along
        // the weld, all with direction 0.
        instrument->averaged = {7, 8, 9};
        press("cmdStart");
        for (float l : {20.0f, 30.0f, 40.0f})
            tickAt(5, l);
        press("CmdStop");
    }

    // Declared before the form, so the classes are registered when it creates its controls and
    // stay registered until it is gone.
    com::ClassRegistration tofdClass{tofd::kClasses[0]}, orwenClass{orwen::kClasses[0]},
        quillonClass{quillon::kClasses[0]};
    com::Ref<tmpl::test::RecordingInstrument> instrument = com::make<tmpl::test::RecordingInstrument>();
    InspForm form;
};

// ---- attaching ----------------------------------------------------------------------

TEST_F(TofdOnLine, AttachSetsUpTheMapTheInstrumentAndThePositionControl)
{
    // The values are preset before the view opens, because attaching reads them once to set up the
    // map.
    inspector->param(u"Coloring")->setValue(QStringLiteral("Thermal"));
    instrument->param(QStringLiteral("DisplayDelay")).preset(3);
    instrument->param(QStringLiteral("Range")).preset(50);
    instrument->param(QStringLiteral("ProbeDelay")).preset(1.5f);
    instrument->trace.assign(400, 0);
    openView();

    EXPECT_EQ(map().callLog().first(), QStringLiteral("WorkMode 1"));
    // Of these values 60 is Base2, 3 the DisplayDelay, 50 the Range, 400 the number of points in
    // the instrument's trace, 1.5 the ProbeDelay and 30 the RegionLength.
    EXPECT_EQ(linesStarting(map().callLog(), QStringLiteral("SetupScan")),
              QStringList{QStringLiteral("SetupScan 0 60 3 50 400 1.5 3250 30")});
    EXPECT_EQ(map().Palette(), tofd::Thermal);
    EXPECT_FALSE(timer().Enabled());
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - form.Width()) / 2);
    EXPECT_EQ(form.Width(), 640 * forms::Screen.TwipsPerPixelX());

    const QStringList log = instrument->log;
    const qsizetype tofdMode = log.indexOf(QStringLiteral("AScanTOFDMode = -1"));
    ASSERT_GE(tofdMode, 0) << log.join(u' ').toStdString();
    // A missing entry has index -1, so this comparison fails both for a window shown too early and
    // for one not shown.
    EXPECT_GT(log.indexOf(QRegularExpression(QStringLiteral("ShowSmallWindow .*"))), tofdMode);
    EXPECT_TRUE(log.contains(QStringLiteral("Averaging = 1")));
    // The trace is asked for with room for 1600 points though it has 400; the number that comes
    // back is what the map is set up with.
    EXPECT_TRUE(log.contains(QStringLiteral("GetValues 1600")));

    // The position control gets Base1, 80, while the map above got Base2, 60. Different values in
    // the two make a mix-up visible.
    EXPECT_EQ(form.Veltimer->Base(), 80.0f);
    EXPECT_FALSE(bool(form.Veltimer->AngleEnabled()));
    EXPECT_FALSE(bool(form.Veltimer->NoiseCheck()));
    EXPECT_FALSE(form.Veltimer->CallLog().contains(QStringLiteral("StartMeasure"))) << "only Start measures";

    EXPECT_FALSE(shown("CmdStop"));
    EXPECT_TRUE(shown("cmdStart"));
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("cmdStart"));
    // The frame is the 640 × 480 window without a rectangle of 206 × 185 in its upper left corner,
    // hence six corners and not four.
    EXPECT_EQ(frame().frame(), QPolygon({QPoint(0, 185), QPoint(206, 185), QPoint(206, 0), QPoint(640, 0),
                                         QPoint(640, 480), QPoint(0, 480)}));
}

TEST_F(TofdOnLine, AveragingRegionLengthAndThePointCount)
{
    // Avg is an exponent: 0 to 3 give 1, 2, 4 and 8 averaged shots. Values outside that range,
    // here 4 and -1, fall back to 1.
    struct {
        float avg;
        int16_t averaging;
    } averages[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 1}, {-1, 1}};
    for (const auto& a : averages) {
        set(u"Avg", a.avg);
        reopenView();
        EXPECT_TRUE(instrument->log.contains(QStringLiteral("Averaging = %1").arg(a.averaging))) << a.avg;
    }

    // The map's region length is a whole number, halves to even.
    restart("in");
    // The three lengths tell the ways of rounding apart: rounding halves up would turn 4.5 into 5,
    // and cutting off would turn 5.5 into 5.
    for (auto [length, whole] : {std::pair{4.5f, 4}, std::pair{5.5f, 6}, std::pair{5.4f, 5}}) {
        set(u"RegionLength", length);
        reopenView();
        const std::vector<vb::Variant> args = form.setupScanArguments();
        // An assertion and not an expectation, because the lines below index up to the eighth
        // argument.
        ASSERT_EQ(args.size(), 8u);
        EXPECT_EQ(vb::CLng(args[0]), tofd::Inches);
        EXPECT_EQ(vb::CInt(args[7]), whole) << length;
    }

    // A count beyond the trace buffer is the buffer's.
    instrument->traceCount = 2000;
    // The instrument now reports 2000 points, more than the 1600 the buffer holds, so the view has
    // to limit the count to stay inside it.
    reopenView();
    EXPECT_EQ(form.pointCount(), 1600);
}

// ---- the tick -------------------------------------------------------------------------

TEST(TofdTraceAt, PositionAndDirectionFromTheZeros)
{
    struct Case {
        float x, l;
        float inchFactor;
        int16_t alongWeld;
        float position, direction;
    };
    // With zeros 5 and 10, x = 15 and l = 110 lie 10 and 100 away. Along the weld that is position
    // 100 and direction 0, as exactly 10 is still inside the limit, and x = 15.1 tips it to 1.
    // Across the weld, for -1 and also for 0, the axes change places. In inches 10.5 / 25.4 is
    // about 0.41 and beyond the limit of 10 / 25.4. A factor of 0 gives zeros and no division.
    const Case cases[] = {
        {15, 110, 1, 1, 100, 0},    {15.1f, 110, 1, 1, 100, 1},  {-5.1f, 110, 1, 1, 100, -1},
        {15, 110, 1, -1, 10, 1},    {15, 19.9f, 1, -1, 10, 0},   {15, -0.1f, 1, 0, 10, -1},
        {5 + 9.9f, 10 + 254, 25.4f, 1, 10, 0}, {5 + 10.5f, 10, 25.4f, 1, 0, 1}, {5 - 10.5f, 10, 25.4f, 1, 0, -1},
        {15, 110, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const TofdTrace t = TraceAt(c.x, c.l, 5, 10, c.inchFactor, c.alongWeld);
        // The position comes from single arithmetic, so it is compared with a tolerance; the
        // direction is a plain -1, 0 or 1 and must match exactly.
        EXPECT_NEAR(t.position, c.position, 1e-4) << c.x << " " << c.l << " " << c.inchFactor << " " << c.alongWeld;
        EXPECT_EQ(t.direction, c.direction) << c.x << " " << c.l << " " << c.inchFactor << " " << c.alongWeld;
    }
}

TEST_F(TofdOnLine, TheTickTakesTheProbesPlaceAndTheAveragedTrace)
{
    // The length of this trace fixes the point count at 400 when the view opens, and the traces
    // below have that many samples.
    instrument->trace.assign(400, 0);
    openView();
    press("cmdStart");
    struct {
        float x, l;
        int16_t alongWeld;
        float position;
        int16_t direction;
    } cases[] = {{15, 110, 1, 100, 0}, {15.1f, 110, 1, 100, 1}, {-5.1f, 110, 1, 100, -1}, {15, 110, -1, 10, 1},
                 {110, 10, -1, 105, 0}};
    // AlongWeld changes while the recording runs, so the tick has to read it afresh and not keep
    // the value from Start.
    for (const auto& c : cases) {
        set(u"AlongWeld", c.alongWeld);
        const tofd::Trace t = tickAt(c.x, c.l);
        EXPECT_FLOAT_EQ(t.position, c.position) << c.x << " " << c.l << " " << c.alongWeld;
        EXPECT_EQ(t.direction, c.direction) << c.x << " " << c.l << " " << c.alongWeld;
    }

    // These nines fill the whole buffer, so that the shorter answers after them would show any
    // sample left over from this tick.
    instrument->averaged.assign(400, 9);
    EXPECT_EQ(tickAt(15, 110).samples, std::vector<int16_t>(400, 9));
    // The request names the buffer's 1600 places, but the trace passed to the map has just the 400
    // points it was set up for.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("GetAveragedAScan")).last(),
              QStringLiteral("GetAveragedAScan 1600"));
    instrument->averaged = {4, 5};
    std::vector<int16_t> shorter(400, 0);
    shorter[0] = 4;
    shorter[1] = 5;
    EXPECT_EQ(tickAt(15, 110).samples, shorter) << "the rest of the buffer cleared";
    // An instrument that answers with nothing still adds a trace, made of zeros, so the positions
    // have no gap.
    instrument->averaged.clear();
    EXPECT_EQ(tickAt(15, 110).samples, std::vector<int16_t>(400, 0));
}

TEST_F(TofdOnLine, InchesDivideByTheInchFactor)
{
    restart("in");
    openView();
    press("cmdStart");
    // 254 mm from the zero are 10 in, and 10.1 mm sideways are about 0.398 in against a limit of
    // about 0.394.
    const tofd::Trace along = tickAt(5 + 10.1f, 10 + 254);
    EXPECT_NEAR(along.position, 10, 1e-4);
    EXPECT_EQ(along.direction, 1) << "10.1 mm is beyond 10/25.4 in";
    // 9.9 mm are about 0.390 in, just inside the same limit, so the direction stays 0.
    EXPECT_EQ(tickAt(5 - 9.9f, 10).direction, 0);
}

TEST_F(TofdOnLine, OneTraceATickWhileRecordingAndNoneAfterStop)
{
    openView();
    // Time passes before Start as well, which shows that the opened view alone records nothing.
    forms::test::advance(400);
    EXPECT_EQ(traces(), 0u);
    press("cmdStart");
    EXPECT_TRUE(timer().Enabled());
    forms::test::advance(400);
    // Ten traces in 400 mean one tick for each 40 of the clock.
    EXPECT_EQ(traces(), 10u);
    EXPECT_EQ(linesStarting(map().callLog(), QStringLiteral("AddAScan")).size(), 10);
    press("CmdStop");
    EXPECT_FALSE(timer().Enabled());
    forms::test::advance(400);
    EXPECT_EQ(traces(), 10u);
}

// ---- states and keys ----------------------------------------------------------------------

TEST_F(TofdOnLine, StartAndStopByButtonEnterAndKeys)
{
    openView();
    // Being in one state means that the form, the map and the timer agree and that the buttons
    // match, so the check takes them together after each way in or out.
    auto recordingNow = [&](bool on) {
        EXPECT_EQ(form.recording(), on);
        EXPECT_EQ(form.busy(), on);
        EXPECT_EQ(map().scanning(), on);
        EXPECT_EQ(timer().Enabled(), on);
        for (const char* name : {"cmdSave", "cmdBack", "cmdExit"})
            EXPECT_EQ(enabled(name), !on) << name;
        EXPECT_EQ(shown("CmdStop"), on);
        EXPECT_EQ(shown("cmdStart"), !on);
    };
    press("cmdStart");
    recordingNow(true);
    EXPECT_TRUE(form.Veltimer->CallLog().contains(QStringLiteral("StartMeasure")));
    // The first set-up came from opening the view. The second makes Start take over settings
    // changed in between.
    EXPECT_EQ(linesStarting(map().callLog(), QStringLiteral("SetupScan")).size(), 2) << "set up again at Start";
    press("CmdStop");
    recordingNow(false);
    EXPECT_EQ(form.Veltimer->CallLog().last(), QStringLiteral("StopMeasure"));

    enterOn("cmdStart");
    recordingNow(true);
    hotKey(tmpl::hkNext); // no second start
    hotKey(12);           // no save while recording
    hotKey(tmpl::hkExit);
    recordingNow(true);
    // The Start key pressed during the recording would have made this 3.
    EXPECT_EQ(linesStarting(map().callLog(), QStringLiteral("StartScan")).size(), 2) << "button, Enter";
    EXPECT_TRUE(steps.empty());
    enterOn("CmdStop");
    recordingNow(false);

    // The same key that was ignored during the recording starts one now that the view is ready.
    hotKey(tmpl::hkNext);
    recordingNow(true);
    press("Command1"); // Escape stops a recording
    recordingNow(false);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(form.isLoaded());
}

TEST_F(TofdOnLine, EscapeWhenReadyGoesBackAndExitLeaves)
{
    openView();
    // Cleared so that the entries looked for below come from leaving and not from opening the
    // view.
    instrument->log.clear();
    press("Command1");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, QStringLiteral("Back"));
    // Going back has to undo what attaching switched on: the TOFD mode was set to -1 when the view
    // opened.
    EXPECT_TRUE(instrument->log.contains(QStringLiteral("AScanTOFDMode = 0")));
    EXPECT_FALSE(linesStarting(instrument->log, QStringLiteral("Fire")).isEmpty());
    EXPECT_FALSE(linesStarting(instrument->log, QStringLiteral("HidePRWindow")).isEmpty());

    openView();
    hotKey(tmpl::hkExit);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].what, QStringLiteral("Exit"));
    EXPECT_FALSE(sim().moduleBoard().coordinateEnabled());
    EXPECT_FALSE(form.isLoaded());
    // Neither opening in this test started a scan, so one StartScan in the log would have to come
    // from this key, heard by a closed view.
    hotKey(tmpl::hkNext); // no longer heard
    EXPECT_EQ(linesStarting(map().callLog(), QStringLiteral("StartScan")).size(), 0);
}

// ---- saving -----------------------------------------------------------------------------

TEST_F(TofdOnLine, NothingRecordedIsToldAndNoDialogShows)
{
    openView();
    // The answer is queued before the key, because the box is modal and the key does not return
    // until it is answered.
    harness.boxes().answer(forms::vbOK);
    hotKey(12);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const forms::MessageBoxRequest& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.prompt, tmpl::LangString(tmpl::thisModule().context(), 746));
    // If the language text were missing, both sides of the comparison above could be empty and
    // still agree.
    EXPECT_FALSE(box.prompt.isEmpty());
    EXPECT_EQ(box.title, QStringLiteral("Sorvik 2005"));
    // The mask keeps the icon bits of the message box flags and leaves out the buttons.
    EXPECT_EQ(box.flags & 0xF0, forms::vbExclamation);
    EXPECT_TRUE(resultFiles().isEmpty());
    EXPECT_FALSE(form.busy());
}

TEST_F(TofdOnLine, AScanIsSavedAsATofdDataFile)
{
    openView();
    record();
    instrument->firingLevel = 2;
    // A value that ends on a half, once 30 is added, shows the rounding in the saved file: 31.5
    // becomes 32.
    instrument->prValues[35] = 1.5f;
    whenSave([&](SaveDialog& d) {
        // The view counts as busy from the key press until the dialog is done, and that state is
        // what drops the second save key below.
        EXPECT_TRUE(form.busy());
        EXPECT_EQ(d.nameBox().Text(), tmpl::LangString(tmpl::thisModule().context(), 682) + QStringLiteral("000001.t06"));
        hotKey(12); // dropped: no second dialog
        d.ok();
    });
    hotKey(12);
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_TRUE(harness.boxes().shown().empty());

    const QStringList files = resultFiles();
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString() << " (no temporary file beside it)";
    EXPECT_TRUE(files[0].endsWith(u".t06"));
    const QByteArray file = resultBytes(files[0]);
    ASSERT_GT(file.size(), tmpl::kHeadSize);
    const int32_t length = qFromLittleEndian<int32_t>(file.constData() + 4);
    EXPECT_EQ(length, int32_t(file.size()));
    // The file's length is mixed into this word by exclusive or. Taking it out leaves the version
    // 2 in the lower half and the application 13 in the upper.
    const int32_t word = qFromLittleEndian<int32_t>(file.constData() + 16) ^ length;
    EXPECT_EQ(int16_t(word & 0xFFFF), 2);
    EXPECT_EQ(word >> 16, 13);

    const QByteArray block = tofd::fileBytes(map().scan());
    ASSERT_EQ(map().scan().traces.size(), 3u);
    // Makes sure that the offsets counted back from the end below stay inside the file.
    ASSERT_GT(file.size(), block.size() + 4 + 204);
    EXPECT_EQ(file.right(block.size()), block);
    // Counted from the end, since the texts in front have no fixed length: the scan, before it its
    // 4-byte count, and before that the 204 bytes of values, with number 35 at 35 × 4 = 140 bytes
    // into them.
    const qsizetype lengthAt = file.size() - block.size() - 4;
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + lengthAt), int32_t(block.size()));
    EXPECT_EQ(qFromLittleEndian<float>(file.constData() + lengthAt - 204 + 35 * 4), 32.0f) << "1.5 + 30, to even";

    EXPECT_FALSE(form.busy());
    EXPECT_FALSE(timer().Enabled());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    // After a save the focus goes to the map and not back to the button or to Start.
    EXPECT_EQ(form.ActiveControl()->Name(), QStringLiteral("Tofd1"));
}

TEST_F(TofdOnLine, CancelWritesNothing)
{
    openView();
    record();
    whenSave([](SaveDialog& d) { d.cancel(); });
    press("cmdSave");
    EXPECT_TRUE(resultFiles().isEmpty());
    EXPECT_FALSE(form.busy());
    // The second round proves that a cancelled dialog ends the busy state; otherwise the key would
    // be dropped and the queued action would stay pending.
    whenSave([](SaveDialog& d) { d.cancel(); });
    hotKey(12);
    EXPECT_EQ(harness.modalPending(), 0u) << "the key works again";
}

// The operator's save killed at any moment, through Save, the dialog with a
// typed name and the replaced file: the scan of that name is the old one or a
// new one, and the next save leaves no other file in the folder.
TEST_F(TofdOnLine, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    // Traces of the whole 1600 points: the file replaced is one the system
    // frees off the window's thread.
    instrument->trace.assign(1600, 0);
    openView();
    // An assertion, because with a shorter trace the file would be too small for what the test is
    // about.
    ASSERT_EQ(form.pointCount(), 1600);
    instrument->averaged.assign(1600, 300);
    press("cmdStart");
    // 200 steps of 0.1 from l = 20 cover positions 10 to about 29.9, inside the region length of
    // 30.
    for (int i = 0; i < 200; ++i)
        tickAt(5, 20 + 0.1f * float(i));
    press("CmdStop");
    // The helper gets the action that saves and the Reader that has to accept what is left under
    // the name afterwards.
    tmpl::test::expectKilledSavesLeaveAWholeFile<Reader>(
        harness, kResults, [&] { press("cmdSave"); },
        tmpl::test::pulserVersions(*instrument));
}

class TofdOnLineSave : public TofdOnLine, protected tmpl::test::SavedScans {
protected:
    TofdOnLineSave() : SavedScans(kResults) {}
};

// The disk full before the head goes out, and once the head is written while
// the map appends its scan: "Disk full" told either way.
TEST_F(TofdOnLineSave, AFailedSaveIsToldKeepsTheOldFileAndTheNextSaveWorks)
{
    const QString name = QStringLiteral("TF000009.t06");
    // With no room even the head fails. With 500 bytes the head of 436 fits and 64 are left, so
    // the failure falls into the map's part of the file.
    for (const int64_t room : {int64_t(0), int64_t(500)}) { // the data file's head is 436 bytes
        ASSERT_NO_FATAL_FAILURE(saveOverTheOldFileOntoAFullDisk(
            harness, name,
            [&] {
                // The view is opened and recorded once. In the second round it is still open with
                // its scan, which also shows that a failed save leaves both usable.
                if (!form.isLoaded()) {
                    openView();
                    record();
                }
            },
            [&] { hotKey(12); }, QStringLiteral("Sorvik 2005"), room))
            << room;
        EXPECT_EQ(resultFiles(), QStringList{name}) << "no temporary file left";
        EXPECT_FALSE(form.busy());
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    }

    whenSave([&](SaveDialog& d) {
        d.nameBox().setText(name);
        d.ok();
    });
    // Saving under the name of the existing file asks before replacing it; this is the Yes to that
    // question.
    harness.boxes().answer(forms::vbYes);
    hotKey(12);
    EXPECT_EQ(harness.modalPending(), 0u);
    // The end of the file equals the map's scan, so the old content was replaced and the scan
    // survived both failures.
    EXPECT_TRUE(resultBytes(name).endsWith(tofd::fileBytes(map().scan())));
    EXPECT_EQ(resultFiles(), QStringList{name});
}

TEST_F(TofdOnLine, UnloadStopsMeasuringAndSwitchesTheCoordinateOff)
{
    openView();
    EXPECT_TRUE(sim().moduleBoard().coordinateEnabled());
    press("cmdStart");
    // Unloaded in the middle of a recording, without Stop, so the form itself has to end the
    // measuring.
    form.Unload();
    EXPECT_FALSE(sim().moduleBoard().coordinateEnabled());
    EXPECT_FALSE(sounding());
    hotKey(tmpl::hkNext); // no longer heard
    EXPECT_TRUE(steps.empty());
}

// ---- a scan that is not saved ----------------------------------------------------

// A recorded scan is asked for before Exit, Back, a new scan's Start or the
// window manager's close drop it; No keeps it, Yes lets it go; a saved scan
// goes without a question.
TEST_F(TofdOnLineSave, AnUnsavedScanIsAskedForBeforeItGoes)
{
    // A counter of its own that hides the fixture's list of steps; Exit and Back both add to it,
    // through the notifier's signals.
    int steps = 0;
    // The connections hang on this object. It is declared after the counter and so is destroyed
    // first, which cuts them before the captured number goes away.
    QObject counter;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::ExitApp, &counter, [&] { ++steps; });
    QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, &counter, [&] { ++steps; });
    auto& boxes = harness.boxes();
    struct Action {
        const char* name;
        std::function<void()> run;
        std::function<bool()> went;
    };
    int stepsBefore = 0;
    // An action counts as done when its effect is seen: one more step for Exit, Back and the
    // close, and an emptied map for Start. The checks read stepsBefore by reference, so it has to
    // be set again just before each action runs.
    const std::vector<Action> actions{
        {"Exit", [&] { TofdOnLine::press("cmdExit"); }, [&] { return steps == stepsBefore + 1; }},
        {"Back", [&] { form.Command1_Click(); }, [&] { return steps == stepsBefore + 1; }},
        {"Start", [&] { TofdOnLine::press("cmdStart"); }, [&] { return traces() == 0; }},
        {"the window manager's close", [&] { tmpl::test::unsavedscan_detail::closeByWindowManager(form); },
         [&] { return steps == stepsBefore + 1; }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        reopenView();
        record();
        stepsBefore = steps;
        // The list of boxes grows over the rounds, so the check is for one more than before and
        // not for a fixed number.
        const size_t asked = boxes.shown().size();
        boxes.answer(forms::vbNo);
        a.run();
        ASSERT_EQ(boxes.shown().size(), asked + 1);
        EXPECT_EQ(boxes.shown().back().prompt, tmpl::DiscardQuestion());
        EXPECT_FALSE(a.went());
        // After No the scan must still have the three traces from record, whichever action was
        // tried.
        EXPECT_EQ(traces(), 3u) << "the scan as it was";
        // The same action runs again on the same scan, now with Yes, so the answer alone makes the
        // difference.
        boxes.answer(forms::vbYes);
        a.run();
        EXPECT_TRUE(a.went());
    }

    reopenView();
    record();
    // The suggested name is accepted. After this save the scan counts as kept, and Exit should go
    // through without adding a box.
    whenSave([](SaveDialog& d) { d.ok(); });
    hotKey(12);
    stepsBefore = steps;
    const size_t asked = boxes.shown().size();
    TofdOnLine::press("cmdExit");
    EXPECT_EQ(boxes.shown().size(), asked) << "a saved scan goes without a question";
    EXPECT_EQ(steps, stepsBefore + 1);
}

} // namespace
} // namespace pesko06
