// The host shell with fake modules registered in-process: the list, the order of a start, the release at
// ModuleEnded, and a file that no Reader takes.
#include "hostshell.h"
#include "hostwindow.h"
#include "notifier.h"

#include <modules/template/interface/datafilehead.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/interface/corvex2006.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/picture.h>
#include <forms/controls.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <registry/registry.h>

#include <system/paths.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QtEndian>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sorvikhost;

namespace chimet {
// Class tables of the two controls, declared here so that the tests can register single entries
// from them in-process.
extern const com::ClassEntry kClasses[1];
}
namespace corvex2006 {
extern const com::ClassEntry kClasses[2];
}

namespace {

using namespace com::literals;

// The fakes append to this log as the host calls them, and the tests compare it entry by entry, so
// a new log line in a fake changes the expected lists below.
QStringList calls;
// Counts living FakeInspector and FakeReader objects, EarlyReader included through its base.
// BareInspector is not counted.
int liveModules = 0;
// Whether the Fake06 Reader accepts a file; the fixture sets it back to false before each test.
bool readerTakes = false;

// A module's Inspector as the host sees it: late-bound members only.
class FakeInspector : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(int32_t AppID READ AppID)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(com::Ref<com::IPicture> Icon READ Icon)
    Q_PROPERTY(float InchFactor READ InchFactor)
    Q_PROPERTY(QString InchFactorString READ InchFactorString)
    Q_PROPERTY(QString SaveDir READ SaveDir)
    Q_PROPERTY(com::Ref<com::IUnknown> ExNotifier READ none WRITE setExNotifier)
    Q_PROPERTY(com::Ref<com::IUnknown> HKMan READ HKMan WRITE setHKMan)

public:
    FakeInspector() { ++liveModules; }
    ~FakeInspector() override { --liveModules; }

    // The getters log themselves, so a test sees which properties the host read and in what order.
    int32_t AppID() { calls << "AppID"; return 77; }
    QString Title() { calls << "Title"; return QStringLiteral("Fake Inspection"); }
    QString Description() { calls << "Description"; return QStringLiteral("A module for tests"); }
    com::Ref<com::IPicture> Icon()
    {
        calls << "Icon";
        QImage img(32, 32, QImage::Format_RGB32);
        img.fill(Qt::red);
        return com::makePicture(img, com::IPicture::Icon);
    }
    float InchFactor() { calls << "InchFactor"; return 1.0f; }
    QString InchFactorString() { calls << "InchFactorString"; return QStringLiteral("mm"); }
    QString SaveDir() { calls << "SaveDir"; return QStringLiteral("C:\\Sorvik 2006 Results\\Fake\\"); }
    // Q_PROPERTY needs a READ accessor even where the host just sets the property; this one gives
    // an empty reference.
    com::Ref<com::IUnknown> none() const { return {}; }
    // Keeps the reference because end() later calls ModuleEnded through it.
    void setExNotifier(com::Ref<com::IUnknown> n) { calls << "ExNotifier"; notifier = n; }
    com::Ref<com::IUnknown> HKMan() const { return hkMan; }
    void setHKMan(com::Ref<com::IUnknown> m) { calls << "HKMan"; hkMan = m; }
    // Leaves the instance where a test can reach it, since the host creates the object and hands
    // out no FakeInspector.
    Q_INVOKABLE void Start() { calls << "Start"; started = this; }

    // What the module does when its last window closes.
    void end() { com::invoke(com::qobjectOf(notifier.get()), u"ModuleEnded", com::CallKind::Method); }

    com::Ref<com::IUnknown> notifier, hkMan;
    // A plain pointer that holds no reference: it is good only while the shell still holds the
    // module.
    static inline FakeInspector* started = nullptr;
};

