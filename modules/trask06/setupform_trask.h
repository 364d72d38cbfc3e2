#pragma once
// The nozzle scan set-up page: scan index, skips, the microphone base, weld
// thickness and width, colouring, root, "Scan Above Top of Weld", multi-echo
// and Normalize To Dac. No weld length, diameter or heat-affected zone. The
// base has limits of its own, and a base below 200 mm (8 in) lets the scan
// index go finer. Next goes on only when the skip distance holds two scan
// indexes and the sound time stays short enough; unloading writes every
// value back, on Next, Back and Exit alike.
#include <setupform.h>

#include <array>

namespace trask06 {

// The check before Next, in singles: the skip distance D (over the weld
// top when above, else to the probe's index point) must exceed 10 mm and
// hold two scan indexes, and the sound time along the skip path must stay
// below 3100. angle in degrees, xValue in millimetres, the lengths in the
// page's unit.
bool SkipReachesScan(float halfSkips, float weldThick, float weldWidth, float scanIndex, bool aboveWeld,
                     int16_t angle, float xValue, float inchFactor, float velocity);

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    float scanIndex() const { return m_scanIndex; }
    float halfSkips() const { return m_halfSkips; }
    float base() const { return m_base; }
    float weldThick() const { return m_weldThick; }
    float weldWidth() const { return m_weldWidth; }
    float scanIndexMinimum() const { return m_siMin; }
    const std::array<float, 3>& scanIndexSteps() const { return m_siSteps; }

    QString scanIndexText() const override;
    QString skipText() const override;
    QString weldWidthText() const override;
    QString weldThickText() const override;
    QString baseText() const;

    com::Ref<graven::_DISpin> ISpin2; // base
    forms::Label* Label4 = nullptr;   // the base's caption
    forms::PictureBox* pctBaseVal = nullptr;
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
    void CmdButton2_Click() override;

protected:
    void design() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

private:
    // The scan index's minimum and steps by the base; a scan index below a
    // minimum that rose is raised to it.
    void scanIndexByBase();
    // The scan index's decimals: finer while the base is small.
    int scanIndexDecimals() const;
    QString valueText(float value, int decimals) const;
    void stepValue(float& value, bool up, const std::array<float, 3>& steps, float lowest, float highest,
                   int decimals, forms::PictureBox& box);
    void stepBase(bool up);

    bool m_inches = false;
    int m_decimals = 0;
    float m_scanIndex = 0, m_halfSkips = 1, m_base = 0, m_weldThick = 0, m_weldWidth = 0;
    float m_siMin = 0, m_siMax = 0, m_weldMin = 0, m_weldMax = 0, m_baseMin = 0, m_baseMax = 0;
    // By setup step: coarse, medium, fine.
    std::array<float, 3> m_siSteps{}, m_weldSteps{}, m_baseSteps{};
};

} // namespace trask06
