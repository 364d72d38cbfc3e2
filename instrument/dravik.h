/*
 * Declares the abstract COM interface through which Instrument works with a board driver.
 * Instrument creates the driver, calls Initialize on it and then passes its own calls on. Settings
 * come in two forms: plain values, read and set by members of this interface, and parameters
 * handed out as _PRProperty references, whose values are read and changed on the object itself.
 * Larger results are returned through arrays that the caller passes by reference. The numbers at
 * the line ends count the binding order, so the place of a member is part of the contract.
 */
#pragma once
// The private interface between Instrument and the board driver. The
// library's own windows and dialogs hold the driver through it too. Members
// in their binding order; arguments and results as in _Instrument, objects
// as references of any kind (the driver takes what it needs of them).
#include "interface/dravik36.h"

#include <com/picture.h>
#include <vb/bool.h>
#include <vb/variant.h>

namespace dravik36 {

// Holders keep the driver by counted reference, as with any COM object, and see nothing of the
// class that implements it.
class Dravik : public com::IUnknown {
public:
    // By the rules of COM an id stands for one fixed list of members. Adding, removing or
    // reordering members, or changing a signature, calls for a new id.
    static constexpr com::Guid iid = "1f0f4a3e-6c2d-4b9a-9a57-2e6d3c4b8f11"_guid;
    using ObjectRef = com::Ref<com::IUnknown>;
    using Param = com::Ref<_PRProperty>;

