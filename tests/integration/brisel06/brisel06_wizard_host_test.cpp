// The plate-crossing wizard as the host shell starts it, through
// registration only, on the simulated boards: with the operator's keys from
// the object page through the large panel, the probe and set-up pages and the
// coupling monitor to the location monitor, where the simulated probe fixes
// the weld, on to the swivel monitor, and back again to the object page; and
// on to the imaging window, where the probe crosses the test block and F12
// writes a scan that the module's Reader opens again with both blocks whole.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/unknown.h>
#include <forms/controls.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>
#include <outside/ruddick/scan.h>
#include <testsupport/filelimit.h>
#include <testsupport/hostfiles.h>
#include <testsupport/pdf.h>
#include <print/printers.h>
#include <forms/menu.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <optional>

namespace {

// Runs the wizard on simulated boards by pressing keys and buttons on its forms, and checks what
// it leaves in the registry, the results folder and the print folder. The fixture clears those
// places before a test, so names and counts start from nothing. Two tests share one walk from the
// object page to the swivel monitor; one then goes back with Escape, the other goes on to record,
// save, reopen and print a scan. The last test writes a small file through the module, damages it
// in two ways and offers it to the host. The simulated probe lives in the fixture and is made by
// the walk, so a test that moves it must walk first.
const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\");

// Takes the blocks a Reader hands to an imaging control (its dispids 25 and 37).
class BlockReceiver : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_CLASSINFO("dispid:LoadImageData", "25")
    Q_CLASSINFO("dispid:LoadDefectData", "37")

public:
    // Both stay empty until the Reader calls, so a block that was not delivered fails the later
    // parsing or comparison.
    QByteArray image, defect;
    // The size comes first here and the data first in LoadDefectData. The dispids in the class
    // info tie the calls to these methods, so numbers and argument orders have to stay as they
    // are.
    Q_INVOKABLE void LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data) { image = bytes(Data, Size); }
    Q_INVOKABLE void LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size) { defect = bytes(Data, Size); }

private:
    // Copies the bytes out, so they outlast the caller's array. A size above the element count is
    // cut down to it: size 10 with 4 elements gives 4 bytes.
    static QByteArray bytes(const vb::Array<uint8_t>& data, int32_t size)
    {
        return QByteArray(reinterpret_cast<const char*>(data.data()), std::min<int>(size, data.count()));
    }
};

