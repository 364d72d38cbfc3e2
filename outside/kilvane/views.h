#pragma once
// How the corrosion map control draws what it keeps (mapdata.h): the top view
// (L across, X down, one cell per scan index) under caption A, and below it
// the side view (L across, thickness down) or the end view (X across), under
// caption D or E; captions B and C name the top view's axes. ZoomOn gives the
// top view the whole control. Marks: scan points (black crosses), measuring
// points (numbered), the points of a measurement, the polygon, the cursor.
#include "mapdata.h"

#include <outside/mapimaging/marking.h>

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace kilvane {

struct MeasuringPoint {
    float l = 0, x = 0;
    std::optional<float> thickness;
};

// The marks (cursor, measurement, polygon) are the core's.
struct ViewState : mapimaging::Marking {
    int32_t smallView = 0;
    bool sectionView = false; // the small view shows the section through the last reading
    bool zoomedTop = false;   // ZoomOn
    std::array<QString, 5> captions; // A to E
    float mapDepth = 0, mapThick = 20; // the colour range
    std::optional<float> depthFilter;  // only cells not thicker are shown
    std::vector<MeasuringPoint> points;
};

class ViewLayout {
public:
    ViewLayout(QSize size, const MapData& data, bool zoomedTop);
    QRect topView() const { return top_; }
    QRect smallView() const { return small_; } // empty while the top view is zoomed
    mapimaging::GridPlacement topPlacement() const { return {top_, grid_}; }
    // The pixel of a point (L, X) of the top view, and back.
    QPoint topPixel(float l, float x) const;
    std::optional<QPointF> topAt(QPoint px) const;

private:
    const mapimaging::MapGrid& grid_;
    QRect top_, small_;
};

// The colour a thickness takes in the state's range and palette; nothing
// when the depth filter hides it.
std::optional<QRgb> colourOf(float thickness, const MapData& data, const ViewState& s);

void drawViews(QPainter& p, QSize size, const MapData& data, const ViewState& s);
// drawViews in its two parts: what the control keeps (the views' cells and
// bars) and what is drawn over it (captions and marks).
void drawViewsPicture(QPainter& p, QSize size, const MapData& data, const ViewState& s);
void drawViewsMarks(QPainter& p, QSize size, const MapData& data, const ViewState& s);
// The parts of the kept picture a reading in `cell` changed: the cell and its
// bar of the small view (the whole small view when the section it shows moved
// to another line).
std::vector<QRect> changedByReading(const ViewLayout& layout, const MapData& data, const ViewState& s, QPoint cell,
                                    bool sectionMoved);
// Draws a part of the kept picture again, as drawViewsPicture draws it.
void redrawViews(QPainter& p, const ViewLayout& layout, const QRect& area, const MapData& data, const ViewState& s);
// The zoomed top view alone, the thinnest cells framed while the depth filter is on.
QSize zoomSize(const MapData& data);
void drawZoom(QPainter& p, QSize size, const MapData& data, const ViewState& s);
// A close view of the map around a measuring point.
QImage pointImage(const MapData& data, const ViewState& s, const MeasuringPoint& point);
// The thickness profile along L at the cursor's X (the profiling panel).
void drawProfile(QPainter& p, QSize size, const MapData& data, const ViewState& s);
// The object's cross-section with the wall (the real shape).
void drawRealShape(QPainter& p, QSize size, const MapData& data, const QString& caption);

} // namespace kilvane
