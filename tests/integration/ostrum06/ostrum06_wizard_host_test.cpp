// The combined flat wizard as the host shell starts it, through registration
// only, on the simulated boards: each method's road from the object page
// through the instrument's panel, the probe page and the set-up page (no
// curvature column) to the location monitor; Exit ends the module; on each
// road the on-line map window records the probe moved over the block and F12
// saves the scan into the module's results folder; the other modules' Readers
// refuse the scans and this module's Reader refuses theirs; the module's key
// after exit; a scan of each method reopened in the module's window of that
// method, its Whole Report on the PDF printer.
#include "testsupport/buildfiles.h"
#include "testsupport/filelimit.h"
#include "testsupport/hostfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>
#include <outside/host/shell/hostwindow.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <QtEndian>

namespace {

class Ostrum06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Ostrum06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Ostrum06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006", "Lornet", "Tarrant", "Selvane", "Vendal06",
                                                          "Quolan06", "Gastrow", "ReportPrinter"}),
                  "");
    }
    Ostrum06WizardHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey); }

    static constexpr const char16_t* kKey = u"Software\\Sorvik2006\\Ostrum";

    static bool visible(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        return c && c->Visible();
    }
    // The one scan in the results folder opened by the host shell: the shown window holding that map control.
    forms::Form* openSaved(sorvikhost::HostShell& shell, const char* map)
    {
        const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum\\");
        const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
        EXPECT_EQ(files.size(), 1);
        if (files.size() != 1 || !shell.open(folder + files[0]))
            return nullptr;
        forms::test::advance(100);
        QCoreApplication::processEvents();
        forms::Form* window = nullptr;
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QString::fromLatin1(map))
                && f->controlNamed(QStringLiteral("mnuIP")))
                window = f;
        return window;
    }
    // File, Exit closes the window.
    void exit(forms::Form& window)
    {
        static_cast<forms::Menu*>(window.controlNamed(QStringLiteral("mnuExit")))->click();
        forms::test::advance(100);
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.isLoaded()) << "Exit closes the window";
    }
    forms::Form* recordAndSave(const char* method, bool fullDiskFirst);
    // Digitizer values stored under the module's key before the start.
    static void storeDigitizer(std::initializer_list<std::pair<const char16_t*, const char*>> values)
    {
        reg::Key gate = reg::Key::create(reg::HKEY_LOCAL_MACHINE,
                                         QString::fromUtf16(kKey) + QStringLiteral("\\Korin3-5\\Digital"));
        for (const auto& [name, value] : values)
            gate.writeString(name, QString::fromLatin1(value));
    }
    // The module started by the shell, F8 on the object and the inspection data pages: the instrument's large panel.
    forms::Form* toPanel(sorvikhost::HostShell& shell)
    {
        EXPECT_TRUE(shell.start(QStringLiteral("Ostrum06")));
        forms::test::advance(100);
        QCoreApplication::processEvents();
        for (const char* caption : {"Describe the Object Under Test...", "Inspection Data"}) {
            forms::Form* page = shown(QString::fromLatin1(caption));
            EXPECT_NE(page, nullptr) << caption;
            if (!page)
                return nullptr;
            fkey(*page, 8);
        }
        return panel();
    }
    // File, Print, Whole Report on the PDF printer: the pages of the one document written, without a box.
    int printWholeReport(forms::Form& window)
    {
        const size_t boxes = harness.boxes().shown().size();
        const QStringList before = testsupport::pdfFiles();
        static_cast<forms::Menu*>(window.controlNamed(QStringLiteral("mnuPrintWhole")))->click();
        QStringList added = testsupport::pdfFiles();
        for (const QString& f : before)
            added.removeOne(f);
        EXPECT_TRUE(window.Enabled());
        EXPECT_EQ(harness.boxes().shown().size(), boxes) << "printed without a box";
        EXPECT_EQ(added.size(), 1);
        QFile pdf(print::outputFolder() + u'/' + added.value(0));
        return added.size() == 1 && pdf.open(QIODevice::ReadOnly) ? testsupport::pdfPages(pdf.readAll()) : 0;
    }

    // The method stored before the start; the road to the location monitor and
    // Exit there, or on to the on-line window, a recording saved and Exit.
    void walk(const char* method, bool record = false, bool fullDiskFirst = false)
    {
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, kKey);
        stored.writeString(u"InspMethod", QString::fromLatin1(method));
        stored.writeString(u"ProbeName", QStringLiteral("FL-1"));
        if (record) // the gate (still off) over the block's back wall
            storeDigitizer({{u"aStart", "5"}, {u"aWidth", "10"}, {u"Display", "0"}, {u"Angle", "0"}});

        sorvikhost::HostShell shell;
        forms::Form* large = toPanel(shell);
        ASSERT_NE(large, nullptr) << "the instrument's large panel";
        // Gate A is off: the panel stays with the warning.
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        EXPECT_EQ(panel(), large);
        // Gate A's page (F7 three times), its switch row (F2), on.
        for (int i = 0; i < 3; ++i)
            fkey(*large, 7);
        fkey(*large, 2);
        key(*large, forms::vbKeyUp);
        fkey(*large, 8);
        forms::Form* page = shown(QStringLiteral("Probe"));
        ASSERT_NE(page, nullptr) << "the probe page";
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Setup"));
        ASSERT_NE(page, nullptr) << "the set-up page";
        forms::test::advance(300); // the method's set-up
        EXPECT_FALSE(visible(*page, "Picture3")) << "no curvature";
        EXPECT_EQ(visible(*page, "pctSkipVal"), method == QLatin1String("1"));
        fkey(*page, 8);
        if (method == QLatin1String("1")) {
            page = shown(QStringLiteral("Coupling Monitor"));
            ASSERT_NE(page, nullptr) << "the coupling step";
            fkey(*page, 8);
        }
        page = shown(QStringLiteral("Probe Location Monitor"));
        ASSERT_NE(page, nullptr) << "the location step";
        if (record) {
            fkey(*page, 8);
            page = recordAndSave(method, fullDiskFirst);
            ASSERT_NE(page, nullptr);
        }
        fkey(*page, 4);
        forms::test::advance(20);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module()) << "Exit ended the module";
        EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"InspMethod").value_or(""),
                  QString::fromLatin1(method));
    }
};

