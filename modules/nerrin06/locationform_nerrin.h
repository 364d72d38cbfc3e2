#pragma once
// The floor-map probe location monitor: where the microphones stand (on the
// shell or behind the probe, the MicPosition parameter, taken at once on
// every choice, with its picture), and the probe's L coordinate every 50 ms
// from a zero line fixed with Set Zero Line, negated with the microphones on
// the shell. The zero line comes from the Inspector at attach and goes back
// at unload.
#include <wizardpage.h>

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>

#include <forms/controlarray.h>

#include <array>

namespace forms {
class Label;
class OptionButton;
class PictureBox;
class Timer;
} // namespace forms

namespace nerrin06 {

class LocationForm : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float zeroLine() const { return m_zeroLine; }
    float position() const { return m_position; }
    // "-250 mm", "9.8 in".
    QString positionText() const;

    com::Ref<corvex2006::_Corvex2006> Veltimer;
    forms::Timer* Timer1 = nullptr; // the live coordinate
    forms::Timer* Timer2 = nullptr; // the deferral timer
    forms::Label* Label1 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    com::Ref<brantle06::_TTPic> Picture4;
    forms::Label* Label8 = nullptr;
    forms::ControlArray<forms::OptionButton>* lblMicPos = nullptr;

public slots:
    void CmdButton1_Click(); // Set Zero Line
    void CmdButton2_Click(); // Next
    void CmdButton3_Click(); // Back
    void CmdButton4_Click(); // Exit
    void lblMicPos_Click(int Index);
    void Timer1_Timer();
    void Picture1_Paint();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

private:
    float m_zeroLine = 0;
    float m_position = 0;
    std::array<com::Ref<com::IPicture>, 2> m_micPictures;
};

} // namespace nerrin06
