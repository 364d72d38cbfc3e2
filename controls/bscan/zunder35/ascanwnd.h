#pragma once
// The A-scan window of the evaluation tools: a 200 x 160 oscilloscope view
// of one stored A-scan with the grid, the region gate and the DAC curves,
// drawn in an eight-colour palette through three buffers (grid and curves,
// plus trace, plus gate). It can draw its picture in black on white into
// another surface (the snapshot picture).
#include <gdi/indexedimage.h>

#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>

namespace zunder35 {

inline constexpr int kAScanWndId = 4662;
inline constexpr int kAScanWidth = 200, kAScanHeight = 160, kAScanGraphRows = 150;

// An 8-bit 200 x 160 buffer with a clipping area, and lines stepped along
// their longer axis.
class AScanBuffer {
public:
    AScanBuffer();
    uint8_t at(int x, int y) const { return pixels_[size_t(y * kAScanWidth + x)]; }
    void fill(uint8_t index) { pixels_.fill(index); }
    void setClip(QRect r) { clip_ = r; }
    void plot(int x, int y, uint8_t index);
    void line(float x0, float y0, float x1, float y1, uint8_t index);
    const std::array<uint8_t, kAScanWidth * kAScanHeight>& pixels() const { return pixels_; }
    std::array<uint8_t, kAScanWidth * kAScanHeight>& pixels() { return pixels_; }

private:
    std::array<uint8_t, kAScanWidth * kAScanHeight> pixels_{};
    QRect clip_{0, 0, kAScanWidth, kAScanHeight};
};

class CAScanWnd : public QWidget {
    Q_OBJECT
public:
    // A child of parent at (x, y), shown or hidden.
    CAScanWnd(QWidget* parent, int x, int y, bool visible);

    void SetGate(int start, int width, int threshold, bool rf);
    // The curve and its offsets (dB) or, with curve empty, none.
    void SetDac(std::span<const int16_t> curve, bool rf, const std::array<float, 3>& offsets);
    void ShowAScan(std::span<const int16_t> samples);
    // The picture in black (every index but 0) on white, at (x, y) of painter.
    void DrawBlackOnWhite(class QPainter& p, int x, int y) const;

    const AScanBuffer& grid() const { return grid_; }
    const AScanBuffer& work() const { return work_; }
    const AScanBuffer& display() const { return display_; }
    int gateStart() const { return gateStart_; }
    int gateWidth() const { return gateWidth_; }
    int thresholdRow() const { return thresholdRow_; }
    QRgb color(int index) const { return palette_[size_t(index)]; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void DrawGrid();
    void DrawCurve(std::span<const int16_t> points, uint8_t index);
    void ComposeDisplay();
    QImage image(const std::array<QRgb, 256>& palette) const;

    AScanBuffer grid_, work_, display_;
    std::array<QRgb, 256> palette_{};
    bool rf_ = false;
    int gateStart_ = -1, gateWidth_ = 0, gateThreshold_ = 0, thresholdRow_ = 0;
    std::array<int16_t, 400> curve_{};
    bool hasCurve_ = false;
    std::array<float, 3> offsets_{};
    std::vector<int16_t> shown_;
    bool hasTrace_ = false;
};

} // namespace zunder35
