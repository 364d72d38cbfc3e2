#pragma once
// What the planar post-processing tests share: a window with the planar
// imaging control placed, a scan it recorded, and the post-processing window
// on a file the planar Inspector saved, read back by the module's Reader.
#include "golith06.h"
#include "module_golith.h"
#include "ppfixture.h"
#include "ppform_golith.h"

#include <forms/form.h>
#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/reportprinter/classes.h>
#include <outside/reportprinter/document.h>
#include <ports/scripted.h>
#include <testsupport/vbbytes.h>

namespace golith06::pptest {

// A bare window holding the planar imaging control.
class FenwrightWindow : public forms::Form {
public:
    fenwright::FenwrightCtrl* Fenwright1 = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<fenwright::_Fenwright>(
            *this, QString::fromLatin1(fenwright::kFenwrightProgId), QStringLiteral("Fenwright1"));
        Fenwright1 = static_cast<fenwright::FenwrightCtrl*>(com::qobjectOf(placed.get()));
    }
};

// The image and defect blocks of a scan the planar control recorded: four
// ticks with traces across a 20 mm weld and four indications.
inline const std::pair<QByteArray, QByteArray>& recordedScan()
{
    static const std::pair<QByteArray, QByteArray> blocks = [] {
        FenwrightWindow form;
        form.Load();
        fenwright::FenwrightCtrl& c = *form.Fenwright1;
        float skip = 0;
        bool above = false;
        c.SetupWeld(300, 20, 20, skip, 3, above);
        for (int n = 0; n < 4; ++n) {
            vb::Array<int16_t> trace(0, 399);
            for (int i = 0; i < 400; ++i)
                trace(i) = int16_t((i * 7 + n) % 200);
            bool noise = true;
            float level = 5;
            c.DrawIndication(40, 10.0f * float(n), 0, noise, trace, level, 0);
            float x = 40, l = 10.0f * float(n), depth = 8;
            int16_t size = 4;
            c.AddIndication(x, l, depth, size);
        }
        std::pair<QByteArray, QByteArray> out;
        QObject::connect(&c, &fenwright::FenwrightCtrl::ImageData, [&](int32_t size, const vb::Array<uint8_t>& data) {
            out.first = QByteArray(reinterpret_cast<const char*>(data.data()), size);
        });
        QObject::connect(&c, &fenwright::FenwrightCtrl::DefectData, [&](const vb::Array<uint8_t>& data, int32_t size) {
            out.second = QByteArray(reinterpret_cast<const char*>(data.data()), size);
        });
        c.SendImageData();
        c.SendDefectData();
        form.Unload();
        return out;
    }();
    return blocks;
}

inline const QString kPlanarFile = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\Q2000007.t06");
// The palette's place in a file with empty texts and the fixture's date.
inline constexpr int kPalette = 152;

class PlanarPP : public tmpl::test::PPFixture {
protected:
    PlanarPP()
    {
        registrations.emplace_back(fenwright::kClasses[0]);
        registrations.emplace_back(reportprinter::kClasses[0]);
        UsePlanarPostProcessing(tmpl::thisModule());
        golithModule().showWizard = nullptr;
        start("mm");
    }
    // A new Inspector in that unit system, weld width 20.
    void start(const char* unit)
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        inspector = com::make<Inspector>();
        inspector->Start();
        set(u"HasActiveDac", int16_t(0));
        set(u"Date", QStringLiteral("5-Mar-2024"));
        set(u"WeldWidth", 20.0f);
    }
    void set(QStringView name, const vb::Variant& v) { inspector->param(name)->setValue(v); }
    // Saves the Inspector's set with the recorded scan (or the given blocks)
    // and opens it; an imported file has a palette of no known scale.
    bool openSaved(bool imported = false, const std::pair<QByteArray, QByteArray>& scan = recordedScan())
    {
        inspector->SaveDataFile(kPlanarFile, testsupport::vbBytes(scan.first), int32_t(scan.first.size()),
                                testsupport::vbBytes(scan.second), int32_t(scan.second.size()), pr);
        if (imported) {
            QByteArray colours;
            for (int32_t i = 0; i < 13; ++i)
                colours += tmpl::test::Word32(1000 + i);
            EXPECT_TRUE(testsupport::writeHostFile(
                sys::hostPath(kPlanarFile),
                tmpl::test::Patched(testsupport::readHostFile(sys::hostPath(kPlanarFile)), kPalette, colours)));
        }
        reader = com::make<Reader>();
        reader->setExNotifier(com::objectHandle(&notifier));
        QString name = kPlanarFile;
        seenCalls = 0;
        return bool(reader->LoadFromFile(name));
    }
    PPForm& pw() { return static_cast<PPForm&>(w()); }
    fenwright::FenwrightCtrl& fw() { return *static_cast<fenwright::FenwrightCtrl*>(w().imaging()); }
    // The planar control's calls since the last look.
    QStringList calls()
    {
        const QStringList all = fw().callLog();
        const QStringList fresh = all.mid(seenCalls);
        seenCalls = int(all.size());
        return fresh;
    }
    QString placeholder() { return lang(291) + reader->InchFactorString(); }
    // The report composer's operations.
    reportprinter::Document& doc() { return *qobject_cast<reportprinter::Document*>(com::qobjectOf(w().m_report.get())); }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    vb::Array<float> pr{0, 50};
};

} // namespace golith06::pptest
