/*
 * Offers one set of instrument members in two ways: through the virtual table of _Instrument for
 * compiled callers, and through Qt's meta-object, as properties and invokable methods, for callers
 * that look members up by name. Both ways end in the same C++ methods, and those that need the
 * hardware pass the call on to the Dravik object held in m_driver. Such calls therefore depend on
 * that reference being filled; while it is empty, driver() gives null. The board base addresses
 * and the instrument name are kept in this object, so the name can be answered without the driver.
 */
#pragma once
// The instrument library's one creatable class: it probes the boards, makes
// the board driver and forwards every other member to it through Dravik.
#include "dravik.h"

#include <QObject>

namespace dravik36 {

// QObject has to stand first among the bases, because Qt's meta-object compiler requires it. The
// property types are spelled with their full dravik36:: and com:: names because Qt records a
// property's type as text and looks it up by that text. Each READ and WRITE name must fit the type
// given beside it, as the generated code calls these methods directly. QObject also rules out
// copying, so an instrument can only be shared by pointer or reference.
class Instrument : public QObject, public com::Object<_Instrument> {
    Q_OBJECT
    Q_PROPERTY(int16_t AScanColorScheme READ writeOnlyInt16 WRITE setAScanColorScheme)
    Q_PROPERTY(vb::Variant FiringLevel READ FiringLevel)
    Q_PROPERTY(QString InstrumentName READ InstrumentName)
    Q_PROPERTY(vb::Bool DGSEnabled READ DGSEnabled WRITE setDGSEnabledValue)
    Q_PROPERTY(float DGSAddGain READ DGSAddGain WRITE setDGSAddGain)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int16_t TOFDDirection READ TOFDDirection WRITE setTOFDDirection)
    Q_PROPERTY(vb::Bool TOFDDOn READ TOFDDOn WRITE setTOFDDOn)
    Q_PROPERTY(int32_t TOFDLineDC READ TOFDLineDC)
    Q_PROPERTY(vb::Bool DGSMode READ DGSMode WRITE setDGSMode)
    Q_PROPERTY(QString DGSDiam READ DGSDiam)
    Q_PROPERTY(int16_t Averaging READ Averaging WRITE setAveraging)
    Q_PROPERTY(vb::Bool IsFreezed READ IsFreezed)
    Q_PROPERTY(int32_t RangeMCS READ RangeMCS)
    Q_PROPERTY(vb::Bool ShowLangButton READ ShowLangButton WRITE setShowLangButton)
    Q_PROPERTY(vb::Bool Multilanguage READ Multilanguage WRITE setMultilanguage)
    Q_PROPERTY(int32_t MultilanguageID READ MultilanguageID WRITE setMultilanguageID)
    Q_PROPERTY(vb::Bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int16_t MenuNo READ MenuNo WRITE setMenuNo)
    Q_PROPERTY(QString DGSProbName READ DGSProbName WRITE setDGSProbNameValue)
    Q_PROPERTY(QString SpecialCaption READ SpecialCaption WRITE setSpecialCaption)
    Q_PROPERTY(QString MetricSystem READ MetricSystem)
    Q_PROPERTY(QString RegKeyName READ RegKeyName)
    Q_PROPERTY(vb::Bool AScanTOFDMode READ AScanTOFDMode WRITE setAScanTOFDMode)
    Q_PROPERTY(vb::Bool AllowSmallZoom READ AllowSmallZoom WRITE setAllowSmallZoom)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> PulseEnergy READ PulseEnergy)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> DacCurve READ DacCurve)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> DacPoints READ DacPoints)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> DacMode READ DacMode)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Angle READ Angle)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> MeasMode READ MeasMode)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> MeasValue READ MeasValue)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> AlarmSwitch READ AlarmSwitch)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> AlarmLogic READ AlarmLogic)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> SetupGate READ SetupGate)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> AStart READ AStart)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> AThreshold READ AThreshold)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> AWidth READ AWidth)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> ASwitch READ ASwitch)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> BStart READ BStart)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> BSwitch READ BSwitch)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> BThreshold READ BThreshold)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> BWidth READ BWidth)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> ProbeDelay READ ProbeDelay)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> HighFFT READ HighFFT)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> LowFFT READ LowFFT)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Reject READ Reject)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Display READ Display)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> DisplayDelay READ DisplayDelay)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> USVelocity READ USVelocity)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Range READ Range)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> TransferLoss READ TransferLoss)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> MatAtten READ MatAtten)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> RefAtten READ RefAtten)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Gain READ Gain)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> HPF READ HPF)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> BPF READ BPF)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Frequency READ Frequency)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> LPF READ LPF)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> PulserMode READ PulserMode)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> PRF READ PRF)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Damping READ Damping)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> PulseWidth READ PulseWidth)
    Q_PROPERTY(com::Ref<dravik36::_PRProperty> Tuning READ Tuning)
    Q_PROPERTY(com::Ref<com::IUnknown> AScan READ writeOnlyObject WRITE setAScan)
    Q_PROPERTY(com::Ref<com::IUnknown> HotKeyManager READ writeOnlyObject WRITE setHotKeyManager)
    Q_PROPERTY(com::Ref<dravik36::_PRNotify> NotifyObject READ writeOnlyNotify WRITE setNotifyObject)

