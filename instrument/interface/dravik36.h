/*
 * Fixes the binary contract between the instrument library and its clients: class and interface
 * ids, member numbers and abstract interfaces, with no behaviour of its own beyond empty protected
 * destructors. A client holds an _Instrument, asks it for _PRProperty objects, and reads or
 * changes each setting through the object it got. News travels the other way as events on the
 * _PRNotify object that the client passes to setNotifyObject. Order matters throughout, because
 * compiled callers find a virtual method by its position and late-bound callers find a member by
 * its dispid. Existing ids, numbers and positions must therefore stay as they are.
 */
#pragma once
// The instrument library's public classes as a client sees them: ids, the
// interfaces of the adjustable parameter, the notification object and the
// DAC point list, and the dispids and events that go with them.
#include <com/unknown.h>
#include <com/picture.h>
#include <vb/array.h>
#include <vb/bool.h>
#include <vb/variant.h>

#include <QString>
#include <cstdint>

namespace dravik36 {

using namespace com::literals;

// The _guid suffix comes from com::literals, which the using directive above brings in. Being
// inline constexpr, each id is a single object for the whole program even though many source files
// include this header.
inline constexpr com::Guid LIBID_Dravik36 = "0e880434-5e21-4508-a506-eb6b6165d153"_guid;
// Class ids and the iid members further down are all of type com::Guid, so the compiler does not
// notice if one is passed where the other belongs.
inline constexpr com::Guid CLSID_Instrument = "b0be2a19-6ff8-4a20-a775-36c9f4b5cb7a"_guid;
inline constexpr com::Guid CLSID_PRProperty = "71fa1b92-22f2-4a05-b013-b6cc99526010"_guid;
inline constexpr com::Guid CLSID_PRNotify = "8eb390a8-62d8-496e-8dbb-73ca2e70a21e"_guid;
inline constexpr com::Guid CLSID_DACData = "2bca8d0c-bdbc-46d8-92d7-debbe7e40daa"_guid;

// Points to a string literal, which lives as long as the program. Compare the characters, not the
// pointer.
inline constexpr const char* kInstrumentProgId = "Dravik36.Instrument";
inline constexpr const char* kPRNotifyProgId = "Dravik36.PRNotify";

// One adjustable instrument setting. Value is the default member (dispid 0).
// Events (signals of the object): ValueChanged(), DisabledMessage().
class _PRProperty : public com::IUnknown {
public:
    // Names the interface, not the class; CLSID_PRProperty is a different value and cannot stand
    // in for it.
    static constexpr com::Guid iid = "783096c5-2218-46c7-bbf8-22ec70836147"_guid;
    // The numbers do not follow the order of the methods below. Value is declared after MinValue
    // but has dispid 0, which COM reserves for the default member, so a late-bound client can use
    // the object itself as its value. Reading and writing Value share that 0, and the kind of call
    // tells them apart.
    enum Dispid : int {
        DISPID_Value = 0, DISPID_ParamControl = 1, DISPID_CaptionLabel = 2, DISPID_SaveRegString = 3,
        DISPID_SetMenus = 4, DISPID_MaxValue = 5, DISPID_MinValue = 6, DISPID_ValueDisplay = 7,
    };

    // The parameter control whose ValueUp, ValueDown and StepChange step the value.
    virtual void setParamControl(com::Ref<com::IUnknown> control) = 0;
    // The label that shows the caption.
    virtual void setCaptionLabel(com::Ref<com::IUnknown> label) = 0;
    // RegKey: an open registry key; writes StringVal as a REG_SZ value.
    virtual void SaveRegString(int32_t RegKey, const QString& ValueName, const QString& StringVal) = 0;
    // The menu pages on which the parameter is shown (indexes 0 to the upper bound).
    virtual void SetMenus(vb::Array<int16_t>& MenusArray) = 0;
    // The limits can be read but not set here, so a client cannot widen the range through this
    // interface.
    virtual float MaxValue() const = 0;
    virtual float MinValue() const = 0;
    // For a list with item numbers, the number of the selected item.
    virtual float Value() const = 0;
    // Returns nothing, so a client that needs to know what the setting became has to read Value()
    // afterwards.
    virtual void setValue(float v) = 0;
    // The picture box that shows the value.
    virtual void setValueDisplay(com::Ref<com::IUnknown> picture) = 0;

protected:
    // Protected and not virtual: a client cannot delete the object through this interface and has
    // to give up its reference instead. Making it virtual would add entries to the virtual table
    // and so change the binary layout.
    ~_PRProperty() = default;
};

// The instrument's notification channel to its host; no members.
// Event: Notification(int16_t NotifyMessage), dispid 1: 100 back (large panel
// closed), 101 next (special button), 102 language changed, 1000 small window
// active for 3 s, 1001 zoom in, 1002 zoom out.
class _PRNotify : public com::IUnknown {
public:
    // Lets a caller ask an object for this interface, which matters more than usual here because
    // there are no methods to recognise it by.
    static constexpr com::Guid iid = "9e41e8a0-9c86-4370-a0ac-3514ec4158a9"_guid;
    // Belongs to the event, which is why no virtual method goes with it. Dispids count per
    // interface, so this 1 does not clash with DISPID_ParamControl or with DISPID_DacPoints in
    // _DACData.
    static constexpr int DISPID_Notification = 1;

protected:
    ~_PRNotify() = default;
};

// The points of a DAC (or DGS) curve; an index outside the points gives -1.
class _DACData : public com::IUnknown {
public:
    static constexpr com::Guid iid = "457c1f96-f858-4d67-a2bd-66e5ca18178a"_guid;
    // Starts at 1 and leaves 0 free, so this interface has no default member, unlike _PRProperty.
    enum Dispid : int { DISPID_DacPoints = 1, DISPID_DACTime = 2, DISPID_Gain = 3, DISPID_Y = 4 };

