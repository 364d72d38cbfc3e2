#pragma once
// Where a drawing surface's operations go: a paint device through a painter,
// or a recorder that keeps them. A target knows its size in device pixels
// and its resolution, from which the scale modes follow.
#include "gdi/drawop.h"

#include <QSizeF>
#include <vector>

class QPainter;
class QImage;

namespace gdi {

class Target {
public:
    virtual ~Target() = default;
    // The drawing area in device pixels.
    virtual QSizeF size() const = 0;
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    virtual void draw(const DrawOp& op, const Mapping& m) = 0;
};

// Renders op on a painter whose coordinates are device pixels.
void render(QPainter& painter, const DrawOp& op, const Mapping& m);

// Draws into an image (a picture box's persistent picture). Screen images are
// 96 dots per inch, 15 twips per pixel. The image may be replaced (resize).
class ImageTarget : public Target {
public:
    explicit ImageTarget(QImage* image, double dpi = 96.0) : image_(image), dpi_(dpi) {}
    void setImage(QImage* image) { image_ = image; }
    QImage* image() const { return image_; }

    QSizeF size() const override;
    double dpiX() const override { return dpi_; }
    double dpiY() const override { return dpi_; }
    void draw(const DrawOp& op, const Mapping& m) override;

    // Where the texts drawn since the surface was last cleared stand, in
    // pixels (the most recent ones), so that text running past the edge
    // can be found; with the clip a text was drawn under (null: none).
    struct PlacedText {
        QString text;
        QRectF rect;
        QRectF clip;
    };
    const std::vector<PlacedText>& placedTexts() const { return placed_; }
    // A text drawn on the image another way (a painter of the box's owner).
    void place(PlacedText text);

private:
    QImage* image_;
    double dpi_;
    std::vector<PlacedText> placed_;
};

// Keeps every operation, and optionally renders it too.
class Recorder : public Target {
public:
    Recorder(QSizeF sizePixels, double dpi, Target* alsoTo = nullptr)
        : size_(sizePixels), dpi_(dpi), alsoTo_(alsoTo) {}

    QSizeF size() const override { return size_; }
    double dpiX() const override { return dpi_; }
    double dpiY() const override { return dpi_; }
    void draw(const DrawOp& op, const Mapping& m) override;

    const std::vector<DrawOp>& ops() const { return ops_; }
    // describe() of every operation, optionally of one kind only.
    QStringList lines() const;
    QStringList lines(DrawOp::Kind only) const;
    void clear() { ops_.clear(); }

private:
    QSizeF size_;
    double dpi_;
    Target* alsoTo_;
    std::vector<DrawOp> ops_;
};

} // namespace gdi
