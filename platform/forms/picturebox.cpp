/*
 * Implements a picture box whose drawing lives in an image the size of its client area. Drawing
 * methods go through the canvas to a target bound to that image, then ask the client widget to
 * repaint, which merely copies the image to the screen. Clearing goes back to the kept image if
 * AutoRedraw is off and there is one, else to the back colour and picture. Without AutoRedraw, a
 * size change, the first show or a Refresh clears the image and emits Paint so that the code draws
 * again.
 */
#include "picturebox.h"

#include "form.h"
#include "forms_p.h"
#include "handles.h"

#include <gdi/textcapture.h>

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace forms {

namespace {
constexpr int kBorder = 2; // the sunken edge of a fixed-single picture box
}

// The client area: shows the picture with what was drawn on it.
class PictureClient : public QWidget {
public:
    PictureClient(PictureBox& owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        // Qt need not erase the area first, since the image covers it; resizeImage keeps the two
        // the same size.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The outer widget takes the focus for the whole control, so the client must not.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, owner_.image_);
    }

private:
    PictureBox& owner_;
};

// The outer widget of the control: it paints the border, holds the client inside it, and reports
// size changes and the first show to the box.
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(PictureBox& owner) : owner_(owner)
    {
        setFocusPolicy(Qt::StrongFocus);
        client = new PictureClient(owner, this);
    }
    PictureClient* client;
    bool shownOnce = false;

    void placeClient()
    {
        const int b = owner_.borderStyle_ ? kBorder : 0;
        // The border takes 2 pixels on each side, so a width of 81 leaves 77. Anything narrower
        // than the two edges gives 0 instead of a negative size.
        client->setGeometry(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_.borderStyle_)
            return;
        QPainter p(this);
        // A sunken edge: dark above and left, light below and right.
        const QRect r = rect();
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(255, 255, 255));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(QColor(64, 64, 64));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        p.setPen(QColor(212, 208, 200));
        p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // A box already retired is not called back, though its widget may still receive events.
        if (!owner_.retired())
            owner_.sizeChanged();
    }
    void showEvent(QShowEvent*) override
    {
        // Only the first show asks for a Paint; later ones reuse the image.
        if (!shownOnce && !owner_.retired()) {
            shownOnce = true;
            owner_.invalidate();
        }
    }

private:
    PictureBox& owner_;
};

PictureBox::PictureBox(Form& form, const QString& name, Control* container)
    : Control(form, name, container), target_(&image_), canvas_(nullptr)
{
    auto* w = new PictureWidget(*this);
    setWidget(w);
    // The client covers the inside of the outer widget, so its mouse events have to be routed to
    // the control as well.
    routeMouseOf(this, w->client);
    // The canvas keeps its own font and colours. They start out as the control's here, and the
    // setters below keep both in step.
    canvas_.setFont(Font());
    canvas_.setForeColor(ForeColor());
    canvas_.setBackColor(BackColor());
    w->resize(1215 / kTwipsPerPixel, 1215 / kTwipsPerPixel);
    // Done directly, since Qt holds back the resize event of a widget that is not visible. After
    // resizeImage the canvas has a target and can be drawn on before the box is shown.
    w->placeClient();
    resizeImage(w->client->size());
}

PictureBox::~PictureBox() = default;

QWidget* PictureBox::clientWidget() const
{
    auto* w = static_cast<PictureWidget*>(widget());
    return w ? w->client : nullptr;
}

QRect PictureBox::imageRect() const
{
    const QWidget* client = clientWidget();
    return client ? client->geometry() : QRect();
}

void PictureBox::geometryChanged() { sizeChanged(); }

// One change of size can arrive here twice, from the control and from the widget's resize event.
// The second call finds the image already at that size and stops, so Resize is emitted once.
// Resize comes before Paint, and its handler already sees the new image.
void PictureBox::sizeChanged()
{
    auto* w = static_cast<PictureWidget*>(widget());
    w->placeClient();
    const QSize before = image_.size();
    resizeImage(w->client->size());
    if (image_.size() == before)
        return;
    emit Resize();
    invalidate();
}

