// The transverse-scan module as the host sees it (identity, ids, icons,
// results folder), its parameters in the registry (defaults in both units,
// what a unit change drops, what CloseModule keeps) and its language library.
#include "languagefolder.h"
#include <module.h>
#include "module_halvern.h"
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "halvern.h"
#include "interface/halvern06.h"

#include <module1.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace halvern06 {
namespace {

using namespace reg;

// The module's own key; the unit and the Apps values are kept outside it.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Halvern";

class TransverseModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    TransverseModule() : ModuleFixture(halvernModule())
    {
        // Started without its wizard.
        halvernModule().showWizard = nullptr;
    }
};

TEST_F(TransverseModule, IdentityAsTheHostReadsIt)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 14);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Halvern"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik Inspection of Halvern"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Halvern"))).isDir());
    EXPECT_EQ(halvernModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 14);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 Halvern"));
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);
    EXPECT_EQ(halvernIdentity().statusBarName, QStringLiteral("StatusBar"));

    // The module's own interface ids and the template's reach the same interfaces.
    void* out = nullptr;
    // A successful QueryInterface adds a reference, hence the Release after each one. The refused
    // request at the end adds none and has no Release.
    ASSERT_EQ(inspector->QueryInterface(IID__Inspector, &out), com::S_OK);
    // The pointer is compared after a cast to the interface, since an object with several bases
    // can have a different address for each.
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();
    ASSERT_EQ(inspector->QueryInterface(tmpl::_Inspector::iid, &out), com::S_OK);
    inspector->Release();
    ASSERT_EQ(reader->QueryInterface(IID__Reader, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Reader*>(reader.get()));
    reader->Release();
    EXPECT_EQ(reader->QueryInterface(IID__Inspector, &out), com::E_NOINTERFACE);

    // A second module with the template's identity exists beside this one, and the two must not
    // share an icon.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "each module draws its own icon";
}

TEST_F(TransverseModule, FirstStartTakesTheTransverseDefaultsInEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, base, weldThick, weldWidth, weldLength;
    };
    // The inch defaults are separate values and not conversions: the base is 220 mm or 10 in, and
    // the weld length is 20 in both. The upper-case "IN" also has to be accepted and come out as
    // "in".
    for (const Case& c : {Case{"mm", "mm", 3, 220, 20, 20, 20}, Case{"IN", "in", 0.1f, 10, 1, 1, 20}}) {
        // Without this the second round would find the key left by the first and would no longer
        // be a first start.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        // The unit is also written back to the shared settings in its normal spelling, not just
        // kept in the module.
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex) << c.unit;
        EXPECT_EQ(inspector->Base()->single(), c.base) << c.unit;
        EXPECT_EQ(inspector->WeldThick()->single(), c.weldThick) << c.unit;
        EXPECT_EQ(inspector->WeldWidth()->single(), c.weldWidth) << c.unit;
        EXPECT_EQ(inspector->WeldLength()->single(), c.weldLength) << c.unit;
        // From here on the expected values are the same in both units.
        EXPECT_EQ(inspector->RespectAngle()->Value(), vb::Variant(10.0f)) << c.unit;
        EXPECT_EQ(inspector->ProbeWidth()->Value(), vb::Variant(14.0f)) << c.unit;
        EXPECT_EQ(inspector->SkipNo()->integer(), 2) << c.unit;
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1) << c.unit;
        EXPECT_EQ(inspector->SviwThreshold()->integer(), 15) << c.unit;
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo")) << c.unit;
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f) << c.unit;
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f) << c.unit;
        EXPECT_EQ(inspector->PipeRadius(), nullptr) << "no pipe in this module";
    }
}

TEST_F(TransverseModule, AMillimetreKeyReadInInchesLosesExactlyTheFiveLengths)
{
    // The values set below differ from the defaults in both units, so a kept value cannot be
    // mistaken for one that was filled in again.
    auto first = started();
    first->ScanIndex()->setValue(2.0f);
    first->Base()->setValue(300.0f);
    first->WeldThick()->setValue(12.0f);
    first->WeldWidth()->setValue(14.0f);
    first->WeldLength()->setValue(400.0f);
    first->RespectAngle()->setValue(15.0f);
    first->ProbeWidth()->setValue(16.5f);
    first->ProbeDelay()->setValue(5.5f);
    first->ProbeXValue()->setValue(11.0f);
    // Closing writes the values to the registry, where the next start finds them with millimetres
    // as their unit.
    first->CloseModule();
    QStringList kept = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Each of the five must have been stored before the unit changes, otherwise its absence later
    // would prove nothing. What remains in the list is exactly what has to survive.
    for (const char* dropped : {"Base", "ScanIndex", "WeldWidth", "WeldThick", "WeldLength"})
        ASSERT_TRUE(kept.removeOne(QString::fromLatin1(dropped))) << dropped;

    setCommon(u"Metric", "IN");
    auto inspector = started();
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QStringLiteral("in"));
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("in"));
    // The lengths are replaced by the inch defaults and not converted: the base of 300 mm becomes
    // 10, where a conversion would give about 11.8.
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->WeldThick()->single(), 1.0f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->WeldLength()->single(), 20.0f);
    EXPECT_EQ(inspector->RespectAngle()->single(), 15.0f);
    // This width keeps its number, 16.5, although the unit has changed; it is not one of the five.
    EXPECT_EQ(inspector->ProbeWidth()->single(), 16.5f);
    EXPECT_EQ(inspector->ProbeDelay()->single(), 5.5f);
    EXPECT_EQ(inspector->ProbeXValue()->single(), 11.0f);
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Both lists are sorted because the order in which the registry returns names does not matter
    // here.
    names.sort();
    kept.sort();
    EXPECT_EQ(names, kept) << "the five lengths go, every other value stays";
}

