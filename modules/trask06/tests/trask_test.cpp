// The nozzle module as the host sees it (identity, ids, icons, results
// folder), its parameters in the registry (defaults in both units, what a
// unit change drops, what CloseModule keeps), its stopper values and its
// language library.
#include "languagefolder.h"
#include <module.h>
#include "module_trask.h"
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "trask.h"
#include "interface/trask06.h"

#include <module1.h>

#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace trask06 {
namespace {

using namespace reg;

// Checks the nozzle module through the Inspector and Reader a host would create, and through the
// registry values they leave behind. A session runs from started, which takes stored values or
// defaults, to CloseModule, which writes them under this key; a test that starts twice sees what
// survives in between. The module and its context are shared by the inspectors made on it, so a
// value changed through one can reach the next. Names, defaults and save order come from the
// identity table, and a change there shows up here as a different list.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Nozzle";

class NozzleModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    // The hook is cleared on the shared module and not on one inspector, so it holds for each
    // inspector a test makes afterwards.
    NozzleModule() : ModuleFixture(traskModule())
    {
        // Started without its wizard.
        traskModule().showWizard = nullptr;
    }
};

TEST_F(NozzleModule, IdentityAsTheHostReadsIt)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 6);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Nozzle"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik Inspection of Nozzle Welds"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle"))).isDir());
    // The identity asks for the language at creation, yet no handle may stay behind: an inspector
    // that is made but not started has no CloseModule to free it.
    EXPECT_EQ(traskModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);
    // Starting from -1 shows that the getter really writes its 0 and does not just leave the
    // variable alone.
    float zero = -1;
    inspector->GetCoordZero(zero);
    EXPECT_EQ(zero, 0.0f);
    inspector->SetCoordZero(87.5f);
    inspector->GetLZero(zero);
    EXPECT_EQ(zero, 87.5f) << "the coordinate zero is the L zero";

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 6);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 Inspection of Nozzle Welds"));
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    // The module's own interface ids and the template's reach the same interfaces.
    void* out = nullptr;
    // A successful QueryInterface adds a reference, which the Release below gives back. The
    // pointer is compared after a cast to the interface, because a base class may lie at another
    // address than the object itself.
    ASSERT_EQ(inspector->QueryInterface(IID__Inspector, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();
    ASSERT_EQ(inspector->QueryInterface(tmpl::_Inspector::iid, &out), com::S_OK);
    inspector->Release();
    ASSERT_EQ(reader->QueryInterface(IID__Reader, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Reader*>(reader.get()));
    reader->Release();
    // A refused query adds no reference, so no Release follows.
    EXPECT_EQ(reader->QueryInterface(IID__Inspector, &out), com::E_NOINTERFACE);

    // A second module with the plain template identity gives an icon to compare with. It is
    // declared before the inspector that uses it and so outlives it.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "each module draws its own icon";
}

// The lists are compared in order, not just by content, so AboveWeld has to stand directly after
// Root.
TEST_F(NozzleModule, TheParameterSetsOfBothClasses)
{
    auto inspector = started();
    const QStringList inspectorNames{
        "MeasUnit",  "AirBrnUS",  "MicDia",        "JobNo",       "Date",     "Object",     "Manufacturer",
        "InspSite",  "Company",   "Location",      "DrawNo",      "WeldMethod", "Material", "SurfCond",
        "Inspector", "Comments",  "Specification", "ScanPos",     "TransCor", "TestClass",  "CorVal",
        "Couplant",  "Scope",     "ProbeName",     "ProbeDelay",  "ProbeAngle", "ProbeXValue", "ScanIndex",
        "SkipNo",    "Base",      "Coloring",      "WeldThick",   "WeldWidth", "Root",      "AboveWeld",
        "MultiEcho", "NoiseLevel", "AlarmStatus",  "SviwCheck",   "SviwThreshold", "HasActiveDac", "Norm2Dac"};
    QStringList names;
    for (const tmpl::ParamRow& r : traskIdentity().params)
        names << r.name;
    EXPECT_EQ(names, inspectorNames);
    EXPECT_EQ(inspector->AboveWeld()->ParamType(), tmpl::ptInteger);
    EXPECT_EQ(inspector->AboveWeld()->Value(), vb::Variant(int16_t(0)));
    // These three are taken out of the template's table by the nozzle identity, and asking for a
    // missing name gives null.
    for (const char* none : {"PipeRadius", "WeldLength", "HeatAffectedZone"})
        EXPECT_EQ(inspector->param(QString::fromLatin1(none)), nullptr) << none;

    QStringList readerNames;
    for (const tmpl::ReaderRow& r : traskIdentity().readerParams)
        readerNames << r.name;
    // The Reader has the same order with two names fewer, 40 against the Inspector's 42.
    QStringList expected = inspectorNames;
    expected.removeOne(QStringLiteral("MicDia"));
    expected.removeOne(QStringLiteral("Norm2Dac"));
    EXPECT_EQ(readerNames, expected);
}

// The unit is given once as "IN" to show that start brings it to lower case and writes it back to
// the common settings. Scan index, thickness, width and base differ between the units; the probe
// values, AirBrnUS and MicDia are the same in both.
TEST_F(NozzleModule, FirstStartTakesTheDefaultsOfEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, weldThick, weldWidth, base;
    };
    for (const Case& c : {Case{"mm", "mm", 3, 20, 20, 220}, Case{"IN", "in", 0.1f, 1, 1, 10}}) {
        // Without this, values stored by an earlier run could be read in place of the defaults.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex) << c.unit;
        EXPECT_EQ(inspector->WeldThick()->single(), c.weldThick) << c.unit;
        EXPECT_EQ(inspector->WeldWidth()->single(), c.weldWidth) << c.unit;
        EXPECT_EQ(inspector->Base()->single(), c.base) << c.unit;
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f) << c.unit;
        EXPECT_EQ(inspector->ProbeXValue()->single(), 13.0f) << c.unit;
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->SviwThreshold()->integer(), 15) << c.unit;
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f) << c.unit;
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f) << c.unit;
    }
}