class Brisel06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite, before the first fixture is built. The tests create classes by
        // ProgID, so the module and the libraries it places on its forms have to be registered by
        // then.
        installAsTheRunScriptDoes(u"Brisel06.so", {"Brisel06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                   "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006",
                                                   "Ruddick", "Gastrow", "ReportPrinter"});
    }
    // Leftovers would spoil later checks: old registry values could pass for saved ones, an old
    // scan could change the offered name BR000001.t06, and old PDFs would upset the counts of 1
    // and 2.
    Brisel06WizardHost()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel");
        QDir(sys::hostPath(kResults)).removeRecursively();
        QDir(print::outputFolder()).removeRecursively();
    }
    // The forms are unloaded in the body because the probe member and then the base class are
    // destroyed after it, so the forms still find both alive.
    ~Brisel06WizardHost() override
    {
        unloadForms();
        QDir(print::outputFolder()).removeRecursively();
    }

    // Hot key 8 on the page with that title, which must then be gone.
    static forms::Form* onFrom(const char* title)
    {
        // EXPECT is used because the ASSERT macros need a function that returns void. The null
        // result lets the caller stop with an ASSERT of its own.
        forms::Form* page = shown(QString::fromLatin1(title));
        EXPECT_NE(page, nullptr) << title;
        if (page)
            fkey(*page, 8);
        return page;
    }
    // From the start to the swivel monitor, the weld fixed between X1 100 and X2 120.
    void walkToSwivel(sorvikhost::HostShell& shell)
    {
        makeProbeFolder(QStringLiteral("Brisel06"));
        // The constructor deleted this key, so the two values have to be written before the shell
        // starts the module. The test that walks back expects to find the 4 again after Exit.
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel");
        stored.writeString(u"ProbeName", QStringLiteral("PC-45"));
        stored.writeString(u"ScanIndex", QStringLiteral("4"));
        probe.emplace();
        ASSERT_TRUE(*probe);
        ASSERT_TRUE(shell.start(QStringLiteral("Brisel06")));
        settle();
        ASSERT_NE(onFrom("Describe the Object Under Test..."), nullptr);
        ASSERT_NE(onFrom("Inspection Data"), nullptr);
        // The large panel is fetched through panel() and not by its title, so onFrom cannot be
        // used for this step.
        forms::Form* large = panel();
        ASSERT_NE(large, nullptr) << "the instrument's large panel";
        fkey(*large, 8);
        ASSERT_NE(onFrom("Probe"), nullptr);
        forms::Form* setup = shown(QStringLiteral("Inspection Setup"));
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->controlNamed(QStringLiteral("pctWD")), nullptr) << "the module's page, without a diameter";
        ASSERT_NE(onFrom("Inspection Setup"), nullptr);
        EXPECT_TRUE(harness.boxes().shown().empty()) << "two skips of a 20 mm weld pass the check";
        ASSERT_NE(onFrom("Coupling Monitor"), nullptr);

        forms::Form* location = shown(QStringLiteral("Probe Location Monitor"));
        ASSERT_NE(location, nullptr);
        press(*location, "btnNew");
        press(*location, "btnConfirm");
        // The first coordinate runs across the weld, the second along it. Each button takes the
        // position the probe has when it is pressed, so each move has to come before its press.
        probe->moveTo(60, 100);
        press(*location, "btnSetZero");
        probe->moveTo(87, 100);
        press(*location, "btnSetX1");
        probe->moveTo(133, 100);
        press(*location, "btnSetX2");
        EXPECT_TRUE(harness.boxes().shown().empty()) << "the weld position is fixed";
        // 87 and 133 give a middle of 110. The imaging test relies on it: it scans at 75 and 145,
        // 35 to either side, and crosses at 110.
        EXPECT_FLOAT_EQ(probe->weldMiddle(), (87 + 133) / 2.0f) << "about the weld middle the probe window draws";
        ASSERT_NE(onFrom("Probe Location Monitor"), nullptr);
        forms::Form* swivel = shown(QStringLiteral("Probe Sviweling Monitor"));
        ASSERT_NE(swivel, nullptr);
        // Standing straight across the weld reads 0 on both sides of it.
        EXPECT_EQ(probe->module(), QStringLiteral("Brisel06"));
        forms::test::click(*swivel->controlNamed(QStringLiteral("CmdButton1")));
        // 60 and 160 lie 50 to either side of the middle at 110, so the walk covers both sides of
        // the weld.
        hosttest::expectSwivelWalk(*swivel, *probe, 15, {60, 160});
        // Puts the probe back where X2 was set, so the caller starts from a known place whatever
        // the swivel walk did.
        probe->moveTo(133, 100);
    }

    std::optional<hosttest::HostProbe> probe;
};

// The shell is built but no module is started, so what is checked here comes from the registration
// alone.
TEST_F(Brisel06WizardHost, TheModuleIsListedWithItsTitleAndIcon)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* brisel = listed(shell, u"Brisel06");
    ASSERT_NE(brisel, nullptr);
    EXPECT_EQ(brisel->readerProgId, QStringLiteral("Brisel06.Reader"));
    EXPECT_EQ(brisel->title, QStringLiteral("Brisel"));
    EXPECT_FALSE(brisel->icon.isNull());
    expectStartButtonShown(shell, QStringLiteral("Brisel06"));
}

