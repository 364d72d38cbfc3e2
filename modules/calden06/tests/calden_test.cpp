// The expert module as the host sees it (identity, its own interfaces, icons,
// results folder), its 45 parameters in the registry (defaults, what a unit
// change drops and keeps, what CloseModule writes), the values set at
// creation and its language library.
#include "languagefolder.h"
#include <module.h>
#include "module_calden.h"
#include "modulefixture.h"
#include "fakes.h"
#include "calden.h"
#include "frmback_calden.h"

#include <module1.h>
#include <palettes.h>

#include <com/dispatch.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace calden06 {
namespace {

using namespace reg;

constexpr auto kModuleKey = u"Software\\Sorvik2006\\Expert";

// Runs each test against the one shared module object, with its wizard hook taken out so that
// starting an inspector opens no pages.
class ExpertModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    ExpertModule() : ModuleFixture(caldenModule())
    {
        // The wizard is not part of these tests.
        caldenModule().showWizard = nullptr;
    }
    // The module object outlives the test, so the hook has to be put back for whatever runs next
    // in the process.
    ~ExpertModule() override { caldenModule().showWizard = ShowWizard; }
    // Creates the key if it is absent, so a test can store values before the module has ever
    // started. Checks made after a run use Key::open instead.
    static Key moduleKey() { return Key::create(HKEY_LOCAL_MACHINE, kModuleKey); }
};

// Reaches the same objects through the module's own interfaces, the template's interface and
// late-bound calls, and expects one identity behind them.
TEST_F(ExpertModule, IdentityThroughTheModulesOwnInterfaces)
{
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Expert"))).isDir());

    void* out = nullptr;
    ASSERT_EQ(inspector->QueryInterface(calden06::_Inspector::iid, &out), com::S_OK);
    com::Ref<calden06::_Inspector> face(static_cast<calden06::_Inspector*>(out));
    face->Release(); // the Ref holds its own
    EXPECT_EQ(face->AppID(), 7);
    EXPECT_EQ(face->Title(), QStringLiteral("Expert"));
    EXPECT_EQ(face->Description(), QStringLiteral("Sorvik 2006 Expert"));
    EXPECT_EQ(face->InchFactorString(), QStringLiteral("mm"));
    EXPECT_EQ(face->Icon()->widthPixels(), 32);
    // Two separate notifiers, so that an object handed to the wrong setter would show up in the
    // handle read back.
    tmpl::test::FakeNotifier host, keys;
    face->setHKMan(com::objectHandle(&keys));
    face->setExNotifier(com::objectHandle(&host));
    EXPECT_EQ(com::qobjectOf(face->HKMan().get()), &keys);
    EXPECT_EQ(com::qobjectOf(inspector->HKMan().get()), &keys) << "one object behind both interfaces";
    void* back = nullptr;
    ASSERT_EQ(face->QueryInterface(tmpl::_Inspector::iid, &back), com::S_OK);
    // Asking the module's own interface for the template's has to lead back to the very same
    // object, so the pointers are compared and not merely their answers.
    EXPECT_EQ(back, static_cast<tmpl::_Inspector*>(inspector.get()));
    // Gives back the reference that the successful QueryInterface for back added; without it the
    // inspector would never be freed.
    inspector->Release();
    // The late-bound call goes by name and returns a Variant, so the expected 7 is spelled out as
    // a 32-bit integer.
    EXPECT_EQ(com::invoke(inspector.get(), QStringLiteral("AppID"), com::CallKind::Get), vb::Variant(int32_t(7)));

    auto reader = com::make<Reader>();
    ASSERT_EQ(reader->QueryInterface(calden06::_Reader::iid, &out), com::S_OK);
    com::Ref<calden06::_Reader> readerFace(static_cast<calden06::_Reader*>(out));
    readerFace->Release();
    EXPECT_EQ(readerFace->AppID(), 7);
    EXPECT_EQ(readerFace->Description(), QStringLiteral("Sorvik 2006 Expert"));
    EXPECT_EQ(readerFace->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(readerFace->SmallIcon()->widthPixels(), 16);

    // A module with the plain template identity serves as the comparison for the icon. The size
    // alone would prove nothing, since another icon could be 32 pixels wide as well.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Inspector>(quolan);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "the module draws its own icon";
}

TEST_F(ExpertModule, CreationSetsTheImagingWindowsValuesAndTheLZero)
{
    // Starts from values that differ from the expected 12 and 0, so the checks below pass only if
    // creating the inspector really sets them.
    caldenModule().calden() = Calden06Context{3, 7.5f};
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(caldenModule().calden().ThresholdPercent, 12);
    EXPECT_EQ(caldenModule().calden().MinGateStart, 0.0f);
    // Preset to 9 so that a GetLZero() that left its argument alone would be noticed.
    float l = 9;
    inspector->GetLZero(l);
    EXPECT_EQ(l, 0.0f);
    // Resetting brings the threshold to 0, not back to the 12 set at creation, and keeps the
    // values of this test from reaching the next one.
    caldenModule().resetContext();
    EXPECT_EQ(caldenModule().calden().ThresholdPercent, 0);
}

// Starts once per unit with no module key present, so what is read comes from the defaults. The
// inch figures are defaults of their own: a base of 220 mm stands beside one of 10 inches, which
// would be 254 mm.
TEST_F(ExpertModule, FirstStartTakesTheExpertDefaultsInEitherUnit)
{
    struct Case {
        const char* metric;
        const char* unit;
        float base, scanIndex, weld;
    };
    // The machine setting is given as "IN" in the second case, while the parameter is expected in
    // lower case.
    for (const Case& c : {Case{"mm", "mm", 220, 3, 20}, Case{"IN", "in", 10, 0.1f, 1}}) {
        SCOPED_TRACE(c.unit);
        // Removes what the previous pass may have stored; otherwise the second unit would not be a
        // first start.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setCommon(u"Metric", c.metric);
        auto inspector = started();
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->Base()->single(), c.base);
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex);
        EXPECT_EQ(inspector->WeldThick()->single(), c.weld);
        EXPECT_EQ(inspector->WeldWidth()->single(), c.weld);
        EXPECT_EQ(inspector->SkipNo()->Value(), vb::Variant(int16_t(2)));
        EXPECT_EQ(inspector->SviwThreshold()->integer(), 15);
        EXPECT_EQ(inspector->AlarmStatus()->integer(), 1);
        for (const char* zero : {"TopRoot", "BottomRoot", "BBWidth"})
            EXPECT_EQ(inspector->param(QString::fromLatin1(zero))->Value(), vb::Variant(0.0f)) << zero;
        EXPECT_EQ(inspector->AboveWeld()->Value(), vb::Variant(int16_t(0)));
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f);
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f);
        // param() answers null for a name the module does not have, which shows that these
        // parameters are absent and not just zero.
        for (const char* gone : {"WeldLength", "PipeRadius", "HeatAffectedZone"})
            EXPECT_EQ(inspector->param(QString::fromLatin1(gone)), nullptr) << gone;
    }
    EXPECT_EQ(caldenIdentity().params.size(), 45u);
}

