// The planar module as the host sees it (identity, ids, icons, results
// folder, the scan stopper), its parameters in the registry (defaults in both
// units, what a unit change drops, exactly what CloseModule keeps), its board
// outputs, its language library and the label tables.
#include "fakes.h"
#include <module.h>
#include "languagefolder.h"
#include "module_golith.h"
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "golith06.h"
#include "interface/golith06.h"

#include <module1.h>

#include <com/dispatch.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace golith06 {
namespace {

using namespace reg;

// The tests write to and read from this key directly, so what the module stores is checked apart
// from what its parameters report.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Planar";

// Every test here works on the one module object golithModule() returns, so its context, with the
// stopper in it, is state the tests share. The base fixture supplies started(), setCommon() and
// the scripted bus; this class adds the view of the port writes.
class PlanarModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    PlanarModule() : ModuleFixture(golithModule())
    {
        // Started without its wizard.
        golithModule().showWizard = nullptr;
    }
    // The port writes since the last call.
    std::vector<std::pair<int, int>> writes()
    {
        // takeAccesses() empties the bus log, so a test calls writes() once to drop what came
        // before and then again for what its own step wrote.
        std::vector<std::pair<int, int>> out;
        // Reads are left out, so a port that is read and then written back shows up as its write
        // alone.
        for (const auto& a : bus->takeAccesses())
            if (a.direction == ports::Direction::Out)
                out.emplace_back(a.port, a.value);
        return out;
    }
};

