// The floor-map module started from the host shell as the operator starts it, on the simulated boards: listed with
// its title, the instrument's panel first, its special key on to the set-up page, the comments typed on the
// on-screen keyboard's box, the zero line set on the location monitor from the simulated probe, the swivel monitor,
// and F4 ending the module with its parameters kept; the main path with the swivel band, positions refused and
// accepted, the map saved, refused by the other modules' Readers and opened in the floor-map window, measured,
// filtered, its virtual A-scan shown and its report printed; and a planar file refused.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/codepage.h>
#include <system/folders.h>
#include <system/keyboard.h>
#include <system/setup.h>
#include <print/printers.h>
#include "testsupport/pdf.h"

#include <forms/menu.h>
#include <forms/site.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstdlib>

namespace {

// Folders and libraries are set up once for the suite, while the module's stored parameters and
// the print folder are emptied around the tests. What a test reads back from either was therefore
// written during that test, or stored by it before the module started.
class Nerrin06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Both lay-out calls answer an empty text on success; any other text fails the suite
        // before a test runs.
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Nerrin06.so")).absolutePath())
                        .isEmpty());
        // The list goes beyond the floor-map module's own needs: Golith06 writes the planar file,
        // the Readers of Quolan06, Marnix06 and Golith06 must refuse the saved map, and Corvex2006
        // supplies the simulated probe that the tests move.
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                           "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                           "Corvex2006", "Tolvar", "Quillon", "Gastrow",
                                                           "ReportPrinter", "Quolan06", "Marnix06", "Golith06",
                                                           "Fenwright", "Murrow", "Ruddick"}),
                  "");
    }
    Nerrin06Host()
    {
        // The constructor runs before the test's body, so parameters that a test stores for itself
        // survive this.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin");
        QDir(print::outputFolder()).removeRecursively();
        // Two layouts, so that one SwitchLayout on the on-screen keyboard reaches the Cyrillic
        // one.
        sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("RU")});
    }
    ~Nerrin06Host() override
    {
        QDir(print::outputFolder()).removeRecursively();
        sys::loadKeyboardLayouts();
    }
    // The block files the module parks in the temporary folder.
    static QStringList parked()
    {
        // Other files of this prefix may already lie in the folder, so the tests compare the
        // answers from before and after and do not expect an empty list.
        return QDir(sys::hostPath(sys::tempFolder())).entryList({QStringLiteral("nrn*")}, QDir::Files);
    }

    // A missing control ends only this helper, not the calling test, which goes on with the
    // failure recorded. The focus is set first because text typed afterwards goes to the focused
    // control.
    static void click(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        c->TrySetFocus();
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }
    // The call goes by name, with the position across (x) and along (l). The module measures the
    // position set here, although the tests create the probe object themselves.
    static void moveProbe(com::IUnknown& probe, float x, float l)
    {
        const vb::Variant at[] = {x, l};
        com::invoke(&probe, u"MoveTo", com::CallKind::Method, at);
    }
    static void turnProbe(com::IUnknown& probe, int16_t angle)
    {
        const vb::Variant to[] = {angle};
        com::invoke(&probe, u"Angle", com::CallKind::Let, to);
    }
    // The shown form holding the named control.
    static forms::Form* holding(const char* name)
    {
        // Finds a window by a control it holds, whatever its caption. The name must be one that
        // other open windows lack: the on-line and the floor-map window both have a Tolvar1, so
        // the latter is looked for by mnuIP.
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QString::fromLatin1(name)))
                return f;
        return nullptr;
    }
    static void grab(forms::Form& page, const char* name)
    {
        // Pictures are written only when the variable names a folder. The result of save is not
        // checked, so a picture that cannot be written fails no test.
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
    // Fatal, since the lines below read through the pointer, which stays null when no listed
    // module has the name.
    ASSERT_NE(floorMap, nullptr);
    EXPECT_EQ(floorMap->title, QStringLiteral("Nerrin"));
    EXPECT_EQ(floorMap->description, QStringLiteral("Sorvik 2006 Nerrin"));
    EXPECT_EQ(floorMap->readerProgId, QStringLiteral("Nerrin06.Reader"));
    EXPECT_FALSE(floorMap->icon.isNull());
}

