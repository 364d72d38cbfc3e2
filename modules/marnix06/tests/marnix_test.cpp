// The long-weld module as the host sees it (identity, ids, icons, results
// folder) and its parameters in the registry: the long-weld defaults in both
// units, the values a unit change drops, what CloseModule keeps.
#include "module_marnix.h"
#include <module.h>
#include "modulefixture.h"
#include "testsupport/buildfiles.h"
#include "interface/marnix06.h"
#include "marnix.h"
#include "weldgeometry.h"

#include <inspector.h>
#include <module1.h>
#include <reader.h>

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QFileInfo>
#include <gtest/gtest.h>

namespace marnix06 {
namespace {

using namespace reg;
using tmpl::Inspector;
using tmpl::Reader;

// Creates the long-weld module's inspector and reader as a host would, and compares what they
// report with what stands in the registry. The tests share the one marnixModule() object, so the
// fixture hooks its wizard callback and unhooks it again. The usual path is to write the unit to
// the common settings, start an inspector, read or set its parameters and call CloseModule, after
// which the module's key is read directly or a second start shows what was kept. The unit has to
// be written before the inspector is created or started, because that is when it is taken over.
constexpr auto kModuleKey = u"Software\\Sorvik2006\\Marnix";

// The wizard callback sits on the shared module, not on the inspector, so one counter covers all
// inspectors that a test starts.
class LongWeldModule : public tmpl::test::ModuleFixture<Inspector> {
protected:
    LongWeldModule() : ModuleFixture(marnixModule())
    {
        marnixModule().showWizard = [this](Inspector&) { ++wizards; };
    }
    // The callback captures this fixture, so leaving it set would let a later start call into a
    // destroyed object.
    ~LongWeldModule() override { marnixModule().showWizard = nullptr; }
    static void setMetric(const char* unit) { setCommon(u"Metric", unit); }

    int wizards = 0;
};

TEST_F(LongWeldModule, IdentityAsTheHostReadsIt)
{
    // Upper case goes in here and lower case is expected back, both from InchFactorString and from
    // the registry value itself: creating the inspector rewrites the stored unit.
    setMetric("IN");
    auto inspector = com::make<Inspector>();
    EXPECT_EQ(inspector->AppID(), 3);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Marnix"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik Marnix"));
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\"));
    // The results folder is named as a Windows path, so hostPath maps it to the real file system
    // before the test looks for the directory.
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Marnix"))).isDir());
    EXPECT_EQ(inspector->InchFactorString(), QStringLiteral("in"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"Metric"), QStringLiteral("in"));
    EXPECT_EQ(marnixModule().context().LangLibrary, 0) << "the language library is freed again at creation";
    ASSERT_TRUE(inspector->Icon());
    EXPECT_EQ(inspector->Icon()->widthPixels(), 32);

    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 3);
    EXPECT_EQ(reader->Description(), QStringLiteral("Sorvik 2006 Marnix"));
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);

    // The module's own interface ids and the template's reach the same interfaces.
    EXPECT_EQ(com::query<tmpl::_Inspector>(static_cast<tmpl::_Inspector*>(inspector.get())).get(),
              static_cast<tmpl::_Inspector*>(inspector.get()));
    // A raw QueryInterface that succeeds adds a reference, so each successful call here is paired
    // with a Release; the refused ones need none.
    void* out = nullptr;
    ASSERT_EQ(inspector->QueryInterface(IID__Inspector, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Inspector*>(inspector.get()));
    inspector->Release();
    ASSERT_EQ(reader->QueryInterface(IID__Reader, &out), com::S_OK);
    EXPECT_EQ(out, static_cast<tmpl::_Reader*>(reader.get()));
    reader->Release();
    EXPECT_EQ(reader->QueryInterface(IID__Inspector, &out), com::E_NOINTERFACE);

    // The template's own module answers neither.
    tmpl::Module quolan(tmpl::templateIdentity());
    // The same Inspector class on another module's identity refuses the id, so the answer depends
    // on the module the object was made for and not on its C++ type.
    auto other = com::make<Inspector>(quolan);
    EXPECT_EQ(other->QueryInterface(IID__Inspector, &out), com::E_NOINTERFACE);
    EXPECT_NE(other->Icon()->image(), inspector->Icon()->image()) << "each module draws its own icon";
}

