/*
 * Checks the conversions between text and single-byte Windows code pages, in both directions.
 * Bytes go to text and back for each value, letters go to bytes and back for whole alphabets, and
 * charset numbers are checked to lead to the matching code page. A letter the page lacks has to
 * become a question mark.
 */
#include "system/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteRoundTrips)
{
    // Some bytes have no character assigned, such as 0x81 in 1252; they have to survive the round
    // trip as well.
    for (int cp : {1252, 1251, 1253, 1250}) {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        EXPECT_EQ(sys::toCodePage(sys::fromCodePage(all, cp), cp), all) << cp;
    }
}

TEST(CodePage, CharsetsSelectTheirCodePage)
{
    // Byte 0xC4 appears under two charsets on purpose: it is Д under 204 and Δ under 161.
    struct Case { int charset; QByteArray bytes; QString text; } cases[] = {
        {0, "\xB5m", QStringLiteral(u"µm")},
        {204, "\xC4\xE0", QStringLiteral(u"Да")},
        {161, "\xC4", QStringLiteral(u"Δ")},
        {238, "\xB9", QStringLiteral(u"ą")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::fromAnsi(c.bytes, c.charset), c.text) << c.charset;
        EXPECT_EQ(sys::toAnsi(c.text, c.charset), c.bytes) << c.charset;
    }
    EXPECT_EQ(sys::toAnsi(QStringLiteral(u"Д"), 0), QByteArray("?"));
}

// Every letter of the alphabets the code pages hold survives text -> bytes -> text.
TEST(CodePage, AlphabetsRoundTrip)
{
    struct Case { int cp; QString text; } cases[] = {
        {1252, QStringLiteral(u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ°±²³µ¶·¹º¼½¾¿")},
        {1251, QStringLiteral(u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяЂЃѓЉЊЌЋЏђљњќћџЎўЈҐЄЇІіґєјЅѕї№")},
        {1253, QStringLiteral(u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρςστυφχψωΆΈΉΊΌΎΏάέήίόύώΪΫϊϋΐΰ΅΄")},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = sys::toCodePage(c.text, c.cp);
        EXPECT_EQ(bytes.size(), c.text.size()) << c.cp;
        // None of the texts holds a question mark, so one in the bytes could only be a replaced
        // letter.
        EXPECT_FALSE(bytes.contains('?')) << c.cp;
        EXPECT_EQ(sys::fromCodePage(bytes, c.cp), c.text) << c.cp;
    }
    // Letters of another script do not pass as something else.
    EXPECT_EQ(sys::toCodePage(QStringLiteral(u"Ωя"), 1252), QByteArray("??"));
    EXPECT_EQ(sys::toCodePage(QStringLiteral(u"Ωé"), 1251), QByteArray("??"));
}
