/*
 * Converts a gate between its setting and its place on the trace, in both directions. The setters
 * store a value and call Recalculate, which derives columns, row, sample level and pick rectangles
 * together. HitTest names the part under the mouse from those rectangles, and the Drag methods
 * take that number with a mouse offset. They are const and only propose a new setting, which takes
 * effect when the caller hands it back through a setter such as SetGate.
 */
#include "gate.h"

#include "interface/pirel35_records.h"
#include "rounding.h"

#include <algorithm>

namespace pirel35 {

CGate::CGate()
{
    // The first calculation must store the coordinates, so start them apart.
    startColumn = endColumn = thresholdRow = -32768;
    Recalculate();
}

namespace {
template <class T>
bool change(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void CGate::SetVelocity(float v) { if (change(velocity, v)) Recalculate(); }
void CGate::SetRange(float v) { if (change(range, v)) Recalculate(); }
void CGate::SetDisplayDelay(float v) { if (change(displayDelay, v)) Recalculate(); }
void CGate::SetProbeDelay(float v) { if (change(probeDelay, v)) Recalculate(); }
void CGate::SetRfMode(bool rf) { if (change(rfMode, rf)) Recalculate(); }
void CGate::SetThroughTransmission(bool tt) { if (change(throughTransmission, tt)) Recalculate(); }
void CGate::SetStart(float v) { if (change(start, v)) Recalculate(); }
void CGate::SetWidth(float v) { if (change(width, v)) Recalculate(); }
void CGate::SetThreshold(int16_t v) { if (change(threshold, v)) Recalculate(); }

void CGate::SetGate(float s, float w, int16_t t)
{
    start = s;
    width = w;
    threshold = t;
    Recalculate();
}

void CGate::SuspendUpdates(bool suspend)
{
    // Setters keep storing values while updates are off, so columns, row and level stay at the old
    // setting until the resume.
    updatesOn = !suspend;
    if (!suspend)
        Recalculate();
}

float CGate::pathFactor() const { return PathPerMicrosecond(velocity, throughTransmission); }

void CGate::Recalculate()
{
    if (!updatesOn)
        return;
    const float v = pathFactor();
    const float p = PathFromDisplayStart(start, v, displayDelay, probeDelay);
    // With start 30, width 40, range 100 and no delays, s is 119.7 rounded to 120 and e is 279.3
    // rounded to 279.
    const int s = RoundHalfAway(p * 399 / range);
    const int e = RoundHalfAway((p + width) * 399 / range);
    int r;
    if (rfMode) {
        // In RF mode the threshold is signed around the middle: 50 gives 149.25, so row 199 - 149
        // = 50, and level 639.
        r = 199 - RoundHalfAway((threshold + 100) * 199 * 0.005);
        level = RoundHalfAway(threshold * 2.56 + 511);
    } else {
        r = 199 - RoundHalfAway(threshold * 1.99);
        level = RoundHalfAway(threshold * 5.11);
    }
    // level is set before this return because it can change while the pixels stay: threshold 100
    // gives row 0 in both modes, but level 511 or, for RF, 767.
    if (s == startColumn && e == endColumn && r == thresholdRow)
        return;
    startColumn = int16_t(s);
    endColumn = int16_t(e);
    thresholdRow = int16_t(r);
    barRect = {s + 2, r - 2, e - 1, r + 3};
    startHandleRect = {s - 4, r - 2, s + 2, r + 3};
    endHandleRect = {e - 1, r - 2, e + 5, r + 3};
}

int CGate::HitTest(int x, int y) const
{
    if (!visible)
        return 0;
    // The order settles overlaps: on a very narrow gate the two end handles cover each other and
    // the start handle wins.
    if (barRect.contains(x, y))
        return 1;
    if (startHandleRect.contains(x, y))
        return 2;
    if (endHandleRect.contains(x, y))
        return 3;
    return 0;
}

CGate::Pixels CGate::DragPixels(int part, int dx, int dy) const
{
    const int s = startColumn, e = endColumn, r = thresholdRow;
    switch (part) {
    case 1: {
        int row = r + dy;
        if (rfMode) {
            // The bar never sits on the band around the zero line.
            row = std::clamp(row, 5, 194);
            if (row >= 95 && row <= 99)
                row = 94;
            else if (row >= 100 && row <= 103)
                row = 104;
        } else {
            row = std::clamp(row, 10, 190);
        }
        return {s + dx, e + dx, row};
    }
    case 2: {
        const int n = s + dx;
        // An end dragged past the other swaps roles with it, so the start never exceeds the end:
        // columns 120 to 279 with dx = 200 become 279 to 320.
        return n > e ? Pixels{e, n, r} : Pixels{n, e, r};
    }
    case 3: {
        const int n = e + dx;
        return n < s ? Pixels{n, s, r} : Pixels{s, n, r};
    }
    default:
        return {s, e, r};
    }
}

CGate::Values CGate::DragToValues(int part, int dx, int dy) const
{
    const Pixels px = DragPixels(part, dx, dy);
    const float v = pathFactor();
    const float newStart = (displayDelay - probeDelay) * v + float(px.startColumn) * range * 0.0025062656f;
    // Both end columns count, hence the + 1 and a 400th of the range per column: columns 120 to
    // 279 at range 100 give 160 x 0.25 = 40.
    const float newWidth = float(px.endColumn - px.startColumn + 1) * range * 0.0025f;
    int t;
    if (rfMode) {
        t = std::clamp(RoundHalfAway((199 - px.thresholdRow) * 1.0050251256281406) - 100, -95, 95);
        // Dragging an end keeps the old row, which may lie near the zero line, so the values -4 to
        // 4 are pushed out to -5 or 5 here as well.
        if (t >= 0 && t <= 4)
            t = 5;
        else if (t >= -4 && t <= -1)
            t = -5;
    } else {
        t = std::clamp(RoundHalfAway((199 - px.thresholdRow) * 100 * 0.005025125628140704), 5, 95);
    }
    return {newStart, newWidth, int16_t(t)};
}

} // namespace pirel35
