/*
 * Declares an on-screen keyboard in two halves: CHollin carries the _Hollin interface that callers
 * hold, and KeyboardCtrl is the Qt control that keeps the target handle, shift state and stroke
 * count. A caller names a target first; presses then arrive either through PressKey or as mouse
 * clicks on the drawn keys.
 */
#pragma once
// The on-screen keyboard (see interface/hollin.h): a control that draws the
// keys of the active layout and types them into its target window.
#include <outside/hollin/interface/hollin.h>

#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QRect>
#include <vector>

namespace hollin {

// Declared ahead because CHollin's base takes it as a template argument, while KeyboardCtrl's own
// base names CHollin.
class KeyboardCtrl;

class CHollin : public forms::ControlObject<KeyboardCtrl, _Hollin> {
public:
    void SetTargetWindow(int32_t hWnd) override;
    int32_t TargetWindow() const override;
    void PressKey(int16_t virtualKey) override;
    vb::Bool Shift() const override;
    void setShift(vb::Bool shift) override;
    void SwitchLayout() override;
    QString Layout() const override;
    int32_t Strokes() const override;
};

class KeyboardCtrl : public forms::ControlBase, public forms::ControlWithObject<CHollin> {
    Q_OBJECT
    Q_PROPERTY(int32_t TargetWindow READ TargetWindow)
    Q_PROPERTY(bool Shift READ Shift WRITE setShift)
    Q_PROPERTY(QString Layout READ Layout)
    Q_PROPERTY(int32_t Strokes READ Strokes)
    Q_CLASSINFO("dispid:SetTargetWindow", "1")
    Q_CLASSINFO("dispid:TargetWindow", "2")
    Q_CLASSINFO("dispid:PressKey", "3")
    Q_CLASSINFO("dispid:Shift", "4")
    Q_CLASSINFO("dispid:SwitchLayout", "5")
    Q_CLASSINFO("dispid:Layout", "6")
    Q_CLASSINFO("dispid:Strokes", "7")

public:
    KeyboardCtrl(forms::Form& form, const QString& name, forms::Control* container);

    Q_INVOKABLE void SetTargetWindow(int32_t hWnd);
    int32_t TargetWindow() const { return m_target; }
    Q_INVOKABLE void PressKey(int16_t virtualKey);
    bool Shift() const { return m_shift; }
    void setShift(bool shift);
    Q_INVOKABLE void SwitchLayout();
    QString Layout() const;
    int32_t Strokes() const { return m_strokes; }

    // One drawn key: the code that identifies it and the area it covers, so a click at the centre
    // of rect presses that key.
    struct Key {
        int16_t virtualKey;
        QRect rect; // client pixels
    };
    // The keys as drawn at the control's present size.
    std::vector<Key> keys() const;

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;

private:
    QWidget* targetWidget() const;
    void typeInto(QWidget* target, int qtKey, const QString& text);

    // 0 means detached: presses then reach no box and leave m_strokes as it was. A handle that
    // stands for no window also ends up as 0 here.
    int32_t m_target = 0;
    bool m_shift = false;
    int32_t m_strokes = 0;
};

} // namespace hollin
