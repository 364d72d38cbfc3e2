#pragma once
// The long-weld scan set-up page. The weld and pipe geometry lives in the
// module-wide WeldGeometry (made on the page's first attach in a run of the
// module): the value pictures draw it and every spinner but the scan
// index's hands its change to WeldGeometry.SetGeometry. A wall thicker than
// the probe angle reaches forces one skip leg, disables the skip spinner and
// shows a warning. No root option and no check on Next. Unloading copies the
// geometry back into the parameters, whatever way the page is left.
#include <setupform.h>

#include <array>
#include <memory>

namespace forms {
class Label;
}

namespace marnix06 {

struct Marnix06Context;
class WeldGeometry;

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // 0 fine, 1 medium, 2 coarse.
    int16_t stepIndex() const { return m_stepIndex; }
    float scanIndex() const { return m_scanIndex; }
    bool inches() const { return m_inches; }

    // The texts of the value pictures.
    QString weldLengthText() const override;
    QString diameterText() const override;
    QString weldWidthText() const override;
    QString weldThickText() const override;
    QString scanIndexText() const override;
    QString skipText() const override;

    com::Ref<graven::_DISpin> Spin1; // skip legs
    com::Ref<graven::_DISpin> Spin2; // weld length
    com::Ref<graven::_DISpin> Spin3; // weld thickness
    com::Ref<graven::_DISpin> Spin4; // weld width
    com::Ref<graven::_DISpin> Spin5; // pipe diameter
    com::Ref<graven::_DISpin> Spin6; // scan index
    forms::Label* Label4 = nullptr;  // the thickness warning

public slots:
    void Spin1_ValueUp();
    void Spin1_ValueDown();
    void Spin2_ValueUp();
    void Spin2_ValueDown();
    void Spin3_ValueUp();
    void Spin3_ValueDown();
    void Spin4_ValueUp();
    void Spin4_ValueDown();
    void Spin5_ValueUp();
    void Spin5_ValueDown();
    void Spin6_ValueUp();
    void Spin6_ValueDown();

public:
    // Next goes on at once, without a check.
    void CmdButton2_Click() override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;
    bool paintsValues() const override;

private:
    // What a geometry spinner changes.
    enum class Value { WeldLength, Diameter, WeldWidth, WeldThick, Legs };
    void stepGeometry(Value which, bool up);
    // The thickness limit after a change: one leg, the skip spinner, the
    // warning and Next.
    void CheckGeometry();
    // SetGeometry with the geometry's values, one of them replaced.
    void setGeometry(float weldLength, float weldWidth, float thick, float diameter, int16_t angle, int16_t legs);
    float heatAffectedZone() const;
    void setUnitTables();
    Marnix06Context& marnix() const;
    WeldGeometry& geometry() const;

    int16_t m_stepIndex = 1;
    float m_scanIndex = 0;
    int16_t m_siDecimals = 0;
    float m_siMin = 0, m_siMax = 0;
    bool m_inches = false;
    // By step index: fine, medium, coarse.
    std::array<float, 3> m_weldSteps{};   // thickness and width
    std::array<float, 3> m_lengthSteps{};
    std::array<float, 3> m_diameterSteps{};
    std::array<float, 3> m_siSteps{};
};

} // namespace marnix06
