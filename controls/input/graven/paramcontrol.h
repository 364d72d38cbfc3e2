/*
 * Splits the parameter control into the object that holders keep and the control that draws and
 * reacts. CIParamControl implements the dispatch interface by forwarding to CIParamControlCtrl,
 * which exposes the same members as Qt properties and its events as signals. The control's state
 * falls into three groups: the settings, the cached button faces with their m_redraw flag, and the
 * current press, which the mouse, timer and capture handlers share.
 */
#pragma once
// The parameter control: down, step and up buttons; the owner steps its
// value on the events (see interface/graven.h).
#include "buttonface.h"

#include <controls/input/graven/interface/graven.h>
#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QRect>

namespace graven {

// Declared ahead because each class names the other as a template argument.
class CIParamControlCtrl;

// What holders of the control keep (see forms::ControlObject).
class CIParamControl : public forms::ControlObject<CIParamControlCtrl, _DIParamControl> {
public:
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool v) override;
    com::Ref<com::IFont> Font() const override;
    void setFont(com::Ref<com::IFont> font) override;
    vb::Bool StepEnabled() const override;
    void setStepEnabled(vb::Bool v) override;
    int16_t Interval() const override;
    void setInterval(int16_t ms) override;
    int16_t FastInterval() const override;
    void setFastInterval(int16_t ms) override;
    QString StepCaption() const override;
    void setStepCaption(const QString& caption) override;
    void ChangeStep() override;
};

// The dispid strings have to agree with the constants in the paramcontrol namespace of
// interface/graven.h, and the property names with the interface members.
class CIParamControlCtrl : public forms::ControlBase, public forms::ControlWithObject<CIParamControl> {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(com::Ref<com::IFont> Font READ fontObject WRITE setFontObject)
    Q_PROPERTY(bool StepEnabled READ StepEnabled WRITE setStepEnabled)
    Q_PROPERTY(short Interval READ Interval WRITE setInterval)
    Q_PROPERTY(short FastInterval READ FastInterval WRITE setFastInterval)
    Q_PROPERTY(QString StepCaption READ StepCaption WRITE setStepCaption)
    Q_CLASSINFO("dispid:Enabled", "1")
    Q_CLASSINFO("dispid:Font", "2")
    Q_CLASSINFO("dispid:StepEnabled", "3")
    Q_CLASSINFO("dispid:Interval", "4")
    Q_CLASSINFO("dispid:FastInterval", "5")
    Q_CLASSINFO("dispid:StepCaption", "6")
    Q_CLASSINFO("dispid:ChangeStep", "7")

public:
    CIParamControlCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~CIParamControlCtrl() override;

    // The window stays enabled when the control is not: a disabled control
    // still answers the right button.
    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool b) override;
    com::Ref<com::IFont> fontObject() const { return m_font.font(); }
    void setFontObject(const com::Ref<com::IFont>& font);
    bool StepEnabled() const { return m_stepEnabled; }
    void setStepEnabled(bool b);
    short Interval() const { return m_repeat.interval; }
    // Negative values are ignored; a change during a hold restarts the repeat.
    void setInterval(short ms);
    short FastInterval() const { return m_repeat.fastInterval; }
    void setFastInterval(short ms);
    QString StepCaption() const { return m_stepCaption; }
    // Also sets the access key from the character marked with an ampersand.
    void setStepCaption(const QString& caption);
    // Q_INVOKABLE makes the method callable through the meta-object, as the properties are.
    Q_INVOKABLE void ChangeStep();

    // The three button areas, client pixels.
    QRect upRect() const { return m_upRect; }
    QRect downRect() const { return m_downRect; }
    // What the outer buttons leave over: 28 of 94 pixels at the smallest size.
    QRect stepRect() const { return m_stepRect; }

signals:
    // Raised on the press itself and then on timer ticks while the pointer stays on the held
    // arrow.
    void ValueUp();
    void ValueDown();
    void StepChange();
    // Raised on release of the right button; Button is 0 for down, 1 for step, 2 for up.
    void RightClick(int32_t Button);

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
    void OnMnemonic(QChar key) override;

private:
    void pressArrow(IParamButtons button);
    void endPress();
    void freeImages();
    void buildImages();
    void buildArrow(ButtonImage& img, QSize size, bool up);
    void buildStep(ButtonImage& img, QSize size);

    bool m_enabled = true;
    // The 100 equals the FastInterval default in DoPropExchange; keep the two in step.
    Repeater m_repeat{*this, 100};
    bool m_stepEnabled = true;
    forms::FontHolder m_font;
    // True while the images do not match the settings or the size; OnDraw then rebuilds them
    // before painting.
    bool m_redraw = true;
    QRect m_upRect, m_downRect, m_stepRect;
    // Each holds a normal and a pressed face, so a press needs a repaint but no rebuild.
    ButtonImage m_upImage, m_downImage, m_stepImage;
    // True from a left press on a usable button until endPress or a move without the left button.
    bool m_tracking = false;
    // Keeps its last value after a press, so it has a meaning just while m_tracking is set.
    IParamButtons m_pressedButton = ipDownButton;
    // Says that the button is held and the pointer is over it; leaving the button clears the flag,
    // returning sets it again.
    bool m_upPressed = false, m_downPressed = false, m_stepPressed = false;
    // Kept with its ampersands, which drawing and the access key both need.
    QString m_stepCaption;
};

} // namespace graven
