#pragma once
// The digitizer side of the instrument: every adjustable setting of the
// A-scan display, the two gates, the alarms, the measured value and the
// DAC/TCG/DGS curves, each a PRProperty. Changes go to the A-scan control
// bound through AScan at once; the board driver hears of them through the
// four events.
//
// The DGS curve work and the registry and settings-file stores are built
// beside this class (DigitizerDGS, DigitizerStore); the board driver installs
// them. Until one is installed its members answer False/0 or do nothing.
#include "prproperty.h"

#include <controls/ascan/interface/pirel35.h>
#include <lang/library.h>
#include <registry/registry.h>
#include <vb/array.h>
#include <vb/bool.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace forms {
class ComboBox;
class CommandButton;
class PictureBox;
} // namespace forms

namespace dravik36 {

class Korin34Dig;
using DACPoint = pirel35::DACPoint;
using FFTMark = pirel35::FFTMark;

// The large panel's Δ and dB/mm buttons, library-wide; null while no panel is loaded.
struct PanelButtons {
    QPointer<forms::CommandButton> DeltaButton;
    QPointer<forms::CommandButton> DBMMButton;
};
PanelButtons& panelButtons();

// The DGS curve: probe files, curves 1 and 2, the working curve and the
// reactions of the three DGS parameters and the two DGS lists.
class DigitizerDGS {
public:
    virtual ~DigitizerDGS() = default;
    // ValueChanged of TransferLoss, MaterialAtten, ReferenseAtten.
    virtual void TransLossChanged() = 0;
    virtual void MatAttenChanged() = 0;
    virtual void RefAttenChanged() = 0;
    // Click of the probe list and of the diameter list.
    virtual void ProbeListClick() = 0;
    virtual void DiameterListClick() = 0;
    virtual void ChangeProbeName() = 0;
    virtual void ChangeProbeDiam() = 0;
    virtual void Create_Blue_Curve() = 0;
    virtual vb::Bool CreateDGSCurve(vb::Bool refBlock) = 0;
    // Sets Korin34Dig::m_dgsActive and switches the control's curve mode.
    virtual void setDGSActive(vb::Bool v) = 0;
    virtual void ConvertDGSToDAC() = 0;
    virtual float DGSTransferLoss() const = 0;
    virtual float DGSMatAtten() const = 0;
    virtual float DGSRefAtten() const = 0;
};

// The digitizer's registry values (sub-key Digital) and its settings-file block.
class DigitizerStore {
public:
    virtual ~DigitizerStore() = default;
    virtual void SaveToRegistry(reg::HKEY instrumentKey) = 0;
    virtual void LoadFromRegistry(reg::HKEY instrumentKey, vb::Bool withPicture) = 0;
    // Position: 1-based, advanced past the block.
    virtual void SaveToFile(int16_t fileNumber, int32_t& position) = 0;
    virtual void LoadFromFile(int16_t fileNumber, int32_t& position) = 0;
};

class Korin34Dig : public QObject {
    Q_OBJECT
public:
    Korin34Dig();
    ~Korin34Dig() override;

    // Installed by the board driver after construction.
    void setDGS(std::unique_ptr<DigitizerDGS> dgs);
    DigitizerDGS* DGS() const { return m_dgs.get(); }
    void setStore(std::unique_ptr<DigitizerStore> store);
    DigitizerStore* Store() const { return m_store.get(); }

    // The parameters (null before the first build).
    PRProperty* AlarmLogic() const { return m_alarmLogic.get(); }
    PRProperty* AlarmSwitch() const { return m_alarmSwitch.get(); }
    PRProperty* Angle() const { return m_angle.get(); }
    PRProperty* AStart() const { return m_aStart.get(); }
    PRProperty* ASwitch() const { return m_aSwitch.get(); }
    PRProperty* AThreshold() const { return m_aThreshold.get(); }
    PRProperty* AWidth() const { return m_aWidth.get(); }
    PRProperty* BStart() const { return m_bStart.get(); }
    PRProperty* BSwitch() const { return m_bSwitch.get(); }
    PRProperty* BThreshold() const { return m_bThreshold.get(); }
    PRProperty* BWidth() const { return m_bWidth.get(); }
    PRProperty* DacCurve() const { return m_dacCurve.get(); }
    PRProperty* DacMode() const { return m_dacMode.get(); }
    PRProperty* DacPoints() const { return m_dacPoints.get(); }
    PRProperty* Display() const { return m_display.get(); }
    PRProperty* DisplayDelay() const { return m_dispDelay.get(); }
    PRProperty* HighFFT() const { return m_highFFT.get(); }
    PRProperty* LowFFT() const { return m_lowFFT.get(); }
    PRProperty* MeasMode() const { return m_measMode.get(); }
    PRProperty* MeasValue() const { return m_measValue.get(); }
    PRProperty* ProbeDelay() const { return m_probeDelay.get(); }
    PRProperty* Reject() const { return m_reject.get(); }
    PRProperty* SetupGate() const { return m_setupGate.get(); }
    PRProperty* USVelocity() const { return m_usVelocity.get(); }
    PRProperty* Range() const { return m_range.get(); }
    PRProperty* TransferLoss() const { return m_transLoss.get(); }
    PRProperty* MaterialAtten() const { return m_matAtten.get(); }
    PRProperty* ReferenseAtten() const { return m_refAtten.get(); }

