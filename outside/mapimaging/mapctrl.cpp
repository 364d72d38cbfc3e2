#include "mapctrl.h"

#include <QWidget>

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
}

QSize MapCtrl::pictureSize() const { return widget() ? widget()->size() : m_size.normal(); }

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
