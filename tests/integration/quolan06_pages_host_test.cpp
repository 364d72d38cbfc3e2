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

#include <ports/specimen.h>
#include <registry/key.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <vector>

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

// The angle set on the probe step reaches the simulated boards as the page
// hands it to the module: the next shot at a pose 42.9 mm from the default
// specimen's hole (X 110, from L 140 over 20 mm, 10 to 13 mm deep), the beam
// turned back along X, meets the hole at 11.5 mm under a 75 degree beam
// (42.9 = 11.5 tan 75), 2 hypot(42.9, 11.5) / 3.255 = 27.3 us of sound path
// after the probe's delay; under the 45 degree beam before, the axis passes
// it far below, and nothing answers there.
TEST_F(Quolan06PagesHost, TheAngleSetOnTheProbeStepReachesTheNextShot)
{
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Quolan");
    ports::TestBlock& block = bus.backend<ports::Simulation>().testBlock();
    block.setSpecimen(std::make_shared<const ports::Specimen>(*ports::Specimen::parse(ports::Specimen::defaultText())));
    const double hit = 2 * std::hypot(42.9, 11.5) / 3.255;
    // The strongest answer within 1 us of the hit, in converter counts.
    const auto answerAtTheHit = [&] {
        block.setPose({110 + 42.9, 150, 180});
        ports::ShotConditions c;
        c.receiver = ports::TestBlock::nominalSettings();
        std::vector<uint16_t> shot(4000);
        block.fillShot(shot, c);
        const double delay = block.parameters().probeDelayUs;
        int strongest = 0;
        for (int n = int((delay + hit - 1) * 80); n <= int((delay + hit + 1) * 80); ++n)
            strongest = std::max(strongest, std::abs(int(shot[size_t(n)]) - 511));
        return strongest;
    };

    sorvikhost::HostShell shell;
    forms::Form* probe = toProbeStep(shell);
    ASSERT_NE(probe, nullptr);
    EXPECT_LT(answerAtTheHit(), 20) << "the stored 45 degrees: nothing there";
    // Up on the angle's value as far as it goes: 75.
    probe->controlNamed(QStringLiteral("Picture1"))->SetFocus();
    for (int i = 0; i < 10; ++i)
        key(*probe, forms::vbKeyUp);
    const vb::Variant name[] = {QStringLiteral("Steep")};
    com::invoke(probe->controlNamed(QStringLiteral("EditBox1")), u"Text", com::CallKind::Let, name);
    fkey(*probe, 8);
    forms::Form* setup = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_GT(answerAtTheHit(), 60) << "the hole answers the 75 degree beam";
    leave(shell, *setup);
    EXPECT_LT(answerAtTheHit(), 20) << "the module gone, its probe is gone with it";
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
