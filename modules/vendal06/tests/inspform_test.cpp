// The two on-line map windows (pulse echo, attenuation) reached through the
// wizard with a recording instrument, the real map and position controls:
// their set-up with the colouring by the on-line scale's mode and the legend,
// their answers to the map's requests, the read-outs, the tick, save and zoom
// with their busy rules.
#include "frmback_vendal.h"
#include "frmselvane.h"
#include "inspform_vendal.h"
#include "pagefactory_vendal.h"
#include "recordinginstrument.h"
#include "savefixture.h"
#include "vendal.h"
#include "unsavedscanchecks.h"
#include "zoomchecks.h"
#include "wizard_fixture.h"

#include <module1.h>

#include <outside/tarrant/classes.h>
#include <outside/tarrant/tarrantctrl.h>
#include <outside/selvane/classes.h>
#include <outside/selvane/selvanectrl.h>

#include <com/dispatch.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <registry/key.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <testsupport/filelimit.h>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <unistd.h>

namespace vendal06 {
namespace {

using namespace tmpl;
using tmpl::test::RecordingInstrument;

class PulseEchoMap : public tmpl::test::WizardTest {
protected:
    // This static function hides the one of the base class, so the base's set-up has to be called
    // explicitly. The libraries registered here provide the probe and the colour scale that the
    // tests use.
    static void SetUpTestSuite()
    {
        tmpl::test::WizardTest::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")), com::S_OK);
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Lornet.so")), com::S_OK);
    }
    PulseEchoMap()
    {
        thisModule().showWizard = ShowWizard;
        // The module's pages with stand-ins from the probe page to the location monitor.
        thisModule().makePageFactory = [this](Module& m) {
            return std::make_unique<tmpl::test::ModulePagesAndStandIns<vendal06::PageFactory>>(m, events, vsLocation);
        };
        registrations.emplace_back(tarrant::kClasses[0]);
        registrations.emplace_back(selvane::kClasses[0]);
    }
    ~PulseEchoMap() override
    {
        // Keys held down by a test would otherwise still count as pressed in the next one.
        sys::releaseAllKeys();
        // The replaced factory captures this fixture, so it must not stay in the module after the
        // fixture is gone.
        thisModule().makePageFactory = MakePageFactory;
    }

    // The module's parameters, the on-line scale's mode, then the walk to the map window.
    void open(const char* unit = "mm", std::initializer_list<std::pair<const char*, vb::Variant>> values = {},
              int32_t colorMode = 0, int16_t method = 1)
    {
        // The unit goes into the registry before start(), the parameters are set on the inspector
        // after it, and the colour mode has to wait until the wizard's controller exists.
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        start();
        // Selects the road through the wizard: 1 ends at the pulse-echo map (vsInsp), 2 at the
        // attenuation map (vsSelvane).
        inspector->InspMethod()->setValue(method);
        for (const auto& [name, v] : values)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        next();
        next();
        // These values come back in the request tests: gate start 5, gate width 10 and so gate end
        // 5 + 10 = 15, velocity 5920 and range 100.
        preset("ASwitch", 1);
        preset("AWidth", 10);
        preset("AStart", 5);
        preset("USVelocity", 5920);
        preset("Range", 100);
        answer(101);
        // The attenuation road has one page less here: three steps for method 1, two for method 2.
        for (int i = method == 1 ? 0 : 1; i < 3; ++i)
            next();
        // Must come before the last step, since the map window colours its map from the scale
        // while it is being set up.
        controller().Lornet1->setColorMode(colorMode);
        next();
        ASSERT_EQ(back().step(), method == 1 ? vsInsp : vsSelvane);
    }
    // Usable only while the pulse-echo map is the current page, as the result of the cast is
    // dereferenced directly. The same holds for map(), which goes through it.
    InspForm& w() { return *qobject_cast<InspForm*>(back().currentForm()); }
    tarrant::TarrantCtrl& map() { return *static_cast<tarrant::TarrantCtrl*>(w().map()); }
    vendal06::frmBack& controller() { return *qobject_cast<vendal06::frmBack*>(runningWizard()); }
    RecordingInstrument& instrument() { return recordingInstrument(); }
    void preset(const char* name, float v) { instrument().param(QString::fromLatin1(name)).preset(v); }
    // Returns the log entries added since the previous call and moves the mark. Tests also call it
    // and drop the result, to leave the set-up or an earlier step out of the next comparison.
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    static QString lang(int id) { return tmpl::LangString(thisModule().context(), id); }
    // The numbers used in these tests: 2 clears the image, 3 zooms, 4 exits, 5 turns the top view,
    // 6 toggles the section view, 7 the small view and 12 saves.
    void hotKey(int16_t k) { hotKeys->Press(k); }
    // Opens nothing itself but clears the way for the next open(): the wizard closes while the
    // inspector still exists, and the log mark returns to 0 because a new map window has a new
    // log.
    void reopen() { closeWizard(), inspector.reset(), seen = 0; }

