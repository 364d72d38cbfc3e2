// The Inspector: identity and unit, its parameter set in the registry, the
// module board and the speaker on the port bus, palettes and named scales.
#include "fakes.h"
#include "module.h"
#include "moduleclass.h"
#include "palettes.h"
#include "frmback.h"
#include "inspector.h"
#include "module1.h"

#include <com/dispatch.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/osversion.h>
#include <system/paths.h>
#include <system/regional.h>
#include <testsupport/hostfiles.h>
#include <vb/date.h>
#include <vb/format.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

using namespace reg;
using ports::Access;
using ports::Direction;

// Tests of the module's Inspector against the registry and a scripted port bus. An Inspector takes
// the unit and the list of named scales when it is made, loads its parameters and sets up the
// board in Start, and writes the kept parameters back in CloseModule, so the tests seed the
// registry before com::make or before Start according to what they check. The module object behind
// thisModule() is shared by the tests, which is why the fixture resets its context, wizard hook
// and Windows version on both ends. Port traffic is checked by clearing the bus log, making the
// calls and draining the log with writes().
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Quolan";

class InspectorTest : public ::testing::Test {
protected:
    InspectorTest()
    {
        // The common key is wiped and made again empty, not just deleted, because an Inspector
        // that finds no common key does not write its unit there.
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
        Key::create(HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        // Start calls this hook, so counting here keeps the real wizard from opening and lets a
        // test check how many starts asked for it.
        thisModule().showWizard = [this](Inspector&) { ++wizards; };
        sys::setOsVersion(sys::OsVersion{});
        // The speaker port reads 0x30 from the start. The alarm test depends on it: sounding
        // writes 0x30 with the two low bits set, 0x33, and silence writes 0x30 back.
        bus.backend<ports::ScriptedBackend>().setValue(0x61, 0x30);
    }
    ~InspectorTest() override
    {
        // The hook set in the constructor captures this fixture, so it has to be replaced before
        // the fixture is gone.
        thisModule().showWizard = ShowWizard;
        thisModule().resetContext();
        sys::setOsVersion(sys::OsVersion{});
    }
    // Must run before com::make, since the unit is read while the Inspector is made; a later
    // change does not reach an existing one.
    static void setMetric(const char* unit)
    {
        Key::create(HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
    }
    static Key moduleKey() { return Key::create(HKEY_LOCAL_MACHINE, kModuleKey); }
    // What was written, without the clock times.
    std::vector<std::pair<int, int>> writes()
    {
        std::vector<std::pair<int, int>> out;
        // Reads and writes share one list so that their order can be checked: a write of 6 to
        // 0x238 becomes {0x238, 6}, a read of 0x61 becomes {-0x61, 0}, its value dropped. Taking
        // the accesses empties the log, so each call yields what happened since the last one.
        for (const Access& a : bus->takeAccesses())
            out.emplace_back(a.direction == Direction::Out ? a.port : -a.port, a.direction == Direction::Out ? a.value : 0);
        return out;
    }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    int wizards = 0;
};

TEST_F(InspectorTest, IdentityUnitAndResultsFolders)
{
    // The capitals are deliberate: the unit is recognised in either case, and the registry is
    // rewritten with the lower-case form, as the last check of this block shows.
    setMetric("IN");
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 2);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Quolan"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik On-Line Imaging"));
    EXPECT_EQ(inspector->InchFactorString(), QStringLiteral("in"));
    EXPECT_EQ(inspector->InchFactor(), 25.4f);
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\"));
    // The folder exists although Start has not been called, so making the Inspector is enough to
    // create it.
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Quolan"))).isDir());
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric"), QStringLiteral("in"));

    // A unit that is neither inches nor millimetres falls back to millimetres, and the fallback
    // replaces the stored text.
    setMetric("cm");
    EXPECT_EQ(com::make<Inspector>()->InchFactorString(), QStringLiteral("mm"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettingsRoot, u"Metric"), QStringLiteral("mm"));

    deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
    EXPECT_EQ(com::make<Inspector>()->InchFactor(), 1.0f);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kSettingsRoot)) << "nothing is written without the common key";
}

