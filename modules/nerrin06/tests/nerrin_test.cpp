// The floor-map module as the host sees it (identity, ids, icons, results folder), its 41 parameters in the
// registry (defaults in both units, what a unit change drops, what is never kept, what CloseModule writes), the
// Reader's set and getters, and the language state with its fallbacks.
#include "module_nerrin.h"
#include <module.h>
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "interface/nerrin06.h"
#include "frmback_nerrin.h"
#include "nerrin.h"

#include <module1.h>

#include <com/dispatch.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace nerrin06 {
namespace {

using namespace reg;

// The tests read and write this key directly, so that they see what is really stored and not the
// parameters in memory.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Nerrin";

// nerrinModule() hands out one shared object, so a change made to it outlasts the test that made
// it. That is why the fixture takes the wizard hook out before a test and puts it back afterwards.
class FloorMapModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    FloorMapModule() : ModuleFixture(nerrinModule())
    {
        // The wizard is not part of these tests.
        nerrinModule().showWizard = nullptr;
    }
    // The hook is restored by name and not from a saved copy, so a test may change showWizard
    // without upsetting the next one.
    ~FloorMapModule() override { nerrinModule().showWizard = ShowWizard; }
};

TEST_F(FloorMapModule, IdentityAsTheHostReadsIt)
{
    // The Inspector is created but not started: identity, icon and results folder have to be there
    // before Start, as the zero library handle checked further down also shows.
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 9);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Nerrin"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik 2006 Nerrin"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin\\"));
    // SaveDir ends in a backslash, while the folder is looked up without it and through hostPath,
    // which maps the Windows path onto the test machine.
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin"))).isDir());
    EXPECT_EQ(nerrinModule().context().LangLibrary, 0) << "creation loads no language library";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 9);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 Nerrin"));
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);

    // A second module object with the template's identity supplies the icon to compare with, so
    // the shared module stays untouched.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "the module draws its own icon";
}

TEST_F(FloorMapModule, FirstStartTakesTheDefaultsOfEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float scanIndex, base, thick, width;
    };
    // The unit is matched without regard to case, so "IN" gives inches. A missing or unknown unit,
    // such as "feet", falls back to millimetres. The case without a Metric must stay first: a
    // start writes Metric back and the loop deletes only the module's key, so later rounds would
    // find a unit stored.
    for (const Case& c : {Case{nullptr, "mm", 3, 220, 20, 20}, Case{"IN", "in", 0.1f, 10, 1, 1},
                          Case{"feet", "mm", 3, 220, 20, 20}}) {
        SCOPED_TRACE(c.metric ? c.metric : "no Metric");
        // Without this the values below could come from an earlier round and would not prove to be
        // defaults.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        if (c.metric)
            setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit))
            << "written back lower-cased";
        EXPECT_EQ(inspector->InchFactorString(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex);
        EXPECT_EQ(inspector->Base()->single(), c.base);
        EXPECT_EQ(inspector->WeldThick()->single(), c.thick);
        EXPECT_EQ(inspector->WeldWidth()->single(), c.width);
        // From here on one expected value serves both units: the probe delay is 4.4 and the X
        // value 13 in the inch round as well.
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f);
        EXPECT_EQ(inspector->ProbeAngle()->Value(), vb::Variant(int16_t(45)));
        EXPECT_EQ(inspector->ProbeXValue()->single(), 13.0f);
        EXPECT_EQ(inspector->SkipNo()->integer(), 2);
        EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("Pseudo"));
        EXPECT_EQ(inspector->MicPosition()->Value(), vb::Variant(int16_t(1)));
        EXPECT_EQ(inspector->AboveWeld()->integer(), 0);
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
        EXPECT_EQ(inspector->TolvarSwivelLimit()->Value(), vb::Variant(int16_t(30)));
        EXPECT_EQ(inspector->TolvarMinSwivelLimit()->integer(), 0);
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f);
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f);
        EXPECT_EQ(inspector->Couplant()->text(), QString());
        EXPECT_FALSE(inspector->Date()->text().isEmpty()) << "today";
        // param() answers an unknown name with a null pointer, which is how the test shows that
        // these parameters are not in the module's set.
        for (const char* gone : {"PipeRadius", "WeldLength", "HeatAffectedZone", "SviwThreshold", "HasActiveDac",
                                 "Norm2Dac"})
            EXPECT_EQ(inspector->param(QString::fromLatin1(gone)), nullptr) << gone;
    }
}