// The probe moved over the block, F12 and the dialog's OK: one .t06 whose
// head unmasks to layout 3 and AppID 8, the map control's data appended
// after the word that holds its own offset. Answers the on-line window.
forms::Form* Ostrum06WizardHost::recordAndSave(const char* method, bool fullDiskFirst)
{
    const bool pulseEcho = method == QLatin1String("1");
    forms::Form* online = shown(pulseEcho ? QStringLiteral("Sorvik 2006 On-Line Imaging")
                                          : QStringLiteral("Sorvik On-Line Imaging"));
    EXPECT_NE(online, nullptr) << "the on-line map window";
    if (!online)
        return nullptr;
    QObject* map = online->controlNamed(pulseEcho ? QStringLiteral("Ostrum1") : QStringLiteral("Selvane1"));
    EXPECT_NE(map, nullptr);
    if (!map)
        return nullptr;
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    hosttest::walkOverTheBlock(probe.get(), map);
    EXPECT_GT(vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)), 0) << "the map was built";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*online, QDir(QString::fromLocal8Bit(dir))
                                           .filePath(QStringLiteral("ostrum06-online-%1.png").arg(method)));

    const QString folder = sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (fullDiskFirst && pulseEcho) {
        // A save over an older scan onto a full disk: the warning, the old file, recording goes on.
        const QString old = folder + QStringLiteral("/PE000007.t06");
        EXPECT_TRUE(testsupport::writeHostFile(old, "the old scan"));
        std::optional<testsupport::SmallFileLimit> full;
        harness.whenModal([&](forms::Form& dialog) {
            qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(QStringLiteral("PE000007.t06"));
            forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
            full.emplace();
        });
        const size_t before = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbYes); // replace it
        harness.boxes().answer(forms::vbOK);  // the warning
        fkey(*online, 12);
        full.reset();
        EXPECT_EQ(harness.boxes().shown().size(), before + 2);
        if (harness.boxes().shown().size() == before + 2) {
            EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
        }
        EXPECT_EQ(testsupport::readHostFile(old), QByteArray("the old scan"));
        const int32_t ticks = vb::CLng(com::invoke(map, u"TickCount", com::CallKind::Get));
        forms::test::advance(200);
        QCoreApplication::processEvents();
        EXPECT_GT(vb::CLng(com::invoke(map, u"TickCount", com::CallKind::Get)), ticks) << "recording goes on";
        QFile::remove(old);
    }
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
    fkey(*online, 12);
    EXPECT_EQ(harness.modalPending(), 0u);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.t06")}, QDir::Files);
    EXPECT_EQ(files.size(), 1) << "one scan saved";
    if (files.size() != 1)
        return online;
    const QByteArray bytes = testsupport::readHostFile(folder + u'/' + files[0]);
    EXPECT_GT(bytes.size(), 428);
    if (bytes.size() <= 428)
        return online;
    const int32_t length = qFromLittleEndian<int32_t>(bytes.constData() + 4);
    const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(bytes.constData() + 16) ^ length);
    EXPECT_EQ(int(words & 0xFFFF), 3);
    EXPECT_EQ(int(words >> 16), 8);
    const qsizetype block = bytes.lastIndexOf(pulseEcho ? "TRN1" : "SLV1");
    EXPECT_GT(block, 4);
    if (block > 4) {
        EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + block - 4), int32_t(block - 4));
    }
    return online;
}

