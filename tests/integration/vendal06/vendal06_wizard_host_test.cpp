// The combined C-scan wizard as the host shell starts it, through
// registration only, on the simulated boards: both method roads from the
// object page through the instrument's panel, the probe page and the set-up
// page with its colour-scale panel to the last monitor before the on-line
// window, and back; Exit ends the module; on each road the on-line map
// window records the probe moved over the block and F12 saves the scan; the
// saved scans reopen in their post-processing windows, whose Whole Report
// reaches the PDF printer; a save where the file may not grow keeps the old
// file and recording goes on; the other modules' Readers refuse this module's
// file and its Reader refuses theirs; the module is listed in the host, and
// after Exit its key holds the 37 saved values, a charset beside each of the
// 21 texts, and no Apps value.
#include "testsupport/buildfiles.h"
#include "testsupport/filelimit.h"
#include "testsupport/hostfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>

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
#include <QtEndian>

#include <optional>

namespace {

class Vendal06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Vendal06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Vendal06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006", "Lornet", "Tarrant", "Selvane", "Gastrow",
                                                          "ReportPrinter", "Quolan06", "Marnix06"}),
                  "");
    }
    Vendal06WizardHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey); }

    static constexpr const char16_t* kKey = u"Software\\Sorvik2006\\Vendal";

    // The method stored before the start and a probe name the probe page takes.
    static void store(const char* method)
    {
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, kKey);
        stored.writeString(u"InspMethod", QString::fromLatin1(method));
        stored.writeString(u"ProbeName", QStringLiteral("CS-1"));
    }
    // From the object page through the panel to the set-up page.
    forms::Form* toSetup(sorvikhost::HostShell& shell)
    {
        EXPECT_TRUE(shell.start(QStringLiteral("Vendal06")));
        forms::test::advance(100);
        QCoreApplication::processEvents();
        forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
        EXPECT_NE(page, nullptr) << "the object page";
        if (!page)
            return nullptr;
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Data"));
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        fkey(*page, 8);
        forms::Form* large = panel();
        EXPECT_NE(large, nullptr) << "the instrument's large panel";
        if (!large)
            return nullptr;
        // Gate A is off: the panel stays with the warning.
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        EXPECT_EQ(harness.boxes().shown().size(), 1u);
        EXPECT_EQ(harness.boxes().shown().back().prompt, QStringLiteral("Gate A is not set up properly"));
        EXPECT_EQ(panel(), large);
        // Gate A's page (F7 three times), its switch row (F2), on.
        for (int i = 0; i < 3; ++i)
            fkey(*large, 7);
        fkey(*large, 2);
        key(*large, forms::vbKeyUp);
        fkey(*large, 8);
        EXPECT_EQ(harness.boxes().shown().size(), 1u) << "no warning with the gate on";
        page = shown(QStringLiteral("Probe"));
        EXPECT_NE(page, nullptr) << "the probe page";
        if (!page)
            return nullptr;
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Setup"));
        EXPECT_NE(page, nullptr) << "the set-up page";
        if (page)
            forms::test::advance(300); // the method's set-up
        return page;
    }
    // The colour-scale panel shown inside the page.
    static bool hasScalePanel(forms::Form& page)
    {
        for (QWidget* w : page.window()->findChildren<QWidget*>())
            if (QString::fromLatin1(w->metaObject()->className()).contains(u"ScalePanel") && w->isVisible())
                return true;
        return false;
    }
    static bool visible(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        return c && c->Visible();
    }
    void recordAndSave(const struct Road& road);
    // After Exit: the 37 values, a "_CS" beside each of the 21 texts and
    // nothing of the start-only or common parameters; no Apps value.
    static void expectSavedKey()
    {
        QStringList names = reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).valueNames();
        QStringList charsets = names;
        charsets.removeIf([](const QString& n) { return !n.endsWith(u"_CS"); });
        names.removeIf([](const QString& n) { return n.endsWith(u"_CS"); });
        EXPECT_EQ(names.size(), 37) << names.join(u' ').toStdString();
        EXPECT_EQ(charsets.size(), 21) << charsets.join(u' ').toStdString();
        for (const QString& cs : charsets)
            EXPECT_TRUE(names.contains(cs.chopped(3))) << cs.toStdString();
        for (const char* text : {"MeasUnit", "Inspector", "ProbeName", "Coloring"})
            EXPECT_TRUE(charsets.contains(QString::fromLatin1(text) + QStringLiteral("_CS"))) << text;
        for (const char* kept : {"RegionWidth", "PipeDiameter", "ColorsNum", "ScanIndex", "InspMethod"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(kept))) << kept;
        for (const char* never : {"Date", "NoiseLevel", "CSMode", "AirBrnUS", "MicDia"})
            EXPECT_FALSE(names.contains(QString::fromLatin1(never))) << never;
        EXPECT_FALSE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Vendal06"));
    }
    // The one saved scan opened through the host shell: its post-processing
    // window, found by its map control, with the scan back in the map.
    forms::Form* openSaved(sorvikhost::HostShell& shell, const char* mapName)
    {
        const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\");
        const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
        EXPECT_EQ(files.size(), 1);
        if (files.isEmpty() || !shell.open(folder + files[0]))
            return nullptr;
        forms::test::advance(100);
        QCoreApplication::processEvents();
        forms::Form* window = nullptr;
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QString::fromLatin1(mapName))
                && f->controlNamed(QStringLiteral("mnuIP")))
                window = f;
        if (window) {
            QObject* map = window->controlNamed(QString::fromLatin1(mapName));
            EXPECT_GT(vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)), 0) << "the scan came back";
        }
        return window;
    }
    // Whole Report on the "PDF" printer: the pages of the one PDF it wrote.
    int wholeReportPages(forms::Form& window)
    {
        const QStringList before = testsupport::pdfFiles();
        static_cast<forms::Menu*>(window.controlNamed(QStringLiteral("mnuPrintWhole")))->click();
        QStringList added = testsupport::pdfFiles();
        for (const QString& f : before)
            added.removeOne(f);
        EXPECT_EQ(added.size(), 1);
        if (added.size() != 1)
            return 0;
        QFile pdf(print::outputFolder() + u'/' + added[0]);
        EXPECT_TRUE(pdf.open(QIODevice::ReadOnly));
        return testsupport::pdfPages(pdf.readAll());
    }
    void closeWindow(forms::Form& window)
    {
        static_cast<forms::Menu*>(window.controlNamed(QStringLiteral("mnuExit")))->click();
        forms::test::advance(100);
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.isLoaded()) << "Exit closes the window";
    }
    void exitFrom(sorvikhost::HostShell& shell, forms::Form& page)
    {
        fkey(page, 4);
        forms::test::advance(20);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module()) << "Exit ended the module";
    }
};

