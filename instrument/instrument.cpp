/*
 * Stands between the library's callers and the board driver: it checks whether the board answers
 * on its ports, creates the driver and passes calls on to it. Initialize has to succeed before the
 * forwarded calls work; until then driverOrRaise raises error 91, whereas ShowHidePR and
 * FindAllPeaks manage without a driver. When the board does not answer, Initialize either runs the
 * same driver as a simulation or returns -1 and leaves no driver. The colour scheme and the
 * hot-key manager go into the shared context() and need no driver. The FORWARD macro writes out
 * the members that have no behaviour of their own.
 */
#include "instrument.h"

#include "context.h"
#include "korin34.h"
#include "prmodule.h"

#include <com/dispatch.h>
#include <pondry/pondry.h>
#include <ports/bus.h>

namespace dravik36 {

namespace {

// Serves as the reported name, as the text that permits simulation and as the last part of the
// registry key. A change would therefore also lead the driver to a different key.
const QString kBoardName = QStringLiteral("Korin3-5");

// base + offset in signed 16-bit arithmetic: overflow (6) when it leaves the range.
uint16_t portOf(int16_t base, int offset)
{
    const int port = int(base) + offset;
    // With base 32760 and offset 11 the sum is 32771, above 32767, so error 6 is raised. Ports in
    // the upper half arrive as negative bases: -100 + 11 = -89, which becomes port 65447. The
    // lower limit needs no test, as the offsets used are positive.
    if (port > INT16_MAX)
        throw com::Error(6);
    return uint16_t(int16_t(port));
}

} // namespace

Instrument::Instrument()
{
    // The parameter and notification objects cross late binding as themselves.
    static const bool declared = [] {
        // Runs once, when the first Instrument is constructed; the static variable keeps later
        // ones from declaring the interfaces again.
        com::declareInterface<_PRProperty>();
        com::declareInterface<_PRNotify>();
        return true;
    }();
    (void)declared;
    pondry::AllowDGSSave();
    LoadLanguageLibrary();
    ReadUnitSystem();
}

Instrument::~Instrument()
{
    // The driver takes its texts from the language library, so it is released while that library
    // is still loaded.
    m_driver.reset();
    LibraryContext& c = context();
    if (c.LanguageLibrary != 0) {
        lang::FreeLibrary(c.LanguageLibrary);
        // The handle lives in the shared context. Zero marks it as freed, so that a later
        // destructor does not free it a second time.
        c.LanguageLibrary = 0;
    }
}

int16_t Instrument::ProbeBoards(int16_t dravikBase, int16_t adcBase)
{
    // Both addresses are worked out before the first port is read, so an overflow in either one is
    // raised without touching the hardware.
    const uint16_t identification = portOf(dravikBase, 11);
    const uint16_t digitizer = portOf(adcBase, 3);
    // The identification port has to match exactly; if it does not, the digitizer port is not read
    // at all.
    if (ports::Inport(identification) != 175)
        return -1;
    // The mask drops the low three bits, so any value from 0xA8 to 0xAF is accepted: 0xAB passes,
    // 0xB0 does not.
    return (ports::Inport(digitizer) & 0xF8) == 0xA8 ? 0 : -1;
}

int16_t Instrument::Initialize(const QString& RegistryKey, const vb::Variant& DravikBaseAddress,
                               const vb::Variant& ADCBaseAddress, const vb::Variant& SimulationInstrument) try {
    QString key = RegistryKey;
    if (!key.endsWith(QLatin1Char('\\')))
        key += QLatin1Char('\\');
    // An earlier driver is let go before the ports are probed and a new one is made. If the new
    // attempt fails, the forwarded calls raise error 91 and do not go to the old driver.
    m_driver.reset();
    // A missing argument is replaced before CInt sees it. The resolved addresses are kept in the
    // members and used both for the probe and for the driver.
    dravikBase_ = vb::IsMissing(DravikBaseAddress) ? kDefaultDravikBase : vb::CInt(DravikBaseAddress);
    adcBase_ = vb::IsMissing(ADCBaseAddress) ? kDefaultADCBase : vb::CInt(ADCBaseAddress);
    // Leaving the argument out permits simulation. A caller who wants -1 when the board is absent
    // has to pass something other than the board name.
    const vb::Variant simulation = vb::IsMissing(SimulationInstrument) ? vb::Variant(kBoardName) : SimulationInstrument;

    int16_t result;
    // The result tells the three outcomes apart: 0 for a board that answered, -32768 for
    // simulation and -1 for neither.
    if (ProbeBoards(dravikBase_, adcBase_) == 0) {
        instrumentName_ = kBoardName;
        result = 0;
    } else if (simulation.isString() && vb::CStr(simulation) == kBoardName) {
        // The same driver on the same ports: it writes its settings like the real one.
        instrumentName_ = kBoardName + QStringLiteral(" (Simulation)");
        // Negative like the -1 below, but a driver does exist in this case; a caller that tests
        // only for values under zero would take simulation for a failure.
        result = -32768;
    } else {
        // The driver was already released above, so clearing the name leaves nothing of an earlier
        // successful call.
        instrumentName_.clear();
        return -1;
    }
    // Uses the bare board name, not instrumentName_, so the simulation and the real board share
    // one registry key.
    key += kBoardName;
    m_driver = com::make<Korin34>();
    // The driver gets all three arguments filled in and never has to deal with a missing one here.
    m_driver->Initialize(vb::Variant(key), vb::Variant(dravikBase_), vb::Variant(adcBase_));
    return result;
} COM_CATCH

Dravik& Instrument::driverOrRaise() const
{
    // Error 91 is Visual Basic's number for an object variable that is not set, which is what a
    // caller without a successful Initialize expects to see.
    if (!m_driver)
        throw com::Error(91);
    return *m_driver;
}

int16_t Instrument::writeOnlyInt16() const
{
    // Error 394 is Visual Basic's number for reading a write-only property. The result type only
    // lets this stand where an int16_t is wanted; the function never returns.
    throw com::Error(394);
}

Instrument::ObjectRef Instrument::writeOnlyObject() const
{
    // The same refusal for properties that hold an object.
    throw com::Error(394);
}

com::Ref<_PRNotify> Instrument::writeOnlyNotify() const
{
    // A helper of its own, because the notification object has a typed reference.
    throw com::Error(394);
}

// Members with behaviour of their own

void Instrument::setAScanColorScheme(int16_t v)
{
    // Goes to the shared context, so it can be set before Initialize and applies to every
    // Instrument in the library.
    context().AScanColorScheme = v;
}

void Instrument::setHotKeyManager(ObjectRef v)
{
    // Shared in the same way. The context holds a reference, so the manager stays alive until it
    // is replaced or the context lets it go.
    context().HotKeyManager = std::move(v);
}

void Instrument::ShowHidePR(vb::Bool ShowState) try {
    // Without a driver there is no window to show or hide, so the call does nothing and raises no
    // error.
    if (m_driver)
        m_driver->ShowHidePR(ShowState);
} COM_CATCH

int16_t Instrument::FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode,
                                 vb::Array<float>& ResAray) try {
    // Without a driver the answer is 0 and ResAray stays as the caller passed it.
    return m_driver ? m_driver->FindAllPeaks(GateIndex, NormToDac, TOFMeasMode, ResAray) : int16_t(0);
} COM_CATCH

