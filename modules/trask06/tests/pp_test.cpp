// The nozzle post-processing window on stored nozzle files through the
// module's Reader, with the real imaging control: the menu tree and the
// opening (status text, custom scales, the DAC notice after the image, no
// commands but the image and the palette), the image-processing menus with
// the control's codes, and the information pages.
#include "ppfixture.h"
#include "ppform_trask.h"
#include "ppsetup_trask.h"
#include "trask.h"

#include <ppprobe.h>

#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <outside/brantle06/classes.h>
#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/fenwright/scan.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <gtest/gtest.h>

namespace trask06 {
namespace {

const QString kStoredScan = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000042.t06");

// Records the imaging control's calls at the moment a box is shown.
class BoxSpy : public forms::MessageResponder {
public:
    std::function<QStringList()> calls;
    std::vector<std::pair<forms::MessageBoxRequest, QStringList>> seen;
    int messageBox(const forms::MessageBoxRequest& r) override
    {
        seen.emplace_back(r, calls ? calls() : QStringList());
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
};

class NozzlePP : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    NozzlePP()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        traskModule().resetContext();
        traskModule().showWizard = nullptr;
        UseNozzlePostProcessing(traskModule());
        savedPrinters = tmpl::PPForm::printerSource();
        tmpl::PPForm::printerSource() = {[this] { return printers; }, [this] { return QStringLiteral("PDF"); }};
        registrations.emplace_back(fenwright::kClasses[0]);
        registrations.emplace_back(gastrow::kClasses[0]);
        registrations.emplace_back(hollin::kClasses[0]);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        registrations.emplace_back(tmpl::test::kFakeReportEntry);
    }
    ~NozzlePP() override
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        traskModule().postProcessingWindow.reset();
        tmpl::PPForm::printerSource() = savedPrinters;
        reader.reset();
        traskModule().resetContext();
    }

    // A nozzle file of two ticks and one indication, written by the
    // module's Inspector with the values `set` gives, opened by its Reader.
    // With `imported`, the file's palette is 13 colours from that one, a scale nobody knows.
    bool open(const std::function<void(Inspector&)>& set = {}, int32_t imported = 0, const QString& name = kStoredScan)
    {
        auto inspector = com::make<Inspector>();
        inspector->Start();
        if (set)
            set(*inspector);
        fenwright::Scan scan;
        scan.weld = {300, 20, 20, 40, 1, 0, 0};
        scan.ticks.push_back({10, 100, 0, 0, 1, 6, std::vector<int16_t>(50, 3)});
        scan.ticks.push_back({12, 100, 0, 0, 1, 6, std::vector<int16_t>(50, 4)});
        scan.indications.push_back({10, 100, 5, 6});
        const QByteArray image = fenwright::imageBlock(scan), defects = fenwright::defectBlock(scan);
        auto array = [](const QByteArray& b) {
            return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(b.begin(), b.end()));
        };
        vb::Array<float> pr(0, 50);
        inspector->SaveDataFile(name, array(image), image.size(), array(defects), defects.size(), pr);
        if (imported) {
            vb::Array<int32_t> colours;
            inspector->GetPalette(colours);
            QByteArray file = testsupport::readHostFile(sys::hostPath(name)), was, now;
            for (int i = 0; i <= 12; ++i) {
                was.append(reinterpret_cast<const char*>(&colours(i)), 4);
                const int32_t c = imported + i;
                now.append(reinterpret_cast<const char*>(&c), 4);
            }
            const qsizetype at = file.indexOf(was);
            EXPECT_GE(at, 0);
            file.replace(at, now.size(), now);
            EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(name), file));
        }
        reader = com::make<Reader>();
        QString file = name;
        return bool(reader->LoadFromFile(file));
    }
    PPForm& w() { return *static_cast<PPForm*>(tmpl::PostProcessingWindow(traskModule())); }
    fenwright::FenwrightCtrl& fen() { return *static_cast<fenwright::FenwrightCtrl*>(w().imaging()); }
    forms::Menu* menu(const QString& name) { return static_cast<forms::Menu*>(w().controlNamed(name)); }
    QStringList newCalls()
    {
        const QStringList all = fen().callLog();
        const QStringList out = all.mid(seen);
        seen = int(all.size());
        return out;
    }
    QString lang(int id) { return tmpl::LangString(traskModule().context(), id); }
    template <class F>
    static F* loadedForm()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* found = qobject_cast<F*>(f); found && found->isLoaded())
                return found;
        return nullptr;
    }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::vector<com::ClassRegistration> registrations;
    tmpl::PPForm::PrinterSource savedPrinters;
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    com::Ref<Reader> reader;
    int seen = 0;
};

