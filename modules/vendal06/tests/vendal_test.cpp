// The combined C-scan module as the host sees it (identity, icons, results
// folder), its parameters in the registry (defaults in both units, what a
// unit change drops, what CloseModule keeps) and its language library.
#include "module_vendal.h"
#include <module.h>
#include "modulefixture.h"
#include "fakes.h"
#include "frmback_vendal.h"
#include "vendal.h"

#include <modules/vendal06/interface/vendal06.h>
#include <module1.h>

#include <com/dispatch.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vendal06 {
namespace {

using namespace reg;

// Last part of the path is the identity's word, Vendal. The cases delete, fill and list this key,
// so a change of that word needs a change here and in the wizard tests, which spell the path out
// again.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Vendal";

// The cases share the one module object behind vendalModule(). The fixture therefore changes its
// showWizard for the length of a case and has to undo the change afterwards.
class CombinedScanModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    // Start opens no wizard here.
    CombinedScanModule() : ModuleFixture(vendalModule()) { vendalModule().showWizard = nullptr; }
    // Puts back the handler that the constructor of Vendal06Module installs. Without this, a later
    // case in the same process would find the shared module with no wizard to open.
    ~CombinedScanModule() override { vendalModule().showWizard = ShowWizard; }
};

TEST_F(CombinedScanModule, IdentityAsTheHostReadsIt)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 11);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Carvath Ostrum CU"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik 2006 Carvath Ostrum CU"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Vendal"))).isDir());
    // The identity sets languageAtCreation, so creating an Inspector touches the language library.
    // The handle in the shared context must be zero again afterwards, and stays so until Start
    // loads the library.
    EXPECT_EQ(vendalModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 11);
    EXPECT_EQ(reader->Description(), inspector->Description());
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    // The module's own interface ids beside the template's.
    for (const com::Guid& iid : {tmpl::_Inspector::iid, IID__Inspector}) {
        void* out = nullptr;
        // A successful query hands out a counted reference, so the Release below balances it. The
        // inspector itself stays alive through the pointer from com::make.
        ASSERT_EQ(inspector->QueryInterface(iid, &out), com::S_OK);
        inspector->Release();
    }
    for (const com::Guid& iid : {tmpl::_Reader::iid, IID__Reader}) {
        void* out = nullptr;
        ASSERT_EQ(reader->QueryInterface(iid, &out), com::S_OK);
        reader->Release();
    }
    // A module with the unchanged template identity, to compare against: its drawIcon is not
    // drawCombinedScanIcon, so equal images would mean that the override is lost.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "the module draws its own icon";
}

TEST_F(CombinedScanModule, FirstStartTakesTheDefaultsOfEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, regionThick, regionWidth, base, pipeDiameter;
    };
    // An empty Metric value gives millimetres, and IN is accepted in capitals. The lengths follow
    // the two defaults of their rows in makeIdentity: RegionThick has 20 and 1, PipeDiameter 200
    // and 8.
    for (const Case& c : {Case{"", "mm", 3, 20, 20, 220, 200}, Case{"IN", "in", 0.1f, 1, 1, 10, 8}}) {
        // Makes each round a first start. Values left under the key would be loaded in place of
        // the defaults under test.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit))
            << "written back in lower case";
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex) << c.unit;
        EXPECT_EQ(inspector->RegionThick()->single(), c.regionThick) << c.unit;
        EXPECT_EQ(inspector->RegionWidth()->single(), c.regionWidth) << c.unit;
        EXPECT_EQ(inspector->Base()->single(), c.base) << c.unit;
        EXPECT_EQ(inspector->PipeDiameter()->single(), c.pipeDiameter) << c.unit;
        // The row of RegionDepth has no second default, so the number 2 stands in both units. The
        // expectations below are likewise the same for both rounds.
        EXPECT_EQ(inspector->RegionDepth()->single(), 2.0f) << c.unit;
        EXPECT_EQ(inspector->InspMethod()->integer(), imPulseEcho) << c.unit;
        EXPECT_EQ(inspector->ColorsNum()->integer(), 255) << c.unit;
        EXPECT_EQ(inspector->ColInt()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->ColStart()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo")) << c.unit;
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->ProbeAngle()->integer(), 45) << c.unit;
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f) << c.unit;
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f) << c.unit;
        EXPECT_EQ(inspector->param(u"CSMode")->integer(), 0) << c.unit;
        // Parameters that the creation list of this module leaves out. Asking for one gives null,
        // so shared code has to test the pointer before it uses such a parameter.
        for (const char* absent : {"WeldMethod", "WeldThick", "SkipNo", "SviwCheck", "HasActiveDac", "Norm2Dac"})
            EXPECT_EQ(inspector->param(QString::fromLatin1(absent)), nullptr) << absent;
    }
}

