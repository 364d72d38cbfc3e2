#pragma once
// The floor-map swivel monitor: the template's monitor with a band of allowed
// swivel angles (a lower and an upper limit in whole degrees, each stepped
// by its own spinner) instead of one limit, the angle read as the position
// control gives it, and the microphones' position handed to the control.
#include <sviwform.h>

namespace nerrin06 {

class SviwForm : public tmpl::SviwForm {
    Q_OBJECT

public:
    explicit SviwForm(tmpl::Module& module = tmpl::thisModule());
    ~SviwForm() override;

    int16_t maxLimit() const { return m_limit; }
    int16_t minLimit() const { return m_minLimit; }
    // Whether an angle lies in the band (its size within the limits, both included).
    bool inBand(int16_t angle) const;

    forms::Label* Label5 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::Label* Label7 = nullptr;
    forms::PictureBox* Picture8 = nullptr; // the upper limit
    forms::PictureBox* Picture9 = nullptr; // the lower limit
    com::Ref<graven::_DISpin> ISpin2, ISpin3;

public slots:
    void ISpin2_ValueUp();
    void ISpin2_ValueDown();
    void ISpin3_ValueUp();
    void ISpin3_ValueDown();
    void Timer1_Timer() override;

protected:
    void design() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

    // The upper limit: TolvarSwivelLimit, not above 30; the lower limit is
    // TolvarMinSwivelLimit, not below 0.
    int16_t TakeLimit() override;
    // The template's set-up and the microphones' position (UseMicPosition True).
    void SetUpPositionControl() override;
    bool correctsForWeldSide() const override { return false; }

private:
    // The limits drawn into their boxes' persistent image.
    void ShowMaxLimit();
    void ShowMinLimit();

    int16_t m_minLimit = 0;
    com::Ref<brantle06::_TTPic> TTPic1;
};

} // namespace nerrin06