// Creation alone is tested here: com::make without Start. The stopper values set first differ from
// the expected 12 and 0, so the later checks can't pass on values left as they were.
TEST_F(PlanarModule, IdentityAsTheHostReadsIt)
{
    // Set before the Inspector exists, since it is the creation that has to overwrite them.
    golithModule().golith().StopperThreshold = 3;
    golithModule().golith().StopperPos = 7;
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 1);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Q2-TARVEN"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik Inspection of Planar Butt Joints"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Planar"))).isDir());
    EXPECT_EQ(golithModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);
    EXPECT_EQ(golithModule().golith().StopperThreshold, 12) << "the stopper starts with every Inspector";
    EXPECT_EQ(golithModule().golith().StopperPos, 0.0f);
    // Starts at -1 so that a getter which leaves its argument alone fails the check. 4.5 is exact
    // in binary, so plain equality holds.
    float zero = -1;
    inspector->SetCoordZero(4.5f);
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 4.5f) << "the coordinate zero is the L zero";
    inspector->GetCoordZero(zero);
    EXPECT_EQ(zero, 4.5f);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 1);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 Inspection of Planar Butt Joints"));
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    // A successful QueryInterface adds a reference, which the Release after it gives back. The
    // pointer is compared after a static_cast because an interface's base subobject may lie at
    // another address than the object. The failed query for the Inspector's interface on the
    // Reader adds no reference and so has no Release.
    void* out = nullptr;
    ASSERT_EQ(inspector->QueryInterface(IID__Inspector, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();
    ASSERT_EQ(reader->QueryInterface(IID__Reader, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Reader*>(reader.get()));
    reader->Release();
    EXPECT_EQ(reader->QueryInterface(IID__Inspector, &out), com::E_NOINTERFACE);

    // A second module with the template's identity is made beside the planar one, and the two
    // icons are compared by their images, so an icon shared between modules would show.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "each module draws its own icon";

    // A reset leaves the threshold at 0, not 12: the 12 comes from creating an Inspector, so code
    // that runs after a reset must not count on it.
    golithModule().resetContext();
    EXPECT_EQ(golithModule().golith().StopperThreshold, 0);
}

// com::invoke goes by name, as a script does. The property is Couplant while the parameter calls
// itself "couplant"; the registry list in the CloseModule test uses the small letter too.
TEST_F(PlanarModule, ParametersByNameAsScriptsReachThem)
{
    auto inspector = started();
    const vb::Variant couplant = com::invoke(inspector.get(), u"Couplant", com::CallKind::Get);
    ASSERT_TRUE(couplant.isObject());
    EXPECT_EQ(com::invoke(couplant, u"ParamName", com::CallKind::Get), vb::Variant(QStringLiteral("couplant")));
    const vb::Variant above = com::invoke(inspector.get(), u"AboveWeld", com::CallKind::Get);
    EXPECT_EQ(com::invoke(above, u"Value", com::CallKind::Get), vb::Variant(int16_t(0)));
    // These names must give a null pointer and not an empty parameter.
    for (const char16_t* gone : {u"PipeRadius", u"WeldLength", u"HeatAffectedZone"})
        EXPECT_EQ(inspector->param(gone), nullptr) << "no such parameter in this module";
    // The counts are fixed on purpose: a parameter added to or taken from either list has to be
    // changed here as well, and in the saved names below if CloseModule stores it.
    EXPECT_EQ(golithIdentity().params.size(), size_t(42));
    EXPECT_EQ(golithIdentity().readerParams.size(), size_t(40));
}

TEST_F(PlanarModule, FirstStartTakesThePlanarDefaultsInEitherUnit)
{
    // One row for each unit. The four floats are the lengths whose default depends on the unit;
    // the checks further down use the same number in both passes.
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, weldThick, weldWidth, base;
    };
    // The inch defaults are round figures of their own and not conversions: a Base of 220 mm would
    // be about 8.66 in, but the inch default is 10.
    for (const Case& c : {Case{"mm", "mm", 3, 20, 20, 220}, Case{"in", "in", 0.1f, 1, 1, 10}}) {
        // Each pass needs an empty key. CloseModule at the end of the first pass stores the
        // millimetre values, and the inch pass would otherwise find a key that already exists.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex) << c.unit;
        EXPECT_EQ(inspector->WeldThick()->single(), c.weldThick) << c.unit;
        EXPECT_EQ(inspector->WeldWidth()->single(), c.weldWidth) << c.unit;
        EXPECT_EQ(inspector->Base()->single(), c.base) << c.unit;
        // From here on the unit makes no difference. The X-value in particular is 13 in both, a
        // fact the inch tests of the imaging window build on.
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f) << c.unit;
        EXPECT_EQ(inspector->ProbeAngle()->integer(), 45) << c.unit;
        EXPECT_EQ(inspector->ProbeXValue()->single(), 13.0f) << c.unit;
        EXPECT_EQ(inspector->SkipNo()->integer(), 2) << c.unit;
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->SviwThreshold()->integer(), 15) << c.unit;
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo")) << c.unit;
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f) << c.unit;
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f) << c.unit;
        EXPECT_EQ(inspector->HasActiveDac()->integer(), 0) << c.unit;
        // The unit reaches the registry with CloseModule, so the key is read after it.
        inspector->CloseModule();
        EXPECT_EQ(Key::open(HKEY_LOCAL_MACHINE, kModuleKey).readString(u"MeasUnit"), QString::fromLatin1(c.unit));
    }
}

// The key holds millimetres and the host asks for inches. Base, ScanIndex, WeldThick and WeldWidth
// are dropped and take the inch defaults; they are not converted, as 300 mm would then read about
// 11.8 and not 10.
TEST_F(PlanarModule, AMillimetreKeyReadInInchesLosesExactlyTheFourLengths)
{
    {
        // The inner block ends the life of this key object before the module starts and opens the
        // same key itself.
        Key key = Key::create(HKEY_LOCAL_MACHINE, kModuleKey);
        key.writeString(u"MeasUnit", QStringLiteral("mm"));
        key.writeString(u"Base", QStringLiteral("300"));
        key.writeString(u"ScanIndex", QStringLiteral("5"));
        key.writeString(u"WeldThick", QStringLiteral("12"));
        key.writeString(u"WeldWidth", QStringLiteral("14"));
        // The control value: ProbeXValue does not depend on the unit, so its 15 has to come
        // through the change.
        key.writeString(u"ProbeXValue", QStringLiteral("15"));
    }
    // Given in capitals on purpose. The module accepts it and writes the common setting back in
    // small letters, which the next check reads.
    setCommon(u"Metric", "IN");
    auto inspector = started();
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QStringLiteral("in"));
    EXPECT_EQ(inspector->InchFactor(), 25.4f);
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->WeldThick()->single(), 1.0f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->ProbeXValue()->single(), 15.0f);
    // Read while the Inspector is still running, because CloseModule would write the lengths
    // again. Sorting makes the comparison independent of the order in which the registry lists its
    // values.
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"MeasUnit", "ProbeXValue"})) << "the four lengths are gone until CloseModule";
}

