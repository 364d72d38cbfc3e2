#include "mapctrl.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <cstring>

namespace mapimaging {

MapCtrl::MapCtrl(forms::Form& form, const QString& name, forms::Control* container, QSize normalSize,
                 QSize zoomedSize, QSize shapeSize)
    : ControlBase(form, name, container), m_pacer(*this), m_size(normalSize, zoomedSize),
      m_shape(std::make_unique<ShapeWindow>(shapeSize, [this](QPainter& p, QSize size) { paintRealShape(p, size); }))
{
}

MapCtrl::~MapCtrl() = default;

void MapCtrl::InitProperties()
{
    if (widget())
        widget()->resize(m_size.normal());
    OnSize();
}

void MapCtrl::OnSize()
{
    // A picture that covers the whole control paints every pixel of it: the
    // form behind is then not painted first at every tick.
    if (QWidget* w = widget()) {
        const QSize kept = keptSize();
        w->setAttribute(Qt::WA_OpaquePaintEvent, kept.width() >= w->width() && kept.height() >= w->height());
    }
}

QSize MapCtrl::pictureSize() const { return widget() ? widget()->size() : m_size.normal(); }

QString MapCtrl::mapFieldText() const
{
    const QSizeF f = mapField();
    return QStringLiteral("%1 %2").arg(f.width()).arg(f.height());
}

void MapCtrl::InvalidateControl()
{
    m_pictureValid = false;
    ControlBase::InvalidateControl();
}

const QImage& MapCtrl::keptPicture()
{
    const QSize size = keptSize().expandedTo(QSize(1, 1));
    if (m_pictureValid && m_picture.size() == size)
        return m_picture;
    ++m_wholeDraws;
    m_picture = QImage(size, QImage::Format_RGB32);
    QPainter p(&m_picture);
    drawPicture(p, size);
    m_pictureValid = true;
    return m_picture;
}

void MapCtrl::updatePicture(const QRect& area, const std::function<void(QPainter&)>& redraw)
{
    if (area.isEmpty())
        return;
    if (m_pictureValid && m_picture.size() == keptSize().expandedTo(QSize(1, 1))) {
        QPainter p(&m_picture);
        p.setClipRect(area);
        redraw(p);
    }
    updateArea(area);
}

void MapCtrl::updateArea(const QRect& area)
{
    if (widget() && !area.isEmpty())
        widget()->update(area);
}

void MapCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    const QImage& kept = keptPicture();
    // Only the parts of the window being painted (a tick's cells) are composed:
    // each part of the kept picture with the marks drawn over it as a picture
    // of the control draws them.
    const QRect whole(QPoint(0, 0), kept.size());
    QRegion parts(whole);
    if (const QPaintEngine* engine = p.paintEngine(); engine && !engine->systemClip().isEmpty()) {
        const QRegion clip = p.deviceTransform().inverted().map(engine->systemClip()).translated(-bounds.topLeft());
        // Many small parts are painted as one.
        parts = (clip.rectCount() > 16 ? QRegion(clip.boundingRect()) : clip).intersected(whole);
    }
    m_lastPainted = parts;
    // The parts are composed in a picture kept beside the kept one, so that a
    // paint makes no picture and no painter engine of its own.
    if (m_shown.size() != kept.size() || m_shown.format() != kept.format())
        m_shown = QImage(kept.size(), kept.format());
    const int depth = kept.depth() / 8;
    {
        QPainter q(&m_shown);
        for (const QRect& part : parts) {
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memcpy(m_shown.scanLine(y) + part.left() * depth, kept.constScanLine(y) + part.left() * depth,
                            size_t(part.width() * depth));
            q.setClipRect(part);
            drawOverlay(q, kept.size());
        }
    }
    // Each part is copied clipped to itself: under the window's clip of several
    // parts Qt blends a picture span by span and hands a tall part to its
    // thread pool, which costs more than the copy.
    p.save();
    for (const QRect& part : parts) {
        const QRect at(bounds.topLeft() + part.topLeft(), part.size());
        p.setClipRect(at);
        p.drawImage(at.topLeft(), m_shown, part);
    }
    p.restore();
}

QImage MapCtrl::shownImage()
{
    QImage img = keptPicture().copy();
    QPainter p(&img);
    drawOverlay(p, img.size());
    return img;
}

QImage MapCtrl::drawnImage() const
{
    // A control without an area has no picture to print.
    const QSize size = keptSize();
    if (size.isEmpty())
        return {};
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    drawPicture(p, size);
    drawOverlay(p, size);
    return img;
}

std::vector<forms::Control::DrawnText> MapCtrl::drawnTexts()
{
    const QSize size = keptSize();
    return textsDrawnBy(size, [&](QPainter& p) {
        drawPicture(p, size);
        drawOverlay(p, size);
    });
}

void MapCtrl::setZoomed(bool on)
{
    m_log.add(QStringLiteral("Zoomed"), on);
    m_size.set(*this, on);
    InvalidateControl();
}

void MapCtrl::setRealShapeCaption(const QString& t)
{
    m_log.add(QStringLiteral("RealShapeCaption"), t);
    m_shapeCaption = t;
    m_shape->update();
}

void MapCtrl::ShowRealShape(int32_t X, int32_t Y, int32_t Code)
{
    m_log.add(QStringLiteral("ShowRealShape"), X, Y, Code);
    m_shape->place(QPoint(X, Y), Code == kShapeCentred);
}

void MapCtrl::ShowActive(bool Active)
{
    m_log.add(QStringLiteral("ShowActive"), Active);
    m_active = Active;
    m_shape->setActive(Active);
    InvalidateControl();
}

void MapCtrl::ResumeScan()
{
    m_log.add(QStringLiteral("ResumeScan"));
    if (m_pacer.running())
        return;
    askForSettings();
    m_pacer.resume();
}

void MapCtrl::PauseScan()
{
    m_log.add(QStringLiteral("PauseScan"));
    m_pacer.pause();
}

void MapCtrl::OnTimer(int id)
{
    if (m_pacer.isTick(id))
        raiseScanTick();
}

} // namespace mapimaging

#include "moc_mapctrl.cpp"
