/*
 * Checks that instrument settings survive a trip through a settings file or the registry, and that
 * damaged input leaves the instrument as it was. The file tests save from a live driver, compare
 * or patch bytes at fixed offsets, open the result and then look at the driver, the global
 * context, the message boxes and the calls the A-scan control recorded. The registry tests do the
 * same with the digital key. Since the context and registry are shared by the whole process, the
 * fixture clears them before building a driver. Between saving and loading, tests change the state
 * on purpose, so that a value that matches afterwards must have come from the stored data.
 */
#include "context.h"
#include "dgsascan.h"
#include "dgscurve.h"
#include "korin34.h"
#include "korin34dig.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "littleendian.h"
#include "prmodule.h"
#include "settings.h"
#include "windows.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>
#include <vb/files.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace dravik36 {
namespace {

// Initialize is given this short form, while direct registry access uses the full path below. The
// two must end alike, or the tests would look at a different key from the driver.
const QString kSettingsKey = QStringLiteral("Quolan\\Korin3-5");
const QString kSettingsKeyPath = QStringLiteral("Software\\Sorvik2006\\Quolan\\Korin3-5");

using test::at;

// A board driver on scripted ports with the real DGS curve and stores and a
// recording A-scan control attached.
class SettingsTest : public ::testing::Test {
protected:
    // The order matters: the old context and registry tree go first so that the unit system is
    // read from a clean key, and the window factories are installed before the driver is created
    // and initialised.
    SettingsTest() : bus(std::make_unique<ports::ScriptedBackend>())
    {
        resetContext();
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006"));
        ReadUnitSystem();
        Windows w;
        w.makeDigitizerDGS = &makeDigitizerDGS;
        w.makeDigitizerStore = &makeDigitizerStore;
        scoped = std::make_unique<ScopedWindows>(std::move(w));
        driver = com::make<Korin34>();
        driver->Initialize(vb::Variant(kSettingsKey), vb::Variant(int16_t(800)), vb::Variant(int16_t(576)));
        driver->setAScan(com::Ref<com::IUnknown>(ascan.get()));
        // The 400 samples count from 0 to 96 and start again, so sample 96 is 96 and sample 97 is
        // 0. A shifted or shortened trace would therefore not compare equal.
        for (int i = 0; i < 400; ++i)
            ascan->trace.push_back(int16_t(i % 97));
        // The temporary folder of a laid-out data root.
        QDir().mkpath(sys::hostPath(sys::tempFolder()));
        path = sys::tempFolder() + QStringLiteral("settings.par");
    }
    ~SettingsTest() override
    {
        // The driver goes while the window factories are still installed, and the context is reset
        // last, once nothing here uses it. The remaining members are destroyed after this body, in
        // reverse order of declaration.
        driver.reset();
        scoped.reset();
        resetContext();
    }
    Korin34Dig& dig() { return *driver->digital(); }
    PRProperty& gain() { return *driver->receiver()->Gain(); }
    // The file as the writer left it (kept as a fuzz seed too).
    QByteArray saved()
    {
        // The file is read anew on each call. The seed's name comes from a hash of the bytes, so
        // equal files share one name.
        const QByteArray b = testsupport::readHostFile(sys::hostPath(path));
        testsupport::keepFuzzSeed(QStringLiteral("settings-%1.par").arg(qHash(b), 0, 16), b);
        return b;
    }
    // The fatal assertion needs a function returning void; it leaves this helper only and does not
    // end the calling test.
    void write(const QByteArray& b) { ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(path), b)); }
    reg::HKEY digitalKey()
    {
        reg::HKEY k = reg::HKEY_NULL;
        // Opens the key, creating it if it is absent. The handle belongs to the caller, who closes
        // it.
        reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\Digital"),
                            reg::REG_OPTION_NON_VOLATILE, reg::KEY_ALL_ACCESS, &k);
        return k;
    }
    reg::HKEY instrumentKey()
    {
        reg::HKEY k = reg::HKEY_NULL;
        reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath, reg::REG_OPTION_NON_VOLATILE, reg::KEY_ALL_ACCESS, &k);
        return k;
    }
    bool hasValue(reg::HKEY k, const char* name)
    {
        // With null type, data and size pointers the query only tells whether the value exists.
        return reg::RegQueryValueEx(k, QString::fromLatin1(name), nullptr, nullptr, nullptr) == reg::ERROR_SUCCESS;
    }
    // Three DAC points in DAC mode.
    void recordDAC()
    {
        // Gives times 10, 20 and 30 with heights 400, 300 and 200, each at gain 30.5. Later checks
        // rely on these numbers, for instance height 200 for the last point.
        for (int i = 0; i < 3; ++i)
            dig().m_dacPointArray[size_t(i)] = DACPoint{10.f * float(i + 1), int16_t(400 - 100 * i), 0, 30.5f};
        dig().m_settingDgsMode = vb::True;
        // The point count is set while m_settingDgsMode is on, and the mode after it is off again,
        // so the points are in place before DAC mode starts.
        dig().DacPoints()->setValue(3);
        dig().m_settingDgsMode = vb::False;
        dig().DacMode()->setValue(1);
    }

    forms::test::Harness harness;
    ports::ScopedBus bus;
    std::unique_ptr<ScopedWindows> scoped;
    com::Ref<Korin34> driver;
    // Created by its initialiser before the constructor body runs, which is why the body can
    // attach it and fill its trace.
    com::Ref<test::StoreAScan> ascan = com::make<test::StoreAScan>();
    QString path;
};