// The lengths are dropped and not converted: a base of 300 mm would be about 11.8 in, but the new
// session has the default of 10. ProbeXValue is not on the drop list and keeps its 11.
TEST_F(NozzleModule, AMillimetreKeyReadInInchesLosesExactlyTheFourLengths)
{
    auto first = started();
    // Each value differs from its default, so a value that survives cannot be mistaken for a
    // default.
    first->ScanIndex()->setValue(2.0f);
    first->Base()->setValue(300.0f);
    first->WeldThick()->setValue(12.0f);
    first->WeldWidth()->setValue(14.0f);
    first->AboveWeld()->setValue(int16_t(1));
    first->ProbeXValue()->setValue(11.0f);
    first->CloseModule();
    QStringList kept = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Taking the four names out leaves the list expected after the change of unit; the assertion
    // also proves that they had been saved in the first place.
    for (const char* dropped : {"Base", "ScanIndex", "WeldWidth", "WeldThick"})
        ASSERT_TRUE(kept.removeOne(QString::fromLatin1(dropped))) << dropped;

    setCommon(u"Metric", "in");
    auto inspector = started();
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->WeldThick()->single(), 1.0f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->AboveWeld()->integer(), 1);
    EXPECT_EQ(inspector->ProbeXValue()->single(), 11.0f);
    // Read before the second inspector is closed, since CloseModule would write the four lengths
    // again and hide that start had removed them.
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    kept.sort();
    EXPECT_EQ(names, kept) << "the four lengths go, every other value stays";
}

