// The template's module as the host and the operator use it, through the
// registered libraries and class ids only, on the virtual clock with the
// scripted boxes and modal forms: the host shell starts Quolan06's
// Inspector; the wizard is driven with the hot keys, Enter, the on-screen
// keyboard and the simulated probe up to the on-line imaging window; the
// probe scans the weld from both sides; F12 stores the scan, F4 ends the
// module; the host opens the file in the post-processing window, which
// shows the same indications, processes, filters, measures and prints the
// whole report; then the same wizard without boards, and a refused file.
#include "testsupport/buildfiles.h"
#include "module_e2e.h"

#include "hostshell.h"
#include "hostwindow.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/testing.h>
#include <outside/ruddick/scan.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <print/printer.h>
#include <print/printers.h>
#include <registry/key.h>
#include <registry/registry.h>
#include <system/codepage.h>
#include <system/keyboard.h>
#include <testsupport/firing.h>
#include <testsupport/hostfiles.h>
#include <testsupport/pdf.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using hosttest::clickInto;
using hosttest::typeOnScreen;
using module_e2e::shownCaption;
using module_e2e::shownWith;

const QString kSettingsRoot = QStringLiteral("Software\\Sorvik2006");
const QString kModuleKey = QStringLiteral("Software\\Sorvik2006\\Quolan");
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\");
// The inspector's name, typed on the on-screen keyboard in its Cyrillic layout.
const QString kInspectorName = QStringLiteral("Петров");

QString grabDir()
{
    const QString dir = testsupport::builtFile(u"tests/integration/module/grabs");
    QDir().mkpath(dir);
    return dir;
}

vb::Variant get(QObject* o, QStringView member) { return com::invoke(o, member, com::CallKind::Get); }
vb::Variant get(forms::Control* c, QStringView member) { return com::invoke(c, member, com::CallKind::Get); }
void let(forms::Control* c, QStringView member, const vb::Variant& v)
{
    const vb::Variant args[] = {v};
    com::invoke(c, member, com::CallKind::Let, args);
}
// A parameter of the running Inspector, late-bound: its Value.
vb::Variant paramValue(QObject* inspector, QStringView name)
{
    return com::invoke(get(inspector, name), u"Value", com::CallKind::Get);
}

class ModuleEndToEnd : public ::testing::Test {
protected:
    // The module's probe files, in its own folder of the program folder.
    static QString probeFolder()
    {
        return sys::hostPath(sys::moduleFolder(QStringLiteral("Quolan06")) + QStringLiteral("\\prb"));
    }
    static void SetUpTestSuite() { ASSERT_TRUE(module_e2e::registerModuleLibraries()); }

    ModuleEndToEnd()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        QDir(sys::hostPath(kResults)).removeRecursively();
        QDir(probeFolder()).removeRecursively();
        QDir().mkpath(probeFolder());
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("RU")});
        probe = com::createInstance(QStringLiteral("Corvex2006.Probe"));
        moveProbe(0, 100);
        setProbeAngle(0);
    }
    ~ModuleEndToEnd() override
    {
        forms::UnloadForms();
        QCoreApplication::processEvents();
        sys::loadKeyboardLayouts(); // the machine's own again
    }

    void moveProbe(float x, float l)
    {
        const vb::Variant args[] = {x, l};
        com::invoke(com::qobjectOf(probe.get()), u"MoveTo", com::CallKind::Method, args);
    }
    void setProbeAngle(float degrees)
    {
        const vb::Variant args[] = {degrees};
        com::invoke(com::qobjectOf(probe.get()), u"Angle", com::CallKind::Let, args);
    }
    // The probe moved, the live readings and the acquisition threads given
    // a moment of real time, then the window timers a tick of the virtual clock.
    void probeAt(float x, float l, int virtualMs = 50)
    {
        moveProbe(x, l);
        realTime(15);
        forms::test::advance(virtualMs);
        QCoreApplication::processEvents();
    }
    static void realTime(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }
    // A key as the operator presses it on the window that has the focus;
    // the pages act on their deferral timer's tick.
    static void key(forms::Form& on, int vbKey, int shift = 0)
    {
        forms::test::pressKey(on, vbKey, shift);
        forms::test::advance(100);
        QCoreApplication::processEvents();
    }
    static void fkey(forms::Form& on, int f) { key(on, forms::vbKeyF1 + f - 1); }
    static QString focused(forms::Form& f) { return f.ActiveControl() ? f.ActiveControl()->Name() : QString(); }

    // The save dialog's next appearance: the proposed name checked and taken.
    void answerSaveDialog(QString& proposed)
    {
        harness.whenModal([&proposed](forms::Form& dialog) {
            auto* name = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
            ASSERT_NE(name, nullptr) << "the save dialog";
            proposed = name->Text();
            forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
        });
    }

    // From the host's list through the wizard up to the on-line imaging
    // window; the result is that window.
    forms::Form* throughTheWizard(sorvikhost::HostShell& shell);

    forms::test::Harness harness;
    com::Ref<com::IUnknown> probe;
    double gainAfterPanel = 0;
};

