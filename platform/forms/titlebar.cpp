#include "titlebar.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace forms {

int titleBarCaptionWidth(const QString& caption)
{
    QFont font(QStringLiteral("Sans"));
    font.setBold(true);
    font.setPointSizeF(8);
    // Measured as on a screen of 96 dots per inch, whatever the display says.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    return int(std::ceil(QFontMetricsF(font, &screen).horizontalAdvance(caption)));
}

int titleBarCaptionRoom(int frameWidth)
{
    constexpr int kButtonsSide = 5 + 3 * 13 + 3 * 4;
    return frameWidth - 2 * kButtonsSide;
}

} // namespace forms
