/*
 * Copies finished 32-bit pixels into the image under a raster painter, bypassing drawImage. A
 * caller gets the target from directTarget, then checks its area with withinSystemClip, since
 * copyInto tests the picture bounds but not the paint's region, and then copies one rectangle at a
 * time. Each stage can refuse, leaving the caller to draw through the painter.
 */
#include "gdi/rastercopy.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <cstring>

namespace gdi {

std::optional<DirectTarget> directTarget(QPainter& p)
{
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QTransform t = p.deviceTransform();
    // isDetached matters because bits() on a shared image makes a private copy first, and pixels
    // written there would miss the buffer the painter's engine holds.
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0 || !image->isDetached() || t.type() > QTransform::TxTranslate ||
        t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || p.hasClipping() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0)
        return std::nullopt;
    return DirectTarget{image, QPoint(int(t.dx()), int(t.dy()))};
}

bool withinSystemClip(QPainter& p, const DirectTarget& to, const QRegion& part)
{
    const QRegion system = p.paintEngine()->systemClip();
    // The system clip is in device coordinates, hence the shift; an empty one means no limit, not
    // an empty area.
    return system.isEmpty() || (part.translated(to.shift) - system).isEmpty();
}

bool copyInto(const DirectTarget& to, const QRect& r, const QImage& from, QPoint source)
{
    const QRect at = r.translated(to.shift), of(source, r.size());
    if (r.isEmpty() || from.format() != QImage::Format_RGB32 || !to.image->rect().contains(at) ||
        !from.rect().contains(of))
        return false;
    const qsizetype toStride = to.image->bytesPerLine(), fromStride = from.bytesPerLine();
    uchar* out = to.image->bits() + at.top() * toStride + qsizetype(at.left()) * 4;
    const uchar* in = from.constBits() + of.top() * fromStride + qsizetype(of.left()) * 4;
    const size_t row = size_t(r.width()) * 4;
    for (int y = 0; y < r.height(); ++y, out += toStride, in += fromStride)
        std::memcpy(out, in, row);
    return true;
}

} // namespace gdi
