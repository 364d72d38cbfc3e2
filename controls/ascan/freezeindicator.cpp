/*
 * Draws two icons when the widget is constructed and afterwards only copies the one that matches
 * the stored state. SetState records the state and repaints; paintEvent picks the image, and a
 * state outside the two known ones paints a black square. Visibility is separate from the state:
 * the widget starts hidden, and nothing here shows it.
 */
#include "freezeindicator.h"

#include <QPainter>
#include <cmath>

namespace pirel35 {

namespace {

constexpr int kIconSize = 32;
const QColor kGreen(0, 255, 0);

// A six-armed snowflake centred on (cx, cy) with arms of length r.
void drawSnowflake(QPainter& p, double cx, double cy, double r)
{
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        // Screen rows grow downwards, so the sine is subtracted; the arm at k = 1 points up and to
        // the right.
        const QPointF tip(cx + r * std::cos(a), cy - r * std::sin(a));
        p.drawLine(QPointF(cx, cy), tip);
        // Two barbs on each arm.
        const QPointF mid(cx + r * 0.6 * std::cos(a), cy - r * 0.6 * std::sin(a));
        for (int side : {-1, 1}) {
            const double b = a + side * M_PI / 4;
            p.drawLine(mid, QPointF(mid.x() + r * 0.35 * std::cos(b), mid.y() - r * 0.35 * std::sin(b)));
        }
    }
}

QImage blankIcon()
{
    QImage image(kIconSize, kIconSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

QImage CFreezeIndicator::freezeIcon()
{
    QImage image = blankIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The centre 15.5 lies midway between pixels 0 and 31, and radius 13 puts the horizontal tips
    // at 2.5 and 28.5.
    drawSnowflake(p, 15.5, 15.5, 13);
    return image;
}

QImage CFreezeIndicator::peakIcon()
{
    QImage image = blankIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Radius 10 around x = 11 ends at x = 21, which leaves the right third for the echo.
    drawSnowflake(p, 11, 15.5, 10);
    // An echo rising from a base line at the right, topped by a red dot.
    p.setPen(QPen(kGreen, 1));
    p.drawLine(20, 29, 31, 29);
    p.drawLine(22, 29, 25, 8);
    p.drawLine(25, 8, 28, 29);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QPoint(25, 6), 2, 2);
    return image;
}

CFreezeIndicator::CFreezeIndicator(QWidget* parent)
    : QWidget(parent), peakIcon_(peakIcon()), freezeIcon_(freezeIcon())
{
    setGeometry(2, 2, kIconSize, kIconSize);
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CFreezeIndicator::SetState(int state)
{
    state_ = state;
    repaint();
}

void CFreezeIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (state_ == Frozen)
        p.drawImage(0, 0, freezeIcon_);
    else if (state_ == PeakHold)
        p.drawImage(0, 0, peakIcon_);
    else
        p.fillRect(0, 0, kIconSize, kIconSize, Qt::black);
}

} // namespace pirel35