TEST_F(LongWeldModule, FirstStartTakesTheLongWeldDefaults)
{
    // Base stays in millimetres in both rows: the inch default of 254 is 10 x 25.4, while the
    // other five lengths are in the unit of their row.
    struct Case {
        const char* metric;
        float scanIndex, weldThick, weldWidth, base, weldLength, pipeRadius;
    };
    for (const Case& c : {Case{"mm", 3, 10, 10, 220, 100, 100}, Case{"in", 0.1f, 0.5f, 0.5f, 254, 4, 4}}) {
        // Without an empty key the second round could read values left by the first and would no
        // longer test the defaults.
        deleteTree(HKEY_LOCAL_MACHINE, kModuleKey);
        setMetric(c.metric);
        auto inspector = started();
        EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QString::fromLatin1(c.metric));
        EXPECT_EQ(inspector->ScanIndex()->single(), c.scanIndex) << c.metric;
        EXPECT_EQ(inspector->WeldThick()->single(), c.weldThick) << c.metric;
        EXPECT_EQ(inspector->WeldWidth()->single(), c.weldWidth) << c.metric;
        EXPECT_EQ(inspector->Base()->single(), c.base) << c.metric;
        EXPECT_EQ(inspector->WeldLength()->single(), c.weldLength) << c.metric;
        EXPECT_EQ(inspector->PipeRadius()->single(), c.pipeRadius) << c.metric;
        // From here on the values are the same in both units; even the X-value stays 13 when the
        // unit is inches.
        EXPECT_EQ(inspector->ProbeXValue()->single(), 13.0f) << c.metric;
        EXPECT_EQ(inspector->ProbeDelay()->single(), 4.4f) << c.metric;
        EXPECT_EQ(inspector->SkipNo()->integer(), 2) << c.metric;
        EXPECT_EQ(inspector->AirBrnUS()->single(), 0.033f) << c.metric;
        EXPECT_EQ(inspector->MicDia()->single(), 18.0f) << c.metric;
    }
    // Both rounds began with the key deleted, so each start must have asked for the wizard once.
    EXPECT_EQ(wizards, 2);
}

TEST_F(LongWeldModule, AKeyWrittenInMillimetresLosesExactlyTheSixLengthsInInches)
{
    auto first = started();
    // The values differ from the defaults of both units, so a kept value can be told from a
    // default: a scan index of 2 is neither 3 nor 0.1, and a base of 300 is neither 220 nor 254.
    first->ScanIndex()->setValue(2.0f);
    first->WeldThick()->setValue(12.0f);
    first->WeldWidth()->setValue(14.0f);
    first->Base()->setValue(300.0f);
    first->WeldLength()->setValue(500.0f);
    first->PipeRadius()->setValue(150.0f);
    first->ProbeXValue()->setValue(11.0f);
    first->HeatAffectedZone()->setValue(3.0f);
    first->SkipNo()->setValue(int16_t(3));
    first->JobNo()->setValue(QStringLiteral("P-12"));
    // Closing writes the parameters to the key; the next start has to find them there under the
    // old unit.
    first->CloseModule();

    setMetric("in");
    auto inspector = started();
    EXPECT_EQ(inspector->param(u"MeasUnit")->text(), QStringLiteral("in"));
    EXPECT_EQ(inspector->ScanIndex()->single(), 0.1f);
    EXPECT_EQ(inspector->WeldThick()->single(), 0.5f);
    EXPECT_EQ(inspector->WeldWidth()->single(), 0.5f);
    EXPECT_EQ(inspector->Base()->single(), 254.0f);
    EXPECT_EQ(inspector->WeldLength()->single(), 4.0f);
    EXPECT_EQ(inspector->PipeRadius()->single(), 4.0f);
    // The X-value and the heat affected zone are kept as bare numbers across the unit change,
    // without conversion: 11 stays 11.
    EXPECT_EQ(inspector->ProbeXValue()->single(), 11.0f);
    EXPECT_EQ(inspector->HeatAffectedZone()->single(), 3.0f);
    EXPECT_EQ(inspector->SkipNo()->integer(), 3);
    EXPECT_EQ(inspector->JobNo()->text(), QStringLiteral("P-12"));
    // The start removes the six old values from the key itself. The inch defaults seen above are
    // held by the inspector and are not yet stored.
    const Key key = Key::open(HKEY_LOCAL_MACHINE, kModuleKey);
    for (const char16_t* dropped : {u"Base", u"ScanIndex", u"WeldWidth", u"PipeRadius", u"WeldThick", u"WeldLength"})
        EXPECT_FALSE(key.readString(dropped)) << QString::fromUtf16(dropped).toStdString();
}

