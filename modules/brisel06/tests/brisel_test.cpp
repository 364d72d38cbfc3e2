// The plate-crossing module as the host sees it (identity, ids, icon, results
// folder) and its parameters in the registry: the defaults in both units, the
// values a unit change drops, the palette names and what CloseModule keeps.
#include "fakes.h"
#include <module.h>
#include "modulefixture.h"
#include "brisel.h"
#include "interface/brisel06.h"

#include <inspector.h>
#include <module1.h>
#include <palettes.h>
#include <reader.h>

#include <com/dispatch.h>
#include <gdi/color.h>
#include <registry/key.h>
#include <system/paths.h>

#include <QFileInfo>
#include <gtest/gtest.h>

namespace brisel06 {
namespace {

using namespace reg;
using tmpl::Inspector;
using tmpl::Reader;

constexpr auto kModuleKey = u"Software\\Sorvik2006\\Brisel";

// Replaces the module's showWizard hook with a counter, so that starting an inspector opens no
// wizard, and puts the old hook back at the end. The lambda captures this, so a hook left in place
// would reach into a destroyed fixture.
class PlateCrossingModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    PlateCrossingModule() : ModuleFixture(tmpl::thisModule())
    {
        previousWizard = std::exchange(tmpl::thisModule().showWizard, [this](Inspector&) { ++wizards; });
    }
    ~PlateCrossingModule() override { tmpl::thisModule().showWizard = previousWizard; }
    // Writes the common unit setting, while store() writes into this module's own key. The unit
    // cases below play one against the other.
    static void setMetric(const char* unit) { setCommon(u"Metric", unit); }
    static void store(const char16_t* name, const char* value)
    {
        Key::create(HKEY_LOCAL_MACHINE, kModuleKey).writeString(name, QString::fromLatin1(value));
    }