TEST_F(Brisel06WizardHost, TheWizardRunsToTheSwivelMonitorAndBackAgain)
{
    sorvikhost::HostShell shell;
    ASSERT_NO_FATAL_FAILURE(walkToSwivel(shell));
    // Back with Escape to the probe page; Back there opens the large panel,
    // whose Close leads to the inspection data and Escape to the object page.
    for (const char* title : {"Probe Sviweling Monitor", "Probe Location Monitor", "Coupling Monitor",
                              "Inspection Setup", "Probe"}) {
        forms::Form* page = shown(QString::fromLatin1(title));
        ASSERT_NE(page, nullptr) << title;
        key(*page, forms::vbKeyEscape);
    }
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "Back from the probe page";
    press(*large, "CmdExit");
    // Lets the events of the close run before the next page is looked for.
    settle();
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    key(*data, forms::vbKeyEscape);
    forms::Form* objects = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(objects, nullptr);

    fkey(*objects, 4);
    settle(20);
    EXPECT_FALSE(shell.module()) << "Exit ends the module";
    const reg::Key apps = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
    // A missing value becomes an empty string here and so fails the comparison, as a wrong one
    // would.
    EXPECT_EQ(apps.readString(u"BRISEL06").value_or(""), QStringLiteral("0"));
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel").readString(u"ScanIndex"),
              QStringLiteral("4"))
        << "the set-up page's values are saved at the end";
}

