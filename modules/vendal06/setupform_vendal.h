#pragma once
// The combined C-scan set-up page: the inspection method (pulse echo or
// attenuation), the scan index, base, region width and curvature diameter
// stepped by spinners, the region depth and thickness read from gate A, and
// the colouring of the wizard's on-line colour scale, whose panel the page
// shows and whose rulers it sets for the method. Leaving commits everything
// (never refused).
#include <wizardpage.h>

#include <controls/input/lornet/interface/lornet.h>

#include <array>

namespace forms {
class ComboBox;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class Timer;
} // namespace forms

namespace vendal06 {

// The range and steps (coarse, medium, fine) of one stepped value.
struct SpinRange {
    float lowest = 0, highest = 0;
    std::array<float, 3> steps{};
};

// The spinners' ranges of one unit system: scan index, base, region width and
// the curvature diameter (whose lowest is the least of its floor).
struct SetupLimits {
    SpinRange scanIndex, base, regionWidth, diameter;
};

class SetupForm : public tmpl::StepPage {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The working values, in the page's unit.
    float scanIndex() const { return m_scanIndex; }
    float base() const { return m_base; }
    float regionWidth() const { return m_regionWidth; }
    float diameter() const { return m_diameter; }
    const QString& coloringName() const { return m_coloringName; }

    com::Ref<com::IUnknown> TTPic1, TTPic2, TTPic3;
    forms::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
                 *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    forms::PictureBox *pctSIVal = nullptr, *pctWWVal = nullptr, *pctBaseVal = nullptr, *Picture3 = nullptr,
                      *pctSkipVal = nullptr, *pctWTVal = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::Frame* Frame1 = nullptr;
    forms::OptionButton *optPulse = nullptr, *optAtten = nullptr;
    forms::Timer* Timer2 = nullptr;

public slots:
    virtual void optPulse_Click();
    virtual void optAtten_Click();
    virtual void Combo1_Click();
    void ISpin1_ValueUp();
    void ISpin1_ValueDown();
    void ISpin2_ValueUp();
    void ISpin2_ValueDown();
    void ISpin6_ValueUp();
    void ISpin6_ValueDown();
    void ISpin7_ValueUp();
    void ISpin7_ValueDown();
    void CmdButton2_Click();
    void CmdButton3_Click();
    void CmdButton4_Click();
    void Timer2_Timer();

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QString focusFallback() const override { return {}; }
    QStringList enterTargets() const override;

    // Override points of the sibling flat module, this module's behaviour by default.
    // The curvature column (caption, value, spinner) is shown.
    virtual bool hasCurvature() const { return true; }
    // The region read-outs from gate A: depth 1 decimal without unit,
    // thickness 2 decimals, a blank and the unit.
    virtual QString regionDepthText(float start) const;
    virtual QString regionThickText(float width) const;
    // Coloring at the commit: "Pseudo" only when it is empty.
    virtual void WriteColoring();
    // The colour scale kept under its name in the registry at the commit (the
    // flat module keeps none).
    virtual void SaveColorScale(lornet::_DLornet& scale);
    // The spinners' ranges and steps of the unit.
    virtual SetupLimits limits(bool inches) const;
    // The stored values brought within the unit's limits at the attach (each
    // change written into its parameter).
    virtual void BringWithinLimits(bool inches);
    // The colour modes of the pulse-echo list's four entries.
    virtual std::array<int32_t, 4> pulseEchoColorModes() const;

    // Layout, list, rulers and the colouring chosen again, for the method selected.
    void SetUpMethod();
    void ArrangeForMethod();
    void FillColoringList();
    void SetupColorScale();
    // The working value's text: rounded to the decimals, a blank, the unit.
    QString valueText(float value) const;
    bool attenuation() const;
    lornet::_DLornet* colourScale() const;

private:
    void stepValue(float& value, const SpinRange& range, bool up, forms::PictureBox& box);
    QString unit() const;

    SetupLimits m_limits;
    float m_scanIndex = 0, m_base = 0, m_regionWidth = 0, m_diameter = 0;
    int16_t m_decimals = 0;
    bool m_attached = false;
    QString m_coloringName;
    double m_twoColumns = 0, m_threeColumns = 0;
};

} // namespace vendal06