TEST_F(Vendal06WizardHost, PulseEchoGoesThroughTheCouplingMonitorToTheLocationMonitor)
{
    store("1");
    sorvikhost::HostShell shell;
    forms::Form* page = toSetup(shell);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(hasScalePanel(*page));
    EXPECT_TRUE(visible(*page, "pctSkipVal")) << "pulse echo shows the region depth";
    fkey(*page, 8);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "the coupling step";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "the location step";
    key(*page, forms::vbKeyEscape);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "back to the coupling step";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    exitFrom(shell, *page);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"InspMethod").value_or(""),
              QStringLiteral("1"));
}

TEST_F(Vendal06WizardHost, AttenuationHidesTheDepthColumnAndGoesStraightToTheLocationMonitor)
{
    store("1");
    sorvikhost::HostShell shell;
    forms::Form* page = toSetup(shell);
    ASSERT_NE(page, nullptr);
    auto* atten = qobject_cast<forms::OptionButton*>(page->controlNamed(QStringLiteral("optAtten")));
    ASSERT_NE(atten, nullptr);
    atten->setValue(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(visible(*page, "pctSkipVal"));
    EXPECT_FALSE(visible(*page, "pctWTVal"));
    EXPECT_TRUE(hasScalePanel(*page));
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "attenuation has no coupling step";
    key(*page, forms::vbKeyEscape);
    page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "back to the set-up page";
    forms::test::advance(300);
    EXPECT_FALSE(visible(*page, "pctSkipVal")) << "the method was kept";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    exitFrom(shell, *page);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"InspMethod").value_or(""),
              QStringLiteral("2"));
}

// One road to its on-line window: the probe moved over the block, F12 saves
// a .t06 whose head and tail are the module's and the map control's; with
// fullDiskFirst a save over an older scan where the file may not grow comes
// before it.
struct Road {
    const char* method;
    const char* map;
    const char* magic;
    bool fullDiskFirst = false;
};

