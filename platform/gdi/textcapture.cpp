#include "gdi/textcapture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace gdi {

// Takes every feature, so that the painter hands its text over as text
// rather than as outlines, and draws nothing.
class TextCapture::Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QTransform t = painter()->combinedTransform();
        const QRectF rect(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        runs.push_back({item.text(), item.font(), t.mapRect(rect),
                        painter()->hasClipping() ? t.mapRect(painter()->clipBoundingRect()) : QRectF()});
    }
    Type type() const override { return User; }

    std::vector<Run> runs;
};

TextCapture::TextCapture(QSize size, int dpi) : size_(size), dpi_(dpi), engine_(std::make_unique<Engine>()) {}

TextCapture::~TextCapture() = default;

const std::vector<TextCapture::Run>& TextCapture::runs() const { return engine_->runs; }

QPaintEngine* TextCapture::paintEngine() const { return engine_.get(); }

int TextCapture::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return qRound(size_.width() * 25.4 / dpi_);
    case PdmHeightMM: return qRound(size_.height() * 25.4 / dpi_);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace gdi
