// The expert module started from the host shell as the operator starts it,
// on the simulated boards: the object page, F8 on (each step after its page's
// timer) through the inspection data and the instrument's large panel, the
// panel's special key on to the probe page, on through the set-up page, the
// three monitors and the pre-set-up page into the on-line window, and F4
// ending the module; then, with a stored weld, the on-line window records the
// test block's echoes as the probe moves across the weld, F6 and a pass keep
// a raw B-scan, F12 saves the scan under the module's prefix and the Reader
// opens it again.
#include "testsupport/buildfiles.h"
#include "hostfixture.h"
#include "testsupport/libraries.h"

#include <com/dispatch.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

class Calden06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        // Installed as the run script installs them, so that what the module
        // writes beside itself (its probes) stays in the data root.
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Calden06.so")).absolutePath())
                        .isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Calden06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                           "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                           "Corvex2006", "Drossel", "Murrow"}),
                  "");
    }
    static void grab(forms::Form& form, const char* name)
    {
        const QImage picture = forms::test::grab(form);
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << name << " is drawn";
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(Calden06Host, FromTheObjectPageThroughTheWizardToThePreSetupAndOut)
{
    // A probe name, so that the probe page's Next can save the probe.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Expert").writeString(u"ProbeName",
                                                                                           QStringLiteral("MWB45"));
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Calden06")));
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";
    grab(*obj, "calden06-objform.png");

    fkey(*obj, 8);
    forms::test::advance(100);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr) << "F8 goes on to the inspection data";
    fkey(*data, 8);
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";

    fkey(*large, 8);
    forms::Form* probe = shown(QStringLiteral("Probe"));
    ASSERT_NE(probe, nullptr) << "the panel's special key goes on to the probe page";
    EXPECT_EQ(panel(), nullptr);
    grab(*probe, "calden06-probeform.png");

    forms::Form* page = probe;
    for (const char* caption : {"Inspection Setup", "Coupling Monitor", "Probe Location Monitor",
                                "Probe Sviweling Monitor", "Raw Data B-Scan Pre-Setup"}) {
        SCOPED_TRACE(caption);
        fkey(*page, 8);
        forms::test::advance(100);
        QCoreApplication::processEvents();
        page = shown(QString::fromLatin1(caption));
        ASSERT_NE(page, nullptr) << "F8 goes on";
    }
    grab(*page, "calden06-frmroot.png");
    fkey(*page, 8);
    forms::test::advance(100);
    page = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the on-line window";

    fkey(*page, 4);
    forms::test::advance(100);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the host's list returns";
}

TEST_F(Calden06Host, TheOnLineWindowRecordsTheWeldKeepsARawBScanAndF12SavesTheScan)
{
    constexpr auto kKey = u"Software\\Sorvik2006\\Expert";
    const QString results = QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\");
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
    QDir(sys::hostPath(results)).removeRecursively();
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "20"}, {u"WeldWidth", "20"}, {u"SkipNo", "2"}, {u"ScanIndex", "1"},
        {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "MWB45"}, {u"ProbeDelay", "2"}};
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
    ASSERT_TRUE(shell.start(QStringLiteral("Calden06")));
    settle();
    forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(page, nullptr);
    fkey(*page, 8);
    page = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(page, nullptr);
    fkey(*page, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr);
    fkey(*large, 8);
    for (const char* step : {"Probe", "Inspection Setup", "Coupling Monitor"}) {
        page = shown(QString::fromLatin1(step));
        ASSERT_NE(page, nullptr) << step;
        harness.boxes().answer(forms::vbYes); // storing the probe, if asked
        fkey(*page, 8);
        settle();
    }
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    // The probe at 100 stands at the X-value from the zero.
    forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
    QCoreApplication::processEvents();
    for (const char* step : {"Probe Location Monitor", "Probe Sviweling Monitor", "Raw Data B-Scan Pre-Setup"}) {
        page = shown(QString::fromLatin1(step));
        ASSERT_NE(page, nullptr) << step;
        fkey(*page, 8);
        settle();
    }

    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the on-line window";
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);
    vb::Variant zero[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetLZero", com::CallKind::Method, zero);
    const float lZero = vb::CSng(zero[0]);
    EXPECT_EQ(lZero, 100.0f - 13) << "the X-value from the probe's place";
    // From the probe front over the weld reference out over both legs, 100 mm along the weld.
    for (float d = 14; d <= 40; d += 2)
        moveProbe(100, lZero + d);
    auto log = [&] { return vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n'); };
    const QStringList calls = log();
    EXPECT_GE(calls.filter(QStringLiteral("DrawAScanPoint 100 ")).size(), 10) << calls.join(u'\n').toStdString();
    EXPECT_FALSE(calls.filter(QStringLiteral("AddIndication")).isEmpty()) << "the test block's echoes";
    grab(*imaging, "calden06-online.png");

    // F6 starts a raw B-scan at the probe's place, a pass across, F12 keeps it.
    fkey(*imaging, 6);
    EXPECT_TRUE(vb::CBool(com::invoke(control, u"RawCapture", com::CallKind::Get)));
    for (float d = 40; d >= 14; d -= 2)
        moveProbe(100, lZero + d);
    fkey(*imaging, 12);
    EXPECT_EQ(harness.modalPending(), 0u) << "no save dialog for a raw B-scan";
    EXPECT_FALSE(vb::CBool(com::invoke(control, u"RawCapture", com::CallKind::Get)));
    EXPECT_EQ(vb::CInt(com::invoke(control, u"StoredBScanCount", com::CallKind::Get)), 1);

    harness.whenModal([](forms::Form& dialog) {
        auto* name = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Text(), QStringLiteral("EXP00001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    fkey(*imaging, 12);
    EXPECT_EQ(harness.modalPending(), 0u);
    const QString file = results + QStringLiteral("EXP00001.t06");
    ASSERT_TRUE(QFile::exists(sys::hostPath(file)));

    fkey(*imaging, 4);
    settle();
    EXPECT_FALSE(shell.module()) << "Exit ended the module";

    ASSERT_TRUE(readerLoads("Calden06.Reader", file)) << "the Reader opens the scan";
    QObject* reopened = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->controlNamed(QStringLiteral("Drossel1")))
            reopened = f->controlNamed(QStringLiteral("Drossel1"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(vb::CInt(com::invoke(reopened, u"StoredBScanCount", com::CallKind::Get)), 1) << "with its raw B-scan";
}

} // namespace