void Vendal06WizardHost::recordAndSave(const Road& road)
{
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\");
    {
        QDir(sys::hostPath(folder)).removeRecursively();
        store(road.method);
        // The gate (still off) over the block's back wall.
        reg::Key gate = reg::Key::create(reg::HKEY_LOCAL_MACHINE, QString::fromUtf16(kKey) + QStringLiteral("\\Korin3-5\\Digital"));
        for (const auto& [name, value] : {std::pair{u"aStart", "5"}, std::pair{u"aWidth", "10"},
                                          std::pair{u"Display", "0"}, std::pair{u"Angle", "0"}})
            gate.writeString(name, QString::fromLatin1(value));
        sorvikhost::HostShell shell;
        forms::Form* page = toSetup(shell);
        ASSERT_NE(page, nullptr);
        fkey(*page, 8);
        if (road.method[0] == '1') {
            page = shown(QStringLiteral("Coupling Monitor"));
            ASSERT_NE(page, nullptr);
            fkey(*page, 8);
        }
        page = shown(QStringLiteral("Probe Location Monitor"));
        ASSERT_NE(page, nullptr);
        fkey(*page, 8);
        forms::Form* online = shown(QStringLiteral("Sorvik 2006 On-Line Imaging"));
        if (!online)
            online = shown(QStringLiteral("Sorvik On-Line Imaging"));
        ASSERT_NE(online, nullptr) << "the on-line map window";
        QObject* map = online->controlNamed(QString::fromLatin1(road.map));
        ASSERT_NE(map, nullptr);

        auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
        ASSERT_TRUE(probe);
        hosttest::walkOverTheBlock(probe.get(), map);
        EXPECT_GT(vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)), 0) << "the map was built";
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(*online, QDir(QString::fromLocal8Bit(dir))
                                               .filePath(QStringLiteral("vendal06-online-%1.png").arg(road.method)));

        if (road.fullDiskFirst) {
            // Tests run with rights a read-only folder would not stop, so the file may
            // not grow instead: the warning, the old scan as it was, recording goes on.
            const QString old = sys::hostPath(folder) + QStringLiteral("/CU000007.t06");
            ASSERT_TRUE(testsupport::writeHostFile(old, "the old scan"));
            std::optional<testsupport::SmallFileLimit> full;
            harness.whenModal([&](forms::Form& dialog) {
                qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))
                    ->setText(QStringLiteral("CU000007.t06"));
                forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
                full.emplace();
            });
            const size_t boxes = harness.boxes().shown().size();
            harness.boxes().answer(forms::vbYes); // replace it
            harness.boxes().answer(forms::vbOK);  // the warning
            fkey(*online, 12);
            full.reset();
            EXPECT_EQ(harness.modalPending(), 0u);
            ASSERT_EQ(harness.boxes().shown().size(), boxes + 2);
            EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
            EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(u"CU000007.t06"))
                << harness.boxes().shown().back().prompt.toStdString();
            EXPECT_EQ(testsupport::readHostFile(old), QByteArray("the old scan"));
            const auto drawn = [map] {
                return vb::CStr(com::invoke(map, u"CallLog", com::CallKind::Get)).count(QStringLiteral("DrawIndication"));
            };
            const qsizetype before = drawn();
            const vb::Variant at[] = {40.0f, 130.0f};
            com::invoke(probe.get(), u"MoveTo", com::CallKind::Method, at);
            forms::test::advance(200);
            QCoreApplication::processEvents();
            EXPECT_GT(drawn(), before) << "recording goes on";
            QFile::remove(old);
        }
        harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
        fkey(*online, 12);
        EXPECT_EQ(harness.modalPending(), 0u);
        const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << "one scan saved";
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(folder) + u'/' + files[0]);
        ASSERT_GT(bytes.size(), 20);
        const int32_t length = qFromLittleEndian<int32_t>(bytes.constData() + 4);
        const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(bytes.constData() + 16) ^ length);
        EXPECT_EQ(int(words & 0xFFFF), 3);
        EXPECT_EQ(int(words >> 16), 11);
        // The word before the map control's data holds its own offset.
        const qsizetype block = bytes.lastIndexOf(road.magic);
        ASSERT_GT(block, 4);
        EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + block - 4), int32_t(block - 4));
        exitFrom(shell, *online);
    }
}

