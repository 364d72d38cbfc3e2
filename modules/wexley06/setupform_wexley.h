#pragma once
// The corrosion module's set-up page: scan index, microphone base, region
// width and curvature diameter with their spinners and step size, the
// instrument's gate A start and width as the region's depth and thickness,
// and the colouring of the map. The stored values are brought into the
// unit's ranges when the page is attached; Next goes on without a check;
// unloading writes every value back, whatever way the page is left.
#include <setupform.h>

#include <array>

namespace forms {
class Label;
class PictureBox;
} // namespace forms

namespace wexley06 {

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float scanIndex() const { return m_scanIndex; }
    float base() const { return m_base; }
    float regionWidth() const { return m_regionWidth; }
    float diameter() const { return m_diameter; }
    int16_t decimals() const { return m_decimals; }

    // The texts of the value pictures.
    QString scanIndexText() const override;
    QString baseText() const;
    QString regionWidthText() const;
    QString diameterText() const override;
    // Gate A's start (1 decimal, no unit) and width (2 decimals and the unit).
    QString skipText() const override;
    QString weldThickText() const override;

    com::Ref<brantle06::_TTPic> TTPic2;
    com::Ref<brantle06::_TTPic> TTPic3;
    com::Ref<graven::_DISpin> ISpin7; // curvature diameter
    forms::Label* Label4 = nullptr;
    forms::Label* Label9 = nullptr;
    forms::PictureBox* pctBaseVal = nullptr;
    forms::PictureBox* Picture3 = nullptr;

public slots:
    void ISpin1_ValueUp() override;
    void ISpin1_ValueDown() override;
    void ISpin2_ValueUp() override;
    void ISpin2_ValueDown() override;
    void ISpin6_ValueUp() override;
    void ISpin6_ValueDown() override;
    void ISpin7_ValueUp();
    void ISpin7_ValueDown();

public:
    // Next goes on at once: the spinners keep the values within their limits.
    void CmdButton2_Click() override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;
    QStringList builtInColorings() const override;
    bool paintsValues() const override { return m_inspector != nullptr; }

private:
    struct Limits {
        float low, high;
        std::array<float, 3> steps; // coarse, medium, fine
    };
    void setUnitTables(bool inches);
    // A value stepped within its spinner's limits and rounded to the page's
    // decimals, its picture repainted and focused.
    void step(float& value, const Limits& limits, bool up, forms::PictureBox& picture);
    float round(float value) const;
    QString valueText(float value) const;
    QString unit() const;
    float gateValue(bool width) const;

    float m_scanIndex = 0, m_base = 0, m_regionWidth = 0, m_diameter = 0;
    Limits m_scanIndexLimits{}, m_baseLimits{}, m_regionWidthLimits{};
    std::array<float, 3> m_diameterSteps{};
    int16_t m_decimals = 0;
    bool m_inches = false;
};

} // namespace wexley06