// Walks panel, set-up page, location monitor and swivel monitor in that order, each left with F8,
// then ends with F4 and reads the stored parameters. Each page is looked up by its caption after
// the key, so a step that does not lead on stops the test there.
TEST_F(Nerrin06Host, ThePanelTheSetUpWithCommentsTheZeroLineAndTheSwivelMonitor)
{
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    // The probe stands at L 900 before the module starts; the zero line is taken there later.
    moveProbe(*probe, 100, 900);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Nerrin06")));
    // The forms run on a virtual clock, so nothing timed happens in the module until the test
    // advances it.
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "the instrument's panel first";
    fkey(*large, 8);
    forms::Form* page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "the panel's special key leads to the set-up page";
    // The panel must have gone, not merely been covered by the set-up page.
    EXPECT_EQ(panel(), nullptr);

    // The handler is set before the click that opens the box, because the click does not return
    // until the modal box is closed. The handler itself closes it with CmdButton3.
    harness.whenModal([&](forms::Form& comments) {
        EXPECT_EQ(comments.Caption(), QStringLiteral("Comments"));
        EXPECT_FALSE(page->window()->isVisible()) << "the set-up page is hidden meanwhile";
        click(comments, "EditBox1");
        forms::test::typeText(comments, QStringLiteral("Floor 3, bay 2"));
        grab(comments, "nerrin06-comments.png");
        click(comments, "CmdButton3");
    });
    click(*page, "CmdButton1");
    // Nothing pending means that the handler ran; without this check a box that never opened would
    // skip its expectations unnoticed.
    EXPECT_EQ(harness.modalPending(), 0u);
    // Compared by pointer: the same page is shown again, not a new one loaded in its place.
    ASSERT_EQ(shown(QStringLiteral("Inspection Setup")), page) << "the page back";
    grab(*page, "nerrin06-setup.png");
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the location monitor";
    // Gives the monitor time to measure the probe at L 900 before the button takes the zero line.
    forms::test::advance(60);
    click(*page, "CmdButton1");
    // Moved 250 mm on after the zero line is set, so that the value read at the end shows whether
    // the line stayed at 900 or followed the probe.
    moveProbe(*probe, 100, 1150);
    forms::test::advance(60);
    grab(*page, "nerrin06-location.png");
    fkey(*page, 8);

    // The caption is compared letter for letter, so it is written here exactly as the page shows
    // it.
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the swivel monitor";
    click(*page, "CmdButton1");
    forms::test::advance(60);
    {
        // A floor has no weld: the swivel itself, in the band 0 to 30.
        const hosttest::HostProbe held;
        // 30 is the upper end of the band and 1150 the L where the probe was left on the location
        // monitor.
        hosttest::expectSwivelWalk(*page, held, 30, {100}, 1150);
    }
    grab(*page, "nerrin06-swivel.png");
    float zero = 0;
    // GetLZero answers through its argument, so the array is not const and the call is made by
    // reference; the value is then read from args[0].
    vb::Variant args[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetLZero", com::CallKind::Method, args);
    zero = vb::CSng(args[0]);
    EXPECT_NEAR(zero, 900, 1) << "the zero line set on the location monitor";

    // The time and the events let the module's end reach the host before its reference is looked
    // at.
    fkey(*page, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    // Opened, not created: the fixture deleted this key, so finding it shows that the module
    // stored its parameters.
    const reg::Key key = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin");
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(key.readString(u"SviwCheck"), QStringLiteral("1"));
    // An absent value reads as false. A comment was typed above, so its absence shows that it was
    // left out on purpose of the stored set, not that there was none.
    EXPECT_FALSE(key.readString(u"Comments")) << "comments are never kept";
    EXPECT_FALSE(key.readString(u"Date"));
}

// A plain window with a second map control.
class StoredMap : public forms::Form {
public:
    // Filled in by design(), so it is used only once the form has been loaded.
    com::Ref<com::IUnknown> Tolvar1;

protected:
    void design() override
    {
        Tolvar1 = forms::placeControl<com::IUnknown>(*this, u"TOLVAR.TolvarCtrl.1", QStringLiteral("Tolvar1"));
    }
};

// One scan followed from its recording to its printed report. The map's ReportText taken on-line
// is the yardstick throughout: a second map control and the floor-map window must both give the
// same text from the saved block. The stages build on each other, so their order matters.
TEST_F(Nerrin06Host, TheMainPathFromTheWizardToThePrintedReport)
{
    // The swivel check on with its band 5 to 20 degrees.
    reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin");
    // Stored before the shell starts the module, so that it starts with them. With the band at 5
    // to 20, the angle 10 used below is accepted and 30 is refused.
    for (const auto& [name, value] : {std::pair{u"SviwCheck", "1"}, std::pair{u"TolvarSwivelLimit", "20"},
                                      std::pair{u"TolvarMinSwivelLimit", "5"}})
        stored.writeString(name, QString::fromLatin1(value));
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    moveProbe(*probe, 40, 900);
    turnProbe(*probe, 10);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Nerrin06")));
    forms::test::advance(100);
    ASSERT_NE(panel(), nullptr);
    fkey(*panel(), 8);
    forms::Form* page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr);
    // The comments typed on the on-screen keyboard, in its Cyrillic layout.
    const QString comments = QStringLiteral("Пол");
    // Switching the layout before typing makes the keys give Cyrillic letters, and the box's font
    // must follow: 204 is the Russian character set of Windows. The typing helper is wrapped
    // because a fatal failure inside it would otherwise end only the helper.
    harness.whenModal([&](forms::Form& box) {
        click(box, "EditBox1");
        com::invoke(box.controlNamed(QStringLiteral("Hollin1")), u"SwitchLayout", com::CallKind::Method);
        ASSERT_NO_FATAL_FAILURE(hosttest::typeOnScreen(box, comments));
        const vb::Variant font = com::invoke(box.controlNamed(QStringLiteral("EditBox1")), u"Font", com::CallKind::Get);
        EXPECT_EQ(vb::CInt(com::invoke(font, u"Charset", com::CallKind::Get)), 204);
        click(box, "CmdButton3");
    });
    click(*page, "CmdButton1");
    EXPECT_EQ(harness.modalPending(), 0u);
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    forms::test::advance(60);
    click(*page, "lblMicPos"); // item 0: the microphones on the shell
    click(*page, "CmdButton1");   // the zero line at L 900
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr);
    click(*page, "CmdButton1"); // the swivel checked
    fkey(*page, 8);
    // Both objects are kept for the whole scan: the map counts the accepted samples, the strip
    // tells why a position is refused.
    forms::Form* online = holding("Tolvar1");
    ASSERT_NE(online, nullptr) << "F8 goes on to the on-line map";
    QObject* map = online->controlNamed(QStringLiteral("Tolvar1"));
    QObject* strip = online->controlNamed(QStringLiteral("TolvarPos1"));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(strip, nullptr);
    // The report begins with the count, so "350 samples on 220 x 220 mm" gives 350; a text that
    // does not begin with a number gives 0.
    const auto samples = [&] {
        return vb::CStr(com::invoke(map, u"ReportText", com::CallKind::Get)).section(u' ', 0, 0).toInt();
    };

    // The probe moved over a floor region in its window: rows 2 mm apart, 2 mm steps along each (a map cell of the
    // 220 mm base is 2.2 mm).
    com::invoke(probe.get(), u"ShowWindow", com::CallKind::Method);
    forms::Form* probeWindow = shown(QStringLiteral("Probe position (simulated)"));
    ASSERT_NE(probeWindow, nullptr);
    // The arrow keys move the probe only while the field of its window has the focus.
    probeWindow->controlNamed(QStringLiteral("Field"))->TrySetFocus();
    // Two presses make one step of 2 mm, and the 40 ms afterwards let the module measure at the
    // new place.
    auto step = [&](int key) {
        forms::test::pressKey(*probeWindow, key);
        forms::test::pressKey(*probeWindow, key);
        forms::test::advance(40);
    };
    // Turned out of the band, then out of the field: refused, nothing added.
    forms::test::advance(60);
    // Counted after the 60 ms, so a sample taken where the probe already stood is not blamed on
    // the refused positions.
    const int added = samples();
    // 30 degrees is over the stored limit of 20.
    turnProbe(*probe, 30);
    step(forms::vbKeyRight);
    EXPECT_EQ(vb::CStr(com::invoke(strip, u"Warning", com::CallKind::Get)), QStringLiteral("Probe Orientation is wrong!"));
    // The angle is put right before the probe leaves the field, so that only the location is left
    // to complain of.
    turnProbe(*probe, 10);
    // L 1200 lies 300 mm past the zero line at 900, more than the whole 220 mm base.
    moveProbe(*probe, 40, 1200);
    forms::test::advance(60);
    EXPECT_EQ(vb::CStr(com::invoke(strip, u"Warning", com::CallKind::Get)), QStringLiteral("Probe Location is wrong!"));
    // One comparison covers both refusals, the angle and the location.
    EXPECT_EQ(samples(), added);
    // Back to the start, since the refused step had moved the probe by 2 mm.
    moveProbe(*probe, 40, 900);
    // Rows run to and fro: even ones to the right, odd ones to the left, with a step up after
    // each. That is 20 rows of 21 steps, 420 in all over about 40 by 40 mm, so the 300 samples
    // asked for below leave room for steps that add none.
    for (int row = 0; row < 20; ++row) {
        for (int i = 0; i < 20; ++i)
            step(row % 2 ? forms::vbKeyLeft : forms::vbKeyRight);
        step(forms::vbKeyUp);
    }
    com::invoke(probe.get(), u"HideWindow", com::CallKind::Method);
    EXPECT_EQ(vb::CStr(com::invoke(strip, u"Warning", com::CallKind::Get)), QString()) << "accepted";
    // Kept as the reference for the copies of the map compared further down.
    const QString report = vb::CStr(com::invoke(map, u"ReportText", com::CallKind::Get));
    EXPECT_TRUE(report.contains(QStringLiteral("samples on 220 x 220 mm"))) << report.toStdString();
    EXPECT_GE(samples(), 300) << report.toStdString();
    grab(*online, "nerrin06-online.png");

    // F12 saves under the proposed name.
    const QString folder = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin\\");
    // The results folder is not emptied by the fixture, so the new file is found as the difference
    // between two listings.
    const QStringList before = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
    // Set before F12, which returns only after the dialog is closed; accepting it unchanged keeps
    // the proposed name.
    harness.whenModal([](forms::Form& dialog) {
        ASSERT_NE(dialog.controlNamed(QStringLiteral("cmdOK")), nullptr) << "the save dialog";
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    fkey(*online, 12);
    EXPECT_EQ(harness.modalPending(), 0u);
    QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
    for (const QString& f : before)
        files.removeOne(f);
    // Fatal, because files[0] is read next and everything after needs the saved file.
    ASSERT_EQ(files.size(), 1);
    const QString saved = folder + files[0];
    const QByteArray file = testsupport::readHostFile(sys::hostPath(saved));
    EXPECT_EQ(hosttest::versionWords(file), std::make_pair(2, 9)) << "layout 2, the floor-map module";
    // Searched from the end because the map's block is the last in the file. The bound below also
    // rules out a missing tag (-1) and keeps the read of the four bytes before it inside the file.
    const qsizetype at = file.lastIndexOf("TLV1");
    ASSERT_GT(at, 4);
    // The little-endian word before the tag holds the block's length, tag included. With the tag
    // at 9000 in a file of 10000 bytes, the word at 8996 must be 1000.
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + at - 4), int32_t(file.size() - at)) << "the block last";

    // A second map control takes the block back.
    const QString blockPath = QStringLiteral("C:\\Windows\\Temp\\stored.tlv");
    // The block is written from its tag on, without the length word, as a file of its own.
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(blockPath), file.mid(at)));
    StoredMap copy;
    copy.Load();
    vb::Variant path[] = {blockPath};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(com::qobjectOf(copy.Tolvar1.get()), u"LoadFromFile",
                                           com::CallKind::Method, path)));
    // Equal texts mean the same sample count and the same base as on-line.
    EXPECT_EQ(vb::CStr(com::invoke(com::qobjectOf(copy.Tolvar1.get()), u"ReportText", com::CallKind::Get)), report);
    copy.Unload();
    QFile::remove(sys::hostPath(blockPath));

    fkey(*online, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module";
    const reg::Key key = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin");
    EXPECT_FALSE(key.readString(u"Comments")) << "comments are never kept";
    EXPECT_FALSE(key.readString(u"Date"));
    // The file carries module number 9, and each of these Readers belongs to another module.
    for (const char* other : {"Quolan06.Reader", "Marnix06.Reader", "Golith06.Reader"})
        EXPECT_FALSE(hosttest::readerTakes(other, saved)) << other;

    // The saved map opened from the host: drawn, measured along L, filtered, with its virtual A-scan.
    const QStringList parkedBefore = parked();
    // The parked files were listed just before, so that a block left behind by opening or closing
    // shows up as one file more.
    ASSERT_TRUE(shell.open(saved));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(parked().size(), parkedBefore.size()) << "the parked block handed to the map and gone";
    forms::Form* window = holding("mnuIP");
    ASSERT_NE(window, nullptr) << "the floor-map window";
    QObject* ppMap = window->controlNamed(QStringLiteral("Tolvar1"));
    // Compared before any menu is used, so that filtering and measuring cannot have touched the
    // map yet.
    EXPECT_EQ(vb::CStr(com::invoke(ppMap, u"ReportText", com::CallKind::Get)), report) << "the map as recorded";
    auto menu = [&](const char* name) {
        auto* m = static_cast<forms::Menu*>(window->controlNamed(QString::fromLatin1(name)));
        EXPECT_NE(m, nullptr) << name;
        m->click();
        QCoreApplication::processEvents();
    };
    menu("mnuIP");
    menu("mnuFiltON");
    // The measuring mode is chosen first; the two clicks then set the ends of the length, at the
    // same height in the map.
    menu("mnuMeasureLength");
    forms::Control& mapWindow = *window->controlNamed(QStringLiteral("Tolvar1"));
    for (QPoint p : {QPoint(20, 120), QPoint(70, 120)}) {
        forms::test::mouseDown(mapWindow, p);
        forms::test::mouseUp(mapWindow, p);
    }
    // With the virtual A-scan on, moving the mouse over the map picks the place it is shown for.
    menu("mnuOn");
    forms::test::mouseMoveTo(mapWindow, QPoint(40, 120), 0);
    QCoreApplication::processEvents();
    // Only the unit is checked, not the figure for the clicked pixel.
    const QString firstPoint = vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Text1(0)")), u"Text",
                                                    com::CallKind::Get));
    EXPECT_TRUE(firstPoint.endsWith(QStringLiteral(" mm"))) << firstPoint.toStdString();
    grab(*window, "nerrin06-postprocessing.png");
    // Both strips show their yellow text in the window as grabbed.
    const QImage shot = forms::test::grab(*window).convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"picRange", "picLNA"}) {
        QWidget* stripWidget = window->controlNamed(QString::fromLatin1(name))->widget();
        // The strip's rectangle in the window's coordinates, which are also those of the grabbed
        // picture.
        const QRect area(stripWidget->mapTo(window->window(), QPoint(0, 0)), stripWidget->size());
        int yellow = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                yellow += shot.pixel(x, y) == qRgb(255, 255, 0);
        // Only pure yellow is counted, so blended edges of letters do not help; an empty strip
        // gives 0.
        EXPECT_GT(yellow, 20) << name << " shows its text";
    }

    // Comments opens over the disabled window and gives it back. Only the text passed, never its character set:
    // the Cyrillic letters stand in the box as their bytes in its own Western one.
    menu("mnuComments");
    // No handler is needed here, unlike for the box of the set-up page: the menu returns with the
    // page open, and the window behind is disabled instead.
    forms::Form* commentsPage = shown(QStringLiteral("Comments"));
    ASSERT_NE(commentsPage, nullptr);
    EXPECT_FALSE(window->Enabled());
    // The three letters become the bytes CF EE EB in character set 204; read back as Western text,
    // these are "Ïîë", which is what the box must hold.
    EXPECT_EQ(vb::CStr(com::invoke(commentsPage->controlNamed(QStringLiteral("EditBox1")), u"Text",
                                   com::CallKind::Get)),
              sys::fromAnsi(sys::toAnsi(comments, 204)));
    click(*commentsPage, "CmdButton3");
    EXPECT_TRUE(window->Enabled());
    // Sorvik Setup and Flaw Detector likewise.
    menu("mnuInspSetup");
    forms::Form* setup = shown(QStringLiteral("Sorvik Inspection Setup"));
    ASSERT_NE(setup, nullptr);
    // The same 220 mm base as in the report text, now read from the saved file.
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
    // The loop above asserts nothing itself; the window being enabled again shows that the sheet
    // was found and closed.
    EXPECT_TRUE(window->Enabled());

    // Print on the "PDF" printer: the report.
    menu("mnuPrint");
    // The fixture emptied the output folder, so the one file there is this report.
    ASSERT_EQ(testsupport::pdfFiles().size(), 1);
    EXPECT_EQ(testsupport::pdfPages(testsupport::onlyPdf()), 1);
    // Holds for the whole path up to here: no message box came up at any stage.
    EXPECT_TRUE(harness.boxes().shown().empty());
    EXPECT_TRUE(window->Enabled());
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        QFile::copy(print::outputFolder() + u'/' + testsupport::pdfFiles()[0],
                    QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("nerrin06-report.pdf")));

    // The notifier counts the modules that have ended. The on-line part has run by now, so the
    // count is compared with its value just before Exit and not with a fixed number.
    const auto ended = [&] {
        return vb::CLng(com::invoke(com::qobjectOf(shell.notifier()), u"EndedCount", com::CallKind::Get));
    };
    const int endedBefore = ended();
    menu("mnuBack");
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(holding("mnuIP"), nullptr) << "Exit closes the window";
    EXPECT_EQ(ended(), endedBefore + 1) << "ModuleEnded";
    EXPECT_EQ(parked().size(), parkedBefore.size()) << "no block left parked";
}

