#pragma once
// The pictures of the control file, drawn here: the marker icons (32 x 32:
// 202 and 203 probe position, 204 and 205 red and green length markers, 206
// and 207 red and green depth markers, 208 the A-scan position) and the
// scroll arrows (15 x 15: 212 left, 213 left pressed, 209 left disabled,
// 214 right, 210 right pressed, 211 right disabled).
#include <QImage>

namespace zunder35 {

enum ResourceId : int {
    IconProbe = 202, IconProbeOff = 203, IconLengthRed = 204, IconLengthGreen = 205, IconDepthRed = 206,
    IconDepthGreen = 207, IconAScan = 208,
    ArrowLeftDisabled = 209, ArrowRightPressed = 210, ArrowRightDisabled = 211, ArrowLeft = 212,
    ArrowLeftPressed = 213, ArrowRight = 214,
};

// The picture of a resource number, made once.
const QImage& resourceImage(int id);

} // namespace zunder35