// The names in the key are compared as a whole list, so a value too many fails the test as much as
// one that is missing.
TEST_F(PlanarModule, CloseModuleKeepsExactlyTheSavedNamesAndNoAppsValue)
{
    auto inspector = started();
    // Three values are moved off their defaults: NoiseLevel is not among the saved names, the
    // other two are. The second start at the end tells them apart.
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->AboveWeld()->setValue(int16_t(1));
    inspector->Norm2Dac()->setValue(int16_t(1));
    inspector->CloseModule();

    // Each text is stored with a companion value of the same name plus _CS; the numbers have none.
    // The 22 texts and 15 numbers make the 37 below, and with the 22 companions the key holds 59
    // names.
    const QStringList texts{"MeasUnit", "JobNo",   "Object",        "Manufacturer", "InspSite", "Company",
                            "Location", "DrawNo",  "WeldMethod",    "Material",     "SurfCond", "Inspector",
                            "Comments", "Specification", "ScanPos", "TransCor",     "TestClass", "CorVal",
                            "couplant", "Scope",   "ProbeName",     "Coloring"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick",
                              "WeldWidth",  "Base",       "SkipNo",      "Root",      "AboveWeld",
                              "MultiEcho",  "AlarmStatus", "SviwCheck",  "SviwThreshold", "Norm2Dac"};
    ASSERT_EQ(texts.size() + numbers.size(), 37);
    QStringList expected = texts + numbers;
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    // Both lists are sorted without regard to case, so "couplant" falls in the same place in each.
    // The comparison itself still minds the case.
    expected.sort(Qt::CaseInsensitive);
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").valueNames().isEmpty());

    // A second start on the key just written: saved values come back, the noise level does not.
    auto again = started();
    EXPECT_EQ(again->NoiseLevel()->integer(), 0) << "the noise level starts at 0 in every run";
    EXPECT_EQ(again->AboveWeld()->integer(), 1);
    EXPECT_EQ(again->Norm2Dac()->integer(), 1);
}

// Three stages of one setting: a known name in other letters, an unknown name set during the run,
// and the empty text that this leaves in the registry for the next start.
TEST_F(PlanarModule, StoredColouringKeepsItsCaseAndAVanishedScaleFallsBackToPseudo)
{
    Key::create(HKEY_LOCAL_MACHINE, kModuleKey).writeString(u"Coloring", QStringLiteral("THERMAL"));
    auto inspector = started();
    // The palette is found although the stored name is in capitals, and the text is not rewritten
    // to the usual spelling.
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), tmpl::ThermalPalette());
    EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("THERMAL"));

    // A name without a colour scale empties the text at once; the return to Pseudo waits for the
    // next start, which finds the stored text empty.
    inspector->Coloring()->setValue(QStringLiteral("Deleted"));
    EXPECT_EQ(inspector->Coloring()->text(), QString());
    inspector->CloseModule();
    EXPECT_EQ(Key::open(HKEY_LOCAL_MACHINE, kModuleKey).readString(u"Coloring"), QString());
    EXPECT_EQ(started()->Coloring()->text(), QStringLiteral("Pseudo"));
}

