// The TOFD module driven from a script as a host drives it: both classes
// created by ProgID through the registered library, their identity and the
// module's own parameters after Start.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "scriptfixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Pesko06Script : public ScriptFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Pesko06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                  "Kestle35", "Brantle06", "Hollin", "Chimet"}),
                  "");
    }
};

TEST_F(Pesko06Script, BothClassesShowTheirIdentity)
{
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
    EXPECT_EQ(out, (QStringList{"13", "Tofd", "Sorvik 2006 TOFD", "13", "Sorvik 2006 TOFD",
                                "C:\\Sorvik 2006 Results\\Tofd\\"}));
}

} // namespace