    // Exactly 10 characters, padded with blanks or cut.
    QString DGSProbName() const { return dgsProbeName; }
    void setDGSProbName(const QString& name);
    float DGSAddGain() const { return dgsAddGain; }
    void setDGSAddGain(float g) { dgsAddGain = g; }
    QString DGSDiam() const { return dgsDiameter; }

    int16_t BaseAddress() const { return baseAddress_; }
    // Stores the base and builds the whole parameter set anew.
    void setBaseAddress(int16_t base);
    // Captions and lists again in that language (0: the built-in English texts).
    void setLangHandle(lang::Handle h);
    lang::Handle LangHandle() const { return m_langHandle; }

    // The A-scan control; null releases it. Binding gives it the TOFD mode and starts it.
    com::Ref<_DPirel35> AScan() const { return m_ascan; }
    void setAScan(com::Ref<_DPirel35> control);
    vb::Bool AScanTOFDMode() const { return aScanTOFDMode_; }
    void setAScanTOFDMode(vb::Bool v);
    // Writes scale, display, gates, FFT window, probe and curvature into the bound control.
    void ApplyAScanSettings();
    int16_t MenuNo() const { return menuNo_; }
    void setMenuNo(int16_t page);
    vb::Bool Enabled() const { return m_paramsEnabled; }
    void setEnabled(vb::Bool v);
    PRProperty* GainProperty() const { return m_receiverGain.get(); }
    void setGainProperty(PRProperty* gain);
    void setDGSPrbCombobox(forms::ComboBox* box);
    forms::ComboBox* DGSPrbCombobox() const;
    void setDGSDiamCombobox(forms::ComboBox* box);
    forms::ComboBox* DGSDiamCombobox() const;
    void setAScanPicture(forms::PictureBox* picture);

    // Gates, freeze and read-outs. Gate 0 is A, any other B (GateLogic: 0 or 1).
    void SetGate(int16_t GateNum, float GateStart, float GateWidth);
    void SetGates(int16_t Flags, vb::Bool ASwitch, int16_t AThreshold, float AStart, float AWidth,
                  vb::Bool BSwitch, int16_t BThreshold, float BStart, float BWidth);
    int16_t GateLogic(int16_t GateIndex) const;
    vb::Bool IsFreezed() const { return m_frozen; }
    void Freeze();
    void Unfreeze();
    void StartFreezePeak();
    void SetGainChange(float Gain);
    // ResArray receives 8 (time, amplitude) pairs from index 0; 0 when it holds fewer than 16.
    int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t MeasMode, vb::Array<float>& ResArray);
    // Points is resized to what the control delivers; the count or 0.
    int16_t GetAScanPoints(vb::Array<int16_t>& Points);
    // FFTValues receives 1024 values from index 0 (0 when it holds fewer); Signal is resized.
    int16_t GetFFTSpectrum(vb::Array<int16_t>& FFTValues, vb::Array<int16_t>& Signal);
    // Marks: indices 0 to 2.
    void GetFFTMarks(vb::Array<FFTMark>& Marks);
    // The stored name of the measured value, with its "_" markers.
    QString MeasValueName() const;
    void setMeasureDisplay(forms::PictureBox* picture);

    // DAC curve read-outs. DacArray receives 400 levels from index 0 (False when it holds fewer).
    vb::Bool GetDacArray(vb::Array<int16_t>& DacArray);
    // The DAC (or DGS) points into Points from index 0; the count or 0.
    int16_t GetDACPoints(vb::Array<DACPoint>& Points);

    // DGS and the stores, through what the board driver installed.
    void ChangeProbeName();
    void ChangeProbeDiam();
    void Create_Blue_Curve();
    vb::Bool CreateDGSCurve(vb::Bool RefBlock);
    vb::Bool DGSActive() const { return m_dgsActive; }
    void setDGSActive(vb::Bool v);
    void ConvertDGSToDAC();
    float DGSTransferLoss() const;
    float DGSMatAtten() const;
    float DGSRefAtten() const;
    void SaveToRegistry(reg::HKEY instrumentKey);
    void LoadFromRegistry(reg::HKEY instrumentKey, vb::Bool withPicture);
    void SaveToFile(int16_t fileNumber, int32_t& position);
    void LoadFromFile(int16_t fileNumber, int32_t& position);

    // Curved object (read and written by the board driver).
    vb::Bool m_curvedObject = vb::False;
    float m_diameter = 0;
    vb::Bool m_finiteThickness = vb::False;
    float m_thickness = 0;

