// Module services: the choice of the language library, texts by number, the
// label tables, the A-scan colour scheme and registry strings.
#include "testsupport/buildfiles.h"
#include "moduleclass.h"
#include "module1.h"

#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

using namespace reg;

// The folder name is appended directly to GetSystemFolder, so that function has to return its path
// with the trailing separator.
QString languageFolder()
{
    return sys::hostPath(GetSystemFolder() + QStringLiteral("Varnel2006"));
}

// A null code deletes the value while "" stores an empty one, so the tests can tell a missing
// Language value from an empty one.
void setLanguage(const char* code)
{
    Key common = Key::create(HKEY_LOCAL_MACHINE, kSettingsRoot);
    if (code)
        common.writeString(u"Language", QString::fromLatin1(code));
    else
        common.deleteValue(u"Language");
}

// The tests work on the one module object behind thisModule, so its context is reset on both sides
// of each test.
class ModuleServices : public ::testing::Test {
protected:
    ModuleServices()
    {
        // The destructor leaves the language folder alone, so the libraries of an earlier test are
        // cleared away here.
        QDir(languageFolder()).removeRecursively();
        thisModule().resetContext();
    }
    // The constructor does not touch the Language value, so a code set by one test has to be
    // deleted here or the next test would load by it.
    ~ModuleServices() override
    {
        thisModule().resetContext();
        setLanguage(nullptr);
    }
    // A failed assertion returns from this helper alone; the test that called it is marked failed
    // but runs on.
    static void writeLibrary(const QString& name, const QByteArray& content)
    {
        ASSERT_TRUE(testsupport::writeHostFile(languageFolder() + u'/' + name, content));
    }
    // The reference is bound before the constructor's body calls resetContext, so that call must
    // clear the context in place and not replace the object.
    ModuleContext& c = thisModule().context();
};

// Code "01" picks VRAB0201.lng. Code "05" has no file, so it ends at VRAB0200.lng, as do a missing
// value, an empty one and one that holds a path.
TEST_F(ModuleServices, LanguageComesFromTheRegistryWithLanguage00AsFallback)
{
    writeLibrary(QStringLiteral("VRAB0201.lng"), "1\tone\n");
    writeLibrary(QStringLiteral("VRAB0200.lng"), QByteArray("1\tzero\n2\t") + QByteArray(300, 'x') + "\n");
    const std::pair<const char*, const char*> cases[] = {
        {"01", "one"}, {"05", "zero"}, {nullptr, "zero"}, {"", "zero"}, {"..\\x", "zero"},
    };
    for (const auto& [code, text] : cases) {
        setLanguage(code);
        LoadLanguage(thisModule());
        EXPECT_NE(c.LangLibrary, 0) << (code ? code : "no value");
        EXPECT_EQ(LangString(c, 1), QString::fromLatin1(text)) << (code ? code : "no value");
    }
    // The last case left the 00 library loaded. Its text 2 is 300 characters long and comes back
    // cut to 254; number 3 is not in the file and gives an empty string.
    EXPECT_EQ(LangString(c, 2), QString(254, u'x'));
    EXPECT_EQ(LangString(c, 3), QString());

    // A second load frees the first library: one free empties the handle table.
    const lang::Handle h = c.LangLibrary;
    // The handle was copied first because FreeLanguage sets LangLibrary to 0, and the old handle
    // is still needed to show that it no longer yields texts.
    FreeLanguage(c);
    EXPECT_EQ(c.LangLibrary, 0);
    EXPECT_EQ(lang::LoadString(h, 1), QString());
}

// The file names differ in the digits before the language code, 03 in place of 02, so neither the
// exact code nor the 00 fallback may match.
TEST_F(ModuleServices, LibrariesOfAnotherNumberAreNotTaken)
{
    writeLibrary(QStringLiteral("VRAB0301.lng"), "1\tother\n");
    writeLibrary(QStringLiteral("VRAB0300.lng"), "1\tother\n");
    setLanguage("01");
    LoadLanguage(thisModule());
    EXPECT_EQ(c.LangLibrary, 0);
    EXPECT_EQ(LangString(c, 1), QString());
}

TEST_F(ModuleServices, TheInstalledEnglishLibraryIsFound)
{
    // The constructor removed the folder, so the installed libraries are laid out again. No
    // Language value is set, which leads to the fallback library.
    ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
    LoadLanguage(thisModule());
    EXPECT_EQ(LangString(c, 198), QStringLiteral("pseudo"));
    EXPECT_EQ(LangString(c, 345), QStringLiteral("Next >"));
    EXPECT_TRUE(LangString(c, 571).endsWith(u"(D/2)"));
    EXPECT_EQ(LangString(c, 357), QStringLiteral("1 - Pseudo"));
}