// The planar file is a real one, saved by the Golith06 module itself, so the Reader is tested on
// what another module writes. The refusal must be silent and leave nothing behind.
TEST_F(Nerrin06Host, TheFloorMapReaderRefusesAPlanarFile)
{
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\PL000078.t06");
    // Removed first, so that the file found further down was saved in this run.
    QFile::remove(sys::hostPath(file));
    // Indices 0 to 50, so 51 values, all left at their defaults.
    vb::Array<float> pr(0, 50);
    auto inspector = com::createInstance<com::IUnknown>(QStringLiteral("Golith06.Inspector"));
    ASSERT_TRUE(inspector);
    com::invoke(com::qobjectOf(inspector.get()), u"Start", com::CallKind::Method);
    forms::test::advance(120);
    // Each block is followed by its length in bytes, 4 and 2 here, and the 51 values come last.
    const vb::Variant args[] = {file, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4),
                                vb::Array<uint8_t>::fromVector({9, 8}), int32_t(2), pr};
    com::invoke(com::qobjectOf(inspector.get()), u"SaveDataFile", com::CallKind::Method, args);
    // The module is closed and its forms unloaded before the Reader is tried, so that a window
    // found afterwards cannot be one of the wizard's.
    com::invoke(com::qobjectOf(inspector.get()), u"CloseModule", com::CallKind::Method);
    unloadForms();
    // Without this check a failed save would pass for a refusal by the Reader.
    ASSERT_TRUE(QFileInfo::exists(sys::hostPath(file)));
    const QStringList parkedBefore = parked();
    // Compared as a count, so a box already shown while saving is not held against the Reader.
    const size_t boxes = harness.boxes().shown().size();
    EXPECT_FALSE(hosttest::readerTakes("Nerrin06.Reader", file));
    EXPECT_EQ(holding("mnuIP"), nullptr) << "no window";
    EXPECT_EQ(harness.boxes().shown().size(), boxes) << "no box";
    // The full lists are compared, names included, so one parked file exchanged for another would
    // also fail.
    EXPECT_EQ(parked(), parkedBefore) << "no temporary file left";
}

} // namespace