// Stores inch values, then starts on a machine set to millimetres. The four lengths that depend on
// the unit fall back to the millimetre defaults, while the bead and root sizes stay as stored.
TEST_F(ExpertModule, AStoredInchKeyOnAMillimetreMachineLosesTheFourLengthsOnly)
{
    Key key = moduleKey();
    key.writeString(u"MeasUnit", QStringLiteral("in"));
    // 0.5 is not a default of any of the four in either unit, so a value that survived the change
    // would be recognised.
    for (const char16_t* v : {u"Base", u"ScanIndex", u"WeldThick", u"WeldWidth"})
        key.writeString(v, QStringLiteral("0.5"));
    key.writeString(u"TopRoot", QStringLiteral("1.5"));
    key.writeString(u"BBWidth", QStringLiteral("0.25"));
    key.writeString(u"NoiseLevel", QStringLiteral("40"));
    key.writeString(u"HasActiveDac", QStringLiteral("1"));
    setCommon(u"Metric", "mm");

    auto inspector = started();
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("mm"));
    EXPECT_EQ(inspector->Base()->single(), 220.0f);
    EXPECT_EQ(inspector->ScanIndex()->single(), 3.0f);
    EXPECT_EQ(inspector->WeldThick()->single(), 20.0f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 20.0f);
    // Kept as the bare number: 1.5 stays 1.5 although the unit has changed, with no conversion.
    EXPECT_EQ(inspector->TopRoot()->single(), 1.5f);
    EXPECT_EQ(inspector->BBWidth()->single(), 0.25f);
    // The stored 40 and 1 are not taken over either. These two names are also missing from the
    // list that CloseModule writes, so they start at 0 regardless of the key.
    EXPECT_EQ(inspector->NoiseLevel()->integer(), 0);
    EXPECT_EQ(inspector->HasActiveDac()->integer(), 0);
    // The dropped lengths must be gone from the key itself, not only replaced in memory by the
    // defaults.
    for (const char16_t* v : {u"Base", u"ScanIndex", u"WeldThick", u"WeldWidth"})
        EXPECT_FALSE(Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames().contains(QString::fromUtf16(v)));
}

