#pragma once
// The readouts of one stored A-scan: depth and surface distance of the
// first threshold crossing in the region gate, the peak amplitude and its
// difference to the DAC curve, as the label and the snapshot show them; and
// the readout label window itself.
#include "geometry.h"

#include <gdi/font.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>

namespace zunder35 {

inline constexpr int kLabelId = 13394;

struct ReadoutInput {
    std::span<const int16_t> samples; // empty: the column has no data
    int start = 0, width = 200;       // region gate, two-hundredths
    int threshold = 102;              // in samples
    bool rf = false;
    ScanGeometry geometry;
    int16_t curveMode = 0;
    std::span<const int16_t> curve; // 400 points
};

struct Readouts {
    QString depth, distance, amplitude, dac;
};

Readouts computeReadouts(const ReadoutInput& in);

// Where each caption goes: the layouts of angle and straight probes with
// and without a DAC curve.
struct ReadoutCell {
    QString caption; // "t", "a", "H", or "VC" after the delta
    bool delta = false;
    int field = 0; // 0 depth, 1 distance, 2 amplitude, 3 DAC difference
    QRect cell;
};
std::vector<ReadoutCell> labelLayout(QSize size, bool straight, bool dac);

// Draws caption and value of each cell (caption 5 pixels from the cell's
// left edge, vertically centred, the value right after it).
void drawReadouts(class QPainter& p, const std::vector<ReadoutCell>& cells, const Readouts& r,
                  const gdi::FontDesc& text, const gdi::FontDesc& symbol);

// The label: green on black, with a sunken edge.
class CReadoutLabel : public QWidget {
    Q_OBJECT
public:
    CReadoutLabel(QWidget* parent, QRect rect, bool straight, bool dac, const gdi::FontDesc& text,
                  const gdi::FontDesc& symbol);
    void SetTexts(const Readouts& r);
    const Readouts& texts() const { return texts_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<ReadoutCell> cells_;
    Readouts texts_;
    gdi::FontDesc text_, symbol_;
};

} // namespace zunder35
