#pragma once
// The expert scan set-up page: scan index, skip, base of the position
// system, weld thickness and width with their spinners, the colouring, the
// root option, scanning above the top of the weld, multi-echo and, while the
// instrument's DAC or DGS curve is in use, normalisation to it. Next checks
// that the skip fits the probe and the instrument's range; unloading writes
// every value back, whatever way the page is left.
#include <setupform.h>

#include <array>

namespace calden06 {

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The page's values, in the current unit.
    float scanIndex() const { return m_scanIndex; }
    float skip() const { return m_skip; }
    float base() const { return m_base; }
    float thick() const { return m_thick; }
    float width() const { return m_width; }

    QString weldWidthText() const override;
    QString weldThickText() const override;
    QString scanIndexText() const override;
    QString skipText() const override;
    QString baseText() const;

    forms::PictureBox* pctBaseVal = nullptr;
    forms::Label* Label4 = nullptr;
    forms::CheckBox* chkAbove = nullptr;

public slots:
    void ISpin1_ValueUp() override;
    void ISpin1_ValueDown() override;
    void ISpin2_ValueUp() override;
    void ISpin2_ValueDown() override;
    void ISpin4_ValueUp() override;
    void ISpin4_ValueDown() override;
    void ISpin5_ValueUp() override;
    void ISpin5_ValueDown() override;
    void ISpin6_ValueUp() override;
    void ISpin6_ValueDown() override;

public:
    // Goes on only when the skip fits (the warning otherwise).
    void CmdButton2_Click() override;
    // Whether the skip fits the probe, the weld and the instrument's range.
    bool SkipFits() const;

protected:
    void design() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;
    QStringList builtInColorings() const override;

private:
    struct Range {
        float low, high;
    };
    // One value of the page: its spinner range and its steps (coarse, medium, fine).
    struct Stepped {
        Range spin;
        std::array<float, 3> steps;
    };
    void stepValue(float& value, const Stepped& s, bool up, forms::PictureBox& box);
    void shown(forms::PictureBox& box);
    bool inches() const { return m_decimals == 2; }
    QString lengthText(float v) const;

    int16_t m_decimals = 0;
    float m_scanIndex = 0, m_skip = 0, m_base = 0, m_thick = 0, m_width = 0;
    Stepped m_si{}, m_baseSteps{}, m_weld{};
};

} // namespace calden06
