/*
 * Passes the window's input, focus, paint, save and destroy events on to the attached control, and
 * sizes and places the widget. The control is empty until attach() stores it and connects the key
 * and focus signals; until then the handlers do nothing. followHost() puts this object's event
 * filter on the parent widget, whose resizes then reach the control's LayOutZoom().
 */
#include "pirel35window.h"

#include "pirel35ctrl.h"

#include <QMouseEvent>
#include <QWidget>

namespace pirel35 {

Pirel35Window::Pirel35Window(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
    // Qt does not clear the widget before a paint, so OnDraw has to cover the region it is handed.
    widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    widget()->setMouseTracking(true); // the gates answer a hovering mouse
    fixExtent(false);
}

Pirel35Window::~Pirel35Window()
{
    if (ctrl_)
        ctrl_->OnDestroy();
}

void Pirel35Window::attach(CPirel35Ctrl* ctrl)
{
    // The control must not be null, as its screen size is read at once. Call this once per window:
    // a second call would connect the handlers again and each key would arrive twice.
    ctrl_ = ctrl;
    fixExtent(bool(ctrl->SmallScreen()));
    connect(this, &Control::KeyDown, this, [this](int& keyCode, int) {
        if (ctrl_)
            ctrl_->OnKeyDown(keyCode);
    });
    connect(this, &Control::LostFocus, this, [this] {
        if (ctrl_)
            ctrl_->OnKillFocus();
    });
}

void Pirel35Window::DoPropExchange(forms::PropExchange& px)
{
    if (ctrl_)
        ctrl_->DoPropExchange(px);
}

void Pirel35Window::fixExtent(bool small)
{
    widget()->setFixedSize(small ? kSmallWidth : kWidth, small ? kSmallHeight : kHeight);
}

void Pirel35Window::setZoomGeometry(const QRect& r)
{
    widget()->setFixedSize(r.size());
    widget()->move(r.topLeft());
    widget()->raise();
}

void Pirel35Window::restoreGeometry(const QRect& saved, bool small)
{
    fixExtent(small);
    widget()->move(saved.topLeft());
}

void Pirel35Window::followHost(bool on)
{
    QWidget* host = widget()->parentWidget();
    if (!host)
        return;
    if (on)
        host->installEventFilter(this);
    else
        host->removeEventFilter(this);
}

bool Pirel35Window::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize && ctrl_ && watched == widget()->parentWidget())
        ctrl_->LayOutZoom();
    // False lets the host handle its own resize too.
    return false;
}

// The left button drives the gates and the zoom; other buttons pass by.
void Pirel35Window::OnMousePress(QMouseEvent* e)
{
    if (!ctrl_ || e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    // The second press of a double click arrives as this event, so the control gets no
    // OnLButtonDown for it.
    if (e->type() == QEvent::MouseButtonDblClick)
        ctrl_->OnLButtonDblClk();
    else
        ctrl_->OnLButtonDown(p.x(), p.y());
}

void Pirel35Window::OnMouseRelease(QMouseEvent* e)
{
    if (ctrl_ && e->button() == Qt::LeftButton)
        ctrl_->OnLButtonUp(int(e->position().x()), int(e->position().y()));
}

void Pirel35Window::OnMouseMove(QMouseEvent* e)
{
    if (ctrl_)
        ctrl_->OnMouseMove(int(e->position().x()), int(e->position().y()));
}

void Pirel35Window::OnDraw(QPainter& p, const QRect&)
{
    if (ctrl_)
        ctrl_->OnDraw(p, paintRegion());
}

} // namespace pirel35

#include "moc_pirel35window.cpp"