// A Reader that logs the notifier and the file it is handed. It answers through readerTakes, so
// one test can show both a refusal and an acceptance.
class FakeReader : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(com::Ref<com::IUnknown> ExNotifier READ none WRITE setExNotifier)
    Q_PROPERTY(com::Ref<com::IPicture> LargeIcon READ icon)
    Q_PROPERTY(com::Ref<com::IPicture> SmallIcon READ icon)
    Q_PROPERTY(QString Description READ Description)

public:
    FakeReader() { ++liveModules; }
    ~FakeReader() override { --liveModules; }
    com::Ref<com::IUnknown> none() const { return {}; }
    void setExNotifier(com::Ref<com::IUnknown>) { calls << "Reader.ExNotifier"; }
    com::Ref<com::IPicture> icon() const { return {}; }
    QString Description() const { return QStringLiteral("Fake reader"); }
    // FileName is a non-const reference, so the late-bound call has to supply a string variable of
    // its own.
    Q_INVOKABLE vb::Bool LoadFromFile(QString& FileName)
    {
        calls << who() + "LoadFromFile " + FileName;
        // The conjunction binds tighter than the conditional: True needs both readerTakes and an
        // empty who(), so an EarlyReader refuses whatever the flag says.
        return readerTakes && who().isEmpty() ? vb::True : vb::False;
    }
    // Prefix for the log entry, which tells apart two Readers that share this LoadFromFile.
    virtual QString who() const { return {}; }
};

// A second module's Reader, listed before the fake one.
class EarlyReader : public FakeReader {
    Q_OBJECT
public:
    QString who() const override { return QStringLiteral("Early."); }
};

// An Inspector for starting only, as the calibration module's: no AppID, Title, Description, Icon or SaveDir.
class BareInspector : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(float InchFactor READ InchFactor)
    Q_PROPERTY(QString InchFactorString READ InchFactorString)
    Q_PROPERTY(com::Ref<com::IUnknown> ExNotifier READ none WRITE setExNotifier)
    Q_PROPERTY(com::Ref<com::IUnknown> HKMan READ none WRITE setHKMan)

public:
    // The Bare. prefix keeps these entries distinct from those of FakeInspector in the shared log.
    float InchFactor() { calls << "Bare.InchFactor"; return 1.0f; }
    QString InchFactorString() { calls << "Bare.InchFactorString"; return QStringLiteral("mm"); }
    com::Ref<com::IUnknown> none() const { return {}; }
    void setExNotifier(com::Ref<com::IUnknown>) { calls << "Bare.ExNotifier"; }
    void setHKMan(com::Ref<com::IUnknown>) { calls << "Bare.HKMan"; }
    Q_INVOKABLE void Start() { calls << "Bare.Start"; }
};

constexpr com::Guid kBareClsid = "5d7f3c61-2b8e-4f0a-9d41-6c0e8a7b2f19"_guid;
constexpr com::Guid kEarlyReaderClsid = "0c2b7e55-41d9-4a8e-b3f6-7e19d5a0c842"_guid;

constexpr com::Guid kInspectorClsid = "9a175ab8-cdb9-4e10-9c2e-bacb0fda0514"_guid;
constexpr com::Guid kReaderClsid = "aaf70e13-ece9-4326-baaa-863e71471589"_guid;

// Ties each CLSID to the creator of its fake. An entry alone does not list a module: findModules
// goes by the ProgID keys in HKCR, which registerProgId writes separately.
const com::ClassEntry kFakeClasses[] = {
    {kInspectorClsid, "Fake06.Inspector", "", com::Threading::Apartment, "Fake Inspector",
     com::creator<FakeInspector>, {}},
    {kReaderClsid, "Fake06.Reader", "", com::Threading::Apartment, "Fake Reader", com::creator<FakeReader>, {}},
    {kBareClsid, "Bare.Inspector", "", com::Threading::Apartment, "Bare Inspector", com::creator<BareInspector>, {}},
    {kEarlyReaderClsid, "Early.Reader", "", com::Threading::Apartment, "Early Reader", com::creator<EarlyReader>, {}},
};

