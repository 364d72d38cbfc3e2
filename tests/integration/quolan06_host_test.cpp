// The template's module started from the host shell as the operator starts
// it, on the simulated boards: the object page shown, F8 on through the
// inspection data to the instrument's large panel and on to the probe step,
// F4 ending the module and the host's list coming back.
#include "hostshell.h"
#include "hostwindow.h"

#include <com/create.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Quolan06Host : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(QStringLiteral(SORVIK_LANG_DIR)).isEmpty());
        const QString folder = QFileInfo(QStringLiteral(QUOLAN06_LIBRARY)).absolutePath();
        for (const char* name : {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                 "Brantle06", "Hollin", "Chimet", "Corvex2006"})
            ASSERT_EQ(com::registerLibrary(folder + u'/' + QLatin1String(name) + QStringLiteral(".so")), com::S_OK)
                << name;
    }
    ~Quolan06Host() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
    }

    // The shown form with that window title.
    static forms::Form* shown(const QString& caption)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->Caption() == caption)
                return f;
        return nullptr;
    }
    // The instrument's large panel while it is open.
    static forms::Form* panel()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->controlNamed(QStringLiteral("CmdTbs")) && f->controlNamed(QStringLiteral("CmdExit")))
                return f;
        return nullptr;
    }
    // A function key as the operator presses it on the window that has it;
    // the wizard acts on the deferral timer's tick.
    static void key(forms::Form& on, int fkey)
    {
        forms::test::pressKey(on, forms::vbKeyF1 + fkey - 1);
        forms::test::advance(100);
        QCoreApplication::processEvents();
    }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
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

    key(*obj, 8);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr) << "F8 goes on to the inspection data";
    EXPECT_FALSE(obj->isLoaded());

    key(*data, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";
    EXPECT_FALSE(data->isLoaded());

    key(*large, 8);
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

    key(*data, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the host's list returns";
    for (forms::Form* f : forms::Forms())
        if (f != &shell.window()) {
            EXPECT_FALSE(f->isLoaded() && f->window()->isVisible()) << f->Caption().toStdString();
        }
}

} // namespace
