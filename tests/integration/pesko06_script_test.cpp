// The TOFD module driven from a script as a host drives it: both classes
// created by ProgID through the registered library, their identity, and its
// data file written around an on-line map's scan, the damaged files its Reader
// refuses (leaving no temporary file) and the refusals between it and the
// other modules; a stored scan opened in the TOFD window and closed again.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "scriptfixture.h"

#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A script function: a scan of the on-line map (`traces` traces) saved as a
// data file by the Inspector; answers what the map's write answered.
const QString kSaveScan = QStringLiteral(R"(
    function saveScan(inspector, file, traces, pr) {
        var window = CreateWindow("TOFD On-Line");
        var tofd = window.PlaceControl("Baskel2005.Tofd", "Tofd1");
        tofd.SetupScan(0, 60, 8, 20, ref(300), 2, 5920, 100);
        tofd.StartScan();
        for (var t = 0; t < traces; ++t)
            tofd.AddAScan(ref(2 * t), 0, [0, 100, -100, 50, t]);
        tofd.StopScan();
        var written = tofd.AppendDataToFile(ref(file));
        inspector.SaveDataFile(file, [], 0, [], 0, pr);
        return written;
    }
)");

// Holds no state of its own: the script host and the out and err lists the tests read come from
// ScriptFixture. What the tests share is the library registration, so each script can create its
// objects by ProgID.
class Pesko06Script : public ScriptFixture {
protected:
    // Runs once before the first test. The list goes beyond the module itself: the scripts also
    // create the Inspector of Halvern06 and the Readers of Quolan06, Marnix06 and Halvern06, and
    // place a Baskel2005 control. An empty answer means success; otherwise the text is shown in
    // the failure.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Pesko06", "Quolan06", "Marnix06", "Halvern06", "Baskel2005",
                                                  "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                                  "Brantle06", "Hollin", "Chimet", "Gastrow", "ReportPrinter"}),
                  "");
    }
};

TEST_F(Pesko06Script, BothClassesShowTheirIdentity)
{
    // Each print adds one entry to out, as text, so the expected list follows the order of the
    // print calls and the numeric AppID is compared as "13".
    const bool ok = host.run(QStringLiteral(R"(
        var inspector = CreateObject("Pesko06.Inspector");
        var reader = CreateObject("Pesko06.Reader");
        print(inspector.AppID);
        print(inspector.Title);
        print(inspector.Description);
        print(reader.AppID);
        print(reader.Description);
        print(inspector.SaveDir);
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // SaveDir ends with a backslash; the other tests rely on this when they append a bare file
    // name to it.
    EXPECT_EQ(out, (QStringList{"13", "Tofd", "Sorvik 2006 TOFD", "13", "Sorvik 2006 TOFD",
                                "C:\\Sorvik 2006 Results\\Tofd\\"}));
}

TEST_F(Pesko06Script, DamagedAndForeignFilesAreRefusedAndLeaveNoTemporaryFile)
{
    // Cleared first, so a file left by an earlier run cannot fail the check at the end.
    const QString temp = sys::hostPath(QStringLiteral("C:\\Windows\\Temp"));
    QDir(temp).removeRecursively();
    // The script is prefixed with saveScan's definition. pr gets 51 entries, 0 to 50, and five
    // traces are added at positions 0, 2, 4, 6 and 8. Halvern06 saves a file of the same name in
    // its own folder, so neither name nor extension tells the two apart.
    bool ok = host.run(kSaveScan + QStringLiteral(R"(
        var pr = [];
        for (var i = 0; i <= 50; ++i)
            pr.push(i);
        var inspector = CreateObject("Pesko06.Inspector");
        inspector.Start();
        var file = inspector.SaveDir + "scan.t06";
        print(saveScan(inspector, file, 5, pr));
        var foreign = CreateObject("Halvern06.Inspector");
        foreign.Start();
        foreign.SaveDataFile(foreign.SaveDir + "scan.t06", [1, 2, 3], 3, [], 0, pr);
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    const QString tofdFile = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\scan.t06");
    const QByteArray good = testsupport::readHostFile(sys::hostPath(tofdFile));
    // Stops here if the file was not read or is too short, since refusing a cut copy of it would
    // then prove nothing.
    ASSERT_GT(good.size(), 437);
    // The copy lacks just the last byte; chopped returns a new array and the stored scan stays
    // whole for the other modules' Readers.
    ASSERT_TRUE(testsupport::writeHostFile(
        sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\damaged.t06")), good.chopped(1)));

    // Every load gets a new Reader, so no refusal can influence the next. Number turns a false
    // answer into 0.
    ok = host.run(QStringLiteral(R"(
        var tofd = "C:\\Sorvik 2006 Results\\Tofd\\";
        print(Number(CreateObject("Pesko06.Reader").LoadFromFile(tofd + "damaged.t06")));
        print(Number(CreateObject("Pesko06.Reader").LoadFromFile("C:\\Sorvik 2006 Results\\Halvern\\scan.t06")));
        ["Quolan06", "Marnix06", "Halvern06"].forEach(function (module) {
            print(Number(CreateObject(module + ".Reader").LoadFromFile(tofd + "scan.t06")));
        });
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // out still holds the first script's "true" from the map's write; the five zeros are the
    // damaged file, the foreign file and the three other modules.
    EXPECT_EQ(out, (QStringList{"true", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty()) << "no file in the temporary folder";
}

TEST_F(Pesko06Script, AStoredScanOpensInTheTofdWindowAndClosesWithTheModule)
{
    // Here saveScan's answer is not printed, so out starts with the Reader's own. "closed" is
    // reached only if CloseModule returns without a script error.
    const bool ok = host.run(kSaveScan + QStringLiteral(R"(
        var pr = [];
        for (var i = 0; i <= 50; ++i)
            pr.push(0);
        var inspector = CreateObject("Pesko06.Inspector");
        inspector.Start();
        var file = inspector.SaveDir + "opened.t06";
        saveScan(inspector, file, 20, pr);
        var reader = CreateObject("Pesko06.Reader");
        print(reader.LoadFromFile(file));
        print(reader.FileName());
        reader.CloseModule();
        print("closed");
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    EXPECT_EQ(out, (QStringList{"true", "C:\\Sorvik 2006 Results\\Tofd\\opened.t06", "closed"}));
}

} // namespace
