/*
 * Declares a form that holds a position in a step table but no copy of the value it changes.
 */
#pragma once
// The dB/mm dialog: steps the attenuation correction of the panel's A-scan
// control (panelState().DBMMAScan) directly, within 0 .. the unit's maximum.
#include "panels/frmcalc.h"

#include <controls/input/graven/interface/graven.h>
#include <forms/form.h>

namespace forms {
class CommandButton;
class Label;
class PictureBox;
} // namespace forms

namespace dravik36 {

class frmDBMM : public forms::Form {
    Q_OBJECT
public:
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<graven::_DIParamControl> IParamControl1;
    forms::CommandButton* Command1 = nullptr;
    forms::CommandButton* Command2 = nullptr;

    // The index is not checked here. Form_Load sets it together with the table and
    // IParamControl1_StepChange wraps it, so call this only after loading.
    float stepSize() const { return m_steps.sizes[size_t(m_stepIndex)]; }

public slots:
    void m_chimet_HotKeyPressed(int16_t KeyIndex);
    // Named after the prefix given to com::connectEvents in design; the arrow keys call these
    // slots directly.
    void IParamControl1_ValueUp();
    void IParamControl1_ValueDown();
    void IParamControl1_StepChange();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void showCaption();
    void setDBMM(float v);
    void Picture1_KeyDown(int& KeyCode, int Shift);
    void Picture1_Paint();

    DBMMSteps m_steps;
    // Replaced by the table's own first index on loading.
    int16_t m_stepIndex = 3;
};

} // namespace dravik36
