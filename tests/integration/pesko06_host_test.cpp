// The TOFD module started from the host shell as the operator starts it, on
// the simulated boards: the object page, F8 on to the instrument's panel,
// the panel refusing the probe step with its warning until the display is
// switched to RF, F4 on the probe page ending the module; and the wizard on through the two
// probes, the set-up and the location monitor, whose zero the simulated
// probe fixes, on to the on-line view, where the simulated probe moved along
// the weld builds a map and F12 saves it, the instrument's small A-scan
// window staying above the view's top-left corner the whole time (on a
// desktop, the screen there shows the A-scan, not the view); the saved scan opened from the host
// in the post-processing window, its settings changed through the dialog.
// The other modules' Readers refuse a TOFD file, and the module's Reader
// refuses theirs.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "hostfixture.h"
#include "testsupport/pdf.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/screen.h>
#include <ports/specimen.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class Pesko06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        // Registered from the program folder as laid out, so that the probe
        // page's files stay in this data root and not beside the build.
        ASSERT_TRUE(
            sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Pesko06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Pesko06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006", "Baskel2005", "Orwen", "Quillon", "Gastrow",
                                                          "ReportPrinter", "Quolan06", "Halvern06", "Ommel"}),
                  "");
    }
    Pesko06Host() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Tofd"); }
    ~Pesko06Host() override { unloadForms(); }


    // From the object page to the instrument's panel, switched to RF.
    static forms::Form* rfPanel()
    {
        forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
        if (!page)
            return nullptr;
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Data"));
        if (!page)
            return nullptr;
        fkey(*page, 8);
        forms::Form* large = panel();
        if (!large)
            return nullptr;
        toRf(*large);
        return large;
    }
    // The display row (F4) of the panel's receiver page (F7 twice), stepped up to RF.
    static void toRf(forms::Form& large)
    {
        fkey(large, 7);
        fkey(large, 7);
        fkey(large, 4);
        for (int i = 0; i < 3; ++i)
            key(large, forms::vbKeyUp);
    }
    // The module started from the host and walked in RF to its probe page.
    static forms::Form* probePage(sorvikhost::HostShell& shell)
    {
        if (!shell.start(QStringLiteral("Pesko06")))
            return nullptr;
        forms::test::advance(100);
        forms::Form* large = rfPanel();
        if (!large)
            return nullptr;
        fkey(*large, 8);
        return shown(QStringLiteral("Probe"));
    }
    // A click on the control, which also takes the focus.
    static void click(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        c->TrySetFocus();
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }
    // The TOFD post-processing window while it is shown.
    static forms::Form* postProcessing()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("ctrlTOFD")))
                return f;
        return nullptr;
    }
    // The on-line view while it is shown.
    static forms::Form* onLineView()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("Tofd1"))
                && f->controlNamed(QStringLiteral("cmdStart")))
                return f;
        return nullptr;
    }
    // The instrument's small A-scan window while it is shown.
    static forms::Form* aScanWindow()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("Pirel35")))
                return f;
        return nullptr;
    }
    // The A-scan window lies in the view's free top-left corner (206 x 185
    // px) and, on a desktop, is what the screen shows there: hardly any of
    // its pixels have the view's back colour. Waits a little for the window
    // manager.
    static ::testing::AssertionResult aScanOver(forms::Form& view, const char* when)
    {
        forms::Form* small = aScanWindow();
        if (!small)
            return ::testing::AssertionFailure() << when << ": no A-scan window";
        const QRect corner(view.window()->geometry().topLeft(), QSize(206, 185));
        const QRect placed = small->window()->geometry();
        if (!corner.intersects(placed))
            return ::testing::AssertionFailure() << when << ": the A-scan window is not at the view's corner";
        if (QGuiApplication::platformName() != u"xcb")
            return ::testing::AssertionSuccess();
        const QRect inside = placed.intersected(corner).adjusted(4, 4, -4, -4);
        const QRgb viewColour = qRgb(0xE4, 0xF0, 0xFF);
        double share = 1;
        QElapsedTimer waited;
        waited.start();
        QImage screen;
        do {
            QCoreApplication::processEvents();
            QThread::msleep(20);
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            int same = 0, all = 0;
            for (int y = inside.top(); y <= inside.bottom(); y += 2)
                for (int x = inside.left(); x <= inside.right(); x += 2, ++all)
                    same += screen.pixel(x, y) == viewColour ? 1 : 0;
            share = all > 0 ? double(same) / all : 1;
        } while (share > 0.1 && waited.elapsed() < 3000);
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            screen.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("pesko06-%1.png").arg(QLatin1String(when))));
        if (share > 0.1)
            return ::testing::AssertionFailure() << when << ": " << int(share * 100)
                                                 << " % of the A-scan window's place shows the view";
        return ::testing::AssertionSuccess();
    }
    static void moveProbe(com::IUnknown& probe, float x, float l)
    {
        const vb::Variant at[] = {x, l};
        com::invoke(&probe, u"MoveTo", com::CallKind::Method, at);
    }
    static inline const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd");
    // A float the Inspector answers by reference.
    static float byRef(sorvikhost::HostShell& shell, const char16_t* member)
    {
        vb::Variant args[] = {0.0f};
        com::invokeByRef(com::qobjectOf(shell.module().get()), member, com::CallKind::Method, args);
        return vb::CSng(args[0]);
    }
};