// Writes the CLSID subkey that findModules looks for. ASSERT_EQ needs a void function and on
// failure leaves just this one, not the calling test.
void registerProgId(const char* progId, const com::Guid& clsid)
{
    const QByteArray text = clsid.toString().toLatin1();
    ASSERT_EQ(reg::RegSetValue(reg::HKEY_CLASSES_ROOT, QString::fromLatin1(progId) + QStringLiteral("\\CLSID"),
                               reg::REG_SZ, text),
              reg::ERROR_SUCCESS);
}

// Gives each test a fresh shell over a registry that holds Fake06 with its Inspector and Reader.
// Members are destroyed in reverse order, so the shell goes before the harness and the class
// registrations it relies on.
class HostTest : public ::testing::Test {
protected:
    HostTest()
    {
        calls.clear();
        readerTakes = false;
        FakeInspector::started = nullptr;
        // All four fakes become creatable here, but only Fake06 gets ProgID keys below; Bare and
        // Early appear when a test adds theirs.
        for (const auto& e : kFakeClasses)
            registrations.emplace_back(e);
        registrations.emplace_back(chimet::kClasses[0]);
        registerProgId("Fake06.Inspector", kInspectorClsid);
        registerProgId("Fake06.Reader", kReaderClsid);
        // The shell reads the module list while it is constructed, so classes and keys must be in
        // place by now.
        shell.emplace();
        // Drops what the listing itself logged, so a test starts from an empty log.
        calls.clear();
    }
    ~HostTest() override
    {
        // The shell ends first, while the keys and classes of its modules still exist.
        shell.reset();
        reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, u"Fake06.Inspector");
        reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, u"Fake06.Reader");
        // Most tests do not add these two keys; the result is ignored, so deleting an absent key
        // does no harm.
        reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, u"Bare.Inspector");
        reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, u"Early.Reader");
    }
    // Registers the Inspector without Title or Icon and reads the list again.
    void addBare()
    {
        registerProgId("Bare.Inspector", kBareClsid);
        // The list is not refreshed in place: the old shell is destroyed before its successor
        // reads the registry.
        shell.reset();
        shell.emplace();
        calls.clear();
    }

    std::vector<com::ClassRegistration> registrations;
    forms::test::Harness harness;
    std::optional<HostShell> shell;
};