TEST_F(FloorMapModule, AMillimetreKeyReadInInchesLosesExactlyTheFourLengths)
{
    auto first = started();
    // The values differ from the defaults of both units, for example 300 against 220 and 10 for
    // the base. A value that survives can therefore be told from one that was reset.
    first->Base()->setValue(300.0f);
    first->ScanIndex()->setValue(2.0f);
    first->WeldThick()->setValue(12.0f);
    first->WeldWidth()->setValue(14.0f);
    first->ProbeDelay()->setValue(5.5f);
    first->ObjectParam()->setValue(QStringLiteral("floor 3"));
    // The millimetre values have to reach the registry before the unit changes, since the second
    // Inspector knows them from there.
    first->CloseModule();

    // Just the common unit changes. The module's key still says mm in MeasUnit, and this mismatch
    // at the next start is what drops the lengths.
    setCommon(u"Metric", "in");
    auto inspector = started();
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("in"));
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->Base()->single(), 10.0f);
    EXPECT_EQ(inspector->WeldThick()->single(), 1.0f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 1.0f);
    // The probe delay is neither reset nor converted: 5.5 stays 5.5 in the inch run.
    EXPECT_EQ(inspector->ProbeDelay()->single(), 5.5f);
    EXPECT_EQ(inspector->ObjectParam()->text(), QStringLiteral("floor 3"));
    // The second Inspector has not been closed yet, so the names show what its start did to the
    // key: the four lengths are deleted there, not just ignored.
    const QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    for (const char* dropped : {"Base", "ScanIndex", "WeldWidth", "WeldThick"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(dropped))) << dropped;
    EXPECT_TRUE(names.contains(QStringLiteral("ProbeDelay")));
}

TEST_F(FloorMapModule, CloseModuleKeepsAllButTheDateCommentsAndCommonValues)
{
    auto inspector = started();
    inspector->NoiseLevel()->setValue(int16_t(40));
    inspector->TolvarSwivelLimit()->setValue(int16_t(20));
    inspector->Comments()->setValue(QStringLiteral("cracked tile"));
    inspector->CloseModule();

    // The comparison includes the order, so a new stored parameter must be added here at its place
    // in the key. These are 37 of the 41 parameters; Date, Comments, AirBrnUS and MicDia are
    // missing.
    const QStringList saved{"MeasUnit",   "JobNo",       "Object",      "Manufacturer",      "InspSite",
                            "Company",    "Location",    "DrawNo",      "WeldMethod",        "Material",
                            "SurfCond",   "Inspector",   "Specification", "ScanPos",         "TransCor",
                            "TestClass",  "CorVal",      "Couplant",    "Scope",             "ProbeName",
                            "ProbeDelay", "ProbeAngle",  "ProbeXValue", "ScanIndex",         "WeldThick",
                            "WeldWidth",  "Base",        "SkipNo",      "Coloring",          "MicPosition",
                            "AboveWeld",  "MultiEcho",   "NoiseLevel",  "AlarmStatus",       "SviwCheck",
                            "TolvarSwivelLimit", "TolvarMinSwivelLimit"};
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Names ending in _CS are taken out before the comparison; removeIf leaves the order of the
    // others as it was.
    names.removeIf([](const QString& n) { return n.endsWith(u"_CS"); });
    EXPECT_EQ(names, saved);
    // Closing must not spill over into the neighbouring keys: no entry for the module under Apps,
    // and no sound velocity among the common settings.
    EXPECT_FALSE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").valueNames().contains(u"Nerrin06"));
    EXPECT_FALSE(Key::open(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).valueNames().contains(u"AirBrnUS"));

    // Stored by hand as an older version might have: still never read.
    Key::create(HKEY_LOCAL_MACHINE, kModuleKey).writeString(u"Date", QStringLiteral("1-Jan-1999"));
    Key::create(HKEY_LOCAL_MACHINE, kModuleKey).writeString(u"Comments", QStringLiteral("old"));
    // A second start on the same key shows both sides: the noise level and swivel limit come back
    // from it, the planted date and comment do not.
    auto again = started();
    EXPECT_EQ(again->NoiseLevel()->integer(), 40) << "the noise level of the last run";
    EXPECT_EQ(again->TolvarSwivelLimit()->integer(), 20);
    EXPECT_EQ(again->Comments()->text(), QString());
    // The real date depends on the day of the run, so the test can only rule out the planted one.
    EXPECT_NE(again->Date()->text(), QStringLiteral("1-Jan-1999"));
}

