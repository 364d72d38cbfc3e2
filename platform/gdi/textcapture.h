#pragma once
// A paint device that keeps only the text a painter draws on it: each run
// with where it stands and the clip it was drawn under, in the device's
// pixels. Drawing a control's picture on it tells whether the control keeps
// its text inside the boxes it draws it in, without reading pixels. A
// picture that holds lettering (lettered below) counts as that lettering
// where the paint puts the picture, inside the part of it that is drawn.
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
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

// The text draw puts on a capture of that size (a pixel each way at least).
std::vector<TextCapture::Run> textDrawnBy(QSize size, const std::function<void(QPainter&)>& draw);

// A picture drawn by code (a sketch, a panel of instructions): draw paints it
// on image, and the picture keeps where its lettering stands, each run as a
// capture finds it (its clip null where none was), through copies and in
// proportion through scaling. Lettering the picture held before stays.
QImage lettered(QImage image, const std::function<void(QPainter&)>& draw);
// The lettering of a picture, in its pixels; empty for one that holds none.
std::vector<TextCapture::Run> letteringOf(const QImage& image);

} // namespace gdi
