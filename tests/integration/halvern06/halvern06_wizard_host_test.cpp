// The transverse-scan wizard as the host shell starts it, through
// registration only, on the simulated boards: the object and inspection data
// pages, the instrument's large panel, the probe page and the set-up page,
// whose Next refuses a skip that cannot be reached and lets the next one on to
// the coupling monitor; Exit there ends the module. From the coupling monitor
// on: the weld fixed on the location monitor with the simulated probe, the
// probe's width measured, the swivel monitor, and the values they leave; the
// on-line imaging window records the probe moved across the weld and saves
// the scan into the results folder. The module is listed with its icon; the
// saved file is refused by the other modules' Readers and opened by its own,
// whose whole report and a view page reach the "PDF" printer; its Reader
// refuses the other modules' files.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <vb/numtext.h>
#include <forms/msgbox.h>
#include <print/printers.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <cstdlib>

namespace {

class Halvern06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Registered from the program folder as laid out, so that the probe
        // page's files stay in this data root and not beside the build.
        installAsTheRunScriptDoes(u"Halvern06.so", {"Halvern06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                    "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006",
                                                    "Ommel", "Gastrow", "ReportPrinter", "Marnix06"});
    }
    Halvern06WizardHost()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Halvern");
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir(print::outputFolder()).removeRecursively();
    }
    ~Halvern06WizardHost() override
    {
        unloadForms();
        QDir(print::outputFolder()).removeRecursively();
    }
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\");

    // The click, and the deferral timer's tick the page acts on.
    static void press(forms::Form& page, const char* button)
    {
        ASSERT_NO_FATAL_FAILURE(HostFixture::press(page, button));
        settle(60);
    }
};

TEST_F(Halvern06WizardHost, TheModuleIsListedWithItsIcon)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* entry = listed(shell, u"Halvern06");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->readerProgId, QStringLiteral("Halvern06.Reader"));
    EXPECT_EQ(entry->title, QStringLiteral("Halvern"));
    EXPECT_EQ(entry->description, QStringLiteral("Sorvik Inspection of Halvern"));
    EXPECT_FALSE(entry->icon.isNull());
    expectStartButtonShown(shell, QStringLiteral("Halvern06"), "halvern06-host-list.png");
}

TEST_F(Halvern06WizardHost, FromTheObjectPageThroughTheSetUpCheckToTheCouplingMonitor)
{
    // One leg of a 20 mm weld with a 45 degree probe of X-value 13 does not
    // reach 10 mm beyond the probe; two legs do.
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "20"}, {u"WeldWidth", "10"}, {u"SkipNo", "1"},      {u"ScanIndex", "3"},
        {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "HV-45"}, {u"ProbeDelay", "2"},
        {u"RespectAngle", "0"}};
    storeValues(u"Software\\Sorvik2006\\Halvern", params);
    makeProbeFolder(QStringLiteral("Halvern06"));

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Halvern06")));
    settle();
    forms::Form* page = walkToSetup();
    ASSERT_NE(page, nullptr) << "the set-up page";
    EXPECT_TRUE(harness.boxes().shown().empty()) << "the microphones fit";

    harness.boxes().answer(forms::vbOK);
    fkey(*page, 8);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_TRUE(harness.boxes().shown().back().prompt.startsWith(u"The selected skip cannot be reached"));
    ASSERT_EQ(shown(QStringLiteral("Inspection Setup")), page) << "one leg: the page stays";

    // The skip's box takes the Up arrow: two legs.
    forms::Control* skips = page->controlNamed(QStringLiteral("pctSkipVal"));
    ASSERT_NE(skips, nullptr);
    skips->SetFocus();
    key(*page, forms::vbKeyUp);
    fkey(*page, 8);
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "the coupling step";

    const int endedBefore = vb::CLng(com::invoke(com::qobjectOf(shell.notifier()), u"EndedCount", com::CallKind::Get));
    fkey(*page, 4);
    settle(20);
    EXPECT_FALSE(shell.module()) << "Exit ended the module";
    EXPECT_EQ(vb::CLng(com::invoke(com::qobjectOf(shell.notifier()), u"EndedCount", com::CallKind::Get)),
              endedBefore + 1)
        << "ModuleEnded once";
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Halvern06"),
              std::optional<QString>(QStringLiteral("0")));
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Halvern").readString(u"SkipNo").value_or(""),
              QStringLiteral("2"))
        << "the set-up page's values are saved at the end";
}