TEST_F(TransverseModule, CloseModuleKeepsTheSavedNamesAndTheAppsValue)
{
    auto inspector = started();
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->Norm2Dac()->setValue(int16_t(1));
    inspector->CloseModule();

    // The comparison below is exact: 22 texts, each with a second value ending in _CS, and 19
    // numbers make 63 names. A parameter that is newly saved, or no longer saved, has to be
    // changed here too. MicDia and AirBrnUS are not among them.
    const QStringList texts{"MeasUnit", "JobNo", "Object", "Manufacturer", "InspSite", "Company", "Location",
                            "DrawNo", "WeldMethod", "Material", "SurfCond", "Inspector", "Comments", "Specification",
                            "ScanPos", "TransCor", "TestClass", "CorVal", "Couplant", "Scope", "ProbeName",
                            "Coloring"};
    const QStringList numbers{"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "SkipNo", "Base", "WeldThick",
                              "WeldWidth", "Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck",
                              "SviwThreshold", "HeatAffectedZone", "WeldLength", "Norm2Dac", "RespectAngle",
                              "ProbeWidth"};
    QStringList expected = texts + numbers;
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    expected.sort();
    const Key key = Key::open(HKEY_LOCAL_MACHINE, kModuleKey);
    QStringList names = key.valueNames();
    names.sort();
    EXPECT_EQ(names, expected);
    // Numbers are stored as text, so 40 is read back as a string.
    EXPECT_EQ(key.readString(u"NoiseLevel"), QStringLiteral("40"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps", u"Halvern06"), QStringLiteral("0"));

    // Norm2Dac coming back as 1 shows that the second start did read the key, so the noise level
    // of 0 is not just the result of an empty registry.
    auto again = started();
    EXPECT_EQ(again->NoiseLevel()->integer(), 0) << "the stored noise level is never read back";
    EXPECT_EQ(again->Norm2Dac()->integer(), 1);
}

TEST_F(TransverseModule, StartLeavesASetWeldPositionFlagSet)
{
    auto inspector = com::make<Inspector>();
    // 7 is neither of the expected answers, so the 0 has to come from the call.
    int16_t flag = 7;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 0) << "cleared at creation";
    // The flag is set between creation and Start: creation clears it, but Start must leave it
    // alone, or a position set beforehand would be lost.
    inspector->SetWeldPositionSet(1);
    inspector->Start();
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 1);
}

TEST_F(TransverseModule, ResettingTheModuleClearsItsVariables)
{
    // Values other than zero, so that the reset has something to clear. The context is fetched
    // anew after it and no earlier reference is used.
    halvernModule().halvern().Basis = 300;
    halvernModule().halvern().MaxInspLen = 500;
    halvernModule().resetContext();
    EXPECT_EQ(halvernContext(halvernModule()).Basis, 0.0f);
    EXPECT_EQ(halvernContext(halvernModule()).MaxInspLen, 0.0f);
}

// Adds a folder of language libraries to the module's fixture, so a start here can find one.
class TransverseLanguage : public tmpl::test::WithLanguageFolder<TransverseModule> {};

TEST_F(TransverseLanguage, TheInstalledEnglishLibraryIsFound)
{
    auto inspector = started();
    tmpl::ModuleContext& c = halvernModule().context();
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(c, 345), QStringLiteral("Next >"));
    EXPECT_TRUE(tmpl::LangString(c, 242).contains(u"&[Page]"));
    // Only the presence of these two texts is checked, not their wording.
    EXPECT_FALSE(tmpl::LangString(c, 965).isEmpty()) << "the respect angle's names";
    EXPECT_FALSE(tmpl::LangString(c, 988).isEmpty()) << "the probe width on the report";
}

TEST_F(TransverseLanguage, TheLibraryIsFoundByTheModulesNumberAlone)
{
    // The installed libraries go first, leaving just the two files written here. Each holds one
    // line: the text's number, a tab and the text.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR511400.lng"), "97\tEnglish-51\n"));
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR510203.lng"), "97\tQuolan-03\n"));
    // The language setting matches the ending of the other file, yet the file carrying this
    // module's 14 must be the one taken.
    setCommon(u"Language", "03");
    auto inspector = started();
    EXPECT_EQ(tmpl::LangString(halvernModule().context(), 97), QStringLiteral("English-51"));

    QFile::remove(folder() + QStringLiteral("/VR511400.lng"));
    // A new start is needed because the library is looked for at that point. The other module's
    // file is still there but must not stand in, so no library is loaded and the text comes back
    // empty instead of failing.
    auto second = started();
    EXPECT_EQ(halvernModule().context().LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(halvernModule().context(), 97), QString());
}

} // namespace
} // namespace halvern06
