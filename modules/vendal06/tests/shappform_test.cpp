// The attenuation post-processing window on shadow scans opened through the module's Reader: the menu tree, the
// surface base, the dB legend and rulers, a refused map, the read-outs, and the colour mode kept in step between the
// map and the colour-scale control both ways, and the settings page decoded from the stored pulser-receiver values.
#include "pefixture.h"
#include "shappform_vendal.h"

#include <outside/selvane/selvanectrl.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <outside/reportprinter/document.h>

namespace vendal06 {
namespace {

class ShadowPP : public test::PulseEchoPP {
protected:
    void saveShadow(const char* unit, std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        std::vector<std::pair<const char*, vb::Variant>> all(values);
        all.emplace_back("InspMethod", int16_t(imAttenuation));
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        auto inspector = com::make<Inspector>();
        inspector->Start();
        for (const auto& [name, v] : all)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        test::PEOnlineMap online(true);
        online.Load();
        inspector->SaveDataFile(test::kPEFile, online.map, pr);
        online.Unload();
        inspector->CloseModule();
    }
    ShaPPForm& s() { return *qobject_cast<ShaPPForm*>(vendalModule().postProcessingWindow.get()); }
    selvane::SelvaneCtrl& shadow() { return *static_cast<selvane::SelvaneCtrl*>(s().map()); }
    QStringList shadowCalls()
    {
        const QStringList all = shadow().callLog();
        const QStringList fresh = all.mid(seenShadow);
        seenShadow = int(all.size());
        return fresh;
    }
    int seenShadow = 0;
};

TEST_F(ShadowPP, TheFileOpensWithTheMenuTreeTheBaseAndTheLegend)
{
    saveShadow("mm", {{"PipeDiameter", 200.0f}, {"Base", 220.0f}, {"Coloring", QStringLiteral("Thermal")}});
    ASSERT_TRUE(open());
    ASSERT_NE(qobject_cast<ShaPPForm*>(vendalModule().postProcessingWindow.get()), nullptr) << "the attenuation window";
    EXPECT_TRUE(s().Visible());
    EXPECT_EQ(vendalModule().vendal().ActivePPForm, &s());
    struct Item {
        const char *name, *parent;
        std::variant<int, const char*> caption;
        bool visible = true, enabled = true;
    };
    const Item items[] = {
        {"mnuFile", "", 206}, {"mnuPrintTo", "mnuFile", 207}, {"mnuPrintNormal", "mnuFile", 210},
        {"mnuPrintWhole", "mnuPrintNormal", 211}, {"mnuPrintGraphics", "mnuPrintNormal", 212},
        {"mnuPrintIP", "mnuFile", 210, false}, {"mnuExit", "mnuFile", 333}, {"mnuView", "", 213},
        {"mnuPrimary", "mnuView", 214}, {"mnuObject", "mnuPrimary", 243}, {"mnuInstrument", "mnuPrimary", 216},
        {"mnuSorvikData", "mnuPrimary", 218}, {"mnuColoring", "mnuView", 417, false},
        {"mnuColDefault", "mnuColoring", "Pseudo"}, {"mnuColDefault2", "mnuColoring", 492},
        {"mnuColDefault3", "mnuColoring", "Pseudo3"}, {"mnuColThermal", "mnuColoring", "Thermal"},
        {"mnuColGray", "mnuColoring", "GrayScale"}, {"mnuColCustom", "mnuColoring", 479},
        {"mnuIP", "mnuView", 416}, {"mnuMeasure", "", 228, false}, {"mnuMeasureLength", "mnuMeasure", 229},
        {"mnuMeasureWidth", "mnuMeasure", 230}, {"mnuPolygon", "mnuMeasure", 484}, {"mnuPTOF", "mnuMeasure", "Point"},
        {"mnuPTOFSet", "mnuPTOF", 481}, {"mnuPTOFClearLast", "mnuPTOF", 482, true, false},
        {"mnuPTOFClearAll", "mnuPTOF", 483, true, false}, {"mnuROI", "", 485, false}, {"mnuROIOn", "mnuROI", 126},
        {"mnuROIOff", "mnuROI", 125}, {"mnuAF", "", 430, false}, {"mnuCustomFilter", "mnuAF", "ON"},
        {"mnuAFOff", "mnuAF", 487},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        auto* m = qobject_cast<forms::Menu*>(s().controlNamed(QString::fromLatin1(i.name)));
        ASSERT_NE(m, nullptr);
        const QString caption = std::holds_alternative<int>(i.caption) ? lang(std::get<int>(i.caption))
                                                                        : QString::fromLatin1(std::get<1>(i.caption));
        EXPECT_EQ(m->Caption(), caption);
        EXPECT_EQ(m->ParentMenu() ? m->ParentMenu()->Name() : QString(), QString::fromLatin1(i.parent));
        EXPECT_EQ(m->Visible(), i.visible);
        EXPECT_EQ(m->Enabled(), i.enabled);
    }
    EXPECT_TRUE(s().mnuROIOff->Checked());
    EXPECT_TRUE(s().mnuAFOff->Checked());
    EXPECT_TRUE(s().mnuColThermal->Checked()) << "the file's colouring";
    EXPECT_FALSE(s().Frame1->Visible());
    EXPECT_FLOAT_EQ(s().SurfaceBase, 110);

    const double ys[] = {3.0, 79.05, 139.45, 187.44, 225.55, 279.87, 335.77, 369.05};
    const char* texts[] = {"=> 0 db", "=> -2 db", "=> -4 db", "=> -6 db", "=> -8 db", "=> -12 db", "=> -20 db",
                           "=> -40 db"};
    ASSERT_EQ(s().legendRows().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(s().legendRows()[i].first, QString::fromLatin1(texts[i]));
        EXPECT_NEAR(s().legendRows()[i].second, ys[i], 0.006) << texts[i];
    }
    const lornet::SharedSettings& scale = lornet::shared();
    EXPECT_FLOAT_EQ(scale.bottomRuler.LeftValue, 0);
    EXPECT_FLOAT_EQ(std::abs(scale.bottomRuler.RightValue), 40) << "the attenuation ruler (mend)";
    EXPECT_FALSE(scale.topRuler.present);
    EXPECT_TRUE(s().MyColorScalePicture->Visible());

    // Inches: the base to 2 decimals.
    s().Unload();
    saveShadow("in", {{"PipeDiameter", 8.0f}, {"Base", 10.0f}});
    ASSERT_TRUE(open());
    EXPECT_FLOAT_EQ(s().SurfaceBase, 4.88f);
}

TEST_F(ShadowPP, AMapThatRefusesOpensNoWindow)
{
    tmpl::test::AppendingControl other;
    other.data = "no shadow map";
    save("mm", {{"InspMethod", int16_t(imAttenuation)}}, &other);
    EXPECT_FALSE(open());
    auto* w = qobject_cast<ShaPPForm*>(vendalModule().postProcessingWindow.get());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(w->legendRows().empty());
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(ShadowPP, TheReadOuts)
{
    saveShadow("in");
    ASSERT_TRUE(open());
    struct Amplitude {
        int32_t scaleMode;
        float value;
        const char* shown;
    };
    for (const Amplitude& a : {Amplitude{6, 0.3f, ""}, Amplitude{6, -0.04f, "A => 0 dB"}, Amplitude{6, -3.26f, "A = -3.3 dB"},
                               Amplitude{0, -0.1f, ""}, Amplitude{0, 0.02f, "A <= 0 dB"}, Amplitude{0, 2.37f, "A = 2.4 dB"}}) {
        SCOPED_TRACE(a.value);
        s().Lornet1->setColorMode(a.scaleMode);
        s().Selvane1_AmplitudeReadout(1, 2, a.value);
        EXPECT_EQ(s().Label4->Caption(), QString::fromLatin1(a.shown));
    }
    s().Selvane1_ReadoutCleared();
    EXPECT_EQ(s().Label4->Caption(), QString());

    // Filtration: the map's level in the scale's sign; off shows no filtration.
    struct Filtration {
        int32_t scaleMode;
        float level;
        const char* shown;
        bool on, off;
    };
    for (const Filtration& f : {Filtration{6, -6, "Amplitude Filtration Level: > -6 dB", true, false},
                                Filtration{0, 6, "Amplitude Filtration Level: > 6 dB", true, false}}) {
        SCOPED_TRACE(f.shown);
        s().Lornet1->setColorMode(f.scaleMode);
        shadow().setFiltrationLevel(f.level);
        EXPECT_EQ(s().Label6->Caption(), QString::fromLatin1(f.shown));
        EXPECT_EQ(s().mnuCustomFilter->Checked(), f.on);
        EXPECT_EQ(s().mnuAFOff->Checked(), f.off);
    }
    s().mnuAFOff_Click();
    EXPECT_EQ(s().Label6->Caption(), QStringLiteral("Amplitude Filtration Level: No Filtration"));
    EXPECT_TRUE(s().mnuAFOff->Checked());
    EXPECT_FALSE(s().mnuCustomFilter->Checked());

    // The width measurement of an inch file, RoundConst 3.
    s().RoundConst = 3;
    s().Selvane1_MeasureReadout(1, false, 12.3456f);
    EXPECT_EQ(tmpl::PPWindow::boxText(s().Text1[1]), QStringLiteral("12.346 in"));
    s().Selvane1_MeasureReadout(1, true, 20);
    EXPECT_EQ(tmpl::PPWindow::boxText(s().Text2[1]), QStringLiteral("7.654 in"));
    s().Selvane1_MeasureReadout(0, false, -1);
    EXPECT_EQ(tmpl::PPWindow::boxText(s().Text1[0]), QStringLiteral("0.0 in"));

    // Points: one enables Remove Last only; ten disable Set.
    for (int i = 0; i < 10; ++i) {
        shadow().moveCursor(float(2 + i), float(1 + i));
        s().mnuPTOFSet->click();
        if (i == 0) {
            EXPECT_TRUE(s().mnuPTOFClearLast->Enabled());
            EXPECT_FALSE(s().mnuPTOFClearAll->Enabled());
        }
    }
    EXPECT_FALSE(s().mnuPTOFSet->Enabled());
    s().mnuPTOFClearAll->click();
    EXPECT_TRUE(s().mnuPTOFSet->Enabled());
    EXPECT_FALSE(s().mnuPTOFClearLast->Enabled());

    // The map's window requests, ROI and the polygon warning.
    int32_t hwnd = 0, flag = 0, y = 0;
    s().Selvane1_HostWindowRequest(hwnd, flag, y);
    EXPECT_EQ(hwnd, s().hWnd());
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(y, qRound((s().Frame1->Top() + s().Frame1->Height()) / forms::Screen.TwipsPerPixelY()));
    s().mnuROIOn->click();
    EXPECT_TRUE(s().mnuROIOn->Checked());
    EXPECT_FALSE(s().mnuROIOff->Checked());
    boxes().answer(forms::vbOK);
    s().Selvane1_Warning();
    ASSERT_EQ(boxes().shown().size(), 1u);
    EXPECT_EQ(boxes().shown()[0].prompt, lang(463));
    EXPECT_EQ(boxes().shown()[0].title, QStringLiteral("Attention"));
}

TEST_F(ShadowPP, TheColourModeStaysInStepBothWays)
{
    saveShadow("mm");
    ASSERT_TRUE(open());
    lornet::_DLornet& scale = *s().Lornet1;
    int scaleEvents = 0, mapEvents = 0;
    QObject::connect(static_cast<lornet::CLornetCtrl*>(com::qobjectOf(s().Lornet1.get())),
                     &lornet::CLornetCtrl::ColorsChanged, [&] { ++scaleEvents; });
    QObject::connect(&shadow(), &selvane::SelvaneCtrl::ColorModeChanged, [&] { ++mapEvents; });

    // Each item: the scale's mode, the map's colouring and the tick agree; one event each way.
    struct Item {
        forms::Menu* ShaPPForm::*item;
        int32_t scaleMode;
        const char* member;
        int16_t mapMode;
        int32_t rulerEnd;
    };
    const Item items[] = {
        {&ShaPPForm::mnuColThermal, 6, "SetColorsThermal", selvane::ModeThermal, -40},
        {&ShaPPForm::mnuColDefault3, 0, "SetColorsDefault3", selvane::ModePositiveDb, 40},
        {&ShaPPForm::mnuColGray, 7, "SetColorsGray", selvane::ModeGray, -40},
        {&ShaPPForm::mnuColDefault2, 5, "SetColorsDefault2", selvane::ModePseudo2, -40},
        {&ShaPPForm::mnuColDefault, 4, "SetColorsDefault", selvane::ModePseudo, -40},
        {&ShaPPForm::mnuColDefault, 4, "SetColorsDefault", selvane::ModePseudo, -40}, // the same again
    };
    shadowCalls();
    for (const Item& i : items) {
        SCOPED_TRACE(i.member);
        const int32_t before = scale.ColorMode();
        scaleEvents = mapEvents = 0;
        (s().*i.item)->click();
        EXPECT_EQ(scale.ColorMode(), i.scaleMode);
        EXPECT_EQ(shadow().ColorMode(), i.mapMode);
        EXPECT_EQ(shadowCalls().filter(QString::fromLatin1(i.member)).size(), 1);
        EXPECT_EQ(mapEvents, 1) << "one event from the map";
        EXPECT_EQ(scaleEvents, before == i.scaleMode ? 0 : 1) << "one from the scale when its mode changes";
        EXPECT_FLOAT_EQ(lornet::shared().bottomRuler.RightValue, float(i.rulerEnd));
        for (forms::Menu* m : {s().mnuColDefault, s().mnuColDefault2, s().mnuColDefault3, s().mnuColThermal,
                               s().mnuColGray})
            EXPECT_EQ(m->Checked(), m == s().*i.item) << m->Name().toStdString();
    }

    // The map's own colouring: the scale follows, once, and asks the map nothing back.
    struct FromMap {
        const char* member;
        int32_t scaleMode;
        int32_t rulerEnd;
        const char* ticked;
    };
    for (const FromMap& f : {FromMap{"SetColorsThermal", 6, -40, "mnuColThermal"},
                             FromMap{"SetColorsDefault3", 0, 40, nullptr},
                             FromMap{"SetColorsGray", 7, -40, "mnuColGray"}}) {
        SCOPED_TRACE(f.member);
        scaleEvents = mapEvents = 0;
        vb::Variant args[] = {int16_t(30), int16_t(2), int16_t(3)};
        com::invokeByRef(&shadow(), QString::fromLatin1(f.member), com::CallKind::Method, args);
        shadowCalls();
        EXPECT_EQ(mapEvents, 1);
        EXPECT_EQ(scale.ColorMode(), f.scaleMode);
        EXPECT_EQ(scale.NumberOfColors(), 30);
        EXPECT_EQ(scale.OriginLength(), 2);
        EXPECT_EQ(scale.Interval(), 3);
        EXPECT_FLOAT_EQ(lornet::shared().bottomRuler.RightValue, float(f.rulerEnd));
        EXPECT_TRUE(shadowCalls().isEmpty()) << "no colouring asked back";
        for (forms::Menu* m : {s().mnuColDefault, s().mnuColDefault2, s().mnuColDefault3, s().mnuColThermal,
                               s().mnuColGray})
            EXPECT_EQ(m->Checked(), f.ticked && m->Name() == QLatin1String(f.ticked)) << m->Name().toStdString();
    }

    // A change on the scale in mode 7 recolours the map grey with it.
    shadowCalls();
    scale.setNumberOfColors(40);
    EXPECT_EQ(shadowCalls(), QStringList{QStringLiteral("SetColorsGray 40 2 3")});
    // In a mode of no map colouring only the bar follows.
    scale.setColorMode(lornet::LornetPseudo2);
    scale.setNumberOfColors(50);
    EXPECT_TRUE(shadowCalls().isEmpty());
}

TEST_F(ShadowPP, TheSettingsPageDecodesTheStoredValues)
{
    // A cell line: text label, then text value (when given) or the fixed rest.
    struct Decoded {
        std::vector<std::pair<int, float>> stored;
        int label, value;
        const char* rest;
    };
    for (const Decoded& d :
         {Decoded{{{35, 11}}, 154, 0, "1"}, Decoded{{{35, 11}}, 166, 126, ""}, Decoded{{{35, 31}}, 154, 0, "3"},
          Decoded{{{8, 4}, {48, 112.5f}}, 277, 0, "12.5 MHz"}, Decoded{{{7, 0}}, 156, 0, "BB"},
          Decoded{{{7, 2.5f}}, 156, 0, "2.5 MHz"}, Decoded{{{8, 3}, {9, 40}}, 141, 0, "0 %"},
          Decoded{{{8, 3}, {42, 3}}, 185, 285, ""}, Decoded{{{42, 3}}, 185, 0, "ON ± 4dB"},
          Decoded{{{5, 5}}, 149, 0, "575 nS"}, Decoded{{{5, 108}}, 149, 0, "Spike (250 µJ)"},
          Decoded{{{5, 300}}, 149, 0, ""}, Decoded{{{6, 1000}}, 151, 0, "1000 Hz"}, Decoded{{{14, 0}}, 150, 0, "OFF"}}) {
        for (int k = 0; k <= 50; ++k)
            pr(k) = 0;
        for (const auto& [k, v] : d.stored)
            pr(k) = v;
        saveShadow("mm");
        ASSERT_TRUE(open());
        const QString cell = lang(d.label) + (d.value ? lang(d.value) : QString()) + QString::fromUtf8(d.rest);
        SCOPED_TRACE(cell.toStdString());
        auto& doc = *qobject_cast<reportprinter::Document*>(s().report());
        doc.ClearLog();
        s().PrintInstrumentPage(*reader);
        const QStringList& log = doc.log();
        EXPECT_TRUE(log.contains("CellText(\"" + cell + "\")")) << log.filter(u"CellText").join(u'|').toStdString();
        // The power label in Times New Roman, then Arial again.
        const qsizetype power = log.indexOf("CellText(\"" + lang(152) + "\")");
        ASSERT_GT(power, 0);
        EXPECT_EQ(log[power + 1], QStringLiteral("TableFont.Name = \"Times New Roman\""));
        EXPECT_EQ(log[power + 3], QStringLiteral("TableFont.Name = \"Arial\""));
    }
}

} // namespace
} // namespace vendal06
