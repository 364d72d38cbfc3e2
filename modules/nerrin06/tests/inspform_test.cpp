// The on-line floor map reached through the wizard with a recording instrument, the real map, positioning and
// position controls and a virtual clock: the set-up in order in both units with the computed layout, the DAC test
// and the curve's way to the map, the positions handed over, the colour options, and Save with its cancel, its keys
// and its failure.
#include "frmback_nerrin.h"
#include "inspform_nerrin.h"
#include "nerrin.h"
#include "recordinginstrument.h"
#include "savefixture.h"
#include "unsavedscanchecks.h"
#include "wizard_fixture.h"

#include <datafile.h>
#include <module1.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/quillon/classes.h>
#include <outside/tolvar/classes.h>
#include <outside/tolvar/tolvarctrl.h>
#include <outside/tolvar/tolvarposctrl.h>
#include <outside/mapimaging/testing/mapwindow.h>
#include <registry/key.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <testsupport/filelimit.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

namespace nerrin06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;

// Ends in a backslash, so a file name can be appended as it is.
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin\\");

// Hidden files count too, so a leftover with the hidden attribute would also show. A folder that
// does not exist gives an empty list.
QStringList resultFiles()
{
    return QDir(sys::hostPath(kResults)).entryList(QDir::Files | QDir::Hidden);
}

// Stand-ins for the pages before the map.
class StandInsBeforeTheMap : public tmpl::PageFactory {
public:
    StandInsBeforeTheMap(Module& module, test::PageEvents& events) : tmpl::PageFactory(module), events_(events) {}
    std::unique_ptr<WizardPage> createPage(int16_t step) override
    {
        if (step >= nsSetup && step <= nsSviw)
            return std::make_unique<test::StandInPage>(module(), step, events_);
        return nerrin06::PageFactory(module()).createPage(step);
    }

private:
    test::PageEvents& events_;
};

class FloorMapOnline : public test::WizardTest {
protected:
    static void SetUpTestSuite()
    {
        test::WizardTest::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
    }
    FloorMapOnline()
    {
        thisModule().showWizard = ShowWizard;
        // The lambda holds this fixture's address and its events, so it must not outlive the
        // fixture; the destructor replaces it with one that captures nothing.
        thisModule().makePageFactory = [this](Module& m) { return std::make_unique<StandInsBeforeTheMap>(m, events); };
        probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
        probe->MoveTo(100, 100);
        probe->setAngle(0);
        probe->setNoiseDetected(vb::True);
        // Starting without the folder lets the tests count the result files from zero.
        QDir(sys::hostPath(kResults)).removeRecursively();
    }
    ~FloorMapOnline() override
    {
        // Keys are let go first, since a test that stops early may leave the space bar down for
        // the next one. The wizard is closed while the fixture's page factory is still in place.
        sys::releaseAllKeys();
        closeWizard();
        thisModule().makePageFactory = [](Module& m) { return std::make_unique<nerrin06::PageFactory>(m); };
    }

