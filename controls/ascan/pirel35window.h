#pragma once
// The window of the A-scan control on its form: a fixed 400 x 210 (or
// 200 x 160) child that paints the control's current frame. It keeps the
// control object alive while the form has it, and stops acquisition when the
// form destroys it.
#include <com/unknown.h>
#include <forms/controlbase.h>

namespace pirel35 {

class CPirel35Ctrl;

class Pirel35Window : public forms::ControlBase {
    Q_OBJECT
public:
    Pirel35Window(forms::Form& form, const QString& name, forms::Control* container);
    ~Pirel35Window() override;

    void attach(CPirel35Ctrl* ctrl);
    CPirel35Ctrl* control() const { return ctrl_.get(); }
    // The extent rule: the host cannot give the control another size.
    void fixExtent(bool small);
    // The zoomed view covers the host's client area; afterwards the control
    // goes back where it was, at its fixed size.
    void setZoomGeometry(const QRect& r);
    void restoreGeometry(const QRect& saved, bool small);
    // While on, a resize of the host's client area lays the zoomed view out again.
    void followHost(bool on);

    // Saving the form saves the control's properties.
    void DoPropExchange(forms::PropExchange& px) override;

    using ControlBase::GetNotSupported;
    using ControlBase::SetNotSupported;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;

private:
    com::Ref<CPirel35Ctrl> ctrl_;
};

} // namespace pirel35
