#pragma once
// The legend of a colour-scale strip, read from a picture of it: the swatch
// of each colour where the strip draws it (colour 12 at the top), with the
// label drawn beside it. The picture is the strip as grabbed on screen, or
// its part of a rasterised page (any size: the cells scale with it).
#include "picture.h"

#include <outside/brantle06/pictures.h>

#include <forms/testing.h>

#include <QWidget>

namespace picturetest {

inline Legend stripLegend(const QImage& picture, const brantle06::IColScaleCtrl& strip)
{
    const QSize size = strip.widget() ? strip.widget()->size() : picture.size();
    const double sx = size.width() > 0 ? double(picture.width()) / size.width() : 1;
    const double sy = size.height() > 0 ? double(picture.height()) / size.height() : 1;
    std::vector<QRectF> swatches;
    QStringList labels;
    for (int i = brantle06::kScaleEntries - 1; i >= 0; --i) {
        const QRect c = strip.cellRect(i).adjusted(1, 1, -1, -1);
        swatches.emplace_back(c.left() * sx, c.top() * sy, c.width() * sx, c.height() * sy);
        labels << strip.labelBeside(i);
    }
    return legendFrom(picture, swatches, labels);
}

// The strip as it is drawn on screen now.
inline Legend stripLegend(brantle06::IColScaleCtrl& strip)
{
    return stripLegend(forms::test::grab(strip), strip);
}

// The strip's part of a rasterised page: the printed picture that is the strip's.
inline Legend stripLegend(const QImage& page, const PrintedPicture& printed, const brantle06::IColScaleCtrl& strip)
{
    return stripLegend(page.copy(printed.onPage.toAlignedRect()), strip);
}

} // namespace picturetest