// ---- opening ------------------------------------------------------------------------

TEST_F(NozzlePP, TheMenuTreeAndWhatOpeningSendsTheControl)
{
    ASSERT_TRUE(open());
    // Name, parent and state (h hidden, t ticked) of every menu, in menu order;
    // the paper and the second printer (current, loaded behind) as the printers give them.
    const QStringList expected = {
        "mnuFile:", "mnuPrintTo:mnuFile", "mnuPrinters:mnuPrintTo", "mnuSep1:mnuPrintTo", "mnuA4:mnuPrintTo:t", "mnuLetter:mnuPrintTo", "mnuPrintNormal:mnuFile", "mnuPrintWhole:mnuPrintNormal",
        "mnuPrintGraphics:mnuPrintNormal", "mnuPrintIP:mnuFile:h", "mnuSep:mnuFile", "mnuExit:mnuFile", "mnuView:",
        "mnuPrimary:mnuView", "mnuObject:mnuPrimary", "mnuData:mnuPrimary", "mnuInstrument:mnuPrimary",
        "mnuProbe:mnuPrimary", "mnuSorvikData:mnuPrimary", "mnuIP:mnuView", "mnuZoom:mnuView:h",
        "mnuZoomTrajectory:mnuZoom", "mnuZoomTop:mnuZoom", "mnuZoomSide:mnuZoom", "mnuZoomEnd:mnuZoom",
        "mnuColoring:mnuView:h", "mnuColDefault:mnuColoring:t", "mnuColThermal:mnuColoring",
        "mnuColGray:mnuColoring", "mnuColCustom:mnuColoring:h", "mnuSubCustom:mnuColCustom",
        "mnuCustomSep:mnuColCustom", "mnuFileDefined:mnuColCustom", "mnuFDSave:mnuColCustom", "mnuSepCol:mnuView",
        "mnuAScanPattern:mnuView", "mnuBlack:mnuAScanPattern:t", "mnuGray:mnuAScanPattern", "mnuMeasure::h",
        "mnuMeasureLength:mnuMeasure", "mnuMeasureWidth:mnuMeasure", "mnuMeasureThick:mnuMeasure", "mnuAF::h",
        "mnuAF1:mnuAF", "mnuAF2:mnuAF", "mnuAF3:mnuAF", "mnuAF4:mnuAF", "mnuAF5:mnuAF", "mnuAF6:mnuAF",
        "mnuAF7:mnuAF", "mnuAF8:mnuAF", "mnuAF9:mnuAF", "mnuAF10:mnuAF", "mnuAF11:mnuAF", "mnuAF12:mnuAF",
        "mnuAFNo:mnuAF:t", "mnuProfile::h", "mnuLW:mnuProfile", "mnuY:mnuProfile", "mnuProfOff:mnuProfile:t",
        "mnuRecoverAScan::h", "mnuAddPoint:mnuRecoverAScan", "mnuClearLast:mnuRecoverAScan",
        "mnuClearAll:mnuRecoverAScan", "mnuPrinters:mnuPrintTo:t"};
    QStringList tree;
    for (forms::Control* c : w().Controls())
        if (auto* m = qobject_cast<forms::Menu*>(c)) {
            QString line = m->Name() + u':' + (m->ParentMenu() ? m->ParentMenu()->Name() : QString());
            if (!m->Visible())
                line += QStringLiteral(":h");
            else if (m->Checked())
                line += QStringLiteral(":t");
            tree << line;
        }
    EXPECT_EQ(tree.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_EQ(menu(QStringLiteral("mnuAddPoint"))->subMenu(), nullptr) << "one plain item";
    EXPECT_EQ(w().mnuAFLevel[10]->Caption(), lang(428));
    EXPECT_EQ(w().mnuPrintIP->Caption(), lang(210));
    EXPECT_EQ(w().mnuAScanPattern->Caption(), lang(220));

    EXPECT_EQ(w().StatusBar1->SimpleText(), QStringLiteral("NZ000042.t06"));
    const QStringList calls = newCalls();
    QStringList names;
    for (const QString& c : calls)
        names << c.section(u' ', 0, 0);
    EXPECT_EQ(names, (QStringList{"LoadImageData", "LoadDefectData", "SetColors"}))
        << "no work mode, filtration, pattern or profiling at opening";
    EXPECT_EQ(fen().TickCount(), 2);
    EXPECT_EQ(fen().IndicationCount(), 1);
}

TEST_F(NozzlePP, TheDacNoticeComesAfterTheImage)
{
    for (int dac : {1, 0}) {
        auto spy = std::make_shared<BoxSpy>();
        spy->calls = [this] { return fen().callLog(); };
        const auto previous = forms::setMessageResponder(spy);
        ASSERT_TRUE(open([dac](Inspector& in) { in.HasActiveDac()->setValue(int16_t(dac)); }));
        forms::setMessageResponder(previous);
        if (dac == 0) {
            EXPECT_TRUE(spy->seen.empty());
            continue;
        }
        ASSERT_EQ(spy->seen.size(), 1u);
        const auto& [box, callsThen] = spy->seen[0];
        EXPECT_EQ(box.title, QStringLiteral("Attention"));
        EXPECT_EQ(box.prompt, QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                             "0 dB - color corresponds to the echo amplitudes equal to the DAC level"));
        EXPECT_EQ(box.icon(), 0);
        EXPECT_FALSE(box.systemModal()) << "modal to the application";
        EXPECT_EQ(callsThen.filter(QStringLiteral("Load")).size(), 2) << "the image is there before the notice";
        EXPECT_TRUE(callsThen.filter(QStringLiteral("SetColors")).isEmpty());
    }
}

