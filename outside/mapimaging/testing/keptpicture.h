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
    const QImage shown = forms::test::grab(control);
    const QImage drawn = control.drawnImage();
    if (shown.width() < drawn.width() || shown.height() < drawn.height())
        return ::testing::AssertionFailure() << "the screen is smaller than the picture";
    return forms::test::samePixels(shown, {}, drawn) << " (against a whole drawing)";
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
