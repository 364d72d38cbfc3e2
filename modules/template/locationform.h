#pragma once
// The probe location monitor: sets up the acoustic probe-position system for
// the weld under test (where the microphones stand on their bar, or the
// whole base for a wide set-up), then fixes the L zero and the two X
// positions of the weld edges, checks them against the weld width and the
// middle of the base, and marks the weld position as fixed.
#include "wizardpage.h"

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>

namespace forms {
class Label;
class PictureBox;
class Timer;
} // namespace forms

namespace tmpl {

// The microphone base the weld needs and where each microphone stands.
struct MicrophoneSetup {
    float base = 0;      // display unit
    float position = 0;  // display unit; kept as it was for a single base in inches
    bool singleBase = false;
};

// The span the beam covers: 2 × WT × tan(angle) × skips + WW + 2 × HAZ.
float RequiredSpan(float weldThick, float probeAngle, float skipNo, float weldWidth, float heatAffectedZone);
// The base for a span: millimetres in steps of 20 from 220 to 480 (a single
// base from 480 on, raised to a whole ten), inches in half-inch steps from 9
// to 18 (a single base from 19 on). previousPosition is what an inch single
// base keeps.
MicrophoneSetup RequiredBase(float span, bool metric, float previousPosition);

class LocationForm : public WizardPage {
    Q_OBJECT

public:
    explicit LocationForm(Module& module = thisModule());
    ~LocationForm() override;

    com::Ref<corvex2006::_Corvex2006> Veltimer;
    forms::Timer* Timer1 = nullptr;
    forms::Timer* Timer2 = nullptr;
    com::Ref<brantle06::_TTPic> Picture6, Picture7;
    forms::Label* lblMics = nullptr;
    forms::Label* lblMicL = nullptr;
    forms::Label* lblMicR = nullptr;
    forms::PictureBox* pctMicL = nullptr;
    forms::PictureBox* pctMicR = nullptr;
    forms::Label* Label5 = nullptr;
    forms::PictureBox* pctLCoor = nullptr;
    forms::Label* Label1 = nullptr;
    forms::PictureBox* pctXCoor1 = nullptr;
    com::Ref<brantle06::_CmdButton> btnNew, btnConfirm, btnSetZero, btnSetX1, btnSetX2;
    com::Ref<brantle06::_CmdButton> CmdButton2, CmdButton3, CmdButton4;

    // The page's state, for tests and scripts.
    const MicrophoneSetup& microphones() const { return m_mics; }
    float lZero() const { return m_lZero; }
    float x1() const { return m_x1; }
    float x2() const { return m_x2; }
    float shownX() const { return m_shownX; }
    bool liveDisplay() const { return m_live; }
    bool zeroFixed() const { return m_zeroFixed; }

public slots:
    // Virtual where a module's monitor works otherwise.
    virtual void btnNew_Click();
    virtual void btnConfirm_Click();
    virtual void btnSetZero_Click();
    virtual void btnSetX1_Click();
    virtual void btnSetX2_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    virtual void CmdButton4_Click();
    virtual void Timer1_Timer();
    virtual void pctMicL_Paint();
    virtual void pctMicR_Paint();
    void pctLCoor_Paint();
    void pctXCoor1_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void Form_Resize() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    // Hot key 8 goes on only while Next is enabled.
    void DeferralTimer_Timer() override;

    // The first paint's microphone set-up.
    virtual void SetupMicrophones();
    // Confirm: the microphone base to the position control.
    virtual void ConfirmBase();
    // The weld edge at X1 or X2 (display unit): the reading with the probe's
    // X-value added at X1 and taken off at X2.
    virtual float WeldEdgeX(bool second) const;
    // X1 and X2 against the weld width and the middle of the base: 0 when
    // they hold, else the number of the text that says why not.
    virtual int CheckWeldPosition();
    // A refused weld position: the text, the live display stopped and a new
    // set-up begun.
    virtual void RefuseWeldPosition(int textId);
    // An accepted weld position: marked as fixed, Next enabled and focused.
    virtual void FixWeldPosition();
    // The warning of a refused weld position.
    void showRefusal(int textId);
    // New Setup's end: Confirm enabled, the later steps disabled, the weld
    // position and the values cleared, the microphone values repainted.
    void awaitConfirmation();
    // Confirm, Set Zero Line and both X steps disabled.
    void disableSteps();
    // The L read-out red and Set Zero Line disabled while the zero line is
    // not fixed and the probe stands more than windowMm past the L zero.
    void showZeroWindow(float windowMm);
    // How far past the L zero (mm, in both units) the live read-out allows a
    // new zero line.
    virtual float ZeroWindowMm() const;
    // The base and the microphone position from the weld.
    void computeBase();
    void applySingleBaseLayout();
    void clearValueBoxes();
    QString lengthText(double value) const;
    bool metric() const;
    float inchFactor() const;
    void setPlacementPicture(bool first);

    MicrophoneSetup m_mics;
    float m_lZero = 0;
    float m_x1 = 0;
    float m_x2 = 0;
    float m_shownX = 0;
    bool m_live = false;
    bool m_zeroFixed = false;
    bool m_setupStarted = false;

private:
};

} // namespace tmpl
