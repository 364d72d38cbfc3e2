#include "titlebar.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// The manager sizes its title font in points at the X server's resolution
// (an X server of 1280 x 1024 pixels on 325 x 260 mm has 100 dots per inch),
// not at the 96 the toolkit lays the windows out at; on a screen that says
// less, or on no real screen, 96.
double managerDotsPerInch()
{
    const QScreen* screen = QGuiApplication::platformName() == QLatin1String("xcb") ? QGuiApplication::primaryScreen()
                                                                                    : nullptr;
    return screen ? std::max(96.0, screen->physicalDotsPerInchX()) : 96.0;
}

// The label's own margin round its text, each side.
constexpr int kLabelPadding = 3;

} // namespace

int titleBarCaptionWidth(const QString& caption)
{
    QFont font(QStringLiteral("Sans"));
    font.setBold(true);
    font.setPointSizeF(8);
    QImage screen(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(managerDotsPerInch() / 0.0254));
    screen.setDotsPerMeterX(dotsPerMeter);
    screen.setDotsPerMeterY(dotsPerMeter);
    return int(std::ceil(QFontMetricsF(font, &screen).horizontalAdvance(caption))) + 2 * kLabelPadding;
}

int titleBarCaptionRoom(int frameWidth)
{
    constexpr int kButtonsSide = 5 + 3 * 13 + 3 * 4;
    return frameWidth - 2 * kButtonsSide;
}

} // namespace forms
