#pragma once
// The combined flat set-up page: the family's page without the curvature
// column; the region read-outs with the unit, the colouring committed at
// every leave, the pulse-echo list in this module's colour modes.
#include <setupform_vendal.h>

namespace ostrum06 {

class SetupForm : public vendal06::SetupForm {
    Q_OBJECT

public:
    using vendal06::SetupForm::SetupForm;

protected:
    bool hasCurvature() const override { return false; }
    QString regionDepthText(float start) const override;
    QString regionThickText(float width) const override;
    void WriteColoring() override;
    void BringWithinLimits(bool inches) override;
    std::array<int32_t, 4> pulseEchoColorModes() const override;
    void SaveColorScale(lornet::_DLornet&) override {}
    QStringList focusOrder() const override;

private:
    // Gate A's start or width: 1 decimal in millimetres, 3 in inches, and the unit.
    QString gateText(float value) const;
};

} // namespace ostrum06