    // Library-internal state that the DGS curve and the stores read and write.
    std::array<int16_t, 2> m_alarmSwitchPerGate{};
    std::array<int16_t, 2> m_alarmLogicPerGate{};
    int16_t m_savedCurve = 1;
    int16_t OldCurve = 0;
    vb::Bool m_skipCurveChange = vb::False;
    vb::Bool m_settingDgsMode = vb::False;
    vb::Bool m_dgsActive = vb::False;
    vb::Bool m_frozen = vb::False;
    int16_t m_pointCount = 0;
    std::array<FFTMark, 3> m_fftMarks{};
    std::array<DACPoint, 40> m_dacPointArray{};
    std::array<DACPoint, 40> m_dgsPointArray{};
    int16_t dgsPoints = 0;
    QString dgsProbeName;
    QString dgsDiameter;
    float dgsAddGain = 0;
    // The settings kept when the DGS set-up opens without an active DGS curve.
    int16_t OldDacMode = 0;
    int16_t OldDacPoints = 0;
    float OldRange = 0;
    float OldDispDelay = 0;
    float OldProbDelay = 0;
    float OldAngle = 0;
    float OldUSVel = 0;
    float OldGain = 0;

signals:
    void ChangeOccured();
    void SetMyGain();
    void FFTChange(vb::Bool toFFT);
    void ChangeDGSState(int16_t mode);

private slots:
    void m_usVelocity_ValueChanged();
    void m_range_ValueChanged();
    void m_dispDelay_ValueChanged();
    void m_probeDelay_ValueChanged();
    void m_reject_ValueChanged();
    void m_display_ValueChanged();
    void m_highFFT_ValueChanged();
    void m_lowFFT_ValueChanged();
    void m_aStart_ValueChanged();
    void m_aWidth_ValueChanged();
    void m_aThreshold_ValueChanged();
    void m_aSwitch_ValueChanged();
    void m_bStart_ValueChanged();
    void m_bWidth_ValueChanged();
    void m_bThreshold_ValueChanged();
    void m_bSwitch_ValueChanged();
    void m_setupGate_ValueChanged();
    void m_alarmSwitch_ValueChanged();
    void m_alarmLogic_ValueChanged();
    void m_measValue_ValueChanged();
    void m_measMode_ValueChanged();
    void m_angle_ValueChanged();
    void m_dacMode_ValueChanged();
    void m_dacPoints_ValueChanged();
    void m_dacCurve_ValueChanged();
    void m_transLoss_ValueChanged();
    void m_matAtten_ValueChanged();
    void m_refAtten_ValueChanged();
    void m_usVelocity_DisabledMessage();
    void m_dispDelay_DisabledMessage();
    void m_probeDelay_DisabledMessage();
    void m_angle_DisabledMessage();
    void m_display_DisabledMessage();
    void m_dacMode_DisabledMessage();
    void m_dacPoints_DisabledMessage();
    void m_DGSPrbNamCmbBx_Click();
    void m_DGSDiamCmbBx_Click();
    void m_ascan_DBMMChange(int16_t PointCount, pirel35::events::DACPointBuffer& DACPointStruct);
    void m_ascan_DBMMCancelled(float& Gain);

private:
    void releaseAll();
    void SetCaptions();
    void DrawMeasValueName(int v);
    void thresholdChanged(PRProperty& threshold, bool gateA);
    void switchChanged(PRProperty& gateSwitch, bool gateA);

    std::unique_ptr<DigitizerDGS> m_dgs;
    std::unique_ptr<DigitizerStore> m_store;
    com::Ref<_DPirel35> m_ascan;
    QObject* m_ascanEvents = nullptr;
    com::Ref<PRProperty> m_usVelocity, m_range, m_dispDelay, m_probeDelay, m_reject, m_display;
    com::Ref<PRProperty> m_highFFT, m_lowFFT;
    com::Ref<PRProperty> m_aStart, m_aWidth, m_aThreshold, m_aSwitch;
    com::Ref<PRProperty> m_bStart, m_bWidth, m_bThreshold, m_bSwitch;
    com::Ref<PRProperty> m_setupGate, m_alarmSwitch, m_alarmLogic, m_measValue, m_measMode, m_angle;
    com::Ref<PRProperty> m_dacMode, m_dacPoints, m_dacCurve;
    com::Ref<PRProperty> m_transLoss, m_matAtten, m_refAtten;
    com::Ref<PRProperty> m_receiverGain;
    QPointer<forms::ComboBox> m_DGSPrbNamCmbBx;
    QPointer<forms::ComboBox> m_DGSDiamCmbBx;
    QPointer<forms::PictureBox> m_measureDisplay;

    int16_t baseAddress_ = 0;
    int16_t m_savedReject = 0;
    int16_t m_displaySkipFrom = -1;
    vb::Bool m_settingGates = vb::False;
    lang::Handle m_langHandle = 0;
    std::array<QString, 20> m_measValueNames;
    int16_t menuNo_ = 0;
    vb::Bool m_paramsEnabled = vb::True;
    vb::Bool aScanTOFDMode_ = vb::False;
    vb::Bool m_curveReverting = vb::False;
    vb::Bool m_pointsReverting = vb::False;
    vb::Bool m_dbmmBusy = vb::False;
};

} // namespace dravik36
