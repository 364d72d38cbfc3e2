// The nozzle wizard as the host shell starts it, through registration only,
// on the simulated boards with the simulated probe: the object page with
// the inspector's name typed on the on-screen keyboard's Cyrillic layout,
// the inspection data page, the instrument's large panel, the probe page
// storing its probe, the set-up page refusing a skip too short for the scan
// index and passing once "Scan Above Top of Weld" is ticked, the coupling
// monitor, the location monitor whose read-out follows the probe from the
// zero fixed there, the swivel monitor, the on-line window recording the
// flaw of the simulated test block as the probe crosses both zones, the
// stopper keys moving the gate start above the weld, F12 saving the scan
// (its head's version words 2 and 6), a second save that cannot be written
// keeping the old file with the window still recording, Escape back to the
// swivel monitor with firing on, Exit ending the module once with its 37
// values saved and no Apps value, the template's and the long-weld module's
// Readers refusing the scan, and the scan opened by the host in the
// module's post-processing window, whose whole report runs to three pages
// or more.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/hostfiles.h"
#include "testsupport/pdf.h"
#include <testsupport/filelimit.h>
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <ports/simulation.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <registry/key.h>
#include <system/codepage.h>
#include <system/folders.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include <optional>

namespace {

constexpr auto kKey = u"Software\\Sorvik2006\\Nozzle";
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\");
// The inspector's name, typed on the on-screen keyboard in its Cyrillic layout.
const QString kInspectorName = QStringLiteral("Петров");
// The stopper's codes of the left and right arrows.
constexpr int16_t murrowLeft = 2, murrowRight = 3;

class Trask06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Registered from the program folder as laid out, so that the probe
        // page's files stay in this data root and not beside the build.
        installAsTheRunScriptDoes(u"Trask06.so", {"Trask06", "Quolan06", "Marnix06", "Dravik36", "Pirel35", "Graven",
                                                  "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                  "Corvex2006", "Fenwright", "Murrow", "Gastrow", "ReportPrinter"});
    }
    Trask06WizardHost()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
        QDir(sys::hostPath(kResults)).removeRecursively();
        QDir(print::outputFolder()).removeRecursively();
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("RU")});
    }
    ~Trask06WizardHost() override
    {
        unloadForms();
        sys::loadKeyboardLayouts(); // the machine's own again
    }

};