TEST_F(Ostrum06WizardHost, PulseEchoGoesThroughTheCouplingMonitor)
{
    walk("1");
}

TEST_F(Ostrum06WizardHost, AttenuationGoesStraightToTheLocationMonitor)
{
    walk("2");
}

TEST_F(Ostrum06WizardHost, ThePanelRefusesToGoOnInFftModeAndWithAnAngle)
{
    struct Case {
        const char* display;
        const char* angle;
        const char* told;
    };
    for (const Case& c : {Case{"4", "0", "The Inspection cannot be performed while in FFT Mode"},
                          Case{"0", "45", "Probe Angle must be set to Zero"}}) {
        SCOPED_TRACE(c.told);
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
        storeDigitizer({{u"aSwitch", "1"}, {u"aStart", "5"}, {u"aWidth", "10"}, {u"Display", c.display},
                        {u"Angle", c.angle}});
        sorvikhost::HostShell shell;
        forms::Form* large = toPanel(shell);
        ASSERT_NE(large, nullptr);
        const size_t before = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        ASSERT_EQ(harness.boxes().shown().size(), before + 1);
        EXPECT_EQ(harness.boxes().shown().back().prompt, QString::fromLatin1(c.told));
        EXPECT_EQ(panel(), large) << "the panel stays";
        EXPECT_EQ(shown(QStringLiteral("Probe")), nullptr);
        // The host closes the module there: nothing of it reads the boards any more.
        unloadForms();
        QCoreApplication::processEvents();
        bus->takeAccesses();
        forms::test::advance(200);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QCoreApplication::processEvents();
        EXPECT_TRUE(bus->takeAccesses().empty()) << "the instrument stopped with the module";
    }
}

// The module's file with another AppID under the head's mask: a file as that module writes its head.
QByteArray asModule(QByteArray bytes, int32_t appId)
{
    const int32_t length = qFromLittleEndian<int32_t>(bytes.constData() + 4);
    const int32_t words = (qFromLittleEndian<int32_t>(bytes.constData() + 16) ^ length) & 0xFFFF;
    qToLittleEndian<int32_t>((words | (appId << 16)) ^ length, bytes.data() + 16);
    return bytes;
}

