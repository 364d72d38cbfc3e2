// The planar module as the host shell finds and starts it: listed with its
// title, description and icon; started on the simulated boards, the object
// page (a name typed on the on-screen keyboard's Cyrillic layout), F8 on to the inspection data and the instrument's panel, its special
// button on to the probe page, and F4 ending the module; the probe step
// lists the stored probes, the set-up step refuses Next with a skip that
// cannot be inspected and goes on with one that can, the coupling monitor
// sounds the speaker while the couplant is lost, and the location monitor
// follows; from there the swivel monitor and the on-line window, which
// records the flaw of the simulated test block as the probe moves across the
// weld and saves the scan with F12 under the module's prefix (above the weld
// with the stopper on and its arrow keys taken); the host opens
// that scan in the post-processing window (the other modules' Readers refuse
// it), where filtration and a length measured with the control's keys reach
// the read-out frame, two recovery points are added and the whole report,
// the graphics page, the post-processing page and a view page reach the "PDF"
// printer; and the planar Reader refuses the other modules' files.
#include "testsupport/buildfiles.h"
#include "testsupport/hostfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <print/printers.h>
#include <registry/key.h>
#include <ports/simulation.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/keyboard.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <QFileInfo>
#include <QImage>

#include <optional>

namespace {

class Golith06Host : public hosttest::HostFixture {
protected:
    // The libraries installed in the program folder as the run script
    // installs them: the module in a folder of its own, its probes beside it.
    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Golith06.so", {"Golith06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                   "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006",
                                                   "Fenwright", "Murrow", "Gastrow", "ReportPrinter", "Marnix06",
                                                   "Ruddick"});
    }
    Golith06Host()
    {
        QDir(print::outputFolder()).removeRecursively();
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("RU")});
    }
    ~Golith06Host() override
    {
        QDir(print::outputFolder()).removeRecursively();
        sys::loadKeyboardLayouts(); // the machine's own again
    }

    // The shown window that has the control.
    static forms::Form* visibleWindow(const QString& control)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(control))
                return f;
        return nullptr;
    }
    static constexpr auto kKey = u"Software\\Sorvik2006\\Planar";
    const QString kInspectorName = QStringLiteral("Петров");
    const QString results = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\");
    std::optional<hosttest::HostProbe> probe;

    // The planar values stored (the probe beside the weld or above it), the
    // module started from the host and its wizard walked to the on-line window.
    void walkToImaging(sorvikhost::HostShell& shell, const char* aboveWeld, forms::Form*& imaging)
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
        QDir(sys::hostPath(results)).removeRecursively();
        const std::pair<const char16_t*, const char*> params[] = {
            {u"WeldThick", "20"}, {u"WeldWidth", "20"},     {u"SkipNo", "2"},          {u"ScanIndex", "1"},
            {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "PL-45"}, {u"ProbeDelay", "2"},
            {u"AboveWeld", aboveWeld}};
        storeValues(kKey, params);
        probe.emplace();
        ASSERT_TRUE(*probe);
        probe->moveTo(50, 100);

        ASSERT_TRUE(shell.start(QStringLiteral("Golith06")));
        settle(120);
        forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
        ASSERT_NE(page, nullptr);
        // The job typed, the inspector's name on the on-screen keyboard's Cyrillic layout.
        forms::Control* box = page->controlNamed(QStringLiteral("EditBox1"));
        forms::test::click(*box);
        box->SetFocus();
        forms::test::typeText(*page, QStringLiteral("Q-7"));
        box = page->controlNamed(QStringLiteral("EditBox12"));
        forms::test::click(*box);
        box->SetFocus();
        com::invoke(page->controlNamed(QStringLiteral("Hollin1")), u"SwitchLayout", com::CallKind::Method);
        ASSERT_NO_FATAL_FAILURE(hosttest::typeOnScreen(*page, kInspectorName));
        const vb::Variant font = com::invoke(box, u"Font", com::CallKind::Get);
        EXPECT_EQ(vb::CInt(com::invoke(font, u"Charset", com::CallKind::Get)), 204);
        EXPECT_EQ(qobject_cast<forms::TextBox*>(box)->Text(), kInspectorName);
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Data"));
        ASSERT_NE(page, nullptr);
        fkey(*page, 8);
        forms::Form* large = panel();
        ASSERT_NE(large, nullptr);
        qobject_cast<forms::CommandButton*>(large->controlNamed(QStringLiteral("CmdTbs")))->click();
        QCoreApplication::processEvents();
        for (const char* step : {"Probe", "Inspection Setup", "Coupling Monitor"}) {
            page = shown(QString::fromLatin1(step));
            ASSERT_NE(page, nullptr) << step;
            harness.boxes().answer(forms::vbYes); // storing the probe, if asked
            fkey(*page, 8);
            settle(120);
        }
        page = shown(QStringLiteral("Probe Location Monitor"));
        ASSERT_NE(page, nullptr);
        // The probe's front (13 mm ahead) at the weld edge the probe window
        // draws at L 60, as the module holds it.
        EXPECT_EQ(probe->module(), QStringLiteral("Golith06"));
        probe->moveTo(50, 60 + 13);
        forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
        QCoreApplication::processEvents();
        fkey(*page, 8);
        settle(120);
        page = shown(QStringLiteral("Probe Sviweling Monitor"));
        ASSERT_NE(page, nullptr) << "the swivel monitor";
        EXPECT_EQ(probe->module(), QStringLiteral("Golith06"));
        forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
        hosttest::expectSwivelWalk(*page, *probe, 15, {40, 200}, 100);
        probe->moveTo(50, 100);
        fkey(*page, 8);
        settle(120);
        imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
        ASSERT_NE(imaging, nullptr) << "the on-line window";
    }
    // F12 with the proposed name taken.
    void saveWithF12(forms::Form& imaging)
    {
        saveAsOffered(imaging, QStringLiteral("Q2000001.t06"));
        EXPECT_TRUE(QFile::exists(sys::hostPath(results + QStringLiteral("Q2000001.t06"))));
    }
};

