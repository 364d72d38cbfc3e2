#pragma once
// The firing level dialog: levels 1 .. 18 (stored 0 .. 17) written to the
// instrument at once; modeless, topmost, gone as soon as it loses the
// activation.
#include "panels/frminstrument.h"

#include <controls/input/graven/interface/graven.h>
#include <forms/form.h>

#include <functional>

namespace forms {
class CommandButton;
class Label;
class PictureBox;
} // namespace forms

namespace dravik36 {

class frmPulseAmp : public forms::Form {
    Q_OBJECT
public:
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<graven::_DIParamControl> IParamControl1;
    forms::CommandButton* Command1 = nullptr;

    void AttachDravik(DialogInstrument* newDravik) { m_dravik = newDravik; }
    // What gives the opening panel its hot keys back when the dialog goes.
    std::function<void()> ReturnHotKeys;

public slots:
    void m_chimet_HotKeyPressed(int16_t KeyIndex);
    void IParamControl1_ValueUp();
    void IParamControl1_ValueDown();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Deactivate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void step(int direction);

    DialogInstrument* m_dravik = nullptr;
};

} // namespace dravik36
