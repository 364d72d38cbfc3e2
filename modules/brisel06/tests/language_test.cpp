// The module's language library: which file of the system folder it loads by
// its number 04 and the stored language, texts by number, and the label
// tables of the stored pulser settings.
#include "module1.h"

#include <moduleclass.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brisel06 {
namespace {

using namespace reg;

QString languageFolder()
{
    return sys::hostPath(tmpl::GetSystemFolder() + QStringLiteral("Varnel2006"));
}

class PlateCrossingLanguage : public ::testing::Test {
protected:
    // The context is shared by the whole module, so it is reset before and after each test. The
    // member c is bound before this body runs, so it is good only as long as resetContext() clears
    // the same object and does not replace it.
    PlateCrossingLanguage() { tmpl::thisModule().resetContext(); }
    ~PlateCrossingLanguage() override
    {
        tmpl::thisModule().resetContext();
        QDir(languageFolder()).removeRecursively();
        Key::create(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).deleteValue(u"Language");
    }
    // A folder holding exactly these libraries, each answering its own name as text 1.
    static void libraries(std::initializer_list<const char*> names)
    {
        // The folder is emptied first, otherwise a library from the case before could still be
        // found.
        QDir(languageFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(languageFolder()));
        for (const char* n : names)
            ASSERT_TRUE(testsupport::writeHostFile(languageFolder() + u'/' + QString::fromLatin1(n),
                                                   QByteArray("1\t") + n + "\n"));
    }
    tmpl::ModuleContext& c = tmpl::thisModule().context();
};

TEST_F(PlateCrossingLanguage, TheLibraryOfTheModulesNumber)
{
    struct Case {
        std::initializer_list<const char*> files;
        const char* language; // null: no value
        const char* loaded;   // null: none
    };
    // The last four digits decide: 04 for the module, then the language. A missing language falls
    // back to 00, and so does a missing setting, but 00 never falls back to 03. Files for 02 or 06
    // are passed over. Of two files that fit, the one with 51 is taken before the one with 62.
    const Case cases[] = {
        {{"VR510400.lng"}, "03", "VR510400.lng"},
        {{"VR510403.lng", "VR510400.lng"}, "03", "VR510403.lng"},
        {{"VR510403.lng", "VR510400.lng"}, nullptr, "VR510400.lng"},
        {{"VR620400.lng", "VR510400.lng"}, "00", "VR510400.lng"},
        {{"VR510200.lng", "VR510600.lng"}, "00", nullptr},
        {{"VR510403.lng"}, "00", nullptr},
        {{}, "00", nullptr},
    };
    for (const Case& c_ : cases) {
        SCOPED_TRACE(c_.loaded ? c_.loaded : "none");
        libraries(c_.files);
        Key common = Key::create(HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        if (c_.language)
            common.writeString(u"Language", QString::fromLatin1(c_.language));
        else
            common.deleteValue(u"Language");
        tmpl::LoadLanguage(tmpl::thisModule());
        // The context is not reset between cases, so the cases with no match also show that
        // loading drops the library held before.
        EXPECT_EQ(c.LangLibrary != 0, c_.loaded != nullptr);
        EXPECT_EQ(tmpl::LangString(c, 1), c_.loaded ? QString::fromLatin1(c_.loaded) : QString());
    }
}

TEST_F(PlateCrossingLanguage, TextsAreCutAt254Characters)
{
    ASSERT_TRUE(QDir().mkpath(languageFolder()));
    // No language is stored here, so the 00 library is loaded. Its text 2 is 300 characters long,
    // and the 46 beyond the limit must be lost.
    ASSERT_TRUE(testsupport::writeHostFile(languageFolder() + QStringLiteral("/VR000400.lng"),
                                           QByteArray("2\t") + QByteArray(300, 'x') + "\n"));
    tmpl::LoadLanguage(tmpl::thisModule());
    EXPECT_EQ(tmpl::LangString(c, 2), QString(254, u'x'));
    EXPECT_EQ(tmpl::LangString(c, 4), QString()) << "a number the library does not hold";
}

TEST_F(PlateCrossingLanguage, LabelTablesAndTheirBounds)
{
    tmpl::InitLabelTables(c);
    // Pointers into the tables, so InitLabelTables() must come first. Positions without a label
    // hold an empty text and are no error; only an index past the table's end throws, as 63 does
    // for damping, where 62 is the last.
    const std::pair<const QString*, const char*> cases[] = {
        {&c.DampingLabels.at(0), "1000 W"},       {&c.DampingLabels.at(1), ""},
        {&c.DampingLabels.at(62), "25 W"},        {&c.TuningLabels.at(15), ""},
        {&c.TuningLabels.at(16), "78 µH"},        {&c.PulseWidthLabels.at(107), "65 nS"},
        {&c.PulseWidthLabels.at(108), "Spike (250 µJ)"}, {&c.PulseWidthLabels.at(109), ""},
    };
    for (const auto& [label, text] : cases)
        EXPECT_EQ(*label, QString::fromUtf8(text));
    EXPECT_THROW((void)c.DampingLabels.at(63), std::out_of_range);
    EXPECT_THROW((void)c.TuningLabels.at(32), std::out_of_range);
}

} // namespace
} // namespace brisel06
