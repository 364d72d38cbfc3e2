// The planar module as the host shell finds and starts it: listed with its
// title, description and icon; started on the simulated boards, the object
// page, F8 on to the inspection data and the instrument's panel, its special
// button on to the probe page, and F4 ending the module; the probe step
// lists the stored probes, the set-up step refuses Next with a skip that
// cannot be inspected and goes on with one that can, the coupling monitor
// sounds the speaker while the couplant is lost, and the location monitor
// follows; from there the swivel monitor and the on-line window, which
// records the flaw of the simulated test block as the probe moves across the
// weld and saves the scan with F12 under the module's prefix; the host opens
// that scan in the post-processing window, where filtration and a length
// measured with the control's keys reach the read-out frame.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <registry/key.h>
#include <ports/simulation.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <QFileInfo>
#include <QImage>

namespace {

class Golith06Host : public hosttest::HostFixture {
protected:
    // The libraries installed in the program folder as the run script
    // installs them: the module in a folder of its own, its probes beside it.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Golith06.so")).absolutePath())
                        .isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Golith06", "Quolan06", "Dravik36", "Pirel35", "Graven",
                                                           "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                           "Chimet", "Corvex2006", "Fenwright", "Murrow", "Gastrow",
                                                           "ReportPrinter"}),
                  "");
    }
};

TEST_F(Golith06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* planar = nullptr;
    for (const sorvikhost::ModuleEntry& m : shell.modules())
        if (m.name == u"Golith06")
            planar = &m;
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
    forms::test::advance(20);
    QCoreApplication::processEvents();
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
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module());
}

TEST_F(Golith06Host, TheOnLineWindowRecordsTheFlawAcrossTheWeldAndF12SavesTheScan)
{
    constexpr auto kKey = u"Software\\Sorvik2006\\Planar";
    const QString results = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\");
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
    QDir(sys::hostPath(results)).removeRecursively();
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "20"}, {u"WeldWidth", "20"}, {u"SkipNo", "2"}, {u"ScanIndex", "1"},
        {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "PL-45"}, {u"ProbeDelay", "2"}};
    reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, kKey);
    for (const auto& [name, value] : params)
        stored.writeString(name, QString::fromLatin1(value));
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    const auto moveProbe = [&](float x, float l) {
        const vb::Variant at[] = {x, l};
        com::invoke(probe.get(), u"MoveTo", com::CallKind::Method, at);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    };
    const auto settle = [] {
        forms::test::advance(120);
        QCoreApplication::processEvents();
    };
    moveProbe(50, 100);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Golith06")));
    settle();
    forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(page, nullptr);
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
        settle();
    }
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    // The probe at 100 stands at the X-value from the weld reference line.
    forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
    QCoreApplication::processEvents();
    fkey(*page, 8);
    settle();
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "the swivel monitor";
    fkey(*page, 8);
    settle();

    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the on-line window";
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);
    // The zero the location step handed to the Inspector as it closed.
    vb::Variant zero[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetCoordZero", com::CallKind::Method, zero);
    const float lZero = vb::CSng(zero[0]);
    EXPECT_EQ(lZero, 100.0f - 13) << "the X-value from the probe's place";
    // Away from the weld, from the X-value out over both legs, 100 mm along it.
    for (float d = 14; d <= 40; d += 2)
        moveProbe(100, lZero + d);
    const QStringList calls = vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n');
    EXPECT_GE(calls.filter(QStringLiteral("DrawIndication 100 ")).size(), 10) << calls.join(u'\n').toStdString();
    EXPECT_FALSE(calls.filter(QStringLiteral("AddIndication")).isEmpty()) << "the flaw's echo";
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::grab(*imaging).save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("golith06-online.png")));

    harness.whenModal([](forms::Form& dialog) {
        auto* name = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Text(), QStringLiteral("Q2000001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    fkey(*imaging, 12);
    EXPECT_EQ(harness.modalPending(), 0u);
    EXPECT_TRUE(QFile::exists(sys::hostPath(results + QStringLiteral("Q2000001.t06"))));

    fkey(*imaging, 4);
    settle();
    EXPECT_FALSE(shell.module()) << "Exit ended the module";

    // The host opens the saved scan in the post-processing window on the planar control.
    ASSERT_TRUE(shell.open(results + QStringLiteral("Q2000001.t06")));
    settle();
    forms::Form* window = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("mnuPrintWhole")))
            window = f;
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
    menu("mnuExit")->click();
    settle();
    EXPECT_FALSE(window->isLoaded());
}

} // namespace