// A file where the results root or the module's folder belongs: the module
// is still made (the host lists it), and its Start fails naming the file.
TEST_F(InspectorTest, AFileWhereTheResultsFolderBelongsFailsTheStartNamingIt)
{
    const QString root = QStringLiteral("C:\\Sorvik 2006 Results");
    // Two rounds: first the file stands in for the results root itself, then for the module's own
    // folder inside a root that does exist.
    for (const QString& windows : {root, root + u'\\' + thisModule().identity().word}) {
        SCOPED_TRACE(windows.toStdString());
        const QString host = sys::hostPath(windows);
        // The whole results tree goes first, because a folder left by an earlier test or round at
        // this place would keep the file from being written.
        QDir(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results"))).removeRecursively();
        QDir().mkpath(QFileInfo(host).path());
        ASSERT_TRUE(testsupport::writeHostFile(host, "a file in the way"));
        com::Ref<Inspector> inspector = com::make<Inspector>();
        // com::make stands outside the try block on purpose: an error thrown there would fail the
        // test, and only Start is expected to throw.
        try {
            inspector->Start();
            ADD_FAILURE() << "started";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().contains(windows)) << e.description().toStdString();
        }
        EXPECT_TRUE(QFileInfo(host).isFile()) << "the file is left as it was";
        // Removed so that later tests can create their results folder at this path again.
        QFile::remove(host);
    }
}

TEST_F(InspectorTest, FirstStartTakesTheDefaultsOfTheCurrentUnit)
{
    struct Case {
        const char* metric;
        float scanIndex, base, pipeRadius;
    };
    // The inch defaults are round values of their own and not conversions: 220 mm would be 8.66
    // in, but the default base is 10, and a radius of 200 mm would be 7.87 in, not 8.
    for (const Case& c : {Case{"mm", 3, 220, 200}, Case{"in", 0.1f, 10, 8}}) {
        // Parameters stored under the module key would win over the defaults, so each round begins
        // without them.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setMetric(c.metric);
        auto inspector = com::make<Inspector>();
        inspector->Start();
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.metric));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex);
        EXPECT_EQ(inspector->Base()->single(), c.base);
        EXPECT_EQ(inspector->PipeRadius()->single(), c.pipeRadius);
        // From here on the expected values are the same in both rounds; these defaults do not
        // depend on the unit.
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo"));
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
        EXPECT_EQ(inspector->SviwThreshold()->integer(), 15);
        EXPECT_EQ(inspector->ProbeAngle()->integer(), 45);
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f);
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f);
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f);
        EXPECT_EQ(inspector->JobNo()->text(), QString());
    }
    // One wizard for each Start, and there was one Start per unit.
    EXPECT_EQ(wizards, 2);
}

TEST_F(InspectorTest, TheIconLastsUntilTheModuleCloses)
{
    auto inspector = com::make<Inspector>();
    inspector->Start();
    EXPECT_TRUE(inspector->Icon());
    EXPECT_NE(inspector->Coloring(), nullptr);
    // After closing, the parameter getters answer null, so a caller must not use a parameter
    // pointer past this call.
    inspector->CloseModule();
    EXPECT_FALSE(inspector->Icon());
    EXPECT_EQ(inspector->Coloring(), nullptr);
}

TEST_F(InspectorTest, AChangedUnitDropsTheStoredLengths)
{
    setMetric("in");
    Key key = moduleKey();
    // The stored lengths are marked as millimetres while the common unit is inches; this mismatch
    // is what makes Start drop them.
    key.writeString(u"MeasUnit", QStringLiteral("mm"));
    // The first six names fall back to the inch defaults. ProbeXValue, ProbeDelay and
    // HeatAffectedZone are loaded with the stored number although the unit changed: 11 stays 11
    // and is not converted.
    const std::pair<const char16_t*, const char*> stored[] = {
        {u"Base", "300"}, {u"ScanIndex", "2"}, {u"WeldWidth", "15"}, {u"PipeRadius", "100"}, {u"WeldThick", "12"},
        {u"WeldLength", "30"}, {u"ProbeXValue", "11"}, {u"ProbeDelay", "3.5"}, {u"HeatAffectedZone", "2"},
    };
    for (const auto& [name, value] : stored)
        key.writeString(name, QString::fromLatin1(value));
    key.close();

    auto inspector = com::make<Inspector>();
    inspector->Start();
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->PipeRadius()->single(), 8.0f);
    EXPECT_EQ(inspector->WeldThick()->single(), 1.0f);
    EXPECT_EQ(inspector->WeldLength()->single(), 1.0f);
    EXPECT_EQ(inspector->ProbeXValue()->single(), 11.0f);
    EXPECT_EQ(inspector->ProbeDelay()->single(), 3.5f);
    EXPECT_EQ(inspector->HeatAffectedZone()->single(), 2.0f);
    // Closing stores the new unit together with the replaced lengths, so the next start in inches
    // finds matching units.
    inspector->CloseModule();
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kModuleKey, u"MeasUnit"), QStringLiteral("in"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kModuleKey, u"Base"), QStringLiteral("10"));
}

