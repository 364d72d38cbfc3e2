#include "lang/library.h"
#include "lang/table.h"

#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/testroot.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString writeLibrary(const QString& windowsPath, const QByteArray& content)
{
    EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(windowsPath), content));
    return windowsPath;
}

} // namespace

TEST(LangTable, EscapesCommentsAndDamagedLines)
{
    const lang::TextTable t = lang::parseTable(
        "# comment\r\n"
        "113\tAttention!\r\n"
        "\n"
        "114\tline one\\r\\nline two\\tend\\\\ \\q\n"
        "115\t\n"
        "116\n"
        "x12\tnot a number\n"
        "117\tfirst\n"
        "117\tlast wins\n"
        "118\t\xC2\xB5H \xC2\xB7 Gain\n");
    EXPECT_EQ(t.value(113), QStringLiteral("Attention!"));
    EXPECT_EQ(t.value(114), QStringLiteral("line one\r\nline two\tend\\ \\q"));
    EXPECT_TRUE(t.contains(115));
    EXPECT_TRUE(t.value(115).isEmpty());
    EXPECT_TRUE(t.contains(116));
    EXPECT_EQ(t.value(117), QStringLiteral("last wins"));
    EXPECT_EQ(t.value(118), QStringLiteral(u"µH · Gain"));
    EXPECT_EQ(t.size(), 6);
    // The line form reads back as the text.
    const QString odd = QStringLiteral("a\\b\nc\td\re");
    EXPECT_EQ(lang::parseTable(("1\t" + lang::escapeText(odd)).toUtf8()).value(1), odd);
}

TEST(LangLibrary, TextsByNumberCutAt254)
{
    const QByteArray exact(254, 'e'), longer(300, 'l');
    const QString path = writeLibrary(sys::systemFolder() + QStringLiteral("\\Varnel\\VR005500.lng"),
                                      "99\t00\n113\tAttention!\n200\t" + exact + "\n201\t" + longer + "\n");
    const lang::Handle h = lang::LoadLibrary(QStringLiteral("c:\\windows\\SYSTEM32\\varnel\\vr005500.LNG"));
    ASSERT_NE(h, 0);
    EXPECT_EQ(lang::LoadString(h, 113), QStringLiteral("Attention!"));
    EXPECT_EQ(lang::LoadString(h, 200), QString::fromLatin1(exact));
    EXPECT_EQ(lang::LoadString(h, 201), QString::fromLatin1(longer.left(254)));
    EXPECT_EQ(lang::LoadString(h, 202), QString());
    EXPECT_EQ(lang::LoadString(0, 113), QString());

    // A second load of the same file shares the handle until both are freed.
    const lang::Handle again = lang::LoadLibrary(path);
    EXPECT_EQ(again, h);
    EXPECT_TRUE(lang::FreeLibrary(h));
    EXPECT_EQ(lang::LoadString(h, 99), QStringLiteral("00"));
    EXPECT_TRUE(lang::FreeLibrary(h));
    EXPECT_EQ(lang::LoadString(h, 99), QString());
    EXPECT_FALSE(lang::FreeLibrary(h));
    EXPECT_FALSE(lang::FreeLibrary(0));
}

TEST(LangLibrary, MissingFilesGiveNoHandle)
{
    EXPECT_EQ(lang::LoadLibrary(sys::systemFolder() + QStringLiteral("\\Varnel\\VR005503.lng")), 0);
    EXPECT_EQ(lang::LoadLibrary(sys::systemFolder()), 0); // a folder
    EXPECT_EQ(lang::LoadLibrary(QString()), 0);
    EXPECT_EQ(lang::LoadLibrary(QStringLiteral("D:\\VR005500.lng")), 0);
}

TEST(LangLibrary, SafeLanguageCodeKeepsTwoPlainLettersOrDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"01", "01"}, {"aB", "aB"}, {"00", "00"}, {"", "00"}, {"1", "00"}, {"012", "00"},
        {"..", "00"}, {"\\x", "00"}, {"0/", "00"}, {"\xc3\xa4" "1", "00"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(lang::safeLanguageCode(QString::fromUtf8(in)), QString::fromLatin1(out)) << in;
}
