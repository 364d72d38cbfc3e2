#pragma once
// The corrosion post-processing window's tests: maps written by the
// Inspector with the data of a real map control appended, opened through the
// module's Reader in the module's window, with the outside components it
// places registered in this process, the report composer among them, a
// printer list of the test's own and scripted boxes.
#include "module_wexley.h"
#include "nowizard.h"
#include "ppfixture.h"
#include "ppform_wexley.h"
#include "wexley.h"

#include <module1.h>

#include <forms/form.h>
#include <outside/kilvane/classes.h>
#include <outside/kilvane/kilvanectrl.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/document.h>
#include <ports/scripted.h>

#include <vector>

namespace wexley06::test {

inline const QString kMapFile = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\WX000007.t06");

// A form holding the on-line window's map control, whose data a save appends.
class OnlineMap : public forms::Form {
public:
    kilvane::KilvaneCtrl* Kilvane1 = nullptr;

    // Readings over a 12 to 18 mm wall in the control's own geometry (a 300 mm
    // arc, 100 mm wide, colours from 0 over 20 mm), as the acquisition feeds them.
    void scan()
    {
        Kilvane1->ResumeScan();
        std::vector<int16_t> side(200);
        for (int l = 0; l < 60; l += 2)
            for (int x = 0; x < 40; x += 2) {
                std::vector<int16_t> trace(400);
                trace[size_t((12 + 6.0 * (l + x) / 100) / 50 * 400)] = 400;
                float X = float(x), L = float(l);
                bool valid = true;
                Kilvane1->DrawIndication(X, L, valid, trace, side, side);
            }
        Kilvane1->PauseScan();
    }

protected:
    void design() override
    {
        auto placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(kilvane::kKilvaneProgId),
                                                        QStringLiteral("Kilvane1"));
        Kilvane1 = static_cast<kilvane::KilvaneCtrl*>(com::qobjectOf(placed.get()));
    }
};

class CorrosionPP : public ::testing::Test {
protected:
    NoWizard noWizard;

    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }

    CorrosionPP()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        wexleyModule().resetContext();
        registrations.emplace_back(kilvane::kClasses[0]);
        registrations.emplace_back(gastrow::kClasses[0]);
        registrations.emplace_back(hollin::kClasses[0]);
        for (const com::ClassEntry& e : brantle06::kClasses)
            registrations.emplace_back(e);
        registrations.emplace_back(reportprinter::kClasses[0]);
        savedPrinters = tmpl::PPWindow::printerSource();
        tmpl::PPWindow::printerSource() = {[this] { return printers; }, [this] { return currentPrinter; }};
        savedShow = wexleyModule().showPostProcessing;
        savedClose = wexleyModule().closePostProcessing;
        UseCorrosionPostProcessing(wexleyModule());
        pr.redim(0, 50);
    }
    ~CorrosionPP() override
    {
        forms::UnloadForms();
        wexleyModule().postProcessingWindow.reset();
        wexleyModule().showPostProcessing = savedShow;
        wexleyModule().closePostProcessing = savedClose;
        tmpl::PPWindow::printerSource() = savedPrinters;
        reader.reset();
        wexleyModule().resetContext();
    }

    // A map saved in that unit with those parameters, its map control's data
    // appended (a control of the test's own when given).
    void save(const char* metric, std::initializer_list<std::pair<const char*, vb::Variant>> values = {},
              QObject* control = nullptr)
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot)
            .writeString(u"Metric", QString::fromLatin1(metric));
        auto inspector = com::make<Inspector>();
        inspector->Start();
        for (const auto& [name, v] : values)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        OnlineMap online;
        online.Load();
        if (readings)
            online.scan();
        inspector->SaveDataFile(kMapFile, control ? control : online.Kilvane1, pr);
        online.Unload();
        inspector->CloseModule();
    }
    bool open()
    {
        reader = com::make<Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = kMapFile;
        return bool(reader->LoadFromFile(name));
    }
    PPForm& w() { return *qobject_cast<PPForm*>(wexleyModule().postProcessingWindow.get()); }
    kilvane::KilvaneCtrl& map() { return *static_cast<kilvane::KilvaneCtrl*>(w().map()); }
    // The map control's calls since the last look.
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    static QString lang(int id) { return tmpl::LangString(wexleyModule().context(), id); }
    QString text1(int i) { return tmpl::PPWindow::boxText(w().Text1[size_t(i)]); }
    QString text2(int i) { return tmpl::PPWindow::boxText(w().Text2[size_t(i)]); }
    forms::test::MessageBoxes& boxes() { return harness.boxes(); }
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
    tmpl::PPWindow::PrinterSource savedPrinters;
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    QString currentPrinter = QStringLiteral("PDF");
    std::function<bool(tmpl::Reader&)> savedShow;
    std::function<void(tmpl::Reader&)> savedClose;
    com::Ref<Reader> reader;
    tmpl::test::FakeNotifier notifier;
    vb::Array<float> pr;
    int seen = 0;
    // Whether the saved map holds readings (OnlineMap::scan).
    bool readings = false;
};

} // namespace wexley06::test