TEST_F(ExpertModule, CloseModuleWritesTheFortyNamesNoAppsValueAndEndsOnce)
{
    // A value written without its terminating NUL keeps its last character.
    moduleKey().writeBytes(u"JobNo", QByteArray("J-42"), REG_SZ);
    // Built and started by hand instead of through started(), because the notifier has to be in
    // place before Start().
    auto inspector = com::make<Inspector>();
    tmpl::test::FakeNotifier host;
    inspector->setExNotifier(com::objectHandle(&host));
    inspector->Start();
    EXPECT_EQ(inspector->JobNo()->text(), QStringLiteral("J-42"));
    inspector->Norm2Dac()->setValue(int16_t(1));
    // NoiseLevel is given a value although it is not among the saved names; the exact comparison
    // of names below would fail if it were written.
    inspector->NoiseLevel()->setValue(int16_t(30));
    inspector->CloseModule();
    // The host must hear of the end exactly once, so a second notification fails as surely as a
    // missing one.
    EXPECT_EQ(host.ended, 1);

    const QStringList saved = tmpl::ParamNames(
        {"MeasUnit", "JobNo", "Object", "Manufacturer", "InspSite", "Company", "Location", "DrawNo", "WeldMethod",
         "Material", "SurfCond", "Inspector", "Comments", "Specification", "ScanPos", "TransCor", "TestClass",
         "CorVal", "Couplant", "Scope", "ProbeName", "ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex",
         "WeldThick", "WeldWidth", "Base", "SkipNo", "Coloring", "Root", "AboveWeld", "MultiEcho", "AlarmStatus",
         "SviwCheck", "SviwThreshold", "Norm2Dac", "TopRoot", "BottomRoot", "BBWidth"});
    ASSERT_EQ(saved.size(), 40);
    // The order is checked here against the identity's table, since the names read from the
    // registry are sorted before they are compared.
    EXPECT_EQ(caldenIdentity().saveOrder, saved);
    // A parameter of text type has a second value beside it, its name followed by "_CS"; the other
    // types have the one value only. JobNo, for instance, is expected together with JobNo_CS.
    QStringList expected = saved;
    for (const QString& n : saved)
        if (caldenIdentity().row(n)->type == tmpl::ptText)
            expected << n + QStringLiteral("_CS");
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Both lists are sorted so that the comparison depends only on which names exist. It is exact
    // in both directions: a missing value fails, and so does an extra one.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").valueNames().isEmpty());
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kModuleKey, u"Norm2Dac"), QStringLiteral("1"));

    // The calibration module's values, written meanwhile, reach the next start.
    setCommon(u"AirBrnUS", "0.0345");
    setCommon(u"MicDia", "21");
    // A second inspector starts on the key the first one has just written, yet must take these two
    // values from the common settings changed in between.
    auto again = started();
    EXPECT_EQ(again->AirBrnUS()->single(), 0.0345f);
    EXPECT_EQ(again->MicDia()->single(), 21.0f);
    again->CloseModule();
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"AirBrnUS"), QStringLiteral("0.0345"))
        << "never written by the module";
}

// Compares the port writes in order, so the same writes in another sequence would fail too.
TEST_F(ExpertModule, StartSetsUpTheBoardAsTheTemplateDoes)
{
    auto inspector = com::make<Inspector>();
    // Drops what creating the inspector logged, leaving only the accesses made by Start().
    bus->clearLog();
    inspector->Start();
    std::vector<std::pair<int, int>> writes;
    for (const ports::Access& a : bus->takeAccesses())
        if (a.direction == ports::Direction::Out)
            writes.emplace_back(a.port, a.value);
    const int base = caldenModule().context().BoardBase;
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {base + 24, 6},
                                                        {base + 20, 0}}));
    bus->clearLog();
    inspector->EnableAngle(vb::True);
    inspector->EnableCoordinate(vb::True);
    writes.clear();
    // No filter on direction this time: a read during either call would add an entry and fail the
    // comparison.
    for (const ports::Access& a : bus->takeAccesses())
        writes.emplace_back(a.port, a.value);
    // Start() left 6 at base + 24. Enabling the angle takes it to 4 and enabling the coordinate to
    // 0, so each call clears one bit and keeps the other's state.
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{base + 24, 4}, {base + 24, 0}}));
}