TEST_F(Golith06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* planar = listed(shell, u"Golith06");
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->title, QStringLiteral("Q2-TARVEN"));
    EXPECT_EQ(planar->description, QStringLiteral("Sorvik Inspection of Planar Butt Joints"));
    EXPECT_EQ(planar->readerProgId, QStringLiteral("Golith06.Reader"));
    EXPECT_FALSE(planar->icon.isNull());
}

TEST_F(Golith06Host, TheWizardRunsToTheProbePageAndF4EndsIt)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Golith06")));
    EXPECT_FALSE(shell.window().Visible()) << "the list is hidden while the module runs";
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";
    fkey(*obj, 8);
    forms::test::advance(100);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    fkey(*data, 8);
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";

    auto* special = qobject_cast<forms::CommandButton*>(large->controlNamed(QStringLiteral("CmdTbs")));
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->Enabled());
    special->click();
    QCoreApplication::processEvents();
    forms::Form* probe = shown(QStringLiteral("Probe"));
    ASSERT_NE(probe, nullptr) << "the special button goes on to the probe page";
    EXPECT_EQ(panel(), nullptr);

    fkey(*probe, 4);
    forms::test::advance(100);
    settle(20);
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the list returns";
}

TEST_F(Golith06Host, FromTheProbeStepThroughTheSetUpCheckAndTheCouplingAlarmToTheLocationMonitor)
{
    const QString folder = sys::hostPath(sys::moduleFolder(QStringLiteral("Golith06")) + QStringLiteral("\\prb"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile stored(folder + QStringLiteral("/Stored.pr1"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    // 16 records of 16 bytes, a single in each: 9999 thirteen times, then
    // delay 4.4 µs, X-value 13 mm and angle 45 degrees.
    for (float v : {9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f, 9999.f,
                    9999.f, 4.4f, 13.f, 45.f}) {
        QByteArray record(16, '\0');
        qToLittleEndian(v, record.data());
        stored.write(record);
    }
    stored.close();

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Golith06")));
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr);
    fkey(*obj, 8);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    fkey(*data, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr);
    qobject_cast<forms::CommandButton*>(large->controlNamed(QStringLiteral("CmdTbs")))->click();
    QCoreApplication::processEvents();
    forms::Form* probe = shown(QStringLiteral("Probe"));
    ASSERT_NE(probe, nullptr);
    auto* list = qobject_cast<forms::ComboBox*>(probe->controlNamed(QStringLiteral("Combo1")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_EQ(list->List(0), QStringLiteral("STORED"));

    fkey(*probe, 8);
    forms::Form* setup = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(setup, nullptr) << "the stored probe chosen, F8 goes on to the set-up step";
    // One leg and the thinnest weld, 5 mm, by the arrow keys.
    setup->controlNamed(QStringLiteral("pctSkipVal"))->SetFocus();
    for (int i = 0; i < 4; ++i)
        key(*setup, forms::vbKeyDown);
    setup->controlNamed(QStringLiteral("pctWTVal"))->SetFocus();
    for (int i = 0; i < 60; ++i)
        key(*setup, forms::vbKeyDown);
    harness.boxes().answer(forms::vbOK);
    fkey(*setup, 8);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_TRUE(harness.boxes().shown().back().prompt.startsWith(QStringLiteral("The selected skip")));
    EXPECT_EQ(shown(QStringLiteral("Inspection Setup")), setup) << "the page stays";

    // Two legs and 20 mm pass: on to the coupling monitor, whose alarm sounds
    // the speaker while the probe is not coupled, then to the location monitor.
    setup->controlNamed(QStringLiteral("pctSkipVal"))->SetFocus();
    key(*setup, forms::vbKeyUp);
    setup->controlNamed(QStringLiteral("pctWTVal"))->SetFocus();
    for (int i = 0; i < 3; ++i)
        key(*setup, forms::vbKeyUp);
    fkey(*setup, 8);
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
    forms::Form* coupling = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(coupling, nullptr) << "the coupling step";
    auto& sim = bus.backend<ports::Simulation>();
    coupling->controlNamed(QStringLiteral("Picture3"))->SetFocus();
    for (int i = 0; i < 20; ++i)
        key(*coupling, forms::vbKeyUp); // the noise level up from 0
    forms::test::advance(200);
    EXPECT_FALSE(sim.speaker().sounding()) << "coupled: quiet";
    sim.moduleBoard().setCoupled(false);
    forms::test::advance(200);
    EXPECT_TRUE(sim.speaker().sounding()) << "the couplant lost: the alarm sounds";
    sim.moduleBoard().setCoupled(true);
    forms::test::advance(200);
    EXPECT_FALSE(sim.speaker().sounding());

    fkey(*coupling, 8);
    forms::Form* location = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(location, nullptr) << "the location step";
    fkey(*location, 4);
    settle(20);
    EXPECT_FALSE(shell.module());
}

TEST_F(Golith06Host, TheOnLineWindowRecordsTheFlawAcrossTheWeldAndF12SavesTheScan)
{
    onThePositionFreeBlock();
    sorvikhost::HostShell shell;
    forms::Form* imaging = nullptr;
    ASSERT_NO_FATAL_FAILURE(walkToImaging(shell, "0", imaging));
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);
    // The zero the location step handed to the Inspector as it closed.
    vb::Variant zero[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetCoordZero", com::CallKind::Method, zero);
    const float lZero = vb::CSng(zero[0]);
    EXPECT_EQ(lZero, 60.0f) << "the weld edge where the probe window draws it";
    // Away from the weld, from the X-value out over both legs, 100 mm along it.
    for (float d = 14; d <= 40; d += 2)
        probe->moveTo(100, lZero + d);
    const QStringList calls = vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n');
    EXPECT_GE(calls.filter(QStringLiteral("DrawIndication 100 ")).size(), 10) << calls.join(u'\n').toStdString();
    EXPECT_FALSE(calls.filter(QStringLiteral("AddIndication")).isEmpty()) << "the flaw's echo";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::grab(*imaging).save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("golith06-online.png")));

    saveWithF12(*imaging);

    const auto ended = [&] {
        return vb::CLng(com::invoke(com::qobjectOf(shell.notifier()), u"EndedCount", com::CallKind::Get));
    };
    fkey(*imaging, 4);
    settle(120);
    EXPECT_FALSE(shell.module()) << "Exit ended the module";
    const QString saved = results + QStringLiteral("Q2000001.t06");
    EXPECT_EQ(versionWords(testsupport::readHostFile(sys::hostPath(saved))), std::make_pair(2, 1));
    const reg::Key planarKey = reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey);
    QStringList names = planarKey.valueNames();
    names.removeIf([](const QString& n) { return n.endsWith(u"_CS"); });
    EXPECT_EQ(names.size(), 37) << names.join(u' ').toStdString();
    EXPECT_EQ(planarKey.readString(u"JobNo").value_or(""), QStringLiteral("Q-7"));
    EXPECT_EQ(planarKey.readString(u"Inspector_CS").value_or(""), QStringLiteral("204"));
    EXPECT_FALSE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Golith06"));
    EXPECT_FALSE(readerLoads("Quolan06.Reader", saved));
    EXPECT_FALSE(readerLoads("Marnix06.Reader", saved));
    EXPECT_EQ(visibleWindow(QStringLiteral("mnuPrintWhole")), nullptr);

    // The host opens the saved scan in the post-processing window on the planar control.
    ASSERT_TRUE(shell.open(results + QStringLiteral("Q2000001.t06")));
    settle(120);
    forms::Form* window = visibleWindow(QStringLiteral("mnuPrintWhole"));
    ASSERT_NE(window, nullptr);
    forms::Control* viewer = window->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_GT(vb::CInt(com::invoke(viewer, u"IndicationCount", com::CallKind::Get)), 0) << "the recorded flaw";
    const auto menu = [&](const char* name) {
        auto* m = static_cast<forms::Menu*>(window->controlNamed(QString::fromLatin1(name)));
        EXPECT_NE(m, nullptr) << name;
        return m;
    };
    const auto text = [&](const char* name) {
        return vb::CStr(com::invoke(window->controlNamed(QString::fromLatin1(name)), u"Text", com::CallKind::Get));
    };
    // Image processing, "> 0 dB" and an L measurement taken with the control's keys.
    menu("mnuIP")->click();
    ASSERT_TRUE(window->controlNamed(QStringLiteral("Frame2"))->Visible());
    menu("mnuAF7")->click();
    EXPECT_EQ(static_cast<forms::Label*>(window->controlNamed(QStringLiteral("Label6")))->Caption(),
              QStringLiteral("Filtration Level: >0 dB"));
    EXPECT_EQ(vb::CInt(com::invoke(viewer, u"FiltrationLevel", com::CallKind::Get)), 6);
    const QString placeholder = text("Text1(0)");
    menu("mnuMeasureLength")->click();
    viewer->SetFocus();
    forms::test::pressKey(*window, forms::vbKeyReturn);
    for (int i = 0; i < 5; ++i)
        forms::test::pressKey(*window, forms::vbKeyRight);
    forms::test::pressKey(*window, forms::vbKeyReturn);
    QCoreApplication::processEvents();
    EXPECT_NE(text("Text1(0)"), placeholder);
    EXPECT_TRUE(text("Text1(0)").endsWith(QStringLiteral(" mm"))) << text("Text1(0)").toStdString();
    EXPECT_NE(text("Text2(0)"), placeholder) << "the projection length";
    EXPECT_EQ(text("Text1(1)"), placeholder) << "the other kinds untouched";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(*window, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("golith06-ppform.png")));

    // Two recovery points, then the whole report, the graphics page, the
    // post-processing page and the control's view page on the "PDF" printer.
    menu("mnuAddPoint")->click();
    menu("mnuAddPoint")->click();
    EXPECT_EQ(vb::CInt(com::invoke(viewer, u"PointCount", com::CallKind::Get)), 2);
    int pdfs = 0;
    for (const char* item : {"mnuPrintWhole", "mnuPrintGraphics", "mnuPrintIP"}) {
        menu(item)->click();
        EXPECT_EQ(testsupport::pdfFiles().size(), ++pdfs) << item;
    }
    viewer->SetFocus();
    forms::test::pressKey(*window, 'P', forms::vbCtrlMask);
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::pdfFiles().size(), ++pdfs) << "the view page";
    EXPECT_TRUE(harness.boxes().shown().empty());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        for (const QString& pdf : testsupport::pdfFiles())
            QFile::copy(print::outputFolder() + u'/' + pdf,
                        QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("golith06-") + pdf));
    const int endedBefore = ended();
    menu("mnuExit")->click();
    settle(120);
    EXPECT_FALSE(window->isLoaded());
    EXPECT_EQ(ended(), endedBefore + 1) << "ModuleEnded";
}

