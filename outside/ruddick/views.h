#pragma once
// Where the imaging control draws what: the top view (L across, X down),
// the side view (L across, depth down) or end view (X across, depth down)
// below it, the A-scan area to the right; and the drawing of a scan into
// them. Positions of the scan map to pixels through ViewGeometry, so tests
// find an indication where the control drew it.
#include "scan.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace ruddick {

enum class View { Top, Side, End, AScan };

class ViewGeometry {
public:
    // zoom: 0 all views, 1 top, 2 side, 3 end over the whole control.
    ViewGeometry(QSize size, const WeldSetup& weld, int smallView, int zoom);

    QRect rect(View v) const;
    bool shows(View v) const { return !rect(v).isEmpty(); }
    QPoint topPixel(float l, float x) const;
    QPoint sidePixel(float l, float depth) const;
    QPoint endPixel(float x, float depth) const;
    // The scan position under a pixel of a view (L, X or depth as the view has them).
    QPointF topAt(QPoint px) const;
    QPointF sideAt(QPoint px) const;
    QPointF endAt(QPoint px) const;

    float lMax() const { return lMax_; }
    float xMin() const { return xMin_; }
    float xMax() const { return xMax_; }
    float thickness() const { return thickness_; }

private:
    QRect top_, small_, ascan_;
    int smallView_;
    float lMax_, xMin_, xMax_, thickness_;
};

struct DrawState {
    std::array<uint32_t, 13> colors{}; // 0x00BBGGRR
    int16_t filtration = 12;
    bool patternBlack = false;
    bool showCoordinate = false;
    bool noiseCheck = false;
    float swivelLimit = -1; // the ParamSource value; below 0: none
    // Profiling line (mode 0 L and X, 1 depth) and the cursor it follows.
    std::optional<int> profile;
    float cursorL = 0, cursorX = 0, cursorDepth = 0;
    std::vector<QPointF> measurePoints; // in the measured view's own units
    std::optional<int> measureKind;
    const std::vector<int16_t>* trace = nullptr; // the A-scan shown
};

// Whether filtration level `filtration` keeps an indication of size class `size`.
inline bool keeps(int16_t filtration, int16_t size) { return size <= filtration; }

void drawScan(QPainter& p, const ViewGeometry& g, const Scan& scan, const DrawState& s);
// A trace drawn on its own (the image-processing page's picture).
QImage traceImage(const std::vector<int16_t>& trace, QSize size);

} // namespace ruddick
