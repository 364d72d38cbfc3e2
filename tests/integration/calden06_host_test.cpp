// The expert module started from the host shell as the operator starts it,
// on the simulated boards: the object page, F8 on (each step after its page's
// timer) through the inspection data and the instrument's large panel, the
// panel's special key on to the probe page, and F4 ending the module.
#include "testsupport/buildfiles.h"
#include "hostfixture.h"

#include <system/setup.h>

#include <QDir>
#include <QFileInfo>

namespace {

class Calden06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_EQ(testsupport::registerLibraries(QFileInfo(testsupport::builtLibrary(u"Calden06.so")).absolutePath(),
                                                 {"Calden06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                  "Kestle35", "Brantle06", "Hollin", "Chimet"}),
                  "");
    }
    static void grab(forms::Form& form, const char* name)
    {
        const QImage picture = forms::test::grab(form);
        EXPECT_NE(picture.pixelColor(3, 3), picture.pixelColor(picture.width() / 2, picture.height() - 20))
            << name << " is drawn";
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(Calden06Host, FromTheObjectPageToTheProbePageAndOut)
{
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

    fkey(*probe, 4);
    forms::test::advance(100);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the host's list returns";
}

} // namespace