vb::Variant Instrument::FiringLevel() try {
    // The driver's 16-bit number is wrapped because this member returns a Variant. Without a
    // driver the call raises error 91 and gives no empty value.
    return vb::Variant(driverOrRaise().FiringLevel());
} COM_CATCH

int16_t Instrument::GetAveragedAScan(vb::Array<int16_t>& ValArray) try {
    // Reaches the driver as GetAverageValues; the different name is why the macro below is not
    // used for it.
    return driverOrRaise().GetAverageValues(ValArray);
} COM_CATCH

void Instrument::InitializeFromRegistry(const vb::Variant& AScanPicture) try {
    // A missing picture box becomes a null object, so the driver sees either that or what the
    // caller passed, never the missing marker.
    driverOrRaise().InitializeFromRegistry(vb::IsMissing(AScanPicture) ? vb::Variant(nullptr) : AScanPicture);
} COM_CATCH

// Forwarded unchanged

#define FORWARD(signature, call)                                                                                   \
    signature try {                                                                                                \
        return driverOrRaise().call;                                                                               \
    } COM_CATCH

FORWARD(void Instrument::SetAppInfo(int16_t AppID, const QString& ResultsFolder), SetAppInfo(AppID, ResultsFolder))
FORWARD(void Instrument::CalibrateZero(), CalibrateZero())
FORWARD(int32_t Instrument::GetMeasurement(int16_t MeasType, float& MeasResult), GetMeasurement(MeasType, MeasResult))
FORWARD(void Instrument::SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart,
                                  float newAWitdh, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart,
                                  float newBWitdh),
        SetGates(Flags, newASwitch, newAThreshold, newAStart, newAWitdh, newBSwitch, newBThreshold, newBStart,
                 newBWitdh))