TEST_F(SettingsTest, HeadAndFirstBlocksOfDefaultSettings)
{
    ASSERT_TRUE(SaveSettingsFile(*driver, path));
    const QByteArray f = saved();
    // The head is 16 bytes: a mark byte, the version as a little-endian int32 at offset 1, the
    // name from offset 5 and the unit as a float at offset 12. Other tests patch these offsets.
    EXPECT_EQ(f.left(16).toHex(), QByteArray("2d020000004b6f72696e33000000803f"));
    // Pulser: three lists and PRF with its step, then the firing level.
    EXPECT_EQ(at<int16_t>(f, 16 + 4 + 4 + 4), driver->pulser()->PRF()->StepIndex());
    EXPECT_EQ(at<int16_t>(f, 34), 14);
    // Receiver: gain with its step first.
    EXPECT_EQ(at<float>(f, 36), 30);
    EXPECT_EQ(at<int16_t>(f, 40), 0);

    // The digital block starts at 54, right after the receiver block that begins at 36. The
    // patches in the damage tests use the same base.
    const qsizetype d = 54;
    EXPECT_EQ(f.mid(d, 14).toHex(), QByteArray("0000000000000000000000000000"));
    EXPECT_EQ(f.mid(d + 48, 20), QByteArray(20, ' ')); // diameter and probe name: blanks
    EXPECT_EQ(at<int16_t>(f, d + 114), 1);              // the remembered curve display
    EXPECT_EQ(at<int32_t>(f, d + 116), 0);
    EXPECT_EQ(at<int32_t>(f, d + 120), 0);
    EXPECT_EQ(at<int32_t>(f, d + 124), 0);
    // The parameter records follow at once: Angle, aStart, aSwitch, ...
    EXPECT_EQ(at<float>(f, d + 128), dig().Angle()->Value());
    // A parameter record is a float value followed by an int16 step index, so the step sits 4
    // bytes after its value.
    EXPECT_EQ(at<int16_t>(f, d + 132), dig().Angle()->StepIndex());
    EXPECT_EQ(at<float>(f, d + 128 + 86), dig().Range()->Value());
    EXPECT_EQ(at<float>(f, d + 128 + 102), dig().USVelocity()->Value());
    // The live trace is stored too, then the curvature.
    const qsizetype picture = d + 128 + 108;
    // The picture is a uint16 count and then one int16 per sample, so sample 96 lies at 2 + 2 * 96
    // bytes into it.
    EXPECT_EQ(at<uint16_t>(f, picture), 400);
    EXPECT_EQ(at<int16_t>(f, picture + 2 + 2 * 96), 96);
    // With no curve points stored the picture starts at 54 + 128 + 108 = 290. The count and 400
    // samples take 802 bytes and the curvature 10, which makes the file 1102 bytes long.
    EXPECT_EQ(f.size(), picture + 802 + 10);
    EXPECT_EQ(f.at(f.size() - 10), 0);
}