TEST_F(Ostrum06WizardHost, PulseEchoRecordsOnTheMultiViewMapAndF12SavesTheScan)
{
    // A stored scan index under the set-up page's least goes back as that least, never as 0.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, kKey).writeString(u"ScanIndex", QStringLiteral("0.3"));
    walk("1", true, true);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"ScanIndex").value_or(""),
              QStringLiteral("1"));
}

TEST_F(Ostrum06WizardHost, AttenuationRecordsOnTheShadowMapAndF12SavesTheScan)
{
    walk("2", true);
    // After exit: the 36 values with the character sets of the texts, no Apps value.
    const QStringList names = reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).valueNames();
    EXPECT_EQ(names.size(), 36 + 21) << names.join(u' ').toStdString();
    for (const char* never : {"Date", "NoiseLevel", "CSMode", "AirBrnUS", "MicDia", "PipeDiameter"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(never))) << never;
    EXPECT_FALSE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").isOpen());
}

TEST_F(Ostrum06WizardHost, TheModuleIsListedAndTheReadersKeepToTheirOwnFiles)
{
    {
        sorvikhost::HostShell shell;
        const auto& modules = shell.modules();
        EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const auto& m) {
            return m.name == u"Ostrum06" && m.readerProgId == u"Ostrum06.Reader";
        })) << "the module is listed";
        // The shell's list offers both combined modules.
        sorvikhost::HostWindow list({[](const QString&) {}, [] {}});
        list.Show();
        list.setModules(modules);
        QCoreApplication::processEvents();
        EXPECT_NE(list.startButton(QStringLiteral("Ostrum06")), nullptr);
        EXPECT_NE(list.startButton(QStringLiteral("Vendal06")), nullptr);
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(list, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("ostrum06-host-list.png")));
        list.Unload();
    }
    walk("1", true);
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum\\");
    const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString ours = folder + files[0];
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(ours));
    const QString curved = folder + QStringLiteral("curved.t06"), plain = folder + QStringLiteral("plain.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(curved), asModule(bytes, 11)));
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(plain), asModule(bytes, 2)));

    const size_t boxes = harness.boxes().shown().size();
    EXPECT_TRUE(readerLoads("Ostrum06.Reader", ours));
    EXPECT_FALSE(readerLoads("Vendal06.Reader", ours));
    EXPECT_FALSE(readerLoads("Quolan06.Reader", ours));
    EXPECT_FALSE(readerLoads("Ostrum06.Reader", curved));
    EXPECT_FALSE(readerLoads("Ostrum06.Reader", plain));
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box for a refused file";
}

TEST_F(Ostrum06WizardHost, APulseEchoScanOpensInTheModulesWindowAndItsWholeReportReachesThePdfPrinter)
{
    walk("1", true);
    sorvikhost::HostShell shell;
    forms::Form* window = openSaved(shell, "Ostrum1");
    ASSERT_NE(window, nullptr) << "the pulse-echo post-processing window";
    EXPECT_GT(vb::CLng(com::invoke(window->controlNamed(QStringLiteral("Ostrum1")), u"ReadingCount",
                                   com::CallKind::Get)),
              0)
        << "the scan came back";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("ostrum06-pp-1.png")));
    EXPECT_EQ(printWholeReport(*window), 3) << "page 1, the data page, the graphics page";
    exit(*window);
}

TEST_F(Ostrum06WizardHost, AnAttenuationScanOpensInTheModulesAttenuationWindowAndItsWholeReportReachesThePdfPrinter)
{
    walk("2", true);
    sorvikhost::HostShell shell;
    forms::Form* window = openSaved(shell, "Selvane1");
    ASSERT_NE(window, nullptr) << "the attenuation post-processing window";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("ostrum06-pp-2.png")));
    EXPECT_EQ(printWholeReport(*window), 3) << "page 1, the data page, the graphics page";
    exit(*window);
}

} // namespace
