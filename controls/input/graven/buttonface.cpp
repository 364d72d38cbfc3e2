/*
 * Paints raised and sunken button faces into images and times the repeats of a held arrow.
 * makeFaces draws both faces, a caller can add a symbol with drawOutline and floodFill, and paint
 * copies the image that fits the pressed state. Repeater runs on the control's timer: restart
 * begins slowly, and afterTick, called after each tick's handler, switches to the fast interval
 * once count, which is raised outside this class, reaches 4.
 */
#include "buttonface.h"

#include <QPainter>
#include <forms/controlbase.h>
#include <vector>

namespace graven {

namespace {

void fill(QImage& img, int x, int y, int w, int h, QRgb c)
{
    const QRect r = QRect(x, y, w, h).intersected(img.rect());
    for (int yy = r.top(); yy <= r.bottom(); ++yy)
        for (int xx = r.left(); xx <= r.right(); ++xx)
            img.setPixel(xx, yy, c);
}

} // namespace

void drawButtonFace(QImage& img, bool pressed)
{
    const int w = img.width(), h = img.height();
    img.fill(kFace);
    struct Line {
        int x, y, w, h;
        QRgb normal, pressed;
    };
    // Lengths are trimmed so that the colours meet cleanly at the corners: with w = 10 the white
    // top row covers x 0 to 8 and leaves x 9 to the black right edge.
    const Line lines[] = {
        {0, 0, 1, h - 1, kWhite, kGray},     {0, 0, w - 1, 1, kWhite, kGray},
        {w - 1, 0, 1, h, kBlack, kWhite},    {0, h - 1, w, 1, kBlack, kWhite},
        {1, 1, 1, h - 2, kLight, kBlack},    {1, 1, w - 3, 1, kLight, kBlack},
        {w - 2, 1, 1, h - 2, kGray, kLight}, {2, h - 2, w - 3, 1, kGray, kLight},
    };
    for (const Line& l : lines)
        fill(img, l.x, l.y, l.w, l.h, pressed ? l.pressed : l.normal);
}

void drawOutline(QImage& img, std::span<const QPoint> corners, QRgb colour)
{
    if (corners.empty())
        return;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgb(colour), 0));
    QPoint from = corners.back();
    for (const QPoint& to : corners) {
        p.drawLine(from, to);
        from = to;
    }
}

void floodFill(QImage& img, QPoint seed, QRgb border, QRgb fillColour)
{
    if (!img.rect().contains(seed))
        return;
    auto open = [&](int x, int y) {
        const QRgb c = img.pixel(x, y);
        // Treating filled pixels as closed is what ends the loop.
        return c != border && c != fillColour;
    };
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint pt = stack.back();
        stack.pop_back();
        int x = pt.x();
        const int y = pt.y();
        // A pixel can be filled by another run while it waits on the stack.
        if (!open(x, y))
            continue;
        while (x > 0 && open(x - 1, y))
            --x;
        bool above = false, below = false;
        for (; x < img.width() && open(x, y); ++x) {
            img.setPixel(x, y, fillColour);
            if (y > 0) {
                const bool o = open(x, y - 1);
                if (o && !above)
                    stack.emplace_back(x, y - 1);
                // Only the first pixel of each open run is pushed; the leftward walk after the pop
                // finds the rest.
                above = o;
            }
            if (y + 1 < img.height()) {
                const bool o = open(x, y + 1);
                if (o && !below)
                    stack.emplace_back(x, y + 1);
                below = o;
            }
        }
    }
}

void ButtonImage::makeFaces(QSize size)
{
    for (int i = 0; i < 2; ++i) {
        // An empty size would give a null image, and built() would stay false.
        surface[size_t(i)] = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        drawButtonFace(surface[size_t(i)], i == 1);
    }
}

void ButtonImage::paint(QPainter& p, const QRect& r, bool pressed) const
{
    if (built())
        p.drawImage(r.topLeft(), surface[pressed ? 1 : 0]);
}

namespace {
constexpr int kRepeatTimer = 1;
}

void Repeater::restart(bool resetCount)
{
    if (resetCount)
        count = 0;
    control_.SetTimer(kRepeatTimer, interval);
    running_ = true;
}

void Repeater::stop()
{
    control_.KillTimer(kRepeatTimer);
    running_ = false;
}

void Repeater::afterTick()
{
    if (!running_)
        return; // the handler ended the press
    if (count == 4)
        control_.SetTimer(kRepeatTimer, fastInterval);
    // Going back to 5 instead of 0 keeps count from meeting 4 again, so the fast timer is not set
    // twice.
    if (count > 10000)
        count = 5;
}

} // namespace graven