// Gives the image the client's size without emitting anything. Going from 80 x 80 to 100 x 60
// keeps the upper left 80 x 60 and fills the 20 pixels on the right with the back colour.
void PictureBox::resizeImage(QSize client)
{
    // At least one pixel, because a QImage of no size is null and cannot be painted on.
    client = client.expandedTo(QSize(1, 1));
    if (image_.size() == client && !image_.isNull())
        return;
    QImage next(client, QImage::Format_RGB32);
    next.fill(toQColor(BackColor()));
    if (!image_.isNull()) {
        // The persistent drawing keeps what still fits.
        QPainter p(&next);
        // The picture is already part of the old image, so it is drawn separately only when there
        // is no image yet.
        p.drawImage(0, 0, image_);
    } else if (!picture_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, picture_);
    }
    image_ = std::move(next);
    // The kept image follows to the same size, so that clearing to it covers the whole image.
    if (!kept_.isNull()) {
        QImage keptNext(client, QImage::Format_RGB32);
        keptNext.fill(toQColor(BackColor()));
        QPainter p(&keptNext);
        p.drawImage(0, 0, kept_);
        p.end();
        kept_ = std::move(keptNext);
    }
    // The image has new storage, so the target and the canvas are bound to it again.
    target_.setImage(&image_);
    canvas_.setTarget(&target_);
}

// Resets the pixels only; the canvas position and the recorded texts are left to the callers.
void PictureBox::clearToBackground()
{
    if (!autoRedraw_ && !kept_.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, kept_);
        return;
    }
    image_.fill(toQColor(BackColor()));
    if (!picture_.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, picture_);
    }
}

void PictureBox::invalidate()
{
    // While Paint is being emitted, a Refresh or a resize from its handler gets here again. The
    // flag stops it from clearing what the handler has drawn and from emitting Paint without end.
    // With AutoRedraw on, the image stays as it is and is only shown again.
    if (!autoRedraw_ && !painting_) {
        painting_ = true;
        clearToBackground();
        emit Paint();
        painting_ = false;
    }
    if (widget())
        clientWidget()->update();
}

// Shows new drawing without clearing or emitting Paint, which is why the drawing methods call this
// and not invalidate.
void PictureBox::drawn()
{
    if (widget())
        clientWidget()->update();
}

int32_t PictureBox::hDC() { return hDCOf(*this); }

void PictureBox::drawOnImage(const std::function<void(QPainter&, const QSize&)>& paint)
{
    {
        // The painter has its own block, so it is finished with the image before the texts are
        // gathered.
        QPainter p(&image_);
        paint(p, image_.size());
    }
    // The same callback is handed on a second time to find its texts, so it must draw the same
    // each time and should change nothing else.
    const auto texts = gdi::textDrawnBy(image_.size(), [&](QPainter& p) { paint(p, image_.size()); });
    for (const gdi::TextCapture::Run& run : texts)
        target_.place({run.text, run.rect, run.clip});
    drawn();
}

void PictureBox::Refresh()
{
    invalidate();
    if (widget())
        repaintNow(clientWidget());
}

void PictureBox::setAutoRedraw(bool b)
{
    // Only a change from on to off takes the snapshot. QImage shares its data until one copy is
    // written to, so later drawing on image_ leaves kept_ as it was.
    if (autoRedraw_ && !b) {
        const auto& since = target_.placedTexts();
        keptTexts_.insert(keptTexts_.end(), since.begin(), since.end());
        kept_ = image_;
    }
    autoRedraw_ = b;
}

std::vector<gdi::ImageTarget::PlacedText> PictureBox::placedTexts() const
{
    // Gathered from the bottom layer up: the picture's lettering, the kept texts, then those on
    // the target.
    std::vector<gdi::ImageTarget::PlacedText> texts;
    for (const gdi::TextCapture::Run& run : gdi::letteringOf(picture_))
        texts.push_back({run.text, run.rect, run.clip});
    texts.insert(texts.end(), keptTexts_.begin(), keptTexts_.end());
    const auto& since = target_.placedTexts();
    texts.insert(texts.end(), since.begin(), since.end());
    return texts;
}

void PictureBox::setAutoSize(bool b)
{
    autoSize_ = b;
    if (b && !picture_.isNull()) {
        const int border = borderStyle_ ? 2 * kBorder : 0;
        // The control's size includes the border, so a 100 x 50 picture makes a bordered box 104 x
        // 54.
        widget()->resize(picture_.size() + QSize(border, border));
    }
}

void PictureBox::setBorderStyle(int s)
{
    borderStyle_ = s;
    auto* w = static_cast<PictureWidget*>(widget());
    // Changing the border alters the client by 4 pixels each way while the control keeps its size.
    // The image follows directly here, without sizeChanged and so without its Resize and Paint.
    w->placeClient();
    resizeImage(w->client->size());
    w->update();
}

