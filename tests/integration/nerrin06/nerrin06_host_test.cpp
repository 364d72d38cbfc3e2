// The floor-map module started from the host shell as the operator starts it, on the simulated boards: listed with
// its title, the instrument's panel first, its special key on to the set-up page, the comments typed on the
// on-screen keyboard's box, the zero line set on the location monitor from the simulated probe, the swivel monitor,
// and F4 ending the module with its parameters kept; the on-line map filled by the probe moved in its window and
// saved into a data file whose map a second map control takes back.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <forms/menu.h>
#include <forms/site.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstdlib>

namespace {

class Nerrin06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Nerrin06.so")).absolutePath())
                        .isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                           "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                           "Corvex2006", "Tolvar", "Quillon", "Gastrow"}),
                  "");
    }
    Nerrin06Host() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin"); }

    static void click(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        c->TrySetFocus();
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }
    static void moveProbe(com::IUnknown& probe, float x, float l)
    {
        const vb::Variant at[] = {x, l};
        com::invoke(&probe, u"MoveTo", com::CallKind::Method, at);
    }
    // The shown form holding the named control.
    static forms::Form* holding(const char* name)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QString::fromLatin1(name)))
                return f;
        return nullptr;
    }
    static void grab(forms::Form& page, const char* name)
    {
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::grab(page).save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(Nerrin06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* floorMap = nullptr;
    for (const sorvikhost::ModuleEntry& m : shell.modules())
        if (m.name == u"Nerrin06")
            floorMap = &m;
    ASSERT_NE(floorMap, nullptr);
    EXPECT_EQ(floorMap->title, QStringLiteral("Nerrin"));
    EXPECT_EQ(floorMap->description, QStringLiteral("Sorvik 2006 Nerrin"));
    EXPECT_EQ(floorMap->readerProgId, QStringLiteral("Nerrin06.Reader"));
    EXPECT_FALSE(floorMap->icon.isNull());
}

TEST_F(Nerrin06Host, ThePanelTheSetUpWithCommentsTheZeroLineAndTheSwivelMonitor)
{
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    moveProbe(*probe, 100, 900);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Nerrin06")));
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "the instrument's panel first";
    fkey(*large, 8);
    forms::Form* page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "the panel's special key leads to the set-up page";
    EXPECT_EQ(panel(), nullptr);

    harness.whenModal([&](forms::Form& comments) {
        EXPECT_EQ(comments.Caption(), QStringLiteral("Comments"));
        EXPECT_FALSE(page->window()->isVisible()) << "the set-up page is hidden meanwhile";
        click(comments, "EditBox1");
        forms::test::typeText(comments, QStringLiteral("Floor 3, bay 2"));
        grab(comments, "nerrin06-comments.png");
        click(comments, "CmdButton3");
    });
    click(*page, "CmdButton1");
    EXPECT_EQ(harness.modalPending(), 0u);
    ASSERT_EQ(shown(QStringLiteral("Inspection Setup")), page) << "the page back";
    grab(*page, "nerrin06-setup.png");
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the location monitor";
    forms::test::advance(60);
    click(*page, "CmdButton1");
    moveProbe(*probe, 100, 1150);
    forms::test::advance(60);
    grab(*page, "nerrin06-location.png");
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the swivel monitor";
    click(*page, "CmdButton1");
    forms::test::advance(60);
    grab(*page, "nerrin06-swivel.png");
    float zero = 0;
    vb::Variant args[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetLZero", com::CallKind::Method, args);
    zero = vb::CSng(args[0]);
    EXPECT_NEAR(zero, 900, 1) << "the zero line set on the location monitor";

    fkey(*page, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    const reg::Key key = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin");
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(key.readString(u"SviwCheck"), QStringLiteral("1"));
    EXPECT_FALSE(key.readString(u"Comments")) << "comments are never kept";
    EXPECT_FALSE(key.readString(u"Date"));
}

// A plain window with a second map control.
class StoredMap : public forms::Form {
public:
    com::Ref<com::IUnknown> Tolvar1;

protected:
    void design() override
    {
        Tolvar1 = forms::placeControl<com::IUnknown>(*this, u"TOLVAR.TolvarCtrl.1", QStringLiteral("Tolvar1"));
    }
};

TEST_F(Nerrin06Host, TheProbeWindowFillsTheOnLineMapAndSaveWritesItsDataFile)
{
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    moveProbe(*probe, 40, 900);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Nerrin06")));
    forms::test::advance(100);
    ASSERT_NE(panel(), nullptr);
    fkey(*panel(), 8);
    forms::Form* page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr);
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    forms::test::advance(60);
    click(*page, "CmdButton1"); // the zero line at L 900
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr);
    click(*page, "CmdButton2"); // no swivel check
    fkey(*page, 8);
    forms::Form* online = holding("Tolvar1");
    ASSERT_NE(online, nullptr) << "F8 goes on to the on-line map";
    QObject* map = online->controlNamed(QStringLiteral("Tolvar1"));
    ASSERT_NE(map, nullptr);

    // The probe moved over a floor region in its window: rows 2 mm apart, 2 mm steps along each (a map cell of the
    // 220 mm base is 2.2 mm).
    com::invoke(probe.get(), u"ShowWindow", com::CallKind::Method);
    forms::Form* probeWindow = shown(QStringLiteral("Probe position (simulated)"));
    ASSERT_NE(probeWindow, nullptr);
    probeWindow->controlNamed(QStringLiteral("Field"))->TrySetFocus();
    auto step = [&](int key) {
        forms::test::pressKey(*probeWindow, key);
        forms::test::pressKey(*probeWindow, key);
        forms::test::advance(40);
    };
    for (int row = 0; row < 20; ++row) {
        for (int i = 0; i < 20; ++i)
            step(row % 2 ? forms::vbKeyLeft : forms::vbKeyRight);
        step(forms::vbKeyUp);
    }
    com::invoke(probe.get(), u"HideWindow", com::CallKind::Method);
    const QString report = vb::CStr(com::invoke(map, u"ReportText", com::CallKind::Get));
    EXPECT_TRUE(report.contains(QStringLiteral("samples on 220 x 220 mm"))) << report.toStdString();
    EXPECT_GE(report.section(u' ', 0, 0).toInt(), 300) << report.toStdString();
    grab(*online, "nerrin06-online.png");

    // F12 saves under the proposed name.
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin\\");
    harness.whenModal([](forms::Form& dialog) {
        ASSERT_NE(dialog.controlNamed(QStringLiteral("cmdOK")), nullptr) << "the save dialog";
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    fkey(*online, 12);
    EXPECT_EQ(harness.modalPending(), 0u);
    const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QByteArray file = testsupport::readHostFile(sys::hostPath(folder + files[0]));
    EXPECT_TRUE(file.mid(0, 4) != "TLV1") << "the data file around the map's block";
    const qsizetype at = file.lastIndexOf("TLV1");
    ASSERT_GT(at, 4);
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + at - 4), int32_t(file.size() - at)) << "the block last";

    // A second map control takes the block back.
    const QString blockPath = QStringLiteral("C:\\Windows\\Temp\\stored.tlv");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(blockPath), file.mid(at)));
    StoredMap stored;
    stored.Load();
    vb::Variant path[] = {blockPath};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(com::qobjectOf(stored.Tolvar1.get()), u"LoadFromFile",
                                           com::CallKind::Method, path)));
    EXPECT_EQ(vb::CStr(com::invoke(com::qobjectOf(stored.Tolvar1.get()), u"ReportText", com::CallKind::Get)),
              vb::CStr(com::invoke(map, u"ReportText", com::CallKind::Get)));
    stored.Unload();

    fkey(*online, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module";

    // The saved map opened from the host: drawn, measured along L, filtered, with its virtual A-scan.
    ASSERT_TRUE(shell.open(folder + files[0]));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    forms::Form* window = holding("mnuIP");
    ASSERT_NE(window, nullptr) << "the floor-map window";
    QObject* ppMap = window->controlNamed(QStringLiteral("Tolvar1"));
    EXPECT_EQ(vb::CStr(com::invoke(ppMap, u"ReportText", com::CallKind::Get)).section(u' ', 0, 0),
              report.section(u' ', 0, 0))
        << "the map as recorded";
    auto menu = [&](const char* name) {
        auto* m = static_cast<forms::Menu*>(window->controlNamed(QString::fromLatin1(name)));
        EXPECT_NE(m, nullptr) << name;
        m->click();
        QCoreApplication::processEvents();
    };
    menu("mnuIP");
    menu("mnuFiltON");
    menu("mnuMeasureLength");
    forms::Control& mapWindow = *window->controlNamed(QStringLiteral("Tolvar1"));
    for (QPoint at : {QPoint(20, 120), QPoint(70, 120)}) {
        forms::test::mouseDown(mapWindow, at);
        forms::test::mouseUp(mapWindow, at);
    }
    menu("mnuOn");
    forms::test::mouseMoveTo(mapWindow, QPoint(40, 120), 0);
    QCoreApplication::processEvents();
    const QString firstPoint = vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Text1(0)")), u"Text",
                                                    com::CallKind::Get));
    EXPECT_TRUE(firstPoint.endsWith(QStringLiteral(" mm"))) << firstPoint.toStdString();
    grab(*window, "nerrin06-postprocessing.png");
    // Both strips show their yellow text in the window as grabbed.
    const QImage shot = forms::test::grab(*window).convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"picRange", "picLNA"}) {
        QWidget* strip = window->controlNamed(QString::fromLatin1(name))->widget();
        const QRect at(strip->mapTo(window->window(), QPoint(0, 0)), strip->size());
        int yellow = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                yellow += shot.pixel(x, y) == qRgb(255, 255, 0);
        EXPECT_GT(yellow, 20) << name << " shows its text";
    }

    // Comments opens over the disabled window and gives it back.
    menu("mnuComments");
    forms::Form* comments = shown(QStringLiteral("Comments"));
    ASSERT_NE(comments, nullptr);
    EXPECT_FALSE(window->Enabled());
    click(*comments, "CmdButton3");
    EXPECT_TRUE(window->Enabled());
    // Sorvik Setup and Flaw Detector likewise.
    menu("mnuInspSetup");
    forms::Form* setup = shown(QStringLiteral("Sorvik Inspection Setup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(vb::CStr(com::invoke(setup->controlNamed(QStringLiteral("EditBox5")), u"Text", com::CallKind::Get)),
              QStringLiteral("220 mm"));
    grab(*setup, "nerrin06-setupview.png");
    click(*setup, "CmdButton1");
    EXPECT_TRUE(window->Enabled());
    menu("mnuInstrument");
    EXPECT_FALSE(window->Enabled()) << "the instrument sheet over the window";
    for (forms::Form* f : forms::Forms())
        if (f != window && f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("Command1"))) {
            grab(*f, "nerrin06-instrument.png");
            click(*f, "Command1");
        }
    EXPECT_TRUE(window->Enabled());

    menu("mnuBack");
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(holding("mnuIP"), nullptr) << "Exit closes the window";
}

} // namespace
