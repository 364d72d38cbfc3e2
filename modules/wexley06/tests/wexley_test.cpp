// The corrosion-mapping module as the host sees it (identity, icons, results
// folder), its parameters in the registry (defaults in both units, what a
// unit change drops, what CloseModule keeps), its palettes and its language
// state.
#include "languagefolder.h"
#include <module.h>
#include "module_wexley.h"
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "fakes.h"
#include "nowizard.h"
#include "wexley.h"

#include <module1.h>
#include <palettes.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace wexley06 {
namespace {

using namespace reg;

// The tests read this key directly to see what was really written, as opposed to what a running
// inspector holds in memory.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Wexley";

// The fixture runs on the object that wexleyModule() returns, the same one the tests ask for its
// context and language state, so what a start changes there can be read afterwards.
class CorrosionModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    CorrosionModule() : ModuleFixture(wexleyModule()) {}
    test::NoWizard noWizard;
};

// The inspector is made without being started, so all of this must hold before Start has read any
// settings.
TEST_F(CorrosionModule, IdentityAsTheHostReadsIt)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 12);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Wexley"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik 2006 Corrosion Mapping"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Wexley"))).isDir());
    EXPECT_EQ(wexleyModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);
    // Starting from -1 makes sure that the zero was written by the call and wasn't there already.
    float zero = -1;
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 0.0f);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 12);
    EXPECT_EQ(reader->Description(), inspector->Description());
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    // The template's interfaces, and no ids of the module's own.
    void* out = nullptr;
    // A successful QueryInterface adds a reference, which the Release after it gives back. The
    // pointer itself isn't needed.
    ASSERT_EQ(inspector->QueryInterface(tmpl::_Inspector::iid, &out), com::S_OK);
    inspector->Release();
    ASSERT_EQ(reader->QueryInterface(tmpl::_Reader::iid, &out), com::S_OK);
    reader->Release();

    // An inspector built on the template's own identity serves as the comparison. The module is
    // declared first and so outlives the inspector that uses it.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "the module draws its own icon";
}

// An empty Metric counts as millimetres, and "IN" is accepted in capitals. The start writes the
// normalised "mm" or "in" back to the common settings.
TEST_F(CorrosionModule, FirstStartTakesTheCorrosionDefaultsInEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, base, regionThick, regionWidth, pipeDiameter;
    };
    for (const Case& c : {Case{"", "mm", 3, 220, 20, 20, 200}, Case{"IN", "in", 0.1f, 10, 1, 1, 8}}) {
        // Without the module's key the second round is a first start as well, and nothing from the
        // millimetre round can stand in for an inch default.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex) << c.unit;
        EXPECT_EQ(inspector->Base()->single(), c.base) << c.unit;
        EXPECT_EQ(inspector->RegionThick()->single(), c.regionThick) << c.unit;
        EXPECT_EQ(inspector->RegionWidth()->single(), c.regionWidth) << c.unit;
        EXPECT_EQ(inspector->PipeDiameter()->single(), c.pipeDiameter) << c.unit;
        // From here on the defaults are the same number in both units: the region depth is 2
        // whether that means millimetres or inches.
        EXPECT_EQ(inspector->RegionDepth()->single(), 2.0f) << c.unit;
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f) << c.unit;
        EXPECT_EQ(inspector->ProbeAngle()->integer(), 45) << c.unit;
        EXPECT_EQ(inspector->ProbeXValue()->single(), 13.0f) << c.unit;
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo")) << c.unit;
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f) << c.unit;
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f) << c.unit;
        // These names must give a null parameter, not one with an empty or zero value.
        for (const char* absent : {"WeldMethod", "WeldThick", "WeldWidth", "SkipNo", "SviwCheck", "HasActiveDac"})
            EXPECT_EQ(inspector->param(QString::fromLatin1(absent)), nullptr) << absent;
    }
}