    // Use this count to bound a loop instead of reading until -1 turns up, because the return
    // types cannot mark an outside index apart from a stored value of -1.
    virtual int16_t DacPoints() const = 0;
    // No call returns a whole point; DACTime, Gain and Y must be asked with the same Index to
    // describe one.
    virtual float DACTime(int16_t Index) const = 0;
    virtual float Gain(int16_t Index) const = 0;
    // An integer, unlike the two float readings, so an outside index gives -1 here and -1.0 there.
    virtual int16_t Y(int16_t Index) const = 0;

protected:
    ~_DACData() = default;
};


// The instrument: the one class a module creates (CLSID_Instrument,
// kInstrumentProgId). Its 120 entries in their binding order; every member
// but AScanColorScheme, HotKeyManager, InstrumentName and Initialize's probe
// goes to the board driver, and without one fails with 91 (ShowHidePR does
// nothing, FindAllPeaks answers 0). Late-bound under the same names.
class _Instrument : public com::IUnknown {
public:
    // Stands for exactly this list of entries in this order. By the COM rule, a changed list needs
    // a new iid, so that old and new clients are not confused.
    static constexpr com::Guid iid = "c5a0d6f2-3b7e-4e51-9d0c-7a2f61e84b39"_guid;
    using ObjectRef = com::Ref<com::IUnknown>;
    using Param = com::Ref<_PRProperty>;