TEST_F(LongWeldModule, CloseModuleKeepsTheThirtyNineNamesAndTheAppsValue)
{
    auto inspector = started();
    inspector->Norm2Dac()->setValue(int16_t(1));
    // NoiseLevel is set but is not among the names expected below, so the second start has to
    // bring back 0 instead of 30.
    inspector->NoiseLevel()->setValue(int16_t(30));
    inspector->CloseModule();

    const QStringList texts{"MeasUnit", "JobNo", "Object", "Manufacturer", "InspSite", "Company", "Location",
                            "DrawNo", "WeldMethod", "Material", "SurfCond", "Inspector", "Comments", "Specification",
                            "ScanPos", "TransCor", "TestClass", "CorVal", "Couplant", "Scope", "ProbeName"};
    const QStringList numbers{"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                              "PipeRadius", "Base", "WeldLength", "HeatAffectedZone", "SkipNo", "Root", "MultiEcho",
                              "AlarmStatus", "SviwCheck", "SviwThreshold", "Norm2Dac"};
    // The 39 names are 21 texts, 17 numbers and Coloring. With a _CS companion for each text and
    // for Coloring the key holds 61 values.
    QStringList expected = texts + numbers + QStringList{"Coloring", "Coloring_CS"};
    for (const QString& t : texts)
        expected << t + QStringLiteral("_CS");
    ASSERT_EQ(texts.size() + numbers.size() + 1, 39);
    expected.sort();
    QStringList names = Key::open(HKEY_LOCAL_MACHINE, kModuleKey).valueNames();
    // Both lists are sorted so that the order of enumeration does not matter; comparing them whole
    // also catches a value too many.
    names.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps", u"Marnix06"), QStringLiteral("0"));

    auto again = started();
    EXPECT_EQ(again->Norm2Dac()->integer(), 1) << "kept from one start to the next";
    EXPECT_EQ(again->NoiseLevel()->integer(), 0);
}

TEST_F(LongWeldModule, StartKeepsTheWeldPositionFlag)
{
    auto inspector = com::make<Inspector>();
    // Starts at 7 so that the 0 expected below proves that the call wrote to it.
    int16_t flag = 7;
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 0) << "cleared at creation";
    inspector->SetWeldPositionSet(1);
    inspector->Start();
    inspector->GetWeldPositionSet(flag);
    EXPECT_EQ(flag, 1);
    // Start leaves the language library loaded, whereas creation alone leaves the handle at 0; the
    // text below is fetched through this context.
    EXPECT_NE(marnixModule().context().LangLibrary, 0);
    EXPECT_EQ(tmpl::LangString(marnixModule().context(), 546),
              QStringLiteral("The probe positions are too far apart for the weld width."));
}

TEST_F(LongWeldModule, ResettingTheModuleDropsItsGeometry)
{
    // The unit is set first because the geometry is built from this context. The reset then has to
    // clear both, or the shared module would carry them into the next inspector.
    marnixModule().marnix().UnitText = QStringLiteral("mm");
    marnixModule().marnix().Geometry = std::make_shared<WeldGeometry>(marnixModule().marnix());
    marnixModule().resetContext();
    EXPECT_EQ(marnixModule().marnix().Geometry, nullptr);
    EXPECT_TRUE(marnixModule().marnix().UnitText.isEmpty());
}

} // namespace
} // namespace marnix06
