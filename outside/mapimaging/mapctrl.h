#pragma once
// The base of the map controls: what they all do the same way. The call log
// (CallLog), the 40 ms scan tick between ResumeScan and PauseScan, Zoomed and
// its two sizes, the real-shape window (RealShapeCaption, ShowRealShape,
// ShowActive). A control adds its data, its views, its events and its own
// members, and gives every member its dispid (Q_CLASSINFO) in its own class.
#include "calllog.h"
#include "scanpacer.h"
#include "shapewindow.h"
#include "zoomedsize.h"

#include <forms/controlbase.h>

#include <QStringList>
#include <memory>

class QPainter;

namespace mapimaging {

class MapCtrl : public forms::ControlBase {
    Q_OBJECT
    Q_PROPERTY(bool Zoomed READ Zoomed WRITE setZoomed)
    Q_PROPERTY(QString RealShapeCaption READ RealShapeCaption WRITE setRealShapeCaption)
    Q_PROPERTY(QString CallLog READ callLogText)

public:
    // ShowRealShape's code for a window centred on its pixel.
    static constexpr int32_t kShapeCentred = 4;

    ~MapCtrl() override;

    bool Zoomed() const { return m_size.on(); }
    void setZoomed(bool on);
    QString RealShapeCaption() const { return m_shapeCaption; }
    void setRealShapeCaption(const QString& t);
    Q_INVOKABLE void ShowRealShape(int32_t X, int32_t Y, int32_t Code);
    Q_INVOKABLE void ShowActive(bool Active);
    // A resumed scan asks for the settings first; resuming twice does nothing more.
    Q_INVOKABLE void ResumeScan();
    Q_INVOKABLE void PauseScan();

    // ---- for tests, scripts and the host's own use
    const QStringList& callLog() const { return m_log.lines(); }
    QString callLogText() const { return m_log.joined(); }
    bool scanning() const { return m_pacer.running(); }
    bool realShapeShown() const { return m_shape->isVisible(); }
    QSize zoomedSize() const { return m_size.zoomed(); }

protected:
    MapCtrl(forms::Form& form, const QString& name, forms::Control* container, QSize normalSize, QSize zoomedSize,
            QSize shapeSize);

    void InitProperties() override;
    void OnTimer(int id) override;

    // The size of the control's picture now: its window's, or its normal size.
    QSize pictureSize() const;
    // Asks the host for the settings of the scan (the control's request events).
    virtual void askForSettings() = 0;
    // Raises the control's ScanTick.
    virtual void raiseScanTick() = 0;
    // Draws what the real-shape window shows.
    virtual void paintRealShape(QPainter& p, QSize size) const = 0;

    CallLog m_log;
    bool m_active = true;
    QString m_shapeCaption;

private:
    ScanPacer m_pacer;
    ZoomedSize m_size;
    std::unique_ptr<ShapeWindow> m_shape;
};

} // namespace mapimaging
