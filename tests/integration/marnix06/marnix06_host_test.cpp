// The long-weld module as the host shell reaches it, through registration
// only, on the simulated boards: it is listed beside the template's module;
// its wizard runs to the imaging window with the simulated probe fixing the
// weld and scanning both zones, and Save writes the scan; its Inspector
// writes a long-weld data file that the template's Reader
// refuses and the module's Reader opens in its post-processing window, whose
// whole report and a view page reach the "PDF" printer; the module's Reader
// refuses a file of the template's module without a trace; the module's end
// leaves its registry key and its Apps value.
#include "testsupport/buildfiles.h"
#include "testsupport/hostfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <print/printers.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>
#include <vb/array.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\");

class Marnix06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Registered from the program folder as laid out, so that the probe
        // page's files stay in this data root and not beside the build.
        installAsTheRunScriptDoes(u"Marnix06.so", {"Marnix06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                   "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006",
                                                   "Ruddick", "Gastrow", "ReportPrinter"});
    }
    Marnix06Host()
    {
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir(print::outputFolder()).removeRecursively();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Marnix");
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
    }
    ~Marnix06Host() override
    {
        unloadForms();
        QDir(print::outputFolder()).removeRecursively();
    }

    // The post-processing window while it is shown.
    static forms::Form* postProcessing()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("Fenwright1"))
                && f->controlNamed(QStringLiteral("mnuPrintWhole")))
                return f;
        return nullptr;
    }
    // Starts the module from the host, has its Inspector write a data file
    // (small blocks, 51 pulser-receiver values) and ends the module: F4 on
    // its first page when its wizard opened, else CloseModule as the wizard
    // would call it.
    static void writeThroughModule(sorvikhost::HostShell& shell, const QString& module, const QString& file)
    {
        ASSERT_TRUE(shell.start(module)) << module.toStdString();
        settle();
        ASSERT_TRUE(shell.module());
        vb::Array<float> pr(0, 50);
        pr(35) = 31;
        const vb::Variant args[] = {file,
                                    vb::Array<uint8_t>::fromVector({1, 2, 3, 4}),
                                    int32_t(4),
                                    vb::Array<uint8_t>::fromVector({9, 8}),
                                    int32_t(2),
                                    pr};
        com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
        if (forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."))) {
            forms::test::pressKey(*first, forms::vbKeyF1 + 3);
            settle();
            forms::test::advance(20);
        } else {
            com::invoke(shell.module().get(), u"CloseModule", com::CallKind::Method);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module()) << "the module ended";
    }
};

TEST_F(Marnix06Host, TheModuleIsListedBesideTheTemplate)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* marnix = listed(shell, u"Marnix06");
    ASSERT_NE(marnix, nullptr);
    EXPECT_EQ(marnix->readerProgId, QStringLiteral("Marnix06.Reader"));
    EXPECT_EQ(marnix->title, QStringLiteral("Marnix"));
    EXPECT_FALSE(marnix->icon.isNull());

    // The host's list as the operator sees it: a row with its Start button.
    expectStartButtonShown(shell, QStringLiteral("Marnix06"));
    const QImage grab = forms::test::grab(shell.window());
    EXPECT_EQ(grab.size(), shell.window().window()->size());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(shell.window(), QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("marnix06-host-list.png")));
}

TEST_F(Marnix06Host, TheWizardFixesTheWeldScansBothZonesAndSavesTheScan)
{
    // The pipe of the module's own tests: R 200 mm, a 60 degree probe with a
    // 13 mm X-value, four legs through a 10 mm wall of a 20 mm weld.
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "10"}, {u"WeldWidth", "20"}, {u"WeldLength", "100"}, {u"PipeRadius", "200"},
        {u"ProbeAngle", "60"}, {u"ProbeXValue", "13"}, {u"SkipNo", "4"}, {u"ProbeName", "LW-60"},
        {u"ProbeDelay", "2"}, {u"ScanIndex", "1"}};
    storeValues(u"Software\\Sorvik2006\\Marnix", params);
    makeProbeFolder(QStringLiteral("Marnix06"));
    const hosttest::HostProbe probe;
    ASSERT_TRUE(probe);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Marnix06")));
    settle();
    forms::Form* page = walkToSetup();
    ASSERT_NE(page, nullptr) << "the scan set-up page";
    fkey(*page, 8);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr);
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);

    // New set-up, the microphones confirmed, the zero line and both weld edges.
    press(*page, "btnNew");
    press(*page, "btnConfirm");
    probe.moveTo(37, 100);
    press(*page, "btnSetZero");
    probe.moveTo(67, 100);
    press(*page, "btnSetX1");
    probe.moveTo(113, 100);
    press(*page, "btnSetX2");
    EXPECT_TRUE(harness.boxes().shown().empty()) << "the weld position is fixed";
    EXPECT_NEAR(probe.weldMiddle(), (67 + 113) / 2.0f, 5) << "about the weld middle the probe window draws";
    ASSERT_TRUE(page->controlNamed(QStringLiteral("CmdButton2"))->Enabled());
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr);
    // The template's way: 45 degrees taken off by the side, so standing
    // straight across the weld reads 0 on both sides of it.
    press(*page, "CmdButton1");
    hosttest::expectSwivelWalk(*page, probe, 15, {30, 150});
    fkey(*page, 8);
    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the imaging window";
    ASSERT_NE(imaging->controlNamed(QStringLiteral("IColScale1")), nullptr) << "the module's window, with its strip";

    // Both zones and the space between them, along the weld.
    for (float x : {30.0f, 50.0f, 90.0f, 130.0f, 150.0f})
        probe.moveTo(x, 120);
    const QStringList calls = vb::CStr(com::invoke(imaging->controlNamed(QStringLiteral("Fenwright1")), u"CallLog",
                                                   com::CallKind::Get))
                                  .split(u'\n');
    EXPECT_GE(calls.filter(QStringLiteral("DrawIndication")).size(), 5);
    // 20 mm along the weld from the zero line; 37 mm from the inner limit of zone 1 and of zone 2.
    EXPECT_FALSE(calls.filter(QStringLiteral("DrawIndication 20 37 ")).isEmpty()) << calls.join(u'\n').toStdString();
    EXPECT_FALSE(calls.filter(QStringLiteral("DrawIndication 20 -37 ")).isEmpty());

    // F12: the save dialog proposes MX000001.t06; OK writes it.
    saveAsOffered(*imaging, QStringLiteral("MX000001.t06"));
    QFile saved(sys::hostPath(kFolder + QStringLiteral("MX000001.t06")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(versionWords(saved.readAll()), std::make_pair(3, 3));

    // Exit by its button: after the save the focus is on the imaging control,
    // an ancestor of the widget that took F12, and the hot-key manager takes
    // the next F key for that press handed on (it compares event addresses).
    press(*imaging, "cmdExit");
    settle();
    settle();
    EXPECT_FALSE(shell.module()) << "Exit ends the module";
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Marnix06"),
              std::optional<QString>(QStringLiteral("0")));
}

