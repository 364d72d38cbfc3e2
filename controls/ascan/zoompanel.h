#pragma once
// CZoomPanel: the readout at the right edge of the zoomed view (gain, one
// selected measurement, the gate values), in large letters on black. The
// object lives with the control and keeps its values; its window exists
// only while the view is zoomed. Each area has a picture of its own, so a
// change redraws and shows only that area.
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QImage;
class QWidget;

namespace pirel35 {

class CZoomPanel {
public:
    // [0] the text for no measurement; [1]..[19] the measurement names.
    std::array<QString, 20> names;
    QString caption;                           // gain caption
    QString prefix = QStringLiteral("Value: "); // before every measurement name
    float gainValue = 0;
    bool twoRows = false; // gate blocks with V and s only
    bool noGain = false;
    int32_t gateMode = 0; // 0 none, 1 gate A, 2 gate B, 3 both
    int16_t measIndex = 0;

    CZoomPanel();
    ~CZoomPanel();
    CZoomPanel(const CZoomPanel&) = delete;
    CZoomPanel& operator=(const CZoomPanel&) = delete;

    // The window, a disabled child of parent over r; destroyed at zoom-out.
    void Create(QWidget* parent, const QRect& r);
    void Destroy();
    QWidget* window() const { return window_.data(); }

    void SetGainValue(float value);
    void SetMeasurementIndex(int16_t index);
    void SetValueText(const QString& text);
    // The gate values of a measurement: V, s, t, a of gate A, then of gate B.
    void ShowGateValues(const std::array<QString, 8>& texts);

    // What the panel shows, for its owner and tests.
    QString gainText() const;
    QString nameText() const; // the Greek letter as it is drawn
    // The value rectangles V, s, t, a of gate A, then of gate B, relative to
    // the gate block (empty for a gate that is not shown).
    const std::array<QRect, 8>& valueRects() const;
    QImage picture() const;

private:
    struct Areas;
    void drawCaption();
    void drawGain();
    void drawName();
    void clearValue();
    void drawLabels();
    void show(const QRect& area);
    std::unique_ptr<Areas> areas_;
    QPointer<QWidget> window_;
};

} // namespace pirel35
