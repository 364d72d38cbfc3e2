/*
 * Stands in for the instrument, so pages can be run and then asked what they called. Each
 * interface method notes its own name in calls and returns a plain default: zero, False, an empty
 * string or an empty reference. Methods that return a parameter hand out a FakeProperty kept under
 * the method's name, so the page and the test share one object and its value. Setters of the
 * instrument itself are noted but change nothing; a test sets the DGS answers through the public
 * fields.
 */
#pragma once
// A recording instrument for the pages' tests: every member answers a plain
// default and notes its name; the adjustable parameters are settable
// properties by name; DGS mode and the DGS probe name are set by the test.
#include <instrument/interface/dravik36.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>

namespace tmpl::test {

// One adjustable parameter. It holds a value and counts the writes; the controls, labels, menus
// and registry names it is given are ignored.
class FakeProperty : public QObject, public com::Object<dravik36::_PRProperty> {
    Q_OBJECT

public:
    void setParamControl(com::Ref<com::IUnknown>) override {}
    void setCaptionLabel(com::Ref<com::IUnknown>) override {}
    void SaveRegString(int32_t, const QString&, const QString&) override {}
    void SetMenus(vb::Array<int16_t>&) override {}
    // The limits are so wide, a thousand million either way, that a page which keeps its values
    // within them leaves ordinary values alone.
    float MaxValue() const override { return 1e9f; }
    float MinValue() const override { return -1e9f; }
    float Value() const override { return value; }
    // Each call counts, even one that writes the value already there. Nothing is held to MinValue
    // and MaxValue here.
    void setValue(float v) override
    {
        value = v;
        ++writes;
    }
    void setValueDisplay(com::Ref<com::IUnknown>) override {}