TEST_F(Marnix06Host, ALongWeldFileOpensInTheModulesWindowAndPrintsToThePdfPrinter)
{
    const QString file = kFolder + QStringLiteral("MX000001.t06");
    sorvikhost::HostShell shell;
    writeThroughModule(shell, QStringLiteral("Marnix06"), file);
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
    EXPECT_EQ(versionWords(bytes), std::make_pair(3, 3)) << "layout version 3, the long-weld module";
    EXPECT_TRUE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Marnix").isOpen());
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Marnix06"),
              std::optional<QString>(QStringLiteral("0")));

    // The template's Reader does not take it.
    {
        auto quolan = com::createInstance<com::IUnknown>(QStringLiteral("Quolan06.Reader"));
        ASSERT_TRUE(quolan);
        vb::Variant name[] = {file};
        EXPECT_FALSE(bool(vb::CBool(com::invokeByRef(com::qobjectOf(quolan.get()), u"LoadFromFile", com::CallKind::Method, name))));
        EXPECT_EQ(postProcessing(), nullptr);
    }

    // The host offers it to its Readers: the module's opens its window.
    ASSERT_TRUE(shell.open(file));
    settle();
    forms::Form* window = postProcessing();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->controlNamed(QStringLiteral("StatusBar")), nullptr);
    EXPECT_FALSE(window->controlNamed(QStringLiteral("mnuRealShape"))->Visible());
    EXPECT_TRUE(harness.boxes().shown().empty());

    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuPrintWhole")))->click();
    ASSERT_EQ(testsupport::pdfFiles().size(), 1) << "the whole report";
    // The view page: the imaging control's print key.
    forms::Control* image = window->controlNamed(QStringLiteral("Fenwright1"));
    image->SetFocus();
    forms::test::pressKey(*window, 'P', 2 /* Ctrl */);
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::pdfFiles().size(), 2) << "the view page";
    EXPECT_TRUE(harness.boxes().shown().empty());

    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuExit")))->click();
    settle();
    EXPECT_EQ(postProcessing(), nullptr);
    EXPECT_FALSE(shell.module());
}

TEST_F(Marnix06Host, TheModulesReaderRefusesATemplateFileWithoutATrace)
{
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000077.t06");
    sorvikhost::HostShell shell;
    writeThroughModule(shell, QStringLiteral("Quolan06"), file);
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));
    const QStringList before = QDir(sys::hostPath(kFolder)).entryList(QDir::Files);

    auto marnix = com::createInstance<com::IUnknown>(QStringLiteral("Marnix06.Reader"));
    ASSERT_TRUE(marnix);
    const size_t boxes = harness.boxes().shown().size();
    vb::Variant name[] = {file};
    EXPECT_FALSE(bool(vb::CBool(com::invokeByRef(com::qobjectOf(marnix.get()), u"LoadFromFile", com::CallKind::Method, name))));
    EXPECT_EQ(visibleForms(&shell.window()), 0) << "no window";
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    EXPECT_EQ(QDir(sys::hostPath(kFolder)).entryList(QDir::Files), before) << "no file made";

    // A missing long-weld file is not made either.
    vb::Variant missing[] = {kFolder + QStringLiteral("MX009999.t06")};
    EXPECT_FALSE(bool(vb::CBool(com::invokeByRef(com::qobjectOf(marnix.get()), u"LoadFromFile", com::CallKind::Method, missing))));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(kFolder + QStringLiteral("MX009999.t06"))));
}

} // namespace
