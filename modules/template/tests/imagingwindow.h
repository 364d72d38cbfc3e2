#pragma once
// The fixture of a module's on-line imaging window tests: the window opened
// as the wizard opens it on the shared imaging stage, with the module's
// imaging stand-in and other controls in-process, the recording instrument,
// the hot keys and the notifier, the module on clean settings without its
// wizard, and its results folder emptied.
#include "imagingfixture.h"
#include "recordinginstrument.h"
#include "testsupport/buildfiles.h"
#include "unsavedscanchecks.h"
#include "zoomchecks.h"

#include <inspector.h>
#include <moduleclass.h>
#include <mynotifier.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/testing.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/probe.h>
#include <ports/bus.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tmpl::test {

// ModuleInspector is the module's Inspector class, Window its on-line
// window (its imaging control Fenwright1 of the class Control).
template <class ModuleInspector, class Window, class Control>
class ImagingWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(registerImagingLibraries());
    }
    // moreClasses: the module's other controls of the window made in-process
    // (its scan stopper).
    ImagingWindowTest(Module& module, const com::ClassEntry& imaging, const QString& results,
                      std::unique_ptr<ports::Backend> backend,
                      std::initializer_list<const com::ClassEntry*> moreClasses = {})
        : module_(module), stage(imaging), moreClasses_(registered(moreClasses)), bus(std::move(backend))
    {
        QDir(sys::hostPath(results)).removeRecursively();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        module_.resetContext();
        previousWizard_ = std::exchange(module_.showWizard, nullptr);
        corvex2006::ProbeState::instance().reset();
        hotKeys = com::createInstance<chimet::_HotKeySource>(chimet::CLSID_HotKeySource);
        instrumentRef = com::createInstance<dravik36::_Instrument>(dravik36::CLSID_Instrument);
        instrument = dynamic_cast<RecordingInstrument*>(instrumentRef.get());
        notifier = com::make<MyNotifier>();
    }
    ~ImagingWindowTest() override
    {
        if (form.isLoaded())
            form.Unload();
        module_.showWizard = previousWizard_;
        module_.resetContext();
    }

    // A new Inspector, started with the hot keys; unit, when given, is the
    // unit the settings name first.
    void startInspector(const char* unit = nullptr)
    {
        if (unit)
            reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        inspector = com::make<ModuleInspector>();
        inspector->Start();
        inspector->setHKMan(hotKeys);
    }
    void set(QStringView name, const vb::Variant& v) { inspector->param(name)->setValue(v); }

    // The window given the notifier, the instrument and the Inspector, as
    // the wizard gives them.
    void attachInspector()
    {
        form.m_appNotifier = notifier;
        form.m_dravik = instrumentRef;
        form.AttachInspector(*inspector);
    }
    // Opens the window as the wizard does; the tests tick by hand.
    void open()
    {
        form.Load();
        attachInspector();
        form.Show();
        control().PauseScan();
        instrument->log.clear();
    }
    Control& control() { return *qobject_cast<Control*>(com::qobjectOf(form.Fenwright1.get())); }
    // The imaging control's calls of that member.
    QStringList calls(const char* member) { return linesStarting(control().callLog(), QString::fromLatin1(member)); }
    // The window as the unsaved-scan checks drive it: `tick` puts the probe
    // at L and ticks; the steps to the wizard are counted on the notifier,
    // the clears in the control's log.
    ScanWindow scanWindow(std::function<void(float L)> tick)
    {
        QObject::connect(notifier.get(), &MyNotifier::ExitApp, &stepsSeen_, [this] { ++steps_; });
        QObject::connect(notifier.get(), &MyNotifier::BackStep, &stepsSeen_, [this] { ++steps_; });
        ScanWindow w;
        w.window = [this]() -> forms::Form& { return form; };
        w.harness = &harness;
        w.open = [this] { open(); };
        w.tickAt = std::move(tick);
        w.save = [this] { SaveThroughTheDialog(harness, [this] { form.cmdSave_Click(); }); };
        w.exit = [this] { form.cmdExit_Click(); };
        w.clear = [this] { form.cmdClear_Click(); };
        w.back = [this] { form.Command1_Click(); };
        w.pressExit = [this] { hotKeys->Press(4); };
        w.outcomes = [this] { return steps_ + int(calls("ClearImage").size()); };
        w.recording = [this] { return control().scanning() && !form.busy(); };
        return w;
    }
    // Zoom (hot key 3) and a click on Unzoom, on the open window.
    void checkZoomAndClickUnzoom()
    {
        CheckZoomAndClickUnzoom(
            form, form.imagingName(), [this] { hotKeys->Press(3); }, [this] { return bool(control().Zoomed()); });
    }
    // Whether the scan stopper's overlay shows (a window with a stopper).
    bool arrowsShown() { return form.arrowsForm().isLoaded() && form.arrowsForm().Visible(); }

private:
    static std::vector<com::ClassRegistration> registered(std::initializer_list<const com::ClassEntry*> entries)
    {
        std::vector<com::ClassRegistration> r;
        for (const com::ClassEntry* e : entries)
            r.emplace_back(*e);
        return r;
    }

    Module& module_;
    std::function<void(Inspector&)> previousWizard_;
    QObject stepsSeen_;
    int steps_ = 0;

protected:
    ImagingStage stage;
    forms::test::Harness& harness = stage.harness;

private:
    std::vector<com::ClassRegistration> moreClasses_;

protected:
    ports::ScopedBus bus;
    com::Ref<ModuleInspector> inspector;
    com::Ref<chimet::_HotKeySource> hotKeys;
    com::Ref<dravik36::_Instrument> instrumentRef;
    RecordingInstrument* instrument = nullptr;
    com::Ref<MyNotifier> notifier;
    Window form;
};

} // namespace tmpl::test