    // The module's Inspector in the unit, its parameters and the instrument's set, then the walk to the map.
    void open(const char* unit = "mm", std::function<void(tmpl::Inspector&, RecordingInstrument&)> before = {})
    {
        // Written before the Inspector is made and started, so that it finds the unit already
        // there.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        inspector = com::make<nerrin06::Inspector>();
        inspector->setExNotifier(com::objectHandle(&host));
        inspector->setHKMan(hotKeys);
        inspector->Start();
        // The clock is virtual: timed work waits until a test advances it.
        forms::test::advance(100);
        answer(101);
        ASSERT_EQ(back().step(), nsSetup);
        RecordingInstrument& r = instrument();
        r.param(QStringLiteral("Range")).preset(100);
        // Mode 1 with 4 points is a combination that makes the curve available, so Check1 is
        // visible unless a test presets something else.
        r.param(QStringLiteral("DacMode")).preset(1);
        r.param(QStringLiteral("DacPoints")).preset(4);
        // Runs on the set-up page, before the walk, so the map page is built from the changed
        // values. They also override the presets above; an empty function is skipped.
        if (before)
            before(*inspector, r);
        for (int i = 0; i < 3; ++i)
            next();
        ASSERT_EQ(back().step(), nsInsp);
    }
    // Looked up at each call because reopen() replaces the form. It is valid only while the wizard
    // stands on the map page, and a reference kept across reopen() would dangle.
    InspForm& w() { return *qobject_cast<InspForm*>(back().currentForm()); }
    tolvar::TolvarCtrl& map() { return *static_cast<tolvar::TolvarCtrl*>(w().map()); }
    tolvar::TolvarPosCtrl& strip() { return *static_cast<tolvar::TolvarPosCtrl*>(w().strip()); }
    RecordingInstrument& instrument() { return recordingInstrument(); }
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    // The pattern is anchored at both ends, so only the bare calls match. The last entry tells
    // whether the map is scanning now; last() needs at least one entry, which the walk to the map
    // provides with its ResumeScan.
    QStringList scanCalls() { return map().callLog().filter(QRegularExpression(QStringLiteral("^(Pause|Resume)Scan$"))); }
    // One request of the map at the probe's place (the position control measures on).
    QStringList request(float x, float l)
    {
        // The probe is moved and the clock advanced first, so the strip has time to measure the
        // new place. The newCalls() before the signal throws away what was logged until then; the
        // result holds only what this request caused: one AddValues for a place that is taken,
        // nothing for a refused one.
        probe->MoveTo(x, l);
        forms::test::advance(30);
        newCalls();
        emit map().AddValuesRequest();
        return newCalls();
    }
    static QString lang(int id) { return tmpl::LangString(thisModule().context(), id); }
    void hotKey(int16_t k) { hotKeys->Press(k); }
    // The mark goes back to 0 because the next map control starts a log of its own; with the old
    // mark its first calls would be skipped.
    void reopen() { closeWizard(), inspector.reset(), seen = 0; }
    // The save dialog's name box and buttons.
    void whenSave(std::function<void(forms::Form&)> action)
    {
        // Must be called before the step that opens the dialog, as the dialog is modal and the
        // action runs inside that step. The check on edt1152 keeps the action from running on some
        // other form.
        harness.whenModal([action](forms::Form& f) {
            ASSERT_NE(f.controlNamed(QStringLiteral("edt1152")), nullptr) << "not the save dialog";
            action(f);
        });
    }
    static void ok(forms::Form& f) { forms::test::click(*f.controlNamed(QStringLiteral("cmdOK"))); }
    static void cancel(forms::Form& f) { forms::test::click(*f.controlNamed(QStringLiteral("cmdCancel"))); }

    com::ClassRegistration tolvarClass{tolvar::kClasses[0]}, tolvarPosClass{tolvar::kClasses[1]},
        quillonClass{quillon::kClasses[0]};
    // Filled with emplace_back inside a lambda, because a braced list would have to copy the
    // registration.
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    com::Ref<corvex2006::_Probe> probe;
    int seen = 0;
};

