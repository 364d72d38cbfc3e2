// The expert module started from the host shell as the operator starts it,
// on the simulated boards: the object page, F8 on (each step after its page's
// timer) through the inspection data and the instrument's large panel, the
// panel's special key on to the probe page, on through the set-up page, the
// three monitors and the pre-set-up page into the on-line window, and F4
// ending the module; then, with a stored weld, the on-line window records the
// test block's echoes as the probe moves across the weld, F6 and a pass keep
// a raw B-scan, F12 saves the scan under the module's prefix and the Reader
// opens it again (the other modules' Readers refuse it): the whole report on
// the "PDF" printer, image processing, a filtration level, a measurement, the
// B-scan view with its A-scan, and Exit twice.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "testsupport/pdf.h"
#include <tests/integration/hostfixture.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <print/printers.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

namespace {

class Calden06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Installed as the run script installs them, so that what the module
        // writes beside itself (its probes) stays in the data root.
        installAsTheRunScriptDoes(u"Calden06.so", {"Calden06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                   "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006", "Drossel",
                                                   "Murrow", "Gastrow", "ReportPrinter", "Quolan06", "Marnix06",
                                                   "Ruddick"});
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

TEST_F(Calden06Host, TheModuleIsListedWithItsTitleIconAndReader)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* expert = listed(shell, u"Calden06");
    ASSERT_NE(expert, nullptr);
    EXPECT_EQ(expert->readerProgId, QStringLiteral("Calden06.Reader"));
    EXPECT_EQ(expert->title, QStringLiteral("Expert"));
    EXPECT_FALSE(expert->icon.isNull());
    expectStartButtonShown(shell, QStringLiteral("Calden06"));
}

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
        settle();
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
    settle(20);
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the host's list returns";
}

