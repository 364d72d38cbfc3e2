#pragma once
// The picture of a map control whose cells stand at places of its top view
// (`layout().topPixel(l, x)`): on the screen, and as the page printed it.
#include "picture.h"

#include <forms/testing.h>

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <utility>

namespace picturetest {

// The control as it is drawn now, each cell read at its top-view pixel.
template <class Map>
Picture mapPicture(const char* where, Map& map, Legend legend)
{
    const auto layout = map.layout();
    return {QString::fromLatin1(where), forms::test::grab(map), std::move(legend),
            [layout](const Cell& c) { return QPointF(layout.topPixel(float(c.l), float(c.x))); }};
}

// The printed page, each cell read where the control's picture, taken at the
// size the control reported, put its top-view pixel.
template <class Map>
Picture printedMapPicture(const QImage& page, const PrintedPicture& printed, Map& map, Legend legend)
{
    const auto layout = map.layout();
    const QSize shown = map.widget()->size();
    return {QStringLiteral("printed"), page, std::move(legend), [layout, printed, shown](const Cell& c) {
                const QPointF at(layout.topPixel(float(c.l), float(c.x)));
                return printed.pageOf(QPointF(at.x() * printed.picture.width() / shown.width(),
                                              at.y() * printed.picture.height() / shown.height()));
            }};
}

} // namespace picturetest