TEST_F(Trask06WizardHost, ThroughTheSetUpCheckToTheMonitorsAndTheEnd)
{
    onThePositionFreeBlock();
    // A 45 degree probe of X-value 13 on a 20 mm weld: below the weld one skip
    // reaches 7 mm beyond the probe, too short; above it 40 mm, enough for SI 3.
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "20"}, {u"WeldWidth", "20"}, {u"SkipNo", "1"}, {u"ScanIndex", "3"},
        {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "NZ-45"}, {u"ProbeDelay", "2"}};
    storeValues(kKey, params);
    const QString probes = sys::moduleFolder(QStringLiteral("Trask06")) + QStringLiteral("\\prb");
    QDir(sys::hostPath(probes)).removeRecursively();
    QDir().mkpath(sys::hostPath(probes));
    const hosttest::HostProbe probe;
    ASSERT_TRUE(probe);
    probe.moveTo(50, 100);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Trask06")));
    settle(120);
    forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(page, nullptr) << "the object page";
    forms::Control* inspector = page->controlNamed(QStringLiteral("EditBox12"));
    ASSERT_NE(inspector, nullptr);
    hosttest::clickInto(*inspector);
    com::invoke(page->controlNamed(QStringLiteral("Hollin1")), u"SwitchLayout", com::CallKind::Method);
    hosttest::typeOnScreen(*page, kInspectorName);
    EXPECT_EQ(qobject_cast<forms::TextBox*>(inspector)->Text(), kInspectorName);
    EXPECT_EQ(vb::CInt(com::invoke(com::invoke(inspector, u"Font", com::CallKind::Get), u"Charset", com::CallKind::Get)), 204);
    fkey(*page, 8);
    page = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(page, nullptr);
    fkey(*page, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "the instrument's large panel";
    fkey(*large, 8);
    page = shown(QStringLiteral("Probe"));
    ASSERT_NE(page, nullptr) << "the probe page";
    fkey(*page, 8);
    EXPECT_TRUE(QFile::exists(sys::hostPath(probes + QStringLiteral("\\NZ-45.pr1")))) << "the probe stored";

    page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "the set-up page";
    harness.boxes().answer(forms::vbOK);
    fkey(*page, 8);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
    ASSERT_EQ(shown(QStringLiteral("Inspection Setup")), page) << "one skip below the weld: the page stays";
    forms::Control* above = page->controlNamed(QStringLiteral("chkAbove"));
    ASSERT_NE(above, nullptr);
    forms::test::click(*above);
    QCoreApplication::processEvents();
    fkey(*page, 8);
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "the coupling step";
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "the location monitor";
    // The read-out follows the probe; the zero is fixed with the probe's
    // front (13 mm ahead) at the weld edge the probe window draws.
    EXPECT_EQ(probe.module(), QStringLiteral("Trask06"));
    const float edge = 140;
    probe.moveTo(50, edge - 13);
    press(*page, "CmdButton1");
    probe.moveTo(50, 100);
    const QImage atZero = forms::test::grab(*page);
    probe.moveTo(50, 90);
    EXPECT_NE(forms::test::grab(*page), atZero) << "the read-out moved with the probe";
    fkey(*page, 8);
    settle(120);
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "the swivel monitor";
    press(*page, "CmdButton1");
    hosttest::expectSwivelWalk(*page, probe, 15, {50});
    probe.moveTo(50, 90);

    vb::Variant zero[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetCoordZero", com::CallKind::Method, zero);
    EXPECT_EQ(vb::CSng(zero[0]), edge) << "the probe's place and the X-value, handed to the Inspector";


    // The on-line window: across the weld from the zero, round the nozzle at
    // X 100, first above the weld short of the X-value (the stopper's zone),
    // then beyond it; the gate echo of the block's flaw is drawn.
    fkey(*page, 8);
    settle(120);
    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the on-line window";
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);
    QObject* stopper = imaging->controlNamed(QStringLiteral("Murrow1"));
    ASSERT_NE(stopper, nullptr);
    const auto imagingLog = [&] { return vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n'); };
    // The probe to P across the weld: whether its ticks found the flaw's echo in the gate.
    const auto foundAt = [&](float p) {
        const qsizetype before = imagingLog().filter(QStringLiteral("AddIndication")).size();
        probe.moveTo(100, edge - p);
        return imagingLog().filter(QStringLiteral("AddIndication")).size() > before;
    };
    const auto arrow = [&](int16_t code, int times) {
        for (int i = 0; i < times; ++i) {
            const vb::Variant args[] = {code};
            com::invoke(stopper, u"Press", com::CallKind::Method, args);
        }
    };
    // The stopper keys: 85 steps of a 200th of the 31.1 mm range lift the
    // gate's lowest start past the block's flaw echo (some 12 mm of sound
    // path), as many steps back bring it before the echo again.
    const auto keysMoveTheGateStart = [&] {
        EXPECT_TRUE(foundAt(-10)) << "the gate from 0 to 14 mm holds the echo";
        arrow(murrowRight, 85);
        EXPECT_FALSE(foundAt(-10)) << "the right arrow moved the gate start past the echo";
        arrow(murrowLeft, 85);
        EXPECT_TRUE(foundAt(-10)) << "the left arrow moved it back";
    };

    for (float p = -18; p <= 12; p += 2)
        probe.moveTo(100, edge - p);
    const qsizetype inStopperZone = imagingLog().filter(QStringLiteral("DrawIndication 120 ")).size();
    EXPECT_GE(inStopperZone, 10) << "above the weld, X 100 of a 220 mm base";
    EXPECT_TRUE(bool(vb::CBool(com::invoke(stopper, u"Enabled", com::CallKind::Get)))) << "the stopper's zone";
    keysMoveTheGateStart();

    const QStringList beforeBeyond = imagingLog();
    for (float p = 14; p <= 40; p += 2)
        probe.moveTo(100, edge - p);
    EXPECT_FALSE(bool(vb::CBool(com::invoke(stopper, u"Enabled", com::CallKind::Get)))) << "beyond the X-value";
    const QStringList beyond = imagingLog().mid(beforeBeyond.size());
    EXPECT_GE(beyond.filter(QStringLiteral("DrawIndication 120 ")).size(), 10);
    EXPECT_FALSE(beyond.filter(QStringLiteral("AddIndication")).isEmpty()) << beyond.join(u'\n').toStdString();

    // F12: the save dialog proposes NZ000001.t06 in the module's results folder.
    saveAsOffered(*imaging, QStringLiteral("NZ000001.t06"));
    const QString file = kResults + QStringLiteral("NZ000001.t06");
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
    ASSERT_GE(bytes.size(), 20);
    // The head's two version words, masked with the file's length.
    const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(bytes.constData() + 16)
                                    ^ qFromLittleEndian<int32_t>(bytes.constData() + 4));
    EXPECT_EQ(words & 0xFFFF, 2u);
    EXPECT_EQ(words >> 16, 6u);

    // The same name again where nothing can be written (tests run with rights
    // a read-only folder would not stop, so the file may not grow): the
    // warning, the old file as it was, and the window records and takes the
    // stopper keys again.
    {
        ASSERT_NO_FATAL_FAILURE(saveOverItOntoAFullDisk(*imaging, QStringLiteral("NZ000001.t06")));
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(file)), bytes) << "the old file kept";
    }
    const qsizetype ticked = imagingLog().filter(QStringLiteral("DrawIndication")).size();
    probe.moveTo(100, edge + 10);
    EXPECT_GT(imagingLog().filter(QStringLiteral("DrawIndication")).size(), ticked) << "recording goes on";
    keysMoveTheGateStart();

    // Escape, the scan recorded since the save given up: back to the swivel monitor, firing again.
    harness.boxes().answer(forms::vbYes);
    key(*imaging, forms::vbKeyEscape);
    settle(120);
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "back on the swivel monitor";
    EXPECT_GT(bus.backend<ports::Simulation>().digitizer().repetitionHz(), 0) << "firing";

    const auto ended = [&] { return vb::CLng(com::invoke(com::qobjectOf(shell.notifier()), u"EndedCount", com::CallKind::Get)); };
    const int endedBefore = ended();
    fkey(*page, 4);
    settle(120);
    EXPECT_FALSE(shell.module()) << "Exit ended the module";
    EXPECT_EQ(ended(), endedBefore + 1) << "ModuleEnded once";
    const reg::Key saved = reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey);
    // The 37 values, each text with its charset beside it.
    QStringList names = saved.valueNames();
    names.removeIf([](const QString& n) { return n.endsWith(u"_CS"); });
    EXPECT_EQ(names.size(), 37) << names.join(u' ').toStdString();
    EXPECT_FALSE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Trask06"));
    EXPECT_EQ(saved.readString(u"SkipNo").value_or(""), QStringLiteral("1"));
    EXPECT_EQ(saved.readString(u"ProbeName").value_or(""), QStringLiteral("NZ-45"));
    EXPECT_EQ(saved.readString(u"AboveWeld").value_or(""), QStringLiteral("1"));
    EXPECT_EQ(saved.readString(u"Inspector_CS").value_or(""), QStringLiteral("204"));

    // The other modules' Readers refuse the scan: no box, no window, no file made.
    const size_t boxesBefore = harness.boxes().shown().size();
    const QStringList filesBefore = QDir(sys::hostPath(kResults)).entryList(QDir::Files);
    for (const char* other : {"Quolan06.Reader", "Marnix06.Reader"})
        EXPECT_FALSE(readerLoads(other, file)) << other;
    settle(120);
    EXPECT_EQ(harness.boxes().shown().size(), boxesBefore);
    EXPECT_EQ(QDir(sys::hostPath(kResults)).entryList(QDir::Files), filesBefore);
    for (forms::Form* f : forms::Forms())
        EXPECT_FALSE(f->isLoaded() && f->controlNamed(QStringLiteral("mnuPrintWhole"))) << "no window";

    // The host opens the saved scan (the first Reader that takes it): the module's window shows it, drawn.
    ASSERT_TRUE(shell.open(kResults + QStringLiteral("NZ000001.t06")));
    settle(120);
    forms::Form* window = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("mnuPrintWhole")))
            window = f;
    ASSERT_NE(window, nullptr) << "the post-processing window";
    forms::Control* viewer = window->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_GE(vb::CLng(com::invoke(viewer, u"TickCount", com::CallKind::Get)), 10) << "the scan as recorded";
    const QImage drawn = forms::test::grab(*window);
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        drawn.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("trask06-ppform.png")));
    auto click = [&](const char* name) {
        auto* m = static_cast<forms::Menu*>(window->controlNamed(QString::fromLatin1(name)));
        ASSERT_NE(m, nullptr) << name;
        m->click();
        QCoreApplication::processEvents();
    };
    click("mnuIP");
    forms::Control* frame = window->controlNamed(QStringLiteral("Frame2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Visible());
    click("mnuAF7");
    EXPECT_EQ(static_cast<forms::Label*>(window->controlNamed(QStringLiteral("Label6")))->Caption(),
              QStringLiteral("Filtration Level: >0 dB"));
    EXPECT_EQ(vb::CInt(com::invoke(viewer, u"FiltrationLevel", com::CallKind::Get)), 6);
    click("mnuMeasureLength");
    const QStringList log = vb::CStr(com::invoke(viewer, u"CallLog", com::CallKind::Get)).split(u'\n');
    EXPECT_FALSE(log.filter(QStringLiteral("Measure 0")).isEmpty());
    click("mnuIP");
    click("mnuPrintWhole");
    ASSERT_EQ(testsupport::pdfFiles().size(), 1) << "the whole report on the PDF printer";
    EXPECT_GE(testsupport::pdfPages(testsupport::onlyPdf()), 3) << "first, data and graphics pages";
    const int endedInPP = ended();
    click("mnuExit");
    settle(120);
    EXPECT_EQ(ended(), endedInPP + 1) << "Exit of the post-processing window";
}

// A nozzle scan cut short, and one whose image length runs past its end,
// offered to the host: every Reader refuses it, the host's box says so, no
// window stays open and no module is left running.
TEST_F(Trask06WizardHost, ADamagedNozzleFileIsRefusedAndTheHostSaysSo)
{
    const QString good = kResults + QStringLiteral("NZ000050.t06");
    {
        sorvikhost::HostShell shell;
        ASSERT_TRUE(shell.start(QStringLiteral("Trask06")));
        settle(120);
        ASSERT_TRUE(shell.module());
        vb::Array<float> pr(0, 50);
        const vb::Variant args[] = {good, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4),
                                    vb::Array<uint8_t>::fromVector({9, 8}), int32_t(2), pr};
        com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
        com::invoke(shell.module().get(), u"CloseModule", com::CallKind::Method);
        settle(120);
    }
    const QByteArray file = testsupport::readHostFile(sys::hostPath(good));
    ASSERT_GT(file.size(), 230);
    {
        sorvikhost::HostShell shell;
        EXPECT_TRUE(shell.open(good)) << "the intact file opens";
        settle(120);
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->controlNamed(QStringLiteral("mnuExit")))
                static_cast<forms::Menu*>(f->controlNamed(QStringLiteral("mnuExit")))->click();
        settle(120);
    }
    QByteArray pastTheEnd = file;
    qToLittleEndian<int32_t>(0x7FFFF0, pastTheEnd.data() + 220); // the image block's length
    const std::pair<const char*, QByteArray> damaged[] = {{"NZ000051.t06", file.chopped(1)},
                                                          {"NZ000052.t06", pastTheEnd}};
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        const QString path = kResults + QString::fromLatin1(name);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(path), bytes));
        sorvikhost::HostShell shell;
        const size_t boxes = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        EXPECT_FALSE(shell.open(path));
        settle(120);
        ASSERT_EQ(harness.boxes().shown().size(), boxes + 1);
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
        EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(path));
        for (forms::Form* f : forms::Forms())
            EXPECT_FALSE(f->isLoaded() && f->controlNamed(QStringLiteral("Fenwright1"))) << "no window";
        EXPECT_FALSE(shell.module());
    }
}

TEST_F(Trask06WizardHost, TheModuleIsListedWithItsTitleAndIcon)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* nozzle = listed(shell, u"Trask06");
    ASSERT_NE(nozzle, nullptr);
    EXPECT_EQ(nozzle->readerProgId, QStringLiteral("Trask06.Reader"));
    EXPECT_EQ(nozzle->title, QStringLiteral("Nozzle"));
    EXPECT_FALSE(nozzle->icon.isNull());
    expectStartButtonShown(shell, QStringLiteral("Trask06"), "trask06-host-list.png");
}

} // namespace
