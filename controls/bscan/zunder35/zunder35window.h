#pragma once
// The window of the B-scan control on its form: a fixed 634 x 259 child
// with a sunken edge that paints the control's face. It keeps the control
// object alive while the form has it, hands the mouse (post-processing) and
// the keys to the object, and frees the object's window resources when the
// form destroys it.
#include <com/unknown.h>
#include <forms/controlbase.h>

namespace zunder35 {

class CZunder35Ctrl;

class Zunder35Window : public forms::ControlBase {
    Q_OBJECT
public:
    Zunder35Window(forms::Form& form, const QString& name, forms::Control* container);
    ~Zunder35Window() override;

    void attach(CZunder35Ctrl* ctrl);
    CZunder35Ctrl* control() const { return ctrl_.get(); }

    using ControlBase::GetNotSupported;
    using ControlBase::SetNotSupported;
    using ControlBase::SetNotSupportedAtRunTime;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;

private:
    com::Ref<CZunder35Ctrl> ctrl_;
};

} // namespace zunder35
