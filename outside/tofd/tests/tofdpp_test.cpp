// The post-processing TOFD map on a form, loaded from a scan file: every member by its dispid and by each of its
// names, refused and checked loads, the tools driven through their panels with the events they raise in order
// (measurements, gain requests, recovery, zero line, straightening and lateral wave), snapshots and the view they
// select, linearisation, flip and the display settings.
#include "classes.h"
#include "scans.h"
#include "windows.h"
#include "tofdppctrl.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/testing.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

using namespace tofd;
using namespace tofd::testing;

namespace {

// A value as the test compares it: pictures by their size.
QString textOf(const vb::Variant& v)
{
    // Two reads of a picture property are compared as text like "picture 200x160", so a match
    // means the same size and says nothing about the pixels. Other values go through CStr, which
    // is why the expected zoom further down is the string "400" and not a number.
    if (v.isObject())
        return QStringLiteral("picture %1x%2")
            .arg(vb::CLng(com::invoke(v, QStringLiteral("Width"), com::CallKind::Get)))
            .arg(vb::CLng(com::invoke(v, QStringLiteral("Height"), com::CallKind::Get)));
    return vb::CStr(v);
}

// The fixture gives each test a shown window with the 40-trace sample scan already loaded. Tests
// steer the map through press() and read what it raised through events(). The load in the
// constructor raises events too, so a test that checks events first calls events() once to drop
// them.
class TofdPPTest : public ::testing::Test {
protected:
    TofdPPTest() : registration(kClasses[1])
    {
        window.Show();
        forms::DoEvents();
        // The separator joins the lines of a point's text. With "|" the tests can compare a whole
        // text in one string and split it again with split(u'|').
        pp()->setPointSeparator(QStringLiteral("|"));
        file = write(QStringLiteral("scan.tfd"), fileBytes(sampleScan()));
        // An EXPECT and not an ASSERT, because googletest's fatal assertions return from the
        // function and cannot be used in a constructor. If this load fails, the test body still
        // runs.
        EXPECT_EQ(pp()->LoadFromFile(file), Loaded);
        hWnd = forms::hWndOf(window);
    }
    ~TofdPPTest() override { window.Unload(); }

    TofdPPCtrl* pp() { return window.ctrlTOFD; }
    // Opening with WriteOnly truncates, so a second write under the same name replaces the first,
    // as the velocity loop does with slow.tfd. The QFile is destroyed on return, which flushes and
    // closes it before the caller loads the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The events raised since the last call, as the call log has them.
    QStringList events()
    {
        // The call log mixes calls with events, and events carry the prefix "> ", which is cut off
        // here. Moving seen to the end of the log means an event is returned once, in the order
        // raised, and that a call whose result is ignored clears what came before.
        QStringList out;
        const QStringList log = pp()->callLog();
        for (qsizetype i = seen; i < log.size(); ++i)
            if (log[i].startsWith(QLatin1String("> ")))
                out << log[i].mid(2);
        seen = log.size();
        return out;
    }
    void press(PanelKey key, int times = 1)
    {
        // The assertion ends this helper and not the calling test. The panel is checked once,
        // before the loop, so use times above 1 with keys that leave the panel open, such as the
        // arrows; Take can close it, as in the gain test. With times 0 nothing is pressed.
        ASSERT_TRUE(pp()->panel());
        for (int i = 0; i < times; ++i)
            pp()->panel()->press(key);
    }
    QImage map() { return pp()->MapPicture()->image(); }
    // A completed length measurement from the cursor, `traces` traces long.
    void measureLength(int traces)
    {
        // The cursor is not put back between measurements: the next one starts where the last one
        // ended. On the sample scan a trace is 2 mm, so 5 traces from the initial 40 mm give a
        // mark from 40 to 50 mm. The read-outs and MeasuresChanged stay in the log until events()
        // is called.
        pp()->MeasureStart(LengthMeasure, hWnd, 10, 20);
        press(PanelKey::Take);
        press(PanelKey::Right, traces);
        press(PanelKey::Take);
        press(PanelKey::Close);
    }