    // The map window of the method (1 pulse-echo, 2 attenuation) as the
    // unsaved-scan checks drive it, each scenario on a wizard of its own.
    tmpl::test::ScanWindow scanWindow(int16_t method, std::function<QStringList(QObject*)> mapCalls)
    {
        // The aggregate gathers the callbacks and is then called, which yields the ScanWindow. The
        // callbacks look up the current window when they run, because each scenario closes the
        // wizard and walks to a new window.
        return tmpl::test::WizardScanWindow{
            .harness = harness,
            .walk = [this, method] { open("mm", {{"NoiseLevel", int16_t(0)}}, method == 1 ? 0 : 5, method); },
            .closeWizard = [this] { reopen(); },
            .current = [this] { return back().currentForm(); },
            .notifier = [this] { return static_cast<QObject*>(back().notifier().get()); },
            .tickAt =
                [this](float L) {
                    // The probe takes X first, then L. X stays at 100 and only L varies between
                    // ticks.
                    const vb::Variant at[] = {100.0f, L};
                    com::invoke(com::qobjectOf(probe.get()), u"MoveTo", com::CallKind::Method, at);
                    // Emitted by name through the meta-object, so the same code serves both map
                    // controls, which have no common type here.
                    QMetaObject::invokeMethod(online()->map(), "ScanTick");
                },
            .controlLog = [this, mapCalls] { return mapCalls(online()->map()); },
            .recording = [this] { return !online()->busy() && !online()->scanPaused(); },
            .pressExit = [this] { hotKey(4); },
        }();
    }
    // Goes through the type that both map windows share, so it serves the pulse-echo and the
    // attenuation checks alike. It is null when the current page is not a map window.
    OnlineWindow* online() { return qobject_cast<OnlineWindow*>(runningWizard()->currentForm()); }
    // Created with the fixture, after SetUpTestSuite has registered its library. The reference
    // keeps the probe alive across reopen(), so its state can be read after the map window has
    // closed.
    com::Ref<com::IUnknown> probe = com::createInstance(QStringLiteral("Corvex2006.Probe"));

