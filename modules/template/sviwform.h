#pragma once
// The swivel monitor: the operator switches the swivel check on or off and
// sets the largest swivel angle allowed. While the check is on, the page
// reads the probe's angle from the position control every 50 ms, corrects it
// for the side of the weld the probe stands on (from the X positions the
// location monitor fixed) and turns the display dark red beyond the limit.
#include "wizardpage.h"

#include <controls/input/graven/interface/graven.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>

namespace tmpl {

class SviwForm : public WizardPage {
    Q_OBJECT

public:
    explicit SviwForm(Module& module = thisModule());
    ~SviwForm() override;

    com::Ref<corvex2006::_Corvex2006> Veltimer;
    forms::Timer* Timer1 = nullptr; // the angle reading
    forms::Timer* Timer2 = nullptr; // the deferral timer
    forms::PictureBox* Picture1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::PictureBox* Picture3 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture2 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::PictureBox* Picture5 = nullptr;
    com::Ref<graven::_DISpin> ISpin1;
    com::Ref<brantle06::_CmdButton> CmdButton1, CmdButton2, CmdButton3, CmdButton4, CmdButton5;

    int16_t checkOn() const { return m_checkOn; }
    int16_t limit() const { return m_limit; }
    int16_t angle() const { return m_angle; }

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    void CmdButton4_Click();
    virtual void CmdButton5_Click();
    // Virtual where a module's monitor works otherwise.
    virtual void ISpin1_ValueUp();
    virtual void ISpin1_ValueDown();
    virtual void Timer1_Timer();
    virtual void Picture2_Paint();
    virtual void Picture3_Paint();
    void Picture5_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;

    // The limit from SviwThreshold (kept within 5 to 15 degrees).
    virtual int16_t TakeLimit();
    // The position control's angle corrected by 45 degrees for the side of
    // the weld the probe is on, nothing changing over the weld (false: the
    // raw angle, wherever the probe is).
    virtual bool correctsForWeldSide() const { return true; }
    // The position control's air velocity, base and microphone offset.
    virtual void SetUpPositionControl();
    // The check switched on: the board's coordinate and angle inputs, the
    // control's measurement and the 50 ms reading.
    void startCheck();
    // The angle's display dark red beyond the limit, the page's colours within.
    void setAngleColours(bool beyond);

    int16_t m_checkOn = 0;
    int16_t m_limit = 0;
    int16_t m_angle = 0;

private:
};

} // namespace tmpl
