#pragma once
// How the multi-view map control draws what it keeps (scandata.h): the top
// view (L across, X down, one cell per scan index) under caption A, and below
// it the side view (L across, depth down) or the end view (X across) under
// caption B. A zoomed view is one of them alone. Marks: set points
// (numbered), the points of a measurement, the polygon, the profile lines,
// the cursor.
#include "scandata.h"

#include <outside/mapimaging/marking.h>
#include <outside/tarrant/interface/tarrant.h>

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace tarrant {

struct SetPoint {
    float l = 0, x = 0;
    std::optional<float> depth, amplitude;
};

// The marks (cursor, measurement, polygon) are the core's.
struct ViewState : mapimaging::Marking {
    int32_t smallView = 0;
    int32_t topViewKind = 0;
    bool sectionView = false;    // the small view shows the section through the last reading
    bool showCoordinate = false; // the place of the last reading beside caption A
    std::array<QString, 2> captions; // A, B
    float windowStart = 0, windowExtent = 50; // the depth window coloured
    std::optional<float> depthFilter;         // only cells not deeper are shown
    int16_t amplitudeLevel = 255;             // 255: no amplitude filter
    std::optional<int32_t> profile;           // ProfileLX or ProfileY
    float sectionDepth = 25;                  // the depth of the top section and of the Y profile
    bool cursorShown = true;
    std::vector<SetPoint> points;
};

// The threshold in dB that an amplitude filter level stands for: 0 is +12 dB, 253 is -12 dB.
float amplitudeThreshold(int16_t level);

class ViewLayout {
public:
    ViewLayout(QSize size, const ScanData& data);
    QRect topView() const { return top_; }
    QRect smallView() const { return small_; }
    mapimaging::GridPlacement topPlacement() const { return {top_, grid_}; }
    // The pixel of a point (L, X) of the top view, and back.
    QPoint topPixel(float l, float x) const;
    std::optional<QPointF> topAt(QPoint px) const;

private:
    const mapimaging::MapGrid& grid_;
    QRect top_, small_;
};

// The colour of a cell as the top view shows it, or nothing when it holds no
// reading or a filter or the section hides it.
std::optional<QRgb> cellColour(int col, int row, const ScanData& d, const ViewState& s);

void drawViews(QPainter& p, QSize size, const ScanData& d, const ViewState& s);
// drawViews in its two parts: what the control keeps (the views' cells and
// bars) and what is drawn over it (captions, marks, the section's line).
void drawViewsPicture(QPainter& p, QSize size, const ScanData& d, const ViewState& s);
void drawViewsMarks(QPainter& p, QSize size, const ScanData& d, const ViewState& s);
// The caption line over the top view, where the last reading's place shows.
QRect placeCaptionLine(const ViewLayout& layout);
// The parts of the kept picture a reading in `cell` changed: the cell and its
// column of the small view (the whole small view when the section it shows
// moved to another line).
std::vector<QRect> changedByReading(const ViewLayout& layout, const ScanData& d, const ViewState& s, QPoint cell,
                                    bool sectionMoved);
// Draws a part of the kept picture again, as drawViewsPicture draws it.
void redrawViews(QPainter& p, const ViewLayout& layout, const QRect& area, const ScanData& d, const ViewState& s);
// One view (ViewTop, ViewSide, ViewEnd) alone over the whole size.
void drawZoomed(QPainter& p, QSize size, int32_t view, const ScanData& d, const ViewState& s);
// The control's report picture: the top view beside the scan's figures.
QImage reportImage(const ScanData& d, const ViewState& s);
// A close view of the map around a set point.
QImage pointImage(const ScanData& d, const ViewState& s, const SetPoint& point);
// The object as it is: the curved or flat wall and the echoes in it.
void drawRealShape(QPainter& p, QSize size, const ScanData& d, const QString& caption);

} // namespace tarrant