TEST_F(FloorMapOnline, TheSetUpInOrderInBothUnitsWithTheComputedLayout)
{
    // The first three values after the unit are set before the walk; the two lists are the calls
    // expected from the map and from the strip, in order.
    struct Case {
        const char* unit;
        float base, range;
        int16_t swivel;
        QStringList map, strip;
    };
    // In mm the whole-number call gets 100 and 300 for 100.5 and 300.5, while SetAScanRange and
    // the strip keep the fraction. In inches the map has a call of its own that takes 4.5 and 12
    // as they are, but the strip still works in mm: 12 x 25.4 = 304.8. The swivel limits 25 and 5
    // reach the strip only with the swivel on; otherwise it gets 0 and 0.
    for (const Case& c :
         {Case{"mm", 300.5f, 100.5f, 0, {"ClearImage", "SetRangeAndBase 100 300", "SetAScanRange 0 100.5 0", "ResumeScan"},
               {"Setup 300.5 50 -50 0 0", "ClearImage"}},
          Case{"in", 12, 4.5f, 1, {"ClearImage", "SetRangeAndBaseInch 4.5 12", "SetAScanRange 0 4.5 0", "ResumeScan"},
               {"Setup 304.8 50 -50 25 5", "ClearImage"}}}) {
        SCOPED_TRACE(c.unit);
        open(c.unit, [&](tmpl::Inspector& in, RecordingInstrument& r) {
            in.Base()->setValue(c.base);
            in.param(u"SviwCheck")->setValue(c.swivel);
            in.param(u"TolvarSwivelLimit")->setValue(int16_t(25));
            in.param(u"TolvarMinSwivelLimit")->setValue(int16_t(5));
            r.param(QStringLiteral("Range")).preset(c.range);
        });
        // Only these calls are compared, so others in between do not matter, but the order among
        // these does.
        QStringList calls = map().callLog().filter(QRegularExpression(QStringLiteral("^(Clear|SetRange|SetAScan|Resume)")));
        EXPECT_EQ(calls, c.map);
        EXPECT_EQ(strip().callLogText().split(u'\n'), c.strip);
        EXPECT_TRUE(w().controlNamed(QStringLiteral("Tolvar1"))->Visible());
        EXPECT_TRUE(w().controlNamed(QStringLiteral("TolvarPos1"))->Visible());
        EXPECT_EQ(bool(w().Veltimer->AngleEnabled()), c.swivel != 0);
        EXPECT_TRUE(w().Veltimer->Measuring());
        EXPECT_EQ(instrument().smallWindows, 1);
        // Leaves no wizard or Inspector behind for the next round, or for the open() after the
        // loop.
        reopen();
    }

    // Opened with the default presets, so Check1 is visible and the layout is measured with it.
    open();
    struct Place {
        const char* name;
        double left, top;
    };
    // The buttons stand in rows 58 apart (310, 368, 426), with cmdExit beside cmdBack. The map and
    // the strip share the left edge 209, right of that column.
    for (const Place& p : {Place{"cmdBack", 5, 426}, Place{"cmdExit", 123, 426}, Place{"btnSave", 5, 368},
                           Place{"btnClear", 5, 310}, Place{"Check1", 5, 229}, Place{"Tolvar1", 209, 3},
                           Place{"TolvarPos1", 209, 433}}) {
        forms::Control& c = *w().controlNamed(QString::fromLatin1(p.name));
        EXPECT_EQ(c.Left(), p.left) << p.name;
        EXPECT_EQ(c.Top(), p.top) << p.name;
    }
    // The three options stand side by side at 5, 70 and 135, just under Check1 at 229.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*w().Option1)(i)->Left(), 5 + 65 * i);
        EXPECT_EQ((*w().Option1)(i)->Top(), 252);
    }
    EXPECT_TRUE(w().Check1->Visible());
    EXPECT_EQ(w().btnSave->Caption(), lang(614));
    EXPECT_EQ((*w().Option1)(0)->Caption(), lang(618));
    EXPECT_EQ(w().Check1->Caption(), lang(433));
}

TEST_F(FloorMapOnline, TheDacCurveIsUsedOnlyWhenTheInstrumentHasOne)
{
    // Each pair breaks one condition: mode 2 and mode 0 fail despite 4 points, and mode 1 fails
    // with a single point.
    for (auto [mode, points] : {std::pair{2.0f, 4.0f}, std::pair{1.0f, 1.0f}, std::pair{0.0f, 4.0f}}) {
        SCOPED_TRACE(mode);
        open("mm", [&, mode = mode, points = points](tmpl::Inspector&, RecordingInstrument& r) {
            r.param(QStringLiteral("DacMode")).preset(mode);
            r.param(QStringLiteral("DacPoints")).preset(points);
        });
        EXPECT_FALSE(w().Check1->Visible());
        // The odd starting values show what the handler touches: valid has to be set to 0, while
        // curve and block must come back as they were.
        int16_t valid = 5, curve = 5;
        std::vector<int16_t> block(400, 9);
        emit map().DacRequest(valid, curve, block);
        EXPECT_EQ(valid, 0);
        EXPECT_EQ(curve, 5);
        EXPECT_EQ(block, std::vector<int16_t>(400, 9));
        reopen();
    }
    open("mm", [](tmpl::Inspector&, RecordingInstrument& r) {
        r.param(QStringLiteral("DacCurve")).preset(3);
        // The curve falls from 1000 to 601 with no value twice, so a shifted or partly copied
        // block cannot pass the comparison.
        r.dac.resize(400);
        for (int i = 0; i < 400; ++i)
            r.dac[size_t(i)] = int16_t(1000 - i);
    });
    EXPECT_TRUE(w().Check1->Visible());
    EXPECT_EQ(w().Check1->Value(), forms::vbUnchecked);
    int16_t valid = 0, curve = 0;
    std::vector<int16_t> block(400, 0);
    emit map().DacRequest(valid, curve, block);
    // -1 is True for a Visual Basic Boolean.
    EXPECT_EQ(valid, -1);
    EXPECT_EQ(curve, 3);
    EXPECT_EQ(block, instrument().dac) << "all 800 bytes";
    // Setting the box is enough: the handler switches the map over, and the focus ends on pctFocus
    // instead of staying on the box.
    w().Check1->setValue(forms::vbChecked);
    EXPECT_TRUE(map().NormalizeToDac());
    EXPECT_TRUE(map().DacAvailable()) << "the map asked again and took the curve";
    EXPECT_EQ(w().ActiveControl()->Name(), QStringLiteral("pctFocus"));
}

