// The TOFD module as the host sees it (identity, ids, icons, results folder),
// its 41 parameters in the registry (defaults in both units, what a unit
// change drops, the noise level kept from run to run, what CloseModule
// writes), the zeros of the probe location system and its language library.
#include "module_pesko.h"
#include <module.h>
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "interface/pesko06.h"
#include "frmback_pesko.h"
#include "pesko.h"

#include <module1.h>

#include <com/dispatch.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace pesko06 {
namespace {

using namespace reg;

// Checks the module through its Inspector and Reader objects and through what it leaves in the
// registry. Common settings such as the unit and the language must be set before started(), which
// reads them together with the module's key; CloseModule() writes the values back, and a second
// started() shows what survived. The module object is shared between tests, so the fixtures put
// back what they change in it or on disk.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Tofd";

class TofdModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    TofdModule() : ModuleFixture(peskoModule())
    {
        // The wizard is not part of these tests.
        peskoModule().showWizard = nullptr;
    }
    // The module object outlives the fixture, so the wizard removed in the constructor is put back
    // for the tests that follow.
    ~TofdModule() override { peskoModule().showWizard = ShowWizard; }
};

TEST_F(TofdModule, IdentityAsTheHostReadsIt)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 13);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Tofd"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik 2006 TOFD"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\"));
    // The Windows path is mapped to a folder on the test machine, which must exist by now although
    // nothing has been saved.
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Tofd"))).isDir());
    EXPECT_EQ(peskoModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 13);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 TOFD"));
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    void* out = nullptr;
    // A successful QueryInterface adds a reference, which the Release below gives back. The
    // pointer is compared after a cast to the interface, as that base need not begin at the
    // object's own address.
    ASSERT_EQ(inspector->QueryInterface(IID__Inspector, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();
    ASSERT_EQ(reader->QueryInterface(IID__Reader, &out), com::S_OK);
    reader->Release();

    // A second module built from the plain template identity serves as the comparison: equal
    // images would mean that the template's icon was used.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "the module draws its own icon";
}

TEST_F(TofdModule, FirstStartTakesTheTofdDefaultsInEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float regionWidth, scanIndex;
    };
    // The upper-case "IN" must come out as "in", both in the common settings and in the module's
    // parameter. Only the region width and the scan index have defaults that depend on the unit,
    // 20 and 3 against 1 and 0.1; the other lengths checked here start with the same number in
    // both.
    for (const Case& c : {Case{"mm", "mm", 20, 3}, Case{"IN", "in", 1, 0.1f}}) {
        SCOPED_TRACE(c.unit);
        // Without this, values saved under the key would be read in place of the defaults.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->Base1()->single(), 250.0f);
        EXPECT_EQ(inspector->Base2()->single(), 260.0f);
        EXPECT_EQ(inspector->Tck()->single(), 100.0f);
        EXPECT_EQ(inspector->RegionLength()->single(), 2.0f);
        // Compared as a variant so that the type counts as well as the number.
        EXPECT_EQ(inspector->Avg()->Value(), vb::Variant(0.0f)) << "a single";
        EXPECT_EQ(inspector->RegionWidth()->single(), c.regionWidth);
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex);
        EXPECT_EQ(inspector->AlongWeld()->Value(), vb::Variant(int16_t(1)));
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo"));
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f);
        EXPECT_EQ(inspector->ProbeAngle()->integer(), 45);
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f);
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f);
        EXPECT_EQ(inspector->ProbeName1()->text(), QString());
        EXPECT_FALSE(inspector->Date()->text().isEmpty()) << "today";
        // These names must not be known to the module at all: param() gives null for them, not an
        // empty parameter.
        for (const char* gone : {"ProbeName", "SkipNo", "Base", "WeldThick", "WeldWidth", "PipeRadius", "WeldLength",
                                 "HeatAffectedZone", "SviwCheck", "SviwThreshold", "HasActiveDac", "Norm2Dac"})
            EXPECT_EQ(inspector->param(QString::fromLatin1(gone)), nullptr) << gone;
    }
}

