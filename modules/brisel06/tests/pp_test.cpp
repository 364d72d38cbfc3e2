// The plate-crossing post-processing side on files written by the module's
// own Inspector: the Reader refuses other modules' and damaged files without
// a window or a box; the window (status bar, no real-shape view, the DAC
// notice, the custom colour menus) and the set-up page without the pipe,
// with the root picture and Escape.
#include "inspector.h"
#include "ppfixture.h"
#include "ppform_brisel.h"
#include "ppsetup_brisel.h"

#include <palettes.h>

#include <forms/commoncontrols.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <outside/ruddick/scan.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

namespace brisel06 {
namespace {

using tmpl::Inspector;
using tmpl::test::FileSpec;

const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\BR000001.t06");

class PlateCrossingPP : public tmpl::test::PPFixture {
protected:
    PlateCrossingPP()
    {
        UsePlateCrossingPostProcessing(tmpl::thisModule());
        wizard = std::exchange(tmpl::thisModule().showWizard, nullptr);
    }
    ~PlateCrossingPP() override { tmpl::thisModule().showWizard = wizard; }

    // A file written by the module's Inspector with the settings that set
    // gives it, opened through a new Reader.
    // forgetScales: the stored colour scales go before the file is read.
    bool openWritten(const std::function<void(Inspector&)>& set = {}, bool forgetScales = false)
    {
        {
            auto inspector = com::make<Inspector>();
            inspector->Start();
            if (set)
                set(*inspector);
            const QByteArray scan = tmpl::test::recordedScan();
            auto image = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(scan.begin(), scan.end()));
            auto defect = vb::Array<uint8_t>::of({4, 5});
            vb::Array<float> pr(0, 50);
            inspector->SaveDataFile(kFile, image, image.count(), defect, defect.count(), pr);
        }
        if (forgetScales)
            reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
        reader = com::make<tmpl::Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = kFile;
        return bool(reader->LoadFromFile(name));
    }
    static void set(Inspector& in, QStringView name, const vb::Variant& v) { in.param(name)->setValue(v); }
    PPSetup& setupPage()
    {
        w().mnuSorvikData_Click();
        PPSetup* page = loadedForm<PPSetup>();
        EXPECT_NE(page, nullptr);
        return *page;
    }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::function<void(Inspector&)> wizard;
};

TEST_F(PlateCrossingPP, OtherAndDamagedFilesAreRefusedWithoutAWindowOrABox)
{
    struct Case {
        const char* what;
        FileSpec spec;
    };
    FileSpec other = spec(); // the template's module: second version word 2
    FileSpec signature = spec();
    signature.appId = 4;
    signature.signature = "SRVK2004";
    const Case cases[] = {{"the template's file", other}, {"a wrong signature", signature}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(open(c.spec));
        EXPECT_EQ(tmpl::PostProcessingWindow(tmpl::thisModule()), nullptr);
    }
    // Block lengths below 0 or beyond the end of the file; a head whose length is not the file's.
    for (int32_t length : {-5, 1 << 20, 0}) {
        SCOPED_TRACE(length);
        FileSpec s = spec();
        s.appId = 4;
        s.pipeRadius = false;
        QByteArray bytes = tmpl::test::compose(s);
        if (length != 0)
            bytes = tmpl::test::Patched(bytes, bytes.indexOf("IMAGE-BLOCK") - 4, tmpl::test::Word32(length));
        else
            bytes.append('x');
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(tmpl::test::kPPFile), bytes));
        auto r = com::make<tmpl::Reader>();
        QString name = tmpl::test::kPPFile;
        EXPECT_FALSE(bool(r->LoadFromFile(name)));
        EXPECT_EQ(tmpl::PostProcessingWindow(tmpl::thisModule()), nullptr);
    }
    // A file of the module's cut short inside its image block.
    ASSERT_TRUE(openWritten());
    w().Unload();
    const QByteArray whole = testsupport::readHostFile(sys::hostPath(kFile));
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), whole.left(whole.size() - 300)));
    auto again = com::make<tmpl::Reader>();
    QString name = kFile;
    EXPECT_FALSE(bool(again->LoadFromFile(name)));
    EXPECT_FALSE(w().isLoaded());
    EXPECT_TRUE(harness.boxes().shown().empty());
}

// Files of the module's layout from each version: what the Reader makes of them.
TEST_F(PlateCrossingPP, TheReaderOnEachLayoutVersionAndUnit)
{
    struct Case {
        int16_t version;
        QByteArray unit;
        float haz;
        float airBrnUS; // as read
        const char* unitRead;
        float factor;
        int hazType;
        float hazRead;
    };
    const Case cases[] = {
        {1, "mm", 2, 0.033f, "mm", 1, vb::vbInteger, 2},   // no AirBrnUS in the file
        {2, "MM", 2.5f, 0.045f, "mm", 1, vb::vbInteger, 2}, // the zone as a 16-bit integer
        {3, "", 2.5f, 0.045f, "mm", 1, vb::vbSingle, 2.5f},
        {3, "in", 0, 0.045f, "in", 25.4f, vb::vbSingle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.unit.toStdString());
        FileSpec s = spec();
        s.appId = 4;
        s.pipeRadius = false;
        s.version = c.version;
        s.measUnit = c.unit;
        s.heatAffectedZone = c.haz;
        s.jobNo = QByteArray();
        ASSERT_TRUE(open(s));
        EXPECT_FLOAT_EQ(vb::CSng(reader->AirBrnUS()->Value()), c.airBrnUS);
        EXPECT_EQ(reader->Date()->text(), QStringLiteral("1-Jan-2026")) << "right after the unit";
        EXPECT_EQ(reader->JobNo()->text(), QString());
        EXPECT_EQ(reader->InchFactorString(), QString::fromLatin1(c.unitRead));
        EXPECT_FLOAT_EQ(reader->InchFactor(), c.factor);
        const vb::Variant haz = reader->HeatAffectedZone()->Value();
        EXPECT_EQ(haz.varType(), c.hazType);
        EXPECT_FLOAT_EQ(vb::CSng(haz), c.hazRead);
        EXPECT_FLOAT_EQ(reader->WeldWidth()->single(), 18) << "the records after the probe's lengths in place";
        EXPECT_EQ(reader->SkipNo()->integer(), 3);
        w().Unload();
    }
}