TEST_F(SettingsTest, ARoundTripRestoresCurvesDGSFrozenTraceAndGainChange)
{
    recordDAC();
    dig().dgsPoints = 5;
    // Heights run 410, 360, 310, 260, 210. They differ from the DAC heights, so the curve sent to
    // the control after loading shows which array it was built from.
    for (int i = 0; i < 5; ++i)
        dig().m_dgsPointArray[size_t(i)] = DACPoint{5.f * float(i), int16_t(410 - 50 * i), 0, 0};
    dig().m_dgsActive = vb::True;
    dig().setDGSProbName(QStringLiteral("MWB45"));
    dgsOf(dig())->dgsMatAtten = 20;
    dig().m_curvedObject = vb::True;
    dig().m_diameter = 250;
    dig().m_finiteThickness = vb::True;
    dig().m_thickness = 12;
    dig().m_alarmSwitchPerGate[1] = 1;
    dig().m_alarmLogicPerGate[1] = 1;
    dig().Range()->setValue(150);
    {
        const reg::HKEY pre = [] {
            reg::HKEY k = reg::HKEY_NULL;
            reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\PreDGS\\Digital"),
                                reg::REG_OPTION_NON_VOLATILE, reg::KEY_ALL_ACCESS, &k);
            return k;
        }();
        // Stands in for the settings kept from before DGS mode. The file has to carry this key,
        // because the test deletes it before opening.
        WriteRegString(pre, QStringLiteral("Range"), QStringLiteral("100"));
        reg::RegCloseKey(pre);
    }
    gain().setValue(30);
    driver->Freeze();
    // Freezing at 30 and then moving to 33 gives a gain change of 3, which the file stores apart
    // from the frozen gain.
    gain().setValue(33);
    ASSERT_TRUE(SaveSettingsFile(*driver, path));
    // Saving writes the frozen gain of 30 but must leave the instrument's current gain at 33.
    EXPECT_EQ(gain().Value(), 33);
    EXPECT_EQ(at<float>(saved(), 36), 30); // the receiver block carries the frozen gain
    // In this file the gain change is the last float, behind the saved key, so it is read
    // correctly only if the key's length was handled correctly.
    EXPECT_EQ(at<float>(saved(), saved().size() - 4), 3);

    // Everything changes, and the saved key goes.
    driver->Unfreeze();
    dig().m_dgsActive = vb::False;
    dig().dgsPoints = 0;
    dig().m_dacPointArray = {};
    dig().m_curvedObject = vb::False;
    dig().m_alarmSwitchPerGate = {0, 0};
    dig().setDGSProbName({});
    dig().Range()->setValue(300);
    gain().setValue(50);
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\PreDGS"));
    // Cleared so that the calls checked below can only come from opening the file.
    ascan->clearCalls();

    OpenSettingsFile(*driver, path);
    EXPECT_TRUE(harness.boxes().shown().empty());
    EXPECT_EQ(dig().Range()->Value(), 150);
    EXPECT_TRUE(dig().DGSActive());
    EXPECT_TRUE(context().DGSCurveActive);
    EXPECT_EQ(dig().DacMode()->Value(), 4); // whatever the stored mode says
    EXPECT_EQ(dig().DacPoints()->Value(), 5);
    // The name occupies ten characters in the file, so the five letters come back padded with five
    // blanks.
    EXPECT_EQ(dig().DGSProbName(), QStringLiteral("MWB45     "));
    EXPECT_EQ(dig().DGSMatAtten(), 20);
    EXPECT_EQ(dig().MaterialAtten()->Value(), 20);
    EXPECT_EQ(dig().m_dacPointArray[2].Y, 200);
    EXPECT_EQ(dig().m_dacPointArray[2].Gain, 30.5f);
    EXPECT_EQ(dig().m_alarmSwitchPerGate[1], 1);
    EXPECT_EQ(dig().m_alarmLogicPerGate[1], 1);
    ASSERT_EQ(ascan->curves[0].size(), 5u);
    // The fifth DGS point: 410 - 50 * 4 = 210.
    EXPECT_EQ(ascan->curves[0][4].Y, 210);
    EXPECT_TRUE(ascan->calls.contains(QStringLiteral("SetCurveMileStones(0,5)")));
    EXPECT_EQ(ascan->shownTrace, ascan->trace);
    EXPECT_TRUE(dig().IsFreezed());
    EXPECT_TRUE(context().GainFrozen);
    // The saved key is back, and the gain change that follows it was read.
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\PreDGS\\Digital"),
                              QStringLiteral("Range")),
              QStringLiteral("100"));
    EXPECT_EQ(context().FrozenGain, 30);
    // The frozen gain of 30 plus the stored change of 3.
    EXPECT_EQ(gain().Value(), 33);
    // Both values appear because the curved object and finite thickness flags were on; the version
    // test shows -1 for a part that is off.
    EXPECT_EQ(ascan->calls.filter(QStringLiteral("SetCurvature")).last(), QStringLiteral("SetCurvature(250,12)"));
}

