/*
 * Checks how colour values and font descriptions become Qt's QColor and QFont. The font tests
 * follow a face name through its mapping to a Liberation face, the conversion of Symbol letters to
 * Unicode, the rounding of point sizes to whole pixels, and the resulting letter widths. They
 * measure real fonts, so the Liberation faces must be installed where they run.
 */
#include "gdi/color.h"
#include "gdi/error.h"
#include "gdi/font.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace gdi;

TEST(OleColor, PlainAndSystemColoursResolve)
{
    // The system colours are expected at fixed values, whatever theme the desktop uses.
    struct Case { OleColor in; QColor out; } cases[] = {
        {RGB(192, 192, 192), QColor(192, 192, 192)},
        {0x800000, QColor(0, 0, 128)}, // 0xBBGGRR: blue in the high byte
        {vbRed, QColor(255, 0, 0)},
        {vbButtonFace, QColor(192, 192, 192)},
        {vbWindowBackground, QColor(255, 255, 255)},
        {vbHighlight, QColor(0, 0, 128)},
        {vbInfoBackground, QColor(255, 255, 225)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toQColor(c.in), c.out) << std::hex << c.in;
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(QBColor(12), RGB(255, 0, 0));
    // The last valid index is 15. FAIL is reached only if the call returns without throwing.
    try {
        QBColor(16);
        FAIL() << "QBColor(16) accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

TEST(Fonts, DesktopFacesMapToInstalledOnes)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Liberation Mono", "Liberation Mono"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mapFaceName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
        FontDesc f;
        f.Name = QString::fromLatin1(c.in);
        // QFontInfo names the font actually chosen, so a missing face shows up here even when the
        // name was mapped correctly.
        EXPECT_EQ(QFontInfo(toQFont(f, 96)).family(), QString::fromLatin1(c.out)) << "installed: " << c.in;
    }
}

TEST(Fonts, SymbolFaceShowsGreekLetters)
{
    EXPECT_EQ(symbolToUnicode(QStringLiteral("D")), QStringLiteral(u"Δ"));
    EXPECT_EQ(symbolToUnicode(QStringLiteral("1000 W")), QStringLiteral(u"1000 Ω"));
    EXPECT_EQ(symbolToUnicode(QStringLiteral("m\xB1\xB0")), QStringLiteral(u"μ±°"));
    FontDesc symbol;
    symbol.Name = QStringLiteral("Symbol");
    EXPECT_EQ(displayText(symbol, QStringLiteral("D")), QStringLiteral(u"Δ"));
    // Only the Symbol face converts; a default description keeps the "D".
    EXPECT_EQ(displayText(FontDesc{}, QStringLiteral("D")), QStringLiteral("D"));
}

TEST(Fonts, HeightIsWholeDevicePixels)
{
    FontDesc f;
    f.Name = QStringLiteral("Times New Roman");
    f.Size = 10;
    // A point is 1/72 inch, so 10 points are 10 / 72 * 96 pixels.
    EXPECT_EQ(toQFont(f, 96).pixelSize(), 13);  // 13.33
    EXPECT_EQ(toQFont(f, 600).pixelSize(), 83); // 83.33
    f.Bold = true;
    EXPECT_TRUE(toQFont(f, 96).bold());
}

TEST(Fonts, StandInsKeepTheWidthsOfTheOriginalFaces)
{
    // Average letter of A-Z and a-z at 96 dpi: MS Sans Serif 8 had a dialog
    // base unit of 6 pixels (about 5.75 a letter); Arial at 8.25 points is
    // Liberation Sans unchanged.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    auto average = [&](const char* face, bool bold) {
        return QFontMetricsF(toQFont(makeFont(QString::fromLatin1(face), 8.25f, bold), 96))
                   .horizontalAdvance(letters) / letters.size();
    };
    // This face and Arial both map to Liberation Sans, yet it must come out narrower, 5.75 against
    // 6.4, so the mapped name alone does not settle the width.
    EXPECT_NEAR(average("MS Sans Serif", false), 5.75, 0.25);
    EXPECT_LT(average("MS Sans Serif", true), 6.3);
    EXPECT_NEAR(average("Arial", false), 6.4, 0.15);
}
