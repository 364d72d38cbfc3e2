#pragma once
// The pulse-echo post-processing window's tests: scans saved by the module's
// Inspector with the data of a real multi-view map control appended, opened
// through the module's Reader in the module's own window, with the outside
// components it places registered in this process, a printer list of the
// test's own and scripted boxes.
#include "frmback_vendal.h"
#include "interface/vendal06.h"
#include "module_vendal.h"
#include "ppform_vendal.h"
#include "vendal.h"

#include <module1.h>

#include <controls/input/lornet/lornetctrl.h>
#include <outside/brantle06/classes.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/selvane/classes.h>
#include <outside/selvane/interface/selvane.h>
#include <outside/tarrant/classes.h>
#include <outside/tarrant/tarrantctrl.h>

#include <com/create.h>
#include <com/server.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/buildfiles.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <gtest/gtest.h>

namespace vendal06::test {

// Texts as the report composer's log writes them.
inline QString quoted(const QString& s) { return u'"' + s + u'"'; }
inline QString printed(const QString& s) { return "PrintText(" + quoted(s) + ")"; }
inline QString cellText(const QString& s) { return "CellText(" + quoted(s) + ")"; }

inline const QString kPEFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal");
inline const QString kPEFile = kPEFolder + QStringLiteral("\\CU000004.t06");

// A form holding an on-line window's map control (the multi-view map, or the
// attenuation map), whose data a save appends.
class PEOnlineMap : public forms::Form {
public:
    explicit PEOnlineMap(bool attenuation = false) : attenuation_(attenuation) {}
    QObject* map = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<com::IUnknown>(
            *this, QString::fromLatin1(attenuation_ ? selvane::kSelvaneProgId : tarrant::kTarrantProgId),
            attenuation_ ? QStringLiteral("Selvane1") : QStringLiteral("Ostrum1"));
        map = com::qobjectOf(placed.get());
    }

private:
    bool attenuation_;
};

class PulseEchoPP : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
    }
    // The colour-scale control of this process, so that its shared rulers are the ones the test reads.
    static inline const com::ClassEntry kScaleClass{lornet::CLSID_Lornet, lornet::kLornetProgId, "",
                                                    com::Threading::Apartment, "Lornet Control",
                                                    &com::creator<lornet::CLornetCtrl>, {true, 0x20491, 1}};

    PulseEchoPP()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        vendalModule().resetContext();
        vendalModule().showWizard = nullptr;
        registrations.emplace_back(tarrant::kClasses[0]);
        registrations.emplace_back(selvane::kClasses[0]);
        registrations.emplace_back(gastrow::kClasses[0]);
        registrations.emplace_back(hollin::kClasses[0]);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        registrations.emplace_back(reportprinter::kClasses[0]);
        registrations.emplace_back(kScaleClass);
        savedPrinters = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [this] { return currentPrinter; }};
        pr.redim(0, 50);
        QDir().mkpath(sys::hostPath(kPEFolder));
    }
    ~PulseEchoPP() override
    {
        forms::UnloadForms();
        vendalModule().postProcessingWindow.reset();
        tmpl::PPWindow::printerSource() = savedPrinters;
        reader.reset();
        vendalModule().showWizard = ShowWizard;
        vendalModule().resetContext();
    }

    // A scan saved in that unit with those parameters (pulse echo unless given),
    // the map control's data appended (a control of the test's own when given).
    void save(const char* metric, const std::vector<std::pair<const char*, vb::Variant>>& values = {},
              QObject* control = nullptr)
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot)
            .writeString(u"Metric", QString::fromLatin1(metric));
        auto inspector = com::make<Inspector>();
        inspector->Start();
        for (const auto& [name, v] : values)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        const vb::Variant* method = nullptr;
        for (const auto& [name, v] : values)
            if (QLatin1String(name) == u"InspMethod")
                method = &v;
        PEOnlineMap online(method && vb::CInt(*method) != 1);
        online.Load();
        inspector->SaveDataFile(kPEFile, control ? control : online.map, pr);
        online.Unload();
        inspector->CloseModule();
    }
    // An attenuation scan: the method set after the values given.
    void saveShadow(const char* metric, std::vector<std::pair<const char*, vb::Variant>> values = {},
                    QObject* control = nullptr)
    {
        values.emplace_back("InspMethod", int16_t(imAttenuation));
        save(metric, values, control);
    }
    // The reports' paper: letter, or A4.
    static void paper(bool letter)
    {
        reg::writeString(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot, u"PSize",
                         letter ? QStringLiteral("1") : QStringLiteral("0"));
    }
    bool open()
    {
        reader = com::make<Reader>();
        QString name = kPEFile;
        return bool(reader->LoadFromFile(name));
    }
    PPForm& w() { return *qobject_cast<PPForm*>(vendalModule().postProcessingWindow.get()); }
    tarrant::TarrantCtrl& map() { return *static_cast<tarrant::TarrantCtrl*>(w().map()); }
    // The map control's calls since the last look.
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    static QString lang(int id) { return tmpl::LangString(vendalModule().context(), id); }
    QString text1(int i) { return tmpl::PPWindow::boxText(w().Text1[size_t(i)]); }
    QString text2(int i) { return tmpl::PPWindow::boxText(w().Text2[size_t(i)]); }
    forms::test::MessageBoxes& boxes() { return harness.boxes(); }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::vector<com::ClassRegistration> registrations;
    tmpl::PPWindow::PrinterSource savedPrinters;
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    QString currentPrinter = QStringLiteral("PDF");
    com::Ref<Reader> reader;
    vb::Array<float> pr;
    int seen = 0;
};

} // namespace vendal06::test