// A file opens in the freeze state it was saved in, whatever the display was
// doing before, and the freeze button names that state: its cycle leads back
// to a live display with the presses it gives.
TEST_F(SettingsTest, AFileOpensInTheFreezeStateItWasSavedIn)
{
    forms::Form host;
    auto* button = host.add<forms::CommandButton>(QStringLiteral("CmdFreeze"));
    driver->setFreezeButton(com::objectHandle(button));
    const LibraryContext& c = context();
    enum class Saved { Live, Frozen, Peak };
    struct Case {
        Saved saved;
        // With display 0 the button passes through peak freeze before going live, while display 3
        // leads straight from frozen to live. That is why toLive has different lengths.
        int display;
        bool frozenBefore;
        const char* caption;
        // The limits are those expected after opening: a frozen gain of 30 allows 24 to 36, six
        // either way, while a peak freeze leaves the full 0 to 120.
        float gain, low, high;
        std::vector<const char*> toLive; // the captions while pressing the button, the last one live
    };
    const Case cases[] = {
        {Saved::Live, 0, false, "&FrzPeak", 30, 24, 36, {"Un&Freeze", "&Freeze"}},
        {Saved::Live, 0, true, "&FrzPeak", 30, 24, 36, {"Un&Freeze", "&Freeze"}},
        {Saved::Frozen, 0, false, "&FrzPeak", 33, 24, 36, {"Un&Freeze", "&Freeze"}},
        {Saved::Frozen, 0, true, "&FrzPeak", 33, 24, 36, {"Un&Freeze", "&Freeze"}},
        {Saved::Frozen, 3, false, "Un&Freeze", 33, 24, 36, {"&Freeze"}},
        {Saved::Frozen, 3, true, "Un&Freeze", 33, 24, 36, {"&Freeze"}},
        {Saved::Peak, 0, false, "Un&freeze", 30, 0, 120, {"&Freeze"}},
        {Saved::Peak, 0, true, "Un&freeze", 30, 0, 120, {"&Freeze"}},
    };
    for (const Case& k : cases) {
        // Names the case in failure messages as saved state and display number: "1/3 over a live
        // display" is a frozen file with display 3.
        const std::string what = std::to_string(int(k.saved)) + "/" + std::to_string(k.display)
                                 + (k.frozenBefore ? " over a frozen display" : " over a live display");
        driver->Unfreeze();
        dig().Display()->setValue(float(k.display));
        gain().setValue(30);
        if (k.saved != Saved::Live) {
            // One press freezes and a second goes on to peak freeze, so the state is reached
            // through the same button a user presses.
            driver->FrzButton_Click();
            if (k.saved == Saved::Peak)
                driver->FrzButton_Click();
            else
                gain().setValue(33);
        }
        ASSERT_TRUE(SaveSettingsFile(*driver, path)) << what;

        // Going live first lifts the limits of a frozen gain; 50 would lie outside 24 to 36.
        driver->Unfreeze();
        dig().Display()->setValue(float(k.display));
        gain().setValue(50);
        if (k.frozenBefore)
            driver->Freeze();
        OpenSettingsFile(*driver, path);

        EXPECT_EQ(ascan->shownTrace, ascan->trace) << what;
        EXPECT_TRUE(ascan->frozen) << what;
        EXPECT_EQ(ascan->freezePeak, k.saved == Saved::Peak) << what;
        // A file saved live also opens on a frozen display with its gain frozen, so only the peak
        // case expects false here.
        EXPECT_EQ(c.GainFrozen, k.saved != Saved::Peak) << what;
        EXPECT_EQ(c.PeakFrozen, k.saved == Saved::Peak) << what;
        EXPECT_EQ(button->Caption(), QString::fromUtf8(k.caption)) << what;
        // The gain before opening was 50, so 30 here must come from the file, even if the display
        // had been frozen at 50.
        if (k.saved != Saved::Peak)
            EXPECT_EQ(c.FrozenGain, 30) << what;
        EXPECT_EQ(gain().Value(), k.gain) << what;
        EXPECT_EQ(gain().MinValue(), k.low) << what;
        EXPECT_EQ(gain().MaxValue(), k.high) << what;

        for (const char* next : k.toLive) {
            driver->FrzButton_Click();
            // Captions are compared exactly, including letter case: the table has "Un&freeze"
            // after opening a peak file and "Un&Freeze" on the way through the button's cycle.
            EXPECT_EQ(button->Caption(), QString::fromUtf8(next)) << what;
        }
        EXPECT_FALSE(ascan->frozen) << what;
        EXPECT_FALSE(ascan->freezePeak) << what;
        EXPECT_FALSE(c.GainFrozen || c.PeakFrozen) << what;
    }
    // The form and its button are local to this test, so the driver must let go of the button
    // before they are destroyed.
    driver->setFreezeButton({});
}

