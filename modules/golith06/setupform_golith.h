#pragma once
// The planar set-up page: scan index, skip legs, the microphones' base,
// weld thickness and width with their spinners, the root bead, scanning
// above the weld, multi-echo, Normalize To Dac and the colouring. Values are
// brought into the unit's ranges at attach (written at once) and kept on
// the page, rounded, until the unload writes them all back, whatever way the
// page is left; no spinner writes to the Inspector. Next checks the skip
// against the probe (above the weld the weld width counts instead of the
// X-value) and the instrument's velocity.
#include <setupform.h>

#include <array>

namespace golith06 {

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float base() const { return m_base; }
    QString baseText() const;

    com::Ref<brantle06::_TTPic> TTPic2; // weld thickness
    com::Ref<brantle06::_TTPic> TTPic3; // weld width
    forms::Label* Label4 = nullptr;
    forms::PictureBox* pctBaseVal = nullptr;
    forms::PictureBox* Picture2 = nullptr; // the microphones and their base
    forms::CheckBox* chkAbove = nullptr;

    // The sketches of the page.
    static QImage ScanSketch();
    static QImage WeldThickSketch();
    static QImage WeldWidthSketch();
    static QImage BaseSketch();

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
    void CmdButton2_Click() override;

protected:
    void design() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

private:
    bool inches() const;
    void stepBase(bool up);
    void stepWeldThick(bool up);

    float m_base = 0;
    float m_baseMin = 0, m_baseMax = 0;
    std::array<float, 3> m_baseSteps{};
};

} // namespace golith06
