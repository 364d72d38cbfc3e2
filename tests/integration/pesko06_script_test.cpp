// The TOFD module driven from a script as a host drives it: both classes
// created by ProgID through the registered library, their identity and the
// module's own parameters after Start.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <com/scripthost.h>
#include <forms/form.h>
#include <ports/scripted.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Pesko06Script : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(testsupport::registerLibraries(testsupport::libraryFolder(),
                                                 {"Pesko06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                  "Kestle35", "Brantle06", "Hollin", "Chimet"}),
                  "");
    }
    Pesko06Script()
    {
        host.setOutput([this](const QString& s) { out << s; });
        host.setErrorOutput([this](const QString& s) { err << s; });
    }
    ~Pesko06Script() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
        host.releaseObjects();
    }
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::ScriptHost host;
    QStringList out, err;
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