TEST_F(SettingsTest, VersionZeroAndOneFilesAreRead)
{
    dig().m_curvedObject = vb::True;
    dig().m_diameter = 300;
    driver->pulser()->setFiringLevel(9);
    ASSERT_TRUE(SaveSettingsFile(*driver, path));
    const QByteArray v2 = saved();

    // The firing level is the int16 at 34, so joining the bytes before 34 to those from 36 on
    // removes just that field.
    QByteArray v1 = v2.left(34) + v2.mid(36); // no firing level
    qToLittleEndian<int32_t>(1, v1.data() + 1);
    // Takes the 11 bytes of name and unit, then the pulser's 18 bytes from 16 up to the firing
    // level, then everything from the receiver on.
    QByteArray v0 = v2.mid(5, 11) + v2.mid(16, 18) + v2.mid(36); // no mark, no version
    v0.chop(10);                                                 // and no curvature

    for (const auto& [bytes, version, curvature] :
         {std::tuple{v1, 1, QStringLiteral("SetCurvature(300,-1)")}, {v0, 0, QStringLiteral("SetCurvature(-1,-1)")}}) {
        // Set to 9 before each opening, so the 14 expected below has to be the default that is
        // applied when a file has no firing level.
        driver->pulser()->setFiringLevel(9);
        dig().m_curvedObject = vb::True;
        write(bytes);
        ascan->clearCalls();
        OpenSettingsFile(*driver, path);
        EXPECT_TRUE(harness.boxes().shown().empty()) << version;
        EXPECT_EQ(context().SettingsFileVersion, version);
        EXPECT_EQ(driver->pulser()->FiringLevel(), 14);
        // The version 1 file still holds diameter 300 with no thickness. Version 0 has no
        // curvature, so the flag set above must be switched off and both values become -1.
        EXPECT_EQ(ascan->calls.filter(QStringLiteral("SetCurvature")).last(), curvature);
    }
}

