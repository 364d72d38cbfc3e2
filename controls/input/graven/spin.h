/*
 * Declares the spinner as an object for its holders and a control that does the work. CISpin
 * implements the dispatch interface and forwards to CISpinCtrl, whose properties and signals carry
 * the same names. The control keeps its settings, two cached button faces and the state of the
 * current press, which the mouse and timer handlers share.
 */
#pragma once
// The spinner: two arrow buttons, stacked or side by side (see interface/graven.h).
#include "buttonface.h"

#include <controls/input/graven/interface/graven.h>
#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QRect>

namespace graven {

// CISpin names the control as a template argument before the control is defined.
class CISpinCtrl;

class CISpin : public forms::ControlObject<CISpinCtrl, _DISpin> {
public:
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool v) override;
    ISpinDirections Direction() const override;
    void setDirection(ISpinDirections d) override;
    int16_t Interval() const override;
    void setInterval(int16_t ms) override;
    int16_t FastInterval() const override;
    void setFastInterval(int16_t ms) override;
};

// The dispid strings have to agree with the constants in the spin namespace of interface/graven.h.
class CISpinCtrl : public forms::ControlBase, public forms::ControlWithObject<CISpin> {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int Direction READ Direction WRITE setDirection)
    Q_PROPERTY(short Interval READ Interval WRITE setInterval)
    Q_PROPERTY(short FastInterval READ FastInterval WRITE setFastInterval)
    Q_CLASSINFO("dispid:Enabled", "1")
    Q_CLASSINFO("dispid:Direction", "2")
    Q_CLASSINFO("dispid:Interval", "3")
    Q_CLASSINFO("dispid:FastInterval", "4")

public:
    CISpinCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~CISpinCtrl() override;

    // The window stays enabled: a disabled spinner still answers the right button.
    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool b) override;
    int Direction() const { return m_direction; }
    // Takes an int, so values outside ISpinDirections can arrive; they are ignored.
    void setDirection(int d);
    short Interval() const { return m_repeat.interval; }
    // Ignores negative values; during a hold the repeat restarts but keeps its count.
    void setInterval(short ms);
    short FastInterval() const { return m_repeat.fastInterval; }
    void setFastInterval(short ms);

    QRect upRect() const { return m_upRect; }
    QRect downRect() const { return m_downRect; }

signals:
    void ValueUp();
    void ValueDown();
    // Carries no button, unlike the event of the parameter control.
    void RightClick();

protected:
    void DoPropExchange(forms::PropExchange& px) override;
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnCaptureLost() override;
    void OnTimer(int id) override;
    void OnSize() override;

private:
    // Sets 15 by 30 or 30 by 15, depending on m_direction.
    void applyMinimum();
    void endPress();
    void freeImages();
    void buildImage(ButtonImage& img, QSize size, bool up);

    bool m_enabled = true;
    // The 150 equals the FastInterval default in DoPropExchange; keep the two in step.
    Repeater m_repeat{*this, 150};
    bool m_redraw = true;
    // Holds an ISpinDirections value, as an int32_t for the property exchange.
    int32_t m_direction = spnVertical;
    bool m_tracking = false;
    QRect m_upRect, m_downRect;
    // 0 for up, 1 for down; it has a meaning just while m_tracking is set.
    int32_t m_pressedButton = 0;
    // True while the button is held with the pointer over it; selects the pressed face and lets
    // ticks raise events.
    bool m_upPressed = false, m_downPressed = false;
    ButtonImage m_upImage, m_downImage;
};

} // namespace graven
