#pragma once
// A paint device that keeps only the text a painter draws on it: each run
// with where it stands and the clip it was drawn under, in the device's
// pixels. Drawing a control's picture on it tells whether the control keeps
// its text inside the boxes it draws it in, without reading pixels.
#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace gdi {

class TextCapture : public QPaintDevice {
public:
    struct Run {
        QString text;
        QFont font;
        QRectF rect; // the run's advance by its ascent and descent
        QRectF clip; // the bounds of the clip in force; null where none was
    };

    explicit TextCapture(QSize size, int dpi = 96);
    ~TextCapture() override;

    const std::vector<Run>& runs() const;
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    class Engine;
    QSize size_;
    int dpi_;
    std::unique_ptr<Engine> engine_;
};

} // namespace gdi