TEST_F(PlateCrossingPP, TheWindowTheDacNoticeAndTheScan)
{
    harness.boxes().answer(forms::vbOK);
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"HasActiveDac", int16_t(1)); }));
    EXPECT_NE(qobject_cast<PPForm*>(&w()), nullptr);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Attention"));
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.startsWith(
        QStringLiteral("The flaw images are normalized with respect to the DAC.\r0 dB")));
    auto* bar = qobject_cast<forms::StatusBar*>(w().controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("BR000001.t06"));
    EXPECT_FALSE(w().mnuRealShape->Visible());
    EXPECT_FALSE(w().Frame2->Visible());
    EXPECT_EQ(w().Frame2->Caption(), lang(205));
    EXPECT_EQ(vb::CInt(com::invoke(w().imaging(), u"WorkMode", com::CallKind::Get)), 1);
    EXPECT_EQ(fen().scan().ticks.size(), ruddick::readImageBlock(tmpl::test::recordedScan())->ticks.size())
        << "the file's scan handed to the control";
    EXPECT_FALSE(w().mnuColCustom->Visible()) << "no custom scale, a known palette";
}

TEST_F(PlateCrossingPP, TheCustomColourMenus)
{
    tmpl::Palette imported{};
    for (int i = 0; i < 13; ++i)
        imported[size_t(i)] = 1000 + i;
    // The file's palette from a scale that is gone when the file is read.
    storeScale(QStringLiteral("Gone"), imported);
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"Coloring", QStringLiteral("Gone")); }, true));
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible()) << "imported, no scale stored";
    EXPECT_TRUE(w().mnuFileDefined->Visible());
    EXPECT_TRUE(w().mnuFDSave->Visible());
    w().Unload();

    storeScale(QStringLiteral("Alpha"), tmpl::ThermalPalette());
    storeScale(QStringLiteral("Beta"), tmpl::GrayscalePalette());
    storeScale(QStringLiteral("Gamma"), imported);
    ASSERT_TRUE(openWritten([](Inspector& in) { set(in, u"Coloring", QStringLiteral("Gamma")); }));
    ASSERT_EQ(w().mnuSubCustom->Count(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << (*w().mnuSubCustom)(i)->Caption();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_FALSE(w().mnuFileDefined->Visible()) << "the palette is a stored scale now";
}

TEST_F(PlateCrossingPP, TheSetupPage)
{
    struct Case {
        const char* unit;
        int16_t skip;
        float scanIndex;
        int16_t noise, swivel;
        float haz;
        const char *skipShown, *siShown, *threshold;
    };
    const Case cases[] = {
        {"mm", 3, 2.5f, 0, 0, 2.5f, "1.5", "2 mm", ""},
        {"in", 2, 0.125f, 30, 1, 0, "1", "0.12 in", "± 12 deg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        ASSERT_TRUE(openWritten([&](Inspector& in) {
            set(in, u"SkipNo", c.skip);
            set(in, u"ScanIndex", c.scanIndex);
            set(in, u"NoiseLevel", c.noise);
            set(in, u"SviwCheck", c.swivel);
            set(in, u"SviwThreshold", int16_t(12));
            set(in, u"HeatAffectedZone", c.haz);
            set(in, u"Root", int16_t(1));
        }));
        PPSetup& page = setupPage();
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox2), QString::fromLatin1(c.skipShown));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox1), QString::fromUtf8(c.siShown));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox6), c.noise == 0 ? lang(125) : QStringLiteral("30 %"));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox7), lang(c.swivel == 0 ? 125 : 126));
        EXPECT_EQ(tmpl::PPForm::boxText(page.EditBox8), QString::fromUtf8(c.threshold));
        const int above = c.haz != 0 ? forms::vbChecked : forms::vbUnchecked;
        EXPECT_EQ(page.chkAbove->Value(), above);
        forms::test::click(*page.chkAbove);
        EXPECT_EQ(page.chkAbove->Value(), above) << "a click changes nothing";
        EXPECT_FALSE(page.Picture1->Picture().isNull()) << "the root option's picture";
        EXPECT_EQ(page.controlNamed(QStringLiteral("EditBox9")), nullptr) << "no pipe radius";
        EXPECT_EQ(page.controlNamed(QStringLiteral("Label2")), nullptr);
        EXPECT_EQ((*page.Label1)(0)->Caption(), lang(129));
        EXPECT_EQ((*page.Label1)(9)->Caption(), lang(132));
        ASSERT_NE(page.Command2, nullptr);
        EXPECT_EQ(page.Command2->Name(), QStringLiteral("Command1"));
        EXPECT_TRUE(page.Command2->Cancel());
        EXPECT_FALSE(w().Enabled());
        page.Command2->click(); // Escape
        EXPECT_FALSE(page.isLoaded());
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

} // namespace
} // namespace brisel06