public:
    Instrument();
    // Overrides the virtual destructor of QObject. The destructor of _Instrument is protected, so
    // an interface pointer cannot be deleted directly.
    ~Instrument() override;

    // _Instrument
    Q_INVOKABLE void SetAppInfo(int16_t AppID, const QString& ResultsFolder) override;
    // The order of declarations from here on has no effect on binary callers, since the table
    // positions are set by _Instrument. Keep override on each of them: a signature that drifts
    // from the interface then fails to compile instead of quietly becoming a new virtual.
    Q_INVOKABLE void CalibrateZero() override;
    // Not invokable: callers by name reach it as the write side of the AScanColorScheme property.
    void setAScanColorScheme(int16_t v) override;
    Q_INVOKABLE void ShowHidePR(vb::Bool ShowState) override;
    // ResAray is a changeable reference, through which results can reach the caller. By name this
    // works only as a direct call in the caller's thread, because Qt cannot queue an argument
    // passed by non-const reference. The same holds for the other invokable methods here that take
    // such an argument.
    Q_INVOKABLE int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray) override;
    vb::Variant FiringLevel() override;
    Q_INVOKABLE int16_t GetAveragedAScan(vb::Array<int16_t>& ValArray) override;
    // Has two outputs: the float comes back through MeasResult, while the int32_t return is a
    // separate answer.
    Q_INVOKABLE int32_t GetMeasurement(int16_t MeasType, float& MeasResult) override;
    void setHotKeyManager(ObjectRef v) override;
    // The defaults exist only on this class, because C++ takes default arguments from the static
    // type of the call. Through an Instrument, Initialize(key) is enough; through an _Instrument
    // pointer all four arguments must be written out. Omission works from the right only, so
    // giving SimulationInstrument alone means passing vb::Variant::missing() for both addresses.
    Q_INVOKABLE int16_t Initialize(const QString& RegistryKey,
                                   const vb::Variant& DravikBaseAddress = vb::Variant::missing(),
                                   const vb::Variant& ADCBaseAddress = vb::Variant::missing(),
                                   const vb::Variant& SimulationInstrument = vb::Variant::missing()) override;
    // Answers from the stored copy and does not touch m_driver, so it works with no driver
    // present.
    QString InstrumentName() override { return instrumentName_; }
    // The A values come first, then the B values, each group as switch, threshold, start, width.
    // The groups have the same types, so swapping them compiles unnoticed. So does swapping a
    // threshold with a start: 10.5 passed as newAThreshold is cut to 10 on conversion to int16_t.
    Q_INVOKABLE void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart,
                              float newAWitdh, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart,
                              float newBWitdh) override;
    Q_INVOKABLE void ChangeDGS2DAC() override;
    vb::Bool DGSEnabled() override;
    // Takes a changeable reference, so callers need a variable of their own, and the setter is
    // able to write back into it.
    void setDGSEnabled(vb::Bool& v) override;
    Q_INVOKABLE int16_t FindAllPoints(vb::Array<int16_t>& MeasArray) override;
    Q_INVOKABLE void Fire(vb::Bool State) override;
    com::Ref<_PRProperty> PulseEnergy() override;
    Q_INVOKABLE QString GetLangString(int32_t IDNumber) override;
    void setDGSAddGain(float v) override;
    float DGSAddGain() override;
    void setCaption(const QString& v) override;
    int16_t TOFDDirection() override;
    vb::Bool TOFDDOn() override;
    void setTOFDDOn(vb::Bool v) override;
    void setTOFDDirection(int16_t v) override;
    int32_t TOFDLineDC() override;
    QString Caption() override;
    vb::Bool DGSMode() override;
    QString DGSDiam() override;
    void setDGSMode(vb::Bool v) override;
    Q_INVOKABLE int16_t GetValues(vb::Array<int16_t>& ValArray) override;
    int16_t Averaging() override;
    void setAveraging(int16_t v) override;
    Q_INVOKABLE int16_t FindAll(vb::Array<float>& MeasArray) override;
    Q_INVOKABLE void InitializeFromRegistry(const vb::Variant& AScanPicture = vb::Variant::missing()) override;
    vb::Bool IsFreezed() override;
    void setAScan(ObjectRef v) override;
    void setMeasureDisplay(ObjectRef v) override;
    Q_INVOKABLE int16_t GateLogic(int16_t GateIndex) override;
    Q_INVOKABLE vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) override;
    Q_INVOKABLE void GetPRParArray(vb::Array<float>& PRArray) override;
    void setAScanPicture(ObjectRef v) override;
    void setFreezeButton(ObjectRef v) override;
    int32_t RangeMCS() override;
    // Carries only start and width; switch and threshold can be given through SetGates.
    Q_INVOKABLE void SetGate(int16_t GateNum, float GateStart, float GateWidth) override;
    vb::Bool ShowLangButton() override;
    void setShowLangButton(vb::Bool v) override;
    void setSpecialButton(ObjectRef v) override;
    void setDGSPrbCombobox(ObjectRef v) override;
    void setDGSDiamCombobox(ObjectRef v) override;
    void setMyFFTPanel(ObjectRef v) override;
    void setMyMenu(ObjectRef v) override;
    vb::Bool Multilanguage() override;
    void setMultilanguageID(int32_t v) override;
    void setMultilanguage(vb::Bool v) override;
    int32_t MultilanguageID() override;
    void setEnabled(vb::Bool v) override;
    vb::Bool Enabled() override;
    void setNotifyObject(com::Ref<_PRNotify> v) override;
    Q_INVOKABLE void PrintResults() override;
    int16_t MenuNo() override;
    QString DGSProbName() override;
    void setDGSProbName(QString& v) override;
    void setMenuNo(int16_t v) override;
    // The properties for these accessors have no WRITE side. To change a setting by name, read the
    // property first and then set the value on the object it returns.
    Param DacCurve() override;
    Param DacPoints() override;
    Param DacMode() override;
    Param Angle() override;
    Param MeasMode() override;
    Param MeasValue() override;
    Param AlarmSwitch() override;
    Param AlarmLogic() override;
    Param SetupGate() override;
    Param AStart() override;
    Param AThreshold() override;
    Param AWidth() override;
    Param ASwitch() override;
    Param BStart() override;
    Param BSwitch() override;
    Param BThreshold() override;
    Param BWidth() override;
    Param ProbeDelay() override;
    Param HighFFT() override;
    Param LowFFT() override;
    Param Reject() override;
    Param Display() override;
    Param DisplayDelay() override;
    void setSpecialCaption(const QString& v) override;
    QString SpecialCaption() override;
    com::Ref<com::IPicture> SpecialPic() override;
    // The reference itself is passed changeable, so the call could replace the caller's own
    // reference as well as read it.
    void setSpecialPic(com::Ref<com::IPicture>& v) override;
    Param USVelocity() override;
    Param Range() override;
    Param TransferLoss() override;
    Param MatAtten() override;
    Param RefAtten() override;
    Param Gain() override;
    Param HPF() override;
    Param BPF() override;
    Param Frequency() override;
    QString MetricSystem() override;
    Param LPF() override;
    Param PulserMode() override;
    Param PRF() override;
    Param Damping() override;
    Param PulseWidth() override;
    // FrmPosition defaults to the missing marker and not to an ordinary value, so an omitted
    // position can be told apart from one that was given.
    Q_INVOKABLE void ShowSmallWindow(float FrmLeft, float FrmTop,
                                     const vb::Variant& FrmPosition = vb::Variant::missing()) override;
    Q_INVOKABLE void ShowMediumWindow(float FrmLeft, float FrmTop,
                                      const vb::Variant& FrmPosition = vb::Variant::missing()) override;
    Q_INVOKABLE void ShowLargeWindow() override;
    Q_INVOKABLE void HidePRWindow() override;
    Q_INVOKABLE void ParameterOpen() override;
    Q_INVOKABLE void ParameterSave() override;
    Q_INVOKABLE vb::Bool CreateDGSCurve(vb::Bool RefBlock) override;
    Param Tuning() override;
    QString RegKeyName() override;
    void setAScanTOFDMode(vb::Bool v) override;
    vb::Bool AScanTOFDMode() override;
    vb::Bool AllowSmallZoom() override;
    void setAllowSmallZoom(vb::Bool v) override;

    // The board driver, for the library's own tests.
    Dravik* driver() const { return m_driver.get(); }

    // An I/O port base in decimal; 800 is 0x320.
    static constexpr int16_t kDefaultDravikBase = 800;
    // 576 is 0x240. Bases are int16_t, so a port above 32767 would appear as a negative number
    // here.
    static constexpr int16_t kDefaultADCBase = 576;

