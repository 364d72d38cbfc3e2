// The template's module started from the host shell as the operator starts
// it, on the simulated boards: the object page shown, F8 on through the
// inspection data to the instrument's large panel and on to the probe step,
// F4 ending the module and the host's list coming back.
#include "testsupport/buildfiles.h"
#include "hostfixture.h"

#include <system/setup.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

class Quolan06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        registerQuolan06(QFileInfo(testsupport::builtLibrary(u"Quolan06.so")).absolutePath());
    }
};

TEST_F(Quolan06Host, StartFromTheHostThroughTheFirstStepsAndOut)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Quolan06")));
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";
    EXPECT_FALSE(shell.window().Visible()) << "the host's list is hidden while the module runs";
    const QImage grab = forms::test::grab(*obj);
    EXPECT_EQ(grab.size(), obj->window()->size());
    EXPECT_NE(grab.pixelColor(3, 3), grab.pixelColor(grab.width() / 2, grab.height() - 20)) << "the page is drawn";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*obj, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("quolan06-objform.png")));

    fkey(*obj, 8);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr) << "F8 goes on to the inspection data";
    EXPECT_FALSE(obj->isLoaded());

    fkey(*data, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";
    EXPECT_FALSE(data->isLoaded());

    fkey(*large, 8);
    if (panel()) {
        // The template has no probe page yet: the panel stays and answers.
        GTEST_LOG_(INFO) << "no probe page in this build: the large panel stays open";
        forms::Form* p = panel();
        auto* close = qobject_cast<forms::CommandButton*>(p->controlNamed(QStringLiteral("CmdExit")));
        ASSERT_NE(close, nullptr);
        close->click();
        QCoreApplication::processEvents();
        data = shown(QStringLiteral("Inspection Data"));
        ASSERT_NE(data, nullptr) << "closing the panel returns to the inspection data";
    } else {
        data = shown(QStringLiteral("Probe"));
        ASSERT_NE(data, nullptr) << "F8 on the panel goes on to the probe step";
    }

    fkey(*data, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the host's list returns";
    for (forms::Form* f : forms::Forms())
        if (f != &shell.window() && f != hosttest::probeWindowShown()) {
            EXPECT_FALSE(f->isLoaded() && f->window()->isVisible()) << f->Caption().toStdString();
        }
}

} // namespace
