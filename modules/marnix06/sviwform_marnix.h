#pragma once
// The long-weld swivel monitor: the template's monitor with the limit fixed
// at 15 degrees (no control changes it), the side of the weld taken from the
// scanning zones the weld geometry fixed, and the position control on the
// confirmed microphone base in pipe mode on the pipe's diameter. The angle is
// held as a real number and shown as a whole number of degrees.
#include <sviwform.h>

namespace marnix06 {

class SviwForm : public tmpl::SviwForm {
    Q_OBJECT

public:
    explicit SviwForm(tmpl::Module& module = tmpl::thisModule());
    ~SviwForm() override;

    float shownAngle() const { return m_shownAngle; }

    void ISpin1_ValueUp() override {}
    void ISpin1_ValueDown() override {}
    void Timer1_Timer() override;
    void Picture2_Paint() override;

protected:
    void design() override;
    void Form_Load() override;
    int16_t TakeLimit() override;
    void SetUpPositionControl() override;

private:
    float m_shownAngle = 0;
};

} // namespace marnix06
