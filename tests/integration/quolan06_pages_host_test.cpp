// The template's probe and scan set-up steps reached from the host shell, on
// the simulated boards, with the libraries installed in the program folder
// as the run script installs them: the probe step lists the probes stored
// beside the module, stores one under a new name, which the next run lists;
// the set-up step refuses Next with one leg.
#include "hostshell.h"
#include "hostwindow.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class Quolan06PagesHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(QStringLiteral(SORVIK_LANG_DIR)).isEmpty());
        const QString build = QFileInfo(QStringLiteral(QUOLAN06_LIBRARY)).absolutePath();
        ASSERT_TRUE(sys::layOutProgramFolder(build).isEmpty());
        const QString installed = sys::hostPath(sys::programFolder());
        for (const char* name : {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                 "Brantle06", "Hollin", "Chimet", "Corvex2006"})
            ASSERT_EQ(com::registerLibrary(installed + u'/' + QLatin1String(name) + QStringLiteral(".so")), com::S_OK)
                << name;
    }
    Quolan06PagesHost()
    {
        QDir(probeFolder()).removeRecursively();
        QDir().mkpath(probeFolder());
    }
    ~Quolan06PagesHost() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
    }

    static QString probeFolder() { return sys::hostPath(sys::programFolder() + QStringLiteral("\\prb")); }

    static forms::Form* shown(const QString& caption)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->Caption() == caption)
                return f;
        return nullptr;
    }
    static forms::Form* panel()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->controlNamed(QStringLiteral("CmdTbs")) && f->controlNamed(QStringLiteral("CmdExit")))
                return f;
        return nullptr;
    }
    static void key(forms::Form& on, int vbKey)
    {
        forms::test::pressKey(on, vbKey);
        forms::test::advance(100);
        QCoreApplication::processEvents();
    }
    static void fkey(forms::Form& on, int f) { key(on, forms::vbKeyF1 + f - 1); }

    // From the host's list to the probe step: F8 on the object page, the
    // inspection data and the instrument's panel.
    forms::Form* toProbeStep(sorvikhost::HostShell& shell)
    {
        EXPECT_TRUE(shell.start(QStringLiteral("Quolan06")));
        forms::test::advance(100);
        forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
        EXPECT_NE(obj, nullptr);
        if (!obj)
            return nullptr;
        fkey(*obj, 8);
        forms::Form* data = shown(QStringLiteral("Inspection Data"));
        EXPECT_NE(data, nullptr);
        if (!data)
            return nullptr;
        fkey(*data, 8);
        forms::Form* large = panel();
        EXPECT_NE(large, nullptr);
        if (!large)
            return nullptr;
        fkey(*large, 8);
        return shown(QStringLiteral("Probe"));
    }
    static QStringList listed(forms::Form& probe)
    {
        auto* list = qobject_cast<forms::ComboBox*>(probe.controlNamed(QStringLiteral("Combo1")));
        QStringList l;
        for (int i = 0; list && i < list->ListCount(); ++i)
            l << list->List(i);
        return l;
    }
    void leave(sorvikhost::HostShell& shell, forms::Form& page)
    {
        fkey(page, 4);
        forms::test::advance(20);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module());
    }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
};

TEST_F(Quolan06PagesHost, TheProbeStepStoresAProbeTheNextRunListsAndTheSetupStepChecksTheSkip)
{
    QFile stored(probeFolder() + QStringLiteral("/Stored.pr1"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(QByteArray(256, '\0'));
    stored.close();

    sorvikhost::HostShell shell;
    forms::Form* probe = toProbeStep(shell);
    ASSERT_NE(probe, nullptr) << "F8 on the panel opens the probe step";
    EXPECT_EQ(listed(*probe), QStringList{QStringLiteral("STORED")});
    const vb::Variant name[] = {QStringLiteral("Host-1")};
    com::invoke(probe->controlNamed(QStringLiteral("EditBox1")), u"Text", com::CallKind::Let, name);
    fkey(*probe, 8);
    EXPECT_TRUE(QFileInfo::exists(probeFolder() + QStringLiteral("/Host-1.pr1")));
    forms::Form* setup = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(setup, nullptr) << "the probe stored, F8 goes on to the set-up step";

    // One leg (the skip number's picture, arrow down): Next warns and stays.
    setup->controlNamed(QStringLiteral("pctSkipVal"))->SetFocus();
    key(*setup, forms::vbKeyDown);
    harness.boxes().answer(forms::vbOK);
    fkey(*setup, 8);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_TRUE(harness.boxes().shown().back().prompt.startsWith(QStringLiteral("The selected skip")));
    EXPECT_EQ(shown(QStringLiteral("Inspection Setup")), setup);
    leave(shell, *setup);

    probe = toProbeStep(shell);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(listed(*probe), (QStringList{QStringLiteral("HOST-1"), QStringLiteral("STORED")}));
    leave(shell, *probe);
}

} // namespace