TEST_F(HostTest, ListsTheModuleWithItsTitleDescriptionAndIcon)
{
    ASSERT_EQ(shell->modules().size(), 1u);
    const ModuleEntry& m = shell->modules()[0];
    EXPECT_EQ(m.name, QStringLiteral("Fake06"));
    EXPECT_EQ(m.readerProgId, QStringLiteral("Fake06.Reader"));
    shell->showList();
    // Lets pending events run before the controls are looked up.
    forms::DoEvents();
    // Controls of a row are named by kind and module, as lblTitle_ followed by Fake06.
    auto* title = qobject_cast<forms::Label*>(shell->window().controlNamed(QStringLiteral("lblTitle_Fake06")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption(), QStringLiteral("Fake Inspection"));
    auto* icon = qobject_cast<forms::Image*>(shell->window().controlNamed(QStringLiteral("imgIcon_Fake06")));
    ASSERT_NE(icon, nullptr);
    // FakeInspector fills its whole icon with red, so one inner pixel tells that the picture
    // arrived.
    EXPECT_EQ(QColor(icon->Picture().pixel(5, 5)), QColor(Qt::red));
    // The Inspector made for the list is gone again.
    EXPECT_EQ(liveModules, 0);
}

TEST_F(HostTest, AnInspectorWithoutTitleOrIconIsListedUnderItsWordAndStarts)
{
    addBare();
    ASSERT_EQ(shell->modules().size(), 2u);
    // Looked up by name, so this test does not depend on the order of the two modules.
    const auto bare = std::find_if(shell->modules().begin(), shell->modules().end(),
                                   [](const ModuleEntry& m) { return m.name == QStringLiteral("Bare"); });
    ASSERT_NE(bare, shell->modules().end());
    // No Title gives an empty text, which findModules replaces with the ProgID's first word.
    EXPECT_EQ(bare->title, QStringLiteral("Bare"));
    EXPECT_TRUE(bare->description.isEmpty());
    EXPECT_TRUE(bare->icon.isNull());
    EXPECT_TRUE(bare->readerProgId.isEmpty());
    shell->showList();
    forms::DoEvents();
    auto* title = qobject_cast<forms::Label*>(shell->window().controlNamed(QStringLiteral("lblTitle_Bare")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption(), QStringLiteral("Bare"));
    // Its row still has an icon (a neutral one of the host's) and a description.
    auto* description =
        qobject_cast<forms::Label*>(shell->window().controlNamed(QStringLiteral("lblDescription_Bare")));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->Caption(), QStringLiteral("Sorvik 2006 Bare"));
    auto* icon = qobject_cast<forms::Image*>(shell->window().controlNamed(QStringLiteral("imgIcon_Bare")));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Picture().size(), QSize(32, 32));
    EXPECT_EQ(QColor(icon->Picture().pixel(8, 8)), QColor(0, 0, 128));
    shell->window().startButton(QStringLiteral("Bare"))->click();
    // The full log of a start: AppID, Title, Description, Icon and SaveDir leave no trace because
    // this class lacks them, and the start goes on all the same.
    EXPECT_EQ(calls, (QStringList{"Bare.ExNotifier", "Bare.HKMan", "Bare.InchFactor", "Bare.InchFactorString",
                                  "Bare.Start"}));
    // A property the Inspector lacks must not reach the operator as an error box.
    EXPECT_TRUE(harness.boxes().shown().empty());
    EXPECT_EQ(shell->identity().appId, 0);
    EXPECT_TRUE(shell->identity().saveDir.isEmpty());
    EXPECT_NE(shell->module(), nullptr);
}

TEST_F(HostTest, StartHandsTheNotifierThenTheHotKeysThenStartsOnce)
{
    shell->showList();
    forms::DoEvents();
    shell->window().startButton(QStringLiteral("Fake06"))->click();
    // The notifier and the hot keys are set before any property is read, and Start comes last,
    // when the host already knows the module's identity.
    EXPECT_EQ(calls, (QStringList{"ExNotifier", "HKMan", "AppID", "Title", "Description", "Icon", "InchFactor",
                                  "InchFactorString", "SaveDir", "Start"}));
    ASSERT_NE(FakeInspector::started, nullptr);
    // Compared by class name through the meta-object, so the test needs no declaration of the
    // class.
    EXPECT_TRUE(com::qobjectOf(FakeInspector::started->hkMan.get())->inherits("chimet::HotKeySource"));
    EXPECT_EQ(shell->identity().appId, 77);
    EXPECT_EQ(shell->identity().saveDir, QStringLiteral("C:\\Sorvik 2006 Results\\Fake\\"));
    // The list window is hidden while a module runs.
    EXPECT_FALSE(shell->window().Visible());
    // One module at a time.
    EXPECT_FALSE(shell->start(QStringLiteral("Fake06")));
    // The refused second start returns false and must not call Start on the running module again.
    EXPECT_EQ(calls.count("Start"), 1);
}

TEST_F(HostTest, ModuleEndedReleasesTheModuleAfterTheCallAndShowsTheListAgain)
{
    ASSERT_TRUE(shell->start(QStringLiteral("Fake06")));
    FakeInspector* module = FakeInspector::started;
    ASSERT_NE(module, nullptr);
    int released = 0;
    QObject::connect(&*shell, &HostShell::moduleReleased, [&] { ++released; });
    // The call travels from the module through its notifier into the shell. Releasing the module
    // right there would destroy the object whose method is still on the stack.
    module->end();
    // Still held while the module's own call runs.
    EXPECT_EQ(liveModules, 1);
    // The release waits for the event loop, so nothing has changed until events are processed.
    forms::DoEvents();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(liveModules, 0);
    EXPECT_EQ(shell->module(), nullptr);
    EXPECT_TRUE(shell->window().Visible());
}

