#pragma once
// The floor-map set-up page: the microphone base of the position system,
// stepped within the unit's limits in the chosen step size and kept as a
// copy written back whichever way the page is left, and the comments page
// opened modally over it.
#include <wizardpage.h>

#include <array>

namespace brantle06 {
class _TTPic;
}
namespace forms {
class Label;
class PictureBox;
} // namespace forms

namespace nerrin06 {

class SetupForm : public tmpl::StepPage {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    // After the notifier, as the wizard hands it over.
    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::ByStep; }
    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float base() const { return m_base; }
    float baseMin() const { return m_baseMin; }
    float baseMax() const { return m_baseMax; }
    // The base stepped up or down by the current step, held at the limits,
    // rounded to the page's decimals; its box repainted and focused.
    void Step(bool up);
    // "220 mm", "9.25 in".
    QString baseText() const;

    forms::PictureBox* pctBaseVal = nullptr;

public slots:
    void CmdButton1_Click(); // Comments
    void CmdButton2_Click(); // Next
    void CmdButton3_Click(); // Back
    void CmdButton4_Click(); // Exit
    void ISpin2_ValueUp() { Step(true); }
    void ISpin2_ValueDown() { Step(false); }

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

private:
    float m_base = 0, m_baseMax = 0, m_baseMin = 0;
    std::array<float, 3> m_steps{};
    int m_decimals = 0;
    com::Ref<brantle06::_TTPic> TTPic1;
};

} // namespace nerrin06
