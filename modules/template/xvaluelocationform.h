#pragma once
// The X-value probe location monitor: no microphone set-up, one live
// coordinate measured from a zero the operator fixes with the probe at the
// reference point (the L reading there plus the probe's X-value). The zero
// is the Inspector's coordinate zero: read back at every attach, handed back
// at unload. The page keeps nothing of its own from one visit to the next.
#include "wizardpage.h"

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>

#include <QImage>

namespace forms {
class Label;
class PictureBox;
class Timer;
} // namespace forms

namespace tmpl {

class XValueLocationForm : public WizardPage {
    Q_OBJECT

public:
    explicit XValueLocationForm(Module& module = thisModule());
    ~XValueLocationForm() override;

    com::Ref<corvex2006::_Corvex2006> Veltimer;
    forms::Timer* Timer1 = nullptr; // the coordinate's refresh
    forms::Timer* Timer2 = nullptr; // the deferral timer
    com::Ref<brantle06::_TTPic> TTPic1;
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<brantle06::_CmdButton> CmdButton1, CmdButton2, CmdButton3, CmdButton4;

    float coordinateZero() const { return m_zero; }
    float coordinate() const { return m_coordinate; }

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    void CmdButton4_Click();
    void Timer1_Timer();
    void Picture1_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;

    // The read-out: +1 shows (zero - L) / factor, -1 the opposite; the
    // zero is fixed at L + sign * X-value, so that it shows the X-value there.
    virtual float ReadoutSign() const { return 1; }
    // The position control's pipe mode on this page.
    virtual int16_t PipeMode() const { return 0; }
    // The illustration in TTPic1.
    virtual QImage Sketch() const;

private:
    float m_zero = 0;
    float m_coordinate = 0;
};

} // namespace tmpl
