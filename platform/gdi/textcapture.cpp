#include "gdi/textcapture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTransform>

namespace gdi {

namespace {
const QString kLettering = QStringLiteral("lettering");

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRectF rectOf(const QStringList& n, int at)
{
    return QRectF(n[at].toDouble(), n[at + 1].toDouble(), n[at + 2].toDouble(), n[at + 3].toDouble());
}
} // namespace

// Takes every feature, so that the painter hands its text over as text
// rather than as outlines, and draws nothing.
class TextCapture::Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        const auto lettering = letteringOf(image);
        if (lettering.empty() || sr.isEmpty())
            return;
        const QTransform t = painter()->combinedTransform();
        // From the picture's pixels to where the part sr of it is drawn.
        const QTransform place = QTransform::fromTranslate(-sr.x(), -sr.y())
            * QTransform::fromScale(r.width() / sr.width(), r.height() / sr.height())
            * QTransform::fromTranslate(r.x(), r.y()) * t;
        QRectF shown = t.mapRect(r);
        if (painter()->hasClipping())
            shown &= t.mapRect(painter()->clipBoundingRect());
        for (const Run& run : lettering)
            runs.push_back({run.text, painter()->font(), place.mapRect(run.rect),
                            run.clip.isNull() ? shown : place.mapRect(run.clip) & shown});
    }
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

std::vector<TextCapture::Run> textDrawnBy(QSize size, const std::function<void(QPainter&)>& draw)
{
    TextCapture capture(size.expandedTo(QSize(1, 1)));
    {
        QPainter p(&capture);
        draw(p);
    }
    return capture.runs();
}

QImage lettered(QImage image, const std::function<void(QPainter&)>& draw)
{
    {
        QPainter p(&image);
        draw(p);
    }
    // The size first, so that a scaled copy puts the runs in proportion;
    // what the picture was lettered with before stays.
    QStringList lines{QStringLiteral("%1 %2").arg(image.width()).arg(image.height())};
    std::vector<TextCapture::Run> runs = letteringOf(image);
    const std::vector<TextCapture::Run> drawn = textDrawnBy(image.size(), draw);
    runs.insert(runs.end(), drawn.begin(), drawn.end());
    for (const TextCapture::Run& run : runs)
        lines << rectText(run.rect) + u' ' + (run.clip.isNull() ? QStringLiteral("0 0 0 0") : rectText(run.clip))
                + u'\t' + run.text;
    image.setText(kLettering, lines.join(u'\n'));
    return image;
}

std::vector<TextCapture::Run> letteringOf(const QImage& image)
{
    const QStringList lines = image.text(kLettering).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return {};
    const QStringList size = lines[0].split(u' ');
    const double sx = image.width() / std::max(1.0, size.value(0).toDouble());
    const double sy = image.height() / std::max(1.0, size.value(1).toDouble());
    const QTransform scale = QTransform::fromScale(sx, sy);
    std::vector<TextCapture::Run> runs;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].indexOf(u'\t');
        const QStringList n = lines[i].left(tab).split(u' ');
        if (tab < 0 || n.size() != 8)
            continue;
        const QRectF clip = rectOf(n, 4);
        runs.push_back({lines[i].mid(tab + 1), QFont(), scale.mapRect(rectOf(n, 0)),
                        clip.isEmpty() ? QRectF() : scale.mapRect(clip)});
    }
    return runs;
}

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
