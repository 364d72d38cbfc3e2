// The corrosion module as the host shell reaches it, through registration
// only: it is listed with its title; its Inspector writes a map that a map
// control built from readings, and the host opens the file in the module's
// post-processing window, where image processing, a measurement and the
// region of interest answer, a point page, the image-processing report and
// the whole report reach the "PDF" printer; a file the map control refuses opens nothing.
#include "testsupport/buildfiles.h"
#include "testsupport/hostfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <vb/array.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\");

// A form with the on-line window's map control, fed as the acquisition feeds it.
class OnlineMap : public forms::Form {
public:
    forms::Control* map() { return controlNamed(QStringLiteral("Kilvane1")); }

protected:
    void design() override
    {
        forms::placeControl<com::IUnknown>(*this, u"KILVANE.KilvaneCtrl.1", QStringLiteral("Kilvane1"));
    }
};

class Wexley06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Wexley06.so", {"Wexley06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                   "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006",
                                                   "Kilvane", "Gastrow", "ReportPrinter", "Marnix06", "Ruddick"});
    }
    Wexley06Host()
    {
        QDir(sys::hostPath(kFolder)).removeRecursively();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Wexley");
    }

    static forms::Form* postProcessing()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("Kilvane1"))
                && f->controlNamed(QStringLiteral("mnuIP")))
                return f;
        return nullptr;
    }
    static forms::Menu* menu(forms::Form& w, const char* name)
    {
        return static_cast<forms::Menu*>(w.controlNamed(QString::fromLatin1(name)));
    }
    static QString text(forms::Form& w, const char* box)
    {
        return vb::CStr(com::invoke(w.controlNamed(QString::fromLatin1(box)), u"Text", com::CallKind::Get));
    }

    // Starts the module, has a map control take readings over a 12 to 18 mm
    // wall (the control's own geometry: a 300 mm arc, 100 mm wide), lets the
    // Inspector write the file with the control's data and ends the module.
    void writeMap(sorvikhost::HostShell& shell, const QString& file, bool realMap = true)
    {
        ASSERT_TRUE(shell.start(QStringLiteral("Wexley06")));
        settle();
        ASSERT_TRUE(shell.module());
        OnlineMap online;
        online.Load();
        QObject* map = online.map();
        com::invoke(map, u"ResumeScan", com::CallKind::Method);
        vb::Array<int16_t> side(0, 199);
        for (int l = 0; l < 60; l += 2)
            for (int x = 0; x < 40; x += 2) {
                // The echo at the point of the trace that stands for the wall.
                vb::Array<int16_t> trace(0, 399);
                const int at = int((12 + 6.0 * (l + x) / 100) / 50 * 400);
                trace(at) = 400;
                std::vector<vb::Variant> tick{float(x), float(l), vb::Variant(vb::True), trace, side, side};
                com::invokeByRef(map, u"DrawIndication", com::CallKind::Method, tick);
            }
        com::invoke(map, u"PauseScan", com::CallKind::Method);
        vb::Array<float> pr(0, 50);
        const com::Ref<com::IUnknown> control = com::objectHandle(map);
        vb::Variant args[] = {file, vb::Variant(control.get()), pr};
        com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
        if (!realMap) {
            // The control's data spoilt, the file whole: the post-processing
            // window's control refuses them.
            QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
            const qsizetype magic = bytes.lastIndexOf("KLV1");
            ASSERT_GT(magic, 0);
            bytes[magic] = 'X';
            ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), bytes));
        }
        online.Unload();
        com::invoke(shell.module().get(), u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module());
    }
};

TEST_F(Wexley06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* wexley = listed(shell, u"Wexley06");
    ASSERT_NE(wexley, nullptr);
    EXPECT_EQ(wexley->title, QStringLiteral("Wexley"));
    EXPECT_EQ(wexley->readerProgId, QStringLiteral("Wexley06.Reader"));
    EXPECT_FALSE(wexley->icon.isNull());
}