// CloseModule stores the unit along with the values. When the next start finds "in" stored but
// millimetres set, it drops four lengths so that their defaults apply; nothing is converted.
TEST_F(CorrosionModule, AnInchKeyReadInMillimetresLosesTheFourLengthsAndKeepsTheDepthAndCurvature)
{
    setCommon(u"Metric", "in");
    auto first = started();
    // Each value differs from the defaults of both units, so a kept value can't be mistaken for a
    // default later.
    first->ScanIndex()->setValue(0.2f);
    first->Base()->setValue(12.0f);
    first->RegionWidth()->setValue(2.0f);
    first->RegionThick()->setValue(0.5f);
    first->RegionDepth()->setValue(0.25f);
    first->PipeDiameter()->setValue(10.0f);
    first->ProbeDelay()->setValue(5.5f);
    first->CloseModule();

    setCommon(u"Metric", "mm");
    auto inspector = started();
    EXPECT_EQ(inspector->Base()->single(), 220.0f);
    EXPECT_EQ(inspector->ScanIndex()->single(), 3.0f);
    EXPECT_EQ(inspector->RegionWidth()->single(), 20.0f);
    EXPECT_EQ(inspector->RegionThick()->single(), 20.0f);
    EXPECT_EQ(inspector->RegionDepth()->single(), 0.25f);
    // The diameter keeps its bare number: 10 entered in inches is now read as 10 mm.
    EXPECT_EQ(inspector->PipeDiameter()->single(), 10.0f);
    EXPECT_EQ(inspector->ProbeDelay()->single(), 5.5f);
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("mm"));
    // The registry is read before the second CloseModule, so this shows that the start itself
    // deleted the values and that the defaults taken in their place were not written back.
    const QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    for (const char* dropped : {"Base", "ScanIndex", "RegionWidth", "RegionThick"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(dropped))) << dropped;
    inspector->CloseModule();
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kModuleKey, u"MeasUnit"), QStringLiteral("mm"));
}

// The whole list of value names is compared, so an additional name fails the test just as a
// missing one does.
TEST_F(CorrosionModule, CloseModuleSavesTheThirtyThreeNamesAndNoAppsValue)
{
    auto inspector = started();
    // Both are moved off their defaults, so that their return to 0 and 0.033 after the next start
    // proves they were not saved.
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->AirBrnUS()->setValue(0.05f);
    inspector->CloseModule();

    const QStringList texts{"MeasUnit", "JobNo",    "Object",        "Manufacturer", "InspSite", "Company",
                            "Location", "DrawNo",   "Material",      "SurfCond",     "Inspector", "Comments",
                            "Specification", "ScanPos", "TransCor",  "TestClass",    "CorVal",   "Couplant",
                            "Scope",    "ProbeName", "Coloring"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionThick", "RegionWidth",
                              "Base",       "RegionDepth", "Root",       "MultiEcho", "AlarmStatus", "PipeDiameter"};
    // This guards the two lists above, 21 texts and 12 numbers, against a slip when they are
    // edited.
    ASSERT_EQ(texts.size() + numbers.size(), 33);
    QStringList expected = texts + numbers;
    // Every text is stored with a companion value, such as JobNo_CS beside JobNo; the numbers have
    // none. That makes 33 + 21 = 54 values in the key.
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    // The order in which the registry lists its values is of no interest, so both sides are sorted
    // before the comparison.
    expected.sort();
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    EXPECT_EQ(names, expected) << "no Date, NoiseLevel, AirBrnUS or MicDia";
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps"));
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"AirBrnUS").has_value());

    auto again = started();
    EXPECT_EQ(again->NoiseLevel()->integer(), 0);
    EXPECT_EQ(again->AirBrnUS()->single(), 0.033f);
}