// The host's end with nobody to answer (TERM or HUP) over a module window
// whose close opens a dialog: the next round answers the dialog from inside
// its loop, the window goes, the module ends and so does the host.
TEST_F(HostTest, AnEndUnaskedAnswersADialogAWindowsCloseOpens)
{
    class Dialog : public forms::Form {
    protected:
        void design() override { setCaption(QStringLiteral("Dialog")); }
    };
    class ModuleWindow : public forms::Form {
    public:
        // Counts how often the close was asked about, to show that repeated rounds do not open a
        // second dialog.
        int dialogs = 0;

    protected:
        void design() override { setCaption(QStringLiteral("Module window")); }
        void Form_QueryUnload(int&, int) override
        {
            ++dialogs;
            Dialog d;
            // Runs a nested event loop, so the close of the module window stays unfinished until
            // something answers the dialog.
            d.Show(forms::vbModal);
        }
        // Reports the end from the window's unload, so the host hears of it only after the dialog
        // is gone.
        void Form_Unload(int&) override { FakeInspector::started->end(); }
    };
    // A dialog stays up until it is answered (as on a screen).
    const forms::ModalHandler previous = forms::setModalHandler([](forms::Form&) {});
    ASSERT_TRUE(shell->start(QStringLiteral("Fake06")));
    ModuleWindow window;
    window.Show();
    // Starts at -1, so that an exit status of 0 can be told from no exit at all.
    int status = -1;
    QObject::connect(&*shell, &HostShell::ends, [&](int s) { status = s; });
    // Should the dialog wait for good, it is taken away after 5 s.
    bool waitedForGood = false;
    // Without this timer a dialog nobody answers would keep the nested loop running and hang the
    // test instead of failing it.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        waitedForGood = true;
        for (forms::Form* f : forms::Forms())
            if (f->Caption() == u"Dialog")
                f->Hide();
    });
    rescue.start(5000);
    shell->endUnasked();
    // The limit of 8 s lies beyond the rescue at 5 s, so a stuck dialog is first taken away and
    // then reported through waitedForGood.
    EXPECT_TRUE(forms::test::waitFor([&] { return status >= 0; }, 8000));
    rescue.stop();
    // The modal handler and the nobody-to-answer setting outlive the shell, so both are put back
    // for the tests that follow.
    forms::setModalHandler(previous);
    forms::setNobodyToAnswer(false);
    EXPECT_FALSE(waitedForGood) << "the dialog was never answered";
    EXPECT_EQ(window.dialogs, 1);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(shell->module(), nullptr);
}

TEST_F(HostTest, AFileNoReaderTakesShowsTheHostsBox)
{
    // The answer is set beforehand because open() shows its box and returns only after it is
    // answered.
    harness.boxes().answer(forms::vbOK);
    EXPECT_FALSE(shell->open(QStringLiteral("C:\\Sorvik 2006 Results\\other.t06")));
    // The Reader gets its notifier before the file, and the path reaches it unchanged.
    EXPECT_EQ(calls, (QStringList{"Reader.ExNotifier", "LoadFromFile C:\\Sorvik 2006 Results\\other.t06"}));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    EXPECT_EQ(harness.boxes().shown()[0].title, QStringLiteral("Sorvik 2006"));
    EXPECT_TRUE(harness.boxes().shown()[0].prompt.contains(QStringLiteral("other.t06")));
    // A Reader that refuses is released at once.
    EXPECT_EQ(liveModules, 0);

    // Second half: the same shell must still open a file after a refusal. The accepting Reader
    // stays alive as the running module, and the box count remains at 1.
    readerTakes = true;
    EXPECT_TRUE(shell->open(QStringLiteral("C:\\Sorvik 2006 Results\\ours.t06")));
    EXPECT_EQ(liveModules, 1);
    EXPECT_EQ(harness.boxes().shown().size(), 1u);
}