TEST_F(InspectorTest, StartResetsTheRunValuesAndDatesToday)
{
    sys::RegionalSettings german = sys::RegionalSettings::english();
    // The date is spelled with the month names of the regional settings: on the 5th of March the
    // text begins 5-Mär-, with no leading zero.
    german.monthAbbreviations = QStringList{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt",
                                            "Nov", "Dez"};
    sys::ScopedRegional regional(german);
    Key key = moduleKey();
    key.writeString(u"NoiseLevel", QStringLiteral("40"));
    key.writeString(u"HasActiveDac", QStringLiteral("1"));
    // The unreadable text also displaces the default: the angle ends at 0 and not at the 45 of a
    // first start.
    key.writeString(u"ProbeAngle", QStringLiteral("abc"));
    key.writeString(u"Date", QStringLiteral("1-Jan-1999"));
    key.close();
    auto inspector = com::make<Inspector>();
    inspector->Start();
    EXPECT_EQ(inspector->NoiseLevel()->integer(), 0);
    EXPECT_EQ(inspector->HasActiveDac()->integer(), 0);
    EXPECT_EQ(inspector->ProbeAngle()->integer(), 0) << "a value that does not convert keeps the previous one";
    const vb::Date today = vb::Today();
    // Month counts from 1 and the list of names from 0, hence the minus one.
    EXPECT_EQ(inspector->Date()->text(), QString::number(vb::Day(today)) + u'-'
                                             + german.monthAbbreviations.at(vb::Month(today) - 1) + u'-'
                                             + QString::number(vb::Year(today)));
    // Starts at a value other than 0 so that the check proves the call wrote to it.
    int16_t flag = 7;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(InspectorTest, CloseModuleSavesExactlyTheKeptParametersAndTellsTheHost)
{
    auto inspector = com::make<Inspector>();
    test::FakeNotifier host;
    inspector->setExNotifier(com::objectHandle(&host));
    inspector->Start();
    inspector->Norm2Dac()->setValue(1);
    inspector->CloseModule();
    EXPECT_EQ(host.ended, 1);

    Key key = Key::open(HKEY_LOCAL_MACHINE, kModuleKey);
    // The expected names are built from the module's own save order; a text parameter adds a
    // second value with _CS after its name, so Coloring also brings Coloring_CS.
    QStringList expected = thisModule().identity().saveOrder;
    for (const QString& name : thisModule().identity().saveOrder)
        if (thisModule().identity().row(name)->type == ptText)
            expected << name + QStringLiteral("_CS");
    QStringList names = key.valueNames();
    // Both lists are sorted because the registry's order of names need not be the order of saving.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    // Numbers are stored as text too, so a value of another registry type would be a change of the
    // stored format.
    for (const QString& n : names) {
        DWORD type = 0;
        key.readBytes(n, &type);
        EXPECT_EQ(type, REG_SZ) << n.toStdString();
    }
    EXPECT_EQ(key.readString(u"Norm2Dac"), QStringLiteral("1"));
    EXPECT_EQ(key.readString(u"Coloring"), QStringLiteral("Pseudo"));
    EXPECT_EQ(key.readString(u"Coloring_CS"), QStringLiteral("0"));
    EXPECT_EQ(key.readString(u"ScanIndex"), QStringLiteral("3"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps", u"Quolan06"), QStringLiteral("0"));
    EXPECT_EQ(thisModule().context().LangLibrary, 0);
}

TEST_F(InspectorTest, StartSetsUpTheBoardAtTheBaseOfTheWindowsVersion)
{
    struct Case {
        int major;
        int base;
    };
    // Major versions 5 and 6 share the base 0x220 and version 4 has 0x110. The two board writes
    // follow the base: 0x238 and 0x234 in the first case, 0x128 and 0x124 in the second.
    for (const Case& c : {Case{5, 0x220}, Case{6, 0x220}, Case{4, 0x110}}) {
        sys::OsVersion v;
        v.major = c.major;
        sys::setOsVersion(v);
        auto inspector = com::make<Inspector>();
        // Cleared after the Inspector is made, so the expected list holds the accesses of Start
        // alone.
        bus->clearLog();
        inspector->Start();
        // The order is part of the check. The speaker timer takes its divisor 0x04A9 through port
        // 0x42 as low byte and then high byte, and 0x61 is read here so that the alarm can later
        // be switched without another read.
        const std::vector<std::pair<int, int>> expected{
            {0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {-0x61, 0}, {c.base + 24, 6}, {c.base + 20, 0}};
        EXPECT_EQ(writes(), expected) << c.major;
        EXPECT_EQ(thisModule().context().BoardBase, c.base);
    }
}

TEST_F(InspectorTest, InputsNoiseLevelAndAlarmTone)
{
    auto inspector = com::make<Inspector>();
    inspector->Start();
    bus->clearLog();
    // A cleared bit means enabled. Start left 6 on the port; enabling the angle clears bit 2 and
    // leaves 4, enabling the coordinate clears bit 4 and leaves 0, and the two calls with False
    // set the bits again, giving 2 and then 6.
    inspector->EnableAngle(vb::True);
    inspector->EnableCoordinate(vb::True);
    inspector->EnableAngle(vb::False);
    inspector->EnableCoordinate(vb::False);
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x238, 4}, {0x238, 0}, {0x238, 2}, {0x238, 6}}));

    // The byte is level * 255 / 100 with halves rounded to the even number: 10 gives 25.5 and so
    // 26, 30 gives 76.5 and so 76.
    const std::pair<int16_t, int> levels[] = {{0, 0}, {10, 26}, {30, 76}, {50, 128}, {70, 178}, {90, 230}, {100, 255}};
    for (const auto& [level, written] : levels) {
        inspector->OutputNoiseLevel(level);
        EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x234, written}})) << level;
    }

    // The second call changes nothing and so writes nothing: the port is touched only when the
    // alarm goes on or off.
    inspector->SetAlarmSound(1);
    inspector->SetAlarmSound(1);
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x33}}));
    inspector->SetAlarmSound(0);
    inspector->SetAlarmSound(0);
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x61, 0x30}}));
}