TEST_F(Wexley06Host, TheWizardRefusesAPanelWithoutGateAThenWalksToTheOnlineMapAndSaves)
{
    const QString instrumentKey = QStringLiteral("Software\\Sorvik2006\\Wexley\\Korin3-5\\Digital");
    sorvikhost::HostShell shell;
    // Gate A off: the panel's special button is refused and the panel stays.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, instrumentKey).writeString(u"aSwitch", QStringLiteral("0"));
    ASSERT_TRUE(shell.start(QStringLiteral("Wexley06")));
    settle();
    forms::Form* large = walkToPanel();
    ASSERT_NE(large, nullptr) << "the instrument's large panel";
    harness.boxes().answer(forms::vbOK);
    fkey(*large, 8);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].prompt, QStringLiteral("Gate A is not set up properly"));
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_EQ(panel(), large) << "the panel stays";
    EXPECT_EQ(shown(QStringLiteral("Probe")), nullptr);
    // Its close button leads back to the inspection data page, whose Exit ends the module.
    forms::test::click(*large->controlNamed(QStringLiteral("CmdExit")));
    settle();
    forms::Form* page = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(page, nullptr);
    fkey(*page, 4);
    settle();
    settle(20);
    ASSERT_FALSE(shell.module()) << "Exit ends the module";

    // Gate A on, 10 wide from 5, over the displayed range: the probe page, the set-up page, the coupling monitor.
    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, instrumentKey);
    for (const auto& [name, value] : {std::pair{u"aSwitch", "1"}, std::pair{u"aStart", "5"}, std::pair{u"aWidth", "10"},
                                      std::pair{u"Display", "0"}, std::pair{u"Angle", "0"}})
        key.writeString(name, QString::fromLatin1(value));
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Wexley")
        .writeString(u"ProbeName", QStringLiteral("CM-1"));
    ASSERT_TRUE(shell.start(QStringLiteral("Wexley06")));
    settle();
    large = walkToPanel();
    ASSERT_NE(large, nullptr);
    fkey(*large, 8);
    EXPECT_EQ(harness.boxes().shown().size(), 1u) << "no box this time";
    page = shown(QStringLiteral("Probe"));
    ASSERT_NE(page, nullptr) << "the probe page";
    fkey(*page, 8);
    page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "the set-up page";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*page, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("wexley06-setup.png")));
    fkey(*page, 8);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "the coupling monitor";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "the location monitor";
    fkey(*page, 8);
    forms::Form* online = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(online, nullptr) << "the on-line map window";

    // The probe moved over the block: the map takes readings.
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    QObject* map = online->controlNamed(QStringLiteral("Kilvane1"));
    hosttest::walkOverTheBlock(probe.get(), map);
    EXPECT_GT(vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)), 0) << "the map was built";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*online, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("wexley06-online.png")));

    // F12: the save dialog proposes CM000001.t06; OK writes it with the map's data.
    saveAsOffered(*online, QStringLiteral("CM000001.t06"));
    const QString file = kFolder + QStringLiteral("CM000001.t06");
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(versionWords(bytes), std::make_pair(2, 12));
    // The word before the map control's data holds its own offset.
    const qsizetype block = bytes.lastIndexOf("KLV1");
    ASSERT_GT(block, 4);
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + block - 4), int32_t(block - 4));

    // F4 ends the module; its key holds the 33 parameters it keeps.
    fkey(*online, 4);
    settle();
    settle();
    EXPECT_FALSE(shell.module());
    QStringList names = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Wexley").valueNames();
    names.removeIf([](const QString& n) { return n.endsWith(u"_CS"); });
    EXPECT_EQ(names.size(), 33) << names.join(u' ').toStdString();

    // The host opens the map in the module's window; Whole Report reaches the PDF printer.
    const qsizetype printed = testsupport::pdfFiles().size();
    ASSERT_TRUE(shell.open(file));
    settle();
    forms::Form* window = postProcessing();
    ASSERT_NE(window, nullptr);
    QObject* opened = window->controlNamed(QStringLiteral("Kilvane1"));
    EXPECT_GT(vb::CLng(com::invoke(opened, u"ReadingCount", com::CallKind::Get)), 0) << "the map came back";
    menu(*window, "mnuPrintWhole")->click();
    EXPECT_EQ(testsupport::pdfFiles().size(), printed + 1);
    menu(*window, "mnuExit")->click();
    settle();
    EXPECT_EQ(postProcessing(), nullptr);

    // The other modules' Readers refuse the map, without a window or a box.
    for (const char* other : {"Quolan06.Reader", "Marnix06.Reader"}) {
        auto reader = com::createInstance<com::IUnknown>(QString::fromLatin1(other));
        ASSERT_TRUE(reader) << other;
        vb::Variant name[] = {file};
        EXPECT_FALSE(bool(vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile",
                                                     com::CallKind::Method, name))))
            << other;
        EXPECT_EQ(postProcessing(), nullptr);
    }
    EXPECT_EQ(harness.boxes().shown().size(), 1u) << "no box but the panel's refusal";
    // The set-up page stored gate A as the region.
    const reg::Key module = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Wexley");
    EXPECT_EQ(module.readString(u"RegionDepth"), std::optional<QString>(QStringLiteral("5")));
    EXPECT_EQ(module.readString(u"RegionThick"), std::optional<QString>(QStringLiteral("10")));
}

