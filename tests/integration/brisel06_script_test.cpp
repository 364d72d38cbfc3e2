// The plate-crossing module driven from a script as a host drives it: both
// classes created by ProgID through the registered library, the board set up
// by Start, its files refused by the other modules' Readers, and a stored
// scan opened by its Reader in its post-processing window.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "scriptfixture.h"
#include <tests/integration/module/fullscan.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <system/paths.h>

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Creates the module's two classes by ProgID, mostly from script, and checks what they print, what
// reaches the simulated bus and which files their Readers take. Registration happens once for the
// suite, and the other modules are registered too because their Inspectors and Readers take part.
// Script output gathers in out and messages in err, and the tests compare out as a whole, so the
// order of the print calls matters. In the tests that store a file, the Inspector is started
// before SaveDataFile is called.
class Brisel06Script : public ScriptFixture {
protected:
    static void SetUpTestSuite()
    {
        // The other modules, and what the wizard that Start opens places.
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Brisel06", "Quolan06", "Marnix06", "Dravik36", "Pirel35",
                                                  "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                  "Chimet", "Ruddick", "Gastrow", "ReportPrinter"}),
                  "");
    }
};

// The properties are read before Start and the weld length after it, so the identity has to be
// there without a set-up board.
TEST_F(Brisel06Script, TheInspectorShowsItsIdentityAndStartSetsUpTheBoard)
{
    const bool ok = host.run(QStringLiteral(R"(
        var inspector = CreateObject("Brisel06.Inspector");
        var reader = CreateObject("Brisel06.Reader");
        print(inspector.AppID);
        print(inspector.Title);
        print(inspector.Description);
        print(inspector.SaveDir);
        print(reader.AppID);
        inspector.Start();
        print(inspector.WeldLength.Value);
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // One entry for each print, in order. The first 4 is the Inspector's AppID and the second the
    // Reader's; the two have to agree.
    EXPECT_EQ(out, (QStringList{"4", "Brisel", "Sorvik Inspection of Planar Butt Joints from Both Sides",
                                "C:\\Sorvik 2006 Results\\Brisel\\", "4", "20"}));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Brisel"))).isDir());

    // The PC speaker's timer and the module board as InitHardware leaves them,
    // before the wizard's instrument sets up boards of its own.
    std::vector<std::pair<int, int>> writes;
    // Keeps writes to ports below 0x100 and from 0x220 to 0x23F, in the order they were made.
    // Reads and writes to other ports are dropped, so they cannot shift the comparison.
    for (const ports::Access& a : bus->accesses())
        if (a.direction == ports::Direction::Out && (a.port < 0x100 || (a.port >= 0x220 && a.port < 0x240)))
            writes.emplace_back(a.port, a.value);
    // The timer's control byte goes to 0x43 first and announces a low and then a high byte on
    // 0x42. 0xA9 and 0x04 make the divisor 0x04A9 = 1193, about 1000 Hz from the timer's 1193182
    // Hz clock.
    const std::vector<std::pair<int, int>> initHardware{
        {0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x238, 6}, {0x234, 0}};
    // Has to stop the test when there are fewer writes, because begin() + 5 below would then run
    // past the end.
    ASSERT_GE(writes.size(), initHardware.size());
    EXPECT_EQ(std::vector(writes.begin(), writes.begin() + 5), initHardware);
}

// Three modules store the same small data under the same file name, each in its own SaveDir. What
// tells the files apart is therefore what the module itself writes, not the contents or the
// extension.
TEST_F(Brisel06Script, ItsFilesAreItsOwn)
{
    const bool ok = host.run(QStringLiteral(R"(
        var pr = [];
        for (var i = 0; i <= 50; ++i)
            pr.push(i);
        var files = {};
        ["Brisel06", "Quolan06", "Marnix06"].forEach(function (module) {
            var inspector = CreateObject(module + ".Inspector");
            inspector.Start();
            files[module] = inspector.SaveDir + "scan.t06";
            inspector.SaveDataFile(files[module], [1, 2, 3], 3, [4, 5], 2, pr);
        });
        print(Number(CreateObject("Quolan06.Reader").LoadFromFile(files["Brisel06"])));
        print(Number(CreateObject("Marnix06.Reader").LoadFromFile(files["Brisel06"])));
        var plate = CreateObject("Brisel06.Reader");
        print(Number(plate.LoadFromFile(files["Quolan06"])));
        print(Number(plate.LoadFromFile(files["Marnix06"])));
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    // A refused file has to come back as a plain false. An error raised by LoadFromFile would end
    // the script or show up here.
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // Two refusals of this module's file by the others, then two refusals of theirs by this
    // Reader. Number turns the result into 0 or 1 for the comparison.
    EXPECT_EQ(out, (QStringList{"0", "0", "0", "0"}));
}

TEST_F(Brisel06Script, ItsReaderOpensAStoredScanInItsWindow)
{
    // A scan of the imaging control stored by the module's Inspector.
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\BR000007.t06");
    const ruddick::Scan scan = module_e2e::fullScan(40);
    // Both blocks are kept for the whole test, because their sizes are compared with the control's
    // log at the end.
    const QByteArray image = ruddick::imageBlock(scan), defect = ruddick::defectBlock(scan);
    {
        // The inner scope releases the Inspector before the script creates the Reader, so the scan
        // reaches the Reader through the file alone.
        auto inspector = com::createInstance<com::IUnknown>(QStringLiteral("Brisel06.Inspector"));
        ASSERT_TRUE(inspector);
        QObject* in = com::qobjectOf(inspector.get());
        com::invoke(in, u"Start", com::CallKind::Method);
        // The arguments are the file, each block followed by its size, and 51 floats for indexes 0
        // to 50.
        const vb::Variant save[] = {file, module_e2e::bytes(image), int32_t(image.size()), module_e2e::bytes(defect),
                                    int32_t(defect.size()), vb::Array<float>(0, 50)};
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
    }
    const bool ok = host.run(QStringLiteral(R"(
        var reader = CreateObject("Brisel06.Reader");
        print(reader.AppID);
        print(reader.Description);
        var quolan = CreateObject("Quolan06.Inspector");
        quolan.Start();
        var other = quolan.SaveDir + "other.t06";
        var pr = [];
        for (var i = 0; i <= 50; ++i)
            pr.push(i);
        quolan.SaveDataFile(other, [1, 2, 3], 3, [4, 5], 2, pr);
        print(Number(reader.LoadFromFile(other)));
        print(Number(reader.LoadFromFile("C:\\Sorvik 2006 Results\\Brisel\\BR000007.t06")));
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // The same Reader object first refuses the other module's file and then takes its own, so a
    // refusal must not leave it unusable.
    EXPECT_EQ(out, (QStringList{"4", "Sorvik 2006 Inspection of Planar Butt Joints from Both Sides", "0", "1"}));

    forms::Form* window = nullptr;
    // LoadFromFile opened the window, so it is looked for among the loaded forms by a menu it
    // carries.
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->Visible() && f->controlNamed(QStringLiteral("mnuIP")))
            window = f;
    ASSERT_NE(window, nullptr) << "the post-processing window";
    EXPECT_EQ(window->controlNamed(QStringLiteral("EditBox9")), nullptr);
    const QString calls =
        vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Fenwright1")), u"CallLog", com::CallKind::Get));
    // The log gives the size with the call, so an image block of 1000 bytes would appear as
    // LoadImageData 1000. This shows that the block came through the file at full length.
    EXPECT_TRUE(calls.contains(QStringLiteral("LoadImageData %1").arg(image.size()))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("LoadDefectData %1").arg(defect.size())));
}

} // namespace
