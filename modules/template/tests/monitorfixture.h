#pragma once
// What the tests of the monitor pages share: a started Inspector on the
// simulated boards (module board, speaker, the one simulated probe), the
// component libraries registered as a host finds them, and a step notifier
// that unloads the page as the wizard controller does, noting each step with
// the noise output in force when it was asked for.
#include "moduleclass.h"
#include "testsupport/buildfiles.h"
#include "inspector.h"
#include "module1.h"
#include "mynotifier.h"
#include "wizard_fixture.h"
#include "wizardpage.h"

#include <QPointer>

#include <com/create.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/osversion.h>
#include <system/setup.h>

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace tmpl::test {

// A location monitor's stage: which buttons are enabled, whether the
// position control measures and the live timer runs.
struct Stage {
    bool confirm, zero, x1, x2, next, measuring, timer;
    bool operator==(const Stage&) const = default;
};

inline void PrintTo(const Stage& s, std::ostream* os)
{
    *os << "confirm " << s.confirm << " zero " << s.zero << " x1 " << s.x1 << " x2 " << s.x2 << " next " << s.next
        << " measuring " << s.measuring << " timer " << s.timer;
}

class MonitorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(registerComponentLibraries());
        ASSERT_EQ(com::registerLibrary(testsupport::libraryFolder() + QStringLiteral("/Corvex2006.so")),
                  com::S_OK);
    }

    MonitorFixture()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        thisModule().showWizard = nullptr;
        sys::setOsVersion(sys::OsVersion{});
        probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
        // Where the probe starts, held the template's way.
        probe->setModule(QString());
        probe->MoveTo(0, 100);
        probe->setAngle(0);
        probe->setNoiseDetected(vb::True);
        hotKeys = com::createInstance<chimet::_HotKeySource>(QString::fromLatin1(chimet::kHotKeySourceProgId));
        QObject::connect(notifier.get(), &MyNotifier::NextStep, [this] { step(QStringLiteral("Next")); });
        QObject::connect(notifier.get(), &MyNotifier::BackStep, [this] { step(QStringLiteral("Back")); });
        QObject::connect(notifier.get(), &MyNotifier::ExitApp, [this] { step(QStringLiteral("Exit")); });
    }
    ~MonitorFixture() override
    {
        if (page && page->isLoaded())
            page->Unload();
        thisModule().resetContext();
    }

    // A started Inspector in the unit given ("mm" or "in"); a module's own
    // Inspector class where it gives one.
    template <class InspectorT = Inspector>
    void start(const char* unit = "mm")
    {
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QString::fromLatin1(unit));
        inspector = com::make<InspectorT>();
        inspector->setHKMan(hotKeys);
        inspector->Start();
    }

    // Loads, connects and shows the page as the controller does.
    void open(WizardPage& p)
    {
        page = &p;
        p.Load();
        p.m_appNotifier = notifier;
        p.AttachInspector(*inspector);
        p.Show();
        forms::DoEvents();
    }

    // The writes to a port since the last call of takeWrites, and the reads
    // of it.
    std::vector<std::pair<int, int>> takeWrites()
    {
        std::vector<std::pair<int, int>> out;
        for (const ports::Access& a : bus->takeAccesses())
            if (a.direction == ports::Direction::Out && a.port >= 0x220 && a.port < 0x240)
                out.emplace_back(a.port, a.value);
        return out;
    }
    int readsOf(int port)
    {
        int n = 0;
        for (const ports::Access& a : bus->accesses())
            n += a.direction == ports::Direction::In && a.port == port;
        return n;
    }

    ports::Simulation& sim() { return bus.backend<ports::Simulation>(); }
    bool sounding() { return sim().speaker().sounding(); }
    QString text(forms::PictureBox& box) { return page->printedText(box.Name()); }
    forms::Control& control(const char* name) { return *page->controlNamed(QString::fromLatin1(name)); }
    void press(const char* buttonName) { page->runClick(QString::fromLatin1(buttonName)); }
    void hotKey(int16_t key) { hotKeys->Press(key); }

    struct Step {
        QString what;
        int noiseOutput; // what the module board's noise output held
    };
    std::vector<Step> steps;

    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::Harness harness;
    // The simulated probe every position control of the process reads.
    com::Ref<corvex2006::_Probe> probe;
    com::Ref<chimet::_HotKeySource> hotKeys;
    com::Ref<MyNotifier> notifier = com::make<MyNotifier>();
    com::Ref<Inspector> inspector;
    QPointer<WizardPage> page; // the derived fixture's page, gone before this fixture

private:
    void step(const QString& what)
    {
        steps.push_back(Step{what, sim().moduleBoard().noiseLevel()});
        page->Unload();
    }
};

} // namespace tmpl::test