TEST_F(Wexley06Host, ASavedMapOpensInTheModulesWindowAndItsToolsAnswer)
{
    const QString file = kFolder + QStringLiteral("WX000001.t06");
    sorvikhost::HostShell shell;
    writeMap(shell, file);
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));

    ASSERT_TRUE(shell.open(file));
    settle();
    forms::Form* window = postProcessing();
    ASSERT_NE(window, nullptr);
    forms::Control* map = window->controlNamed(QStringLiteral("Kilvane1"));
    EXPECT_EQ(vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)), 30 * 20) << "every reading came back";
    auto* status = qobject_cast<forms::StatusBar*>(window->controlNamed(QStringLiteral("StatusBar")));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->SimpleText(), QStringLiteral("WX000001.t06"));
    EXPECT_TRUE(harness.boxes().shown().empty());
    const QImage grab = forms::test::grab(*window);
    EXPECT_FALSE(grab.isNull());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("wexley06-pp.png")));

    // Image processing: the read-out panel with its cleared read-outs.
    menu(*window, "mnuIP")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->controlNamed(QStringLiteral("Frame2"))->Visible());
    EXPECT_EQ(text(*window, "Text1(0)"), QStringLiteral("0.0 mm"));

    // A measurement along L: two points taken with Enter, the cursor moved by the arrows between.
    menu(*window, "mnuMeasureLength")->click();
    map->SetFocus();
    forms::test::pressKey(*window, forms::vbKeyReturn);
    for (int i = 0; i < 10; ++i)
        forms::test::pressKey(*window, forms::vbKeyRight);
    forms::test::pressKey(*window, forms::vbKeyReturn);
    QCoreApplication::processEvents();
    EXPECT_NE(text(*window, "Text2(0)"), QStringLiteral("0.0 mm")) << "the projection between the two points";
    EXPECT_TRUE(text(*window, "Text2(0)").endsWith(QStringLiteral(" mm")));

    // The region of interest: the map's range becomes the readings'.
    menu(*window, "mnuROIOn")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu(*window, "mnuROIOn")->Checked());
    EXPECT_NEAR(vb::CSng(com::invoke(map, u"MapRegionDepth", com::CallKind::Get)), 12, 0.2);

    // A measuring point, its page from the map's print key, the image-processing report.
    const qsizetype printed = testsupport::pdfFiles().size();
    menu(*window, "mnuPointAdd")->click();
    map->SetFocus();
    forms::test::pressKey(*window, 'T', 2 /* Ctrl */);
    QCoreApplication::processEvents();
    ASSERT_EQ(testsupport::pdfFiles().size(), printed + 1) << "the point page";
    menu(*window, "mnuPrintIP")->click();
    EXPECT_EQ(testsupport::pdfFiles().size(), printed + 2) << "the image-processing report";

    // Leaving image processing turns the map's tools off; the whole report; Exit ends the module.
    menu(*window, "mnuIP")->click();
    EXPECT_FALSE(window->controlNamed(QStringLiteral("Frame2"))->Visible());
    const QStringList before = testsupport::pdfFiles();
    menu(*window, "mnuPrintWhole")->click();
    QStringList added = testsupport::pdfFiles();
    for (const QString& f : before)
        added.removeAll(f);
    ASSERT_EQ(added.size(), 1) << "the whole report";
    QFile whole(print::outputFolder() + u'/' + added[0]);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_EQ(testsupport::pdfPages(whole.readAll()), 3);
    EXPECT_TRUE(harness.boxes().shown().empty());
    menu(*window, "mnuExit")->click();
    settle();
    EXPECT_EQ(postProcessing(), nullptr);
    EXPECT_FALSE(shell.module());
}

