// The plate-crossing module driven from a script as a host drives it: both
// classes created by ProgID through the registered library, the board set up
// by Start, and its files refused by the other modules' Readers.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "scriptfixture.h"
#include <system/paths.h>

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Brisel06Script : public ScriptFixture {
protected:
    static void SetUpTestSuite()
    {
        // The other modules, and what the wizard that Start opens places.
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Brisel06", "Quolan06", "Marnix06", "Dravik36", "Pirel35",
                                                  "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                  "Chimet"}),
                  "");
    }
};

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
    EXPECT_EQ(out, (QStringList{"4", "Brisel", "Sorvik Inspection of Planar Butt Joints from Both Sides",
                                "C:\\Sorvik 2006 Results\\Brisel\\", "4", "20"}));
    EXPECT_TRUE(QFileInfo(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Brisel"))).isDir());

    // The PC speaker's timer and the module board as InitHardware leaves them,
    // before the wizard's instrument sets up boards of its own.
    std::vector<std::pair<int, int>> writes;
    for (const ports::Access& a : bus->accesses())
        if (a.direction == ports::Direction::Out && (a.port < 0x100 || (a.port >= 0x220 && a.port < 0x240)))
            writes.emplace_back(a.port, a.value);
    const std::vector<std::pair<int, int>> initHardware{
        {0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x238, 6}, {0x234, 0}};
    ASSERT_GE(writes.size(), initHardware.size());
    EXPECT_EQ(std::vector(writes.begin(), writes.begin() + 5), initHardware);
}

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
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    EXPECT_EQ(out, (QStringList{"0", "0", "0", "0"}));
}

} // namespace
