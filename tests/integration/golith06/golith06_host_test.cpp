// The planar module as the host shell finds it: listed with its title,
// description and icon beside the template's module.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <system/setup.h>

#include <QFileInfo>

namespace {

class Golith06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_EQ(testsupport::registerLibraries(QFileInfo(testsupport::builtLibrary(u"Golith06.so")).absolutePath(),
                                                 {"Golith06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                  "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006"}),
                  "");
    }
};

TEST_F(Golith06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* planar = nullptr;
    for (const sorvikhost::ModuleEntry& m : shell.modules())
        if (m.name == u"Golith06")
            planar = &m;
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->title, QStringLiteral("Q2-TARVEN"));
    EXPECT_EQ(planar->description, QStringLiteral("Sorvik Inspection of Planar Butt Joints"));
    EXPECT_EQ(planar->readerProgId, QStringLiteral("Golith06.Reader"));
    EXPECT_FALSE(planar->icon.isNull());
}

} // namespace
