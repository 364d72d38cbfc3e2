// The long-weld module driven from a script as a host drives it: both
// classes created by ProgID through the registered library, beside the
// template's own module in the same process.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <ports/scripted.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registers the module, the template and the widget libraries once for the suite, then gives each
// test its own port bus and a script host whose printed lines and errors are gathered in two
// lists. A test runs one script and compares the whole list of printed lines, so the order of the
// print calls counts as well as their values.
class Marnix06Script : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A failed ASSERT returns from this function at once, so the registrations after it are
        // not tried.
        ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Marnix06.so")), com::S_OK);
        ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Quolan06.so")), com::S_OK);
        // What the wizard that Start opens places: the instrument and the widget libraries.
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                                  "Brantle06", "Hollin", "Chimet"}),
                  "");
    }
    Marnix06Script()
    {
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
    }
    // The body runs before any member is destroyed, so the script's objects are let go while the
    // bus and the lists the output callbacks write to still exist.
    ~Marnix06Script() override { host.releaseObjects(); }
    // Declared before the host, so it is set up first and outlives it.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::ScriptHost host;
    QStringList out, err;
};

TEST_F(Marnix06Script, BothClassesShowTheirIdentity)
{
    const bool ok = host.run(QStringLiteral(R"(
        var inspector = CreateObject("Marnix06.Inspector");
        var reader = CreateObject("Marnix06.Reader");
        var template = CreateObject("Quolan06.Inspector");
        print(inspector.AppID);
        print(inspector.Title);
        print(inspector.Description);
        print(inspector.SaveDir);
        print(reader.AppID);
        print(reader.Description);
        print(template.Title);
        inspector.Start();
        print(inspector.WeldThick.Value);
    )"));
    ASSERT_TRUE(ok) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // One entry per print call, in order: the two "3" are the AppIDs of Inspector and Reader,
    // "Quolan" shows the template keeps its own title beside them, and "10" is the WeldThick value
    // read after Start.
    EXPECT_EQ(out, (QStringList{QStringLiteral("3"), QStringLiteral("Marnix"), QStringLiteral("Sorvik Marnix"),
                                QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\"), QStringLiteral("3"),
                                QStringLiteral("Sorvik 2006 Marnix"), QStringLiteral("Quolan"),
                                QStringLiteral("10")}));
}

} // namespace
