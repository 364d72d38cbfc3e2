// The template's probe and scan set-up steps reached from the host shell, on
// the simulated boards, with the libraries installed in the program folder
// as the run script installs them: the probe step lists the probes stored
// beside the module, stores one under a new name, which the next run lists;
// the set-up step refuses Next with one leg; two modules each list the
// probes of their own folder.
#include "testsupport/buildfiles.h"
#include "hostfixture.h"

#include <com/dispatch.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class Quolan06PagesHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        const QString build = QFileInfo(testsupport::builtLibrary(u"Quolan06.so")).absolutePath();
        ASSERT_TRUE(sys::layOutProgramFolder(build).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Quolan06", "Marnix06", "Dravik36", "Pirel35", "Graven",
                                                           "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                           "Chimet", "Corvex2006", "Ruddick", "Gastrow",
                                                           "ReportPrinter"}),
                  "");
    }
    Quolan06PagesHost()
    {
        QDir(probeFolder()).removeRecursively();
        QDir().mkpath(probeFolder());
    }

    static QString probeFolder(const char* library = "Quolan06")
    {
        return sys::hostPath(sys::moduleFolder(QString::fromLatin1(library)) + QStringLiteral("\\prb"));
    }

    // From the host's list to the probe step: F8 on the object page, the
    // inspection data and the instrument's panel.
    forms::Form* toProbeStep(sorvikhost::HostShell& shell, const char* library = "Quolan06")
    {
        EXPECT_TRUE(shell.start(QString::fromLatin1(library)));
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

// Each module lists the probes of its own folder only: a probe of 13 records
// (another module's kind) beside one module is not offered by the other, and
// laying the program folder out again keeps the operator's files.
TEST_F(Quolan06PagesHost, EachModuleListsTheProbesOfItsOwnFolder)
{
    QDir(probeFolder("Marnix06")).removeRecursively();
    QDir().mkpath(probeFolder("Marnix06"));
    auto store = [](const QString& file, int records) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(16 * records, '\0'));
    };
    store(probeFolder() + QStringLiteral("/Own16.pr1"), 16);
    store(probeFolder("Marnix06") + QStringLiteral("/Other13.pr1"), 13);
    store(probeFolder("Marnix06") + QStringLiteral("/Pipe16.pr1"), 16);
    const QString build = QFileInfo(testsupport::builtLibrary(u"Quolan06.so")).absolutePath();
    ASSERT_TRUE(sys::layOutProgramFolder(build).isEmpty());

    sorvikhost::HostShell shell;
    forms::Form* probe = toProbeStep(shell);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(listed(*probe), QStringList{QStringLiteral("OWN16")});
    leave(shell, *probe);

    // The first one listed is chosen: beside the other module it is not one
    // of the template's probes.
    harness.boxes().answer(forms::vbOK);
    probe = toProbeStep(shell, "Marnix06");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(listed(*probe), (QStringList{QStringLiteral("OTHER13"), QStringLiteral("PIPE16")}));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, QStringLiteral("The Probe File is missing or corrupted!"));
    leave(shell, *probe);
    EXPECT_TRUE(QFileInfo::exists(probeFolder() + QStringLiteral("/Own16.pr1")));
}

} // namespace