TEST_F(SettingsTest, DamagedAndOtherUnitFilesChangeNothing)
{
    recordDAC();
    ASSERT_TRUE(SaveSettingsFile(*driver, path));
    const QByteArray good = saved();
    dig().Range()->setValue(77);
    dig().DacMode()->setValue(0);

    QByteArray name = good;
    name[6] = 'X';
    QByteArray tooMany = good;
    // The int32 at offset 124 of the digital block is a point count; 41 is one more than the 40
    // points the store holds.
    qToLittleEndian<int32_t>(41, tooMany.data() + 54 + 124);
    QByteArray otherUnit = good;
    qToLittleEndian<float>(25.4f, otherUnit.data() + 12);
    struct Case {
        QByteArray bytes;
        const char* text;
    };
    for (const Case& c : {Case{name, "Stored Data is Partialy Damaged!!!"}, Case{good.left(good.size() - 3), "Stored"},
                          Case{tooMany, "Stored"}, Case{otherUnit, "Imperial Measurement Unit"}}) {
        write(c.bytes);
        // The answer is queued first because the box comes up inside OpenSettingsFile.
        harness.boxes().answer(forms::vbOK);
        OpenSettingsFile(*driver, path);
        ASSERT_FALSE(harness.boxes().shown().empty());
        EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(QString::fromLatin1(c.text)))
            << harness.boxes().shown().back().prompt.toStdString();
        // The file holds another range and DAC mode 1, so 77 and 0 show that nothing was applied
        // before the refusal.
        EXPECT_EQ(dig().Range()->Value(), 77);
        EXPECT_EQ(dig().DacMode()->Value(), 0);
    }
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Attention"));
    // Boxes add up over the loop, so index 3 belongs to the fourth case, the file in the other
    // unit, which has its own title.
    EXPECT_EQ(harness.boxes().shown()[3].title, QStringLiteral("Sorvik 2006"));
}

TEST_F(SettingsTest, FilesPastWhatTheLayoutAndInstrumentHoldAreRefusedWhole)
{
    // A DGS file with its saved key, then the key goes as after a DGS session.
    recordDAC();
    dig().m_dgsActive = vb::True;
    ASSERT_EQ(reg::writeString(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\PreDGS\\Digital"),
                               QStringLiteral("Range"), QStringLiteral("100")),
              reg::ERROR_SUCCESS);
    ASSERT_TRUE(SaveSettingsFile(*driver, path));
    const QByteArray good = saved();
    dig().m_dgsActive = vb::False;
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\PreDGS"));
    dig().Range()->setValue(77);
    dig().DacMode()->setValue(0);

    // The saved key's block is found by its marker because its offset depends on what precedes it;
    // the value count lies 12 bytes into the block.
    const qsizetype block = good.indexOf("SRVKREG1");
    ASSERT_GT(block, 0);
    QByteArray badKey = good; // the saved key's value count claims more than its bytes hold
    qToLittleEndian<quint32>(0x7fffffff, badKey.data() + block + 12);
    QByteArray farDac = good; // the first DAC point 1e30 µs away
    qToLittleEndian<float>(1e30f, farDac.data() + 54 + 128);
    QByteArray secondDac = good;
    qToLittleEndian<float>(-1e30f, secondDac.data() + 54 + 128 + 20);
    for (const auto& [what, bytes] : {std::pair{"saved key", badKey}, {"DAC time", farDac},
                                      {"second DAC time", secondDac}}) {
        write(bytes);
        harness.boxes().answer(forms::vbOK);
        OpenSettingsFile(*driver, path);
        ASSERT_FALSE(harness.boxes().shown().empty()) << what;
        EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(QStringLiteral("Damaged"))) << what;
        // The key was deleted above, so its absence shows that a refused file does not restore it,
        // not even in part.
        EXPECT_FALSE(reg::keyExists(reg::HKEY_LOCAL_MACHINE, kSettingsKeyPath + QStringLiteral("\\PreDGS"))) << what;
        EXPECT_EQ(dig().Range()->Value(), 77) << what;
        EXPECT_EQ(dig().DacMode()->Value(), 0) << what;
    }

    // The good file followed by 4 GiB: its size must not wrap to the good one's.
    write(good);
    const QString host = sys::hostPath(path);
    {
        QFile f(host);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Cut to 32 bits, this size would equal that of the good file, and the good bytes do stand
        // at the front.
        ASSERT_TRUE(f.resize((qint64(1) << 32) + good.size())); // sparse: no disk used
    }
    int16_t n = vb::FreeFile();
    vb::Open(path, vb::OpenMode::Binary, n, 0, vb::Access::Read);
    // Checks that LOF itself reports the full 64-bit length before the settings reader is tried.
    EXPECT_EQ(vb::LOF(n), (int64_t(1) << 32) + good.size());
    vb::Close(n);
    const size_t before = harness.boxes().shown().size();
    harness.boxes().answer(forms::vbOK);
    OpenSettingsFile(*driver, path);
    // Earlier cases left boxes in the list, so the count must grow by exactly one for this
    // opening.
    ASSERT_EQ(harness.boxes().shown().size(), before + 1);
    EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(QStringLiteral("Damaged")));
    EXPECT_EQ(dig().Range()->Value(), 77);
    QFile::remove(host);
}