TEST_F(Brisel06WizardHost, TheProbeCrossesTheBlockAndF12WritesAScanTheReaderOpens)
{
    // Comes before the shell is built and the walk creates the probe, so both start with this
    // block in place.
    onThePositionFreeBlock();
    sorvikhost::HostShell shell;
    ASSERT_NO_FATAL_FAILURE(walkToSwivel(shell));
    ASSERT_NE(onFrom("Probe Sviweling Monitor"), nullptr);
    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the imaging window";
    ASSERT_NE(imaging->controlNamed(QStringLiteral("IColScale1")), nullptr) << "the module's window, with its strip";
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);

    // Along the weld on the first side, over the weld, along the other side.
    const auto drawn = [&] {
        return vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).count(QStringLiteral("DrawIndication"));
    };
    // Steps of 10 are exact in float, so 200 is reached and the run has 11 positions.
    for (float l = 100; l <= 200; l += 10)
        probe->moveTo(75, l);
    const qsizetype beside = drawn();
    probe->moveTo(110, 200);
    // A single move lies between the two counts, so the difference is what the control was sent
    // over the weld. These ticks are taken off again when the stored scan is counted.
    const qsizetype overTheWeld = drawn() - beside; // ticks with no place on the image
    EXPECT_GT(overTheWeld, 0);
    for (float l = 200; l >= 100; l -= 10)
        probe->moveTo(145, l);
    // Taken before the save and left unchanged, so the later comparisons with the file ignore what
    // is recorded afterwards.
    const QStringList calls = vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n');
    // 11 positions on the first side, 1 over the weld and 11 on the other side make 23 moves, with
    // at least one draw for each.
    EXPECT_GE(calls.filter(QStringLiteral("DrawIndication")).size(), 23);
    EXPECT_FALSE(calls.filter(QStringLiteral("GetScanPoint")).isEmpty()) << "the test block's flaw was seen";

    saveAsOffered(*imaging, QStringLiteral("BR000001.t06"));
    const QString file = kResults + QStringLiteral("BR000001.t06");
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
    // The header fields read below end at byte 20, so a shorter file has to stop the test here.
    ASSERT_GE(bytes.size(), 20);
    const int32_t length = qFromLittleEndian<int32_t>(bytes.constData() + 4);
    // The word at offset 16 is stored combined with the length by exclusive or, and applying the
    // length again gives it back. The low half is 3 and the high half 4, together 4 * 65536 + 3 =
    // 262147.
    const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(bytes.constData() + 16) ^ length);
    EXPECT_EQ(length, bytes.size());
    EXPECT_EQ(words, 3u | (4u << 16)) << "layout version 3 of the module 4";

    // A second save over it that cannot be written (the disk full): the old file stays, recording goes on.
    {
        ASSERT_NO_FATAL_FAILURE(saveOverItOntoAFullDisk(*imaging, QStringLiteral("BR000001.t06")));
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(file)), bytes);
        const auto draws = [&] {
            return vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).count(QStringLiteral("DrawIndication"));
        };
        const qsizetype before = draws();
        probe->moveTo(75, 120);
        // One move has to add to the log, which shows that the failed save did not leave recording
        // stopped.
        EXPECT_GT(draws(), before) << "the window records again";
    }

    // The module's Reader takes the file and hands both blocks on as the control sent them.
    auto reader = com::createInstance<com::IUnknown>(QStringLiteral("Brisel06.Reader"));
    ASSERT_TRUE(reader);
    QObject* r = com::qobjectOf(reader.get());
    // Not const, because invokeByRef passes the argument by reference.
    vb::Variant name[] = {file};
    ASSERT_TRUE(bool(vb::CBool(com::invokeByRef(r, u"LoadFromFile", com::CallKind::Method, name))));
    auto receiver = com::make<BlockReceiver>();
    const vb::Variant to[] = {vb::Variant(static_cast<com::IUnknown*>(receiver.get()))};
    ASSERT_TRUE(bool(vb::CBool(com::invoke(r, u"PutImageData", com::CallKind::Method, to))));
    const std::optional<ruddick::Scan> scan = ruddick::readImageBlock(receiver->image);
    ASSERT_TRUE(scan) << "an image block of the control";
    // Parsing the block and building it again has to give the same bytes, so the parser has lost
    // nothing of it.
    EXPECT_EQ(ruddick::imageBlock(*scan), receiver->image);
    // With 23 draws of which 1 fell over the weld, the file would hold 22 ticks.
    EXPECT_EQ(scan->ticks.size(), size_t(calls.filter(QStringLiteral("DrawIndication")).size() - overTheWeld))
        << "every tick with a place up to the save";
    EXPECT_FLOAT_EQ(scan->weld.thickness, 20);
    const auto indications = ruddick::readDefectBlock(receiver->defect);
    ASSERT_TRUE(indications);
    EXPECT_EQ(indications->size(), size_t(calls.filter(QStringLiteral("GetScanPoint")).size()));
    // The file ends with the array of 51 four-byte floats, indexes 0 to 50, which takes 204 bytes.
    // The defect block lies directly before it.
    const qsizetype prAt = bytes.size() - 204;
    EXPECT_EQ(bytes.mid(prAt - receiver->defect.size(), receiver->defect.size()), receiver->defect);
    com::invoke(r, u"CloseModule", com::CallKind::Method);

    // The probe stood over the flaw while recording went on after the save.
    harness.boxes().answer(forms::vbYes);
    press(*imaging, "cmdExit");
    settle(20);
    EXPECT_FALSE(shell.module()) << "Exit ends the module";
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps").readString(u"BRISEL06"),
              std::optional<QString>(QStringLiteral("0")));
    // The walk wrote just ProbeName and ScanIndex into the emptied key, so the names looked for
    // here were put there by the module.
    const QStringList saved = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel").valueNames();
    for (const char* name : {"WeldLength", "WeldThick", "HeatAffectedZone", "SkipNo", "Norm2Dac"})
        EXPECT_TRUE(saved.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) << name;
    EXPECT_FALSE(saved.contains(QStringLiteral("PipeRadius"), Qt::CaseInsensitive));

    // The host opens the file with the module's Reader: its window, both reports to the PDF printer.
    const size_t boxesBefore = harness.boxes().shown().size();
    ASSERT_TRUE(shell.open(file));
    settle();
    forms::Form* window = nullptr;
    // The window is recognised by a menu that it carries, so its title does not matter.
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->Visible() && f->controlNamed(QStringLiteral("mnuPrintWhole")))
            window = f;
    ASSERT_NE(window, nullptr) << "the post-processing window";
    EXPECT_TRUE(vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Fenwright1")), u"CallLog", com::CallKind::Get))
                    .contains(QStringLiteral("LoadImageData %1").arg(receiver->image.size())))
        << "the scan drawn";
    EXPECT_EQ(harness.boxes().shown().size(), boxesBefore) << "no DAC notice for this file, no error";
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuPrintWhole")))->click();
    // The PDF counts are running totals from the folder the constructor emptied: 1 after this
    // report, 2 after the next.
    EXPECT_EQ(testsupport::pdfFiles().size(), 1) << "the whole report";
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuIP")))->click();
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuPrintIP")))->click();
    EXPECT_EQ(testsupport::pdfFiles().size(), 2) << "the post-processing page";
    static_cast<forms::Menu*>(window->controlNamed(QStringLiteral("mnuExit")))->click();
    settle();
    EXPECT_FALSE(shell.module());
}

