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
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>

namespace {

const QString kResults = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\");

// Takes the blocks a Reader hands to an imaging control (its dispids 25 and 37).
class BlockReceiver : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_CLASSINFO("dispid:LoadImageData", "25")
    Q_CLASSINFO("dispid:LoadDefectData", "37")

public:
    QByteArray image, defect;
    Q_INVOKABLE void LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data) { image = bytes(Data, Size); }
    Q_INVOKABLE void LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size) { defect = bytes(Data, Size); }

private:
    static QByteArray bytes(const vb::Array<uint8_t>& data, int32_t size)
    {
        return QByteArray(reinterpret_cast<const char*>(data.data()), std::min<int>(size, data.count()));
    }
};

class Brisel06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Brisel06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Brisel06", "Quolan06", "Dravik36", "Pirel35", "Graven",
                                                          "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                          "Chimet", "Corvex2006", "Ruddick", "Gastrow",
                                                          "ReportPrinter"}),
                  "");
    }
    Brisel06WizardHost()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel");
        QDir(sys::hostPath(kResults)).removeRecursively();
    }

    static void press(forms::Form& page, const char* button)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(button));
        ASSERT_NE(c, nullptr) << button;
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }
    // Hot key 8 on the page with that title, which must then be gone.
    static forms::Form* onFrom(const char* title)
    {
        forms::Form* page = shown(QString::fromLatin1(title));
        EXPECT_NE(page, nullptr) << title;
        if (page)
            fkey(*page, 8);
        return page;
    }
    // From the start to the swivel monitor, the weld fixed between X1 100 and X2 120.
    void walkToSwivel(sorvikhost::HostShell& shell)
    {
        QDir().mkpath(sys::hostPath(sys::moduleFolder(QStringLiteral("Brisel06")) + QStringLiteral("\\prb")));
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel");
        stored.writeString(u"ProbeName", QStringLiteral("PC-45"));
        stored.writeString(u"ScanIndex", QStringLiteral("4"));
        probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
        ASSERT_TRUE(probe);
        ASSERT_TRUE(shell.start(QStringLiteral("Brisel06")));
        forms::test::advance(100);
        QCoreApplication::processEvents();
        ASSERT_NE(onFrom("Describe the Object Under Test..."), nullptr);
        ASSERT_NE(onFrom("Inspection Data"), nullptr);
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
        moveProbe(60, 100);
        press(*location, "btnSetZero");
        moveProbe(87, 100);
        press(*location, "btnSetX1");
        moveProbe(133, 100);
        press(*location, "btnSetX2");
        EXPECT_TRUE(harness.boxes().shown().empty()) << "the weld position is fixed";
        ASSERT_NE(onFrom("Probe Location Monitor"), nullptr);
        forms::Form* swivel = shown(QStringLiteral("Probe Sviweling Monitor"));
        ASSERT_NE(swivel, nullptr);
    }
    void moveProbe(float x, float l)
    {
        const vb::Variant at[] = {x, l};
        com::invoke(probe.get(), u"MoveTo", com::CallKind::Method, at);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    }

    com::Ref<com::IUnknown> probe;
};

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
    forms::test::advance(100);
    QCoreApplication::processEvents();
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    key(*data, forms::vbKeyEscape);
    forms::Form* objects = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(objects, nullptr);

    fkey(*objects, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "Exit ends the module";
    const reg::Key apps = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
    EXPECT_EQ(apps.readString(u"BRISEL06").value_or(""), QStringLiteral("0"));
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel").readString(u"ScanIndex"),
              QStringLiteral("4"))
        << "the set-up page's values are saved at the end";
}

TEST_F(Brisel06WizardHost, TheProbeCrossesTheBlockAndF12WritesAScanTheReaderOpens)
{
    sorvikhost::HostShell shell;
    ASSERT_NO_FATAL_FAILURE(walkToSwivel(shell));
    ASSERT_NE(onFrom("Probe Sviweling Monitor"), nullptr);
    forms::Form* imaging = shown(QStringLiteral("Sorvik On-Line Imaging"));
    ASSERT_NE(imaging, nullptr) << "the imaging window";
    ASSERT_NE(imaging->controlNamed(QStringLiteral("IColScale1")), nullptr) << "the module's window, with its strip";
    QObject* control = imaging->controlNamed(QStringLiteral("Fenwright1"));
    ASSERT_NE(control, nullptr);

    // Along the weld on the first side, over the weld, along the other side.
    for (float l = 100; l <= 200; l += 10)
        moveProbe(75, l);
    moveProbe(110, 200);
    for (float l = 200; l >= 100; l -= 10)
        moveProbe(145, l);
    const QStringList calls = vb::CStr(com::invoke(control, u"CallLog", com::CallKind::Get)).split(u'\n');
    EXPECT_GE(calls.filter(QStringLiteral("DrawIndication")).size(), 23);
    EXPECT_FALSE(calls.filter(QStringLiteral("GetScanPoint")).isEmpty()) << "the test block's flaw was seen";

    harness.whenModal([](forms::Form& dialog) {
        auto* name = qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Text(), QStringLiteral("BR000001.t06"));
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    fkey(*imaging, 12);
    EXPECT_EQ(harness.modalPending(), 0u);
    const QString file = kResults + QStringLiteral("BR000001.t06");
    const QByteArray bytes = testsupport::readHostFile(sys::hostPath(file));
    ASSERT_FALSE(bytes.isEmpty());

    // The module's Reader takes the file and hands both blocks on as the control sent them.
    auto reader = com::createInstance<com::IUnknown>(QStringLiteral("Brisel06.Reader"));
    ASSERT_TRUE(reader);
    QObject* r = com::qobjectOf(reader.get());
    vb::Variant name[] = {file};
    ASSERT_TRUE(bool(vb::CBool(com::invokeByRef(r, u"LoadFromFile", com::CallKind::Method, name))));
    auto receiver = com::make<BlockReceiver>();
    const vb::Variant to[] = {vb::Variant(static_cast<com::IUnknown*>(receiver.get()))};
    ASSERT_TRUE(bool(vb::CBool(com::invoke(r, u"PutImageData", com::CallKind::Method, to))));
    const std::optional<ruddick::Scan> scan = ruddick::readImageBlock(receiver->image);
    ASSERT_TRUE(scan) << "an image block of the control";
    EXPECT_EQ(ruddick::imageBlock(*scan), receiver->image);
    EXPECT_EQ(scan->ticks.size(), size_t(calls.filter(QStringLiteral("DrawIndication")).size()))
        << "every tick up to the save";
    EXPECT_FLOAT_EQ(scan->weld.thickness, 20);
    const auto indications = ruddick::readDefectBlock(receiver->defect);
    ASSERT_TRUE(indications);
    EXPECT_EQ(indications->size(), size_t(calls.filter(QStringLiteral("GetScanPoint")).size()));
    const qsizetype prAt = bytes.size() - 204;
    EXPECT_EQ(bytes.mid(prAt - receiver->defect.size(), receiver->defect.size()), receiver->defect);
    com::invoke(r, u"CloseModule", com::CallKind::Method);

    // The probe stood over the flaw while recording went on after the save.
    harness.boxes().answer(forms::vbYes);
    press(*imaging, "cmdExit");
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "Exit ends the module";
}

} // namespace

#include "brisel06_wizard_host_test.moc"