FORWARD(void Instrument::ChangeDGS2DAC(), ChangeDGS2DAC())
FORWARD(vb::Bool Instrument::DGSEnabled(), DGSEnabled())
FORWARD(void Instrument::setDGSEnabled(vb::Bool& v), setDGSEnabled(v))
FORWARD(int16_t Instrument::FindAllPoints(vb::Array<int16_t>& MeasArray), FindAllPoints(MeasArray))
FORWARD(void Instrument::Fire(vb::Bool State), Fire(State))
FORWARD(com::Ref<_PRProperty> Instrument::PulseEnergy(), PulseEnergy())
FORWARD(QString Instrument::GetLangString(int32_t IDNumber), GetLangString(IDNumber))
FORWARD(void Instrument::setDGSAddGain(float v), setDGSAddGain(v))
FORWARD(float Instrument::DGSAddGain(), DGSAddGain())
FORWARD(void Instrument::setCaption(const QString& v), setCaption(v))
FORWARD(int16_t Instrument::TOFDDirection(), TOFDDirection())
FORWARD(vb::Bool Instrument::TOFDDOn(), TOFDDOn())
FORWARD(void Instrument::setTOFDDOn(vb::Bool v), setTOFDDOn(v))
FORWARD(void Instrument::setTOFDDirection(int16_t v), setTOFDDirection(v))
FORWARD(int32_t Instrument::TOFDLineDC(), TOFDLineDC())
FORWARD(QString Instrument::Caption(), Caption())
FORWARD(vb::Bool Instrument::DGSMode(), DGSMode())
FORWARD(QString Instrument::DGSDiam(), DGSDiam())
FORWARD(void Instrument::setDGSMode(vb::Bool v), setDGSMode(v))
FORWARD(int16_t Instrument::GetValues(vb::Array<int16_t>& ValArray), GetValues(ValArray))
FORWARD(int16_t Instrument::Averaging(), Averaging())
FORWARD(void Instrument::setAveraging(int16_t v), setAveraging(v))
FORWARD(int16_t Instrument::FindAll(vb::Array<float>& MeasArray), FindAll(MeasArray))
FORWARD(vb::Bool Instrument::IsFreezed(), IsFreezed())
FORWARD(void Instrument::setAScan(ObjectRef v), setAScan(std::move(v)))
FORWARD(void Instrument::setMeasureDisplay(ObjectRef v), setMeasureDisplay(std::move(v)))
FORWARD(int16_t Instrument::GateLogic(int16_t GateIndex), GateLogic(GateIndex))
FORWARD(vb::Bool Instrument::GetDacArray(vb::Array<int16_t>& DacArray), GetDacArray(DacArray))
FORWARD(void Instrument::GetPRParArray(vb::Array<float>& PRArray), GetPRParArray(PRArray))
FORWARD(void Instrument::setAScanPicture(ObjectRef v), setAScanPicture(std::move(v)))
FORWARD(void Instrument::setFreezeButton(ObjectRef v), setFreezeButton(std::move(v)))
FORWARD(int32_t Instrument::RangeMCS(), RangeMCS())
FORWARD(void Instrument::SetGate(int16_t GateNum, float GateStart, float GateWidth), SetGate(GateNum, GateStart, GateWidth))
FORWARD(vb::Bool Instrument::ShowLangButton(), ShowLangButton())
FORWARD(void Instrument::setShowLangButton(vb::Bool v), setShowLangButton(v))
FORWARD(void Instrument::setSpecialButton(ObjectRef v), setSpecialButton(std::move(v)))
FORWARD(void Instrument::setDGSPrbCombobox(ObjectRef v), setDGSPrbCombobox(std::move(v)))
FORWARD(void Instrument::setDGSDiamCombobox(ObjectRef v), setDGSDiamCombobox(std::move(v)))
FORWARD(void Instrument::setMyFFTPanel(ObjectRef v), setMyFFTPanel(std::move(v)))
FORWARD(void Instrument::setMyMenu(ObjectRef v), setMyMenu(std::move(v)))
FORWARD(vb::Bool Instrument::Multilanguage(), Multilanguage())
FORWARD(void Instrument::setMultilanguageID(int32_t v), setMultilanguageID(v))
FORWARD(void Instrument::setMultilanguage(vb::Bool v), setMultilanguage(v))
FORWARD(int32_t Instrument::MultilanguageID(), MultilanguageID())
FORWARD(void Instrument::setEnabled(vb::Bool v), setEnabled(v))
FORWARD(vb::Bool Instrument::Enabled(), Enabled())
FORWARD(void Instrument::setNotifyObject(com::Ref<_PRNotify> v), setNotifyObject(std::move(v)))
FORWARD(void Instrument::PrintResults(), PrintResults())
FORWARD(int16_t Instrument::MenuNo(), MenuNo())
FORWARD(QString Instrument::DGSProbName(), DGSProbName())
FORWARD(void Instrument::setDGSProbName(QString& v), setDGSProbName(v))
FORWARD(void Instrument::setMenuNo(int16_t v), setMenuNo(v))
FORWARD(Instrument::Param Instrument::DacCurve(), DacCurve())
FORWARD(Instrument::Param Instrument::DacPoints(), DacPoints())
FORWARD(Instrument::Param Instrument::DacMode(), DacMode())
FORWARD(Instrument::Param Instrument::Angle(), Angle())
FORWARD(Instrument::Param Instrument::MeasMode(), MeasMode())
FORWARD(Instrument::Param Instrument::MeasValue(), MeasValue())
FORWARD(Instrument::Param Instrument::AlarmSwitch(), AlarmSwitch())
FORWARD(Instrument::Param Instrument::AlarmLogic(), AlarmLogic())
FORWARD(Instrument::Param Instrument::SetupGate(), SetupGate())
FORWARD(Instrument::Param Instrument::AStart(), AStart())
FORWARD(Instrument::Param Instrument::AThreshold(), AThreshold())
FORWARD(Instrument::Param Instrument::AWidth(), AWidth())
FORWARD(Instrument::Param Instrument::ASwitch(), ASwitch())
FORWARD(Instrument::Param Instrument::BStart(), BStart())
FORWARD(Instrument::Param Instrument::BSwitch(), BSwitch())
FORWARD(Instrument::Param Instrument::BThreshold(), BThreshold())
FORWARD(Instrument::Param Instrument::BWidth(), BWidth())
FORWARD(Instrument::Param Instrument::ProbeDelay(), ProbeDelay())
FORWARD(Instrument::Param Instrument::HighFFT(), HighFFT())
FORWARD(Instrument::Param Instrument::LowFFT(), LowFFT())
FORWARD(Instrument::Param Instrument::Reject(), Reject())
FORWARD(Instrument::Param Instrument::Display(), Display())
FORWARD(Instrument::Param Instrument::DisplayDelay(), DisplayDelay())
FORWARD(void Instrument::setSpecialCaption(const QString& v), setSpecialCaption(v))
FORWARD(QString Instrument::SpecialCaption(), SpecialCaption())
FORWARD(com::Ref<com::IPicture> Instrument::SpecialPic(), SpecialPic())
FORWARD(void Instrument::setSpecialPic(com::Ref<com::IPicture>& v), setSpecialPic(v))
FORWARD(Instrument::Param Instrument::USVelocity(), USVelocity())
FORWARD(Instrument::Param Instrument::Range(), Range())
FORWARD(Instrument::Param Instrument::TransferLoss(), TransferLoss())
FORWARD(Instrument::Param Instrument::MatAtten(), MatAtten())
FORWARD(Instrument::Param Instrument::RefAtten(), RefAtten())
FORWARD(Instrument::Param Instrument::Gain(), Gain())
FORWARD(Instrument::Param Instrument::HPF(), HPF())
FORWARD(Instrument::Param Instrument::BPF(), BPF())
FORWARD(Instrument::Param Instrument::Frequency(), Frequency())
FORWARD(QString Instrument::MetricSystem(), MetricSystem())
FORWARD(Instrument::Param Instrument::LPF(), LPF())
FORWARD(Instrument::Param Instrument::PulserMode(), PulserMode())
FORWARD(Instrument::Param Instrument::PRF(), PRF())
FORWARD(Instrument::Param Instrument::Damping(), Damping())
FORWARD(Instrument::Param Instrument::PulseWidth(), PulseWidth())
FORWARD(void Instrument::ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition),
        ShowSmallWindow(FrmLeft, FrmTop, FrmPosition))
FORWARD(void Instrument::ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition),
        ShowMediumWindow(FrmLeft, FrmTop, FrmPosition))
FORWARD(void Instrument::ShowLargeWindow(), ShowLargeWindow())
FORWARD(void Instrument::HidePRWindow(), HidePRWindow())
FORWARD(void Instrument::ParameterOpen(), ParameterOpen())
FORWARD(void Instrument::ParameterSave(), ParameterSave())
FORWARD(vb::Bool Instrument::CreateDGSCurve(vb::Bool RefBlock), CreateDGSCurve(RefBlock))
FORWARD(Instrument::Param Instrument::Tuning(), Tuning())
FORWARD(QString Instrument::RegKeyName(), RegKeyName())
FORWARD(void Instrument::setAScanTOFDMode(vb::Bool v), setAScanTOFDMode(v))
FORWARD(vb::Bool Instrument::AScanTOFDMode(), AScanTOFDMode())
FORWARD(vb::Bool Instrument::AllowSmallZoom(), AllowSmallZoom())
FORWARD(void Instrument::setAllowSmallZoom(vb::Bool v), setAllowSmallZoom(v))

#undef FORWARD

} // namespace dravik36

#include "moc_instrument.cpp"