TEST_F(Halvern06WizardHost, TheMonitorsFixTheWeldAndMeasureTheProbe)
{
    onThePositionFreeBlock();
    // A 10 mm weld in a 20 mm wall, two legs of a 45 degree probe with an
    // X-value of 13 mm.
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "20"}, {u"WeldWidth", "10"}, {u"SkipNo", "2"},      {u"ScanIndex", "3"},
        {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "HV-45"}, {u"ProbeDelay", "2"},
        {u"RespectAngle", "0"}, {u"SviwCheck", "0"}};
    storeValues(u"Software\\Sorvik2006\\Halvern", params);
    makeProbeFolder(QStringLiteral("Halvern06"));
    const hosttest::HostProbe probe;
    ASSERT_TRUE(probe);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Halvern06")));
    settle();
    forms::Form* page = walkToSetup();
    ASSERT_NE(page, nullptr) << "the set-up page";
    fkey(*page, 8);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ActiveControl()->Name(), QStringLiteral("CmdButton2"));

    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "the location step";
    EXPECT_FALSE(page->controlNamed(QStringLiteral("CmdButton2"))->Enabled());
    EXPECT_EQ(probe.module(), QStringLiteral("Halvern06")) << "the probe held as this module holds it";
    press(*page, "btnNew");
    press(*page, "CmdConfirm");
    // The weld where the probe window draws its middle, 10 mm wide: its edges
    // X1 and X2 taken with the probe's front (13 mm ahead) against them.
    const float c = probe.weldMiddle();
    probe.moveTo(c - 28, 100);
    press(*page, "btnSetZero");
    probe.moveTo(c - 5 - 13, 100);
    press(*page, "btnSetX1");
    probe.moveTo(c + 5 + 13, 100);
    press(*page, "btnSetX2");
    EXPECT_TRUE(harness.boxes().shown().empty()) << "a weld 10 mm wide";
    ASSERT_TRUE(page->controlNamed(QStringLiteral("CmdButton2"))->Enabled());
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Width"));
    ASSERT_NE(page, nullptr) << "the probe-width step";
    press(*page, "Command4");
    probe.moveTo(c - 5 - 7, 110);
    press(*page, "Command1");
    probe.moveTo(c + 5 + 11, 110);
    press(*page, "Command2");
    EXPECT_TRUE(harness.boxes().shown().empty());
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "the swivel step";
    // The probe standing straight reads 0 on both sides of the weld.
    hosttest::expectSwivelWalk(*page, probe, 15, {c - 40, c + 40});
    fkey(*page, 8);
    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the imaging window";
    forms::Control* ommel = imaging->controlNamed(QStringLiteral("Ommel1"));
    ASSERT_NE(ommel, nullptr);

    // Across the weld (X1 c - 5, X2 c + 5), 10 mm along it from the zero line.
    const auto callLog = [ommel] {
        return vb::CStr(com::invoke(ommel, u"CallLog", com::CallKind::Get)).split(u'\n');
    };
    hosttest::walkUntil(
        [&] {
            for (float x : {c - 28, c - 13, c, c + 12, c + 27})
                probe.moveTo(x, 110);
        },
        [&] { return !callLog().filter(QStringLiteral("GetScanPoint")).isEmpty(); });
    const QStringList calls = callLog();
    EXPECT_GE(calls.filter(QStringLiteral("DrawIndication")).size(), 5);
    EXPECT_FALSE(calls.filter(QStringLiteral("DrawIndication 10 28 ")).isEmpty()) << "X 40: 28 before the centre";
    EXPECT_FALSE(calls.filter(QStringLiteral("DrawIndication 10 -27 ")).isEmpty()) << "X 95";
    EXPECT_FALSE(calls.filter(QStringLiteral("GetScanPoint")).isEmpty()) << "the block's echo in the gate";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*imaging, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("halvern06-inspform.png")));

    // F12: the save dialog proposes HV000001.t06 in the results folder; OK writes it.
    saveAsOffered(*imaging, QStringLiteral("HV000001.t06"));
    EXPECT_TRUE(QFileInfo::exists(sys::hostPath(kFolder + QStringLiteral("HV000001.t06"))));
    settle(20);
    const QLabel* savedLine = qobject_cast<const QLabel*>(forms::ShownNotice());
    ASSERT_NE(savedLine, nullptr) << "the line says where the scan went";
    EXPECT_TRUE(savedLine->text().contains(QStringLiteral("HV000001.t06")));

    harness.boxes().answer(forms::vbYes); // the echoes recorded since the save go
    press(*imaging, "cmdExit");
    settle(20);
    EXPECT_FALSE(shell.module());
    EXPECT_EQ(forms::ShownNotice(), nullptr) << "the saved line went with the window that saved";
    const reg::Key saved = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Halvern");
    EXPECT_EQ(saved.readString(u"ProbeWidth").value_or(""), QStringLiteral("18"));
    EXPECT_EQ(saved.readString(u"SviwCheck").value_or(""), QStringLiteral("1"));

    // The other modules' Readers refuse the file without a window or a box.
    const size_t boxes = harness.boxes().shown().size();
    const QStringList files = QDir(sys::hostPath(kFolder)).entryList(QDir::Files);
    EXPECT_FALSE(readerLoads("Quolan06.Reader", kFolder + QStringLiteral("HV000001.t06")));
    EXPECT_FALSE(readerLoads("Marnix06.Reader", kFolder + QStringLiteral("HV000001.t06")));
    EXPECT_EQ(visibleForms(&shell.window()), 0) << "no window";
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    EXPECT_EQ(QDir(sys::hostPath(kFolder)).entryList(QDir::Files), files) << "no file made";

    // The host offers the saved scan to its Readers: the module's opens it in
    // its post-processing window, the scan drawn by Ommel.
    ASSERT_TRUE(shell.open(kFolder + QStringLiteral("HV000001.t06")));
    settle();
    forms::Form* window = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("mnuPrintWhole")))
            window = f;
    ASSERT_NE(window, nullptr);
    auto* bar = qobject_cast<forms::StatusBar*>(window->controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("HV000001.t06"));
    forms::Control* viewer = window->controlNamed(QStringLiteral("Ommel1"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(vb::CInt(com::invoke(viewer, u"WorkMode", com::CallKind::Get)), 1);
    EXPECT_FALSE(vb::CStr(com::invoke(viewer, u"CallLog", com::CallKind::Get))
                     .split(u'\n')
                     .filter(QStringLiteral("LoadImageData"))
                     .isEmpty());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("halvern06-ppform.png")));

    // The whole report on the "PDF" printer: three pages on A4; then the view page.
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuPrintWhole")))->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(testsupport::pdfFiles().size(), 1) << "the whole report";
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 3);
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        QFile::copy(print::outputFolder() + u'/' + testsupport::pdfFiles().front(),
                    QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("halvern06-whole-report.pdf")));
    viewer->SetFocus();
    forms::test::pressKey(*window, 'P', 2 /* Ctrl */);
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::pdfFiles().size(), 2) << "the view page";
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuExit")))->click();
    settle(20);
}

TEST_F(Halvern06WizardHost, TheReaderRefusesTheOtherModulesFiles)
{
    sorvikhost::HostShell shell;
    vb::Array<float> pr(0, 50);
    for (const char* module : {"Quolan06", "Marnix06"}) {
        const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\%1.t06").arg(QLatin1String(module));
        ASSERT_TRUE(shell.start(QString::fromLatin1(module))) << module;
        settle();
        const vb::Variant args[] = {file, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4),
                                    vb::Array<uint8_t>(), int32_t(0), pr};
        com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
        forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."));
        ASSERT_NE(first, nullptr) << module;
        fkey(*first, 4);
        settle(20);
        ASSERT_FALSE(shell.module()) << module << " ended";
        ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file))) << module;

        const size_t boxes = harness.boxes().shown().size();
        EXPECT_FALSE(readerLoads("Halvern06.Reader", file)) << module;
        EXPECT_EQ(visibleForms(&shell.window()), 0) << module << ": no window";
        EXPECT_EQ(harness.boxes().shown().size(), boxes) << module << ": no box";
    }
    EXPECT_TRUE(QDir(sys::hostPath(kFolder)).entryList(QDir::Files).isEmpty()) << "no file made";
}

} // namespace