    // The order within a pair varies: here the setter comes first, at AScanTOFDMode the getter
    // does. Sorting the pairs would shift the binding order.
    virtual void setAllowSmallZoom(vb::Bool v) = 0;                                   // 1
    virtual vb::Bool AllowSmallZoom() = 0;                                            // 2
    virtual vb::Bool AScanTOFDMode() = 0;                                             // 3
    virtual void setAScanTOFDMode(vb::Bool v) = 0;                                    // 4
    virtual void CalibrateZero() = 0;                                                 // 5
    virtual int16_t ExtAppID() = 0;                                                   // 6
    // The peaks come back in ResAray. Instrument answers 0 by itself while it has no driver, so an
    // implementation is not reached in that state.
    virtual int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode,
                                 vb::Array<float>& ResAray) = 0;                      // 7
    // A plain 16-bit value here; Instrument wraps it in a Variant for its own callers.
    virtual int16_t FiringLevel() = 0;                                                // 8
    virtual void setFiringLevel(int16_t v) = 0;                                       // 9
    virtual QString ResFolder() = 0;                                                  // 10
    virtual void SetAppInfo(int16_t AppID, const QString& ResultsFolder) = 0;         // 11
    // Carries switch, threshold, start and width for both gates in one call. SetGate further down
    // takes one gate by number and only its start and width.
    virtual void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart,
                          float newAWitdh, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart,
                          float newBWitdh) = 0;                                       // 12
    virtual void ShowHidePR(vb::Bool ShowState) = 0;                                  // 13
    virtual void UpdateCTParams() = 0;                                                // 14
    virtual int16_t Averaging() = 0;                                                  // 15
    virtual void setAveraging(int16_t v) = 0;                                         // 16
    virtual void ChangeDGS2DAC() = 0;                                                 // 17
    virtual void setCurvedObject(vb::Bool v) = 0;                                     // 18
    virtual vb::Bool CurvedObject() = 0;                                              // 19
    virtual vb::Bool DGSEnabled() = 0;                                                // 20
    // Takes a modifiable reference, so the caller needs a variable of its own: a constant or a
    // temporary does not bind to it.
    virtual void setDGSEnabled(vb::Bool& v) = 0;                                      // 21
    virtual float Diameter() = 0;                                                     // 22
    virtual void setDiameter(float v) = 0;                                            // 23
    virtual int16_t FindAllPoints(vb::Array<int16_t>& MeasArray) = 0;                 // 24
    virtual vb::Bool FiniteThickness() = 0;                                           // 25
    virtual void setFiniteThickness(vb::Bool v) = 0;                                  // 26
    virtual void Fire(vb::Bool State) = 0;                                            // 27
    // Instrument offers this member under another name, GetAveragedAScan.
    virtual int16_t GetAverageValues(vb::Array<int16_t>& ValArray) = 0;               // 28
    // The measured value comes back through MeasResult, apart from the returned number, so a
    // caller has to look at both.
    virtual int32_t GetMeasurement(int16_t MeasType, float& MeasResult) = 0;          // 29
    // A parameter object that stands among the plain values because of its binding number, 30; the
    // main run of parameters begins at 78.
    virtual Param PulseEnergy() = 0;                                                  // 30
    virtual QString GetLangString(int32_t IDNumber) = 0;                              // 31
    // Also a modifiable reference. Instrument receives the gain by value and passes its own copy,
    // so a change made by the driver would not reach Instrument's caller.
    virtual void setDGSAddGain(float& v) = 0;                                         // 32
    virtual float DGSAddGain() = 0;                                                   // 33
    virtual void setCaption(const QString& v) = 0;                                    // 34
    virtual void setThickness(float v) = 0;                                           // 35
    virtual float Thickness() = 0;                                                    // 36
    virtual int16_t TOFDDirection() = 0;                                              // 37
    virtual vb::Bool TOFDDOn() = 0;                                                   // 38
    virtual void setTOFDDOn(vb::Bool v) = 0;                                          // 39
    virtual void setTOFDDirection(int16_t v) = 0;                                     // 40
    virtual int32_t TOFDLineDC() = 0;                                                 // 41
    virtual QString Caption() = 0;                                                    // 42
    // A setting separate from DGSEnabled, with its own getter and setter; the two cannot stand in
    // for each other.
    virtual vb::Bool DGSMode() = 0;                                                   // 43
    virtual QString DGSDiam() = 0;                                                    // 44
    virtual void setDGSMode(vb::Bool v) = 0;                                          // 45
    virtual int16_t GetValues(vb::Array<int16_t>& ValArray) = 0;                      // 46
    virtual int16_t FindAll(vb::Array<float>& MeasArray) = 0;                         // 47
    // AScanPicture: missing, Nothing or the picture box that holds a frozen picture.
    virtual void InitializeFromRegistry(const vb::Variant& AScanPicture) = 0;         // 48
    virtual vb::Bool IsFreezed() = 0;                                                 // 49
    // Passed as plain IUnknown, so the driver itself has to ask the object for the interface it
    // needs. The interface has no getter for the objects set this way.
    virtual void setAScan(ObjectRef v) = 0;                                              // 50
    virtual void setMeasureDisplay(ObjectRef v) = 0;                                     // 51
    virtual int16_t GateLogic(int16_t GateIndex) = 0;                                 // 52
    virtual vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) = 0;                   // 53
    virtual void GetPRParArray(vb::Array<float>& PRArray) = 0;                        // 54
    virtual void setAScanPicture(ObjectRef v) = 0;                                       // 55
    virtual void setFreezeButton(ObjectRef v) = 0;                                       // 56
    virtual int32_t RangeMCS() = 0;                                                   // 57
    // Leaves out switch and threshold, which can be set with SetGates or through the gate's
    // parameters.
    virtual void SetGate(int16_t GateNum, float GateStart, float GateWidth) = 0;      // 58
    virtual vb::Bool ShowLangButton() = 0;                                            // 59
    virtual void setShowLangButton(vb::Bool v) = 0;                                   // 60
    virtual void setSpecialButton(ObjectRef v) = 0;                                      // 61
    // The DGS code takes the probe name from the selected entry of the probe list and loads
    // nothing while the list is absent or has no selection.
    virtual void setDGSPrbCombobox(ObjectRef v) = 0;                                     // 62
    // The DGS code clears and refills the diameter list whenever a probe is loaded, so entries
    // added from outside do not last.
    virtual void setDGSDiamCombobox(ObjectRef v) = 0;                                    // 63
    virtual void setMyFFTPanel(ObjectRef v) = 0;                                         // 64
    virtual void setMyMenu(ObjectRef v) = 0;                                             // 65
    virtual vb::Bool Multilanguage() = 0;                                             // 66
    virtual void setMultilanguageID(int32_t v) = 0;                                   // 67
    virtual void setMultilanguage(vb::Bool v) = 0;                                    // 68
    virtual int32_t MultilanguageID() = 0;                                            // 69
    virtual void setEnabled(vb::Bool v) = 0;                                          // 70
    virtual vb::Bool Enabled() = 0;                                                   // 71
    // Typed, unlike the other objects handed in: the caller must already hold it as _PRNotify.
    virtual void setNotifyObject(com::Ref<_PRNotify> v) = 0;                          // 72
    virtual void PrintResults() = 0;                                                  // 73
    virtual int16_t MenuNo() = 0;                                                     // 74
    virtual QString DGSProbName() = 0;                                                // 75
    // The name is a modifiable reference too, so pass a named QString and not a literal.
    virtual void setDGSProbName(QString& v) = 0;                                      // 76
    virtual void setMenuNo(int16_t v) = 0;                                            // 77
    // The parameters run without a gap from here to DisplayDelay, and the lines without a number
    // count on: DacPoints is 79, DacMode 80, Angle 81. A member inserted among them would move all
    // that follow.
    virtual Param DacCurve() = 0;                                                     // 78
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
    // Gate B has its switch second, while gate A has it last. A fixed offset from a member of gate
    // A therefore does not lead to its counterpart in gate B.
    virtual Param BStart() = 0;
    virtual Param BSwitch() = 0;
    virtual Param BThreshold() = 0;
    virtual Param BWidth() = 0;
    virtual Param ProbeDelay() = 0;
    virtual Param HighFFT() = 0;
    virtual Param LowFFT() = 0;
    virtual Param Reject() = 0;
    virtual Param Display() = 0;
    virtual Param DisplayDelay() = 0;                                                 // 100
    virtual void setSpecialCaption(const QString& v) = 0;                             // 101
    virtual QString SpecialCaption() = 0;                                             // 102
    virtual com::Ref<com::IPicture> SpecialPic() = 0;                                 // 103
    // The picture reference is modifiable as well, so the caller has to keep it in a variable.
    virtual void setSpecialPic(com::Ref<com::IPicture>& v) = 0;                       // 104
    // A second run of parameters, from 105 to Frequency at 113: Gain, for example, is 110.
    virtual Param USVelocity() = 0;                                                   // 105
    virtual Param Range() = 0;
    virtual Param TransferLoss() = 0;
    virtual Param MatAtten() = 0;
    virtual Param RefAtten() = 0;
    virtual Param Gain() = 0;
    virtual Param HPF() = 0;
    virtual Param BPF() = 0;
    virtual Param Frequency() = 0;                                                    // 113
    virtual QString MetricSystem() = 0;                                               // 114
    // Separated from HPF and BPF by MetricSystem, so the three filters do not have consecutive
    // numbers.
    virtual Param LPF() = 0;                                                          // 115
    virtual Param PulserMode() = 0;
    virtual Param PRF() = 0;
    virtual Param Damping() = 0;
    virtual Param PulseWidth() = 0;                                                   // 119
    // FrmPosition is handed on by Instrument without a test for a missing argument; handling that
    // case is left to the driver. The same holds for the medium window.
    virtual void ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) = 0;  // 120
    virtual void ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) = 0; // 121
    virtual void ShowLargeWindow() = 0;                                               // 122
    virtual void HidePRWindow() = 0;                                                  // 123
    virtual void ParameterOpen() = 0;                                                 // 124
    virtual void ParameterSave() = 0;                                                 // 125
    // DGSCurve answers False when there is no gain parameter or no usable reference gain, and then
    // leaves the gain unchanged.
    virtual vb::Bool CreateDGSCurve(vb::Bool RefBlock) = 0;                           // 126
    // Called right after the driver is created, in spite of its late binding number. Instrument
    // passes a key that ends in the board name and has already replaced missing addresses by its
    // defaults.
    virtual void Initialize(const vb::Variant& RegistryKey, const vb::Variant& DravikBaseAddress,
                            const vb::Variant& ADCBaseAddress) = 0;                   // 127
    virtual Param Tuning() = 0;                                                       // 128
    virtual QString RegKeyName() = 0;                                                 // 129

protected:
    // Protected and not virtual: a holder cannot delete the driver through this interface and has
    // to release its reference instead.
    ~Dravik() = default;
};

} // namespace dravik36