    std::function<void(Inspector&)> previousWizard;
    int wizards = 0;
};

TEST_F(PlateCrossingModule, IdentityAsTheHostReadsIt)
{
    setMetric("mm");
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 4);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Brisel"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik Inspection of Planar Butt Joints from Both Sides"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\"));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Brisel"))).isDir());
    EXPECT_EQ(tmpl::thisModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), tmpl::PseudoPalette());
    // The variables start at 1 so that the zeros checked below prove that the getters wrote them.
    float x1 = 1, x2 = 1, zero = 1;
    int16_t flag = 1;
    inspector->GetX1(x1);
    inspector->GetX2(x2);
    inspector->GetLZero(zero);
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(std::tuple(x1, x2, zero, flag), std::tuple(0.0f, 0.0f, 0.0f, int16_t(0)));

    // The module's own interface id and the template's reach the same interface.
    void* out = nullptr;
    // A successful QueryInterface adds a reference, so each one is paired with a Release(). The
    // cast to the interface type matters, because the interface's address within the object need
    // not be the object's own.
    ASSERT_EQ(inspector->QueryInterface(IID__Inspector, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();
    ASSERT_EQ(inspector->QueryInterface(tmpl::_Inspector::iid, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 4);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 Inspection of Planar Butt Joints from Both Sides"));
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);
    ASSERT_EQ(reader->QueryInterface(IID__Reader, &out), com::S_OK);
    reader->Release();

    // A second module with the template's identity lives beside this one, which shows that the
    // icon follows the module an Inspector was made for.
    tmpl::Module quolan(tmpl::templateIdentity());
    EXPECT_NE(com::make<Inspector>(quolan)->Icon()->image(), inspector->Icon()->image()) << "a drawing of its own";
}

TEST_F(PlateCrossingModule, TheParameterSetWithoutPipeGeometry)
{
    setMetric("mm");
    auto inspector = started();
    EXPECT_EQ(wizards, 1);
    const QStringList expected{
        "MeasUnit", "AirBrnUS", "MicDia", "JobNo", "Date", "Object", "Manufacturer", "InspSite", "Company",
        "Location", "DrawNo", "WeldMethod", "Material", "SurfCond", "Inspector", "Comments", "Specification",
        "ScanPos", "TransCor", "TestClass", "CorVal", "Couplant", "Scope", "ProbeName", "ProbeDelay", "ProbeAngle",
        "ProbeXValue", "ScanIndex", "SkipNo", "Base", "Coloring", "WeldThick", "WeldWidth", "Root", "MultiEcho",
        "NoiseLevel", "AlarmStatus", "SviwCheck", "SviwThreshold", "HeatAffectedZone", "WeldLength", "HasActiveDac",
        "Norm2Dac"};
    QStringList names;
    for (const tmpl::ParamRow& r : briselIdentity().params)
        names << r.name;
    // The lists are compared in order, so a parameter that has moved within the identity fails
    // here just as a missing one does.
    EXPECT_EQ(names, expected);
    // The getter still exists in the template's class, but answers null because this module's set
    // has no such parameter.
    EXPECT_EQ(inspector->PipeRadius(), nullptr);
    EXPECT_EQ(inspector->param(u"ProbeAngle")->ParamType(), tmpl::ptInteger);
    EXPECT_EQ(inspector->param(u"HeatAffectedZone")->ParamType(), tmpl::ptSingle);

    // Each getter answers the object the Inspector keeps, every time.
    for (const QString& name : expected.mid(1)) {
        // The loop leaves out MeasUnit, the first name. For the other names the Qt property is
        // called exactly like the parameter, so one string serves both lookups.
        const QByteArray getter = name.toLatin1();
        QObject* first = inspector->property(getter).value<tmpl::InspParam*>();
        ASSERT_NE(first, nullptr) << getter.constData();
        EXPECT_EQ(first, inspector->param(name)) << getter.constData();
        EXPECT_EQ(inspector->property(getter).value<tmpl::InspParam*>(), first) << getter.constData();
    }
    // Written through the getter and read through param(): both must lead to the same object.
    inspector->WeldWidth()->setValue(33.0f);
    EXPECT_EQ(inspector->param(u"WeldWidth")->single(), 33.0f);
}

TEST_F(PlateCrossingModule, TheUnitRuleAndTheDefaults)
{
    struct Case {
        const char* what;
        const char* metric;
        const char* storedUnit; // null: a fresh key
        const char* unit;
        float scanIndex, weldThick, weldWidth, base, weldLength;
    };
    // Stored lengths survive only if the stored unit equals the current one, letter case included.
    // In the third case Metric "IN" is taken as "in", which differs from the stored "mm", so 5, 6,
    // 7, 8 and 9 give way to 0.1, 1, 1, 10 and 20. In the fourth "MM" differs from "mm", and the
    // millimetre defaults return.
    const Case cases[] = {
        {"a fresh key in millimetres", "mm", nullptr, "mm", 3, 20, 20, 220, 20},
        {"a fresh key in inches", "in", nullptr, "in", 0.1f, 1, 1, 10, 20},
        {"an mm key read in inches", "IN", "mm", "in", 0.1f, 1, 1, 10, 20},
        {"\"MM\" counts as another unit", "mm", "MM", "mm", 3, 20, 20, 220, 20},
        {"the same unit keeps the values", "mm", "mm", "mm", 5, 6, 7, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh key, values left by the case before would count as stored ones and spoil
        // the cases that expect defaults.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setMetric(c.metric);
        if (c.storedUnit) {
            store(u"MeasUnit", c.storedUnit);
            // The stored numbers differ from the defaults of their parameters in both units, so a
            // kept value cannot be mistaken for a default.
            store(u"ScanIndex", "5");
            store(u"WeldThick", "6");
            store(u"WeldWidth", "7");
            store(u"Base", "8");
            store(u"WeldLength", "9");
            store(u"ProbeXValue", "11");
        }
        auto inspector = started();
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->InchFactorString(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex);
        EXPECT_EQ(inspector->WeldThick()->single(), c.weldThick);
        EXPECT_EQ(inspector->WeldWidth()->single(), c.weldWidth);
        EXPECT_EQ(inspector->Base()->single(), c.base);
        EXPECT_EQ(inspector->WeldLength()->single(), c.weldLength);
        EXPECT_EQ(inspector->ProbeXValue()->single(), c.storedUnit ? 11.0f : 13.0f) << "kept through a unit change";
        const Key key = Key::open(HKEY_LOCAL_MACHINE, kModuleKey);
        // A fresh key has nothing to drop, so the stored unit is tested for null first; this also
        // keeps the null pointer out of fromLatin1().
        const bool dropped = c.storedUnit && QString::fromLatin1(c.storedUnit) != QString::fromLatin1(c.unit);
        // Looks into the registry itself: after a unit change the old values must be gone from the
        // key, not merely replaced in memory. On a fresh key they must be absent too, so starting
        // alone does not write the defaults.
        for (const char16_t* name : {u"Base", u"ScanIndex", u"WeldWidth", u"WeldThick", u"WeldLength"})
            EXPECT_EQ(bool(key.readString(name)), c.storedUnit && !dropped) << QString::fromUtf16(name).toStdString();
    }
}

TEST_F(PlateCrossingModule, ColoringNamesThePalette)
{
    auto inspector = started();
    // A valid name other than the initial palette comes first; otherwise the last check could not
    // tell a palette that stays from one that falls back to pseudo.
    inspector->Coloring()->setValue(QStringLiteral("THERMAL"));
    EXPECT_EQ(tmpl::test::paletteOf(*inspector)[2], gdi::RGB(255, 42, 0));
    EXPECT_EQ(inspector->Coloring()->text(), QStringLiteral("THERMAL"));
    inspector->Coloring()->setValue(QStringLiteral("no such scale"));
    EXPECT_EQ(inspector->Coloring()->text(), QString());
    EXPECT_EQ(tmpl::test::paletteOf(*inspector), tmpl::ThermalPalette()) << "the palette stays";
}

TEST_F(PlateCrossingModule, CloseModuleKeepsTheThirtyEightNamesAndTheAppsValue)
{
    tmpl::test::FakeNotifier host;
    auto inspector = started();
    inspector->setExNotifier(com::objectHandle(&host));
    // One parameter that is saved and one that is not: after the restart at the end Norm2Dac is 1
    // again, while NoiseLevel is back at 0.
    inspector->Norm2Dac()->setValue(int16_t(1));
    inspector->NoiseLevel()->setValue(int16_t(30));
    inspector->CloseModule();
    EXPECT_EQ(host.ended, 1);

    const QStringList texts{"MeasUnit", "JobNo", "Object", "Manufacturer", "InspSite", "Company", "Location",
                            "DrawNo", "WeldMethod", "Material", "SurfCond", "Inspector", "Comments", "Specification",
                            "ScanPos", "TransCor", "TestClass", "CorVal", "Couplant", "Scope", "ProbeName",
                            "Coloring"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                              "Base", "WeldLength", "HeatAffectedZone", "SkipNo", "Root", "MultiEcho",
                              "AlarmStatus", "SviwCheck", "SviwThreshold", "Norm2Dac"};
    // Of the 43 parameters five are not kept: AirBrnUS, MicDia, Date, NoiseLevel and HasActiveDac.
    ASSERT_EQ(texts.size() + numbers.size(), 38);
    // Each text is stored with a companion value whose name ends in _CS, so the key must hold 38 +
    // 22 = 60 values. Both lists are sorted before the comparison because the order in the
    // registry does not matter.
    QStringList expected = texts + numbers;
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    expected.sort();
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    names.sort();
    EXPECT_EQ(names, expected);
    const Key apps = Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
    // The list must hold exactly one name, so a stray value under Apps fails as well.
    EXPECT_EQ(apps.valueNames(), QStringList{QStringLiteral("BRISEL06")});
    EXPECT_EQ(apps.readString(u"BRISEL06"), QStringLiteral("0"));

    auto again = started();
    EXPECT_EQ(again->Norm2Dac()->integer(), 1);
    EXPECT_EQ(again->NoiseLevel()->integer(), 0);
}

TEST_F(PlateCrossingModule, StartClearsTheWeldPositionFlagAndLoadsTheModuleTexts)
{
    // Made by hand instead of with started(), so that the flag can be raised before Start() runs.
    auto inspector = com::make<Inspector>();
    inspector->SetWeldPositionSet(1);
    inspector->Start();
    // Starts at a value that is neither the 1 set above nor the expected 0, so a getter that
    // writes nothing would be noticed.
    int16_t flag = 7;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(inspector->HasActiveDac()->integer(), 0);
    // Creation alone leaves no language library loaded, as the identity test checks; Start() loads
    // it, and the two texts below are read through it.
    EXPECT_NE(tmpl::thisModule().context().LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(tmpl::thisModule().context(), 542), QStringLiteral("BR"));
    EXPECT_EQ(tmpl::LangString(tmpl::thisModule().context(), 198), QStringLiteral("pseudo"));
}

} // namespace
} // namespace brisel06
