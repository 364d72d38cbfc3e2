// The transverse-scan module driven from a script as a host drives it: both
// classes created by ProgID through the registered library, its files
// written and opened, and the refusals between it and the other modules.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "scriptfixture.h"
#include <com/create.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each test runs one script and compares the lines it printed, in order, with an expected list, so
// a missing or misplaced value fails like a wrong one. The libraries are registered once for the
// suite, before either test creates an object by ProgID. A script that fails stops its test with
// the host's error text before the lists are compared.
class Halvern06Script : public ScriptFixture {
protected:
    static void SetUpTestSuite()
    {
        // The other modules, whose wizards place the instrument and the widget
        // libraries; the controls of the post-processing window a file opens in.
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Halvern06", "Quolan06", "Marnix06", "Dravik36", "Pirel35",
                                                  "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                  "Chimet", "Corvex2006", "Ommel", "Gastrow", "ReportPrinter"}),
                  "");
    }
};

TEST_F(Halvern06Script, BothClassesShowTheirIdentity)
{
    // RespectAngle and ProbeWidth are read after Start and give the last two expected lines, 10
    // and 14.
    const bool ok = host.run(QStringLiteral(R"(
        var inspector = CreateObject("Halvern06.Inspector");
        var reader = CreateObject("Halvern06.Reader");
        print(inspector.AppID);
        print(inspector.Title);
        print(inspector.Description);
        print(reader.AppID);
        print(reader.Description);
        inspector.Start();
        print(inspector.RespectAngle.Value);
        print(inspector.ProbeWidth.Value);
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    EXPECT_EQ(out, (QStringList{"14", "Halvern", "Sorvik Inspection of Halvern", "14", "Sorvik 2006 Halvern", "10",
                                "14"}));
}

TEST_F(Halvern06Script, EachModuleOpensOnlyItsOwnFiles)
{
    // Every four-byte word of this file is the same, so versionWords in hostfixture.h would unmask
    // its version as 0 and 0. The write is asserted so that the refusal below concerns a file that
    // exists.
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\damaged.t06")),
                                           QByteArray(446, '\x5A')));
    // The loop to 50 inclusive gives pr 51 elements, like the 0 to 50 array of the C++ tests.
    // Number() turns the script's true and false into 1 and 0. In the raw string the doubled
    // backslashes reach the script, which reduces them to the path written above.
    const bool ok = host.run(QStringLiteral(R"(
        var pr = [];
        for (var i = 0; i <= 50; ++i)
            pr.push(i);
        var files = {};
        ["Halvern06", "Quolan06", "Marnix06"].forEach(function (module) {
            var inspector = CreateObject(module + ".Inspector");
            inspector.Start();
            files[module] = inspector.SaveDir + "scan.t06";
            inspector.SaveDataFile(files[module], [1, 2, 3], 3, [], 0, pr);
        });
        var transverse = CreateObject("Halvern06.Reader");
        print(Number(transverse.LoadFromFile(files["Halvern06"])));
        print(transverse.RespectAngle.Value);
        print(Number(transverse.LoadFromFile(files["Quolan06"])));
        print(Number(transverse.LoadFromFile(files["Marnix06"])));
        print(Number(transverse.LoadFromFile("C:\\Sorvik 2006 Results\\damaged.t06")));
        print(Number(CreateObject("Quolan06.Reader").LoadFromFile(files["Halvern06"])));
        print(Number(CreateObject("Marnix06.Reader").LoadFromFile(files["Halvern06"])));
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // The module's own file opens and its RespectAngle reads 10; the five zeros are its refusals
    // of the Quolan06, Marnix06 and damaged files, then those two Readers refusing its file.
    EXPECT_EQ(out, (QStringList{"1", "10", "0", "0", "0", "0", "0"}));
}

} // namespace
