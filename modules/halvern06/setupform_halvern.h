#pragma once
// The transverse-scan set-up page: scan index, respect angle, weld length,
// thickness and width and the skip with their spinners, the colouring and
// Normalize To Dac. From the weld, the probe angle and the respect angle it
// computes how far apart the microphones of the position system must be
// (Basis, at least 300 mm) and warns above 800 mm. The weld length is bound
// by MaxInspLen. Next checks the skip as the template's page does; unloading
// writes every value back, whatever way the page is left.
#include <setupform.h>

namespace halvern06 {

struct Halvern06Context;

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The microphones' distance the geometry asks for, in millimetres.
    double RequiredBasis() const;
    // Above 800 mm: the warning, and the distance is not taken.
    void CheckBasis();
    // The distance into Basis (display units), at least 300 mm or 12 in.
    void DistBetwMicr();
    // The respect angle's box.
    void ShowResAngle();

    float respectAngle() const { return m_respectAngle; }
    float respectAngleRad() const { return m_respectAngleRad; }
    bool basisFailed() const { return m_basisFailed; }
    // The text of the respect angle's box.
    QString respectAngleText() const;

    forms::Label* Label9 = nullptr;
    forms::PictureBox* Picture2 = nullptr;
    com::Ref<graven::_DISpin> ISpin7;
    com::Ref<brantle06::_TTPic> TTPic2;

public slots:
    void ISpin7_ValueUp();
    void ISpin7_ValueDown();
    void ISpin3WL_ValueUp() override;
    void ISpin3WL_ValueDown() override;
    void ISpin4_ValueUp() override;
    void ISpin4_ValueDown() override;
    void ISpin5_ValueUp() override;
    void ISpin5_ValueDown() override;
    void ISpin6_ValueUp() override;
    void ISpin6_ValueDown() override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

private:
    Halvern06Context& halvern() const;
    bool inches() const;
    // A change of the weld or the angles: the check, then the distance.
    void BasisChanged();
    void stepWeldLength(bool up);
    void stepWeldThick(bool up);
    void setRespectAngle(float ra);

    float m_respectAngle = 0;
    float m_respectAngleRad = 0;
    bool m_basisFailed = false;
};

} // namespace halvern06