TEST_F(SettingsTest, AFirstStartFillsTheDigitalKey)
{
    const reg::HKEY key = instrumentKey();
    // The tree was deleted by the fixture, so this load finds few values and is expected to write
    // many defaults itself.
    dig().LoadFromRegistry(key, vb::False);
    const reg::HKEY d = digitalKey();
    for (const char* v : {"GateALogic", "GateBLogic", "Angle", "AngleStep", "aSwitch", "USVelocity", "USVelocityStep",
                          "dgsMode", "dgsProbeName", "dgsPoints", "OldUSVel", "DacPoints", "MeasValue"})
        EXPECT_TRUE(hasValue(d, v)) << v;
    for (const char* v : {"aSwitchStep", "DacMode", "DacCurve", "OldDacCurve", "CurvedObj", "Diameter", "KnownThick",
                          "Thickness", "DACArray", "DGSArray"})
        EXPECT_FALSE(hasValue(d, v)) << v;
    EXPECT_EQ(ReadRegString(d, QStringLiteral("dgsProbeName")), QString(10, u' '));
    EXPECT_EQ(ReadRegString(d, QStringLiteral("dgsMode")), QStringLiteral("False"));
    EXPECT_EQ(dig().DacMode()->Value(), 0);
    EXPECT_FALSE(dig().m_curvedObject);
    EXPECT_EQ(dig().m_diameter, 500);
    EXPECT_EQ(dig().m_thickness, 10);
    reg::RegCloseKey(d);
    reg::RegCloseKey(key);
}

