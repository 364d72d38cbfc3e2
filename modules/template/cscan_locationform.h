#pragma once
// The probe location monitor of the combined-scanning modules: the acoustic
// position control set up for a curved object, the probe's scan coordinate
// shown every 50 ms from a zero that one button takes from the current
// reading. The zero lives in the Inspector (its L zero) between visits, so
// the on-line windows measure from it.
#include "wizardpage.h"

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>

namespace forms {
class Label;
class PictureBox;
class Timer;
} // namespace forms

namespace tmpl::cscan {

// The coordinate as the monitor shows it: (L - zero) / F, 0 decimals and
// " mm" in millimetres, 1 decimal and " in" in inches, halves to even.
QString CoordinateText(float relative, const QString& unit);

class LocationForm : public WizardPage {
    Q_OBJECT

public:
    explicit LocationForm(Module& module = thisModule());
    ~LocationForm() override;

    void AttachInspector(Inspector& TheInspector) override;

    float lZero() const { return m_lZero; }
    float xRelative() const { return m_xRelative; }

    com::Ref<corvex2006::_Corvex2006> Veltimer;
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<brantle06::_TTPic> TTPic1;
    forms::Timer* Timer1 = nullptr;
    forms::Timer* Timer2 = nullptr;

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    void CmdButton4_Click();
    void Timer1_Timer();
    void Picture1_Paint();

protected:
    // The object's shape for the position control: a curved object of the
    // pipe's diameter (flat objects hand nothing).
    virtual void HandObjectShape(float factor);
    void design() override;
    void SetCaptions() override;
    // The zero to the Inspector and the position input off, on every way out.
    void WriteBack() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return {}; }

    float m_lZero = 0;     // millimetres: the reading taken as zero
    float m_xRelative = 0; // the current unit
};

} // namespace tmpl::cscan