// Damaged plate files offered to the host: every Reader refuses them, the
// host's box names the file, no window stays and nothing is half-loaded.
TEST_F(Brisel06WizardHost, ADamagedFileIsRefusedByEveryReader)
{
    sorvikhost::HostShell shell;
    const QString file = kResults + QStringLiteral("BR000009.t06");
    ASSERT_TRUE(shell.start(QStringLiteral("Brisel06")));
    settle();
    vb::Array<float> pr(0, 50);
    // Each size has to match its array, 4 and 2 here, because the offsets used below are worked
    // out from them.
    const vb::Variant args[] = {file, vb::Array<uint8_t>::fromVector({1, 2, 3, 4}), int32_t(4),
                                vb::Array<uint8_t>::fromVector({9, 8}), int32_t(2), pr};
    com::invoke(shell.module().get(), u"SaveDataFile", com::CallKind::Method, args);
    forms::Form* first = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(first, nullptr);
    fkey(*first, 4);
    settle(20);
    ASSERT_FALSE(shell.module());
    const QByteArray whole = testsupport::readHostFile(sys::hostPath(file));
    // Keeps the cut of 100 bytes and the offset of 218 from the end inside the file.
    ASSERT_GT(whole.size(), 230);

    // Counted from the end: 204 bytes of floats, 2 defect bytes, 4 image bytes and two counts of 4
    // bytes make 218.
    ASSERT_EQ(qFromLittleEndian<int32_t>(whole.constData() + whole.size() - 218), 4) << "the image block's count";
    QByteArray pastItsEnd = whole;
    // The file keeps its size, so the length in its header still agrees and the Reader has to
    // notice the count itself. 1 << 20 is 1048576, far more than the file holds.
    qToLittleEndian<int32_t>(1 << 20, pastItsEnd.data() + pastItsEnd.size() - 218); // the image block's count
    const std::pair<const char*, QByteArray> damaged[] = {{"cut short", whole.left(whole.size() - 100)},
                                                          {"a count past its end", pastItsEnd}};
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), bytes));
        const size_t boxes = harness.boxes().shown().size();
        harness.boxes().answer(forms::vbOK);
        EXPECT_FALSE(shell.open(file));
        // Exactly one more box per file. The ASSERT also guards back() below, which would
        // otherwise look at an older box or at none.
        ASSERT_EQ(harness.boxes().shown().size(), boxes + 1);
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
        EXPECT_TRUE(harness.boxes().shown().back().prompt.contains(file));
        for (forms::Form* f : forms::Forms())
            EXPECT_FALSE(f->isLoaded() && f->Visible() && f->controlNamed(QStringLiteral("Fenwright1")))
                << "no window stays";
        EXPECT_FALSE(shell.module());
    }
}

} // namespace

#include "brisel06_wizard_host_test.moc"