TEST_F(TofdModule, AMillimetreKeyReadInInchesLosesExactlyTheFourLengths)
{
    // Every value set here differs from its default, so a value that was dropped can be told from
    // one that was kept.
    auto first = started();
    first->Base1()->setValue(300.0f);
    first->Base2()->setValue(310.0f);
    first->ScanIndex()->setValue(2.0f);
    first->RegionWidth()->setValue(30.0f);
    first->Tck()->setValue(42.0f);
    first->RegionLength()->setValue(5.0f);
    first->CloseModule();
    QStringList kept = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    for (const char* dropped : {"Base1", "Base2", "ScanIndex", "RegionWidth"})
        ASSERT_TRUE(kept.removeOne(QString::fromLatin1(dropped))) << dropped;

    // The module's key still holds millimetre values while the common unit is now inches, and the
    // next start has to settle the difference.
    setCommon(u"Metric", "in");
    auto inspector = started();
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("in"));
    EXPECT_EQ(inspector->Base1()->single(), 250.0f);
    EXPECT_EQ(inspector->Base2()->single(), 260.0f);
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->RegionWidth()->single(), 1.0f);
    EXPECT_EQ(inspector->Tck()->single(), 42.0f);
    EXPECT_EQ(inspector->RegionLength()->single(), 5.0f);
    // The names are read before CloseModule(), which writes the saved parameters and would bring
    // the four lengths back. Both lists are sorted because only their contents matter here.
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    kept.sort();
    EXPECT_EQ(names, kept) << "the four lengths go, every other value stays";

    inspector->CloseModule();
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kModuleKey, u"MeasUnit"), QStringLiteral("in"));
}

TEST_F(TofdModule, CloseModuleWritesTheSavedNamesInOrderAndNoAppsValue)
{
    auto inspector = started();
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->AlongWeld()->setValue(int16_t(-1));
    inspector->CloseModule();

    const QStringList saved{"MeasUnit",      "JobNo",       "Object",     "Manufacturer", "InspSite",   "Company",
                            "Location",      "DrawNo",      "Material",   "SurfCond",     "Inspector",  "Comments",
                            "Specification", "ScanPos",     "TransCor",   "TestClass",    "CorVal",     "Couplant",
                            "Scope",         "ProbeName1",  "ProbeName2", "ProbeAngle",   "ProbeDelay", "ProbeXValue",
                            "ScanIndex",     "RegionWidth", "RegionLength", "Base1",      "Base2",      "Tck",
                            "Avg",           "WeldMethod",  "Coloring",   "Root",         "MultiEcho",  "NoiseLevel",
                            "AlarmStatus",   "AlongWeld"};
    ASSERT_EQ(saved.size(), 38);
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Names ending in "_CS" stand beside the text parameters and are taken out first. The rest is
    // compared unsorted, so the order of writing counts too.
    names.removeIf([](const QString& n) { return n.endsWith(u"_CS"); });
    EXPECT_EQ(names, saved);
    for (const QString& n : saved) {
        const bool text = inspector->module().identity().row(n)->type == tmpl::ptText;
        // Tests both directions: a text parameter must have its "_CS" value and a parameter of
        // another type must not.
        EXPECT_EQ(Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames().contains(n + QStringLiteral("_CS")), text) << n.toStdString();
    }
    EXPECT_FALSE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").valueNames().contains(u"Pesko06"));

    // A new Inspector reads the key just written, which shows that 40 and the negative direction
    // survive the round trip.
    auto again = started();
    EXPECT_EQ(again->NoiseLevel()->integer(), 40) << "the noise level of the last run";
    EXPECT_EQ(again->AlongWeld()->integer(), -1);
}

