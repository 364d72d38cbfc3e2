#pragma once
// Where a volume imaging control draws what, and the drawing. A control's
// layout places its views (the scanning pattern, top, side, end and A-scan
// views) in a ViewGeometry over the scan's extent; positions map to pixels
// through it, so tests find an indication where the control drew it.
//
// ScanPainter keeps the drawn scan as a picture and paints into it only what a
// tick adds; the whole picture is drawn again only when the geometry (size,
// zoom, small view, weld) or the look (palette, filtration, pattern colours)
// changed, or after forget(). The overlay (cursor, profiling line, measuring
// marks, read-outs, trace, probe mark) is drawn over it at every paint.
#include "glyphline.h"
#include "recording.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace volumeimaging {

enum class View { Pattern, Top, Side, End, AScan };
inline constexpr int kViewCount = 5;
// The gap between a view and the control's edge or the next view.
inline constexpr int kMargin = 4;

// The scan's extent in display units: L from 0, X and depth (from 0) across.
struct Extent {
    float lMax = 0, xMin = 0, xMax = 0, thickness = 0;
    // False: a weld without length, width or thickness; the views are empty frames.
    bool drawable = true;
    bool operator==(const Extent&) const = default;
};

class ViewGeometry {
public:
    ViewGeometry() = default;
    ViewGeometry(QSize size, const Extent& extent) : size_(size), extent_(extent) {}

    // ---- for layouts
    void place(View v, const QRect& r) { rects_[size_t(v)] = r; }
    // The view the probe's track is drawn in (the top view unless placed elsewhere).
    void setTrackView(View v) { track_ = v; }
    // The whole control less its margin: one view zoomed.
    QRect whole() const { return {kMargin, kMargin, size_.width() - 2 * kMargin, size_.height() - 2 * kMargin}; }

    QSize size() const { return size_; }
    const Extent& extent() const { return extent_; }
    QRect rect(View v) const { return rects_[size_t(v)]; }
    bool shows(View v) const { return !rect(v).isEmpty(); }
    View trackView() const { return track_; }
    // The view under a pixel, if any shows there.
    std::optional<View> viewAt(QPoint px) const;

    // A position of the scan in a view's own two quantities (L and X in the
    // pattern and top views, L and depth in the side view, X and depth in the
    // end view) to its pixel, and back.
    QPoint pixel(View v, float across, float down) const;
    QPointF at(View v, QPoint px) const;
    QPoint topPixel(float l, float x) const { return pixel(View::Top, l, x); }
    QPoint sidePixel(float l, float depth) const { return pixel(View::Side, l, depth); }
    QPoint endPixel(float x, float depth) const { return pixel(View::End, x, depth); }
    QPoint patternPixel(float l, float x) const { return pixel(View::Pattern, l, x); }
    QPointF topAt(QPoint px) const { return at(View::Top, px); }
    QPointF sideAt(QPoint px) const { return at(View::Side, px); }
    QPointF endAt(QPoint px) const { return at(View::End, px); }

    float lMax() const { return extent_.lMax; }
    float xMin() const { return extent_.xMin; }
    float xMax() const { return extent_.xMax; }
    float thickness() const { return extent_.thickness; }

    bool operator==(const ViewGeometry&) const = default;

private:
    struct Range {
        float from, to;
    };
    std::pair<Range, Range> ranges(View v) const;
    QSize size_;
    Extent extent_;
    std::array<QRect, kViewCount> rects_{};
    View track_ = View::Top;
};

// What the kept picture depends on besides the geometry and the records.
struct Look {
    std::array<uint32_t, kLevels> colors{}; // 0x00BBGGRR, by level colour 12 - index
    int16_t filtration = kNoFiltration;
    bool patternBlack = false;
    bool noiseCheck = false;
    float swivelLimit = -1; // below 0: none
    bool operator==(const Look&) const = default;
};

// The grey steps of a plain palette, until the window sets its own.
std::array<uint32_t, kLevels> greyPalette();
// The thermal steps: black through red and yellow to white.
std::array<uint32_t, kLevels> thermalPalette();

// What is drawn over the kept picture at every paint.
struct Overlay {
    // Profiling line (0: crossing L and X lines, 1: depth line) and the cursor it follows.
    std::optional<int> profile;
    float cursorL = 0, cursorX = 0, cursorDepth = 0;
    std::optional<int> measureKind;
    std::vector<QPointF> measurePoints; // L and X, or L and depth when measuring depth
    const std::vector<QPointF>* recoveryPoints = nullptr; // L and X of the A-scan recovery points
    bool showCoordinate = false;
    bool probeMark = false; // the last tick's place marked in the track view
    const std::vector<int16_t>* trace = nullptr; // the A-scan shown
    GlyphLine* readout = nullptr; // draws the coordinate read-out (as drawText without one)
    QString coordinate;           // the read-out's text, where known (else made from the last tick)
    // The part a paint of the screen repaints: the read-out written straight into its picture where it can be.
    const QRegion* area = nullptr;
};