TEST_F(Wexley06Host, AMapTheControlRefusesOpensNoWindow)
{
    const QString file = kFolder + QStringLiteral("WX000002.t06");
    sorvikhost::HostShell shell;
    writeMap(shell, file, false);
    auto wexley = com::createInstance<com::IUnknown>(QStringLiteral("Wexley06.Reader"));
    ASSERT_TRUE(wexley);
    vb::Variant name[] = {file};
    EXPECT_FALSE(bool(vb::CBool(com::invokeByRef(com::qobjectOf(wexley.get()), u"LoadFromFile", com::CallKind::Method, name))));
    EXPECT_EQ(postProcessing(), nullptr);
    EXPECT_TRUE(harness.boxes().shown().empty());
}

TEST_F(Wexley06Host, ADamagedMapIsRefusedByEveryReaderAndTheHostSaysSo)
{
    const QString whole = kFolder + QStringLiteral("WX000003.t06");
    sorvikhost::HostShell shell;
    writeMap(shell, whole);
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(whole));
    const qsizetype block = bytes.lastIndexOf("KLV1");
    ASSERT_GT(block, 4);
    QByteArray pastItsEnd = bytes;
    qToLittleEndian<int32_t>(int32_t(bytes.size() + 100), pastItsEnd.data() + block - 4); // the offset word
    const std::pair<const char*, QByteArray> damaged[] = {
        {"cut short", bytes.left(block + 10)},
        {"an offset past its end", pastItsEnd},
    };
    for (const auto& [what, content] : damaged) {
        SCOPED_TRACE(what);
        const QString file = kFolder + QStringLiteral("WX000004.t06");
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), content));
        const size_t boxes = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        EXPECT_FALSE(shell.open(file));
        ASSERT_EQ(harness.boxes().shown().size(), boxes + 1);
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
        EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(file));
        settle();
        EXPECT_EQ(postProcessing(), nullptr) << "no window stays open";
        EXPECT_FALSE(shell.module());
    }
}

TEST_F(Wexley06Host, TheModulesReaderRefusesTheOtherModulesFiles)
{
    sorvikhost::HostShell shell;
    for (const auto& [module, file] : {std::pair{u"Quolan06", u"C:\\Sorvik 2006 Results\\Quolan\\QL000078.t06"},
                                       std::pair{u"Marnix06", u"C:\\Sorvik 2006 Results\\Marnix\\MX000078.t06"}}) {
        SCOPED_TRACE(QStringView(module).toString().toStdString());
        // Their Inspector writes a file (small blocks, 51 values) and the module ends.
        ASSERT_TRUE(shell.start(QStringView(module).toString()));
        settle();
        vb::Array<float> pr(0, 50);
        const vb::Variant args[] = {QStringView(file).toString(), vb::Array<uint8_t>::fromVector({1, 2, 3, 4}),
                                    int32_t(4),                  vb::Array<uint8_t>::fromVector({9, 8}),
                                    int32_t(2),                  pr};
        com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
        if (forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."))) {
            fkey(*first, 4);
            settle();
        }
        QCoreApplication::processEvents();
        ASSERT_FALSE(shell.module());
        ASSERT_TRUE(QFileInfo::exists(sys::hostPath(QStringView(file).toString())));

        auto wexley = com::createInstance<com::IUnknown>(QStringLiteral("Wexley06.Reader"));
        const size_t boxes = harness.boxes().shown().size();
        vb::Variant name[] = {QStringView(file).toString()};
        EXPECT_FALSE(bool(vb::CBool(com::invokeByRef(com::qobjectOf(wexley.get()), u"LoadFromFile",
                                                     com::CallKind::Method, name))));
        EXPECT_EQ(postProcessing(), nullptr);
        EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    }
}

} // namespace
