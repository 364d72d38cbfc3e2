#include "titlebar.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace forms {

namespace {

// The manager's text of the title font runs narrower than the toolkit's
// metrics of the same font say (unhinted against hinted advances), by this
// much; measured on the desktop suite's screenshots.
constexpr double kManagerTextWidth = 0.973;
// The label's own margin round its text, each side.
constexpr int kLabelPadding = 3;

} // namespace

int titleBarCaptionWidth(const QString& caption)
{
    QFont font(QStringLiteral("Sans"));
    font.setBold(true);
    font.setPointSizeF(8);
    // Measured as on a screen of 96 dots per inch, whatever the display says.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    const double width = QFontMetricsF(font, &screen).horizontalAdvance(caption) * kManagerTextWidth;
    return int(std::ceil(width)) + 2 * kLabelPadding;
}

int titleBarCaptionRoom(int frameWidth)
{
    // The buttons' side, with their gaps and the frame's edge, as measured on
    // the manager's frame; the centred caption has as much again at the
    // icon's side.
    constexpr int kButtonsSide = 57;
    return frameWidth - 2 * kButtonsSide;
}

} // namespace forms
