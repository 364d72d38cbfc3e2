#pragma once
// A picture box: a control that is drawn on with the VB drawing rules (the
// shared drawing surface: scale modes, CurrentX/Y, Print, Line, Circle,
// PSet, PaintPicture, TextWidth/TextHeight) and that holds controls placed in
// its scale. With AutoRedraw the drawing persists in its Image; without it the
// drawing lasts until the box is next repainted (Refresh, resize, show) or
// cleared (Cls), when it goes back to the kept image and Paint asks the code to
// draw again. The kept image is what was drawn up to the last time AutoRedraw
// was switched off (the background and picture until then), so text printed
// with AutoRedraw on survives a later Cls with it off, as in VB.
#include <forms/control.h>

#include <gdi/canvas.h>
#include <gdi/target.h>

#include <QImage>
#include <functional>

namespace forms {

class PictureBox : public Control {
    Q_OBJECT
    // The device-context handle (forms/handles.h).
    Q_PROPERTY(int hDC READ hDC)
public:
    PictureBox(Form& form, const QString& name, Control* container);
    ~PictureBox() override;

    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool b);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool b);
    // 0 none, 1 fixed single (a sunken border inside the control's size).
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    // The background picture; setting it clears what was drawn.
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& p);
    // The picture with everything drawn on it.
    const QImage& Image() const { return image_; }
    // Where the image stands in the box's window: inside its border.
    QRect imageRect() const;

    // Setting BackColor clears the box, as in VB.
    void setBackColor(OleColor c) override;
    void setForeColor(OleColor c) override;
    void setFont(const FontDesc& f) override;

    // The drawing surface (all of its members are the picture box's).
    gdi::Canvas& canvas() { return canvas_; }

    int ScaleMode() const { return int(canvas_.scaleMode()); }
    void setScaleMode(int mode);
    double ScaleLeft() const { return canvas_.ScaleLeft(); }
    double ScaleTop() const { return canvas_.ScaleTop(); }
    double ScaleWidth() const { return canvas_.ScaleWidth(); }
    double ScaleHeight() const { return canvas_.ScaleHeight(); }
    void setScaleLeft(double v) { canvas_.setScaleLeft(v); }
    void setScaleTop(double v) { canvas_.setScaleTop(v); }
    void setScaleWidth(double v) { canvas_.setScaleWidth(v); }
    void setScaleHeight(double v) { canvas_.setScaleHeight(v); }
    void Scale(double x1, double y1, double x2, double y2) { canvas_.Scale(x1, y1, x2, y2); }
    double CurrentX() const { return canvas_.CurrentX(); }
    double CurrentY() const { return canvas_.CurrentY(); }
    void setCurrentX(double v) { canvas_.setCurrentX(v); }
    void setCurrentY(double v) { canvas_.setCurrentY(v); }
    int DrawWidth() const { return canvas_.DrawWidth(); }
    void setDrawWidth(int px) { canvas_.setDrawWidth(px); }
    OleColor FillColor() const { return canvas_.FillColor(); }
    void setFillColor(OleColor c) { canvas_.setFillColor(c); }
    int FillStyle() const { return int(canvas_.fillStyle()); }
    void setFillStyle(int s);
    bool FontTransparent() const { return canvas_.FontTransparent(); }
    void setFontTransparent(bool b) { canvas_.setFontTransparent(b); }

    void Print(const QString& text = {}, gdi::PrintEnd end = gdi::PrintEnd::NewLine);
    void Line(std::optional<gdi::Pt> from, gdi::Pt to, std::optional<OleColor> color = std::nullopt,
              gdi::LineShape shape = gdi::LineShape::Line);
    void Circle(gdi::Pt centre, double radius, std::optional<OleColor> color = std::nullopt,
                std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
                std::optional<double> aspect = std::nullopt);
    void PSet(gdi::Pt p, std::optional<OleColor> color = std::nullopt);
    void PaintPicture(const QImage& picture, double x1, double y1, std::optional<double> w1 = std::nullopt,
                      std::optional<double> h1 = std::nullopt, std::optional<double> x2 = std::nullopt,
                      std::optional<double> y2 = std::nullopt, std::optional<double> w2 = std::nullopt,
                      std::optional<double> h2 = std::nullopt);
    void Cls();
    double TextWidth(const QString& text) const { return canvas_.TextWidth(text); }
    double TextHeight(const QString& text) const { return canvas_.TextHeight(text); }
    // The colour of a point (-1 outside the box).
    int64_t Point(double x, double y) const;

    // The device-context handle, for drawing calls of other components
    // (forms::drawOnDC); 0 once the box is unloaded.
    int32_t hDC();
    // Draws on the image in pixels, where the box's own drawing goes; the
    // text it draws counts among the texts printed.
    void drawOnImage(const std::function<void(QPainter&, const QSize&)>& paint);

    // Redraws at once (or, asked inside a paint of its window, as soon as
    // that paint is over): without AutoRedraw this clears and raises Paint.
    void Refresh();

    // The texts printed since the box was last cleared, where they stand
    // (pixels of the box), with those of the kept image (what was printed
    // with AutoRedraw on stays on the screen through a Cls with it off) and
    // the lettering of the picture (gdi::lettered).
    std::vector<gdi::ImageTarget::PlacedText> placedTexts() const;

    double scaleToPixelsX(double v) const override;
    double scaleToPixelsY(double v) const override;
    double pixelsToScaleX(double px) const override;
    double pixelsToScaleY(double px) const override;

signals:
    void Paint();
    void Resize();

protected:
    bool clicksOnMouseUp() const override { return true; }
    QWidget* clientWidget() const override;

private:
    friend class PictureWidget;
    friend class PictureClient;
    void geometryChanged() override;
    // Follows a new size of the control: client area, image, Resize, Paint.
    void sizeChanged();
    void resizeImage(QSize client);
    void clearToBackground();
    // A repaint that VB would have asked the code for.
    void invalidate();
    void drawn();

    QImage image_;
    QImage kept_; // null: the background and picture
    std::vector<gdi::ImageTarget::PlacedText> keptTexts_; // printed on kept_
    QImage picture_;
    gdi::ImageTarget target_;
    gdi::Canvas canvas_;
    bool autoRedraw_ = false;
    bool autoSize_ = false;
    int borderStyle_ = 1;
    bool painting_ = false;
};

} // namespace forms
