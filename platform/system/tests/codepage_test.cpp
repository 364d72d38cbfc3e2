#include "system/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteRoundTrips)
{
    for (int cp : {1252, 1251, 1253, 1250}) {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        EXPECT_EQ(sys::toCodePage(sys::fromCodePage(all, cp), cp), all) << cp;
    }
}

TEST(CodePage, CharsetsSelectTheirCodePage)
{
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
