#pragma once
// For the map controls' tests: what the control shows on the screen (its kept
// picture, brought up to date tick by tick, and the marks over it) against a
// whole drawing of the same state, pixel for pixel.
#include <outside/mapimaging/mapctrl.h>

#include <forms/testing.h>

#include <QImage>
#include <gtest/gtest.h>

namespace mapimaging::testing {

inline ::testing::AssertionResult shownAsDrawn(MapCtrl& control)
{
    const QImage shown = forms::test::grab(control).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = control.drawnImage();
    if (shown.width() < drawn.width() || shown.height() < drawn.height())
        return ::testing::AssertionFailure() << "the screen is smaller than the picture";
    int differ = 0;
    QPoint first;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y) && differ++ == 0)
                first = QPoint(x, y);
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from a whole drawing, the first at (" << first.x()
                                         << ", " << first.y() << "): shown " << std::hex << shown.pixel(first)
                                         << ", drawn " << drawn.pixel(first);
}

// How many pixels the control's last paint drew.
inline int paintedPixels(const MapCtrl& control)
{
    int n = 0;
    for (const QRect& r : control.lastPainted())
        n += r.width() * r.height();
    return n;
}

} // namespace mapimaging::testing