TEST_F(Golith06Host, ThePlanarReaderRefusesTheOtherModulesFiles)
{
    const QString planar = sys::hostPath(results);
    QDir(planar).removeRecursively();
    QDir().mkpath(planar);
    vb::Array<float> pr(0, 50);
    pr(35) = 31;
    for (const auto& [progId, file] : {std::pair{"Quolan06.Inspector", "C:\\Sorvik 2006 Results\\Quolan\\QL000078.t06"},
                                       std::pair{"Marnix06.Inspector", "C:\\Sorvik 2006 Results\\Marnix\\MX000078.t06"}}) {
        SCOPED_TRACE(progId);
        auto inspector = com::createInstance<com::IUnknown>(QString::fromLatin1(progId));
        ASSERT_TRUE(inspector);
        com::invoke(com::qobjectOf(inspector.get()), u"Start", com::CallKind::Method);
        settle(120);
        const vb::Variant args[] = {QString::fromLatin1(file), vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4),
                                    vb::Array<uint8_t>::fromVector({9, 8}), int32_t(2), pr};
        com::invoke(com::qobjectOf(inspector.get()), u"SaveDataFile", com::CallKind::Method, args);
        com::invoke(com::qobjectOf(inspector.get()), u"CloseModule", com::CallKind::Method);
        unloadForms();
        ASSERT_TRUE(QFileInfo::exists(sys::hostPath(QString::fromLatin1(file))));
        const size_t boxes = harness.boxes().shown().size();
        EXPECT_FALSE(readerLoads("Golith06.Reader", QString::fromLatin1(file)));
        EXPECT_EQ(visibleWindow(QStringLiteral("mnuPrintWhole")), nullptr) << "no window";
        EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
        EXPECT_TRUE(QDir(planar).entryList(QDir::Files).isEmpty()) << "no file made";
    }
}