TEST_F(ExpertModule, ColouringByName)
{
    auto inspector = started();
    vb::Array<int32_t> colors;
    // Bounds are inclusive, so 0 to 12 makes room for 13 colours.
    colors.redim(0, 12);
    inspector->Coloring()->setValue(QStringLiteral("THERMAL"));
    inspector->GetPalette(colors);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(colors(i), tmpl::ThermalPalette()[size_t(i)]) << i;
    // An unknown name leaves the parameter's text empty but does not touch the colours: the last
    // one still equals that of the thermal scale chosen before.
    inspector->Coloring()->setValue(QStringLiteral("no such scale"));
    EXPECT_EQ(inspector->Coloring()->text(), QString());
    inspector->GetPalette(colors);
    EXPECT_EQ(colors(12), tmpl::ThermalPalette()[12]) << "the palette stays";
}

// Checks the reader's table against the inspector's: row() is used without a null test, so a
// reader name has to exist there, and its type has to agree.
TEST_F(ExpertModule, TheReaderHasTheFortyThreeParametersInItsOrder)
{
    std::vector<QString> names;
    for (const tmpl::ReaderRow& r : caldenIdentity().readerParams) {
        names.push_back(r.name);
        EXPECT_EQ(r.type, caldenIdentity().row(r.name)->type) << r.name.toStdString();
    }
    ASSERT_EQ(names.size(), 43u);
    // A few positions pin the order near the start, in the middle and at index 42, the last of 43.
    // A row inserted or moved before one of them shifts it and fails.
    EXPECT_EQ(names[2], QStringLiteral("JobNo"));
    EXPECT_EQ(names[3], QStringLiteral("Date"));
    EXPECT_EQ(names[29], QStringLiteral("Coloring"));
    EXPECT_EQ(names[42], QStringLiteral("BBWidth"));
    auto reader = com::make<Reader>();
    // The module's own additions are asked for by name on a reader that has no file yet; each must
    // answer with a null object.
    for (const char* own : {"AboveWeld", "TopRoot", "BottomRoot", "BBWidth"}) {
        const vb::Variant got = com::invoke(reader.get(), QString::fromLatin1(own), com::CallKind::Get);
        EXPECT_EQ(got.toObject(), nullptr) << own << ": no parameters before a file";
    }
}

// Adds a language folder to the module fixture, so the wizard stays off here as well.
class ExpertLanguage : public tmpl::test::WithLanguageFolder<ExpertModule> {};

TEST_F(ExpertLanguage, TheInstalledEnglishLibraryAndAFallBack)
{
    auto inspector = started();
    tmpl::ModuleContext& c = caldenModule().context();
    // A library must really be loaded before its texts are looked up; the assertion stops the test
    // here otherwise.
    ASSERT_NE(c.LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(c, 97), QStringLiteral("English"));
    EXPECT_EQ(tmpl::LangString(c, 941), QStringLiteral("Bottom Bead Width"));
    EXPECT_EQ(tmpl::LangString(c, 345), QStringLiteral("Next >"));
    inspector->CloseModule();

    QDir(folder()).removeRecursively();
    // After the folder is emptied, two small libraries give text 97 different contents, so the
    // text read back tells which file was used.
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR510700.lng"), "97\tEnglish-51\n"));
    ASSERT_TRUE(testsupport::writeHostFile(folder() + QStringLiteral("/VR511305.lng"), "97\tTofd-05\n"));
    // Language 05 is asked for, but the only file ending in 05 has 13 where the other has 07. It
    // is passed over, and the text comes from VR510700.lng.
    setCommon(u"Language", "05");
    auto other = started();
    EXPECT_EQ(tmpl::LangString(caldenModule().context(), 97), QStringLiteral("English-51"));
}

} // namespace
} // namespace calden06