    // Public so that a test can preset it directly; that does not add to writes.
    float value = 0;
    int writes = 0;
};

// The C++ side of the instrument for a page under test. Arguments are dropped throughout, so calls
// tells which methods ran and in what order, but not with what.
class FakeInstrument : public QObject, public com::Object<dravik36::_Instrument> {
    Q_OBJECT

public:
    using Param = dravik36::_Instrument::Param;
    using ObjectRef = dravik36::_Instrument::ObjectRef;
    void SetAppInfo(int16_t AppID, const QString& ResultsFolder) override { record(u"SetAppInfo");  }
    void CalibrateZero() override { record(u"CalibrateZero");  }
    void setAScanColorScheme(int16_t v) override { record(u"setAScanColorScheme");  }
    void ShowHidePR(vb::Bool ShowState) override { record(u"ShowHidePR");  }
    // Answers 0 and leaves ResAray as the caller passed it. The other methods with an array
    // argument do the same, so a page sees its own earlier contents, even an unallocated array.
    int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray) override { record(u"FindAllPeaks"); return 0; }
    vb::Variant FiringLevel() override { record(u"FiringLevel"); return {}; }
    int16_t GetAveragedAScan(vb::Array<int16_t>& ValArray) override { record(u"GetAveragedAScan"); return 0; }
    // MeasResult is not written, so the caller keeps whatever it held before the call.
    int32_t GetMeasurement(int16_t MeasType, float& MeasResult) override { record(u"GetMeasurement"); return 0; }
    void setHotKeyManager(ObjectRef v) override { record(u"setHotKeyManager");  }
    // Answers 0 without using the registry key or the base addresses, so no hardware is touched.
    int16_t Initialize(const QString& RegistryKey, const vb::Variant& DravikBaseAddress, const vb::Variant& ADCBaseAddress, const vb::Variant& SimulationInstrument) override { record(u"Initialize"); return 0; }
    QString InstrumentName() override { record(u"InstrumentName"); return {}; }
    void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart, float newAWitdh, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart, float newBWitdh) override { record(u"SetGates");  }
    void ChangeDGS2DAC() override { record(u"ChangeDGS2DAC");  }
    vb::Bool DGSEnabled() override { record(u"DGSEnabled"); return vb::False; }
    // Noted only: DGSEnabled goes on answering False afterwards. The same holds for the other
    // pairs of getter and setter here, such as TOFDDOn, Averaging and Enabled.
    void setDGSEnabled(vb::Bool& v) override { record(u"setDGSEnabled");  }
    int16_t FindAllPoints(vb::Array<int16_t>& MeasArray) override { record(u"FindAllPoints"); return 0; }
    void Fire(vb::Bool State) override { record(u"Fire");  }
    // The name noted and the name looked up must be the same, and must be the method's own. With a
    // different one, property(u"PulseEnergy") in a test would reach another object than the page
    // uses.
    Param PulseEnergy() override { record(u"PulseEnergy"); return param(u"PulseEnergy"); }
    QString GetLangString(int32_t IDNumber) override { record(u"GetLangString"); return {}; }
    void setDGSAddGain(float v) override { record(u"setDGSAddGain");  }
    float DGSAddGain() override { record(u"DGSAddGain"); return 0; }
    void setCaption(const QString& v) override { record(u"setCaption");  }
    int16_t TOFDDirection() override { record(u"TOFDDirection"); return 0; }
    vb::Bool TOFDDOn() override { record(u"TOFDDOn"); return vb::False; }
    void setTOFDDOn(vb::Bool v) override { record(u"setTOFDDOn");  }
    void setTOFDDirection(int16_t v) override { record(u"setTOFDDirection");  }
    int32_t TOFDLineDC() override { record(u"TOFDLineDC"); return 0; }
    QString Caption() override { record(u"Caption"); return {}; }
    // Answers the field the test sets, False unless changed.
    vb::Bool DGSMode() override { record(u"DGSMode"); return m_dgsMode; }
    QString DGSDiam() override { record(u"DGSDiam"); return {}; }
    // Does not touch m_dgsMode. A page that switches the mode and reads it back still gets the
    // test's value, so a test that needs the switch to take effect must set the field itself.
    void setDGSMode(vb::Bool v) override { record(u"setDGSMode");  }
    int16_t GetValues(vb::Array<int16_t>& ValArray) override { record(u"GetValues"); return 0; }
    int16_t Averaging() override { record(u"Averaging"); return 0; }
    void setAveraging(int16_t v) override { record(u"setAveraging");  }
    int16_t FindAll(vb::Array<float>& MeasArray) override { record(u"FindAll"); return 0; }
    void InitializeFromRegistry(const vb::Variant& AScanPicture) override { record(u"InitializeFromRegistry");  }
    vb::Bool IsFreezed() override { record(u"IsFreezed"); return vb::False; }
    void setAScan(ObjectRef v) override { record(u"setAScan");  }
    void setMeasureDisplay(ObjectRef v) override { record(u"setMeasureDisplay");  }
    int16_t GateLogic(int16_t GateIndex) override { record(u"GateLogic"); return 0; }
    vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) override { record(u"GetDacArray"); return vb::False; }
    void GetPRParArray(vb::Array<float>& PRArray) override { record(u"GetPRParArray");  }
    void setAScanPicture(ObjectRef v) override { record(u"setAScanPicture");  }
    void setFreezeButton(ObjectRef v) override { record(u"setFreezeButton");  }
    int32_t RangeMCS() override { record(u"RangeMCS"); return 0; }
    void SetGate(int16_t GateNum, float GateStart, float GateWidth) override { record(u"SetGate");  }
    vb::Bool ShowLangButton() override { record(u"ShowLangButton"); return vb::False; }
    void setShowLangButton(vb::Bool v) override { record(u"setShowLangButton");  }
    void setSpecialButton(ObjectRef v) override { record(u"setSpecialButton");  }
    void setDGSPrbCombobox(ObjectRef v) override { record(u"setDGSPrbCombobox");  }
    void setDGSDiamCombobox(ObjectRef v) override { record(u"setDGSDiamCombobox");  }
    void setMyFFTPanel(ObjectRef v) override { record(u"setMyFFTPanel");  }
    void setMyMenu(ObjectRef v) override { record(u"setMyMenu");  }
    vb::Bool Multilanguage() override { record(u"Multilanguage"); return vb::False; }
    void setMultilanguageID(int32_t v) override { record(u"setMultilanguageID");  }
    void setMultilanguage(vb::Bool v) override { record(u"setMultilanguage");  }
    int32_t MultilanguageID() override { record(u"MultilanguageID"); return 0; }
    void setEnabled(vb::Bool v) override { record(u"setEnabled");  }
    vb::Bool Enabled() override { record(u"Enabled"); return vb::False; }
    // The reference is not kept, so the page never hears back from this instrument about a change.
    void setNotifyObject(com::Ref<dravik36::_PRNotify> v) override { record(u"setNotifyObject");  }
    void PrintResults() override { record(u"PrintResults");  }
    int16_t MenuNo() override { record(u"MenuNo"); return 0; }
    // Comes from m_dgsProbName, which is empty until a test fills it; the setter below leaves it
    // alone.
    QString DGSProbName() override { record(u"DGSProbName"); return m_dgsProbName; }
    void setDGSProbName(QString& v) override { record(u"setDGSProbName");  }
    void setMenuNo(int16_t v) override { record(u"setMenuNo");  }
    Param DacCurve() override { record(u"DacCurve"); return param(u"DacCurve"); }
    Param DacPoints() override { record(u"DacPoints"); return param(u"DacPoints"); }
    Param DacMode() override { record(u"DacMode"); return param(u"DacMode"); }
    Param Angle() override { record(u"Angle"); return param(u"Angle"); }
    Param MeasMode() override { record(u"MeasMode"); return param(u"MeasMode"); }
    Param MeasValue() override { record(u"MeasValue"); return param(u"MeasValue"); }
    Param AlarmSwitch() override { record(u"AlarmSwitch"); return param(u"AlarmSwitch"); }
    Param AlarmLogic() override { record(u"AlarmLogic"); return param(u"AlarmLogic"); }
    Param SetupGate() override { record(u"SetupGate"); return param(u"SetupGate"); }
    Param AStart() override { record(u"AStart"); return param(u"AStart"); }
    Param AThreshold() override { record(u"AThreshold"); return param(u"AThreshold"); }
    Param AWidth() override { record(u"AWidth"); return param(u"AWidth"); }
    Param ASwitch() override { record(u"ASwitch"); return param(u"ASwitch"); }
    Param BStart() override { record(u"BStart"); return param(u"BStart"); }
    Param BSwitch() override { record(u"BSwitch"); return param(u"BSwitch"); }
    Param BThreshold() override { record(u"BThreshold"); return param(u"BThreshold"); }
    Param BWidth() override { record(u"BWidth"); return param(u"BWidth"); }
    Param ProbeDelay() override { record(u"ProbeDelay"); return param(u"ProbeDelay"); }
    Param HighFFT() override { record(u"HighFFT"); return param(u"HighFFT"); }
    Param LowFFT() override { record(u"LowFFT"); return param(u"LowFFT"); }
    Param Reject() override { record(u"Reject"); return param(u"Reject"); }
    Param Display() override { record(u"Display"); return param(u"Display"); }
    Param DisplayDelay() override { record(u"DisplayDelay"); return param(u"DisplayDelay"); }
    void setSpecialCaption(const QString& v) override { record(u"setSpecialCaption");  }
    QString SpecialCaption() override { record(u"SpecialCaption"); return {}; }
    // An empty reference: there is no picture to show, and one set through setSpecialPic is not
    // handed back.
    com::Ref<com::IPicture> SpecialPic() override { record(u"SpecialPic"); return {}; }
    void setSpecialPic(com::Ref<com::IPicture>& v) override { record(u"setSpecialPic");  }
    Param USVelocity() override { record(u"USVelocity"); return param(u"USVelocity"); }
    Param Range() override { record(u"Range"); return param(u"Range"); }
    Param TransferLoss() override { record(u"TransferLoss"); return param(u"TransferLoss"); }
    Param MatAtten() override { record(u"MatAtten"); return param(u"MatAtten"); }
    Param RefAtten() override { record(u"RefAtten"); return param(u"RefAtten"); }
    Param Gain() override { record(u"Gain"); return param(u"Gain"); }
    Param HPF() override { record(u"HPF"); return param(u"HPF"); }
    Param BPF() override { record(u"BPF"); return param(u"BPF"); }
    Param Frequency() override { record(u"Frequency"); return param(u"Frequency"); }
    // Empty, so neither metric nor inch units are named to a page that asks.
    QString MetricSystem() override { record(u"MetricSystem"); return {}; }
    Param LPF() override { record(u"LPF"); return param(u"LPF"); }
    Param PulserMode() override { record(u"PulserMode"); return param(u"PulserMode"); }
    Param PRF() override { record(u"PRF"); return param(u"PRF"); }
    Param Damping() override { record(u"Damping"); return param(u"Damping"); }
    Param PulseWidth() override { record(u"PulseWidth"); return param(u"PulseWidth"); }
    void ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override { record(u"ShowSmallWindow");  }
    void ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override { record(u"ShowMediumWindow");  }
    void ShowLargeWindow() override { record(u"ShowLargeWindow");  }
    void HidePRWindow() override { record(u"HidePRWindow");  }
    void ParameterOpen() override { record(u"ParameterOpen");  }
    void ParameterSave() override { record(u"ParameterSave");  }
    vb::Bool CreateDGSCurve(vb::Bool RefBlock) override { record(u"CreateDGSCurve"); return vb::False; }
    Param Tuning() override { record(u"Tuning"); return param(u"Tuning"); }
    QString RegKeyName() override { record(u"RegKeyName"); return {}; }
    void setAScanTOFDMode(vb::Bool v) override { record(u"setAScanTOFDMode");  }
    vb::Bool AScanTOFDMode() override { record(u"AScanTOFDMode"); return vb::False; }
    vb::Bool AllowSmallZoom() override { record(u"AllowSmallZoom"); return vb::False; }
    void setAllowSmallZoom(vb::Bool v) override { record(u"setAllowSmallZoom");  }

    // The parameter of that name (made on first use).
    Param param(QStringView name)
    {
        // Looking up a new name inserts an empty reference, which is filled at once below. Later
        // calls with that name get the same object, so a value written by the page is there when
        // the test reads it.
        auto& p = m_params[name.toString()];
        if (!p)
            p = com::make<FakeProperty>();
        return p;
    }
    // The cast holds because param is the only place that fills the map, and it makes nothing but
    // FakeProperty. The lookup is not noted in calls, so a test can preset or check a value
    // without disturbing the record. A misspelt name raises no error: it makes a new property with
    // value 0 and no writes.
    FakeProperty& property(QStringView name) { return static_cast<FakeProperty&>(*param(name)); }
    // Every property written through its Value.
    int propertyWrites() const
    {
        // Sums over the parameters asked for so far. Two writes to Gain and one to Range give 3;
        // setters of the instrument, such as setAveraging, show up only in calls.
        int n = 0;
        for (const auto& [name, p] : m_params)
            n += static_cast<const FakeProperty&>(*p).writes;
        return n;
    }

    // Set directly by tests, before the page asks.
    vb::Bool m_dgsMode = vb::False;
    QString m_dgsProbName;
    // The names in the order of the calls, repeats included. Setters carry their set prefix, so
    // reading and writing can be told apart. The list grows for the life of the object unless the
    // test clears it.
    QStringList calls;

private:
    // Stores a copy of the name as a QString, so the list does not depend on the view passed in.
    void record(QStringView name) { calls << name.toString(); }
    // Holds a reference to each property made, so those returned by property() stay valid as long
    // as the instrument does. Names are matched exactly, case included.
    std::map<QString, Param> m_params;
};

} // namespace tmpl::test
