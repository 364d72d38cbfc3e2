#pragma once
// CGate: one measuring gate in display terms. It keeps the gate's setting
// with the display scale it needs and turns them into a start column, an end
// column and a threshold row on the 400 x 200 trace area, the threshold as a
// sample level, and pick rectangles; and turns a mouse drag back into a setting.
#include "dibsurface.h"

#include <cstdint>

namespace pirel35 {

class CGate {
public:
    CGate();
    virtual ~CGate() = default;

    // Each stores and recalculates, only when the value differs.
    void SetVelocity(float v);
    void SetRange(float v);
    void SetDisplayDelay(float v);
    void SetProbeDelay(float v);
    void SetRfMode(bool rf);
    void SetThroughTransmission(bool tt);
    void SetStart(float v);
    void SetWidth(float v);
    void SetThreshold(int16_t v);
    // Stores all three and recalculates unconditionally.
    void SetGate(float start, float width, int16_t threshold);
    void SetVisible(bool v) { visible = v; }
    bool IsVisible() const { return visible; }
    // No recalculation until resumed; resuming recalculates at once.
    void SuspendUpdates(bool suspend);

    int16_t StartColumn() const { return startColumn; }
    int16_t EndColumn() const { return endColumn; }
    int16_t ThresholdRow() const { return thresholdRow; }

    // 0 outside or invisible, 1 the bar, 2 the start end, 3 the far end.
    int HitTest(int x, int y) const;

    struct Pixels {
        int startColumn, endColumn, thresholdRow;
    };
    Pixels DragPixels(int part, int dx, int dy) const;
    struct Values {
        float start, width;
        int16_t threshold;
    };
    Values DragToValues(int part, int dx, int dy) const;

    int32_t level = 0; // threshold as a sample value, 0..1023
    float range = 100;
    float displayDelay = 0;
    float probeDelay = 0;
    float velocity = 3255;
    bool rfMode = false;
    bool throughTransmission = false;
    float start = 30;
    float width = 40;
    int16_t threshold = 30;
    bool visible = false;
    int16_t startColumn = 0;
    int16_t endColumn = 0;
    int16_t thresholdRow = 0;
    bool updatesOn = true;
    Rect barRect, startHandleRect, endHandleRect;

private:
    float pathFactor() const;
    void Recalculate();
};

} // namespace pirel35