TEST_F(FloorMapModule, TheReaderHasTheInspectorsSetWithoutMicDia)
{
    auto reader = com::make<Reader>();
    QStringList names;
    for (const tmpl::ReaderRow& r : nerrinIdentity().readerParams)
        names << r.name;
    QStringList inspectors;
    for (const tmpl::ParamRow& r : nerrinIdentity().params)
        if (r.name != u"MicDia")
            inspectors << r.name;
    EXPECT_EQ(names.size(), 40);
    // The two tables may list their rows in different orders. Sorting both leaves a comparison of
    // the sets alone.
    names.sort();
    inspectors.sort();
    EXPECT_EQ(names, inspectors);
    for (const char* own : {"MicPosition", "AboveWeld", "TolvarSwivelLimit", "TolvarMinSwivelLimit"}) {
        SCOPED_TRACE(own);
        // The getter is called by name through dispatch, the way a late-bound client does it. It
        // has to return the very object that param() finds, not a copy, or a value set through one
        // would not be seen through the other.
        const vb::Variant got = com::invoke(reader.get(), QString::fromLatin1(own), com::CallKind::Get);
        EXPECT_EQ(com::qobjectOf(got.toObject()), reader->param(QString::fromLatin1(own)));
        auto inspector = com::make<Inspector>();
        // The Reader above is asked straight after creation, whereas the Inspector is started
        // first.
        inspector->Start();
        const vb::Variant mine = com::invoke(inspector.get(), QString::fromLatin1(own), com::CallKind::Get);
        EXPECT_EQ(com::qobjectOf(mine.toObject()), inspector->param(QString::fromLatin1(own)));
    }
}

// These tests delete and write language files in the simulated system folder, which other tests
// also rely on.
class FloorMapLanguage : public FloorMapModule {
protected:
    static QString folder() { return sys::hostPath(tmpl::GetSystemFolder() + QStringLiteral("Varnel2006")); }
    // This runs before the base destructor. The folder is emptied first so that no file written by
    // a test remains, and the data root is then laid out again for the tests that follow.
    ~FloorMapLanguage() override
    {
        QDir(folder()).removeRecursively();
        sys::layOutDataRoot(testsupport::languageFolder());
    }
    // The state is fetched anew on each call, so a check sees what the latest start or reset left
    // behind.
    static const Nerrin06Context& state() { return nerrinModule().nerrin(); }
};

TEST_F(FloorMapLanguage, TheInstalledEnglishLibraryIsFound)
{
    auto inspector = started();
    ASSERT_NE(nerrinModule().context().LangLibrary, 0);
    EXPECT_TRUE(state().LanguageLoaded);
    EXPECT_EQ(state().LanguageName, QStringLiteral("English"));
    // Looking up a text proves that the library can be used, which a non-zero handle alone would
    // not.
    EXPECT_EQ(tmpl::LangString(nerrinModule().context(), 345), QStringLiteral("Next >"));
}

TEST_F(FloorMapLanguage, AMissingLanguageFallsBackInItsFamilyOrToEnglish)
{
    // The installed English library has to go, or it would still be there to fall back on.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR510900.lng"), "97\tDeutsch\n"));
    // This file carries the wanted 07 but the number of another module, VR5110 instead of VR5109.
    // It must lose to VR510900, although its language digits match exactly.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR511007.lng"), "97\tOther module\n"));
    setCommon(u"Language", "07");
    started()->CloseModule();
    EXPECT_TRUE(state().LanguageLoaded);
    EXPECT_EQ(state().LanguageName, QStringLiteral("Deutsch")) << "the family's 00";

    // A family whose libraries are all missing: nothing loads, the name is English.
    QDir(folder()).removeRecursively();
    // The module still has a library here, but neither the wanted 07 nor the family's 00. That
    // sets this case apart from the next, where the folder is gone.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR510905.lng"), "97\tFrancais\n"));
    started()->CloseModule();
    EXPECT_FALSE(state().LanguageLoaded);
    EXPECT_EQ(state().LanguageName, QStringLiteral("English"));
    EXPECT_EQ(nerrinModule().context().LangLibrary, 0);

    // No library of the module at all: the flag is cleared and the name stays.
    nerrinModule().nerrin().LanguageName = QStringLiteral("Deutsch");
    QDir(folder()).removeRecursively();
    started()->CloseModule();
    EXPECT_FALSE(state().LanguageLoaded);
    EXPECT_EQ(state().LanguageName, QStringLiteral("Deutsch"));
}

TEST_F(FloorMapLanguage, ResettingTheModuleClearsItsLanguageState)
{
    started();
    ASSERT_TRUE(state().LanguageLoaded);
    // The state belongs to the module and not to the Inspector, whose return value was dropped
    // above. It lasts until the context is reset.
    nerrinModule().resetContext();
    EXPECT_FALSE(state().LanguageLoaded);
    EXPECT_TRUE(state().LanguageName.isEmpty());
}

} // namespace
} // namespace nerrin06
