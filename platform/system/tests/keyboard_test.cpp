/*
 * Checks which keyboard layouts are installed, which one is active and what characters their keys
 * give. The installed list comes from the settings file or straight from a call, and is shared by
 * all threads, while each thread has an active layout of its own. Switching layouts moves through
 * the list in a ring and tells the notices of the switching thread. Tests that set the list
 * directly start from a list of their own, so they don't depend on what ran before.
 */
#include "system/keyboard.h"
#include "system/settings.h"
#include "testsupport/hostfiles.h"
#include "testsupport/testroot.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Joins the languages in their installed order, so a comparison checks order and duplicates along
// with membership.
QString languages()
{
    QStringList names;
    for (const sys::KeyboardLayout* l : sys::installedKeyboardLayouts())
        names << l->language;
    return names.join(u',');
}

} // namespace

TEST(KeyboardLayouts, InstalledFromTheSettingsFileWithEnglishAsTheFallback)
{
    testsupport::TempRoot root;
    sys::loadKeyboardLayouts();
    EXPECT_EQ(languages(), QStringLiteral("EN"));

    // The entry mixes case, blanks, an unknown name and a duplicate: "de, xx,RU,de" has to come
    // out as DE,RU, with the first one active.
    ASSERT_TRUE(testsupport::writeHostFile(sys::settingsFile(), "[Keyboard]\nLayouts=\"de, xx,RU,de\"\n"));
    sys::loadKeyboardLayouts();
    EXPECT_EQ(languages(), QStringLiteral("DE,RU"));
    EXPECT_EQ(sys::activeKeyboardLayout().language, QStringLiteral("DE"));

    // A list with no known name counts as no list, so English steps in and there is always a
    // layout to type with.
    ASSERT_TRUE(testsupport::writeHostFile(sys::settingsFile(), "[Keyboard]\nLayouts=xx\n"));
    sys::loadKeyboardLayouts();
    EXPECT_EQ(languages(), QStringLiteral("EN"));
}

TEST(KeyboardLayouts, KeyPositionsGiveTheCharactersOfTheLayout)
{
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("RU")});
    const auto layouts = sys::installedKeyboardLayouts();
    ASSERT_EQ(layouts.size(), 3u);
    const sys::KeyboardLayout &en = *layouts[0], &de = *layouts[1], &ru = *layouts[2];
    // Keys are given by their position on the English keyboard: 'Y' yields z on the German layout,
    // and 190, the full stop key, yields Ю with shift on the Russian one.
    struct Case {
        const sys::KeyboardLayout& layout;
        int key;
        bool shift;
        char16_t expected;
    } cases[] = {
        {en, 'Y', false, u'y'}, {en, 'Y', true, u'Y'}, {en, 192, false, u'`'}, {en, 222, true, u'"'},
        {en, '2', true, u'@'},  {de, 'Y', false, u'z'}, {de, 'Z', true, u'Y'}, {de, 186, false, u'ö'},
        {de, '2', true, u'"'},  {ru, 'Q', false, u'й'}, {ru, 190, true, u'Ю'}, {ru, 191, true, u','},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.layout.character(c.key, c.shift), QChar(c.expected)) << qPrintable(c.layout.language) << c.key;
    // Keys that give no character of the layout, here space (32) and shift (16), answer with a
    // null QChar.
    EXPECT_TRUE(en.character(32, false).isNull());
    EXPECT_TRUE(en.character(16, true).isNull());
    EXPECT_EQ(ru.charset, 204);
}

TEST(KeyboardLayouts, NextLayoutCyclesPerThread)
{
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("RU")});
    EXPECT_EQ(sys::activeKeyboardLayout().language, QStringLiteral("EN"));
    EXPECT_EQ(sys::activateNextKeyboardLayout().language, QStringLiteral("RU"));
    QString other;
    // A thread that never switched starts with the first installed layout, whatever this thread
    // has activated.
    std::thread([&] { other = sys::activeKeyboardLayout().language; }).join();
    EXPECT_EQ(other, QStringLiteral("EN"));
    // With two layouts the second step wraps round to the first.
    EXPECT_EQ(sys::activateNextKeyboardLayout().language, QStringLiteral("EN"));
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN")});
}

TEST(KeyboardLayouts, ActivationsAnnounceTheNewLanguageToTheThreadsNoticesOnly)
{
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("RU")});
    QStringList heard;
    {
        sys::InputLanguageNotice notice(
            [&](const sys::KeyboardLayout& l) { heard << l.language + QString::number(l.charset); });
        // From EN, the first of EN, DE, RU, one step back wraps to RU; the two steps forward then
        // reach EN and DE.
        EXPECT_EQ(sys::activatePreviousKeyboardLayout().language, QStringLiteral("RU"));
        EXPECT_EQ(sys::activeKeyboardLayout().language, QStringLiteral("RU"));
        sys::activateNextKeyboardLayout();
        sys::activateNextKeyboardLayout();
        std::thread([] { sys::activateNextKeyboardLayout(); }).join();
        // Three entries and no fourth: the switch on the other thread is not heard here. The
        // number after each language is its charset.
        EXPECT_EQ(heard, (QStringList{u"RU204"_qs, u"EN0"_qs, u"DE0"_qs}));
    }
    sys::activateNextKeyboardLayout();
    EXPECT_EQ(heard.size(), 3) << "a dropped notice hears nothing";
    sys::setInstalledKeyboardLayouts({QStringLiteral("EN")});
}