// ---- image processing ------------------------------------------------------------------

TEST_F(NozzlePP, ImageProcessingDrivesTheControlByItsCodes)
{
    ASSERT_TRUE(open());
    newCalls();
    w().mnuIP->click();
    EXPECT_TRUE(w().Frame2->Visible());
    EXPECT_TRUE(w().mnuRecoverAScan->Visible()) << "a scan with traces to process";
    EXPECT_EQ(w().Label6->Caption(), lang(288));

    struct Level {
        int item; // 0 … 11, 12 for none
        int level;
        const char* label;
    } levels[] = {{6, 6, "Filtration Level: >0 dB"}, {10, 10, "Filtration Level: > -8 dB"},
                  {11, 11, "Filtration Level: >-10dB"}, {12, 12, nullptr}};
    for (const Level& l : levels) {
        forms::Menu* item = l.item < 12 ? w().mnuAFLevel[size_t(l.item)] : w().mnuAFNo;
        item->click();
        EXPECT_EQ(fen().FiltrationLevel(), l.level);
        int ticked = 0;
        for (forms::Menu* m : w().mnuAFLevel)
            ticked += m->Checked();
        ticked += w().mnuAFNo->Checked();
        EXPECT_EQ(ticked, 1);
        EXPECT_TRUE(item->Checked());
        EXPECT_EQ(w().Label6->Caption(), l.label ? QString::fromLatin1(l.label) : lang(288));
    }
    newCalls();
    for (forms::Menu* m : {w().mnuLW, w().mnuY, w().mnuZoomTrajectory, w().mnuZoomTop, w().mnuZoomSide,
                           w().mnuZoomEnd})
        m->click();
    fen().ZoomView(fenwright::NoZoom);
    const QStringList calls = newCalls();
    EXPECT_FALSE(calls.filter(QStringLiteral("Profile 1")).isEmpty());
    EXPECT_FALSE(calls.filter(QStringLiteral("Profile 2")).isEmpty());
    for (int v = 1; v <= 4; ++v)
        EXPECT_FALSE(calls.filter(QStringLiteral("ZoomView %1").arg(v)).isEmpty()) << v;

    // The control ending profiling by itself.
    w().mnuLW->click();
    w().Label5->setCaption(QStringLiteral("x"));
    fen().ProfilingOff();
    w().Fenwright1_ProfilingChanged();
    EXPECT_TRUE(w().mnuProfOff->Checked());
    EXPECT_FALSE(w().mnuLW->Checked());
    EXPECT_EQ(w().Label1->Caption(), lang(326));
    EXPECT_EQ(w().Label5->Caption(), QString());

    // One plain Add Point item; the control's count sets the items.
    w().mnuAddPoint->click();
    EXPECT_EQ(newCalls().filter(QStringLiteral("AddPoint")).size(), 1);
    w().Fenwright1_PointsChanged();
    EXPECT_TRUE(w().mnuClearLast->Enabled());
}

