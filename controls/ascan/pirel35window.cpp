#include "pirel35window.h"

#include "pirel35ctrl.h"

#include <QWidget>

namespace pirel35 {

Pirel35Window::Pirel35Window(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container)
{
    widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    fixExtent(false);
}

Pirel35Window::~Pirel35Window()
{
    if (ctrl_)
        ctrl_->OnDestroy();
}

void Pirel35Window::attach(CPirel35Ctrl* ctrl)
{
    ctrl_ = ctrl;
    fixExtent(bool(ctrl->SmallScreen()));
}

void Pirel35Window::fixExtent(bool small)
{
    widget()->setFixedSize(small ? kSmallWidth : kWidth, small ? kSmallHeight : kHeight);
}

void Pirel35Window::OnDraw(QPainter& p, const QRect&)
{
    if (ctrl_)
        ctrl_->OnDraw(p);
}

} // namespace pirel35