TEST_F(FloorMapOnline, PositionsReachTheMapFromTheZeroLineInTheDisplayUnit)
{
    // One row for each way a position is converted: the sign from the microphones' place, the
    // unit, and the angle from the swivel.
    struct Case {
        const char* unit;
        int16_t micPosition, swivel;
        float l; // L from the zero line, as the strip gets it (mm)
        bool taken;
    };
    // The probe 250 mm past the zero line: forwards with the microphones behind, backwards (out of the field)
    // with them on the shell.
    for (const Case& c : {Case{"mm", 0, 0, 250, true}, Case{"mm", 1, 0, -250, false}, Case{"in", 0, 1, 250, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.unit).arg(c.micPosition).toStdString());
        open(c.unit, [&](tmpl::Inspector& in, RecordingInstrument& r) {
            // 19 inches are 482.6 mm, close to the 480 of the other cases, so the field is about
            // the same in both units.
            in.Base()->setValue(c.unit == QLatin1String("mm") ? 480.0f : 19.0f);
            in.param(u"MicPosition")->setValue(c.micPosition);
            in.param(u"SviwCheck")->setValue(c.swivel);
            in.param(u"TolvarSwivelLimit")->setValue(int16_t(30));
            // The zero line is at 1200 and the probe will stand at 1450, hence the 250; with
            // MicPosition 1 the sign turns and the strip gets -250.
            in.SetLZero(1200);
            r.trace.assign(401, 7);
        });
        // The angle is 12 in every case, so the 0 expected without the swivel shows that it is
        // dropped and not merely missing.
        probe->setAngle(12);
        // Emptied here so that the count of GetValues below covers this one request.
        instrument().log.clear();
        const QStringList calls = request(200, 1450);
        // The strip's last log line carries the call's name followed by X, L and the angle, four
        // words in all.
        const QStringList asked = strip().callLogText().split(u'\n').last().split(u' ');
        ASSERT_EQ(asked.size(), 4);
        EXPECT_EQ(asked[0], QStringLiteral("GetProbePosition"));
        EXPECT_NEAR(asked[1].toFloat(), 200, 1) << "X";
        EXPECT_NEAR(asked[2].toFloat(), c.l, 1) << "L";
        EXPECT_EQ(asked[3].toFloat(), c.swivel ? 12 : 0) << "the angle only with the swivel checked";
        // For a refused place the instrument is not even asked for its values.
        EXPECT_EQ(instrument().log.filter(u"GetValues").size(), c.taken ? 1 : 0);
        if (c.taken) {
            ASSERT_EQ(calls.size(), 1) << calls.join(u'\n').toStdString();
            const QStringList f = calls[0].split(u' ');
            ASSERT_EQ(f.size(), 4);
            EXPECT_EQ(f[0], QStringLiteral("AddValues"));
            // In inches X 200 mm arrives as about 7.87 and L 250 mm as about 9.84. The tolerance
            // of 1 mm is divided by the same factor.
            const float factor = inspector->InchFactor();
            EXPECT_NEAR(f[1].toFloat(), 200 / factor, 1 / factor) << "X in the display unit";
            EXPECT_NEAR(f[2].toFloat(), c.l / factor, 1 / factor) << "L in the display unit";
            // Compared as text: the angle passes from the strip to the map without any conversion.
            EXPECT_EQ(f[3], asked[3]);
        } else {
            EXPECT_TRUE(calls.isEmpty()) << calls.join(u'\n').toStdString();
            EXPECT_EQ(strip().Warning(), tolvar::TolvarPosCtrl::kLocationWrong);
        }
        reopen();
    }

    // A fresh map with no samples, and a trace of 401 fives that the short trace at the end is
    // measured against.
    open("mm", [](tmpl::Inspector& in, RecordingInstrument& r) {
        in.Base()->setValue(300.0f);
        in.param(u"MicPosition")->setValue(int16_t(0));
        r.trace.assign(401, 5);
    });

    // The space bar held: the map shows the place only; released, it keeps it.
    sys::setKeyDown(0x20, true);
    // Both requests log one AddValues, held or not; only sampleCount tells a shown place (0) from
    // a kept one (1).
    ASSERT_EQ(request(100, 100).size(), 1);
    EXPECT_FALSE(map().SpaceReleased());
    EXPECT_EQ(map().sampleCount(), 0);
    sys::setKeyDown(0x20, false);
    ASSERT_EQ(request(100, 100).size(), 1);
    EXPECT_TRUE(map().SpaceReleased());
    EXPECT_EQ(map().sampleCount(), 1);

    // A short trace leaves the tail of the previous one in place.
    instrument().trace.assign(100, 9);
    request(120, 100);
    EXPECT_EQ(w().scanValues()(99), 9);
    EXPECT_EQ(w().scanValues()(100), 5);
}