void PictureBox::setPicture(const QImage& p)
{
    picture_ = p;
    // The old kept image would otherwise hide the new picture when AutoRedraw is off.
    kept_ = QImage();
    keptTexts_.clear();
    // Sized before clearing, because resizing carries the old drawing over into the new image.
    setAutoSize(autoSize_);
    clearToBackground();
    drawn();
}

void PictureBox::setBackColor(OleColor c)
{
    // A new back colour erases the persistent drawing too.
    Control::setBackColor(c);
    canvas_.setBackColor(c);
    // Dropped here because Cls does so only with AutoRedraw on; otherwise the box would go back to
    // an image in the old colour.
    kept_ = QImage();
    keptTexts_.clear();
    Cls();
}

void PictureBox::setForeColor(OleColor c)
{
    Control::setForeColor(c);
    canvas_.setForeColor(c);
}

void PictureBox::setFont(const FontDesc& f)
{
    Control::setFont(f);
    canvas_.setFont(f);
}

void PictureBox::setScaleMode(int mode)
{
    // Checked before the cast, so that the canvas gets a mode within the enum's range.
    if (mode < int(gdi::ScaleMode::User) || mode > int(gdi::ScaleMode::Centimeters))
        raiseError(380);
    canvas_.setScaleMode(gdi::ScaleMode(mode));
}

void PictureBox::setFillStyle(int s)
{
    if (s < 0 || s > 7)
        raiseError(380);
    canvas_.setFillStyle(gdi::FillStyle(s));
}

void PictureBox::Print(const QString& text, gdi::PrintEnd end)
{
    canvas_.Print(text, end);
    drawn();
}

void PictureBox::Line(std::optional<gdi::Pt> from, gdi::Pt to, std::optional<OleColor> color, gdi::LineShape shape)
{
    canvas_.Line(from, to, color, shape);
    drawn();
}

void PictureBox::Circle(gdi::Pt centre, double radius, std::optional<OleColor> color, std::optional<double> start,
                        std::optional<double> end, std::optional<double> aspect)
{
    canvas_.Circle(centre, radius, color, start, end, aspect);
    drawn();
}

void PictureBox::PSet(gdi::Pt p, std::optional<OleColor> color)
{
    canvas_.PSet(p, color);
    drawn();
}

void PictureBox::PaintPicture(const QImage& picture, double x1, double y1, std::optional<double> w1,
                              std::optional<double> h1, std::optional<double> x2, std::optional<double> y2,
                              std::optional<double> w2, std::optional<double> h2)
{
    canvas_.PaintPicture(picture, x1, y1, w1, h1, x2, y2, w2, h2);
    drawn();
}

void PictureBox::Cls()
{
    // Cls clears to the kept image (with AutoRedraw on: to the background
    // picture, if any) and homes the position.
    canvas_.Cls();
    if (autoRedraw_) {
        kept_ = QImage();
        keptTexts_.clear();
    }
    clearToBackground();
    drawn();
}

int64_t PictureBox::Point(double x, double y) const
{
    const QPointF d = canvas_.mapping().toDevice({x, y});
    // Rounded down, not towards zero: -0.5 becomes -1 and lies outside, where a plain cast would
    // give 0 and read the first pixel.
    const QPoint px(int(std::floor(d.x())), int(std::floor(d.y())));
    if (!image_.rect().contains(px))
        return -1;
    return gdi::fromQColor(image_.pixelColor(px));
}

// The mapping's scale is in pixels per unit. With ScaleLeft 100 and a scale of 0.5, the value 300
// is pixel 100, and pixelsToScaleX turns 100 back into 300. Pixels count from the client's edge,
// inside the border.
double PictureBox::scaleToPixelsX(double v) const { return (v - canvas_.ScaleLeft()) * canvas_.mapping().scaleX; }
double PictureBox::scaleToPixelsY(double v) const { return (v - canvas_.ScaleTop()) * canvas_.mapping().scaleY; }
double PictureBox::pixelsToScaleX(double px) const { return px / canvas_.mapping().scaleX + canvas_.ScaleLeft(); }
double PictureBox::pixelsToScaleY(double px) const { return px / canvas_.mapping().scaleY + canvas_.ScaleTop(); }

} // namespace forms

#include "moc_picturebox.cpp"
