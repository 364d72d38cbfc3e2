#include "zunder35window.h"

#include "zunder35ctrl.h"

#include <forms/propertybag.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace zunder35 {

Zunder35Window::Zunder35Window(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
    widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    widget()->setMouseTracking(true); // the tools follow a hovering mouse
    widget()->setFocusPolicy(Qt::StrongFocus);
    // The control never resizes: whatever extent the container asks for.
    widget()->setFixedSize(kWidth, kHeight);
}

Zunder35Window::~Zunder35Window()
{
    qApp->removeEventFilter(this);
    if (ctrl_)
        ctrl_->OnDestroy();
}

void Zunder35Window::attach(CZunder35Ctrl* ctrl)
{
    ctrl_ = ctrl;
    // The keys reach the control before the host's windows see them.
    qApp->installEventFilter(this);
    connect(this, &Control::LostFocus, this, [this] {
        if (ctrl_)
            ctrl_->OnKillFocus();
    });
}

void Zunder35Window::DoPropExchange(forms::PropExchange& px)
{
    // Loading happens when the control object is attached (Place).
    if (ctrl_ && !px.isLoading())
        ctrl_->DoPropExchange(px);
}

bool Zunder35Window::eventFilter(QObject* watched, QEvent* e)
{
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !ctrl_ || !watched->isWidgetType())
        return false;
    // Only keys meant for the window that holds the control.
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != widget()->window())
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    return ctrl_->PreTranslateKey(k->key(), e->type() == QEvent::KeyPress);
}

void Zunder35Window::OnMousePress(QMouseEvent*) {}

void Zunder35Window::OnMouseRelease(QMouseEvent* e)
{
    if (!ctrl_)
        return;
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        ctrl_->OnLButtonUp(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        ctrl_->OnRButtonUp();
}

void Zunder35Window::OnMouseMove(QMouseEvent* e)
{
    if (ctrl_)
        ctrl_->OnMouseMove(int(e->position().x()), int(e->position().y()));
}

void Zunder35Window::OnDraw(QPainter& p, const QRect&)
{
    if (ctrl_)
        ctrl_->OnDraw(p);
    // The sunken client edge.
    const QRect r = widget()->rect();
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

} // namespace zunder35

#include "moc_zunder35window.cpp"