TEST_F(Pesko06Host, ThePanelRefusesTheProbeStepUntilTheDisplayIsRf)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Pesko06")));
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";

    fkey(*obj, 8);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    fkey(*data, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";

    for (size_t refused = 1; refused <= 2; ++refused) {
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        ASSERT_EQ(harness.boxes().shown().size(), refused) << "the warning, each time";
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
        EXPECT_EQ(panel(), large) << "the panel stays";
    }

    toRf(*large);
    fkey(*large, 8);
    EXPECT_EQ(harness.boxes().shown().size(), 2u) << "no warning in RF";
    forms::Form* probePage = shown(QStringLiteral("Probe"));
    ASSERT_NE(probePage, nullptr) << "in RF the panel leads on to the probe page";
    fkey(*probePage, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible());
    EXPECT_TRUE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Tofd").isOpen());
    EXPECT_FALSE(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"Pesko06"))
        << "the TOFD module leaves no Apps value";
}

TEST_F(Pesko06Host, TwoProbesTheSetUpTheZeroAndARecordedScanSaved)
{
    QDir(sys::hostPath(sys::moduleFolder(QStringLiteral("Pesko06")) + QStringLiteral("\\prb"))).removeRecursively();
    QDir(sys::hostPath(kResults)).removeRecursively();
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    moveProbe(*probe, 0, 100);

    sorvikhost::HostShell shell;
    forms::Form* page = probePage(shell);
    ASSERT_NE(page, nullptr) << "F8 in RF goes on to the probe page";

    // One name only: the page asks for the second.
    forms::test::advance(100);
    QCoreApplication::processEvents();
    click(*page, "EditBox1");
    forms::test::typeText(*page, QStringLiteral("TX-1"));
    harness.boxes().answer(forms::vbOK);
    fkey(*page, 8);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown().back().prompt, QStringLiteral("Please specify Probe 2 Name!"));
    ASSERT_EQ(shown(QStringLiteral("Probe")), page) << "the page stays";
    click(*page, "EditBox2");
    forms::test::typeText(*page, QStringLiteral("RX-1"));
    fkey(*page, 8);
    page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "both names stored: on to the set-up";
    for (const char* name : {"TX-1.pr1", "RX-1.pr1"})
        EXPECT_TRUE(QFileInfo::exists(sys::hostPath(sys::moduleFolder(QStringLiteral("Pesko06")) + QStringLiteral("\\prb\\")
                                                    + QString::fromLatin1(name))))
            << name;
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the location monitor";

    moveProbe(*probe, 14, 160);
    forms::test::advance(60);
    click(*page, "CmdButton1");
    fkey(*page, 8);
    forms::Form* view = onLineView();
    ASSERT_NE(view, nullptr) << "F8 goes on to the on-line view";
    EXPECT_EQ(harness.boxes().shown().size(), 1u) << "no further box";
    EXPECT_EQ(byRef(shell, u"GetXZero"), 14.0f);
    EXPECT_EQ(byRef(shell, u"GetCoordZero"), 160.0f);

    // The simulated probe moved along the weld builds a map; F12 saves it.
    forms::Control* map = view->controlNamed(QStringLiteral("Tofd1"));
    const QImage empty = map->widget()->grab().toImage();
    EXPECT_TRUE(aScanOver(*view, "shown"));
    // A click on the view activates it; the A-scan window stays above.
    click(*view, "Tofd1");
    EXPECT_TRUE(aScanOver(*view, "clicked"));

    // F12 before anything is recorded: the warning, no dialog.
    harness.boxes().answer(forms::vbOK);
    fkey(*view, 12);
    ASSERT_EQ(harness.boxes().shown().size(), 2u);
    EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2005"));

    fkey(*view, 8); // Start
    for (float l = 160; l <= 260; l += 5) {
        moveProbe(*probe, 14, l);
        forms::test::advance(40);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(vb::CLng(com::invoke(static_cast<QObject*>(map), u"TraceCount", com::CallKind::Get)), 20);
    EXPECT_TRUE(aScanOver(*view, "recording"));
    key(*view, forms::vbKeyEscape); // Stop
    EXPECT_EQ(onLineView(), view) << "Escape stops a recording and the view stays";
    const QImage drawn = map->widget()->grab().toImage();
    EXPECT_NE(drawn, empty) << "the map shows the scan";

    harness.whenModal([](forms::Form& dialog) {
        // The dialog over the middle of the view is not covered by the A-scan window.
        ASSERT_NE(aScanWindow(), nullptr);
        EXPECT_FALSE(aScanWindow()->TopMost()) << "the A-scan window stays on top of the save dialog";
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    fkey(*view, 12);
    EXPECT_EQ(harness.modalPending(), 0u) << "F12 showed the save dialog";
    EXPECT_TRUE(aScanOver(*view, "saved"));
    const QStringList files = QDir(sys::hostPath(kResults)).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    EXPECT_TRUE(files[0].endsWith(u".t06"));
    EXPECT_GT(QFileInfo(sys::hostPath(kResults) + u'/' + files[0]).size(), 20 * 1600 * 2);

    fkey(*view, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module";

    // The other modules' Readers refuse the TOFD file without a window or a box.
    {
        const size_t boxes = harness.boxes().shown().size();
        EXPECT_FALSE(readerLoads("Quolan06.Reader", kResults + u'\\' + files[0]));
        EXPECT_FALSE(readerLoads("Halvern06.Reader", kResults + u'\\' + files[0]));
        EXPECT_EQ(visibleForms(&shell.window()), 0);
        EXPECT_EQ(harness.boxes().shown().size(), boxes);
    }

    // The saved scan opened from the host: Parameters > Change... opens the
    // settings dialog; a changed velocity reaches the map, the menus follow.
    ASSERT_TRUE(shell.open(kResults + u'\\' + files[0]));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    forms::Form* window = postProcessing();
    ASSERT_NE(window, nullptr) << "the TOFD window";
    EXPECT_EQ(static_cast<forms::Label*>(window->controlNamed(QStringLiteral("Label1")))->Caption(), files[0]);
    // 640 x 480 as placed before it was shown; the frame the platform adds once shown lies outside.
    EXPECT_EQ(window->window()->size(), QSize(640, 480));
    EXPECT_TRUE(vb::CStr(com::invoke(window->controlNamed(QStringLiteral("ctrlTOFD")), u"CallLog", com::CallKind::Get))
                    .contains(QStringLiteral("LoadFromFile ")))
        << "the map got the scan";
    auto* meas = static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuMeas")));
    meas->setEnabled(false);
    harness.whenModal([&](forms::Form& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Settings"));
        forms::Control* box = dialog.controlNamed(QStringLiteral("Picture1"));
        box->SetFocus();
        key(dialog, forms::vbKeyUp);
        forms::test::click(*dialog.controlNamed(QStringLiteral("Command3")));
    });
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuChangeParams")))->click();
    forms::test::advance(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.modalPending(), 0u) << "the dialog opened";
    QObject* ppMap = window->controlNamed(QStringLiteral("ctrlTOFD"));
    const QString log = vb::CStr(com::invoke(ppMap, u"CallLog", com::CallKind::Get));
    EXPECT_TRUE(log.contains(QStringLiteral("ApplySettings"))) << log.toStdString();
    EXPECT_TRUE(meas->Enabled()) << "the map took the settings";

    // A snapshot added, then "All" on the "PDF" printer: the data, map and snapshot pages.
    const size_t boxes = harness.boxes().shown().size();
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuSnapAdd")))->click();
    auto* all = static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuPrintAll")));
    EXPECT_TRUE(all->Visible()) << "All offered once a snapshot exists";
    const QStringList before = testsupport::pdfFiles();
    all->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "printed without a warning";
    const QStringList after = testsupport::pdfFiles();
    ASSERT_EQ(after.size(), before.size() + 1) << "one document";
    QString added;
    for (const QString& f : after)
        if (!before.contains(f))
            added = f;
    QFile pdf(print::outputFolder() + u'/' + added);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_GE(testsupport::pdfPages(pdf.readAll()), 3);
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        QFile::copy(pdf.fileName(), QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("pesko06-all.pdf")));
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuExit")))->click();
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(postProcessing(), nullptr);
}

// The pair's separation set on the set-up page reaches the simulated boards
// as the page hands it to the module: the next shot's back-wall echo over
// the sound 25 mm plate comes 2 hypot(B2 / 2, 25) / 5.92 us after the
// probe's delay, 44.7 us for the stored 260 mm, 13.2 us for 60 mm.
TEST_F(Pesko06Host, TheSeparationSetOnTheSetUpPageReachesTheNextShot)
{
    QDir(sys::hostPath(sys::moduleFolder(QStringLiteral("Pesko06")) + QStringLiteral("\\prb"))).removeRecursively();
    ports::TestBlock& block = bus.backend<ports::Simulation>().testBlock();
    block.setSpecimen(std::make_shared<const ports::Specimen>(*ports::Specimen::parse(ports::Specimen::defaultText())));
    // The time of the strongest echo after the initial pulse, from the probe's delay.
    const auto strongestUs = [&] {
        block.setPose({400, 400, 90});
        ports::ShotConditions c;
        c.receiver = ports::TestBlock::nominalSettings();
        std::vector<uint16_t> shot(6000);
        block.fillShot(shot, c);
        std::size_t at = 400;
        for (std::size_t n = 400; n < shot.size(); ++n)
            if (std::abs(shot[n] - 511) > std::abs(shot[at] - 511))
                at = n;
        return double(at) / 80 - block.parameters().probeDelayUs;
    };
    const auto backWall = [](double separation) { return 2 * std::hypot(separation / 2, 25.0) / 5.92; };
    // The strongest sample may lie a lobe of the echo's carrier from its peak
    // where the noise tips it (a lobe every 0.1 µs at 5 MHz); the separations
    // below move the echo by 30 µs.
    constexpr double kLobe = 0.25;

    sorvikhost::HostShell shell;
    forms::Form* page = probePage(shell);
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(strongestUs(), backWall(260), kLobe) << "the stored separation";
    forms::test::advance(100);
    QCoreApplication::processEvents();
    click(*page, "EditBox1");
    forms::test::typeText(*page, QStringLiteral("TX-2"));
    click(*page, "EditBox2");
    forms::test::typeText(*page, QStringLiteral("RX-2"));
    fkey(*page, 8);
    page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr);
    // Down on Base 2 (10 mm a step) from 260 to 60, and on.
    page->controlNamed(QStringLiteral("pctBase2Val"))->TrySetFocus();
    for (int i = 0; i < 20; ++i)
        key(*page, forms::vbKeyDown);
    EXPECT_NEAR(strongestUs(), backWall(260), kLobe) << "not yet handed to the module";
    fkey(*page, 8);
    ASSERT_NE(shown(QStringLiteral("Probe Location Monitor")), nullptr);
    EXPECT_NEAR(strongestUs(), backWall(60), kLobe) << "the new separation";
    fkey(*shown(QStringLiteral("Probe Location Monitor")), 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
}

TEST_F(Pesko06Host, TheReaderRefusesATransverseFile)
{
    sorvikhost::HostShell shell;
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000077.t06");
    ASSERT_TRUE(shell.start(QStringLiteral("Halvern06")));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    vb::Array<float> pr(0, 50);
    const vb::Variant args[] = {file, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4), vb::Array<uint8_t>(),
                                int32_t(0), pr};
    com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
    forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(first, nullptr);
    fkey(*first, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    ASSERT_FALSE(shell.module());
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));

    const size_t boxes = harness.boxes().shown().size();
    const QStringList before = QDir(sys::hostPath(kResults)).entryList(QDir::Files);
    EXPECT_FALSE(readerLoads("Pesko06.Reader", file));
    EXPECT_EQ(visibleForms(&shell.window()), 0) << "no window";
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    EXPECT_EQ(QDir(sys::hostPath(kResults)).entryList(QDir::Files), before) << "no file made";
}

} // namespace