private:
    // 0 when both boards answer, else -1. Reads at most two ports.
    static int16_t ProbeBoards(int16_t dravikBase, int16_t adcBase);
    // Returns a reference, so forwarding methods need no null test of their own. It is const yet
    // gives a changeable Dravik, because a const com::Ref does not make the object it points to
    // const. The caller gets no ownership.
    Dravik& driverOrRaise() const;
    // A Q_PROPERTY needs a READ accessor even when the interface has only a setter; this one fills
    // that place for AScanColorScheme. Being private does not hinder Qt, as the generated code
    // runs inside a static member of this class.
    int16_t writeOnlyInt16() const;
    // Shared by AScan and HotKeyManager, which have the same property type.
    ObjectRef writeOnlyObject() const;
    // Separate from writeOnlyObject because the return type has to match the property's com::Ref
    // to _PRNotify.
    com::Ref<_PRNotify> writeOnlyNotify() const;
    // Gives the reference-taking setter a local copy to work on. Anything setDGSEnabled writes
    // back stays in v and does not reach whoever wrote the property.
    void setDGSEnabledValue(vb::Bool v) { setDGSEnabled(v); }
    // Works the same way for the probe name: a change made to the string by setDGSProbName is lost
    // when this returns.
    void setDGSProbNameValue(QString v) { setDGSProbName(v); }

    // Keeps the driver alive for as long as the instrument holds it. Pointers obtained from
    // driver() add no reference and must not outlive this one.
    com::Ref<Dravik> m_driver;
    // Starts at the default, so the base is defined before any caller supplies an address.
    int16_t dravikBase_ = kDefaultDravikBase;
    int16_t adcBase_ = kDefaultADCBase;
    // Has no initial text, so InstrumentName() gives a null QString until a name is stored.
    QString instrumentName_;
};

} // namespace dravik36