// Setting the Coloring parameter changes the palette at once, without a restart. Names are found
// whatever their case, both the built-in ones and those stored under CSMan.
TEST_F(CorrosionModule, ColoringRebuildsThePalette)
{
    // Thirteen different entries, so that a shifted or shortened palette can't compare equal.
    const tmpl::Palette blues{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeBytes(u"Blues", tmpl::ScaleBytes(blues));
    auto inspector = started();
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), tmpl::PseudoPalette());

    inspector->Coloring()->setValue(QStringLiteral("grayscale"));
    const auto gray = tmpl::test::paletteOf(*inspector);
    // Entry i is i * 255 / 12 with halves rounded to the even number: 42.5 gives 42, 127.5 gives
    // 128 and 212.5 gives 212. The factor 0x010101 repeats that level in all three colour bytes.
    EXPECT_EQ(gray[2], 42 * 0x010101);
    EXPECT_EQ(gray[6], 128 * 0x010101);
    EXPECT_EQ(gray[10], 212 * 0x010101);
    inspector->Coloring()->setValue(QStringLiteral("THERMAL"));
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), tmpl::ThermalPalette());
    inspector->Coloring()->setValue(QStringLiteral("BLUES"));
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), blues);
    inspector->Coloring()->setValue(QStringLiteral("Gone"));
    // An unknown name empties the parameter's text. The set-up page behaves differently, since it
    // falls back to its first entry.
    EXPECT_EQ(inspector->Coloring()->text(), QString());
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), blues) << "a name of nothing leaves the palette";
}

// The inspector is made by hand because the flag has to be set before Start runs. The local begins
// at 0, so reading 1 shows that the call delivered it.
TEST_F(CorrosionModule, StartLeavesTheWeldFlagAsItWas)
{
    auto inspector = com::make<Inspector>();
    inspector->SetWeldPositionSet(1);
    inspector->Start();
    int16_t flag = 0;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 1);
}

// A class of its own keeps the language folder to the tests that need it, while the rest of
// CorrosionModule's set-up still applies.
class CorrosionLanguage : public tmpl::test::WithLanguageFolder<CorrosionModule> {};

TEST_F(CorrosionLanguage, TheInstalledEnglishLibraryNamesItsLanguage)
{
    auto inspector = started();
    tmpl::ModuleContext& c = wexleyModule().context();
    // The checks below read from the library, so the test stops here if none was loaded.
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_TRUE(wexleyModule().wexley().LanguageLoaded);
    EXPECT_EQ(wexleyModule().wexley().LanguageName, QStringLiteral("English"));
    EXPECT_EQ(tmpl::LangString(c, 345), QStringLiteral("Next >"));
    EXPECT_FALSE(tmpl::LangString(c, 535).isEmpty()) << "the save prefix";
    EXPECT_TRUE(tmpl::LangString(c, 290).contains(u'#')) << "the point number pattern";
}

// Three cases run in order on the same folder and module object: the wanted library is found, only
// another language's is there, and none is left.
TEST_F(CorrosionLanguage, TheLanguageNameFollowsWhatWasFound)
{
    QDir(folder()).removeRecursively();
    // The file name ends in the language code, so "07" under Language selects it. Its entry 97
    // supplies the language's name.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR511207.lng"), "97\tDeutsch\n"));
    setCommon(u"Language", "07");
    // The returned inspector isn't needed, because the outcome is read from the module object,
    // which outlives it.
    started();
    EXPECT_TRUE(wexleyModule().wexley().LanguageLoaded);
    EXPECT_EQ(wexleyModule().wexley().LanguageName, QStringLiteral("Deutsch"));

    // The family is there, but neither the code's library nor the default one.
    setCommon(u"Language", "00");
    started();
    EXPECT_EQ(wexleyModule().context().LangLibrary, 0);
    EXPECT_FALSE(wexleyModule().wexley().LanguageLoaded);
    // The German file is still in the folder, but it isn't taken as a substitute: the name goes
    // back from Deutsch to English.
    EXPECT_EQ(wexleyModule().wexley().LanguageName, QStringLiteral("English"));

    // No library of the module's number at all: the name stays.
    wexleyModule().wexley().LanguageName = QStringLiteral("Deutsch");
    QFile::remove(folder() + QStringLiteral("/VR511207.lng"));
    started();
    EXPECT_FALSE(wexleyModule().wexley().LanguageLoaded);
    EXPECT_EQ(wexleyModule().wexley().LanguageName, QStringLiteral("Deutsch"));
}

} // namespace
} // namespace wexley06