// The first page of a PDF as a picture (pdftoppm, where installed), rendered
// beside the PDF and copied to `png`.
void renderFirstPage(const QString& pdf, const QString& png)
{
    const QString pngBase = pdf + QStringLiteral("-page1");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        GTEST_LOG_(INFO) << "pdftoppm is not installed: the report's first page is not rendered";
        return;
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                   pngBase});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage page(pngBase + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500) << "the first page carries text";
    QFile::remove(png);
    QFile::copy(pngBase + QStringLiteral(".png"), png);
}

// The first page to the on-line imaging window, as the operator goes.
forms::Form* ModuleEndToEnd::throughTheWizard(sorvikhost::HostShell& shell)
{
    // 1. The host: the Inspector by class id, the notifier and the hot keys, the identity, Start.
    EXPECT_TRUE(shell.start(QStringLiteral("Quolan06")));
    EXPECT_EQ(shell.identity().appId, 2);
    EXPECT_EQ(shell.identity().title, QStringLiteral("Quolan"));
    EXPECT_EQ(shell.identity().inchFactorString, QStringLiteral("mm"));
    EXPECT_EQ(shell.identity().saveDir, kResults);
    EXPECT_FALSE(shell.identity().icon.isNull());
    forms::test::advance(100);

    // 2. The object: texts typed, the inspector's name on the keyboard's Cyrillic layout.
    forms::Form* obj = shownCaption(QStringLiteral("Describe the Object Under Test..."));
    EXPECT_NE(obj, nullptr) << "the object page";
    if (!obj)
        return nullptr;
    clickInto(*obj->controlNamed(QStringLiteral("EditBox1")));
    forms::test::typeText(*obj, QStringLiteral("Job-44"));
    clickInto(*obj->controlNamed(QStringLiteral("EditBox3")));
    forms::test::typeText(*obj, QStringLiteral("Pipe 219x20"));
    forms::Control* name = obj->controlNamed(QStringLiteral("EditBox12"));
    clickInto(*name);
    forms::Control* keyboard = obj->controlNamed(QStringLiteral("Hollin1"));
    EXPECT_EQ(vb::CLng(get(keyboard, u"TargetWindow")), vb::CLng(get(name, u"hWnd")))
        << "a click in the box points the keyboard at it";
    com::invoke(keyboard, u"SwitchLayout", com::CallKind::Method);
    EXPECT_EQ(vb::CStr(get(keyboard, u"Layout")), QStringLiteral("RU"));
    hosttest::typeOnScreen(*obj, kInspectorName);
    const vb::Variant font = get(name, u"Font");
    EXPECT_EQ(vb::CInt(com::invoke(font, u"Charset", com::CallKind::Get)), 204);
    EXPECT_EQ(qobject_cast<forms::TextBox*>(name)->Text(), kInspectorName);
    fkey(*obj, 8);

    forms::Form* data = shownCaption(QStringLiteral("Inspection Data"));
    EXPECT_NE(data, nullptr) << "F8 goes on to the inspection data";
    if (!data)
        return nullptr;
    clickInto(*data->controlNamed(QStringLiteral("EditBox1")));
    forms::test::typeText(*data, QStringLiteral("EN 1714"));
    fkey(*data, 8);

    // The instrument's large panel: firing on, the gain raised on its own row.
    forms::Form* panel = shownWith({"CmdTbs", "CmdExit"});
    EXPECT_NE(panel, nullptr) << "F8 opens the instrument's large panel";
    if (!panel)
        return nullptr;
    auto* sim = dynamic_cast<ports::Simulation*>(&ports::bus().backend());
    const double gainBefore = sim ? sim->pulserReceiver().settings().gainDb : 0;
    forms::Control* gainArrows = panel->controlNamed(QStringLiteral("IParamControl1"));
    for (int i = 0; i < 4; ++i) {
        const QPoint right(gainArrows->widget()->width() - 4, gainArrows->widget()->height() / 2);
        forms::test::mouseDown(*gainArrows, right);
        forms::test::mouseUp(*gainArrows, right);
    }
    if (sim) {
        gainAfterPanel = sim->pulserReceiver().settings().gainDb;
        EXPECT_GT(gainAfterPanel, gainBefore) << "the panel's arrows raise the receiver's gain";
    }
    qobject_cast<forms::CommandButton*>(panel->controlNamed(QStringLiteral("CmdTbs")))->click();
    QCoreApplication::processEvents();

    // The probe, stored under a new name.
    forms::Form* probePage = shownCaption(QStringLiteral("Probe"));
    EXPECT_NE(probePage, nullptr) << "the special button goes on to the probe step";
    if (!probePage)
        return nullptr;
    forms::Control* probeName = probePage->controlNamed(QStringLiteral("EditBox1"));
    clickInto(*probeName);
    let(probeName, u"Text", QString());
    forms::test::typeText(*probePage, QStringLiteral("P-1"));
    fkey(*probePage, 8);
    EXPECT_TRUE(QFileInfo::exists(probeFolder() + QStringLiteral("/P-1.pr1")))
        << "the probe is stored beside the module";

    // The scan set-up: two legs, the geometry check passes.
    forms::Form* setup = shownCaption(QStringLiteral("Inspection Setup"));
    EXPECT_NE(setup, nullptr) << "the probe stored, F8 goes on to the set-up";
    if (!setup)
        return nullptr;
    ports::bus().clearLog();
    fkey(*setup, 8);
    EXPECT_TRUE(harness.boxes().shown().empty()) << "no warning with two legs";

    // The coupling monitor: firing switched on as its step begins.
    forms::Form* coupling = shownCaption(QStringLiteral("Coupling Monitor"));
    EXPECT_NE(coupling, nullptr) << "the coupling monitor; shown: " << module_e2e::shownForms();
    if (!coupling)
        return nullptr;
    if (sim) {
        EXPECT_EQ(testsupport::firingSwitches(ports::bus().accesses()), QStringList{QStringLiteral("on")});
    }
    // The noise level raised with the arrows on its value, so that the ticks read the noise flag.
    coupling->controlNamed(QStringLiteral("Picture3"))->SetFocus();
    for (int i = 0; i < 10; ++i)
        forms::test::pressKey(*coupling, forms::vbKeyUp);
    fkey(*coupling, 8);

    // The probe location: New Setup, Confirm, Set Zero Line, X1 and X2, each
    // with Enter on the button that has the focus, the probe moved in between.
    forms::Form* location = shownCaption(QStringLiteral("Probe Location Monitor"));
    EXPECT_NE(location, nullptr) << "the location monitor; shown: " << module_e2e::shownForms();
    if (!location)
        return nullptr;
    location->controlNamed(QStringLiteral("btnNew"))->SetFocus();
    key(*location, forms::vbKeyReturn);
    EXPECT_EQ(focused(*location).toStdString(), "btnConfirm");
    key(*location, forms::vbKeyReturn);
    probeAt(47, 100);
    EXPECT_EQ(focused(*location).toStdString(), "btnSetZero");
    key(*location, forms::vbKeyReturn);
    probeAt(87, 100);
    EXPECT_EQ(focused(*location).toStdString(), "btnSetX1");
    key(*location, forms::vbKeyReturn);
    probeAt(133, 100);
    EXPECT_EQ(focused(*location).toStdString(), "btnSetX2");
    key(*location, forms::vbKeyReturn);
    EXPECT_EQ(focused(*location).toStdString(), "CmdButton2") << "the weld fixed, Next has the focus";
    key(*location, forms::vbKeyReturn);

    // The swivel monitor: the check switched on, then on.
    forms::Form* sviw = shownCaption(QStringLiteral("Probe Sviweling Monitor"));
    EXPECT_NE(sviw, nullptr) << "Enter on Next goes on to the swivel monitor; shown: " << module_e2e::shownForms();
    if (!sviw)
        return nullptr;
    forms::test::click(*sviw->controlNamed(QStringLiteral("CmdButton1")));
    forms::test::advance(100);
    {
        // Standing straight across the weld reads 0 on both sides of it.
        const hosttest::HostProbe held;
        hosttest::expectSwivelWalk(*sviw, held, 15, {60, 160}, 100);
        probeAt(133, 100);
    }
    fkey(*sviw, 8);

    forms::Form* insp = shownWith({"Fenwright1", "cmdExit"});
    EXPECT_NE(insp, nullptr) << "the on-line imaging window; shown: " << module_e2e::shownForms();
    return insp;
}