// The four lengths are those of unitDropOrder. When the stored unit differs from the current one,
// they fall back to the defaults of the new unit; no number is converted.
TEST_F(CombinedScanModule, AMillimetreKeyReadInInchesLosesExactlyTheFourLengths)
{
    auto first = started();
    // The values differ from the defaults of both units, so a kept value, a dropped one and a
    // converted one can be told apart: ScanIndex 4 must come back as 0.1.
    first->ScanIndex()->setValue(4.0f);
    first->Base()->setValue(300.0f);
    first->RegionWidth()->setValue(60.0f);
    first->RegionThick()->setValue(30.0f);
    first->RegionDepth()->setValue(5.0f);
    first->PipeDiameter()->setValue(250.0f);
    first->InspMethod()->setValue(int16_t(imAttenuation));
    first->CloseModule();

    // Changed after the close, so that the key already holds millimetre values when the next start
    // reads them in inches.
    setCommon(u"Metric", "in");
    auto inspector = started();
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->RegionWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->RegionThick()->single(), 1.0f);
    EXPECT_EQ(inspector->RegionDepth()->single(), 5.0f) << "kept as stored";
    EXPECT_EQ(inspector->PipeDiameter()->single(), 250.0f) << "kept as stored";
    EXPECT_EQ(inspector->InspMethod()->integer(), imAttenuation);
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("in"));
    // Read after the start and before another close. The missing names show that the start itself
    // deletes the dropped values and does not write the new defaults back.
    const QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    for (const char* dropped : {"Base", "ScanIndex", "RegionWidth", "RegionThick"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(dropped))) << dropped;
    for (const char* kept : {"RegionDepth", "PipeDiameter", "InspMethod", "ProbeDelay"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(kept))) << kept;
}

TEST_F(CombinedScanModule, CloseModuleKeepsTheThirtySevenValuesAndTellsTheHostOnce)
{
    // Declared before the inspector and so destroyed after it: the handle given to setExNotifier
    // must not outlive the object behind it.
    tmpl::test::FakeNotifier host;
    auto inspector = started();
    inspector->setExNotifier(com::objectHandle(&host));
    // Three parameters outside saveOrder get new values, to show that a change alone does not
    // bring a parameter into the registry.
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->AirBrnUS()->setValue(0.05f);
    inspector->param(u"CSMode")->setValue(int16_t(3));
    inspector->CloseModule();
    EXPECT_EQ(host.ended, 1);

    const QStringList texts{"MeasUnit", "JobNo",    "Object",        "Manufacturer", "InspSite", "Company",
                            "Location", "DrawNo",   "Material",      "SurfCond",     "Inspector", "Comments",
                            "Specification", "ScanPos", "TransCor",  "TestClass",    "CorVal",   "Couplant",
                            "Scope",    "ProbeName", "Coloring"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex",   "RegionThick", "RegionWidth",
                              "Base",       "RegionDepth", "Root",       "MultiEcho",   "AlarmStatus", "PipeDiameter",
                              "InspMethod", "ColorsNum",  "ColInt",      "ColStart"};
    ASSERT_EQ(texts.size() + numbers.size(), 37);
    // Each text has a second value with the suffix _CS for its character set, a number has none:
    // 37 values and 21 character sets make 58 names.
    QStringList expected = texts + numbers;
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    // Both lists are sorted, so the comparison does not depend on the order in which the registry
    // lists its values.
    expected.sort();
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    EXPECT_EQ(names, expected) << "no Date, NoiseLevel, CSMode, AirBrnUS or MicDia";
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps"));
    // AirBrnUS was set to 0.05 above and must reach neither the module's key nor the common
    // settings.
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"AirBrnUS").has_value());

    auto again = started();
    EXPECT_EQ(again->NoiseLevel()->integer(), 0) << "zero at every start";
}

