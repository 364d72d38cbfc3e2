#pragma once
// The coupling monitor: the operator sets the reference excitation level
// that the module board sends out, and the page polls the board's coupling
// input every 50 ms. While the input sees the signal the level bar is
// yellow; while it does not, the bar is red and, with the audible alarm on,
// the PC speaker sounds. A level of 0 switches the check off. The board's
// coordinate and angle inputs are enabled for the life of the page.
#include "wizardpage.h"

#include <com/picture.h>
#include <controls/input/graven/interface/graven.h>
#include <outside/brantle06/interface/brantle06.h>

#include <array>

namespace tmpl {

class CouplingForm : public WizardPage {
    Q_OBJECT

public:
    explicit CouplingForm(Module& module = thisModule());
    ~CouplingForm() override;

    forms::Label* Label2 = nullptr;
    forms::PictureBox* Picture3 = nullptr;
    com::Ref<brantle06::_IGauge> IGauge1;
    com::Ref<graven::_DISpin> ISpin1;
    com::Ref<brantle06::_CmdButton> CmdAlarm;
    com::Ref<brantle06::_TTPic> TTPic1;
    com::Ref<brantle06::_CmdButton> CmdButton1, CmdButton2, CmdButton3, CmdButton4;
    forms::Timer* Timer1 = nullptr; // the deferral timer
    forms::Timer* Timer2 = nullptr; // the coupling poll

    int16_t level() const { return m_level; }
    int16_t alarm() const { return m_alarm; }

public slots:
    void ISpin1_ValueUp();
    void ISpin1_ValueDown();
    void CmdButton1_Click();
    void CmdAlarm_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    virtual void CmdButton4_Click();
    void Timer2_Timer();
    void Picture3_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;

private:
    void showAlarmPicture();
    // The level to the gauge and the board's noise output.
    void sendLevel();

    int16_t m_level = 0;
    int16_t m_alarm = 0;
    std::array<com::Ref<com::IPicture>, 2> m_alarmPictures;
};

} // namespace tmpl
