#pragma once
// The velocity and Δs dialog: every Δs the read-outs measure, shown as it
// would be at a trial velocity; the instrument's own velocity is left alone.
#include "panels/frminstrument.h"

#include <controls/input/graven/interface/graven.h>
#include <forms/form.h>

#include <optional>

namespace forms {
class CommandButton;
class Label;
class PictureBox;
} // namespace forms

namespace dravik36 {

class PRProperty;

// What the Print button hands to the report: the trial velocity and the Δs text.
struct DeltaSPrint {
    float DeltaSPrintVelocity = 0;
    QString DeltaSPrintText;
};
DeltaSPrint& deltaSPrint();

class frmDeltaS : public forms::Form {
    Q_OBJECT
public:
    frmDeltaS();
    ~frmDeltaS() override;

    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<graven::_DIParamControl> IParamControl1;
    forms::PictureBox* Measure = nullptr;
    forms::PictureBox* MeasureCaption = nullptr;
    forms::CommandButton* Command1 = nullptr;
    forms::CommandButton* Command2 = nullptr;

    // The instrument, set before the dialog loads.
    void AttachDravik(DialogInstrument* dravik) { m_dravik = dravik; }
    // A new Δs from a read-out; none: the echo is below the threshold.
    void NewRealValue(std::optional<float> NewValue);
    const QString& deltaSText() const { return m_deltaSText; }
    PRProperty* trialVelocity() const { return m_usVel.get(); }
    // Whether a printer is there to print on; tests replace it.
    static bool (*printerInstalled)();

public slots:
    void m_usVel_ValueChanged();
    void IParamControl1_ValueUp();
    void IParamControl1_ValueDown();
    void IParamControl1_StepChange();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    void recalculate();
    void InitVelocity();
    void DrawDeltaSSymbol();
    void Command1_Click();
    void Command2_Click();

    DialogInstrument* m_dravik = nullptr;
    com::Ref<PRProperty> m_usVel;
    std::optional<float> m_lastDeltaS;
    QString m_deltaSText;
    int16_t m_decimals = 1;
};

} // namespace dravik36