TEST_F(Calden06Host, TheOnLineWindowRecordsTheWeldKeepsARawBScanAndF12SavesTheScanForPostProcessing)
{
    onThePositionFreeBlock();
    constexpr auto kKey = u"Software\\Sorvik2006\\Expert";
    const QString results = QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\");
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey);
    QDir(sys::hostPath(results)).removeRecursively();
    const std::pair<const char16_t*, const char*> params[] = {
        {u"WeldThick", "20"}, {u"WeldWidth", "20"}, {u"SkipNo", "2"}, {u"ScanIndex", "1"},
        {u"ProbeAngle", "45"}, {u"ProbeXValue", "13"}, {u"ProbeName", "MWB45"}, {u"ProbeDelay", "2"}};
    storeValues(kKey, params);
    const hosttest::HostProbe probe;
    ASSERT_TRUE(probe);
    probe.moveTo(50, 100);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Calden06")));
    settle(120);
    forms::Form* large = walkToPanel();
    ASSERT_NE(large, nullptr) << "the instrument's large panel";
    fkey(*large, 8);
    forms::Form* page = nullptr;
    for (const char* step : {"Probe", "Inspection Setup", "Coupling Monitor"}) {
        page = shown(QString::fromLatin1(step));
        ASSERT_NE(page, nullptr) << step;
        harness.boxes().answer(forms::vbYes); // storing the probe, if asked
        fkey(*page, 8);
        settle(120);
    }
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    // The probe's front (13 mm ahead) at the weld edge the probe window draws
    // at L 60.
    probe.moveTo(50, 60 + 13);
    forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
    QCoreApplication::processEvents();
    for (const char* step : {"Probe Location Monitor", "Probe Sviweling Monitor", "Raw Data B-Scan Pre-Setup"}) {
        page = shown(QString::fromLatin1(step));
        ASSERT_NE(page, nullptr) << step;
        if (page->Caption() == u"Probe Sviweling Monitor") {
            // The expert's monitor reads the swivel itself: 0 standing straight.
            EXPECT_EQ(probe.module(), QStringLiteral("Calden06"));
            forms::test::click(*page->controlNamed(QStringLiteral("CmdButton1")));
            hosttest::expectSwivelWalk(*page, probe, 15, {40, 200}, 100);
        }
        fkey(*page, 8);
        settle(120);
    }

    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the on-line window";
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);
    vb::Variant zero[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetLZero", com::CallKind::Method, zero);
    const float lZero = vb::CSng(zero[0]);
    EXPECT_EQ(lZero, 60.0f) << "the weld edge where the probe window draws it";
    // From the probe front over the weld reference out over both legs, 100 mm along the weld.
    for (float d = 14; d <= 40; d += 2)
        probe.moveTo(100, lZero + d);
    auto log = [&] { return vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n'); };
    const QStringList calls = log();
    EXPECT_GE(calls.filter(QStringLiteral("DrawAScanPoint 100 ")).size(), 10) << calls.join(u'\n').toStdString();
    EXPECT_FALSE(calls.filter(QStringLiteral("AddIndication")).isEmpty()) << "the test block's echoes";
    grab(*imaging, "calden06-online.png");

    // F6 starts a raw B-scan at the probe's place, a pass across, F12 keeps it.
    fkey(*imaging, 6);
    EXPECT_TRUE(vb::CBool(com::invoke(control, u"RawCapture", com::CallKind::Get)));
    for (float d = 40; d >= 14; d -= 2)
        probe.moveTo(100, lZero + d);
    fkey(*imaging, 12);
    EXPECT_EQ(harness.modalPending(), 0u) << "no save dialog for a raw B-scan";
    EXPECT_FALSE(vb::CBool(com::invoke(control, u"RawCapture", com::CallKind::Get)));
    EXPECT_EQ(vb::CInt(com::invoke(control, u"StoredBScanCount", com::CallKind::Get)), 1);

    saveAsOffered(*imaging, QStringLiteral("EXP00001.t06"));
    const QString file = results + QStringLiteral("EXP00001.t06");
    ASSERT_TRUE(QFile::exists(sys::hostPath(file)));
    {
        // The head's version words, masked with the file's length: layout 2, the expert module 7.
        QFile saved(sys::hostPath(file));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray head = saved.read(20);
        ASSERT_EQ(head.size(), 20);
        const int32_t length = qFromLittleEndian<int32_t>(head.constData() + 4);
        const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(head.constData() + 16) ^ length);
        EXPECT_EQ(words & 0xFFFF, 2u);
        EXPECT_EQ(words >> 16, 7u);
    }

    fkey(*imaging, 4);
    settle(120);
    EXPECT_FALSE(shell.module()) << "Exit ended the module";
    EXPECT_GE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).valueNames().size(), 40) << "the saved parameters";
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Calden06"),
              std::nullopt)
        << "the module writes no Apps value";

    // The other modules' Readers refuse the expert scan: no window, no box.
    size_t boxes = harness.boxes().shown().size();
    for (const char* other : {"Quolan06.Reader", "Marnix06.Reader"}) {
        auto foreign = com::createInstance<com::IUnknown>(QString::fromLatin1(other));
        ASSERT_TRUE(foreign) << other;
        vb::Variant named[] = {file};
        EXPECT_FALSE(bool(vb::CBool(
            com::invokeByRef(com::qobjectOf(foreign.get()), u"LoadFromFile", com::CallKind::Method, named))))
            << other;
        EXPECT_EQ(visibleForms(&shell.window()), 0) << other;
    }
    EXPECT_EQ(harness.boxes().shown().size(), boxes);

    // And the expert Reader refuses the template's file: no window, no box, no file made.
    const QString quolanFile = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000133.t06");
    {
        ASSERT_TRUE(shell.start(QStringLiteral("Quolan06")));
        settle(120);
        ASSERT_TRUE(shell.module());
        vb::Array<float> pr(0, 50);
        const vb::Variant args[] = {quolanFile, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4),
                                    vb::Array<uint8_t>::fromVector({9, 8}), int32_t(2), pr};
        com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
        forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."));
        ASSERT_NE(first, nullptr);
        fkey(*first, 4);
        settle(120);
        settle(20);
        ASSERT_FALSE(shell.module()) << "the template's module ended";
    }
    ASSERT_TRUE(QFile::exists(sys::hostPath(quolanFile)));
    const QStringList before = QDir(sys::hostPath(results)).entryList(QDir::Files);
    boxes = harness.boxes().shown().size();
    {
        auto expert = com::createInstance<com::IUnknown>(QStringLiteral("Calden06.Reader"));
        ASSERT_TRUE(expert);
        vb::Variant named[] = {quolanFile};
        EXPECT_FALSE(bool(
            vb::CBool(com::invokeByRef(com::qobjectOf(expert.get()), u"LoadFromFile", com::CallKind::Method, named))));
        EXPECT_EQ(visibleForms(&shell.window()), 0);
        EXPECT_EQ(harness.boxes().shown().size(), boxes);
        EXPECT_EQ(QDir(sys::hostPath(results)).entryList(QDir::Files), before);
    }

    // The saved scan opened through the module's Reader, held as a host holds it (the module is
    // not in the host's list of Readers): image processing, a filtration level, a length
    // measurement by two clicks, the stored B-scan and its A-scan.
    auto reader = com::createInstance<com::IUnknown>(QStringLiteral("Calden06.Reader"));
    ASSERT_TRUE(reader);
    vb::Variant name[] = {file};
    ASSERT_TRUE(vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile", com::CallKind::Method, name)))
        << "the Reader opens the scan";
    settle(120);
    forms::Form* window = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->Visible() && f->controlNamed(QStringLiteral("mnuBScan")))
            window = f;
    ASSERT_NE(window, nullptr) << "the post-processing window";
    forms::Control* view = window->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(vb::CInt(com::invoke(view, u"StoredBScanCount", com::CallKind::Get)), 1) << "with its raw B-scan";
    const auto named = [&](const char* name, int index = -1) -> forms::Control* {
        for (forms::Control* c : window->Controls())
            if (c->Name() == QLatin1String(name) && c->Index() == index)
                return c;
        return nullptr;
    };
    const auto choose = [&](const char* name, int index = -1) {
        auto* item = qobject_cast<forms::Menu*>(named(name, index));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->Visible() && item->Enabled()) << name;
        item->click();
        QCoreApplication::processEvents();
    };
    const auto caption = [&](const char* name) { return qobject_cast<forms::Label*>(named(name))->Caption(); };
    grab(*window, "calden06-pp.png");

    // The whole report on the "PDF" printer: head page, data page and graphics page on A4.
    QDir(print::outputFolder()).removeRecursively();
    boxes = harness.boxes().shown().size();
    choose("mnuPrintWhole");
    ASSERT_EQ(testsupport::pdfFiles().size(), 1);
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 3);
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no failure box";

    choose("mnuIP");
    choose("mnuAF4");
    EXPECT_EQ(vb::CInt(com::invoke(view, u"FiltrationLevel", com::CallKind::Get)), 3);
    EXPECT_EQ(caption("Label6"), QStringLiteral("Filtration Level: >6 dB"));
    choose("mnuMeasureLength");
    const QPoint from(view->widget()->width() / 3, view->widget()->height() / 4);
    const QPoint to(view->widget()->width() / 2, view->widget()->height() / 4);
    forms::test::mouseDown(*view, from);
    forms::test::mouseUp(*view, from);
    forms::test::mouseDown(*view, to);
    forms::test::mouseUp(*view, to);
    QCoreApplication::processEvents();
    const QString length =
        vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Text1(0)")), u"Text", com::CallKind::Get));
    EXPECT_TRUE(length.endsWith(QStringLiteral(" mm")) && !length.startsWith(u'-')) << length.toStdString();
    grab(*window, "calden06-ip.png");

    choose("mnuBScanL", 0);
    EXPECT_TRUE(named("Frame4")->Visible()) << "the B-scan view";
    choose("mnuAScan");
    EXPECT_TRUE(vb::CBool(com::invoke(view, u"AScanShown", com::CallKind::Get))) << "its A-scan";
    grab(*window, "calden06-bscan.png");

    choose("mnuExit");
    EXPECT_TRUE(named("Frame2")->Visible()) << "back to image processing";
    choose("mnuExit");
    settle(120);
    EXPECT_FALSE(window->isLoaded()) << "the second Exit closes the window";
}

} // namespace
