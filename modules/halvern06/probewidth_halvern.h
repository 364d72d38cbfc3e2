#pragma once
// The probe-width page: the operator sets the probe's one side against the
// reference at position 1 and its other side at position 2; the position
// control gives the probe's X distance from the weld edge at each, and when
// the two agree within 4 mm the probe's width is their sum. The probe must
// stand within 50 mm along the weld from the L zero for a position to be
// taken. The width is stored when the page is left.
#include <wizardpage.h>

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>

namespace halvern06 {

class frmProbeWidth : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit frmProbeWidth(tmpl::Module& module = tmpl::thisModule());
    ~frmProbeWidth() override;

    forms::PictureBox* Picture1 = nullptr; // position 1
    forms::PictureBox* Picture2 = nullptr; // position 2
    forms::PictureBox* Picture3 = nullptr; // X distance
    forms::PictureBox* Picture4 = nullptr; // probe width
    forms::PictureBox* Picture5 = nullptr; // relative L
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    com::Ref<brantle06::_CmdButton> Command1, Command2, Command4;
    com::Ref<brantle06::_CmdButton> CmdButton2, CmdButton3, CmdButton4;
    forms::CommandButton* Command3 = nullptr; // Escape
    forms::CommandButton* Command5 = nullptr; // Enter
    forms::Timer* Timer1 = nullptr;           // the 20 ms tick
    forms::Timer* Timer2 = nullptr;           // the hot keys' deferral
    com::Ref<corvex2006::_Corvex2006> Veltimer1;

    float probeWidth() const { return m_width; }
    float d1() const { return m_d1; }
    float d2() const { return m_d2; }
    bool awaitingPosition1() const { return m_awaiting1; }

public slots:
    void Command4_Click(); // New Setup
    // The position buttons carry the names the base gives Escape and Enter;
    // those are Command3 and Command5 here.
    void Command1_Click() override; // Position 1
    void Command2_Click() override; // Position 2
    void Command3_Click();
    void Command5_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    void CmdButton4_Click();
    void Timer1_Timer();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return QStringLiteral("CmdButton4"); }
    // Hot key 8 goes on only while Next is enabled.
    void DeferralTimer_Timer() override;

private:
    float inchFactor() const;
    QString lengthText(float value) const;
    void showWidth();
    void paintLabels(forms::PictureBox& picture);
    void showPosition(bool first);

    float m_currentL = 0;
    float m_currentX = 0;
    float m_d1 = 0;
    float m_d2 = 0;
    float m_width = 0;
    int m_decimals = 0;
    bool m_awaiting1 = true;
};

} // namespace halvern06