// PaletteOption turns the map's palette into the index of the option button. The loop at the end
// checks the opposite way, from a chosen button to the palette: 0 to 1, 1 to 2, 2 to 0. The two
// have to stay each other's inverse, or the selected button would not match the scale on the map.
TEST_F(FloorMapOnline, TheColourOptionsFollowTheMapsScale)
{
    EXPECT_EQ(PaletteOption(0), 2);
    EXPECT_EQ(PaletteOption(1), 0);
    EXPECT_EQ(PaletteOption(2), 1);
    // A palette with no button gives -1, which is no index of Option1.
    EXPECT_EQ(PaletteOption(7), -1) << "none selected";
    open();
    EXPECT_TRUE((*w().Option1)(2)->Value()) << "the map starts in the pseudo scale";
    for (auto [index, palette] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
        (*w().Option1)(index)->setValue(true);
        EXPECT_EQ(map().Palette(), palette);
        EXPECT_EQ(w().ActiveControl()->Name(), QStringLiteral("pctFocus"));
    }
}

TEST_F(FloorMapOnline, SaveWritesTheFileWithTheFiringLevelAndItsKeysWait)
{
    open("mm", [](tmpl::Inspector& in, RecordingInstrument& r) {
        in.Base()->setValue(300.0f);
        in.param(u"MicPosition")->setValue(int16_t(0));
        r.trace.assign(401, 200);
        // The firing level and entry 35 together give the 42 looked for in the saved file; the map
        // itself must go on holding the plain 12.4.
        r.firingLevel = 2;
        r.prValues[35] = 12.4f;
    });
    // Two different places, so that two samples are kept.
    request(100, 100);
    request(150, 120);
    ASSERT_EQ(map().sampleCount(), 2);

    // Cancelled: the scan goes on, nothing written.
    whenSave([&](forms::Form& f) {
        EXPECT_TRUE(w().saveInProgress());
        EXPECT_EQ(scanCalls().last(), QStringLiteral("PauseScan"));
        hotKey(12);
        hotKey(4);
        cancel(f);
    });
    // click() comes back only after the dialog has closed, so the checks below see the state after
    // the cancel.
    w().btnSave->click();
    EXPECT_EQ(harness.modalPending(), 0u) << "no second dialog";
    EXPECT_TRUE(resultFiles().isEmpty());
    EXPECT_FALSE(w().saveInProgress());
    EXPECT_EQ(scanCalls().last(), QStringLiteral("ResumeScan"));
    EXPECT_EQ(back().step(), nsInsp) << "hot key 4 did nothing";

    whenSave([&](forms::Form& f) { ok(f); });
    // The same save, this time started by its hot key instead of the button.
    hotKey(12);
    const QStringList files = resultFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(lang(612)));
    EXPECT_FLOAT_EQ(map().PulserParam(35), 12.4f) << "the map keeps the instrument's value";
    const QByteArray file = testsupport::readHostFile(sys::hostPath(kResults + files[0]));
    // The map writes its block alone to a scratch file, which gives the bytes to expect at the end
    // of the saved one.
    QString blockPath = QStringLiteral("C:\\Windows\\Temp\\block.tlv");
    ASSERT_TRUE(bool(map().AppendDataToFile(blockPath)));
    const QByteArray block = testsupport::readHostFile(sys::hostPath(blockPath));
    // Something must stand before the parameters as well, so the file has to be longer than the
    // parts counted here.
    ASSERT_GT(file.size(), block.size() + 4 + 204);
    EXPECT_EQ(file.right(block.size()), block);
    // Counted from the end of the file: the map's block, 4 bytes before it, and before those 204
    // bytes of parameters, 51 floats. Entry 35 therefore starts 140 bytes into them.
    const qsizetype tail = file.size() - block.size() - 4 - 204;
    EXPECT_EQ(qFromLittleEndian<float>(file.constData() + tail + 35 * 4), 42.0f) << "12.4 + 30, to even";
    EXPECT_FALSE(w().saveInProgress());
    EXPECT_EQ(w().ActiveControl()->Name(), QStringLiteral("Tolvar1"));

    // A second map control takes the block back.
    class MapWindow : public mapimaging::testing::MapWindow<tolvar::TolvarCtrl, tolvar::_Tolvar> {
    public:
        MapWindow() : mapimaging::testing::MapWindow<tolvar::TolvarCtrl, tolvar::_Tolvar>(tolvar::kTolvarProgId, QStringLiteral("Tolvar1")) {}
    } stored;
    stored.Load();
    ASSERT_TRUE(bool(stored.control->LoadFromFile(blockPath)));
    EXPECT_EQ(stored.control->sampleCount(), 2);
    // Equal reports show that the samples came back with their content, not just in the right
    // number.
    EXPECT_EQ(stored.control->ReportText(), map().ReportText());
    stored.Unload();
}