TEST_F(Vendal06WizardHost, TheModuleIsListedWithItsReader)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* vendal = nullptr;
    for (const sorvikhost::ModuleEntry& m : shell.modules())
        if (m.name == u"Vendal06")
            vendal = &m;
    ASSERT_NE(vendal, nullptr);
    EXPECT_EQ(vendal->readerProgId, QStringLiteral("Vendal06.Reader"));
    EXPECT_FALSE(vendal->icon.isNull());
    shell.showList();
    QCoreApplication::processEvents();
    forms::CommandButton* start = shell.window().startButton(QStringLiteral("Vendal06"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->Visible());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(shell.window(), QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("vendal06-host.png")));
}

TEST_F(Vendal06WizardHost, PulseEchoRecordsOnTheMultiViewMapAndF12SavesTheScan)
{
    recordAndSave({"1", "Ostrum1", "TRN1", true});
    expectSavedKey();
}

TEST_F(Vendal06WizardHost, AttenuationRecordsOnTheShadowMapAndF12SavesTheScan)
{
    recordAndSave({"2", "Selvane1", "SLV1", true});
    expectSavedKey();
}

TEST_F(Vendal06WizardHost, APulseEchoScanOpensInThePostProcessingWindowWithTheLabelledBar)
{
    recordAndSave({"1", "Ostrum1", "TRN1"});
    const size_t boxes = harness.boxes().shown().size();
    sorvikhost::HostShell shell;
    forms::Form* window = openSaved(shell, "Ostrum1");
    ASSERT_NE(window, nullptr) << "the pulse-echo post-processing window";
    EXPECT_TRUE(window->controlNamed(QStringLiteral("MyColorScalePicture"))->Visible());
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no pulser-receiver notice for this scan";
    EXPECT_FALSE(forms::test::grab(*window).isNull());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("vendal06-pp-1.png")));
    // Whole Report reaches the "PDF" printer: page 1, the data page and the graphics page.
    EXPECT_EQ(wholeReportPages(*window), 3);
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "printed without a box";
    closeWindow(*window);
}

TEST_F(Vendal06WizardHost, AnAttenuationScanOpensInItsOwnWindowWithTheDecibelLegend)
{
    recordAndSave({"2", "Selvane1", "SLV1"});
    const size_t boxes = harness.boxes().shown().size();
    sorvikhost::HostShell shell;
    forms::Form* window = openSaved(shell, "Selvane1");
    ASSERT_NE(window, nullptr) << "the attenuation post-processing window";
    forms::Control* bar = window->controlNamed(QStringLiteral("MyColorScalePicture"));
    ASSERT_TRUE(bar->Visible());
    const QImage legend = forms::test::grab(*bar);
    int blue = 0;
    for (int y = 0; y < legend.height(); ++y)
        for (int x = legend.width() / 2; x < legend.width(); ++x) {
            const QColor c = legend.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_GT(blue, 0) << "the decibel marks beside the bar";
    EXPECT_EQ(harness.boxes().shown().size(), boxes);
    EXPECT_FALSE(forms::test::grab(*window).isNull());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("vendal06-pp-2.png")));
    // Its own Whole Report reaches the "PDF" printer as well, without a box.
    EXPECT_EQ(wholeReportPages(*window), 3);
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "printed without a box";
    closeWindow(*window);
}

TEST_F(Vendal06WizardHost, TheOtherModulesReadersAndThisOneRefuseEachOthersFiles)
{
    recordAndSave({"1", "Ostrum1", "TRN1"});
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\");
    const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    sorvikhost::HostShell shell;
    const size_t boxes = harness.boxes().shown().size();
    for (const char* other : {"Quolan06.Reader", "Marnix06.Reader"})
        EXPECT_FALSE(readerLoads(other, folder + files[0])) << other;
    EXPECT_EQ(visibleForms(&shell.window()), 0);
    EXPECT_EQ(harness.boxes().shown().size(), boxes);

    // A file of the plate module, saved by it, is refused by this module's Reader without a trace.
    const QString foreign = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000001.t06");
    ASSERT_TRUE(shell.start(QStringLiteral("Quolan06")));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    vb::Array<float> pr(0, 50);
    const vb::Variant args[] = {foreign, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4), vb::Array<uint8_t>(),
                                int32_t(0), pr};
    com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
    forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(first, nullptr);
    exitFrom(shell, *first);
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(foreign)));
    const QStringList before = QDir(sys::hostPath(folder)).entryList(QDir::Files);
    EXPECT_FALSE(readerLoads("Vendal06.Reader", foreign));
    EXPECT_EQ(visibleForms(&shell.window()), 0) << "no window";
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    EXPECT_EQ(QDir(sys::hostPath(folder)).entryList(QDir::Files), before) << "no file made";
}

} // namespace