TEST_F(ModuleServices, AScanColorIsASchemeFrom0To3)
{
    const std::pair<const char*, int> cases[] = {
        {"2", 2}, {"3", 3}, {"7", 0}, {"-1", 0}, {"abc", 0}, {nullptr, 0},
    };
    for (const auto& [stored, scheme] : cases) {
        Key common = Key::create(HKEY_LOCAL_MACHINE, kSettingsRoot);
        if (stored)
            common.writeString(u"AScanColor", QString::fromLatin1(stored));
        else
            common.deleteValue(u"AScanColor");
        // 9 lies outside the schemes 0 to 3, so a load that left the field unchanged would fail
        // each case, including those that expect 0.
        c.AScanScheme = 9;
        LoadAScanColor(c);
        EXPECT_EQ(c.AScanScheme, scheme) << (stored ? stored : "missing");
    }
}

TEST_F(ModuleServices, LabelTables)
{
    InitLabelTables(c);
    EXPECT_EQ(c.DampingLabels[0], QStringLiteral("1000 W"));
    EXPECT_EQ(c.DampingLabels[1], QString());
    EXPECT_EQ(c.DampingLabels[62], QStringLiteral("25 W"));
    EXPECT_EQ(c.TuningLabels[0], QStringLiteral("OFF"));
    EXPECT_EQ(c.TuningLabels[15], QString());
    EXPECT_EQ(c.TuningLabels[16], QStringLiteral("78 µH"));
    EXPECT_EQ(c.TuningLabels[31], QStringLiteral("2 µH"));
    // Entries 0 to 107 fall by 5 nS a step: entry 107 is 600 - 5 * 107 = 65. The spike entries
    // start at 108, with gaps between them.
    EXPECT_EQ(c.PulseWidthLabels[0], QStringLiteral("600 nS"));
    EXPECT_EQ(c.PulseWidthLabels[1], QStringLiteral("595 nS"));
    EXPECT_EQ(c.PulseWidthLabels[107], QStringLiteral("65 nS"));
    EXPECT_EQ(c.PulseWidthLabels[108], QStringLiteral("Spike (250 µJ)"));
    EXPECT_EQ(c.PulseWidthLabels[109], QString());
    EXPECT_EQ(c.PulseWidthLabels[117], QStringLiteral("Spike (40 µJ)"));
    EXPECT_EQ(c.PulseWidthLabels[255], QString());
    // The checks above sample single entries; the count of filled ones also catches a label added
    // or lost elsewhere in the table.
    int damping = 0;
    for (const QString& l : c.DampingLabels)
        damping += !l.isEmpty();
    EXPECT_EQ(damping, 21);
}

TEST_F(ModuleServices, RegistryStringsAreTheirBytesWithoutTheClosingNul)
{
    Key key = Key::create(HKEY_LOCAL_MACHINE, u"Software\\ModuleServicesTest");
    RegWriteString(key.handle(), QStringLiteral("Text"), QStringLiteral("5 µs"));
    RegWriteString(key.handle(), QStringLiteral("Empty"), QString());
    DWORD type = 0;
    // The length is given explicitly so that the closing NUL is compared too: four characters at
    // one byte each, with µ as B5, and the NUL make 5.
    EXPECT_EQ(key.readBytes(u"Text", &type), QByteArray("5 \xB5s\0", 5));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegReadString(key.handle(), QStringLiteral("Text")), QStringLiteral("5 µs"));
    EXPECT_EQ(RegReadString(key.handle(), QStringLiteral("Empty")), QString());
    // A missing value and an empty one both read as an empty string, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(RegReadString(key.handle(), QStringLiteral("Missing")), QString());
    // A value stored without its NUL keeps every byte, whatever its type.
    key.writeBytes(u"OneByte", QByteArray("A", 1), REG_BINARY);
    key.writeBytes(u"Binary", QByteArray("AB", 2), REG_BINARY);
    key.writeBytes(u"NulOnly", QByteArray("\0", 1), REG_SZ);
    key.writeBytes(u"WithNul", QByteArray("AB\0", 3), REG_BINARY);
    EXPECT_EQ(RegReadBytes(key.handle(), QStringLiteral("OneByte")), QByteArray("A"));
    EXPECT_EQ(RegReadBytes(key.handle(), QStringLiteral("Binary")), QByteArray("AB"));
    EXPECT_EQ(RegReadBytes(key.handle(), QStringLiteral("NulOnly")), QByteArray());
    // One closing NUL is dropped from a REG_BINARY value just as from REG_SZ: the bytes decide,
    // not the type.
    EXPECT_EQ(RegReadBytes(key.handle(), QStringLiteral("WithNul")), QByteArray("AB"));
}

} // namespace
} // namespace tmpl