TEST_F(PlanarModule, BoardOutputsAndTheAlarmTone)
{
    // Port 0x61 is preset to 0x30 so that its upper bits can be followed: switching the tone on
    // must add the two lowest bits (0x33) and switching it off must take just those away (0x30).
    bus.backend<ports::ScriptedBackend>().setValue(0x61, 0x30);
    auto inspector = started();
    // Drops the writes made while the module started.
    writes();
    // The written bytes fit level x 255 / 100 with halves going to the even number: 127.5 gives
    // 128, 76.5 gives 76 and 178.5 gives 178. Rounding halves up would give 77 and 179.
    const std::pair<int16_t, int> levels[] = {{50, 128}, {30, 76}, {70, 178}};
    for (const auto& [level, written] : levels) {
        inspector->OutputNoiseLevel(level);
        EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x234, written}})) << level;
    }
    inspector->SetAlarmSound(-1);
    // The divisor goes to the PC timer's port 0x42 low byte first: 0x04A9 is 1193, about 1000 Hz
    // from the timer's 1.193 MHz clock. The speaker bits in port 0x61 follow after it.
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x33}}));
    // Switching on a tone that already sounds writes nothing, so a caller may repeat the call.
    inspector->SetAlarmSound(-1);
    EXPECT_TRUE(writes().empty());
    inspector->SetAlarmSound(0);
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0x61, 0x30}}));
}

TEST_F(PlanarModule, LabelTablesOfTheReader)
{
    // The Reader is created before the tables are looked at, and they are read from the module's
    // context, not from the Reader. Indexes 110 and 5 have to be readable and give an empty text.
    auto reader = com::make<Reader>();
    const tmpl::ModuleContext& c = golithModule().context();
    EXPECT_EQ(c.PulseWidthLabels[10], QStringLiteral("550 nS"));
    EXPECT_EQ(c.PulseWidthLabels[100], QStringLiteral("100 nS"));
    EXPECT_EQ(c.PulseWidthLabels[110], QString());
    EXPECT_EQ(c.TuningLabels[5], QString());
}

// Puts the language folder under the planar fixture. Without it the tests above run with no
// library at all.
class PlanarLanguage : public tmpl::test::WithLanguageFolder<PlanarModule> {};

TEST_F(PlanarLanguage, TheInstalledEnglishLibraryIsFound)
{
    auto inspector = started();
    // Held by reference, so the last check sees the same context after CloseModule has freed the
    // library. The handle is non-zero in between: Start loads it and it stays for the run.
    tmpl::ModuleContext& c = golithModule().context();
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(c, 345), QStringLiteral("Next >"));
    EXPECT_EQ(tmpl::LangString(c, 355), QStringLiteral("Adjust to X-Value (XV)"));
    EXPECT_EQ(tmpl::LangString(c, 198), QStringLiteral("pseudo"));
    EXPECT_EQ(tmpl::LangString(c, 199), QStringLiteral("thermal"));
    EXPECT_EQ(tmpl::LangString(c, 200), QStringLiteral("grayscale"));
    EXPECT_EQ(tmpl::LangString(c, 582), QString()) << "no save prefix of another module";
    inspector->CloseModule();
    EXPECT_EQ(c.LangLibrary, 0);
}

TEST_F(PlanarLanguage, TheLibraryIsChosenByTheModulesNumberAndTheLanguage)
{
    // Clears the folder, so the three small files written next are the whole choice.
    QDir(folder()).removeRecursively();
    // In the names the first pair of digits is the module's number, 01 as in AppID 1, and the
    // second the language. A line in the file is the text's number, a tab and the text.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR7A0100.lng"), "97\tEnglish\n"));
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR7A0103.lng"), "97\tLanguage 03\n"));
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR7A0203.lng"), "97\tQuolan 03\n"));
    setCommon(u"Language", "03");
    auto inspector = started();
    EXPECT_EQ(tmpl::LangString(golithModule().context(), 97), QStringLiteral("Language 03"));

    // With the file of language 03 gone the module falls back to its own 00 file and not to the
    // other module's 03. Each start makes the choice anew.
    QFile::remove(folder() + QStringLiteral("/VR7A0103.lng"));
    auto second = started();
    EXPECT_EQ(tmpl::LangString(golithModule().context(), 97), QStringLiteral("English"));

    QFile::remove(folder() + QStringLiteral("/VR7A0100.lng"));
    // VR7A0203.lng is still in the folder here, so the zero handle also shows that another
    // module's library is not taken as a last resort.
    auto third = started();
    EXPECT_EQ(golithModule().context().LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(golithModule().context(), 97), QString());
    EXPECT_EQ(third->ProbeAngle()->integer(), 45) << "the module runs without texts";
}

} // namespace
} // namespace golith06