TEST_F(TofdModule, TheZerosOfTheLocationSystemStartAtZero)
{
    auto inspector = com::make<Inspector>();
    // Both start at 9, so a 0 afterwards can only have been put there by the getters, which return
    // through their argument.
    float x = 9, l = 9;
    inspector->GetXZero(x);
    inspector->GetCoordZero(l);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(l, 0.0f);
    inspector->SetXZero(12.5f);
    inspector->SetCoordZero(-3.0f);
    inspector->GetXZero(x);
    inspector->GetCoordZero(l);
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(l, -3.0f);
}

TEST_F(TofdModule, TheReaderHasTheGettersOfTheModulesParameters)
{
    auto reader = com::make<Reader>();
    std::vector<QString> names;
    for (const tmpl::ReaderRow& r : peskoIdentity().readerParams)
        names.push_back(r.name);
    EXPECT_EQ(names.size(), 40u);
    // The microphone diameter is a parameter of the Inspector, but the Reader does not offer it.
    EXPECT_EQ(std::count(names.begin(), names.end(), QStringLiteral("MicDia")), 0);
    for (const char* own : {"ProbeName1", "ProbeName2", "RegionLength", "Base1", "Base2", "Tck", "Avg",
                            "RegionWidth", "AlongWeld"}) {
        SCOPED_TRACE(own);
        // Reads the property by name, as a late-bound caller would. The result must be the very
        // parameter object the Reader holds, not one with an equal value.
        const vb::Variant got = com::invoke(reader.get(), QString::fromLatin1(own), com::CallKind::Get);
        EXPECT_EQ(com::qobjectOf(got.toObject()), reader->param(QString::fromLatin1(own)));
    }
}

TEST_F(TofdModule, ResettingTheModuleClearsItsVariables)
{
    // All the variables start non-zero, so a zero afterwards shows that the reset did clear them.
    peskoModule().pesko() = Pesko06Context{1, 2, 3, 4, 5, 6};
    peskoModule().resetContext();
    EXPECT_EQ(peskoModule().pesko().TfdMapLoaded, 0);
    EXPECT_EQ(peskoModule().pesko().TfdLoadResult, 0);
    EXPECT_EQ(peskoModule().pesko().TfdSettingsBase, 0.0f);
    EXPECT_EQ(peskoModule().pesko().TfdSettingsResult, 0);
}

// Fixture for tests that look into the language folder or replace its files.
class TofdLanguage : public TofdModule {
protected:
    static QString folder() { return sys::hostPath(tmpl::GetSystemFolder() + QStringLiteral("Varnel2006")); }
    // Removes whatever a test left in the folder and then lays out the data again from the build's
    // language files, in this order so that no test file remains among them.
    ~TofdLanguage() override
    {
        QDir(folder()).removeRecursively();
        sys::layOutDataRoot(testsupport::languageFolder());
    }
};

TEST_F(TofdLanguage, TheInstalledEnglishLibraryIsFound)
{
    auto inspector = started();
    tmpl::ModuleContext& c = peskoModule().context();
    // After a full start the library stays loaded, whereas creating an Inspector alone leaves the
    // handle at 0.
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(c, 97), QStringLiteral("English"));
    EXPECT_EQ(tmpl::LangString(c, 345), QStringLiteral("Next >"));
    EXPECT_FALSE(tmpl::LangString(c, 947).isEmpty()) << "the RF warning";
    EXPECT_FALSE(tmpl::LangString(c, 247).isEmpty()) << "the object page's surface condition";
}

TEST_F(TofdLanguage, ALanguageWithoutItsFileFallsBackToTheDefault)
{
    // The installed files have to go first, or one of them could supply the text.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR511300.lng"), "97\tEnglish-51\n"));
    // The two files give text 97 different words, so the result tells which was loaded. A name
    // ending in 05 is not enough to be taken for language "05", and the other file is used.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR511405.lng"), "97\tHalvern-05\n"));
    setCommon(u"Language", "05");
    auto inspector = started();
    EXPECT_EQ(tmpl::LangString(peskoModule().context(), 97), QStringLiteral("English-51"));
}

} // namespace
} // namespace pesko06
