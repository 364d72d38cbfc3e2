/*
 * Draws an image on a device context from the top left corner, at its own size or stretched, and
 * throws when drawOnDC reports failure.
 */
#include "printing.h"

#include <com/error.h>
#include <forms/handles.h>

#include <QPainter>

namespace mapimaging {

void printImage(int32_t hDC, const QImage& image, bool stretched)
{
    const bool drawn = forms::drawOnDC(hDC, [&](QPainter& p, const QSize& size) {
        if (stretched)
            p.drawImage(QRect(QPoint(0, 0), size), image);
        else
            p.drawImage(0, 0, image);
    });
    if (!drawn)
        throw com::Error(5);
}

} // namespace mapimaging