    // The instrument's class is registered during member initialisation, before the constructor
    // body adds the two map classes. The registrations last as long as the fixture.
    std::vector<com::ClassRegistration> registrations = [] {
        std::vector<com::ClassRegistration> r;
        r.emplace_back(tmpl::test::kRecordingInstrumentClass);
        return r;
    }();
    tmpl::test::FakePRNotifyClass notifyClass;
    // The number of log entries already handed out. It is valid for one map window and is shared
    // with newShadowCalls of the derived fixture.
    int seen = 0;
};

// Compares the log of the whole set-up with an ordered list of calls. Other calls may stand
// between them, but captions and colours must precede ResetImage, and the real shape must follow
// it before the scan resumes.
TEST_F(PulseEchoMap, TheSetUpInOrderWithTheColouringOfEachModeAndTheLegend)
{
    struct Mode {
        int32_t mode;
        const char* call; // nullptr: the map's colours stay (an attenuation mode; the scale refuses unknown ones)
    };
    for (const Mode& m : {Mode{0, "SetColorsDefault"}, Mode{1, "SetColorsThermal"}, Mode{2, "SetColorsGray"},
                          Mode{3, "SetColorsDefault2"}, Mode{5, nullptr}}) {
        SCOPED_TRACE(m.mode);
        open("mm", {{"RegionDepth", 2.0f}, {"RegionThick", 30.0f}, {"NoiseLevel", int16_t(0)}}, m.mode);
        const QStringList calls = map().callLog();
        QStringList expected = {"NoiseCheck False", "TopViewKind 0", "SectionView False", "SmallView 0"};
        const lornet::_DLornet& scale = *controller().Lornet1;
        // The arguments are read from the scale itself, so the check is that the map gets the
        // scale's current colours, not fixed numbers.
        if (m.call)
            expected << QStringLiteral("%1 %2 %3 %4")
                            .arg(QString::fromLatin1(m.call))
                            .arg(scale.NumberOfColors())
                            .arg(scale.OriginLength())
                            .arg(scale.Interval());
        expected << "CaptionA " + lang(491) << "CaptionB " + lang(493) << QStringLiteral("ResetImage");
        qsizetype at = 0;
        for (const QString& call : expected) {
            // Searching from the last hit enforces the order. For a missing call the result is -1,
            // and the max below keeps the position so that one gap does not upset the later
            // checks.
            const qsizetype found = calls.indexOf(call, at);
            EXPECT_GE(found, at) << call.toStdString() << " in order in\n" << calls.join(u'\n').toStdString();
            at = std::max(at, found);
        }
        // Counts calls of the whole SetColors family, so a second colouring, or one in mode 5,
        // where the map keeps its colours, is noticed too.
        EXPECT_TRUE(calls.filter(u"SetColors").size() == (m.call ? 1 : 0)) << calls.join(u'\n').toStdString();
        const qsizetype shape = calls.indexOf(QRegularExpression(QStringLiteral("^ShowRealShape .* 3$")));
        EXPECT_GT(shape, at);
        EXPECT_GT(calls.lastIndexOf(QStringLiteral("ResumeScan")), shape);
        EXPECT_FALSE(w().scanPaused());
        if (m.mode == 0) {
            const QStringList& rows = w().legendRows();
            // 13 depth rows alternate with 13 dB rows. With depth 2 and thickness 30 the step is
            // 30 / 12 = 2.5 mm, so row 2 is 2 + 2.5 = 4.5 and row 24 is 2 + 12 x 2.5 = 32.
            ASSERT_EQ(rows.size(), 26);
            EXPECT_EQ(rows[0], lang(438) + "2mm") << "row 0 whole";
            EXPECT_EQ(rows[1], lang(439) + "12 db");
            EXPECT_EQ(rows[2], lang(438) + "4.5mm");
            EXPECT_EQ(rows[24], lang(438) + "32mm");
            EXPECT_EQ(rows[25], lang(439) + "-12 db");
            EXPECT_TRUE(controller().Picture2->Visible());
            EXPECT_TRUE(controller().Picture6->Visible());
            EXPECT_EQ(instrument().smallWindows, 1);
            EXPECT_TRUE(w().Option7->Value());
            EXPECT_TRUE(w().Option1->Value());
            EXPECT_TRUE(w().Option4->Value());
            // Right to left: the window, the 206-px column with the read-out, the legend.
            const double pX = forms::Screen.TwipsPerPixelX();
            EXPECT_NEAR(controller().Picture6->Left(), controller().Picture2->Left() + controller().Picture2->Width(), 1);
            // Positions are in twips: at 15 twips per pixel the column is 206 x 15 = 3090 wide.
            // The tolerance is one twip.
            EXPECT_NEAR(controller().Picture6->Width(), 206 * pX, 1);
        }
        reopen();
    }
    // In inches the legend's depths have two decimals, its first a whole number.
    open("in", {{"RegionDepth", 0.3f}, {"RegionThick", 1.0f}});
    // The start depth 0.3 is printed without decimals as 0, while the next row is 0.3 + 1 / 12 =
    // 0.383, printed as 0.38.
    EXPECT_EQ(w().legendRows()[0], lang(438) + "0in");
    EXPECT_EQ(w().legendRows()[2], lang(438) + "0.38in");
}

// The map asks by emitting a signal whose reference arguments the window fills in before emit
// returns. The arguments start with values that the window would not give, so an unanswered
// request shows.
TEST_F(PulseEchoMap, TheMapsRequestsAreAnsweredFromTheParametersAndTheInstrument)
{
    struct Case {
        const char* unit;
        float diameter, base, arc;
        int32_t units;
    };
    // The expected arcs agree with the reckoning in the probe window test: 200 x atan(110 / 180) =
    // 109.7, rounded to 110, and in inches 8 x atan(5 / 7.15) = 4.88, kept to two decimals.
    for (const Case& c : {Case{"mm", 200, 220, 110, 0}, Case{"in", 8, 10, 4.88f, 1}}) {
        SCOPED_TRACE(c.unit);
        open(c.unit, {{"PipeDiameter", c.diameter}, {"Base", c.base}, {"ScanIndex", 2.0f}});
        int32_t units = -5;
        float arc = 0, width = 0, start = 0, gateWidth = 0, index = 0;
        emit map().GeometryRequest(units, arc, width, start, gateWidth, index);
        EXPECT_EQ(units, c.units);
        EXPECT_FLOAT_EQ(arc, c.arc);
        EXPECT_FLOAT_EQ(start, 5);
        EXPECT_FLOAT_EQ(gateWidth, 10);
        EXPECT_FLOAT_EQ(index, 2);
        int16_t curved = 0;
        float radius = 0, gateEnd = 0;
        emit map().CurvatureRequest(curved, radius, gateEnd);
        // Flags travel as 16-bit integers, with -1 for True and 0 for False, so comparing with 1
        // would fail.
        EXPECT_EQ(curved, -1);
        EXPECT_FLOAT_EQ(radius, c.diameter / 2);
        EXPECT_FLOAT_EQ(gateEnd, 15);
        reopen();
    }

    open();
    // Display 3 must be answered as RF and display 2 as not RF. RF starts at 5, which is neither
    // answer.
    for (const auto& [display, rf] : {std::pair{3.0f, int16_t(-1)}, std::pair{2.0f, int16_t(0)}}) {
        preset("Display", display);
        preset("AThreshold", 29.5f);
        instrument().traceCount = 321;
        int16_t RF = 5, threshold = 0;
        int32_t count = 0;
        float delay = 0, range = 0, velocity = 0, probeDelay = 0, aStart = 0, aWidth = 0;
        emit map().SettingsRequest(RF, delay, range, count, velocity, probeDelay, aStart, aWidth, threshold);
        EXPECT_EQ(RF, rf) << display;
        EXPECT_EQ(count, 321);
        EXPECT_FLOAT_EQ(range, 100);
        EXPECT_FLOAT_EQ(velocity, 5920);
        EXPECT_EQ(threshold, 30) << "halves to even";
    }

    struct Dac {
        float mode, points;
        bool curve;
    };
    instrument().dac = std::vector<int16_t>(400, 9);
    preset("DacCurve", 3);
    // A curve is handed over for mode 1 with 5 points. Mode 0, mode 2 and a single point each give
    // none, although the instrument holds curve data throughout.
    for (const Dac& d : {Dac{0, 5, false}, Dac{2, 5, false}, Dac{1, 1, false}, Dac{1, 5, true}}) {
        // Packs both values into one number for the failure text: mode 1 with 5 points shows as
        // 15, mode 2 with 5 points as 25.
        SCOPED_TRACE(d.mode * 10 + d.points);
        preset("DacMode", d.mode);
        preset("DacPoints", d.points);
        // Prefilled with -1, and the curve mode with -7, to tell an untouched answer from a
        // written one. The last of the 400 points is checked, so a copy that stops early shows
        // too.
        std::vector<int16_t> points(400, -1);
        int16_t on = 5, curveMode = -7;
        emit map().DacRequest(on, curveMode, points);
        EXPECT_EQ(on, d.curve ? -1 : 0);
        EXPECT_EQ(curveMode, d.curve ? 3 : -7);
        EXPECT_EQ(points[399], d.curve ? 9 : -1) << "the buffer untouched without a curve";
    }
}

TEST_F(PulseEchoMap, ReadoutsCaptionsAndTheTick)
{
    open("mm", {{"NoiseLevel", int16_t(0)}});
    struct Readout {
        float thickness, level;
        QString text;
    };
    // A thickness of -1 gives the text without a depth. 3.25 becomes 3.2 because halves go to
    // even, while 3.26 becomes 3.3. Level 12 is still printed as a number; 13 is replaced by a
    // text.
    for (const Readout& r : {Readout{-1, 0, lang(440) + lang(442) + "0.0 dB"},
                             Readout{3.25f, 13, lang(441) + "3.2 mm, " + lang(443)},
                             Readout{3.26f, -12, lang(441) + "3.3 mm, " + lang(442) + "-12.0 dB"},
                             Readout{0, 12, lang(441) + "0 mm, " + lang(442) + "12.0 dB"}}) {
        emit map().ThicknessReadout(r.thickness, r.level);
        EXPECT_EQ(w().readoutText(), r.text);
    }
    emit map().ModeChanged(1);
    EXPECT_EQ(w().Caption(), lang(338));
    emit map().ModeChanged(0);
    EXPECT_EQ(w().Caption(), QStringLiteral("Sorvik On-Line Imaging"));

    // Without a noise level every tick is valid.
    newCalls();
    // Clears the instrument's log, as newCalls() does for the map's, so that the entries checked
    // below come from the two ticks.
    instrument().log.clear();
    for (int i = 0; i < 2; ++i)
        emit map().ScanTick();
    const QStringList draws = newCalls().filter(u"DrawIndication");
    ASSERT_EQ(draws.size(), 2);
    for (const QString& d : draws)
        EXPECT_TRUE(d.endsWith(u" True")) << d.toStdString();
    EXPECT_TRUE(instrument().log.contains(QStringLiteral("GetValues 400")));
}

// The read-out strip keeps the width of the column it stands in: each
// reading shows whole inside it, the longest too, and no ink touches its ends.
TEST_F(PulseEchoMap, TheReadOutStripShowsEveryReadingWholeInsideIt)
{
    open("mm", {{"NoiseLevel", int16_t(0)}});
    forms::PictureBox& strip = *controller().Picture6;
    ASSERT_TRUE(strip.Visible());
    // The texts' rectangles are compared with the widget's size in pixels, not with the control's
    // size in twips.
    const QRectF box(QPointF(0, 0), QSizeF(strip.widget()->size()));
    // The background colour is taken from the corner before the first reading is shown. The local
    // name hides the fixture's back() for the rest of this test.
    const QRgb back = forms::test::grab(strip).pixel(0, 0);
    for (const auto& [thickness, level] : {std::pair{123.45f, -10.5f}, {-1.0f, 0.0f}, {3.25f, 13.0f}, {8.4f, 3.5f}}) {
        emit map().ThicknessReadout(thickness, level);
        QStringList shown;
        for (const auto& t : strip.placedTexts()) {
            EXPECT_TRUE(box.contains(t.rect)) << t.text.toStdString() << " runs out of the strip";
            shown << t.text;
        }
        // The strip places a reading in several pieces, and joined by single spaces they must give
        // the full text, so a dropped piece is found even if the others fit.
        EXPECT_EQ(shown.join(u' '), w().readoutText());
        const QImage drawn = forms::test::grab(strip);
        int ink = 0, atTheEnds = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != back) {
                    ++ink;
                    // Counts ink in the two outermost pixel columns of either end: in an image 206
                    // wide these are x = 0, 1, 204 and 205. Text reaching them would be cut off.
                    atTheEnds += x < 2 || x >= drawn.width() - 2 ? 1 : 0;
                }
        // Without this lower bound an empty strip would pass the check of its ends.
        EXPECT_GT(ink, 100) << w().readoutText().toStdString();
        EXPECT_EQ(atTheEnds, 0) << w().readoutText().toStdString() << " is cut at the strip's ends";
    }
}

// Saves through the hot key, with a tick and another key arriving while the dialog is open, then
// reads the file back through the module's Reader and repeats the save with Cancel.
TEST_F(PulseEchoMap, SaveWritesTheMapWithTheFiringInElement35AndHoldsTicksAndKeysMeanwhile)
{
    open();
    instrument().prValues[35] = 0.5f;
    instrument().firingLevel = 2;
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\PE000001.t06");
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Vendal")));
    // Stays -1 if the dialog handler does not run, so the comparison with 0 also proves that it
    // ran.
    int duringDialog = -1;
    // Has to be set up before the key is pressed, because the save runs its dialog modally and
    // hotKey does not return until the dialog is closed.
    harness.whenModal([&](forms::Form& dialog) {
        EXPECT_TRUE(w().busy());
        EXPECT_FALSE(controller().Picture2->Visible());
        hotKey(2);            // dropped
        emit map().ScanTick(); // ignored
        // Reading the log here moves the mark, so the newCalls() after the save begins at this
        // point and holds what followed the dialog.
        duringDialog = int(newCalls().filter(QRegularExpression(QStringLiteral("ClearImage|DrawIndication"))).size());
        auto* name = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("PE000001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    newCalls();
    hotKey(12);
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_EQ(duringDialog, 0);
    EXPECT_FALSE(w().busy());
    EXPECT_FALSE(w().scanPaused());
    const QStringList calls = newCalls();
    EXPECT_FALSE(calls.filter(u"AppendDataToFile").isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("ResumeScan")));
    EXPECT_TRUE(controller().Picture2->Visible());
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));
    {
        const auto shown = thisModule().showPostProcessing;
        // Loading a file would go on to show the post-processing window. The hook is replaced
        // while the Reader works and put back afterwards, since the module keeps it between tests.
        thisModule().showPostProcessing = [](tmpl::Reader&) { return true; };
        auto reader = com::make<vendal06::Reader>();
        QString name = file;
        ASSERT_TRUE(bool(reader->LoadFromFile(name)));
        float p35 = 0;
        reader->GetPRParam(35, p35);
        EXPECT_FLOAT_EQ(p35, 30) << "0.5 + (2 + 1) x 10, halves to even";
        thisModule().showPostProcessing = shown;
    }

    // A cancelled dialog writes nothing and recording resumes.
    const QDateTime written = QFileInfo(sys::hostPath(file)).lastModified();
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdCancel"))); });
    hotKey(12);
    EXPECT_FALSE(w().busy());
    EXPECT_TRUE(newCalls().filter(u"AppendDataToFile").isEmpty());
    EXPECT_EQ(QFileInfo(sys::hostPath(file)).lastModified(), written);
    // Shows that the flag dropped by Cancel really lets ticks through again: one tick, one
    // indication.
    emit map().ScanTick();
    EXPECT_EQ(newCalls().filter(u"DrawIndication").size(), 1);
}

// The operator's save killed at any moment, through Save, the dialog with a
// typed name and the replaced file: the scan of that name is the old one or a
// new one, and the next save leaves no other file in the folder.
TEST_F(PulseEchoMap, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    // The helper repeats the save through the callback. The versions, taken from the instrument,
    // let it tell one saved scan from another.
    tmpl::test::expectKilledSavesLeaveAWholeFile<vendal06::Reader>(
        harness, QStringLiteral("C:\\Sorvik 2006 Results\\Vendal"),
        [&] { w().cmdSave_Click(); }, tmpl::test::pulserVersions(instrument()));
}

// Makes the write fail after the operator has confirmed the name, and checks the warning, the old
// bytes and the return to recording.
TEST_F(PulseEchoMap, ASaveIntoAReadOnlyFolderWarnsKeepsTheOldFileAndRecordingGoesOn)
{
    open();
    const QString folder = sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Vendal"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/PE000009.t06");
    {
        // The inner block closes the file, so its three bytes are on disk before the folder is
        // locked and the save starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root writes into a read-only folder; for root the file may not grow instead.
    std::optional<testsupport::SmallFileLimit> full;
    harness.whenModal([&](forms::Form& dialog) {
        qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(QStringLiteral("PE000009.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
        // The limit begins after OK has been clicked and ends right after the save, so it covers
        // the writing but not the preparation of the test.
        if (geteuid() == 0)
            full.emplace();
    });
    // Answers are queued before the save, in the order in which the boxes appear: the question
    // about replacing, then the warning.
    harness.boxes().answer(forms::vbYes); // the dialog asks before replacing
    harness.boxes().answer(forms::vbOK);
    newCalls();
    w().cmdSave_Click();
    // The limit and the folder's rights are put back before the assertions, since a fatal one
    // would leave the test with the folder still locked.
    full.reset();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(harness.boxes().shown().empty());
    // The last box shown is the warning; the question about replacing came before it.
    const forms::MessageBoxRequest& box = harness.boxes().shown().back();
    EXPECT_EQ(box.title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(box.prompt.contains(u"PE000009.t06")) << box.prompt.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_FALSE(w().busy());
    EXPECT_FALSE(w().scanPaused());
    EXPECT_TRUE(controller().Picture2->Visible());
    EXPECT_TRUE(newCalls().contains(QStringLiteral("ResumeScan")));
}

TEST_F(PulseEchoMap, TheZoomViewHotKeysAndEscape)
{
    open();
    forms::Control& unzoom = *w().controlNamed(QStringLiteral("CmdUnzoom"));
    // Width and right edge are remembered before zooming, because leaving the zoom view must
    // restore both.
    const double width = w().Width(), right = w().Left() + w().Width();
    // At the screen's right, 2 px clear (under a window manager its frame
    // comes outside the design's width, given before the window was shown).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        EXPECT_NEAR(right, forms::Screen.Width() - 2 * forms::Screen.TwipsPerPixelX(), 1);
    w().CmdUnzoom_Click(); // not zoomed: nothing
    EXPECT_FALSE(unzoom.Visible());
    hotKey(3);
    EXPECT_TRUE(map().Zoomed());
    EXPECT_TRUE(unzoom.Visible());
    EXPECT_FALSE(w().controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_FALSE(controller().Picture2->Visible());
    EXPECT_FALSE(controller().Picture6->Visible());
    newCalls();
    w().cmdZoom_Click(); // zoomed already: nothing
    EXPECT_TRUE(newCalls().isEmpty());
    emit map().ScanTick();
    EXPECT_EQ(newCalls().filter(u"DrawIndication").size(), 1) << "ticks go on zoomed";
    // Key 5 turns the top view round, 6 and 7 toggle the hidden options.
    for (const auto& [option, kind] : {std::pair{"Option5", 2}, std::pair{"Option6", 1}, std::pair{"Option7", 0}}) {
        hotKey(5);
        EXPECT_TRUE(qobject_cast<forms::OptionButton*>(w().controlNamed(QString::fromLatin1(option)))->Value());
        EXPECT_EQ(map().TopViewKind(), kind);
    }
    hotKey(6);
    // Both options started off in the set-up, SectionView False and SmallView 0, so one press
    // turns each of them on.
    EXPECT_TRUE(map().SectionView());
    hotKey(7);
    EXPECT_EQ(map().SmallView(), 1);
    // A save from the zoom view leaves the legend hidden and the map inactive.
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdCancel"))); });
    hotKey(12);
    // The log read here goes back to the last tick, so it covers the option keys as well as the
    // cancelled save.
    EXPECT_FALSE(newCalls().contains(QStringLiteral("ShowActive True")));
    EXPECT_FALSE(controller().Picture2->Visible());
    // Escape leaves the zoom view first, twice changes nothing more, then goes back.
    w().Command1_Click();
    EXPECT_FALSE(map().Zoomed());
    w().CmdUnzoom_Click();
    EXPECT_TRUE(w().controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_TRUE(controller().Picture2->Visible());
    EXPECT_NEAR(w().Width(), width, 1);
    EXPECT_NEAR(w().Left() + w().Width(), right, 1);
    EXPECT_EQ(vb::CStr(com::invoke(w().controlNamed(QStringLiteral("cmdZoom")), u"Caption", com::CallKind::Get)),
              lang(335));
    EXPECT_EQ(back().step(), vsInsp);
    w().Command1_Click();
    EXPECT_EQ(back().step(), vsLocation);
    EXPECT_FALSE(controller().Picture2->Visible()) << "the unload hides the pictures";
}

TEST_F(PulseEchoMap, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    // The shared check gets the control's name, a way to zoom and a way to ask for the zoom state,
    // so it needs to know neither the window's type nor the map's.
    tmpl::test::CheckZoomAndClickUnzoom(w(), QStringLiteral("Ostrum1"),
                                        [this] { hotKey(3); },
                                        [this] { return bool(map().Zoomed()); });
}

TEST_F(PulseEchoMap, KeepsTheRulesOfAnUnsavedScan)
{
    // The log is read through a cast to the concrete control, since the shared checks know the map
    // only as a QObject.
    tmpl::test::CheckUnsavedScanRules(scanWindow(1, [](QObject* m) { return static_cast<tarrant::TarrantCtrl*>(m)->callLog(); }));
}

} // namespace
} // namespace vendal06

namespace vendal06 {
namespace {

// Uses the same wizard walk for method 2. The page reached is a frmSelvane, so the tests use s()
// and shadow() here in place of w() and map().
class AttenuationMap : public PulseEchoMap {
protected:
    // The colour mode comes first here, unlike in open(), and defaults to 5, one of the
    // attenuation modes. The assertion ensures that s() has a window to refer to.
    void openAttenuation(int32_t colorMode = 5, const char* unit = "mm",
                         std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        open(unit, values, colorMode, 2);
        ASSERT_NE(qobject_cast<frmSelvane*>(back().currentForm()), nullptr);
    }
    frmSelvane& s() { return *qobject_cast<frmSelvane*>(back().currentForm()); }
    selvane::SelvaneCtrl& shadow() { return *static_cast<selvane::SelvaneCtrl*>(s().map()); }
    // Works like newCalls() and moves the same mark, so one window's test must keep to one of the
    // two.
    QStringList newShadowCalls()
    {
        const QStringList all = shadow().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
};

// Runs through the scale's modes. Mode 0 is the one with positive labels, and mode 1, a colouring
// of the pulse-echo map, falls back to SetColorsDefault as mode 4 does.
TEST_F(AttenuationMap, TheSetUpColoursTheMapByTheScalesModeAndLabelsTheDbScale)
{
    struct Mode {
        int32_t mode;
        const char* call;
        bool positive;
    };
    // SetColorsPlain is the map's SetColorsDefault3 (one member, two names).
    for (const Mode& m : {Mode{0, "SetColorsDefault3", true}, Mode{4, "SetColorsDefault", false},
                          Mode{5, "SetColorsDefault2", false}, Mode{6, "SetColorsThermal", false},
                          Mode{7, "SetColorsGray", false}, Mode{1, "SetColorsDefault", false}}) {
        SCOPED_TRACE(m.mode);
        openAttenuation(m.mode);
        const QStringList calls = shadow().callLog();
        const lornet::_DLornet& scale = *controller().Lornet1;
        const QString colours = QStringLiteral("%1 %2 %3 %4")
                                    .arg(QString::fromLatin1(m.call))
                                    .arg(scale.NumberOfColors())
                                    .arg(scale.OriginLength())
                                    .arg(scale.Interval());
        const qsizetype at = calls.indexOf(colours);
        ASSERT_GE(at, 0) << calls.join(u'\n').toStdString();
        // The three calls must follow the colouring directly and in this order: the image is reset
        // and cleared in its new colours before recording resumes.
        EXPECT_EQ(calls.mid(at + 1, 3), (QStringList{"ResetImage", "ClearImage", "ResumeScan"}))
            << calls.join(u'\n').toStdString();
        EXPECT_FALSE(s().scanPaused());
        const auto& labels = s().dbLabels();
        // A label is a position with its text. From label 1 at 78.67 to label 7 at 378.67 there
        // are six steps over 300, 50 on average, while the first gap is wider.
        ASSERT_EQ(labels.size(), 8u);
        EXPECT_EQ(labels[1].second, m.positive ? QStringLiteral("2 db") : QStringLiteral("-2 db"));
        EXPECT_EQ(labels[7].second, m.positive ? QStringLiteral("40 db") : QStringLiteral("-40 db"));
        EXPECT_NEAR(labels[0].first, 0, 1e-9);
        EXPECT_NEAR(labels[1].first, 78.67, 0.01);
        EXPECT_NEAR(labels[7].first, 378.67, 0.01);
        reopen();
    }
    openAttenuation();
    EXPECT_NE(instrument().notifyObject, nullptr);
    EXPECT_EQ(instrument().smallWindows, 1);
    EXPECT_TRUE(s().Picture2->Visible());
    EXPECT_TRUE(controller().Picture6->Visible());
}

TEST_F(AttenuationMap, RequestsReadoutsAndTheTick)
{
    openAttenuation(5, "in", {{"PipeDiameter", 8.0f}, {"Base", 10.0f}, {"ScanIndex", 0.1f}});
    float arc = 0, width = 0, index = 0;
    int32_t units = -1;
    // This map's request has its arguments in another order than the pulse-echo map's: the units
    // come last here and first there.
    emit shadow().GeometryRequest(arc, width, index, units);
    EXPECT_EQ(units, 1);
    EXPECT_FLOAT_EQ(arc, 4.88f);
    EXPECT_FLOAT_EQ(index, 0.1f);
    // Mode 2 gives no curve even with 5 points, as on the pulse-echo map, so the buffer keeps its
    // -1.
    preset("DacMode", 2);
    preset("DacPoints", 5);
    std::vector<int16_t> points(400, -1);
    int16_t on = 5, curveMode = 0;
    emit shadow().DacRequest(on, curveMode, points);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(points[0], -1);

    // The read-out: zero by the map's own scale (4: 0 .. +40 dB).
    struct Readout {
        float db;
        QString text;
    };
    // The value is shown with one decimal: -3.46 becomes -3.5 and 1.25 becomes 1.2, halves to
    // even. -0.04 rounds to zero and so gets the zero text, not -0.0.
    for (const Readout& r : {Readout{-0.04f, "A => 0 dB"}, Readout{-3.46f, "A = -3.5 dB"}, Readout{1.25f, "A = 1.2 dB"},
                             Readout{0, "A => 0 dB"}}) {
        emit shadow().AmplitudeReadout(0, 0, r.db);
        EXPECT_EQ(s().readoutText(), r.text) << r.db;
    }
    shadow().SetColorsPlain(255, 1, 1);
    // The map numbers its modes differently from the scale: SetColorsPlain, which the window uses
    // for scale mode 0, makes the map report 4. The read-out goes by the map's number.
    ASSERT_EQ(shadow().ColorMode(), 4);
    emit shadow().AmplitudeReadout(0, 0, 0);
    EXPECT_EQ(s().readoutText(), QStringLiteral("A <= 0 dB"));
    emit shadow().ModeChanged(1);
    EXPECT_EQ(s().Caption(), lang(338));
    emit shadow().ModeChanged(0);
    EXPECT_EQ(s().Caption(), QStringLiteral("Sorvik On-Line Imaging"));

    newShadowCalls();
    emit shadow().ScanTick();
    const QStringList draws = newShadowCalls().filter(u"DrawIndication");
    ASSERT_EQ(draws.size(), 1);
    EXPECT_TRUE(draws[0].endsWith(u" True"));
}

// Follows the pulse-echo save test on the attenuation window, then adds the keys held back by the
// enlarged small window and the zoom.
TEST_F(AttenuationMap, SaveZoomAndTheKeysWhileBusy)
{
    openAttenuation();
    instrument().prValues[35] = 0.5f;
    instrument().firingLevel = 2;
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\AT000001.t06");
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Vendal")));
    int duringDialog = -1;
    harness.whenModal([&](forms::Form& dialog) {
        EXPECT_TRUE(s().busy());
        hotKey(2);
        emit shadow().ScanTick();
        duringDialog = int(newShadowCalls().filter(QRegularExpression(QStringLiteral("ClearImage|DrawIndication"))).size());
        qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(QStringLiteral("AT000001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    newShadowCalls();
    hotKey(12);
    // Holds only if the handler ran, as the count starts at -1, and if neither the key nor the
    // tick reached the map during the dialog.
    EXPECT_EQ(duringDialog, 0);
    EXPECT_FALSE(s().busy());
    EXPECT_FALSE(newShadowCalls().filter(u"AppendDataToFile").isEmpty());
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));
    {
        const auto shown = thisModule().showPostProcessing;
        thisModule().showPostProcessing = [](tmpl::Reader&) { return true; };
        auto reader = com::make<vendal06::Reader>();
        QString name = file;
        ASSERT_TRUE(bool(reader->LoadFromFile(name)));
        float p35 = 0;
        reader->GetPRParam(35, p35);
        // The firing level enters element 35 as on the pulse-echo road: 0.5 + (2 + 1) x 10 = 30.5,
        // which is rounded to 30.
        EXPECT_FLOAT_EQ(p35, 30);
        thisModule().showPostProcessing = shown;
    }

    // The enlarged small window holds the keys back.
    s().myNotify_Notification(1001);
    hotKey(2);
    EXPECT_TRUE(newShadowCalls().filter(u"ClearImage").isEmpty());
    s().myNotify_Notification(1002);
    hotKey(2);
    // Exactly one call: the key pressed while the window was enlarged was dropped, not kept for
    // later.
    EXPECT_EQ(newShadowCalls().filter(u"ClearImage").size(), 1);

    // Zoom: twice is once; ticks go on; Escape unzooms, then goes back.
    hotKey(3);
    EXPECT_TRUE(vb::CBool(com::invoke(s().map(), u"Zoomed", com::CallKind::Get)));
    EXPECT_FALSE(s().Picture2->Visible());
    EXPECT_FALSE(controller().Picture6->Visible());
    newShadowCalls();
    hotKey(3);
    // An empty log means that the second zoom key did not reach the map at all.
    EXPECT_TRUE(newShadowCalls().isEmpty());
    emit shadow().ScanTick();
    EXPECT_EQ(newShadowCalls().filter(u"DrawIndication").size(), 1);
    s().Command1_Click();
    EXPECT_FALSE(vb::CBool(com::invoke(s().map(), u"Zoomed", com::CallKind::Get)));
    s().CmdUnzoom_Click();
    EXPECT_TRUE(s().Picture2->Visible());
    EXPECT_TRUE(controller().Picture6->Visible());
    EXPECT_EQ(vb::CStr(com::invoke(s().controlNamed(QStringLiteral("cmdZoom")), u"Caption", com::CallKind::Get)),
              lang(335));
    s().Command1_Click();
    EXPECT_EQ(back().step(), vsCoupling) << "the location monitor of the attenuation road";
    EXPECT_FALSE(controller().Picture6->Visible());
}

TEST_F(AttenuationMap, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    openAttenuation();
    tmpl::test::CheckZoomAndClickUnzoom(s(), QStringLiteral("Selvane1"), [this] { hotKey(3); },
                                        [this] { return bool(shadow().Zoomed()); });
}

TEST_F(AttenuationMap, KeepsTheRulesOfAnUnsavedScan)
{
    tmpl::test::CheckUnsavedScanRules(scanWindow(2, [](QObject* m) { return static_cast<selvane::SelvaneCtrl*>(m)->callLog(); }));
}

TEST_F(AttenuationMap, TheProbeWindowShowsTheMapsExtentAndSaysWhenTheProbeIsOffIt)
{
    openAttenuation(5, "mm", {{"PipeDiameter", 2000.0f}, {"Base", 200.0f}, {"RegionWidth", 60.0f}, {"ScanIndex", 5.0f}});
    float zero = 0;
    // The probe moves in absolute L while the map counts from its own zero, so tickAt adds this
    // offset to keep the steps relative to the map.
    inspector->GetLZero(zero);
    const auto note = [this] { return vb::CStr(com::invoke(probe.get(), u"MapNote", com::CallKind::Get)); };
    const auto off = [this] { return vb::CBool(com::invoke(probe.get(), u"OffMap", com::CallKind::Get)); };
    const auto tickAt = [&](float l, float x) {
        const vb::Variant at[] = {x, zero + l};
        com::invoke(probe.get(), u"MoveTo", com::CallKind::Method, at);
        emit shadow().ScanTick();
    };
    // The arc under the microphones: 2000 x atan(100 / 1080) = 184.6, to 185 mm.
    EXPECT_EQ(note().toStdString(), QStringLiteral("attenuation map: L 0 \u2026 185, X 0 \u2026 60 mm").toStdString());
    struct Step {
        float l, x;
        bool off;
    };
    // The map spans L 0 to 185 and X 0 to 60. L 190 leaves it along one axis and X 65 along the
    // other, and the last step shows that the flag goes off again.
    for (const Step& step : {Step{20, 10, false}, Step{190, 10, true}, Step{20, 65, true}, Step{180, 55, false}}) {
        tickAt(step.l, step.x);
        EXPECT_EQ(off(), step.off) << step.l << ", " << step.x;
    }
    // Two of the four ticks lie on the map, at (20, 10) and (180, 55), and these are the readings
    // kept.
    EXPECT_EQ(shadow().ReadingCount(), 2) << "nothing is kept off the map";
    // Closes the wizard while the fixture still holds the probe, so the cleared note can be read
    // afterwards.
    reopen();
    EXPECT_EQ(note().toStdString(), "") << "the note goes with the map window";
}

} // namespace
} // namespace vendal06