TEST_F(NozzlePP, ImportedColoursAndNoPrinter)
{
    printers.clear();
    ASSERT_TRUE(open({}, 1000));
    EXPECT_TRUE(w().mnuColCustom->Visible());
    EXPECT_TRUE(w().mnuCustomSep->Visible());
    EXPECT_TRUE(w().mnuFileDefined->Checked());
    EXPECT_TRUE(w().mnuFDSave->Visible());
    w().mnuColDefault->click();
    w().mnuFileDefined->click();
    const auto& colours = fen().look().colors;
    EXPECT_NE(std::find(colours.begin(), colours.end(), 1000u), colours.end()) << "the file's own colours";
    w().mnuIP->click();
    EXPECT_TRUE(w().mnuPrintIP->Visible());
    EXPECT_FALSE(w().mnuPrintIP->Enabled());
}

// ---- information pages -------------------------------------------------------------------

TEST_F(NozzlePP, TheSetUpAndProbePagesInEitherUnit)
{
    struct Case {
        const char* unit;
        int skip, noise, sviw, root;
        const char* si, *skipText, *base, *noiseText, *sviwText, *threshold, *xValue;
    } cases[] = {
        {"mm", 3, 0, 0, 1, "2 mm", "1.5", "250 mm", nullptr, nullptr, "", "13 mm"},
        {"in", 2, 50, 1, 0, "0.08 in", "1", "9.84 in", "50 %", "", "± 15 deg", "0.51 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(c.unit));
        const bool metric = c.unit[0] == 'm';
        ASSERT_TRUE(open([&](Inspector& in) {
            const float f = metric ? 1 : 25.4f;
            in.ScanIndex()->setValue(2 / f);
            in.Base()->setValue(250 / f);
            in.SkipNo()->setValue(int16_t(c.skip));
            in.NoiseLevel()->setValue(int16_t(c.noise));
            in.SviwCheck()->setValue(int16_t(c.sviw));
            in.SviwThreshold()->setValue(int16_t(15));
            in.Root()->setValue(int16_t(c.root));
            in.param(u"AboveWeld")->setValue(int16_t(1));
            in.ProbeXValue()->setValue(13.0f);
        }));
        w().mnuSorvikData->click();
        auto* page = loadedForm<PPSetup>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(w().Enabled());
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox1), QString::fromUtf8(c.si));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox2), QString::fromUtf8(c.skipText));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox5), QString::fromUtf8(c.base));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox6), c.noiseText ? QString::fromUtf8(c.noiseText) : lang(125));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox7), c.sviw ? lang(126) : lang(125));
        EXPECT_EQ(tmpl::PPForm::boxText(page->EditBox8), QString::fromUtf8(c.threshold));
        EXPECT_EQ(page->Picture1->Picture(), PPSetup::RootPicture(int16_t(c.root)));
        EXPECT_EQ(page->controlNamed(QStringLiteral("EditBox9")), nullptr) << "no pipe radius";
        EXPECT_EQ(page->chkAbove->Caption(), lang(127));
        EXPECT_EQ(page->chkAbove->Value(), forms::vbChecked);
        page->chkAbove->setValue(forms::vbUnchecked);
        EXPECT_EQ(page->chkAbove->Value(), forms::vbChecked) << "snaps back";
        forms::test::pressKey(*page, forms::vbKeyEscape);
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(w().Enabled());

        w().mnuProbe->click();
        auto* probe = loadedForm<tmpl::PPProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(tmpl::PPForm::boxText(probe->EditBox4), QString::fromUtf8(c.xValue));
        probe->ClosePage();
        EXPECT_TRUE(w().Enabled());
        w().Unload();
    }
}

} // namespace
} // namespace trask06
