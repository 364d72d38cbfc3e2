/*
 * Shows a drawing in a borderless form of its own, made of one view that fills it and calls the
 * owner's paint function. place() and setActive() each store one condition and leave it to
 * follow() to show or hide the window; showAt() and hide() act at once without changing either.
 * The form is loaded on the first showing, and the other calls check for that before touching it.
 */
#include "shapewindow.h"

#include <forms/controlbase.h>
#include <forms/form.h>
#include <forms/vbconst.h>

namespace mapimaging {

namespace {

class ShapeView : public forms::ControlBase {
public:
    ShapeView(forms::Form& form, const QString& name, forms::Control* container) : ControlBase(form, name, container) {}
    ShapeWindow::Paint paint;

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override
    {
        if (paint)
            paint(p, bounds.size());
    }
};

} // namespace

class ShapeForm : public forms::Form {
public:
    ShapeForm(QSize size, ShapeWindow::Paint paint) : size_(size), paint_(std::move(paint)) {}
    ShapeView* View = nullptr;

protected:
    void design() override
    {
        setCaption(QStringLiteral("Real Shape"));
        setScaleMode(forms::vbPixels);
        setBorderStyle(forms::vbBSNone);
        View = add<ShapeView>(QStringLiteral("View"));
        View->paint = paint_;
        View->Move(0, 0, size_.width(), size_.height());
        // The view is placed in pixels, but the form's own size is in twips at 15 to a pixel: 200
        // pixels give 3000.
        setWidth(size_.width() * 15.0);
        setHeight(size_.height() * 15.0);
    }

private:
    QSize size_;
    ShapeWindow::Paint paint_;
};

ShapeWindow::ShapeWindow(QSize size, Paint paint) : size_(size), form_(std::make_unique<ShapeForm>(size, std::move(paint))) {}

ShapeWindow::~ShapeWindow()
{
    if (form_->isLoaded())
        form_->Unload();
}

void ShapeWindow::showAt(QPoint screenPx)
{
    form_->Load();
    form_->Move(screenPx.x() * 15.0, screenPx.y() * 15.0);
    form_->Show();
    update();
}

void ShapeWindow::hide()
{
    if (form_->isLoaded())
        form_->Hide();
}

void ShapeWindow::update()
{
    if (form_->isLoaded() && form_->View)
        form_->View->InvalidateControl();
}

void ShapeWindow::place(QPoint screenPx, bool centred)
{
    // The stored point is always the top-left corner: a 100 by 50 window centred at (300, 200) is
    // kept as (250, 175).
    place_ = centred ? screenPx - QPoint(size_.width() / 2, size_.height() / 2) : screenPx;
    follow();
}

void ShapeWindow::setActive(bool active)
{
    active_ = active;
    follow();
}

void ShapeWindow::follow()
{
    // Until place() has given a position, activating the control shows nothing.
    if (place_ && active_)
        showAt(*place_);
    else
        hide();
}

bool ShapeWindow::isVisible() const { return form_->isLoaded() && form_->Visible(); }

} // namespace mapimaging
