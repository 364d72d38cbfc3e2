#pragma once
// The TOFD probe location monitor: the position control started at once with
// the module's parameters, the probes' X and L shown live from a zero point,
// and one button that fixes both zeros at the probes' present place. The
// zeros come from the Inspector when the page opens and go back to it when
// it closes.
#include <wizardpage.h>

namespace corvex2006 {
class _Corvex2006;
}
namespace forms {
class Label;
class PictureBox;
} // namespace forms

namespace pesko06 {

class LocationForm : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float xZero() const { return m_xZero; }
    float lZero() const { return m_lZero; }
    // The read-out of a shown value: whole millimetres, or inches to 2 decimals.
    QString readoutText(float shown) const;

    forms::PictureBox* Picture1 = nullptr; // X
    forms::PictureBox* Picture2 = nullptr; // L
    forms::Timer* Timer1 = nullptr;
    com::Ref<corvex2006::_Corvex2006> Veltimer;

public slots:
    void CmdButton1_Click(); // Set Zero Point
    void CmdButton2_Click(); // Next
    void CmdButton3_Click(); // Back
    void CmdButton4_Click(); // Exit
    void Timer1_Timer();

protected:
    void design() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return {}; }

private:
    float inchFactor() const;

    float m_xZero = 0, m_lZero = 0;
    float m_xShown = 0, m_lShown = 0;
};

} // namespace pesko06
