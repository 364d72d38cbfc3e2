// The expert module started from the host shell as the operator starts it,
// on the simulated boards: the object page, F8 on (each step after its page's
// timer) through the inspection data and the instrument's large panel, the
// panel's special key on to the probe page, on through the set-up page, the
// three monitors and the pre-set-up page, and F4 ending the module.
#include "testsupport/buildfiles.h"
#include "hostfixture.h"
#include "testsupport/libraries.h"

#include <registry/key.h>
#include <system/setup.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

class Calden06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        // Installed as the run script installs them, so that what the module
        // writes beside itself (its probes) stays in the data root.
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Calden06.so")).absolutePath())
                        .isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Calden06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                           "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                           "Corvex2006"}),
                  "");
    }
    static void grab(forms::Form& form, const char* name)
    {
        const QImage picture = forms::test::grab(form);
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << name << " is drawn";
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(Calden06Host, FromTheObjectPageThroughTheWizardToThePreSetupAndOut)
{
    // A probe name, so that the probe page's Next can save the probe.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Expert").writeString(u"ProbeName",
                                                                                           QStringLiteral("MWB45"));
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Calden06")));
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";
    grab(*obj, "calden06-objform.png");

    fkey(*obj, 8);
    forms::test::advance(100);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr) << "F8 goes on to the inspection data";
    fkey(*data, 8);
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";

    fkey(*large, 8);
    forms::Form* probe = shown(QStringLiteral("Probe"));
    ASSERT_NE(probe, nullptr) << "the panel's special key goes on to the probe page";
    EXPECT_EQ(panel(), nullptr);
    grab(*probe, "calden06-probeform.png");

    forms::Form* page = probe;
    for (const char* caption : {"Inspection Setup", "Coupling Monitor", "Probe Location Monitor",
                                "Probe Sviweling Monitor", "Raw Data B-Scan Pre-Setup"}) {
        SCOPED_TRACE(caption);
        fkey(*page, 8);
        forms::test::advance(100);
        QCoreApplication::processEvents();
        page = shown(QString::fromLatin1(caption));
        ASSERT_NE(page, nullptr) << "F8 goes on";
    }
    grab(*page, "calden06-frmroot.png");
    fkey(*page, 8);
    forms::test::advance(100);
    EXPECT_EQ(shown(QStringLiteral("Raw Data B-Scan Pre-Setup")), page) << "no on-line window yet: the page stays";

    fkey(*page, 4);
    forms::test::advance(100);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the host's list returns";
}

} // namespace