// Draws what a control's own set-up adds to the empty frames (weld band,
// heat-affected zones, DAC curve); part of the kept picture.
using Backdrop = std::function<void(QPainter&, const ViewGeometry&)>;

class ScanPainter {
public:
    // The kept picture brought up to date with `rec`.
    const QImage& picture(const ViewGeometry& g, const Look& look, const Recording& rec, const Backdrop& backdrop);
    // The records were replaced or removed, or the backdrop changed: the next
    // picture is drawn whole.
    void forget() { valid_ = false; }
    // How often the picture was drawn whole (for tests).
    int wholeDraws() const { return wholeDraws_; }

private:
    void drawWhole(const Recording& rec, const Backdrop& backdrop);
    void drawTick(const Tick& t);
    void drawIndication(const Indication& d);
    void dot(View v, QPoint c, int16_t size, QRgb colour);
    // The key of a kind of tick mark, in the track view's bottom left corner, once a tick carries it.
    void drawKey(int row);

    QImage base_;  // frames, backdrop and ticks
    QImage marks_; // the indications alone, over transparency
    QImage shown_; // the indications over base_
    std::vector<int8_t> strongest_; // per pixel: the level index of the strongest indication drawn there, kLevels: none
    ViewGeometry g_;
    Look look_;
    size_t ticks_ = 0, indications_ = 0;
    bool valid_ = false;
    int wholeDraws_ = 0;
    std::array<bool, 2> keyed_{}; // a key drawn for: the swivel beyond its limit, no coupling
};

QRgb rgbOf(uint32_t bgr);
// The colours of the scanning pattern's marked ticks: the probe swivelled
// beyond the limit, the probe not coupled while the noise check is on.
inline constexpr QRgb kSwivelMark = qRgb(230, 130, 0);
inline constexpr QRgb kNoCouplingMark = qRgb(220, 0, 0);
// The mark a tick carries under the look: 0 swivel beyond the limit, 1 not
// coupled, nothing for a plain tick.
std::optional<int> tickMark(const Look& look, const Tick& t);
// Where the marks' keys stand in the view geometry (the track view's bottom left corner).
QRect keyArea(const ViewGeometry& g);
// The colour an indication of level index `size` is drawn in.
QRgb levelColour(const Look& look, int16_t size);
void drawOverlay(QPainter& p, const ViewGeometry& g, const Recording& rec, const Overlay& o);
// The coordinate read-out of the last tick, at the top right of its box in the track view.
QString coordinateReadout(const Tick& t);
QRect readoutBox(const QRect& track);
// A white view with a black border.
void drawFrame(QPainter& p, const QRect& r);
// The colour of an A-scan's trace (0x00BBGGRR): green.
inline constexpr uint32_t kTraceColour = 0x007800;
// A trace value of the instrument's rectified screen: 511 is its full height (100 %); more lies above it.
inline constexpr int kFullHeight = 511;
// The line's points of a trace over `area` (none for fewer than two values).
void tracePoints(const QRect& area, const std::vector<int16_t>& trace, std::vector<QPoint>& points);
void drawTrace(QPainter& p, const QRect& area, const std::vector<int16_t>& trace, uint32_t bgr);

// The A-scan view as the screen shows it: the kept picture's part under the
// view with a trace drawn over it as drawTrace draws it. A new trace puts
// back the picture's pixels under the line it drew last and draws its own,
// and what a new trace changes is the parts of the view where either line
// lies, far less than the whole view.
class TraceView {
public:
    // The view of `area` of `picture` with `trace` over it, in `bgr`; null
    // where it cannot be made so (an area not wholly in an RGB32 picture:
    // the caller draws the trace itself). `version` changes whenever the
    // picture's pixels there may have changed (a whole drawing).
    const QImage* show(const QImage& picture, int version, const QRect& area, const std::vector<int16_t>& trace,
                       uint32_t bgr);
    // The parts of `area` a repaint must cover when `trace` replaces the one
    // shown: the whole area until one is shown there.
    QRegion changedBy(const QRect& area, const std::vector<int16_t>& trace) const;

private:
    QImage view_;
    QRect area_;
    int version_ = -1;
    bool shown_ = false;
    std::vector<int16_t> trace_;  // the trace shown
    std::vector<QPoint> points_;  // its line's points, in the view
    std::vector<std::pair<int, int>> drawn_; // the rows its line set in each column of the view
    std::vector<std::pair<int, int>> rows_; // the rows its line reaches in each band of columns
    // The next trace's line as changedBy found it, for show to take.
    mutable std::vector<int16_t> nextTrace_;
    mutable std::vector<QPoint> nextPoints_;
    mutable std::vector<std::pair<int, int>> nextRows_;
    mutable QSize nextSize_;
};
// A trace drawn on its own (a picture of one A-scan).
QImage traceImage(const std::vector<int16_t>& trace, QSize size);

} // namespace volumeimaging
