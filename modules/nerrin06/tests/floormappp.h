/*
 * Each test starts from an empty results folder and a started Inspector whose wizard hook is
 * cleared. open() then produces a data file in two stages: a map control in its own window appends
 * its recorded block, and the Inspector's SaveDataFile works on the same path before a Reader
 * loads it. Nothing is returned but the Reader's verdict; the form itself is fetched from the
 * module's postProcessingWindow through window(), w() and map(). That pointer and the hook are
 * module-wide state, so the destructor unloads the form, clears the pointer and puts the hook
 * back.
 */
#pragma once
// The floor-map post-processing window on a data file written around a map recorded on the real map control
// (three samples, with a DAC curve when asked) and opened through the module's Reader.
#include "module_nerrin.h"
#include "modulefixture.h"
#include "nerrin.h"
#include "ppform_nerrin.h"
#include "wizard_fixture.h"

#include <korin34setup.h>
#include <module1.h>
#include <reader.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/picturebox.h>
#include <gdi/target.h>
#include <forms/testing.h>
#include <outside/mapimaging/testing/mapwindow.h>
#include <outside/tolvar/classes.h>
#include <outside/tolvar/interface/tolvar.h>
#include <outside/tolvar/tolvarctrl.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/regional.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <testsupport/hostfiles.h>

#include <QDir>


namespace nerrin06 {
namespace {

const QString kPpFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin");
const QString kPpFile = kPpFolder + QStringLiteral("\\NR000001.t06");

class FloorMapPP : public tmpl::test::ModuleFixture<Inspector> {
protected:
    static void SetUpTestSuite()
    {
        tmpl::test::ModuleFixture<Inspector>::SetUpTestSuite();
        ASSERT_TRUE(tmpl::test::registerComponentLibraries());
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Gastrow.so")), com::S_OK);
    }
    FloorMapPP() : ModuleFixture(nerrinModule())
    {
        // Cleared before started(), so that starting the Inspector cannot reach the wizard through
        // this hook.
        nerrinModule().showWizard = nullptr;
        inspector = started();
        // Bounds 0 to 50 are both included: 51 floats, or 204 bytes.
        pr.redim(0, 50);
        QDir(sys::hostPath(kPpFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kPpFolder));
    }
    ~FloorMapPP() override
    {
        // window() is null when the test never got a form, so a failed open() is torn down in the
        // same way.
        if (PPForm* f = window(); f && f->isLoaded())
            f->Unload();
        nerrinModule().postProcessingWindow.reset();
        nerrinModule().showWizard = tmpl::ShowWizard;
    }
    // A map of three samples recorded on a map control (with a DAC curve when asked), saved and opened.
    bool open(bool withCurve = false, int32_t base = 300)
    {
        class MapWindow : public mapimaging::testing::MapWindow<tolvar::TolvarCtrl, tolvar::_Tolvar> {
        public:
            MapWindow()
                : mapimaging::testing::MapWindow<tolvar::TolvarCtrl, tolvar::_Tolvar>(tolvar::kTolvarProgId,
                                                                                      QStringLiteral("Tolvar1"))
            {
            }
        } online;
        online.Load();
        // Connected before the range is set and the scan resumed, so that a request raised by
        // those calls finds its answer.
        if (withCurve)
            QObject::connect(online.control, &tolvar::TolvarCtrl::DacRequest,
                             [](int16_t& valid, int16_t& curve, std::span<int16_t> block) {
                                 valid = -1;
                                 curve = 1;
                                 std::fill(block.begin(), block.end(), int16_t(300));
                             });
        online.control->SetRangeAndBase(100, base);
        online.control->ResumeScan();
        online.control->PauseScan();
        std::vector<int16_t> trace(tolvar::kTracePoints, 0);
        for (int i = 0; i < 3; ++i) {
            // The trace is not cleared between samples, so the peaks add up: the third one holds
            // 100, 200 and 300 at indexes 100 to 102.
            trace[size_t(100 + i)] = int16_t(100 * (i + 1));
            float angle = 0;
            // The places are (20, 0), (60, 30) and (100, 60).
            online.control->AddValues(float(20 + 40 * i), float(30 * i), angle, trace);
        }
        QString path = kPpFile;
        EXPECT_TRUE(bool(online.control->AppendDataToFile(path)));
        online.Unload();
        // The map's block has to be in the file before this call.
        inspector->SaveDataFile(kPpFile, pr);
        reader = com::make<Reader>();
        QString name = kPpFile;
        return bool(reader->LoadFromFile(name));
    }
    PPForm* window() { return qobject_cast<PPForm*>(nerrinModule().postProcessingWindow.get()); }
    PPForm& w() { return *window(); }
    tolvar::TolvarCtrl& map() { return *static_cast<tolvar::TolvarCtrl*>(w().map()); }
    QString lang(int id) const { return tmpl::LangString(nerrinModule().context(), id); }
    // Returns the calls logged since the last time and moves the mark, so a second call straight
    // after gives an empty list.
    QStringList newCalls()
    {
        const QStringList all = map().callLog();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }
    QString box(const com::Ref<com::IUnknown>& b) { return tmpl::PPWindow::boxText(b); }

    com::ClassRegistration tolvarClass{tolvar::kClasses[0]};
    forms::test::Harness harness;
    com::Ref<Inspector> inspector;
    com::Ref<Reader> reader;
    vb::Array<float> pr;
    int seen = 0;
};

} // namespace
} // namespace nerrin06
