// Skeleton: every member answers E_NOTIMPL until the driver is filled in.
#include "korin34.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "windows.h"

#include <forms/form.h>

namespace dravik36 {

Korin34::Korin34() = default;
Korin34::~Korin34() = default;
void Korin34::DigitalDeleter::operator()(Korin34Dig*) const {}

void Korin34::setAllowSmallZoom(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::AScanTOFDMode()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setAScanTOFDMode(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::CalibrateZero()
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray)
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::FiringLevel()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setFiringLevel(int16_t v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::SetAppInfo(int16_t AppID, const QString& ResultsFolder)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart, float newAWitdh,
                  vb::Bool newBSwitch, int16_t newBThreshold, float newBStart, float newBWitdh)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ShowHidePR(vb::Bool ShowState)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::UpdateCTParams()
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::Averaging()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setAveraging(int16_t v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ChangeDGS2DAC()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setCurvedObject(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::CurvedObject()
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::DGSEnabled()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDGSEnabled(vb::Bool& v)
{
    throw com::Error(com::E_NOTIMPL);
}

float Korin34::Diameter()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDiameter(float v)
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::FindAllPoints(vb::Array<int16_t>& MeasArray)
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::FiniteThickness()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setFiniteThickness(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::Fire(vb::Bool State)
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::GetAverageValues(vb::Array<int16_t>& ValArray)
{
    throw com::Error(com::E_NOTIMPL);
}

int32_t Korin34::GetMeasurement(int16_t MeasType, float& MeasResult)
{
    throw com::Error(com::E_NOTIMPL);
}

QString Korin34::GetLangString(int32_t IDNumber)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDGSAddGain(float& v)
{
    throw com::Error(com::E_NOTIMPL);
}

float Korin34::DGSAddGain()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setCaption(const QString& v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setThickness(float v)
{
    throw com::Error(com::E_NOTIMPL);
}

float Korin34::Thickness()
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::TOFDDirection()
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::TOFDDOn()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setTOFDDOn(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setTOFDDirection(int16_t v)
{
    throw com::Error(com::E_NOTIMPL);
}

int32_t Korin34::TOFDLineDC()
{
    throw com::Error(com::E_NOTIMPL);
}

QString Korin34::Caption()
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::DGSMode()
{
    throw com::Error(com::E_NOTIMPL);
}

QString Korin34::DGSDiam()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDGSMode(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::GetValues(vb::Array<int16_t>& ValArray)
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::FindAll(vb::Array<float>& MeasArray)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::InitializeFromRegistry(const vb::Variant& AScanPicture)
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::IsFreezed()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setAScan(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setMeasureDisplay(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

int16_t Korin34::GateLogic(int16_t GateIndex)
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::GetDacArray(vb::Array<int16_t>& DacArray)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::GetPRParArray(vb::Array<float>& PRArray)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setAScanPicture(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setFreezeButton(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

int32_t Korin34::RangeMCS()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::SetGate(int16_t GateNum, float GateStart, float GateWidth)
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::ShowLangButton()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setShowLangButton(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setSpecialButton(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDGSPrbCombobox(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDGSDiamCombobox(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setMyFFTPanel(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setMyMenu(ObjectRef v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setMultilanguageID(int32_t v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setEnabled(vb::Bool v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setNotifyObject(com::Ref<_PRNotify> v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::PrintResults()
{
    throw com::Error(com::E_NOTIMPL);
}

QString Korin34::DGSProbName()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setDGSProbName(QString& v)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::setMenuNo(int16_t v)
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::DacCurve()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::DacPoints()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::DacMode()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Angle()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::MeasMode()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::MeasValue()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::AlarmSwitch()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::AlarmLogic()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::SetupGate()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::AStart()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::AThreshold()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::AWidth()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::ASwitch()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::BStart()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::BSwitch()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::BThreshold()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::BWidth()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::ProbeDelay()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::HighFFT()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::LowFFT()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Reject()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Display()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::DisplayDelay()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::USVelocity()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Range()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::TransferLoss()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::MatAtten()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::RefAtten()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Gain()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::HPF()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::BPF()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Frequency()
{
    throw com::Error(com::E_NOTIMPL);
}

QString Korin34::MetricSystem()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::LPF()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::PulserMode()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::PRF()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Damping()
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::PulseWidth()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ShowLargeWindow()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::HidePRWindow()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ParameterOpen()
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::ParameterSave()
{
    throw com::Error(com::E_NOTIMPL);
}

vb::Bool Korin34::CreateDGSCurve(vb::Bool RefBlock)
{
    throw com::Error(com::E_NOTIMPL);
}

void Korin34::Initialize(const vb::Variant& RegistryKey, const vb::Variant& DravikBaseAddress,
                    const vb::Variant& ADCBaseAddress)
{
    throw com::Error(com::E_NOTIMPL);
}

Dravik::Param Korin34::Tuning()
{
    throw com::Error(com::E_NOTIMPL);
}
void Korin34::m_myDigital_ChangeOccured() {}
void Korin34::m_myDigital_FFTChange(vb::Bool) {}
void Korin34::m_myDigital_SetMyGain() {}
void Korin34::m_myDigital_ChangeDGSState(int16_t) {}
void Korin34::m_myPulser_ChangeOccured() {}
void Korin34::m_myResiver_ChangeOccured() {}
void Korin34::m_mymenu_MenuChanged() {}
void Korin34::m_fftPanel_StartMeasure() {}
void Korin34::PRForm_UnloadRequest() {}
void Korin34::SmallPRForm_DeactivateMe() {}
void Korin34::SmallPRForm_ZoomIn() {}
void Korin34::SmallPRForm_ZoomOut() {}
void Korin34::Freeze() {}
void Korin34::Unfreeze() {}
void Korin34::FreezePeak() {}
void Korin34::FrzButton_Click() {}
void Korin34::DGSButton_Click() {}
void Korin34::m_SpecialButton_Click() {}

} // namespace dravik36