    // Members are built in the order declared and destroyed in reverse. The registration therefore
    // exists before the window that holds the control is constructed, and outlives it.
    com::ClassRegistration registration;
    forms::test::Harness harness;
    PostWindow window;
    QTemporaryDir dir;
    QString file;
    int32_t hWnd = 0;
    // Index into the call log of the first entry that events() has not looked at yet.
    qsizetype seen = 0;
};

// Walks two tables. The property table reads a value by dispid and expects the same text under
// each name; the method table makes the call by dispid and under each name and compares the log
// entry. A member added to the control needs a row in one of them to be covered.
TEST_F(TofdPPTest, EveryMemberAnswersByItsDispidAndByEachOfItsNames)
{
    // Gives PointText(0) and PointInSnapshot(0) a mark to describe. The length of 5 traces also
    // fixes the text expected after the loop.
    measureLength(5);
    // A snapshot, so that the view values have something to describe.
    pp()->SnapshotAdd();
    using namespace dispid::tofdpp;
    struct Property {
        int dispid;
        std::vector<const char*> names; // the canonical one first
        std::vector<vb::Variant> args = {};
    };
    // The first name in a row has to be the one the meta object reports for the dispid; those
    // after it are further names for the same member. Rows with an argument, such as ZoomPercent,
    // pass it on each read.
    const Property properties[] = {
        {Rectified, {"Rectified"}},
        {Palette, {"Palette"}},
        {InchUnits, {"InchUnits", "UnitsInch"}},
        {ProbeBase, {"ProbeBase"}},
        {ReportLength, {"ReportLength"}},
        {SoundVelocity, {"SoundVelocity", "Velocity"}},
        {ProbeDelayTime, {"ProbeDelayTime", "ProbeDelay"}},
        {ScanStep, {"ScanStep"}},
        {ScanLength, {"ScanLength"}},
        {RecoverActive, {"RecoverActive", "RecoveryActive"}},
        {MeasureCount, {"MeasureCount"}},
        {Linearized, {"Linearized"}},
        {LateralOn, {"LateralOn"}},
        {StraighteningOn, {"StraighteningOn"}},
        {CurrentGainChange, {"CurrentGainChange", "GainChangeDb"}},
        {CommentCharset, {"CommentCharset", "CommentsCharset"}},
        {Comments, {"Comments"}},
        {SnapshotTotal, {"SnapshotTotal", "ReportValueA"}},
        {MapPicture, {"MapPicture", "ReportValueB"}},
        {ViewGainChange, {"ViewGainChange", "MapGainChange"}},
        {ViewBase, {"ViewBase", "SnapshotValueA"}},
        {ViewVelocity, {"ViewVelocity", "SnapshotValueB"}},
        {ViewProbeDelay, {"ViewProbeDelay", "SnapshotValueC"}},
        {PointCount, {"PointCount", "SnapshotValueD"}},
        {ViewLateralOn, {"ViewLateralOn", "SnapshotValueE"}},
        {ViewStraighteningOn, {"ViewStraighteningOn", "SnapshotValueF"}},
        {AScanPicture, {"AScanPicture", "SnapshotValueG"}},
        {AScanPosition, {"AScanPosition", "SnapshotValueH"}},
        {ViewMapPicture, {"ViewMapPicture", "SnapshotValueI"}},
        {PointText, {"PointText", "SnapshotText"}, {int16_t(0)}},
        {SnapshotPointCount, {"SnapshotPointCount", "PrintPointCount"}},
        {PointInSnapshot, {"PointInSnapshot", "PointPrinted"}, {int16_t(0)}},
        {ZoomIndex, {"ZoomIndex"}},
        {ZoomMaxIndex, {"ZoomMaxIndex", "ReportValueC"}},
        {ZoomPercent, {"ZoomPercent", "ReportValueD"}, {int16_t(2)}},
        {ViewZoomIndex, {"ViewZoomIndex", "ReportValueE"}},
        {Logic, {"Logic", "ReportValueF"}},
        {Contrast, {"Contrast", "ReportValueG"}},
    };
    for (const Property& p : properties) {
        EXPECT_EQ(com::memberOfDispid(pp()->metaObject(), p.dispid), QLatin1String(p.names[0])) << p.dispid;
        // The value read by dispid is the reference for the names. The loop proves that they
        // agree, not that the value is right, so two known values are checked after it.
        const QString byId = textOf(com::invoke(pp(), p.dispid, com::CallKind::Get, p.args));
        for (const char* name : p.names)
            EXPECT_EQ(textOf(com::invoke(pp(), QString::fromLatin1(name), com::CallKind::Get, p.args)), byId)
                << name;
    }
    EXPECT_EQ(textOf(com::invoke(pp(), dispid::tofdpp::ZoomPercent, com::CallKind::Get, {{vb::Variant(int16_t(2))}})),
              "400");
    // The cursor starts on trace 20, which lies at 20 x 2 = 40 mm, and five traces to the right is
    // 50 mm.
    EXPECT_EQ(textOf(com::invoke(pp(), dispid::tofdpp::PointText, com::CallKind::Get, {{vb::Variant(int16_t(0))}})),
              "Start: 40.0 mm|End: 50.0 mm|Length: 10.0 mm");

    struct Method {
        int dispid;
        std::vector<const char*> names;
        com::CallKind kind;
        std::vector<vb::Variant> args;
        QString logged;
    };
    const vb::Variant h(hWnd), x(int16_t(5)), y(int16_t(6));
    // Rows run in order and each runs at least twice, so state builds up. SnapshotAdd by dispid
    // and by name brings the one snapshot taken above to three, which gives SnapshotDelete 3
    // something to delete the first time. LoadFromFile stands last because a load replaces the
    // state the other rows work on.
    const Method methods[] = {
        {Rectified, {"Rectified"}, com::CallKind::Let, {vb::Variant(vb::True)}, "Rectified 1"},
        {Palette, {"Palette"}, com::CallKind::Let, {int16_t(1)}, "Palette 1"},
        {ZoomIndex, {"ZoomIndex"}, com::CallKind::Let, {int16_t(1)}, "ZoomIndex 1"},
        {Logic, {"Logic", "ReportValueF"}, com::CallKind::Let, {int16_t(0)}, "Logic 0"},
        {Contrast, {"Contrast", "ReportValueG"}, com::CallKind::Let, {int16_t(2)}, "Contrast 2"},
        {ApplySettings, {"ApplySettings"}, com::CallKind::Method, {60.0f, 5920.0f, 2.0f}, "ApplySettings 60 5920 2"},
        {RecoverOn, {"RecoverOn", "RecoveryOn"}, com::CallKind::Method, {h, x, y}, "RecoverOn " + QString::number(hWnd) + " 5 6"},
        {RecoverOff, {"RecoverOff", "RecoveryOff"}, com::CallKind::Method, {}, "RecoverOff"},
        {MeasureStart, {"MeasureStart"}, com::CallKind::Method, {int32_t(1), h, x, y},
         "MeasureStart 1 " + QString::number(hWnd) + " 5 6"},
        {ClearLastMark, {"ClearLastMark"}, com::CallKind::Method, {}, "ClearLastMark"},
        {ClearAllMarks, {"ClearAllMarks"}, com::CallKind::Method, {}, "ClearAllMarks"},
        {LateralWaveOn, {"LateralWaveOn"}, com::CallKind::Method, {h, x, y}, "LateralWaveOn " + QString::number(hWnd) + " 5 6"},
        {LateralWaveOff, {"LateralWaveOff"}, com::CallKind::Method, {}, "LateralWaveOff"},
        {StraightenOn, {"StraightenOn"}, com::CallKind::Method, {h, x, y}, "StraightenOn " + QString::number(hWnd) + " 5 6"},
        {StraightenOff, {"StraightenOff"}, com::CallKind::Method, {}, "StraightenOff"},
        {LinearizeOn, {"LinearizeOn"}, com::CallKind::Method, {}, "LinearizeOn"},
        {LinearizeOff, {"LinearizeOff"}, com::CallKind::Method, {}, "LinearizeOff"},
        {GainChangeOn, {"GainChangeOn"}, com::CallKind::Method, {h, x, y}, "GainChangeOn " + QString::number(hWnd) + " 5 6"},
        {GainChangeOff, {"GainChangeOff"}, com::CallKind::Method, {}, "GainChangeOff"},
        {MarkOn, {"MarkOn"}, com::CallKind::Method, {h, x, y}, "MarkOn " + QString::number(hWnd) + " 5 6"},
        {SnapshotAdd, {"SnapshotAdd"}, com::CallKind::Method, {}, "SnapshotAdd"},
        {SnapshotRestore, {"SnapshotRestore"}, com::CallKind::Method, {int16_t(1)}, "SnapshotRestore 1"},
        {SelectSnapshot, {"SelectSnapshot"}, com::CallKind::Method, {int16_t(1)}, "SelectSnapshot 1"},
        {SnapshotDelete, {"SnapshotDelete"}, com::CallKind::Method, {int16_t(3)}, "SnapshotDelete 3"},
        {FlipHorizontal, {"FlipHorizontal"}, com::CallKind::Method, {}, "FlipHorizontal"},
        {InitDisplay, {"InitDisplay", "PrintMap"}, com::CallKind::Method, {int16_t(1)}, "InitDisplay 1"},
        {ApplyDisplay, {"ApplyDisplay", "Refresh"}, com::CallKind::Method, {int16_t(1)}, "ApplyDisplay 1"},
        {LoadFromFile, {"LoadFromFile"}, com::CallKind::Method, {file}, "LoadFromFile " + file},
    };
    for (const Method& m : methods) {
        EXPECT_EQ(com::memberOfDispid(pp()->metaObject(), m.dispid), QLatin1String(m.names[0])) << m.dispid;
        // The call gets its own copy of the arguments, so anything written back through a
        // reference does not reach the next call made from the same row.
        std::vector<vb::Variant> byId = m.args;
        com::invokeByRef(pp(), m.dispid, m.kind, byId);
        // Some calls raise events that are logged after the call itself, LoadFromFile for one.
        // Taking the last entry that does not start with ">" finds the call under those events.
        const auto lastCall = [&] {
            QStringList calls = pp()->callLog().filter(QRegularExpression(QStringLiteral("^[^>]")));
            return calls.last();
        };
        EXPECT_EQ(lastCall(), m.logged) << m.names[0] << " by dispid";
        for (const char* name : m.names) {
            std::vector<vb::Variant> byName = m.args;
            com::invokeByRef(pp(), QString::fromLatin1(name), m.kind, byName);
            EXPECT_EQ(lastCall(), m.logged) << name;
        }
    }
    // Kept out of the tables because they look members up by dispid and this one has none. 2.5 has
    // an exact float value, so comparing with == is sound.
    com::invoke(pp(), QStringLiteral("TmpGainChange"), com::CallKind::Let, {{vb::Variant(2.5f)}});
    EXPECT_EQ(vb::CSng(com::invoke(pp(), QStringLiteral("TmpGainChange"), com::CallKind::Get)), 2.5f);
    EXPECT_FALSE(com::dispidOf(pp()->metaObject(), u"TmpGainChange")) << "reached by name only";
}

// Runs through the ways a load can fail and checks that nothing of the previous scan survives.
// Missing covers a path with no file and a path that is a folder; Damaged covers a file that is
// there but does not read as a scan.
TEST_F(TofdPPTest, ARefusedFileLeavesTheMapEmptyAndAMissingOneIsNotCreated)
{
    const QByteArray good = fileBytes(sampleScan());
    const struct {
        const char* what;
        QString path;
        int16_t result;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.tfd")), Missing},
        {"empty", write(QStringLiteral("empty.tfd"), {}), Damaged},
        {"truncated", write(QStringLiteral("cut.tfd"), good.left(good.size() / 2)), Damaged},
        {"garbage", write(QStringLiteral("garbage.tfd"), QByteArray(3000, 'g')), Damaged},
        {"a folder", dir.path(), Missing},
    };
    for (const auto& c : cases) {
        // A good scan and a snapshot go in before each bad load. Without them the checks for an
        // empty map would also pass if the failed load had cleared nothing.
        pp()->LoadFromFile(file);
        pp()->SnapshotAdd();
        QString path = c.path;
        EXPECT_EQ(pp()->LoadFromFile(path), c.result) << c.what;
        EXPECT_TRUE(pp()->scan().traces.empty()) << c.what;
        EXPECT_EQ(pp()->SnapshotTotal(), 0) << c.what;
        EXPECT_EQ(pp()->ReportLength(), 0) << c.what;
        EXPECT_TRUE(pp()->ScanLength().isEmpty()) << c.what;
        // Nothing to work on: the tools warn and open nothing.
        events();
        pp()->RecoverOn(hWnd, 1, 1);
        EXPECT_EQ(events(), QStringList{"WarningRaised"}) << c.what;
        EXPECT_FALSE(pp()->panel());
    }
    // Guards against the load opening the file in a mode that creates it: the "missing" case ran
    // against this very path.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.tfd"))));
}

TEST_F(TofdPPTest, ALoadAnswersWhetherTheSettingsNeedChecking)
{
    events();
    EXPECT_EQ(pp()->LoadFromFile(file), Loaded);
    // LengthMeasureAllowed is 1 because the traces lie at different positions; for the scan taken
    // standing still below it is 0. The first two figures of ProcessingChanged follow
    // linearisation and straightening, as the linearisation test shows, and both are off after a
    // load.
    EXPECT_EQ(events(), QStringList({"LengthMeasureAllowed 1", "ProcessingChanged 0 0 0 1"}));
    EXPECT_EQ(pp()->SoundVelocity(), 5920);
    EXPECT_EQ(pp()->ProbeBase(), 60);
    EXPECT_EQ(pp()->ProbeDelayTime(), 2);
    // 40 traces 2 mm apart span 39 steps: 39 x 2 = 78 mm.
    EXPECT_EQ(pp()->ReportLength(), 78);
    EXPECT_EQ(pp()->ScanLength(), "78.0 mm");
    EXPECT_EQ(pp()->ScanStep(), 0) << "a scan that moved";

    // One velocity too low and one too high. The scan is loaded either way, but the answer is
    // CheckSettings and ProcessingChanged is not raised, unlike after a load with usable settings.
    for (float velocity : {999.0f, 10001.0f}) {
        Scan s = sampleScan();
        s.setup.velocity = velocity;
        QString slow = write(QStringLiteral("slow.tfd"), fileBytes(s));
        EXPECT_EQ(pp()->LoadFromFile(slow), CheckSettings) << velocity;
        EXPECT_EQ(events(), QStringList{"LengthMeasureAllowed 1"});
        EXPECT_EQ(pp()->scan().traces.size(), 40u) << "loaded all the same";
    }
    // A scan taken standing still, in inches, with comments.
    Scan still = sampleScan(5);
    for (Trace& t : still.traces)
        t.position = 3;
    still.setup.inches = Inches;
    still.setup.base = 60 / 25.4f;
    still.setup.range = 59.2f / 25.4f;
    // This comes to about 233, far below the 999 that needed checking in millimetres, yet the load
    // must answer Loaded. The velocity check therefore has to take the scan's unit into account.
    still.setup.velocity = 5920 / 25.4f; // in/ms, as the instrument hands it in inches
    // With no movement ScanStep answers from the duration instead: 12400 ms comes back as 12 whole
    // seconds. For the scan that moved it was 0.
    still.durationMs = 12400;
    // Two raw bytes that become the Cyrillic letters U+0410 and U+0431 only when decoded with the
    // character set stored beside them. Read as Latin-1 or UTF-8 they would not match the text
    // expected below.
    still.comments = "\xc0\xe1";
    still.commentCharset = 204;
    QString stillFile = write(QStringLiteral("still.tfd"), fileBytes(still));
    EXPECT_EQ(pp()->LoadFromFile(stillFile), Loaded);
    EXPECT_EQ(events().first(), "LengthMeasureAllowed 0");
    EXPECT_EQ(pp()->ScanStep(), 12);
    EXPECT_EQ(pp()->InchUnits(), Inches);
    EXPECT_EQ(pp()->Comments(), QString::fromUtf8("\u0410\u0431"));

    // A result set from outside takes the place of the load's own answer and also decides whether
    // the scan stays: with 2 the 40 traces are there, with -5 the map ends up empty although the
    // file is good.
    pp()->setLoadResult(2);
    EXPECT_EQ(pp()->LoadFromFile(file), 2);
    EXPECT_EQ(pp()->scan().traces.size(), 40u);
    pp()->setLoadResult(-5);
    EXPECT_EQ(pp()->LoadFromFile(file), -5);
    EXPECT_TRUE(pp()->scan().traces.empty());
}

TEST_F(TofdPPTest, LengthAndHeightMeasurementsReportEachPointAndCountTheMarks)
{
    events();
    pp()->MeasureStart(LengthMeasure, hWnd, 10, 20);
    ASSERT_TRUE(pp()->panel());
    EXPECT_EQ(pp()->panel()->parentWidget(), forms::windowFromHWnd(hWnd));
    EXPECT_EQ(pp()->panel()->pos(), QPoint(10, 20));
    // From trace 20 three keys reach trace 23 at 46 mm, and five more reach trace 28 at 56 mm. The
    // -1 in the first read-out stands in the place of the end point until that is taken.
    press(PanelKey::Right, 3);
    press(PanelKey::Take);
    press(PanelKey::Right, 5);
    press(PanelKey::Take);
    press(PanelKey::Print);
    press(PanelKey::Close);
    EXPECT_EQ(events(), QStringList({"LengthReadout 46 -1", "LengthReadout 46 56", "MeasuresChanged",
                                     "PrintPoint 0 Start: 46.0 mm|End: 56.0 mm|Length: 10.0 mm -1"}));

    // Height: the tip under trace 20 and the back wall, 3 samples a key.
    pp()->MeasureStart(HeightMeasure, hWnd, 10, 20);
    // The cursor is still on trace 28, where the length measurement ended, so eight keys bring it
    // back to the tip at trace 20.
    press(PanelKey::Left, 8);
    ASSERT_EQ(pp()->cursorTrace(), kTipTrace);
    press(PanelKey::Up, 19); // 150 - 57: the tip
    float readout[5] = {};
    // Times and depths are not round numbers, so they are caught as floats and compared with a
    // tolerance. The log text is checked only for its fixed parts.
    QObject::connect(pp(), &TofdPPCtrl::HeightReadout, [&](float p, float t1, float d1, float t2, float d2) {
        const float r[5] = {p, t1, d1, t2, d2};
        std::copy(r, r + 5, readout);
    });
    press(PanelKey::Take);
    EXPECT_EQ(readout[0], 40);
    EXPECT_NEAR(readout[2], 20, 0.5);
    EXPECT_EQ(readout[3], -1);
    press(PanelKey::Down, 23); // 162: the back wall
    press(PanelKey::Take);
    // Three samples a key reach 162, not the wall's own 163. Sample 162 is 18.8 µs; less the 2 µs
    // delay that is a half path of 49.73 mm, and with the half base of 30 mm a depth of about 39.7
    // mm, inside the tolerance.
    EXPECT_NEAR(readout[4], 40, 0.5);
    // The cursor moved 23 x 3 = 69 samples, and 300 samples cover 20 µs, so the two times lie 4.6
    // µs apart.
    EXPECT_NEAR(readout[3] - readout[1], sampleTime(pp()->scan().setup, 162) - sampleTime(pp()->scan().setup, 93),
                1e-3);
    const QStringList height = events();
    ASSERT_EQ(height.size(), 3);
    EXPECT_TRUE(height[0].startsWith("HeightReadout 40 ") && height[0].endsWith(" -1 -1")) << height[0].toStdString();
    EXPECT_TRUE(height[1].startsWith("HeightReadout 40 "));
    EXPECT_EQ(height[2], "MeasuresChanged");
    EXPECT_EQ(pp()->MeasureCount(), 2);
    EXPECT_TRUE(pp()->PointText(1).startsWith("Position: 40.0 mm|Depth: 20."));
    EXPECT_EQ(pp()->SnapshotPointCount(), 1) << "only the printed point";
    EXPECT_TRUE(pp()->PointInSnapshot(0));
    EXPECT_FALSE(pp()->PointInSnapshot(1));

    // Closing after one point drops it; the eleventh measurement is refused.
    press(PanelKey::Close);
    pp()->MeasureStart(LengthMeasure, hWnd, 10, 20);
    press(PanelKey::Take);
    press(PanelKey::Close);
    EXPECT_EQ(events(), QStringList({"LengthReadout 40 -1", "ReadoutsCleared"}));
    // Two marks exist already, one length and one height, so starting at 2 fills the list exactly
    // to kMaxMarks, which is 10. Each measurement moves the cursor one trace on, from 20 to 28,
    // well inside the 40 traces.
    for (int i = 2; i < kMaxMarks; ++i)
        measureLength(1);
    EXPECT_EQ(pp()->MeasureCount(), 10);
    events();
    pp()->MeasureStart(HeightMeasure, hWnd, 10, 20);
    EXPECT_FALSE(pp()->panel());
    EXPECT_EQ(events(), QStringList{"WarningRaised"});
    // Three calls but two events: the last ClearAllMarks finds nothing to clear and stays silent.
    pp()->ClearLastMark();
    pp()->ClearAllMarks();
    pp()->ClearAllMarks();
    EXPECT_EQ(events(), QStringList({"MeasuresChanged", "MeasuresChanged"}));
    EXPECT_EQ(pp()->MeasureCount(), 0);
}

// The read-outs in the instrument's frame, on scans of this test's own: the
// range a sound path from the probe's face, the trace starting at
// (display delay - probe delay) x velocity / 2000. In millimetres two tips 8
// and 14 mm deep and a 25 mm back wall under a pair 60 mm apart at 5920 m/s;
// in inches (the velocity in in/ms, as the instrument hands it) tips 0.3 and
// 0.6 in deep and a 1 in back wall under a pair 2.4 in apart at 233.07 in/ms
// (5920 m/s). The cursor put on each echo with the panel's keys, as the
// operator does.
TEST_F(TofdPPTest, ReadoutsGiveTheDepthsAndTimesOfTheSpecimen)
{
    struct Case {
        int32_t inches;
        float probeDelay;                     // µs
        double startPath;                     // sound path at the trace's first sample
        double halfBase, velocity, range;     // mm and m/s, or inches and in/ms
        double top, bottom, wall, tolerance;  // depths, and how near a read-out must come (1 mm)
    } const cases[] = {
        {0, 1, 24, 30, 5920, 25, 8, 14, 25, 1},
        {0, 10, 24, 30, 5920, 25, 8, 14, 25, 1},
        {0, 10, 27.5, 30, 5920, 25, 8, 14, 25, 1},
        {1, 10, 0.95, 1.2, 233.07, 1, 0.3, 0.6, 1, 1 / 25.4},
    };
    // kTipTrace hides the constant of the same name in scans.h, so the tips here lie under trace
    // 7. The back wall is measured at trace 15 to show that a read-out takes its place from the
    // point just taken.
    constexpr int kPoints = 1600, kTraces = 21, kTipTrace = 7, kWallTrace = 15;
    for (const Case& c : cases) {
        const char* unit = c.inches ? "in" : "mm";
        SCOPED_TRACE(::testing::Message() << "probe delay " << c.probeDelay << " µs, trace from " << c.startPath << " "
                                          << unit);
        // The truth: the sound path (half the flight from probe to probe) and the
        // time after the pulse of an echo from a depth; the place of a trace.
        const auto pathOf = [&](double depth) { return std::hypot(c.halfBase, depth); };
        // Turns the path at the first sample into the time the trace starts: 1 + 24 x 2000 / 5920
        // = 9.1 µs in the first case. With a probe delay of 10 the same path starts at 18.1 µs, so
        // the echoes keep their samples while their times move by 9 µs.
        const double displayDelay = c.probeDelay + c.startPath * 2000 / c.velocity;
        const auto timeOf = [&](double depth) { return c.probeDelay + 2 * pathOf(depth) * 1000 / c.velocity; };
        // For the tip at 8 mm the half path is hypot(30, 8) = 31.05 mm, so the echo sits at (31.05
        // - 24) x 1600 / 25, about sample 451, and timeOf gives 11.49 µs with a probe delay of 1.
        const auto sampleOf = [&](double depth) { return (pathOf(depth) - c.startPath) * kPoints / c.range; };
        const auto placeOf = [&](int trace) { return float(trace * 10 / (c.inches ? 25.4 : 1)); };
        Scan scan;
        scan.setup = {c.inches, float(2 * c.halfBase), float(displayDelay), float(c.range), kPoints, c.probeDelay,
                      float(c.velocity), 100};
        for (int t = 0; t < kTraces; ++t) {
            Trace tr{placeOf(t), 0, std::vector<int16_t>(kPoints, int16_t(kCentreLine))};
            pulse(tr.samples, sampleOf(0), 200);
            pulse(tr.samples, sampleOf(c.wall), 150);
            if (t == kTipTrace) {
                pulse(tr.samples, sampleOf(c.top), 80);
                pulse(tr.samples, sampleOf(c.bottom), -80);
            }
            scan.traces.push_back(std::move(tr));
        }
        QString own = write(QStringLiteral("own.tfd"), fileBytes(scan));
        ASSERT_EQ(pp()->LoadFromFile(own), Loaded);
        const auto cursorTo = [&](int trace, double sample) {
            const int keys = trace - pp()->cursorTrace();
            press(keys < 0 ? PanelKey::Left : PanelKey::Right, std::abs(keys));
            // A vertical key moves a hundredth of the points, 16 samples here, so rounding leaves
            // the cursor up to 8 samples off. In the first case that is 0.125 mm of path, which at
            // 8 mm depth becomes 31.05 / 8 x 0.125, about 0.5 mm. This is why the read-outs are
            // given a tolerance of 1 mm.
            const int steps = int(std::lround((sample - pp()->cursorSample()) / (kPoints / 100)));
            press(steps < 0 ? PanelKey::Up : PanelKey::Down, std::abs(steps));
            ASSERT_EQ(pp()->cursorTrace(), trace);
        };
        std::vector<std::array<float, 5>> readouts;
        const auto connection = QObject::connect(
            pp(), &TofdPPCtrl::HeightReadout,
            [&](float p, float t1, float d1, float t2, float d2) { readouts.push_back({p, t1, d1, t2, d2}); });

        // The zero line on the lateral wave, from a probe delay set wrong: the probe's own.
        float base = float(2 * c.halfBase), velocity = float(c.velocity), delay = 0;
        ASSERT_TRUE(pp()->ApplySettings(base, velocity, delay));
        pp()->MarkOn(hWnd, 0, 0);
        cursorTo(kTipTrace, sampleOf(0));
        press(PanelKey::Take);
        EXPECT_NEAR(pp()->ProbeDelayTime(), c.probeDelay, 0.2);
        // The delay found with the cursor is only as fine as a key step. Setting the exact value
        // keeps that error out of the depths and times checked next. The assignment yields delay
        // itself, so the call still gets a variable.
        ASSERT_TRUE(pp()->ApplySettings(base, velocity, delay = c.probeDelay));

        // Each tip's depth and time, and the height between them.
        pp()->MeasureStart(HeightMeasure, hWnd, 10, 20);
        cursorTo(kTipTrace, sampleOf(c.top));
        press(PanelKey::Take);
        cursorTo(kTipTrace, sampleOf(c.bottom));
        press(PanelKey::Take);
        // From the upper tip to the back wall, taken at another trace: each point at its own place.
        pp()->MeasureStart(HeightMeasure, hWnd, 10, 20);
        cursorTo(kTipTrace, sampleOf(c.top));
        press(PanelKey::Take);
        cursorTo(kWallTrace, sampleOf(c.wall));
        press(PanelKey::Take);
        press(PanelKey::Close);
        // The handler writes to readouts, which lives for one turn of the loop, while the control
        // goes on to the next case. Left connected, it would write to a vector that no longer
        // exists.
        QObject::disconnect(connection);
        ASSERT_EQ(readouts.size(), 4u);
        // Each Take gives one read-out, so 0 and 1 belong to the two tips and 2 and 3 to the tip
        // and the back wall. The odd ones hold both points of their measurement.
        const auto& tips = readouts[1];
        EXPECT_FLOAT_EQ(tips[0], placeOf(kTipTrace));
        EXPECT_NEAR(tips[1], timeOf(c.top), 0.2);
        EXPECT_NEAR(tips[2], c.top, c.tolerance);
        EXPECT_NEAR(tips[3], timeOf(c.bottom), 0.2);
        EXPECT_NEAR(tips[4], c.bottom, c.tolerance);
        EXPECT_NEAR(tips[3] - tips[1], timeOf(c.bottom) - timeOf(c.top), 0.2);
        EXPECT_FLOAT_EQ(readouts[2][0], placeOf(kTipTrace)) << "the first point at the tip's place";
        EXPECT_FLOAT_EQ(readouts[3][0], placeOf(kWallTrace)) << "the second at the back wall's";
        EXPECT_NEAR(readouts[3][4], c.wall, c.tolerance) << "the back wall";
        EXPECT_NEAR(readouts[3][3], timeOf(c.wall), 0.2);
        // The report's text carries the same figures, to one decimal, in the scan's unit.
        const QStringList text = pp()->PointText(0).split(u'|');
        ASSERT_EQ(text.size(), 3);
        // The second line of the text carries the depth of the upper tip and the third the height
        // between the tips, 14 - 8 = 6 mm in the first case. Section 1 is the figure and section 2
        // its unit; the extra 0.05 allows for rounding to one decimal.
        for (const auto& [line, depth] : {std::pair{text[1], c.top}, std::pair{text[2], c.bottom - c.top}}) {
            EXPECT_NEAR(line.section(u' ', 1, 1).toDouble(), depth, c.tolerance + 0.05) << line.toStdString();
            EXPECT_EQ(line.section(u' ', 2, 2), QLatin1String(unit)) << line.toStdString();
        }
        pp()->ClearAllMarks();
    }
}

TEST_F(TofdPPTest, AGainRequestCancelledByTwelveChangesNothingAndAValueApplies)
{
    const QImage plain = map();
    float answer = kGainCancelled;
    // The request passes the gain by reference and the handler's value is the answer; the log
    // shows that answer, 12 or 4.5. The handler reads answer when the request comes, so changing
    // the variable changes the next reply. Its own preview of 3 must be gone after a cancel too.
    QObject::connect(pp(), &TofdPPCtrl::GainChangeRequest, [&](float& gain) {
        // The dialog previews its steps, then answers.
        pp()->setTmpGainChange(3);
        gain = answer;
    });
    events();
    pp()->GainChangeOn(hWnd, 1, 1);
    pp()->setTmpGainChange(6);
    EXPECT_NE(map(), plain) << "the preview shows";
    EXPECT_EQ(pp()->CurrentGainChange(), 0);
    press(PanelKey::Take);
    EXPECT_FALSE(pp()->panel());
    EXPECT_EQ(pp()->CurrentGainChange(), 0);
    EXPECT_EQ(map(), plain) << "cancelled: the preview is gone";

    answer = 4.5f;
    pp()->GainChangeOn(hWnd, 1, 1);
    press(PanelKey::Take);
    EXPECT_EQ(pp()->CurrentGainChange(), 4.5f);
    EXPECT_NE(map(), plain);
    pp()->GainChangeOff();
    pp()->GainChangeOff();
    EXPECT_EQ(map(), plain);
    // The cancelled request brings no GainChanged. The two that follow come from applying 4.5 and
    // from the first GainChangeOff; the second one has nothing to switch off.
    EXPECT_EQ(events(), QStringList({"GainChangeRequest 12", "GainChangeRequest 4.5", "GainChanged", "GainChanged"}));
}

TEST_F(TofdPPTest, TenSnapshotsEachReportedAndEachSelectingItsOwnView)
{
    measureLength(2);
    events();
    pp()->SnapshotAdd(); // 1: one mark, nothing removed
    pp()->LateralWaveOn(hWnd, 1, 1);
    press(PanelKey::Up, 29); // 150 - 87 = 63, on the lateral wave
    press(PanelKey::Take);
    pp()->setZoomIndex(2);
    pp()->SnapshotAdd(); // 2: lateral wave removed, 400 %
    EXPECT_EQ(events(), QStringList({"SnapshotsChanged", "LateralWaveChanged", "SnapshotsChanged"}));
    for (int i = 3; i <= 10; ++i)
        pp()->SnapshotAdd();
    EXPECT_EQ(events(), QStringList(8, QStringLiteral("SnapshotsChanged")));
    pp()->SnapshotAdd();
    EXPECT_EQ(events(), QStringList{"WarningRaised"});
    EXPECT_EQ(pp()->SnapshotTotal(), 10);

    // The current map now has no marks, so the point counts of 1 below can come only from the
    // selected snapshots. Selecting changes what the View members describe, and index 0 stands for
    // the current map.
    pp()->ClearAllMarks();
    pp()->SelectSnapshot(1);
    EXPECT_EQ(pp()->PointCount(), 1);
    EXPECT_FALSE(pp()->ViewLateralOn());
    EXPECT_EQ(pp()->ViewZoomIndex(), 0);
    const QImage first = pp()->ViewMapPicture()->image();
    pp()->SelectSnapshot(2);
    EXPECT_EQ(pp()->PointCount(), 1);
    EXPECT_TRUE(pp()->ViewLateralOn());
    EXPECT_EQ(pp()->ViewZoomIndex(), 2);
    EXPECT_NE(pp()->ViewMapPicture()->image(), first);
    pp()->SelectSnapshot(0);
    EXPECT_EQ(pp()->PointCount(), 0);
    EXPECT_EQ(pp()->ViewMapPicture()->image(), map());

    // Restoring the first brings its state back and reports it once.
    events();
    // Snapshots are numbered from 1. The mark cleared above comes back and the lateral wave is no
    // longer removed, yet one event covers the whole change.
    pp()->SnapshotRestore(1);
    EXPECT_EQ(events(), QStringList{"ProcessingChanged 0 0 0 1"});
    EXPECT_FALSE(pp()->LateralOn());
    EXPECT_EQ(pp()->MeasureCount(), 1);
    EXPECT_EQ(map(), first);

    pp()->SelectSnapshot(10);
    // Before each delete i snapshots are left, so an even i deletes the last and an odd i the
    // first. The very first delete removes number 10, the one selected. The extra delete after the
    // loop finds none and raises nothing, hence ten events.
    for (int i = 10; i >= 1; --i)
        pp()->SnapshotDelete(int16_t(i % 2 ? 1 : pp()->SnapshotTotal()));
    pp()->SnapshotDelete(1);
    EXPECT_EQ(events(), QStringList(10, QStringLiteral("SnapshotsChanged")));
    EXPECT_EQ(pp()->SnapshotTotal(), 0);
    EXPECT_EQ(pp()->PointCount(), 1) << "the selection went back to the current map";
}

TEST_F(TofdPPTest, LinearisationNeedsValidSettingsAndReportsTheFourStates)
{
    const QImage plain = map();
    events();
    pp()->StraightenOn(hWnd, 1, 1);
    // 29 keys of 3 samples take the cursor from 150 to 63, on the lateral wave that the
    // straightening works from.
    press(PanelKey::Up, 29);
    press(PanelKey::Take);
    pp()->LinearizeOn();
    EXPECT_TRUE(pp()->Linearized());
    EXPECT_NE(map(), plain);
    pp()->LinearizeOn();
    pp()->LinearizeOff();
    pp()->StraightenOff();
    // Five calls, four events: the second LinearizeOn changes nothing. The second figure stays 1
    // while linearisation is switched off, so the two settings are independent of each other.
    EXPECT_EQ(events(), QStringList({"StraighteningChanged", "ProcessingChanged 1 1 0 1", "ProcessingChanged 0 1 0 1",
                                     "StraighteningChanged"}));
    EXPECT_EQ(map(), plain);

    float base = 60, velocity = 500, delay = 2;
    EXPECT_FALSE(pp()->ApplySettings(base, velocity, delay));
    EXPECT_EQ(pp()->SoundVelocity(), 5920) << "refused settings are not taken";
    velocity = 6000;
    EXPECT_TRUE(pp()->ApplySettings(base, velocity, delay));
    EXPECT_EQ(pp()->SoundVelocity(), 6000);

    // A file is not refused for its velocity as ApplySettings refuses it: the scan is loaded with
    // 500 in place. Linearising has to check the settings itself, and it warns and stays off.
    Scan s = sampleScan();
    s.setup.velocity = 500;
    QString bad = write(QStringLiteral("bad.tfd"), fileBytes(s));
    EXPECT_EQ(pp()->LoadFromFile(bad), CheckSettings);
    events();
    pp()->LinearizeOn();
    EXPECT_EQ(events(), QStringList{"WarningRaised"});
    EXPECT_FALSE(pp()->Linearized());
}

// A scan recorded while the probes stood still at each place (ten traces a
// position): a key moves the recovery cursor one position along the scan,
// and the panel shows the A-scan recovered there.
TEST_F(TofdPPTest, RecoveryMovesOnePositionAKeyAndShowsTheRecoveredAScan)
{
    Scan still = sampleScan();
    std::vector<Trace> repeated;
    for (const Trace& t : still.traces)
        for (int i = 0; i < 10; ++i)
            repeated.push_back(t);
    still.traces = repeated;
    QString stillFile = write(QStringLiteral("still.tfd"), fileBytes(still));
    ASSERT_EQ(pp()->LoadFromFile(stillFile), Loaded);
    // What the panel shows is the recovered A-scan the report prints.
    const auto shownIsTraceAt = [&](float position) {
        // Comparing two QImages also compares their formats, so both are converted to the same one
        // first. The null check keeps two missing pictures from counting as a match.
        const QImage shown = pp()->panel()->picture().convertToFormat(QImage::Format_RGB32);
        return pp()->AScanPosition() == position && !shown.isNull() &&
               shown == pp()->AScanPicture()->image().convertToFormat(QImage::Format_RGB32);
    };

    pp()->RecoverOn(hWnd, 5, 6);
    ASSERT_TRUE(pp()->panel());
    const float start = pp()->AScanPosition();
    EXPECT_TRUE(shownIsTraceAt(start)) << "the A-scan under the cursor shows at once";
    press(PanelKey::Right);
    // One key is 2 mm here although ten traces share each place. Stepping by trace would leave the
    // position unchanged for up to nine keys.
    EXPECT_EQ(pp()->AScanPosition(), start + 2);
    press(PanelKey::Right, 2);
    EXPECT_EQ(pp()->AScanPosition(), start + 6);
    EXPECT_TRUE(shownIsTraceAt(start + 6));
    press(PanelKey::Left);
    EXPECT_EQ(pp()->AScanPosition(), start + 4);
    // Near the tip the recovered A-scan differs from one far from it.
    const QImage nearTip = pp()->panel()->picture();
    // The scan has 40 positions, so 60 keys reach its start from anywhere and the rest must do
    // nothing.
    press(PanelKey::Left, 60);
    EXPECT_EQ(pp()->AScanPosition(), 0) << "the cursor stops at the scan's start";
    EXPECT_TRUE(shownIsTraceAt(0));
    EXPECT_NE(pp()->panel()->picture(), nearTip);
    pp()->RecoverOff();
}

TEST_F(TofdPPTest, RecoveryZeroLineAndPanelsPlacedByTheWindow)
{
    events();
    // No window named: the map asks where its panel goes.
    QObject::connect(pp(), &TofdPPCtrl::RecoverWindowPlace, [&](int32_t& h, int16_t& x, int16_t& y) {
        h = hWnd;
        x = 30;
        y = 40;
    });
    QObject::connect(pp(), &TofdPPCtrl::ToolWindowPlace, [&](int32_t& h, int16_t& x, int16_t& y) {
        h = hWnd;
        x = 50;
        y = 1;
    });
    pp()->RecoverOn(0, 0, 0);
    ASSERT_TRUE(pp()->panel());
    EXPECT_EQ(pp()->panel()->pos(), QPoint(30, 40));
    EXPECT_TRUE(pp()->RecoverActive());
    press(PanelKey::Right);
    EXPECT_EQ(pp()->AScanPosition(), 42);
    EXPECT_EQ(pp()->AScanPicture()->widthPixels(), 200);
    EXPECT_EQ(pp()->AScanPicture()->heightPixels(), 160);
    pp()->RecoverOff();
    EXPECT_FALSE(pp()->RecoverActive());
    EXPECT_EQ(pp()->AScanPosition(), 42) << "the recovered A-scan stays for the report";
    EXPECT_EQ(events(), QStringList({QStringLiteral("RecoverWindowPlace %1 30 40").arg(hWnd), "RecoverReadout 40",
                                     "RecoverReadout 42", "RecoverEnded"}));

    // The zero line on the lateral wave gives the probe delay that puts depth 0 there.
    float base = 60, velocity = 5920, delay = 0.5f;
    pp()->ApplySettings(base, velocity, delay);
    pp()->MarkOn(0, 0, 0);
    EXPECT_EQ(pp()->panel()->pos(), QPoint(50, 1));
    press(PanelKey::Up, 29); // sample 63
    press(PanelKey::Take);
    const tofd::Setup& s = pp()->scan().setup;
    // Sample 63 lies at 8 + 63 / 15 = 12.2 µs, and the flight over the 60 mm base takes 10.135 µs.
    // The delay becomes about 2.065, near the true 2 because the lateral wave is at sample 62.
    EXPECT_NEAR(timeOfDepth(s, {60, 5920, pp()->ProbeDelayTime()}, 0), sampleTime(s, 63), 1e-3);
    EXPECT_NEAR(pp()->ProbeDelayTime(), 2, 0.1);
    EXPECT_EQ(events(), QStringList({QStringLiteral("ToolWindowPlace %1 50 1").arg(hWnd), "SettingsChecked 0"}));
    // A zero line above where the lateral wave can be warns and changes nothing.
    pp()->MarkOn(hWnd, 0, 0);
    // 60 keys are 180 samples, past the top from here. Even the first sample, at 8 µs, comes
    // before the 10.135 µs the lateral wave needs, so the probe delay would have to be negative.
    press(PanelKey::Up, 60);
    press(PanelKey::Take);
    EXPECT_EQ(events(), QStringList{"SettingsChecked 2"});
}

TEST_F(TofdPPTest, FlipMirrorsTheMapAndDisplaySettingsShowWhenApplied)
{
    const QImage plain = map();
    pp()->LateralWaveOn(hWnd, 1, 1);
    press(PanelKey::Take);
    events();
    pp()->FlipHorizontal();
    EXPECT_EQ(events(), QStringList{"ProcessingChanged 0 0 0 1"});
    EXPECT_FALSE(pp()->LateralOn());
    // The mirrored image equals the plain one only if the lateral wave removal is really gone, not
    // just reported as off. The second flip then restores the map pixel by pixel.
    EXPECT_EQ(map(), plain.mirrored(true, false));
    pp()->FlipHorizontal();
    EXPECT_EQ(map(), plain);

    pp()->InitDisplay(1);
    pp()->setLogic(Negative);
    pp()->setContrast(7);
    EXPECT_EQ(pp()->Logic(), Negative);
    EXPECT_EQ(pp()->Contrast(), Natural) << "an unknown contrast is refused";
    EXPECT_EQ(map(), plain) << "shown only when applied";
    pp()->ApplyDisplay(1);
    const QImage negative = map();
    // One point lies in the quiet area near the top, the other on row 62 x 320 / 300 = 66, at the
    // lateral wave. The tolerance of 1 allows for rounding in the grey levels.
    for (QPoint at : {QPoint(5, 5), QPoint(200, 62 * 320 / 300)})
        EXPECT_NEAR(qGray(negative.pixel(at)), 255 - qGray(plain.pixel(at)), 1) << at.x() << "," << at.y();
    pp()->setContrast(Sharp);
    pp()->ApplyDisplay(1);
    EXPECT_NE(map(), negative);
    // Unlike the setters for logic and contrast, InitDisplay puts the defaults back and shows them
    // at once. setRectified below needs no ApplyDisplay either.
    pp()->InitDisplay(1);
    EXPECT_EQ(pp()->Logic(), Positive);
    EXPECT_EQ(pp()->Contrast(), Natural);
    EXPECT_EQ(map(), plain);
    pp()->setRectified(true);
    EXPECT_NE(map(), plain);
}

// The level a sample shows at: the centre line is the palette's middle, the positive half-waves lie above
// it and the negative ones below, at every contrast; rectified, the centre line is the bottom.
TEST_F(TofdPPTest, TheCentreLineIsThePalettesMiddleAndHalfWavesLieEitherSide)
{
    const Scan s = sampleScan();
    const std::vector<int16_t>& first = s.traces.front().samples;
    // Both half-waves of the pulse lie within a few samples of its centre, so 8 samples to either
    // side hold the trough and the crest. Sample 20 is far enough away to stay on the centre line,
    // which the assertion confirms.
    const auto lateral = std::minmax_element(first.begin() + kLateralSample - 8, first.begin() + kLateralSample + 8);
    const int quiet = 20, trough = int(lateral.first - first.begin()), crest = int(lateral.second - first.begin());
    ASSERT_EQ(first[quiet], kCentreLine);

    struct Case {
        int16_t logic, contrast;
        bool rectified;
        int quietLevel;
        bool crestAbove, troughBelow; // than the quiet level
    };
    // Level 6 is the middle of the levels 0 to 12. Negative logic swaps the sides, so the crest
    // falls below it and the trough above. Rectified, the quiet level is 0 and nothing can lie
    // below that, hence the false for the trough.
    for (const Case c : {Case{Positive, Natural, false, 6, true, true}, Case{Positive, Soft, false, 6, true, true},
                         Case{Positive, Sharp, false, 6, true, true}, Case{Negative, Natural, false, 6, false, false},
                         Case{Positive, Sharp, true, 0, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "logic " << c.logic << " contrast " << c.contrast << " rectified "
                                        << c.rectified);
        pp()->setRectified(c.rectified);
        pp()->InitDisplay(1);
        pp()->setLogic(c.logic);
        pp()->setContrast(c.contrast);
        pp()->ApplyDisplay(1);
        const QImage img = map();
        const Display d{Grey, c.rectified, c.logic, c.contrast};
        const auto colours = levelColours(d);
        // Goes back from a sample to the row showing it, then from the pixel's colour to its index
        // in the palette. The middle column belongs to another trace than first, but the lateral
        // wave is the same in each trace and the tip echo is too far down to disturb it.
        const auto levelAt = [&](int sample) {
            const Processing none{};
            const Processed shown = process(s, none);
            const std::vector<int> rows = rowSamples(MapFrame(s, shown, none, img.size()));
            const auto row = std::find(rows.begin(), rows.end(), sample);
            EXPECT_NE(row, rows.end()) << "sample " << sample << " is on no row";
            const QRgb rgb = img.pixel(img.width() / 2, int(row - rows.begin()));
            return int(std::find(colours.begin(), colours.end(), rgb) - colours.begin());
        };
        EXPECT_EQ(levelAt(quiet), c.quietLevel);
        EXPECT_EQ(levelAt(crest) > c.quietLevel, c.crestAbove);
        EXPECT_EQ(levelAt(trough) < c.quietLevel, c.troughBelow);
        if (c.rectified)
            EXPECT_GT(levelAt(trough), 0) << "rectified: the negative half-wave shows as strong";
    }
}

} // namespace
