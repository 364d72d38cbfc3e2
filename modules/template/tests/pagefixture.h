#pragma once
// The world of a set-up page's test: a data root with the language library,
// the widget library, spinners, on-screen keyboard and hot-key manager
// registered as a host registers them, an Inspector started on a scripted
// port bus, a recording instrument, the step notifier (each step event
// unloads the page, as the wizard controller does) and scripted boxes.
#include "moduleclass.h"
#include "testsupport/buildfiles.h"
#include "fakeinstrument.h"
#include "inspector.h"
#include "mynotifier.h"
#include "wizardpage.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <outside/chimet/interface/chimet.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/setup.h>

#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace tmpl::test {

// Boxes answered OK, each prompt noted; while the first is up, `pressed`
// runs (keys the operator presses at it).
struct KeysAtTheBox : forms::MessageResponder {
    std::function<void()> pressed;
    QStringList prompts;
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        prompts << request.prompt;
        if (prompts.size() == 1 && pressed)
            pressed();
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
};

class PageFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        for (const char16_t* library : {u"Brantle06.so", u"Graven.so", u"Hollin.so", u"Chimet.so"})
            ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(library)), com::S_OK)
                << QStringView(library).toString().toStdString();
    }

    PageFixture()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        thisModule().showWizard = [](Inspector&) {};
        QObject::connect(notifier.get(), &MyNotifier::NextStep, [this] { step(nexts); });
        QObject::connect(notifier.get(), &MyNotifier::BackStep, [this] { step(backs); });
        QObject::connect(notifier.get(), &MyNotifier::ExitApp, [this] { step(exits); });
    }
    ~PageFixture() override
    {
        if (page && page->isLoaded())
            page->Unload();
        thisModule().showWizard = nullptr;
        thisModule().resetContext();
    }

    // The module started in that unit ("mm" or "in"), its parameters loaded;
    // a module's own Inspector class where it gives one.
    template <class InspectorT = Inspector>
    void start(const char* metric = "mm")
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(metric));
        inspector = com::make<InspectorT>();
        inspector->setHKMan(keys);
        inspector->Start();
    }
    InspParam& param(const char* name) { return *inspector->param(QString::fromLatin1(name)); }
    void set(const char* name, const vb::Variant& v) { param(name).setValue(v); }
    // The Inspector's weld-position flag.
    int16_t weldFlag()
    {
        int16_t flag = 0;
        inspector->GetWeldPositionSet(flag);
        return flag;
    }

    // Opens the page as the wizard controller does.
    void open(WizardPage& p)
    {
        page = &p;
        p.Load();
        p.m_dravik = instrument;
        p.m_appNotifier = notifier;
        p.AttachInspector(*inspector);
        p.Show();
        forms::DoEvents();
    }

    // The page unloaded (its values written back), the parameters set, the
    // page opened again.
    void reopen(WizardPage& p, std::initializer_list<std::pair<const char*, vb::Variant>> values = {})
    {
        if (p.isLoaded())
            p.Unload();
        for (const auto& [name, v] : values)
            set(name, v);
        open(p);
    }

    // A widget-library control of the page, reached as the page reaches it.
    vb::Variant get(const char* control, const char* member)
    {
        return com::invoke(page->controlNamed(QString::fromLatin1(control)), QString::fromLatin1(member),
                           com::CallKind::Get);
    }
    void let(const char* control, const char* member, const vb::Variant& value)
    {
        const vb::Variant args[] = {value};
        com::invoke(page->controlNamed(QString::fromLatin1(control)), QString::fromLatin1(member),
                    com::CallKind::Let, args);
    }
    // A hot key of the host's manager.
    void pressKey(int16_t key)
    {
        const vb::Variant args[] = {key};
        com::invoke(vb::Variant(keys.get()), u"Press", com::CallKind::Method, args);
    }
    // Hot key 8 on a page whose Next refuses with the box `prompt`, pressed
    // three times more while the box is up (its loop runs the page's timers):
    // one box, and once it is answered the next press asks again.
    void expectOneBoxAtATimeOnNext(const QString& prompt)
    {
        auto responder = std::make_shared<KeysAtTheBox>();
        responder->pressed = [this] {
            for (int i = 0; i < 3; ++i) {
                pressKey(hkNext);
                forms::test::advance(150);
            }
        };
        const auto previous = forms::setMessageResponder(responder);
        pressKey(hkNext);
        forms::test::advance(150);
        EXPECT_EQ(responder->prompts, QStringList{prompt});
        pressKey(hkNext);
        forms::test::advance(150);
        EXPECT_EQ(responder->prompts.size(), 2) << "F8 after the answer asks again";
        forms::setMessageResponder(previous);
        EXPECT_EQ(nexts, 0);
        EXPECT_TRUE(page && page->isLoaded());
    }
    QString lastBox() const { return boxes().shown().empty() ? QString() : boxes().shown().back().prompt; }
    forms::test::MessageBoxes& boxes() const { return const_cast<forms::test::Harness&>(harness).boxes(); }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<com::IUnknown> keys = com::createInstance<com::IUnknown>(QString::fromLatin1(chimet::kHotKeySourceProgId));
    com::Ref<FakeInstrument> instrument = com::make<FakeInstrument>();
    com::Ref<MyNotifier> notifier = com::make<MyNotifier>();
    com::Ref<Inspector> inspector;
    QPointer<WizardPage> page;
    int nexts = 0, backs = 0, exits = 0;

private:
    void step(int& counter)
    {
        ++counter;
        if (page)
            page->Unload();
    }
};

} // namespace tmpl::test
