/*
 * Draws the three spectrum mark icons at run time instead of loading them, and offers them through
 * a resource picture table built on first use. The table calls LoadMarkIcon for the numbers it
 * registers.
 */
#include "markicons.h"

#include <gdi/canvas.h>
#include <gdi/target.h>

namespace dravik36 {

const com::ResourcePictures& resourcePictures()
{
    static const com::ResourcePictures pictures = [] {
        com::ResourcePictures p(QStringLiteral("Dravik36"));
        p.drawn(com::vbResIcon, kFirstMarkIcon, kFirstMarkIcon + 2, &LoadMarkIcon);
        return p;
    }();
    return pictures;
}

QImage LoadMarkIcon(int resourceNumber)
{
    static const char16_t* const kLetters[] = {u"1", u"2", u"M"};
    // Resource 207 gives index 1 and so the letter "2"; numbers outside 206 to 208 return a null
    // image.
    const int index = resourceNumber - kFirstMarkIcon;
    if (index < 0 || index > 2)
        return {};

    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    gdi::ImageTarget target(&icon);
    gdi::Canvas canvas(&target);
    canvas.setScaleMode(gdi::ScaleMode::Pixels);
    canvas.setFillStyle(gdi::FillStyle::Solid);
    canvas.setFillColor(gdi::RGB(192, 192, 192));
    canvas.Circle({9, 9}, 8.5, gdi::RGB(192, 192, 192));

    gdi::FontDesc font;
    font.Name = QStringLiteral("Arial");
    font.Size = 8;
    canvas.setFont(font);
    canvas.setFontBold(true);
    const QString letter = QString::fromUtf16(kLetters[index]);
    // Half the text size is taken off the disc's centre at (9, 9), so the font must already be
    // set, bold included.
    canvas.setCurrentX(9 - canvas.TextWidth(letter) / 2);
    canvas.setCurrentY(9 - canvas.TextHeight(letter) / 2);
    canvas.setForeColor(gdi::vbBlack);
    canvas.Print(letter, gdi::PrintEnd::Semicolon);
    return icon;
}

} // namespace dravik36
