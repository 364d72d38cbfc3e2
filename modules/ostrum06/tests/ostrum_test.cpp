// The combined flat module as the host sees it (identity, ids, results
// folder), its parameters in the registry (defaults in both units, what a
// unit change drops, what CloseModule keeps), its fixed palette and its
// language library.
#include "module_ostrum.h"
#include <module.h>
#include "modulefixture.h"
#include "fakes.h"
#include "frmback_vendal.h"
#include "ostrum.h"

#include <com/dispatch.h>
#include <modules/vendal06/interface/vendal06.h>

#include <modules/ostrum06/interface/ostrum06.h>
#include <module1.h>
#include <palettes.h>

#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/buildfiles.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace ostrum06 {
namespace {

using namespace reg;

// The module's own key. The unit is read from a common setting outside it, so deleting this tree
// does not reset the unit.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Ostrum";

// Works on the one module object of the process, so the wizard hook removed for these tests is put
// back by the destructor for whatever runs next.
class FlatScanModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    // Start opens no wizard here.
    FlatScanModule() : ModuleFixture(ostrumModule()) { ostrumModule().showWizard = nullptr; }
    ~FlatScanModule() override { ostrumModule().showWizard = vendal06::ShowWizard; }
};

// Inspector and reader must agree on the id and the description, since both speak for the same
// module.
TEST_F(FlatScanModule, IdentityAsTheHostReadsIt)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 8);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Carvath Ostrum"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik 2006 Carvath Ostrum"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum"))).isDir());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);
    EXPECT_EQ(ostrumModule().context().LangLibrary, 0) << "creation loads no language library";

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 8);
    EXPECT_EQ(reader->Description(), inspector->Description());
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    // Each object must answer to the shared template interface and to the module's own. A
    // successful query adds a reference, which the Release gives back.
    for (const com::Guid& iid : {tmpl::_Inspector::iid, IID__Inspector}) {
        void* out = nullptr;
        ASSERT_EQ(inspector->QueryInterface(iid, &out), com::S_OK);
        inspector->Release();
    }
    for (const com::Guid& iid : {tmpl::_Reader::iid, IID__Reader}) {
        void* out = nullptr;
        ASSERT_EQ(reader->QueryInterface(iid, &out), com::S_OK);
        reader->Release();
    }
    vendal06::Vendal06Module curved(vendal06::vendalIdentity());
    auto other = com::make<tmpl::Inspector>(curved);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "the flat module draws its own icon";
}

// An empty setting means millimetres, and the unit is recognised in capitals too. Only the four
// lengths compared from the table change with the unit; the others, RegionDepth with its 2 among
// them, start alike in both.
TEST_F(FlatScanModule, FirstStartTakesTheDefaultsOfEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, regionThick, regionWidth, base;
    };
    for (const Case& c : {Case{"", "mm", 3, 20, 20, 220}, Case{"IN", "in", 0.1f, 1, 1, 10}}) {
        SCOPED_TRACE(c.unit);
        // Values kept from an earlier case would be read in place of the defaults.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex);
        EXPECT_EQ(inspector->RegionThick()->single(), c.regionThick);
        EXPECT_EQ(inspector->RegionWidth()->single(), c.regionWidth);
        EXPECT_EQ(inspector->Base()->single(), c.base);
        EXPECT_EQ(inspector->RegionDepth()->single(), 2.0f);
        EXPECT_EQ(inspector->InspMethod()->integer(), vendal06::imPulseEcho);
        EXPECT_EQ(inspector->ColorsNum()->integer(), 255);
        EXPECT_EQ(inspector->ColInt()->integer(), 1);
        EXPECT_EQ(inspector->ColStart()->integer(), 1);
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo 1"));
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f);
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f);
        EXPECT_EQ(inspector->param(u"CSMode")->integer(), 0);
        // A parameter the module does not have gives null, not an empty value.
        EXPECT_EQ(inspector->param(u"PipeDiameter"), nullptr) << "no curvature";
        EXPECT_EQ(inspector->param(u"WeldMethod"), nullptr);
    }
    EXPECT_EQ(ostrumIdentity().params.size(), 41u);
}