    // Entry 1 of the list; each number is a place in the virtual table after those of
    // com::IUnknown. Inserting a method shifts all later ones: with a new entry before PulseEnergy
    // (18), a client built earlier that calls entry 19 for GetLangString would land in PulseEnergy
    // instead.
    virtual void SetAppInfo(int16_t AppID, const QString& ResultsFolder) = 0;                  // 1
    virtual void CalibrateZero() = 0;                                                          // 2
    virtual void setAScanColorScheme(int16_t v) = 0;                                           // 3
    virtual void ShowHidePR(vb::Bool ShowState) = 0;                                           // 4
    // A result of 0 does not show that a driver exists, as it is also the answer without one.
    // FindAll and FindAllPoints fail in that case instead.
    virtual int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode,
                                 vb::Array<float>& ResAray) = 0;                               // 5
    // Returned as a variant, so the interface does not fix the type and a caller should check what
    // it holds.
    virtual vb::Variant FiringLevel() = 0;                                                     // 6
    virtual int16_t GetAveragedAScan(vb::Array<int16_t>& ValArray) = 0;                        // 7
    virtual int32_t GetMeasurement(int16_t MeasType, float& MeasResult) = 0;                   // 8
    virtual void setHotKeyManager(ObjectRef v) = 0;                                            // 9
    // 0 boards present, -32768 simulation instrument, -1 none. Omitted optionals: vb::Variant::missing().
    virtual int16_t Initialize(const QString& RegistryKey, const vb::Variant& DravikBaseAddress,
                               const vb::Variant& ADCBaseAddress,
                               const vb::Variant& SimulationInstrument) = 0;                   // 10
    virtual QString InstrumentName() = 0;                                                      // 11
    // All nine arguments are required; there is no marker for leaving a gate value out.
    virtual void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart,
                          float newAWitdh, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart,
                          float newBWitdh) = 0;                                                // 12
    virtual void ChangeDGS2DAC() = 0;                                                          // 13
    virtual vb::Bool DGSEnabled() = 0;                                                         // 14
    // One of three setters that take a changeable reference, with setDGSProbName (64) and
    // setSpecialPic (92). Changing it to pass by value would break clients already compiled
    // against it.
    virtual void setDGSEnabled(vb::Bool& v) = 0;                                               // 15
    // Needs an int16_t array, whereas FindAll and FindAllPeaks need float arrays. The array types
    // do not convert into each other, so a mix-up fails to compile.
    virtual int16_t FindAllPoints(vb::Array<int16_t>& MeasArray) = 0;                          // 16
    virtual void Fire(vb::Bool State) = 0;                                                     // 17
    // Hands out the parameter object, not a number: the reading comes from its Value() and a
    // change goes through its setValue(). That is why none of the entries returning Param has a
    // setter beside it.
    virtual Param PulseEnergy() = 0;                                                           // 18
    virtual QString GetLangString(int32_t IDNumber) = 0;                                       // 19
    virtual void setDGSAddGain(float v) = 0;                                                   // 20
    virtual float DGSAddGain() = 0;                                                            // 21
    virtual void setCaption(const QString& v) = 0;                                             // 22
    virtual int16_t TOFDDirection() = 0;                                                       // 23
    virtual vb::Bool TOFDDOn() = 0;                                                            // 24
    // The setters are in the reverse order of their getters: TOFDDirection 23, TOFDDOn 24, then
    // setTOFDDOn 25, setTOFDDirection 26. Sorting them into pairs would make older clients write
    // the direction into the on flag, and the flag into the direction.
    virtual void setTOFDDOn(vb::Bool v) = 0;                                                   // 25
    virtual void setTOFDDirection(int16_t v) = 0;                                              // 26
    virtual int32_t TOFDLineDC() = 0;                                                          // 27
    virtual QString Caption() = 0;                                                             // 28
    virtual vb::Bool DGSMode() = 0;                                                            // 29
    virtual QString DGSDiam() = 0;                                                             // 30
    virtual void setDGSMode(vb::Bool v) = 0;                                                   // 31
    virtual int16_t GetValues(vb::Array<int16_t>& ValArray) = 0;                               // 32
    virtual int16_t Averaging() = 0;                                                           // 33
    virtual void setAveraging(int16_t v) = 0;                                                  // 34
    virtual int16_t FindAll(vb::Array<float>& MeasArray) = 0;                                  // 35
    // An omitted picture box goes on as Nothing.
    virtual void InitializeFromRegistry(const vb::Variant& AScanPicture) = 0;                  // 36
    virtual vb::Bool IsFreezed() = 0;                                                          // 37
    virtual void setAScan(ObjectRef v) = 0;                                                    // 38
    virtual void setMeasureDisplay(ObjectRef v) = 0;                                           // 39
    virtual int16_t GateLogic(int16_t GateIndex) = 0;                                          // 40
    virtual vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) = 0;                            // 41
    virtual void GetPRParArray(vb::Array<float>& PRArray) = 0;                                 // 42
    virtual void setAScanPicture(ObjectRef v) = 0;                                             // 43
    virtual void setFreezeButton(ObjectRef v) = 0;                                             // 44
    virtual int32_t RangeMCS() = 0;                                                            // 45
    // GateNum picks the gate, so one call changes one gate, while SetGates (12) takes the values
    // of both A and B.
    virtual void SetGate(int16_t GateNum, float GateStart, float GateWidth) = 0;               // 46
    virtual vb::Bool ShowLangButton() = 0;                                                     // 47
    virtual void setShowLangButton(vb::Bool v) = 0;                                            // 48
    virtual void setSpecialButton(ObjectRef v) = 0;                                            // 49
    virtual void setDGSPrbCombobox(ObjectRef v) = 0;                                           // 50
    virtual void setDGSDiamCombobox(ObjectRef v) = 0;                                          // 51
    virtual void setMyFFTPanel(ObjectRef v) = 0;                                               // 52
    virtual void setMyMenu(ObjectRef v) = 0;                                                   // 53
    virtual vb::Bool Multilanguage() = 0;                                                      // 54
    // Stands before setMultilanguage although the getters come the other way round, at 54 and 57;
    // keep the order.
    virtual void setMultilanguageID(int32_t v) = 0;                                            // 55
    virtual void setMultilanguage(vb::Bool v) = 0;                                             // 56
    virtual int32_t MultilanguageID() = 0;                                                     // 57
    virtual void setEnabled(vb::Bool v) = 0;                                                   // 58
    virtual vb::Bool Enabled() = 0;                                                            // 59
    // The host listens to the same object that it passes in here, since _PRNotify has no methods
    // through which to ask for news.
    virtual void setNotifyObject(com::Ref<_PRNotify> v) = 0;                                   // 60
    virtual void PrintResults() = 0;                                                           // 61
    virtual int16_t MenuNo() = 0;                                                              // 62
    virtual QString DGSProbName() = 0;                                                         // 63
    virtual void setDGSProbName(QString& v) = 0;                                               // 64
    virtual void setMenuNo(int16_t v) = 0;                                                     // 65
    // Opens a run of 23 parameter entries numbered without gaps up to DisplayDelay at 88. For a
    // line with no number, count on from the last one: AStart is nine lines further, so it is
    // entry 75.
    virtual Param DacCurve() = 0;                                                              // 66
    // Shares its name with _DACData::DacPoints but gives a parameter object, not the int16_t
    // number of points.
    virtual Param DacPoints() = 0;
    virtual Param DacMode() = 0;
    virtual Param Angle() = 0;
    virtual Param MeasMode() = 0;
    virtual Param MeasValue() = 0;
    virtual Param AlarmSwitch() = 0;
    virtual Param AlarmLogic() = 0;
    virtual Param SetupGate() = 0;
    virtual Param AStart() = 0;
    virtual Param AThreshold() = 0;
    virtual Param AWidth() = 0;
    virtual Param ASwitch() = 0;
    virtual Param BStart() = 0;
    virtual Param BSwitch() = 0;
    virtual Param BThreshold() = 0;
    virtual Param BWidth() = 0;
    virtual Param ProbeDelay() = 0;
    virtual Param HighFFT() = 0;
    virtual Param LowFFT() = 0;
    virtual Param Reject() = 0;
    virtual Param Display() = 0;
    virtual Param DisplayDelay() = 0;                                                          // 88
    virtual void setSpecialCaption(const QString& v) = 0;                                      // 89
    virtual QString SpecialCaption() = 0;                                                      // 90
    virtual com::Ref<com::IPicture> SpecialPic() = 0;                                          // 91
    // Passes the caller's own reference to the picture, not a copy of it, so it needs a variable
    // to bind to.
    virtual void setSpecialPic(com::Ref<com::IPicture>& v) = 0;                                // 92
    // The second run of parameter entries goes from 93 to 101; Gain, five lines on, is 98.
    // MetricSystem at 102 then interrupts the run, so LPF follows at 103 and not directly after
    // Frequency.
    virtual Param USVelocity() = 0;                                                            // 93
    virtual Param Range() = 0;
    virtual Param TransferLoss() = 0;
    virtual Param MatAtten() = 0;
    virtual Param RefAtten() = 0;
    virtual Param Gain() = 0;
    virtual Param HPF() = 0;
    virtual Param BPF() = 0;
    virtual Param Frequency() = 0;                                                             // 101
    virtual QString MetricSystem() = 0;                                                        // 102
    virtual Param LPF() = 0;                                                                   // 103
    virtual Param PulserMode() = 0;
    virtual Param PRF() = 0;
    virtual Param Damping() = 0;
    virtual Param PulseWidth() = 0;                                                            // 107
    // FrmPosition: vb::Variant::missing() when omitted.
    virtual void ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) = 0;   // 108
    // Takes the same arguments as ShowSmallWindow, and the interface gives no default for
    // FrmPosition, so it has to be passed here too.
    virtual void ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) = 0;  // 109
    virtual void ShowLargeWindow() = 0;                                                        // 110
    virtual void HidePRWindow() = 0;                                                           // 111
    virtual void ParameterOpen() = 0;                                                          // 112
    virtual void ParameterSave() = 0;                                                          // 113
    virtual vb::Bool CreateDGSCurve(vb::Bool RefBlock) = 0;                                    // 114
    // Stands apart from the other parameter entries. Moving it up beside them would renumber
    // everything in between.
    virtual Param Tuning() = 0;                                                                // 115
    virtual QString RegKeyName() = 0;                                                          // 116
    virtual void setAScanTOFDMode(vb::Bool v) = 0;                                             // 117
    virtual vb::Bool AScanTOFDMode() = 0;                                                      // 118
    virtual vb::Bool AllowSmallZoom() = 0;                                                     // 119
    // The last entry; a new method can only go after it without moving others. Even then a newer
    // client must not call it on an older module, whose table ends here, so the addition needs an
    // iid of its own.
    virtual void setAllowSmallZoom(vb::Bool v) = 0;                                            // 120

protected:
    // Keeps clients from deleting the instrument through this pointer. A virtual destructor would
    // take up table space that the numbering 1 to 120 does not allow for.
    ~_Instrument() = default;
};

} // namespace dravik36