// These cases rewrite the folder of language libraries on disk, which other cases use too. The
// destructor has to lay out the installed files again.
class CombinedScanLanguage : public CombinedScanModule {
protected:
    // The name is appended without a separator, so this counts on GetSystemFolder ending in one.
    static QString folder() { return sys::hostPath(tmpl::GetSystemFolder() + QStringLiteral("Varnel2006")); }
    ~CombinedScanLanguage() override
    {
        QDir(folder()).removeRecursively();
        sys::layOutDataRoot(testsupport::languageFolder());
    }
};

TEST_F(CombinedScanLanguage, TheLibraryOfTheCodeOrOfLanguage00)
{
    struct Case {
        const char* code;
        std::vector<const char*> files;
        const char* loaded; // the text 1 of the library taken; null: none
    };
    // VR01 is followed by the module's language number 11 and the language code: code 03 asks for
    // VR011103, then for VR011100. VR010200 carries the number 02 and is not taken. The code ..\x
    // matches no library, so language 00 is used.
    const Case cases[] = {
        {"03", {"VR011103.lng", "VR011100.lng"}, "VR011103"},
        {"03", {"VR011100.lng"}, "VR011100"},
        {"03", {"VR010200.lng"}, nullptr},
        {"..\\x", {"VR011103.lng", "VR011100.lng"}, "VR011100"},
    };
    for (const Case& c : cases) {
        // Without this the third case would still find the VR011100 file of the second one and
        // load it.
        QDir(folder()).removeRecursively();
        // Text 1 of each file is the first eight characters of its own name, so reading text 1
        // tells which library was loaded.
        for (const char* f : c.files)
            ASSERT_TRUE(testsupport::writeHostFile(folder() + u'/' + QString::fromLatin1(f),
                                                   QByteArray("1\t") + QByteArray(f).left(8) + "\n"));
        setCommon(u"Language", c.code);
        vendalModule().vendal().LanguageLoaded = c.loaded ? vb::False : vb::True; // the load must set it
        // The returned inspector is not needed: the library handle is kept in the module's
        // context, where the checks below read it.
        started();
        const tmpl::ModuleContext& context = vendalModule().context();
        if (c.loaded) {
            EXPECT_NE(context.LangLibrary, 0) << c.loaded;
            EXPECT_EQ(tmpl::LangString(vendalModule().context(), 1), QString::fromLatin1(c.loaded));
            EXPECT_EQ(vendalModule().vendal().LanguageLoaded, vb::True) << c.loaded;
        } else {
            EXPECT_EQ(context.LangLibrary, 0) << "another module's library";
            EXPECT_EQ(vendalModule().vendal().LanguageLoaded, vb::False);
        }
    }
}

// Reads the libraries as installed, so it relies on the destructor of the fixture to restore them
// if the case above ran first.
TEST_F(CombinedScanLanguage, TheInstalledEnglishLibrary)
{
    started();
    tmpl::ModuleContext& c = vendalModule().context();
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(vendalModule().vendal().LanguageLoaded, vb::True);
    EXPECT_EQ(tmpl::LangString(c, 198), QStringLiteral("pseudo"));
    EXPECT_EQ(tmpl::LangString(c, 199), QStringLiteral("thermal"));
    EXPECT_EQ(tmpl::LangString(c, 200), QStringLiteral("grayscale"));
}

} // namespace
} // namespace vendal06