// The tests run with rights that a read-only folder does not stop, so the first save meets a full disk instead.
TEST_F(FloorMapOnline, AFailedSaveIsToldAndTheNextOneSucceeds)
{
    open();
    request(100, 100);
    // Optional, so that the limit can begin inside the dialog's action and end at a chosen line:
    // it holds from emplace() to reset().
    std::optional<testsupport::SmallFileLimit> full;
    whenSave([&](forms::Form& f) {
        ok(f);
        // Set after the click on OK, so the limit meets the writing that follows the dialog and
        // not the dialog itself.
        full.emplace();
    });
    // Given in advance, because the warning appears inside the click() below and would wait there
    // for an answer.
    harness.boxes().answer(forms::vbOK);
    w().btnSave->click();
    full.reset();
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.contains(kResults)) << "names the file";
    // A failure must leave the window as a finished save does: no save in progress, the scan
    // running and the focus on the map.
    EXPECT_FALSE(w().saveInProgress());
    EXPECT_EQ(scanCalls().last(), QStringLiteral("ResumeScan"));
    EXPECT_EQ(w().ActiveControl()->Name(), QStringLiteral("Tolvar1"));

    // Saved again with the limit lifted and no new samples: the failed attempt must not have lost
    // the map's data.
    whenSave([&](forms::Form& f) { ok(f); });
    w().btnSave->click();
    EXPECT_EQ(harness.boxes().shown().size(), 1u) << "no second warning";
    // The largest file is taken, so the check holds whether or not the failed attempt left
    // something behind.
    qint64 largest = 0;
    for (const QString& f : resultFiles())
        largest = std::max(largest, QFileInfo(sys::hostPath(kResults + f)).size());
    EXPECT_GT(largest, 428) << "a whole file this time";
}