// The first run stores lengths under the unit mm, then the common setting changes to inches.
// ScanIndex, Base, RegionWidth and RegionThick return to the inch defaults, so that 300 mm is not
// taken for 300 inches; other stored values stay, RegionDepth included.
TEST_F(FlatScanModule, AMillimetreKeyReadInInchesLosesExactlyTheFourLengths)
{
    auto first = started();
    first->ScanIndex()->setValue(4.0f);
    first->Base()->setValue(300.0f);
    first->RegionWidth()->setValue(60.0f);
    first->RegionThick()->setValue(30.0f);
    first->RegionDepth()->setValue(5.0f);
    first->InspMethod()->setValue(int16_t(vendal06::imAttenuation));
    // Writes the values to the registry; the second inspector can find them only there.
    first->CloseModule();

    setCommon(u"Metric", "in");
    auto inspector = started();
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->RegionWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->RegionThick()->single(), 1.0f);
    EXPECT_EQ(inspector->RegionDepth()->single(), 5.0f) << "kept as stored";
    EXPECT_EQ(inspector->InspMethod()->integer(), vendal06::imAttenuation);
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("in"));
}

// The 21 texts and 15 numbers make the 36 values. Each text has a second entry ending in _CS, so
// the key holds 57 names in all.
TEST_F(FlatScanModule, CloseModuleKeepsTheThirtySixValuesAndNoAppsValue)
{
    tmpl::test::FakeNotifier host;
    auto inspector = started();
    inspector->setExNotifier(com::objectHandle(&host));
    // This and CSMode are given values of their own, so that their absence from the key shows they
    // are left out even when set.
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->param(u"CSMode")->setValue(int16_t(3));
    inspector->CloseModule();
    EXPECT_EQ(host.ended, 1);

    const QStringList texts{"MeasUnit", "JobNo",    "Object",        "Manufacturer", "InspSite", "Company",
                            "Location", "DrawNo",   "Material",      "SurfCond",     "Inspector", "Comments",
                            "Specification", "ScanPos", "TransCor",  "TestClass",    "CorVal",   "Couplant",
                            "Scope",    "ProbeName", "Coloring"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionThick",
                              "RegionWidth", "Base",      "RegionDepth", "Root",      "MultiEcho",
                              "AlarmStatus", "InspMethod", "ColorsNum",  "ColInt",    "ColStart"};
    ASSERT_EQ(texts.size() + numbers.size(), 36);
    QStringList expected = texts + numbers;
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    // Both lists are sorted because the order in which the registry returns names does not matter
    // here.
    expected.sort();
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    EXPECT_EQ(names, expected) << "no Date, NoiseLevel, CSMode, AirBrnUS, MicDia or PipeDiameter";
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps"));
}

// The name in Coloring is only stored: GetPalette fills in the same colours for another palette's
// name and for an empty one.
TEST_F(FlatScanModule, ThePaletteStaysPseudoWhateverColoringNames)
{
    auto inspector = started();
    for (const char* name : {"Thermal", "Grayscale", "Pseudo 2", ""}) {
        inspector->Coloring()->setValue(QString::fromLatin1(name));
        vb::Array<int32_t> colours;
        // Both bounds are included, so 0 to 12 gives the 13 colours compared below.
        colours.redim(0, 12);
        inspector->GetPalette(colours);
        for (int i = 0; i < 13; ++i)
            ASSERT_EQ(colours(i), tmpl::PseudoPalette()[size_t(i)]) << name << " " << i;
        EXPECT_EQ(inspector->Coloring()->text(), QString::fromLatin1(name)) << "the name is kept as set";
    }
}

// The language files are laid out before the start, which looks for them.
TEST_F(FlatScanModule, StartLoadsTheEnglishLibraryOfNumber08)
{
    ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
    // Cleared so that the start has to load the library even if an earlier test already did.
    ostrumModule().vendal().LanguageLoaded = vb::False;
    started();
    tmpl::ModuleContext& c = ostrumModule().context();
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(ostrumModule().vendal().LanguageLoaded, vb::True);
    EXPECT_EQ(tmpl::LangString(c, 102), QStringLiteral("Job No:"));
    // An id the library lacks gives an empty string and no error.
    EXPECT_EQ(tmpl::LangString(c, 507), QString()) << "no curvature text";
}

} // namespace
} // namespace ostrum06
