#pragma once
// The arrow-key stopper (see interface/murrow.h): invisible on its form; while
// enabled it watches the keys going to the form's focused widget and turns
// the arrows into ArrowKey events, which consume them.
#include <outside/murrow/interface/murrow.h>

#include <outside/volumeimaging/calllogctrl.h>

#include <forms/activex.h>

namespace murrow {

class StopperCtrl;

class CMurrow : public forms::ControlObject<StopperCtrl, _Murrow> {};

class StopperCtrl : public volumeimaging::CallLogCtrl, public forms::ControlWithObject<CMurrow> {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ stopping)
    Q_CLASSINFO("dispid:Enable", "1")
    Q_CLASSINFO("dispid:Press", "2")
    Q_CLASSINFO("dispid:Enabled", "3")
    Q_CLASSINFO("dispid:CallLog", "4")

public:
    StopperCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~StopperCtrl() override;

    Q_INVOKABLE void Enable(bool On);
    bool stopping() const { return m_enabled; }
    // An arrow as the keyboard gives it (tests and scripts): raises ArrowKey
    // while enabled; a code outside 0 ... 3 is error 5.
    Q_INVOKABLE void Press(int16_t Code);

signals:
    void ArrowKey(int16_t Code);

protected:
    void InitProperties() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_enabled = false;
};

} // namespace murrow
