#pragma once
// The TOFD set-up page: the six values that shape the on-line map (averaging,
// thickness, region length and width, the two bases), the scan direction and
// the map's colouring. The page works on copies, limited and rounded as they
// come in, and writes them back whichever way it is left; Next checks nothing.
#include <wizardpage.h>

#include <array>

namespace brantle06 {
class _TTPic;
}
namespace forms {
class ComboBox;
class Label;
class PictureBox;
} // namespace forms

namespace pesko06 {

class SetupForm : public tmpl::StepPage {
    Q_OBJECT

public:
    // The six values, in the order of the table below.
    enum Value { Avg, Tck, RegionLength, RegionWidth, Base1, Base2 };
    struct Limits {
        float entryMin, entryMax; // the stored value is brought within these
        float min, max;           // the spinner's
        std::array<float, 3> steps; // coarse, medium, fine
    };
    // The limits of a value in millimetres or inches.
    static const Limits& limitsOf(Value v, bool inches);

    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float value(Value v) const { return m_values[size_t(v)]; }
    int16_t direction() const { return m_direction; }
    // A value stepped up or down by the current step, within the spinner's
    // limits, rounded to the page's decimals; its box repainted and focused.
    void Step(Value v, bool up);
    // The text a value box shows.
    QString valueText(Value v) const;

    forms::ComboBox* Combo1 = nullptr;

public slots:
    void CmdDirection_Click();
    void CmdButton2_Click(); // Next
    void CmdButton3_Click(); // Back
    void CmdButton4_Click(); // Exit

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return {}; }
    QStringList enterTargets() const override;

private:
    void FillColoringList();
    void showDirection();

    std::array<float, 6> m_values{};
    int m_decimals = 0;
    bool m_inches = false;
    int16_t m_direction = 1;
    std::array<forms::PictureBox*, 6> m_boxes{};
    com::Ref<brantle06::_TTPic> Picture10, Picture12;
};

} // namespace pesko06
