// The nozzle module driven from a script as a host drives it: both classes
// created by ProgID through the registered library, its files written and
// opened, and the refusals between it and the other modules.
#include "../scriptfixture.h"
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"

#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registers the module libraries once for the suite, then each test runs one script through the
// inherited host and compares what it printed, line by line, with an expected list. The script
// creates its objects by ProgID, so it depends on that registration having succeeded.
class Trask06Script : public ScriptFixture {
protected:
    static void SetUpTestSuite()
    {
        // An empty text means success; anything else appears in the failure message. Quolan06 and
        // Marnix06 must be in the list because the file test creates their classes too.
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Trask06", "Quolan06", "Marnix06", "Dravik36", "Pirel35", "Graven",
                                                  "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                  "Corvex2006", "Fenwright", "Gastrow", "ReportPrinter"}),
                  "");
    }
};

TEST_F(Trask06Script, BothClassesShowTheirIdentity)
{
    const bool ok = host.run(QStringLiteral(R"(
        var inspector = CreateObject("Trask06.Inspector");
        var reader = CreateObject("Trask06.Reader");
        print(inspector.AppID);
        print(inspector.Title);
        print(inspector.Description);
        print(reader.AppID);
        print(reader.Description);
        print(inspector.SaveDir);
    )"));
    // Checked before the output, so that a script that stopped halfway reports its own error
    // rather than a short list.
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // One entry per print, in script order. SaveDir ends in a backslash, which the next test
    // relies on when it appends a bare file name.
    EXPECT_EQ(out, (QStringList{"6", "Nozzle", "Sorvik Inspection of Nozzle Welds", "6",
                                "Sorvik 2006 Inspection of Nozzle Welds", "C:\\Sorvik 2006 Results\\Nozzle\\"}));
}

TEST_F(Trask06Script, EachModuleOpensOnlyItsOwnFiles)
{
    // The damaged file carries the .t06 ending like the good ones, so only its content can get it
    // refused. It must exist before the script runs.
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\damaged.t06")),
                                           QByteArray(437, '\x5A')));
    // All three files are written before any is read. AboveWeld is set to 1 for the nozzle alone
    // and read back right after its own file loads, ahead of the refused loads. Number() turns a
    // true or false result into 1 or 0 for printing.
    const bool ok = host.run(QStringLiteral(R"(
        var pr = [];
        for (var i = 0; i <= 50; ++i)
            pr.push(i);
        var files = {};
        ["Trask06", "Quolan06", "Marnix06"].forEach(function (module) {
            var inspector = CreateObject(module + ".Inspector");
            inspector.Start();
            if (module == "Trask06")
                inspector.AboveWeld.Value = 1;
            files[module] = inspector.SaveDir + "scan.t06";
            inspector.SaveDataFile(files[module], [1, 2, 3], 3, [4, 5], 2, pr);
        });
        var nozzle = CreateObject("Trask06.Reader");
        print(Number(nozzle.LoadFromFile(files["Trask06"])));
        print(nozzle.AboveWeld.Value);
        print(nozzle.Coloring.Value);
        print(Number(nozzle.LoadFromFile(files["Quolan06"])));
        print(Number(nozzle.LoadFromFile(files["Marnix06"])));
        print(Number(nozzle.LoadFromFile("C:\\Sorvik 2006 Results\\damaged.t06")));
        print(Number(CreateObject("Quolan06.Reader").LoadFromFile(files["Trask06"])));
        print(Number(CreateObject("Marnix06.Reader").LoadFromFile(files["Trask06"])));
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // The nozzle file loads (1) with AboveWeld 1 and Coloring Pseudo; then come five refusals: the
    // nozzle Reader on the Quolan06, Marnix06 and damaged files, and those two modules' Readers on
    // the nozzle file.
    EXPECT_EQ(out, (QStringList{"1", "1", "Pseudo", "0", "0", "0", "0", "0"}));
}

} // namespace