// A file goes first to the module whose file it looks like: it lies in
// that module's results folder, or its head carries that module's number;
// else the modules are asked in list order.
TEST_F(HostTest, AFileGoesFirstToTheModuleWhoseFileItLooksLike)
{
    // "Early" has a Reader and an Inspector for starting only (no number, no
    // folder), listed before "Fake06".
    registerProgId("Bare.Inspector", kBareClsid);
    // Early's Inspector reuses the Bare class, so its appId is 0 and its folder empty, and neither
    // test in offerOrder can favour it.
    registerProgId("Early.Inspector", kBareClsid);
    registerProgId("Early.Reader", kEarlyReaderClsid);
    shell.reset();
    shell.emplace();
    // Reduces the log to the order in which Readers were asked: the part before the first space,
    // so "Early.LoadFromFile C:\..." becomes "Early.LoadFromFile".
    auto asked = [] {
        QStringList readers;
        for (const QString& c : calls)
            if (c.contains(u"LoadFromFile"))
                readers << c.section(u' ', 0, 0);
        return readers;
    };
    // Both lists name both Readers because readerTakes is false: each refuses, and the host goes
    // on to the next.
    const QStringList fakeFirst{"LoadFromFile", "Early.LoadFromFile"};
    // Bare has no Reader and so appears in neither list.
    const QStringList inListOrder{"Early.LoadFromFile", "LoadFromFile"};

    calls.clear();
    harness.boxes().answer(forms::vbOK);
    // The folder is spelled fake here and Fake in SaveDir. The test writes no such file, so the
    // folder alone has to decide.
    shell->open(QStringLiteral("C:\\Sorvik 2006 Results\\fake\\FK000001.t06"));
    EXPECT_EQ(asked(), fakeFirst) << "its results folder, in any case";

    // A head as the modules write it: the length 24 and, masked by it, the
    // signature and the module number 77 in the upper version word.
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Elsewhere")));
    // Lies outside Fake06's results folder, so whatever order results comes from the head.
    const QString moved = QStringLiteral("C:\\Elsewhere\\moved.t06");
    // Writes a 24-byte file with the length in clear at offset 4, the signature words at 8 and 12
    // and the version word at 16, those three XORed with the length. For module 77 and length 24
    // the version word is 0x004D0002 before masking and 0x004D001A after.
    const auto headed = [&](uint32_t length, uint32_t module, const char* signature) {
        QByteArray head(24, '\0');
        qToLittleEndian<uint32_t>(length, head.data() + 4);
        // With no signature the eight bytes at offset 8 stay zero.
        if (signature) {
            qToLittleEndian<uint32_t>(uint32_t(tmpl::SignatureWord(signature, 0)) ^ length, head.data() + 8);
            qToLittleEndian<uint32_t>(uint32_t(tmpl::SignatureWord(signature, 1)) ^ length, head.data() + 12);
        }
        qToLittleEndian<uint32_t>((module << 16 | 2u) ^ length, head.data() + 16);
        QFile file(sys::hostPath(moved));
        // True only when all 24 bytes were accepted; the file is closed as the lambda returns,
        // before the host reads it.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(head) == head.size();
    };
    // Each row after the first two changes one thing about a valid head, so a failure points at
    // the check concerned. With length 25 the mask is 25 as well, and just the disagreement with
    // the real size of 24 remains.
    const struct {
        const char* what;
        uint32_t length, module;
        const char* signature;
        QStringList order;
    } heads[] = {
        {"its head", 24, 77, tmpl::kSignature, fakeFirst},
        {"its head with the older signature", 24, 77, tmpl::kOlderSignature, fakeFirst},
        {"another module's number", 24, 78, tmpl::kSignature, inListOrder},
        {"a number without the signature", 24, 77, nullptr, inListOrder},
        {"a length not the file's", 25, 77, tmpl::kSignature, inListOrder},
    };
    for (const auto& h : heads) {
        ASSERT_TRUE(headed(h.length, h.module, h.signature)) << h.what;
        // The log is emptied and a new answer given for each row, since each open() ends in a box
        // again.
        calls.clear();
        harness.boxes().answer(forms::vbOK);
        shell->open(moved);
        EXPECT_EQ(asked(), h.order) << h.what;
    }
    calls.clear();
    harness.boxes().answer(forms::vbOK);
    // The file cannot be opened, so its number is 0, and its folder belongs to no module: list
    // order is all that is left.
    shell->open(QStringLiteral("C:\\Elsewhere\\missing.t06"));
    EXPECT_EQ(asked(), inListOrder) << "nothing to tell";
    // The fixture's destructor does not remove this key, and a later test would otherwise list
    // Early as well.
    reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, u"Early.Inspector");
}