// The operator's save killed at any moment, through the hot key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(FloorMapOnline, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open("mm", [](tmpl::Inspector& in, RecordingInstrument& r) {
        in.Base()->setValue(300.0f);
        in.param(u"MicPosition")->setValue(int16_t(0));
        r.trace.assign(401, 200);
    });
    // X runs from 100 to 298 in steps of 2 while L cycles from 100 to 106, so the places differ
    // and the block grows well beyond that of the other tests.
    for (int i = 0; i < 100; ++i)
        request(100 + 2 * float(i), 100 + float(i % 7));
    // Asks for more than half only; the exact number of places taken does not matter here.
    ASSERT_GT(map().sampleCount(), 50);
    // The save is handed over as a callback, so the helper can start it itself, by the same hot
    // key the operator uses.
    test::expectKilledSavesLeaveAWholeFile<nerrin06::Reader>(
        harness, kResults, [&] { hotKey(12); },
        tmpl::test::pulserVersions(instrument()));
}

// Two ways out of the map: Escape returns to the page before and leaves the wizard running, hot
// key 4 ends the module.
TEST_F(FloorMapOnline, BackLeavesFiringOnAndExitEndsTheModule)
{
    open();
    // Cleared so that only the calls made on leaving are compared.
    instrument().log.clear();
    w().Check1->setValue(forms::vbChecked);
    forms::test::pressKey(w(), forms::vbKeyEscape);
    EXPECT_EQ(back().step(), nsSviw);
    // The argument -1 is True, so the instrument is told to fire, after its window has been
    // hidden.
    EXPECT_EQ(instrument().log.filter(QRegularExpression(QStringLiteral("^(HidePRWindow|Fire)"))),
              QStringList({"HidePRWindow", "Fire -1"}));
    next();
    ASSERT_EQ(back().step(), nsInsp);
    // Called only to move the mark to the end of the log, so that mid(seen, 2) below starts with
    // the exit's own calls.
    newCalls();
    // Taken before the key is pressed, because map() goes through the wizard's current form, which
    // the exit may take away.
    tolvar::TolvarCtrl& onLine = map();
    hotKey(4);
    // Read before the clock moves on, while the map is still there; the scan must be paused first.
    EXPECT_EQ(onLine.callLog().mid(seen, 2), QStringList({"PauseScan", "NormalizeToDac False"}));
    // The host hears of the end only once the clock has advanced, and exactly once.
    forms::test::advance(100);
    EXPECT_EQ(host.ended, 1);
}

// ---- a map that is not saved ----------------------------------------------------

TEST_F(FloorMapOnline, KeepsTheRulesOfAnUnsavedScan)
{
    // The rules themselves are in the shared check; this test only supplies the window's actions
    // as callbacks. They all look up the form, the map and the log afresh, so they stay valid when
    // the check closes the wizard and walks to the map again. A window counts as recording only if
    // no save is in progress and the last scan call was ResumeScan.
    tmpl::test::CheckUnsavedScanRules(tmpl::test::WizardScanWindow{
        .harness = harness,
        .walk =
            [this] {
                open("mm", [](tmpl::Inspector& in, RecordingInstrument&) {
                    // A base of 300 with the microphones behind gives a field in which the strip
                    // accepts the check's places; tickAt fails on one it refuses.
                    in.Base()->setValue(300.0f);
                    in.param(u"MicPosition")->setValue(int16_t(0));
                });
            },
        .closeWizard = [this] { reopen(); },
        .current = [this] { return back().currentForm(); },
        .notifier = [this] { return static_cast<QObject*>(back().notifier().get()); },
        .tickAt = [this](float L) { ASSERT_EQ(request(100, L).size(), 1) << "a place the strip takes"; },
        .controlLog = [this] { return map().callLog(); },
        .recording = [this] { return !w().saveInProgress() && scanCalls().last() == u"ResumeScan"; },
        .pressExit = [this] { hotKey(4); },
        .save = QStringLiteral("btnSave"),
        .clear = QStringLiteral("btnClear"),
    }());
}

} // namespace
} // namespace nerrin06