TEST_F(InspectorTest, BuiltInPalettes)
{
    auto inspector = com::make<Inspector>();
    inspector->Start();
    EXPECT_EQ(test::paletteOf(*inspector), PseudoPalette());
    // Palette names are matched without regard to case.
    inspector->Coloring()->setValue(QStringLiteral("THERMAL"));
    EXPECT_EQ(test::paletteOf(*inspector), ThermalPalette());
    EXPECT_EQ(ThermalPalette()[10], int32_t(gdi::RGB(255, 212, 0)));
    inspector->Coloring()->setValue(QStringLiteral("Grayscale"));
    const Palette gray = test::paletteOf(*inspector);
    // The grey of entry i is 255 * i / 12 with halves to even: entry 2 gives 42.5 and so 42, entry
    // 6 gives 127.5 and so 128, and the last entry reaches 255.
    EXPECT_EQ(gray[2], int32_t(gdi::RGB(42, 42, 42)));
    EXPECT_EQ(gray[6], int32_t(gdi::RGB(128, 128, 128)));
    EXPECT_EQ(gray[12], int32_t(gdi::RGB(255, 255, 255)));
    inspector->Coloring()->setValue(QString());
    EXPECT_EQ(test::paletteOf(*inspector), gray) << "an empty name keeps the palette";
    EXPECT_EQ(PseudoPalette()[7], int32_t(gdi::RGB(0, 128, 128)));
}

