#pragma once
// The base of the map controls: what they all do the same way. The call log
// (CallLog), the 40 ms scan tick between ResumeScan and PauseScan, Zoomed and
// its two sizes, the real-shape window (RealShapeCaption, ShowRealShape,
// ShowActive), the kept picture. A control adds its data, its views, its
// events and its own members, and gives every member its dispid
// (Q_CLASSINFO) in its own class.
//
// The kept picture: what the control draws of its data (drawPicture) is kept
// and drawn whole only at a new size or after InvalidateControl (a change of
// view, colouring, zoom or data); the marks over it (drawOverlay) are drawn at
// every paint. A tick redraws only the part of the picture it changed
// (updatePicture) and repaints only that part of the screen.
#include "calllog.h"
#include "scanpacer.h"
#include "shapewindow.h"
#include "zoomedsize.h"

#include <forms/controlbase.h>

#include <QImage>
#include <QRegion>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;

namespace mapimaging {

class MapCtrl : public forms::ControlBase {
    Q_OBJECT
    Q_PROPERTY(bool Zoomed READ Zoomed WRITE setZoomed)
    Q_PROPERTY(QString RealShapeCaption READ RealShapeCaption WRITE setRealShapeCaption)
    Q_PROPERTY(QString CallLog READ callLogText)
    // The map's extent, "L X" (it spans 0 … L across and 0 … X down), for scripts and benchmarks.
    Q_PROPERTY(QString MapField READ mapFieldText)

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
    // Empties the log (a harness that keeps one control for many files).
    Q_INVOKABLE void clearCallLog() { m_log.clear(); }
    QString mapFieldText() const;
    bool scanning() const { return m_pacer.running(); }
    bool realShapeShown() const { return m_shape->isVisible(); }
    QSize zoomedSize() const { return m_size.zoomed(); }
    // How often the kept picture was drawn whole.
    int wholeDraws() const { return m_wholeDraws; }
    // The part of the window the last paint drew.
    const QRegion& lastPainted() const { return m_lastPainted; }
    // The picture as the screen shows it (the kept picture and the marks) and as
    // a whole drawing of the same state gives it.
    QImage shownImage();
    QImage drawnImage() const;
    // The text of a whole drawing of the picture and its marks.
    std::vector<DrawnText> drawnTexts() override;

protected:
    MapCtrl(forms::Form& form, const QString& name, forms::Control* container, QSize normalSize, QSize zoomedSize,
            QSize shapeSize);

    void InitProperties() override;
    void OnTimer(int id) override;
    void OnSize() override;
    // The kept picture, then the marks.
    void OnDraw(QPainter& p, const QRect& bounds) override;

    // Hides ControlBase's: the picture is drawn whole at the next paint.
    void InvalidateControl();
    // Redraws `area` of the kept picture (the painter clipped to it) and
    // repaints that part of the screen; nothing is drawn into a picture that is
    // to be drawn whole anyway.
    void updatePicture(const QRect& area, const std::function<void(QPainter&)>& redraw);
    // Repaints a part of the screen (a mark moved over the picture).
    void updateArea(const QRect& area);
    // What the kept picture holds, drawn whole, and what is drawn over it.
    virtual void drawPicture(QPainter& p, QSize size) const = 0;
    virtual void drawOverlay(QPainter& p, QSize size) const {}
    // The size of the kept picture: the picture size unless the control draws at its own.
    virtual QSize keptSize() const { return pictureSize(); }
    // The map's extent along L and X.
    virtual QSizeF mapField() const = 0;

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
    const QImage& keptPicture();
    QImage m_picture;
    // The parts being painted: the kept picture with the marks over it.
    QImage m_shown;
    bool m_pictureValid = false;
    int m_wholeDraws = 0;
    QRegion m_lastPainted;
};

} // namespace mapimaging