TEST_F(Golith06Host, AboveTheWeldTheStopperTakesTheArrowKeysAndTheScanKeepsTheOption)
{
    sorvikhost::HostShell shell;
    forms::Form* imaging = nullptr;
    ASSERT_NO_FATAL_FAILURE(walkToImaging(shell, "1", imaging));
    QObject* stopper = imaging->controlNamed(QStringLiteral("Murrow1"));
    ASSERT_NE(stopper, nullptr);
    const auto stopping = [&] { return vb::CBool(com::invoke(stopper, u"Enabled", com::CallKind::Get)) != vb::False; };
    vb::Variant zero[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetCoordZero", com::CallKind::Method, zero);
    const float lZero = vb::CSng(zero[0]);
    probe->moveTo(100, lZero + 20);
    EXPECT_FALSE(stopping()) << "beyond the X-value";
    probe->moveTo(100, lZero + 5);
    EXPECT_TRUE(stopping()) << "over the weld";
    // The arrow-key hint beside it: a frame round its picture, no title bar
    // (nor the manager's buttons on one).
    forms::Form* hint = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && qstrcmp(f->metaObject()->className(), "tmpl::ArrowsForm") == 0)
            hint = f;
    ASSERT_NE(hint, nullptr) << "the arrow-key hint shown";
    settle(200);
    EXPECT_LE(hint->window()->geometry().top() - hint->window()->frameGeometry().top(), 4) << "no title bar";
    // The stopper's keys: the threshold up, the position on.
    for (int code : {forms::vbKeyUp, forms::vbKeyUp, forms::vbKeyRight})
        key(*imaging, code);
    EXPECT_EQ(shown(QStringLiteral("Sorvik On-Line Imaging")), imaging) << "the arrows stay with the stopper";
    for (float d = 2; d <= 12; d += 2)
        probe->moveTo(100, lZero + d);
    saveWithF12(*imaging);
    fkey(*imaging, 4);
    settle(120);
    EXPECT_FALSE(shell.module());
    auto reader = com::createInstance<com::IUnknown>(QStringLiteral("Golith06.Reader"));
    ASSERT_TRUE(reader);
    vb::Variant name[] = {results + QStringLiteral("Q2000001.t06")};
    ASSERT_NE(vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile", com::CallKind::Method, name)),
              vb::False);
    const vb::Variant above = com::invoke(com::qobjectOf(reader.get()), u"AboveWeld", com::CallKind::Get);
    EXPECT_EQ(vb::CInt(com::invoke(above, u"Value", com::CallKind::Get)), 1);
}

} // namespace