// The 37 names are 22 texts and 15 numbers. Each text has a second value with the ending _CS, so
// the key holds 37 + 22 = 59 values.
TEST_F(NozzleModule, CloseModuleKeepsTheThirtySevenNamesAndNoAppsValue)
{
    auto inspector = started();
    // NoiseLevel and HasActiveDac are parameters but not in the save order, so even when set they
    // must not appear in the key.
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->HasActiveDac()->setValue(int16_t(1));
    inspector->CloseModule();

    const QStringList texts = QStringList{"MeasUnit"} + tmpl::TextParams() + QStringList{"Coloring"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                              "Base",       "SkipNo",     "Root",        "AboveWeld", "MultiEcho", "AlarmStatus",
                              "SviwCheck",  "SviwThreshold", "Norm2Dac"};
    ASSERT_EQ(texts.size() + numbers.size(), 37);
    QStringList expected = texts + numbers;
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    expected.sort();
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(traskIdentity().saveOrder.size(), 37);
    EXPECT_EQ(traskIdentity().saveOrder.indexOf(QStringLiteral("AboveWeld")),
              traskIdentity().saveOrder.indexOf(QStringLiteral("Root")) + 1);
    EXPECT_EQ(traskIdentity().saveOrder.last(), QStringLiteral("Norm2Dac"));
    EXPECT_TRUE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").valueNames().isEmpty());
}

// The flag is set between creation and Start, which is why the inspector is made by hand here and
// not through started.
TEST_F(NozzleModule, StartLeavesASetWeldPositionFlagSet)
{
    auto inspector = com::make<Inspector>();
    inspector->SetWeldPositionSet(1);
    inspector->Start();
    int16_t flag = 0;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 1);
}

// The stopper values live in the module's context, not in the inspector, so those moved in one
// session would carry over if creating an inspector did not set them to 12 and 0.
TEST_F(NozzleModule, EveryInspectorSetsTheStopperValuesAgain)
{
    Trask06Context& c = traskContext(traskModule());
    EXPECT_EQ(c.ArrowThreshold, 12);
    c.ArrowThreshold = 30;
    c.GateStartLimit = 40;
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(c.ArrowThreshold, 12);
    EXPECT_EQ(c.GateStartLimit, 0.0f);
    c.ArrowThreshold = 30;
    c.GateStartLimit = 40;
    // Resetting the context restores the same values without a new inspector. The reference taken
    // at the top is still used afterwards, so the reset has to change the context in place.
    traskModule().resetContext();
    EXPECT_EQ(c.ArrowThreshold, 12);
    EXPECT_EQ(c.GateStartLimit, 0.0f);
}

class NozzleLanguage : public tmpl::test::WithLanguageFolder<NozzleModule> {};

// Unlike creation, start keeps the library loaded until CloseModule, so the texts have to be read
// in between.
TEST_F(NozzleLanguage, TheInstalledEnglishLibraryHoldsTheModulesTexts)
{
    auto inspector = started();
    tmpl::ModuleContext& c = traskModule().context();
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(c, 127), QStringLiteral("Scan Above Top of Weld"));
    EXPECT_EQ(tmpl::LangString(c, 356), QStringLiteral("X-coordinate"));
    EXPECT_EQ(tmpl::LangString(c, 388), QStringLiteral("Limit for Probe Swiveling Angle, deg"));
    EXPECT_EQ(tmpl::LangString(c, 560), QStringLiteral("NZ")) << "the save prefix";
    EXPECT_EQ(tmpl::LangString(c, 358), QStringLiteral("2 - Thermal"));
    EXPECT_FALSE(tmpl::LangString(c, 355).isEmpty());
    EXPECT_FALSE(tmpl::LangString(c, 561).isEmpty());
    inspector->CloseModule();
    EXPECT_EQ(c.LangLibrary, 0);
}

TEST_F(NozzleLanguage, ALanguageWithoutItsLibraryFallsBackToLanguage00)
{
    // Clears the installed libraries away, so that only the two files written next can supply a
    // text.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR510600.lng"), "97\tEnglish-51\n"));
    // A decoy: it has the chosen language 03 but module number 02. The nozzle module has number
    // 06, so it must take its own language 00 and not another module's 03.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR510203.lng"), "97\tQuolan-03\n"));
    setCommon(u"Language", "03");
    auto inspector = started();
    EXPECT_EQ(tmpl::LangString(traskModule().context(), 97), QStringLiteral("English-51"));
}

} // namespace
} // namespace trask06
