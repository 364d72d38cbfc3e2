#pragma once
// The curved-object dialog: flat or curved object (with its outside
// diameter) and ignored or known wall thickness (with the thickness). Apply
// hands the four settings to the board driver, which passes them on to the
// A-scan control; Cancel hands over nothing.
#include <forms/form.h>

#include <com/unknown.h>
#include <controls/input/graven/interface/graven.h>

#include <array>
#include <cstdint>

namespace forms {
class CommandButton;
class Frame;
class Label;
class OptionButton;
class PictureBox;
} // namespace forms

namespace dravik36 {

class Dravik;

class frmCurveThick : public forms::Form {
    Q_OBJECT
public:
    frmCurveThick();
    ~frmCurveThick() override;

    // Takes the current settings of the instrument into the form.
    void AttachDravik(Dravik& NewDravik);

    forms::Frame* Frame1 = nullptr;
    forms::OptionButton* Option1 = nullptr; // flat
    forms::OptionButton* Option2 = nullptr; // curved
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<graven::_DIParamControl> IParamControl1;
    forms::Frame* Frame2 = nullptr;
    forms::OptionButton* Option4 = nullptr; // ignore thickness
    forms::OptionButton* Option3 = nullptr; // thickness known
    forms::Label* Label2 = nullptr;
    forms::PictureBox* Picture2 = nullptr;
    com::Ref<graven::_DIParamControl> IParamControl2;
    forms::CommandButton* Command1 = nullptr; // Apply
    forms::CommandButton* Command2 = nullptr; // Cancel

    float diameter() const { return m_diameter; }
    float thickness() const { return m_thickness; }

public slots:
    // Hot keys 1 and 2: the step of the focused value, or the focus to it.
    void m_chimet_HotKeyPressed(int16_t KeyIndex);

private slots:
    void IParamControl1_ValueUp();
    void IParamControl1_ValueDown();
    void IParamControl1_StepChange();
    void IParamControl2_ValueUp();
    void IParamControl2_ValueDown();
    void IParamControl2_StepChange();

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click();
    void paintValue(forms::PictureBox* box, forms::Label* label, float value);
    void redraw1();
    void redraw2();
    void showStepCaptions();
    float rounded(float v) const;

    Dravik* m_dravik = nullptr;
    float m_diameter = 0;
    float m_thickness = 0;
    int16_t m_decimals = 0;
    std::array<float, 7> m_diameterSteps{};
    std::array<float, 6> m_thicknessSteps{};
    int16_t m_diameterStep = 3;
    int16_t m_thicknessStep = 3;
    float m_minDiameter = 0, m_maxDiameter = 0, m_minThickness = 0, m_maxThickness = 0;
};

// Loads the dialog, attaches it to the instrument and shows it modally.
void ShowCurveThick(Dravik* dravik);

} // namespace dravik36