TEST_F(ModuleEndToEnd, FromTheHostShellThroughTheScanTheFileAndThePostProcessingToTheReport)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    sorvikhost::HostShell shell;
    forms::Form* insp = throughTheWizard(shell);
    ASSERT_NE(insp, nullptr);
    QObject* inspector = com::qobjectOf(shell.module().get());
    float x1 = 0, x2 = 0, lZero = 0;
    {
        std::vector<vb::Variant> a{vb::Variant(0.0f)};
        com::invokeByRef(inspector, u"GetX1", com::CallKind::Method, a);
        x1 = vb::CSng(a[0]);
        com::invokeByRef(inspector, u"GetX2", com::CallKind::Method, a);
        x2 = vb::CSng(a[0]);
        com::invokeByRef(inspector, u"GetLZero", com::CallKind::Method, a);
        lZero = vb::CSng(a[0]);
    }
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(x2, 120);
    EXPECT_EQ(lZero, 100);
    EXPECT_EQ(vb::CInt(paramValue(inspector, u"SviwCheck")), 1);

    // 3. The scan: along the weld on either side, one tick of the control's timer at each place.
    forms::Control* imaging = insp->controlNamed(QStringLiteral("Fenwright1"));
    int sideOne = 0;
    // The probe held square to the weld (no swivel), to either side.
    for (float x : {75.0f, 145.0f}) {
        setProbeAngle(0);
        for (float l = 100; l <= 200; l += 2)
            probeAt(x, l, 40);
        if (x == 75.0f)
            sideOne = vb::CLng(get(imaging, u"IndicationCount"));
    }
    // Lifted onto the weld, where it sees nothing: what is recorded after the
    // save adds no indication, so F4 leaves without asking.
    probeAt(x1 + 10, 200, 40);
    const int ticks = vb::CLng(get(imaging, u"TickCount"));
    const int indications = vb::CLng(get(imaging, u"IndicationCount"));
    EXPECT_GE(ticks, 102) << "a tick at every place";
    EXPECT_GT(sideOne, 0) << "the flaw echo from the first side";
    EXPECT_GT(indications, sideOne) << "and from the second";
    forms::test::saveGrab(*insp, grabDir() + QStringLiteral("/inspform-scan.png"));

    QString proposed;
    answerSaveDialog(proposed);
    fkey(*insp, 12);
    EXPECT_EQ(harness.modalPending(), 0u) << "F12 opened the save dialog";
    EXPECT_EQ(proposed, QStringLiteral("QL000001.t06"));
    const QString file = kResults + proposed;
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
    const auto stored = module_e2e::readDataFile(bytes);
    ASSERT_TRUE(stored) << "the file reads in the template's order to its last byte (" << bytes.size() << " bytes)";
    EXPECT_EQ(stored->length, bytes.size());
    EXPECT_EQ(stored->signature, QByteArray("SRVK2006"));
    EXPECT_EQ(stored->version, 3);
    EXPECT_EQ(stored->appId, 2);
    // Every record as the Inspector holds it.
    for (const module_e2e::Record& r : stored->records) {
        if (r.name == u"MeasUnit" || r.name == u"HasActiveDac" || r.name == u"NoiseLevel")
            continue;
        const vb::Variant v = paramValue(inspector, r.name);
        if (r.isText) {
            const int16_t cs =
                vb::CInt(com::invoke(get(inspector, r.name), u"TextCharset", com::CallKind::Get));
            EXPECT_EQ(r.charset, cs) << r.name.toStdString();
            EXPECT_EQ(sys::fromAnsi(r.text, r.charset), vb::CStr(v)) << r.name.toStdString();
        } else {
            EXPECT_FLOAT_EQ(float(r.number), vb::CSng(v)) << r.name.toStdString();
        }
    }
    const module_e2e::Record* name = module_e2e::record(*stored, QStringLiteral("Inspector"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->charset, 204);
    EXPECT_EQ(name->text, sys::toAnsi(kInspectorName, 204));
    EXPECT_EQ(module_e2e::record(*stored, QStringLiteral("ProbeName"))->text, QByteArray("P-1"));
    EXPECT_EQ(module_e2e::record(*stored, QStringLiteral("SviwCheck"))->number, 1);
    EXPECT_NEAR(stored->prValues[0], gainAfterPanel, 0.5) << "the gain set on the panel (the board's codes round it)";
    // The blocks: the ticks and indications the window fed the control.
    const auto scan = ruddick::readImageBlock(stored->imageBlock);
    ASSERT_TRUE(scan);
    EXPECT_EQ(int(scan->ticks.size()), ticks);
    const auto found = ruddick::readDefectBlock(stored->defectBlock);
    ASSERT_TRUE(found);
    EXPECT_EQ(int(found->size()), indications);
    const QStringList log = vb::CStr(get(imaging, u"CallLog")).split(u'\n');
    QStringList fed;
    for (const QString& line : log)
        if (line.startsWith(QStringLiteral("GetScanPoint ")))
            fed << line;
    // The log runs on past the save (the timer's ticks after the dialog closed).
    ASSERT_GE(fed.size(), indications);
    for (int i = 0; i < indications; ++i) {
        const ruddick::Indication& d = (*found)[size_t(i)];
        EXPECT_NEAR(fed[i].section(u' ', 1, 1).toFloat(), d.l, 0.01) << i;
        EXPECT_NEAR(fed[i].section(u' ', 2, 2).toFloat(), d.x, 0.01) << i;
        EXPECT_NEAR(fed[i].section(u' ', 3, 3).toFloat(), d.depth, 0.01) << i;
        EXPECT_EQ(fed[i].section(u' ', 4, 4).toInt(), d.size) << i;
    }
    EXPECT_FALSE(scan->ticks.back().trace.empty()) << "the ticks keep their traces";
    // Held square to the weld, the probe places the flaw along the weld, not beside it.
    EXPECT_GT(found->back().l, 50) << "the indications follow the probe along the weld";

    // F4: the module ends, its key holds the parameters.
    const int endedBefore = vb::CLng(get(com::qobjectOf(shell.notifier()), u"EndedCount"));
    fkey(*insp, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_EQ(vb::CLng(get(com::qobjectOf(shell.notifier()), u"EndedCount")), endedBefore + 1) << "ModuleEnded ran";
    EXPECT_TRUE(shell.window().Visible());
    const reg::Key key = reg::Key::open(reg::HKEY_LOCAL_MACHINE, kModuleKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(key.readString(u"JobNo"), QStringLiteral("Job-44"));
    EXPECT_EQ(key.readString(u"Object"), QStringLiteral("Pipe 219x20"));
    EXPECT_EQ(key.readString(u"ProbeName"), QStringLiteral("P-1"));
    EXPECT_EQ(key.readString(u"SviwCheck"), QStringLiteral("1"));
    EXPECT_EQ(key.readString(u"Specification"), QStringLiteral("EN 1714"));
    EXPECT_EQ(key.readString(u"Inspector_CS"), QStringLiteral("204"));
    EXPECT_EQ(reg::readString(reg::HKEY_LOCAL_MACHINE, kSettingsRoot + QStringLiteral("\\Apps"), u"Quolan06"),
              QStringLiteral("0"));

    // 4. The Reader opens the file: the same indications in the post-processing window.
    print::printer().selectDevice(print::kPdfPrinter);
    QDir(print::outputFolder()).removeRecursively();
    ASSERT_TRUE(shell.open(file));
    forms::Form* pp = shownWith({"Fenwright1", "mnuIP"});
    ASSERT_NE(pp, nullptr) << "the post-processing window";
    forms::Control* view = pp->controlNamed(QStringLiteral("Fenwright1"));
    EXPECT_EQ(vb::CLng(get(view, u"IndicationCount")), indications);
    EXPECT_EQ(vb::CLng(get(view, u"TickCount")), ticks);
    forms::test::saveGrab(*pp, grabDir() + QStringLiteral("/ppform-reopened.png"));

    auto menu = [pp](const char* name) {
        auto* m = qobject_cast<forms::Menu*>(pp->controlNamed(QString::fromLatin1(name)));
        EXPECT_NE(m, nullptr) << name;
        return m;
    };
    forms::Menu* ip = menu("mnuIP");
    ASSERT_NE(ip, nullptr);
    ip->click();
    EXPECT_TRUE(ip->Checked()) << "image processing on";
    EXPECT_TRUE(bool(vb::CBool(get(view, u"ProcessingOn"))));
    if (forms::Menu* level = menu("mnuAF3")) {
        level->click();
        EXPECT_EQ(vb::CInt(get(view, u"FiltrationLevel")), 2);
    }
    // A measurement along L: Enter at the cursor, ten steps right, Enter again.
    if (forms::Menu* measure = menu("mnuMeasureLength")) {
        measure->click();
        view->SetFocus();
        forms::test::pressKey(*pp, forms::vbKeyReturn);
        for (int i = 0; i < 10; ++i)
            forms::test::pressKey(*pp, forms::vbKeyRight);
        forms::test::pressKey(*pp, forms::vbKeyReturn);
        const QString point = vb::CStr(get(pp->controlNamed(QStringLiteral("Text1(0)")), u"Text"));
        const QString length = vb::CStr(get(pp->controlNamed(QStringLiteral("Text2(0)")), u"Text"));
        EXPECT_TRUE(point.endsWith(QStringLiteral(" mm"))) << point.toStdString();
        EXPECT_TRUE(length.endsWith(QStringLiteral(" mm"))) << length.toStdString();
        EXPECT_GT(length.section(u' ', 0, 0).toDouble(), 0) << "the projection length between the two points: " << length.toStdString();
    }
    ip->click();
    EXPECT_FALSE(ip->Checked());

    // Whole Report on the "PDF" printer, chosen under Print To.
    forms::Menu* pdf = nullptr;
    for (forms::Control* c : pp->Controls())
        if (auto* m = qobject_cast<forms::Menu*>(c); m && m->ParentMenu() == menu("mnuPrintTo")
                                                     && m->Caption() == print::kPdfPrinter)
            pdf = m;
    ASSERT_NE(pdf, nullptr) << "the PDF printer is offered";
    pdf->click();
    EXPECT_TRUE(pdf->Checked());
    menu("mnuPrintWhole")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(harness.boxes().shown().empty()) << "no failure box";
    const QStringList pdfs = testsupport::pdfFiles();
    ASSERT_EQ(pdfs.size(), 1) << "one document printed";
    const QString report = QDir(print::outputFolder()).filePath(pdfs[0]);
    QFile reportFile(report);
    ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = reportFile.readAll();
    EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
    EXPECT_EQ(testsupport::pdfPages(pdfBytes), 3) << "the two text pages and the graphics page";
    renderFirstPage(report, grabDir() + QStringLiteral("/report-page1.png"));

    forms::Menu* exit = menu("mnuExit");
    ASSERT_NE(exit, nullptr);
    const int endedBeforeExit = vb::CLng(get(com::qobjectOf(shell.notifier()), u"EndedCount"));
    exit->click();
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pp->isLoaded());
    EXPECT_EQ(vb::CLng(get(com::qobjectOf(shell.notifier()), u"EndedCount")), endedBeforeExit + 1);
    EXPECT_FALSE(shell.module());
}

// 5. Without boards (the absent backend): the simulation instrument, the same wizard.
TEST_F(ModuleEndToEnd, TheSameWizardWithoutBoards)
{
    ports::ScopedBus bus(ports::openBackend(QStringLiteral("absent")));
    sorvikhost::HostShell shell;
    forms::Form* insp = throughTheWizard(shell);
    ASSERT_NE(insp, nullptr) << "every step runs on the simulation instrument";
    forms::Control* imaging = insp->controlNamed(QStringLiteral("Fenwright1"));
    for (float l = 100; l <= 110; l += 1)
        probeAt(75, l, 40);
    EXPECT_GE(vb::CLng(get(imaging, u"TickCount")), 11) << "the window ticks without boards";
    QString proposed;
    answerSaveDialog(proposed);
    fkey(*insp, 12);
    const auto stored =
        module_e2e::readDataFile(testsupport::readHostFile(sys::hostPath(kResults + proposed)));
    ASSERT_TRUE(stored) << "the scan is stored";
    const auto scan = ruddick::readImageBlock(stored->imageBlock);
    ASSERT_TRUE(scan);
    ASSERT_GE(scan->ticks.size(), 11u);
    EXPECT_FALSE(scan->ticks.back().trace.empty()) << "the simulation instrument gives its A-scan";
    fkey(*insp, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module());
    EXPECT_TRUE(shell.window().Visible());
}

// 5. A file no Reader takes: no window, the host's box.
TEST_F(ModuleEndToEnd, ARefusedFileOpensNoWindowAndTheHostSaysSo)
{
    sorvikhost::HostShell shell;
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\damaged.t06");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), QByteArray(300, '\x5A')));
    harness.boxes().answer(forms::vbOK);
    EXPECT_FALSE(shell.open(file));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.contains(file));
    EXPECT_EQ(shownWith({"Fenwright1"}), nullptr) << "no post-processing window";
    EXPECT_FALSE(shell.module());
    EXPECT_TRUE(shell.window().Visible());
}

} // namespace
