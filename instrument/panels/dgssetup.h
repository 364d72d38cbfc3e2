#pragma once
// The DGS set-up wizard: probe and equivalent reflector diameter, gain,
// transfer loss, material and reference attenuation, the reference echo
// (back wall or reference block), Apply and Modify. The curve arithmetic is
// the digitizer's; the dialog binds the controls and steps through its
// three states.
#include "windows.h"

#include <forms/form.h>

#include <com/unknown.h>
#include <controls/input/graven/interface/graven.h>

#include <QImage>
#include <QObject>
#include <cstdint>

namespace forms {
class ComboBox;
class CommandButton;
class Label;
class OptionButton;
class PictureBox;
} // namespace forms

namespace dravik36 {

class Dravik;
class PRProperty;

class DGSSetup : public forms::Form, public DGSSetupWindow {
    Q_OBJECT
public:
    DGSSetup();
    ~DGSSetup() override;

    forms::Form& form() override { return *this; }
    // Keeps the instrument interface; called before the form loads.
    void AttachDravik(Dravik* NewDravik) override;
    void StartWhenDGSModeFalse();
    void StartPreDGSMode();
    void StartWhenDGSModeTrue();
    // Step index := DGSStepChoice for the four parameters.
    void ChangeStep();
    // Runs the click of the option that matches DGSStepChoice.
    void IniStep();
    // The reference-block formula in palette colour ForeColor (0 black, 8 grey).
    void Pic6_OverLap(int ForeColor);

    forms::Label* Label1 = nullptr;
    forms::ComboBox* ProbList = nullptr;
    forms::Label* Label2 = nullptr;
    forms::ComboBox* DiametrList = nullptr;
    forms::CommandButton* CommModify = nullptr;
    forms::CommandButton* CommApplay = nullptr;
    forms::CommandButton* CommExit = nullptr;
    forms::Label* LabelGain = nullptr;
    forms::PictureBox* DispGain = nullptr;
    com::Ref<graven::_DISpin> ISpin1;
    forms::Label* LabelTrLoss = nullptr;
    forms::PictureBox* DispTrLoss = nullptr;
    com::Ref<graven::_DISpin> ISpin2;
    forms::Label* LabelMatAtt = nullptr;
    forms::PictureBox* DispMatAtt = nullptr;
    com::Ref<graven::_DISpin> ISpin3;
    forms::Label* LabelRefAtt = nullptr;
    forms::PictureBox* DispRefAtt = nullptr;
    com::Ref<graven::_DISpin> ISpin4;
    forms::CommandButton* CommRefEcho = nullptr;
    forms::CommandButton* CommBackEcho = nullptr;
    forms::Label* Label7 = nullptr;
    forms::OptionButton* Option6Db = nullptr;
    forms::OptionButton* Option2Db = nullptr;
    forms::OptionButton* Option1Db = nullptr;
    forms::PictureBox* Picture6 = nullptr;

    PRProperty* m_dgsGain() const;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private slots:
    void m_dgsGain_ValueChanged();
    void ISpin1_ValueUp();
    void ISpin1_ValueDown();
    void ISpin1_RightClick();
    void ISpin2_ValueUp();
    void ISpin2_ValueDown();
    void ISpin2_RightClick();
    void ISpin3_ValueUp();
    void ISpin3_ValueDown();
    void ISpin3_RightClick();
    void ISpin4_ValueUp();
    void ISpin4_ValueDown();
    void ISpin4_RightClick();

private:
    void IniParams();
    void IniGain();
    void bindRow(PRProperty* p, const com::Ref<graven::_DISpin>& spin, forms::Label* label, forms::PictureBox* box);
    void releaseRow(PRProperty* p);
    void DiametrList_Click();
    void echoClicked();
    void CommApplay_Click();
    void CommModify_Click();
    void CommExit_Click();
    void optionClicked(int choice);
    void setInputsEnabled(bool enabled);
    void showHelp(int topic, forms::Control* over);
    int range() const;

    Dravik* m_dravik = nullptr;
    com::Ref<PRProperty> m_gain;
    int m_formulaColor = 0;
    bool m_resized = false;
};

// The reference-block formula "K<number>ΔV<block> = <value>" for a range.
struct DGSFormula {
    QString number, block, value;
};
DGSFormula DGSFormulaFor(int range, float addGain);
// The reference block picture (1..3) for a range.
int DGSReferencePicture(int range);

// The pictures of the reference-block and back-wall buttons (164 × 131).
QImage DGSEchoPicture(int which); // 0 back wall, 1..3 the reference blocks

} // namespace dravik36