// A page of a module with its position control.
class MeasuringPage : public forms::Form {
public:
    com::Ref<corvex2006::_Corvex2006> Veltimer;

protected:
    // The control is created by its ProgID, so its class has to be registered before the page is
    // shown.
    void design() override
    {
        Veltimer = forms::placeControl<corvex2006::_Corvex2006>(
            *this, QString::fromLatin1(corvex2006::kCorvex2006ProgId), QStringLiteral("Veltimer"));
    }
};

TEST_F(HostTest, TheProbeWindowsKeysMoveTheProbeAndAMeasuringControlFollows)
{
    // Declared before the page, so both registrations outlive the control placed on it.
    com::ClassRegistration control(corvex2006::kClasses[0]), probe(corvex2006::kClasses[1]);
    ASSERT_TRUE(shell->showProbe());
    // Found by its caption among the loaded forms; the check for visibility passes over a window
    // that is merely loaded.
    forms::Form* probeWindow = nullptr;
    for (forms::Form* f : forms::Forms())
        if (f->Caption() == QStringLiteral("Probe position (simulated)") && f->Visible())
            probeWindow = f;
    ASSERT_NE(probeWindow, nullptr);
    MeasuringPage page;
    page.Show();
    page.Veltimer->StartMeasure();
    // Taken as the starting point, so the test does not depend on where the probe stands at first.
    const float x0 = page.Veltimer->XCoordinate(), l0 = page.Veltimer->LCoordinate();
    // The keys are handled by the control with the focus, so it must have it before they are
    // pressed.
    probeWindow->controlNamed(QStringLiteral("Field"))->SetFocus();
    forms::test::pressKey(*probeWindow, forms::vbKeyRight, forms::vbShiftMask);
    forms::test::pressKey(*probeWindow, forms::vbKeyUp);
    // Shift with an arrow moves ten units and a plain arrow one: from 0 and 0 the probe comes to X
    // 10 and L -1. Up lowers L.
    EXPECT_EQ(page.Veltimer->XCoordinate(), x0 + 10);
    EXPECT_EQ(page.Veltimer->LCoordinate(), l0 - 1);
    page.Unload();
}

// The notifier works without a shell. ModuleEnded is called once late-bound by its dispatch number
// and once directly, and both ways must raise the signal and the count, giving 2 for each.
TEST(HostNotifierTest, ScriptsHearEndedAndTheCountGrows)
{
    auto notifier = com::make<Notifier>();
    int ended = 0;
    QObject::connect(notifier.get(), &Notifier::Ended, [&] { ++ended; });
    com::invoke(notifier.get(), dispid::ModuleEnded, com::CallKind::Method);
    notifier->ModuleEnded();
    EXPECT_EQ(ended, 2);
    // Read back by name, the way a script would ask for it.
    EXPECT_EQ(com::invoke(notifier.get(), u"EndedCount", com::CallKind::Get).toLong(), 2);
}

} // namespace

#include "host_test.moc"