TEST_F(SettingsTest, RegistryRoundTripWithCurvesAndAPeakPicture)
{
    recordDAC();
    dig().m_alarmSwitchPerGate[1] = 1;
    dig().m_alarmLogicPerGate[1] = 1;
    dig().m_diameter = 250.1234f;
    dig().m_curvedObject = vb::True;
    context().PeakFrozen = true;
    ascan->trace = {5, -3, 7};
    // Selects the second gate, so that the alarm switch and logic read back after loading are
    // those of index 1.
    dig().SetupGate()->setValue(1);
    const reg::HKEY key = instrumentKey();
    dig().SaveToRegistry(key);
    const reg::HKEY d = digitalKey();
    // One number carries both settings of the gate: with switch and logic at 1 it is 3.
    EXPECT_EQ(ReadRegString(d, QStringLiteral("GateBLogic")), QStringLiteral("3"));
    // Floats are stored as text with six significant digits, so 250.1234 loses its last digit, and
    // the load is later compared with 250.123.
    EXPECT_EQ(ReadRegString(d, QStringLiteral("Diameter")), QStringLiteral("250.123"));
    EXPECT_EQ(ReadRegString(d, QStringLiteral("FreezePic")), QStringLiteral("2"));
    reg::DWORD size = 0;
    reg::RegQueryValueEx(d, u"DACArray", nullptr, nullptr, &size);
    // Three points of 10 bytes each.
    EXPECT_EQ(size, 30u);
    QByteArray pic(8, '\0');
    size = 8;
    ASSERT_EQ(reg::RegQueryValueEx(d, u"PicData", nullptr, reinterpret_cast<reg::BYTE*>(pic.data()), &size),
              reg::ERROR_SUCCESS);
    // A little-endian count of 3 followed by the samples 5, -3 and 7, which makes 2 + 3 * 2 = 8
    // bytes.
    EXPECT_EQ(pic.toHex(), QByteArray("03000500fdff0700"));

    dig().m_dacPointArray = {};
    dig().DacMode()->setValue(0);
    dig().m_alarmSwitchPerGate = {0, 0};
    context().PeakFrozen = false;
    dig().SetupGate()->setValue(0);
    ascan->clearCalls();
    dig().LoadFromRegistry(key, vb::True);
    EXPECT_EQ(dig().DacMode()->Value(), 1);
    EXPECT_EQ(dig().DacCurve()->Value(), 1); // three points in DAC mode show the curve
    EXPECT_EQ(dig().m_dacPointArray[1].DACTime, 20);
    EXPECT_EQ(dig().AlarmSwitch()->Value(), 1);
    EXPECT_EQ(dig().AlarmLogic()->Value(), 1);
    EXPECT_FLOAT_EQ(dig().m_diameter, 250.123f);
    // A peak picture restores the peak state without counting as an ordinary freeze.
    EXPECT_FALSE(dig().IsFreezed());
    EXPECT_TRUE(context().PeakFrozen);
    EXPECT_TRUE(ascan->freezePeak);
    EXPECT_EQ(ascan->shownTrace, (std::vector<int16_t>{5, -3, 7}));

    // A DAC point 1e30 µs away (an imported or restored key) is refused like a missing array.
    {
        QByteArray far(30, '\0');
        for (int i = 0; i < 3; ++i) {
            // The time is the float at the start of each 10-byte point and the height the int16 at
            // offset 8. Only the middle point is out of range.
            qToLittleEndian<float>(i == 1 ? 1e30f : 10.f * float(i + 1), far.data() + 10 * i);
            qToLittleEndian<int16_t>(int16_t(300), far.data() + 10 * i + 8);
        }
        ASSERT_EQ(reg::RegSetValueEx(d, u"DACArray", reg::REG_BINARY, reinterpret_cast<const reg::BYTE*>(far.data()),
                                     reg::DWORD(far.size())),
                  reg::ERROR_SUCCESS);
        dig().m_dacPointArray = {};
        dig().LoadFromRegistry(key, vb::True);
        EXPECT_EQ(dig().m_dacPointArray[1].DACTime, 0) << "nothing of the array is taken";
        // The first point's own time of 10 was acceptable, so 0 here shows that one bad point
        // rejects the entire array.
        EXPECT_EQ(dig().m_dacPointArray[0].DACTime, 0);
    }

    // A DGS curve whose points are missing loads without DGS and, with no DAC points, without a curve.
    WriteRegString(d, QStringLiteral("dgsMode"), QStringLiteral("True"));
    WriteRegString(d, QStringLiteral("dgsPoints"), QStringLiteral("4"));
    // With the array gone there are no DAC points to fall back on, so the curve mode has to end at
    // 0.
    reg::RegDeleteValue(d, u"DACArray");
    dig().LoadFromRegistry(key, vb::False);
    EXPECT_FALSE(dig().DGSActive());
    EXPECT_EQ(dig().DacMode()->Value(), 0);
    EXPECT_EQ(dig().DacPoints()->Value(), 0);
    // Loading with False leaves the display live, whereas the earlier load with True brought the
    // peak picture back.
    EXPECT_FALSE(dig().IsFreezed());
    EXPECT_FALSE(context().PeakFrozen);
    // A point count beyond the store is refused like a missing array.
    WriteRegString(d, QStringLiteral("dgsPoints"), QStringLiteral("99"));
    dig().LoadFromRegistry(key, vb::False);
    // Only the upper bound is checked: 99 must not get through, because the store has room for 40
    // points.
    EXPECT_LE(dig().dgsPoints, 40);
    EXPECT_EQ(dig().DacMode()->Value(), 0);
    reg::RegCloseKey(d);
    reg::RegCloseKey(key);
}

} // namespace
} // namespace dravik36
