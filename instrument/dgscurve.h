#pragma once
// The digitizer's DGS curve: the probe and diameter lists of the set-up
// wizard, the back-wall curve (1) and reflector curve (2), the working curve
// (0) from the reference echo, switching DGS on and off, and turning it into
// a DAC curve. Installed into Korin34Dig by the board driver.
#include "dgs.h"
#include "korin34dig.h"

#include <memory>

namespace dravik36 {

class DGSCurve : public DigitizerDGS {
public:
    explicit DGSCurve(Korin34Dig& digitizer);

    void TransLossChanged() override;
    void MatAttenChanged() override;
    void RefAttenChanged() override;
    void ProbeListClick() override;
    void DiameterListClick() override;
    void ChangeProbeName() override;
    void ChangeProbeDiam() override;
    void Create_Blue_Curve() override;
    vb::Bool CreateDGSCurve(vb::Bool RefBlock) override;
    void setDGSActive(vb::Bool v) override;
    void ConvertDGSToDAC() override;
    float DGSTransferLoss() const override { return dgsTransferLoss; }
    float DGSMatAtten() const override { return dgsMatAtten; }
    float DGSRefAtten() const override { return dgsRefAtten; }

    // The DGS message box: a parameter was not set up correctly.
    void ShowDGSError();

    // The probe's values and the DGS state that the stores keep.
    DGSProbeData probe;
    float m_dgsRange = 0;
    float dgsRefAtten = 0, dgsMatAtten = 0, dgsTransferLoss = 0;
    int16_t dgsLastEquDia = 0;
    float dgsGain = 0;
    std::array<float, kDGSReflectors> m_dgsDiameters{};
    DGSScaled m_dgsScaled;
    float m_dgsBackWallMax = 0, m_dgsReflectorMax = 0;

private:
    bool loadProbe();
    void Create_Reflector_Curve();
    void refuse();
    int16_t pointCount() const;

    Korin34Dig& d_;
    std::optional<DGSTable> m_table;
};

// The DGS part of a digitizer, for the board driver to install.
std::unique_ptr<DigitizerDGS> makeDigitizerDGS(Korin34Dig& digitizer);
// The installed DGS part, or null.
DGSCurve* dgsOf(const Korin34Dig& digitizer);

} // namespace dravik36