TEST_F(InspectorTest, NamedScalesAreTheBinaryValuesOf39Bytes)
{
    Palette blue{};
    // Thirteen colours of three bytes each make the 39 bytes of a scale; the brightest blue here
    // is 20 * 12 = 240, still within a byte.
    for (int i = 0; i < 13; ++i)
        blue[size_t(i)] = int32_t(gdi::RGB(0, 0, 20 * i));
    Key scales = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    // One byte short, one byte too long and a text value stand around the single good scale, so a
    // count of 1 shows that both length and type are checked.
    scales.writeBytes(u"Bad", ScaleBytes(blue).left(38));
    scales.writeBytes(u"Blue", ScaleBytes(blue));
    scales.writeBytes(u"Long", ScaleBytes(blue) + "x");
    scales.writeString(u"Txt", QStringLiteral("not a scale"));
    scales.close();

    auto inspector = com::make<Inspector>();
    int32_t count = 0;
    inspector->GetCustomScaleCount(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(inspector->CustomScaleName(0), QStringLiteral("Blue"));
    inspector->Start();
    // Another palette is chosen first, so that the blue one checked below must come from the
    // lookup, which finds Blue under the name blue.
    inspector->Coloring()->setValue(QStringLiteral("thermal"));
    inspector->Coloring()->setValue(QStringLiteral("blue"));
    EXPECT_EQ(test::paletteOf(*inspector), blue);
    // An unknown name is refused by clearing the text, while the colours of the last good choice
    // stay.
    inspector->Coloring()->setValue(QStringLiteral("nosuch"));
    EXPECT_EQ(inspector->Coloring()->text(), QString());
    EXPECT_EQ(test::paletteOf(*inspector), blue);

    std::vector<CustomScale> none;
    // A missing key and a key without a fitting value both count as no scales, and neither is an
    // error.
    deleteTree(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    EXPECT_EQ(LoadCustomScales(none), 0);
    Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeString(u"Txt", QStringLiteral("x"));
    EXPECT_EQ(LoadCustomScales(none), 0);
}

TEST_F(InspectorTest, LateBoundMembers)
{
    auto inspector = com::make<Inspector>();
    // The same object is reached by member name here and by dispatch number in the next check;
    // both routes must lead to the same members.
    EXPECT_EQ(com::invoke(inspector.get(), u"AppID", com::CallKind::Get), vb::Variant(int32_t(2)));
    EXPECT_EQ(com::invoke(inspector.get(), _Inspector::DISPID_Title, com::CallKind::Get),
              vb::Variant(QStringLiteral("Quolan")));
    com::invoke(inspector.get(), u"Start", com::CallKind::Method);
    const vb::Variant angle = com::invoke(inspector.get(), u"ProbeAngle", com::CallKind::Get);
    EXPECT_EQ(com::invoke(angle, u"Value", com::CallKind::Get), vb::Variant(int16_t(45)));
    EXPECT_TRUE(com::invoke(inspector.get(), u"Inspector", com::CallKind::Get).isObject());
}

TEST_F(InspectorTest, AParametersGetterFollowsTheNamesAScriptGives)
{
    auto inspector = com::make<Inspector>();
    com::invoke(inspector.get(), u"Start", com::CallKind::Method);
    InspParam* thick = inspector->WeldThick();
    InspParam* width = inspector->WeldWidth();
    // The renames below only tell something if the two parameters exist and are different objects.
    ASSERT_TRUE(thick && width && thick != width);
    auto rename = [](InspParam* p, const char* name) {
        com::invoke(p, u"ParamName", com::CallKind::Let, {{vb::Variant(QString::fromLatin1(name))}});
    };
    rename(thick, "Renamed");
    // The getter searches by the parameter's current name, so once no parameter is called
    // WeldThick it answers null instead of the object it used to return.
    EXPECT_EQ(inspector->WeldThick(), nullptr);
    EXPECT_EQ(inspector->param(u"RENAMED"), thick);
    rename(width, "WeldThick");
    EXPECT_EQ(inspector->WeldThick(), width);
    EXPECT_EQ(inspector->WeldWidth(), nullptr);
    // This completes the swap: each getter now returns the object that the other one returned at
    // the start.
    rename(thick, "WeldWidth");
    EXPECT_EQ(inspector->WeldWidth(), thick);
    // The cast picks the interface pointer the late-bound call returns, so that the two variants
    // hold the same thing.
    EXPECT_EQ(com::invoke(inspector.get(), u"WeldWidth", com::CallKind::Get), vb::Variant(static_cast<_InspParam*>(thick)));
}

} // namespace
} // namespace tmpl
