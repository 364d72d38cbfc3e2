/*
 * Lets window code run against an instrument that exists only in memory. Each setting is a
 * FakeParam held by the instrument, and all of them share the instrument's log, so setting changes
 * and method calls appear in the order they happened. A test fills the public fields first, lets
 * the window act, then reads the log or the fields. Notifications go the other way: the window
 * creates a FakePRNotify while a FakePRNotifyClass lives and hands it to the instrument, and the
 * test fetches it with notifierOf() and raises a code.
 */
#pragma once
// A recording instrument for the template's window tests: it answers what a
// test scripts (measurements by number, peaks, the trace, the DAC curve, the
// setting read-outs with their limits) and logs every call that changes the
// instrument or reads a measurement, one line each ("SetGate 0 12 30",
// "Range = 44"). Its PRNotify stand-in is created under the instrument
// library's ProgID.
#include <com/create.h>
#include <com/server.h>
#include <instrument/interface/dravik36.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tmpl::test {

// One setting of the instrument: a value with limits that reports each attempt to change it.
// Reading is not logged.
class FakeParam : public QObject, public com::Object<dravik36::_PRProperty> {
    Q_OBJECT
    Q_PROPERTY(float Value READ Value WRITE setValue)

public:
    // The starting value is neither logged nor checked against the limits. The log is borrowed, so
    // it has to outlive this object.
    FakeParam(QString name, float value, float min, float max, QStringList* log)
        : name_(std::move(name)), value_(value), min_(min), max_(max), log_(log)
    {
    }
    // Links to controls, menus and the registry are accepted and dropped; tests see only the value
    // and its limits.
    void setParamControl(com::Ref<com::IUnknown>) override {}
    void setCaptionLabel(com::Ref<com::IUnknown>) override {}
    void SaveRegString(int32_t, const QString&, const QString&) override {}
    void SetMenus(vb::Array<int16_t>&) override {}
    float MaxValue() const override { return max_; }
    float MinValue() const override { return min_; }
    float Value() const override { return value_; }
    // A value outside the limits is ignored, as the instrument does.
    void setValue(float v) override
    {
        *log_ << QStringLiteral("%1 = %2").arg(name_).arg(double(v), 0, 'g', 7);
        // The line is already logged at this point, so a refused value shows in the log too. With
        // Range at 100 and limits 1 to 5000, setting 0 logs "Range = 0" and Value() stays 100.
        // Check the value as well as the log. Both limits themselves are accepted.
        if (v >= min_ && v <= max_)
            value_ = v;
    }
    void setValueDisplay(com::Ref<com::IUnknown>) override {}
    // Sets the value without logging (the test's own set-up).
    void preset(float v) { value_ = v; }

private:
    // Used as the start of each log line, so it must match the text a test looks for.
    QString name_;
    float value_, min_, max_;
    // Not owned; for the instrument's settings it points at RecordingInstrument::log.
    QStringList* log_;
};

// Stands in for the library's notification object. The class info ties the Notification signal to
// dispid 1.
class FakePRNotify : public QObject, public com::Object<dravik36::_PRNotify> {
    Q_OBJECT
    Q_CLASSINFO("dispid:Notification", "1")

public:
    // Called by a test in the instrument's place. Slots connected directly have finished when it
    // returns, so their effects can be checked on the next line.
    void raise(int16_t code) { emit Notification(code); }

signals:
    void Notification(int16_t NotifyMessage);
};

// Scripted answers are plain public fields, with no checks between them. Calls that have no field
// behind them either do nothing or answer a fixed value such as 0, False or an empty string.
class RecordingInstrument : public QObject, public com::Object<dravik36::_Instrument> {
    Q_OBJECT

public:
    RecordingInstrument();

    // Each setting keeps a pointer to this list. It is declared before params_ and so destroyed
    // after it, but a setting that someone else still holds must not be changed once the
    // instrument is gone.
    QStringList log;
    // Measurements by number: status and value.
    struct Reading {
        // 0 means the measurement succeeded, and only then is the value handed out.
        int32_t status = 0;
        float value = 0;
    };
    // A number with no entry here counts as a failed measurement, so a test scripts only the ones
    // it expects to succeed.
    std::map<int16_t, Reading> measurements;
    // Peaks as FindAllPeaks reports them: its count and the singles it writes.
    int16_t peakCount = 0;
    // Filling this does not change peakCount; a test has to set both.
    std::vector<float> peaks;
    // The trace GetValues copies (and the count it answers, -1: the trace's length).
    std::vector<int16_t> trace;
    int16_t traceCount = -1;
    // The trace GetAveragedAScan copies.
    std::vector<int16_t> averaged;
    // Plain storage: setAveraging logs and overwrites it without a range check, and Averaging()
    // hands it back.
    int16_t averaging = 1;
    vb::Bool tofdMode = vb::False;
    // Copied by GetDacArray as far as the caller's array allows; while it is empty the array is
    // left untouched.
    std::vector<int16_t> dac;
    int16_t firingLevel = 0;
    // GetPRParArray reads indexes 0 to 50 without checking this vector's size, so a test that
    // replaces it must supply at least 51 values.
    std::vector<float> prValues = std::vector<float>(51, 0.0f);
    vb::Bool dgsMode = vb::False;
    vb::Bool dgsEnabled = vb::True;
    // Holding a reference keeps the notifier alive until the window sets another one or Nothing.
    // After that, notifierOf() no longer finds the old one.
    com::Ref<dravik36::_PRNotify> notifyObject;
    ObjectRef hotKeyManager;
    // Counts the small window only; the medium window leaves no trace and the large one just a log
    // line.
    int smallWindows = 0;
    // What the controller's load told the instrument: "word pulser digitizer
    // simulation" and "AppID word".
    QString initializedWith;
    // Like initializedWith, this holds the last call only and is not part of the log.
    QString appInfo;

    // The same object comes back for the same name, so a value preset through it is what the
    // window later reads from the matching setting. A misspelt name raises no error but quietly
    // makes a new setting.
    FakeParam& param(const QString& name);
    // The Fire lines and the "load" lines a test added to the log, in order,
    // since the last call (the log is emptied).
    QStringList firesAndLoads();

    // --- _Instrument
    void SetAppInfo(int16_t AppID, const QString& Name) override
    {
        appInfo = QStringLiteral("%1 %2").arg(AppID).arg(Name);
    }
    void CalibrateZero() override {}
    void setAScanColorScheme(int16_t) override {}
    // One of the window calls that are logged; CalibrateZero and the colour scheme setter above
    // leave nothing behind.
    void ShowHidePR(vb::Bool ShowState) override { log << QStringLiteral("ShowHidePR %1").arg(ShowState.value()); }
    int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray) override;
    vb::Variant FiringLevel() override { return firingLevel; }
    // Copies `averaged` (nothing while it is empty), as much as the array holds.
    int16_t GetAveragedAScan(vb::Array<int16_t>& ValArray) override;
    int32_t GetMeasurement(int16_t MeasType, float& MeasResult) override;
    // The log line is written first because the move would empty v.
    void setHotKeyManager(ObjectRef v) override
    {
        log << (v ? QStringLiteral("HotKeyManager set") : QStringLiteral("HotKeyManager Nothing"));
        hotKeyManager = std::move(v);
    }
    int16_t Initialize(const QString& Name, const vb::Variant& PulserBase, const vb::Variant& DigitizerBase,
                       const vb::Variant& Simulation) override
    {
        // All four arguments are filled in one pass, so a percent sign in the name is not taken
        // for a placeholder.
        initializedWith = QStringLiteral("%1 %2 %3 %4")
                              .arg(Name, PulserBase.toString(), DigitizerBase.toString(), Simulation.toString());
        // The answer is fixed at 0; a start that fails cannot be scripted.
        return 0;
    }
    QString InstrumentName() override { return QStringLiteral("Korin3-5"); }
    void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart, float newAWidth,
                  vb::Bool newBSwitch, int16_t newBThreshold, float newBStart, float newBWidth) override;
    void ChangeDGS2DAC() override {}
    vb::Bool DGSEnabled() override { return dgsEnabled; }
    // The argument is taken by reference but only read; the caller's variable does not change.
    void setDGSEnabled(vb::Bool& v) override { dgsEnabled = v; }
    int16_t FindAllPoints(vb::Array<int16_t>&) override { return 0; }
    void Fire(vb::Bool State) override
    {
        // The hook runs before the line is added, so it sees the log as it was before this Fire.
        // It is static, which means all instruments share it and it stays set after the test that
        // installed it; clear it when done. The check is needed because calling an empty
        // std::function throws.
        if (atFire)
            atFire(bool(State));
        log << QStringLiteral("Fire %1").arg(State.value());
    }
    // Called at every Fire, before it is logged (what else has happened by then).
    static inline std::function<void(bool on)> atFire;
    // Every Param getter in this class hands out the entry stored under its own name, made on
    // first use. That makes the method names the valid keys for param(), and repeated calls give
    // the same object.
    Param PulseEnergy() override { return &param(QStringLiteral("PulseEnergy")); }
    QString GetLangString(int32_t) override { return {}; }
    void setDGSAddGain(float) override {}
    float DGSAddGain() override { return 0; }
    void setCaption(const QString&) override {}
    int16_t TOFDDirection() override { return 0; }
    vb::Bool TOFDDOn() override { return vb::False; }
    void setTOFDDOn(vb::Bool) override {}
    void setTOFDDirection(int16_t) override {}
    int32_t TOFDLineDC() override { return 0; }
    QString Caption() override { return {}; }
    vb::Bool DGSMode() override { return dgsMode; }
    QString DGSDiam() override { return {}; }
    void setDGSMode(vb::Bool v) override { dgsMode = v; }
    int16_t GetValues(vb::Array<int16_t>& ValArray) override;
    int16_t Averaging() override { return averaging; }
    void setAveraging(int16_t v) override
    {
        // Logged even when the value does not change, so a test can count how often the window
        // sets it.
        log << QStringLiteral("Averaging = %1").arg(v);
        averaging = v;
    }
    // Always finds nothing; only FindAllPeaks can be scripted with results.
    int16_t FindAll(vb::Array<float>&) override { return 0; }
    void InitializeFromRegistry(const vb::Variant&) override {}
    // The instrument never counts as frozen, so code that depends on a frozen trace cannot be
    // reached through it.
    vb::Bool IsFreezed() override { return vb::False; }
    void setAScan(ObjectRef) override {}
    void setMeasureDisplay(ObjectRef) override {}
    int16_t GateLogic(int16_t) override { return 0; }
    vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) override;
    void GetPRParArray(vb::Array<float>& PRArray) override;
    void setAScanPicture(ObjectRef) override {}
    void setFreezeButton(ObjectRef) override {}
    int32_t RangeMCS() override { return 0; }
    void SetGate(int16_t GateNum, float GateStart, float GateWidth) override;
    vb::Bool ShowLangButton() override { return vb::False; }
    void setShowLangButton(vb::Bool) override {}
    void setSpecialButton(ObjectRef) override {}
    void setDGSPrbCombobox(ObjectRef) override {}
    void setDGSDiamCombobox(ObjectRef) override {}
    void setMyFFTPanel(ObjectRef) override {}
    void setMyMenu(ObjectRef) override {}
    vb::Bool Multilanguage() override { return vb::False; }
    void setMultilanguageID(int32_t) override {}
    void setMultilanguage(vb::Bool) override {}
    int32_t MultilanguageID() override { return 0; }
    void setEnabled(vb::Bool) override {}
    vb::Bool Enabled() override { return vb::True; }
    void setNotifyObject(com::Ref<dravik36::_PRNotify> v) override;
    void PrintResults() override {}
    int16_t MenuNo() override { return 0; }
    // Ten blanks rather than an empty string, so a caller that tests for a name has to trim first.
    QString DGSProbName() override { return QString(10, u' '); }
    void setDGSProbName(QString&) override {}
    void setMenuNo(int16_t) override {}
    // Starts at 1 instead of 0, because the constructor presets it.
    Param DacCurve() override { return &param(QStringLiteral("DacCurve")); }
    Param DacPoints() override { return &param(QStringLiteral("DacPoints")); }
    Param DacMode() override { return &param(QStringLiteral("DacMode")); }
    Param Angle() override { return &param(QStringLiteral("Angle")); }
    Param MeasMode() override { return &param(QStringLiteral("MeasMode")); }
    Param MeasValue() override { return &param(QStringLiteral("MeasValue")); }
    Param AlarmSwitch() override { return &param(QStringLiteral("AlarmSwitch")); }
    Param AlarmLogic() override { return &param(QStringLiteral("AlarmLogic")); }
    Param SetupGate() override { return &param(QStringLiteral("SetupGate")); }
    Param AStart() override { return &param(QStringLiteral("AStart")); }
    Param AThreshold() override { return &param(QStringLiteral("AThreshold")); }
    Param AWidth() override { return &param(QStringLiteral("AWidth")); }
    Param ASwitch() override { return &param(QStringLiteral("ASwitch")); }
    Param BStart() override { return &param(QStringLiteral("BStart")); }
    Param BSwitch() override { return &param(QStringLiteral("BSwitch")); }
    Param BThreshold() override { return &param(QStringLiteral("BThreshold")); }
    Param BWidth() override { return &param(QStringLiteral("BWidth")); }
    Param ProbeDelay() override { return &param(QStringLiteral("ProbeDelay")); }
    Param HighFFT() override { return &param(QStringLiteral("HighFFT")); }
    Param LowFFT() override { return &param(QStringLiteral("LowFFT")); }
    Param Reject() override { return &param(QStringLiteral("Reject")); }
    Param Display() override { return &param(QStringLiteral("Display")); }
    Param DisplayDelay() override { return &param(QStringLiteral("DisplayDelay")); }
    void setSpecialCaption(const QString&) override {}
    QString SpecialCaption() override { return {}; }
    com::Ref<com::IPicture> SpecialPic() override { return {}; }
    void setSpecialPic(com::Ref<com::IPicture>&) override {}
    Param USVelocity() override { return &param(QStringLiteral("USVelocity")); }
    // The only setting with narrow limits, 1 to 5000, and a starting value of 100. The others
    // accept anything from -100000 to 100000.
    Param Range() override { return &param(QStringLiteral("Range")); }
    Param TransferLoss() override { return &param(QStringLiteral("TransferLoss")); }
    Param MatAtten() override { return &param(QStringLiteral("MatAtten")); }
    Param RefAtten() override { return &param(QStringLiteral("RefAtten")); }
    Param Gain() override { return &param(QStringLiteral("Gain")); }
    Param HPF() override { return &param(QStringLiteral("HPF")); }
    Param BPF() override { return &param(QStringLiteral("BPF")); }
    Param Frequency() override { return &param(QStringLiteral("Frequency")); }
    // Fixed to millimetres; no test can switch this instrument to inches.
    QString MetricSystem() override { return QStringLiteral("mm"); }
    Param LPF() override { return &param(QStringLiteral("LPF")); }
    Param PulserMode() override { return &param(QStringLiteral("PulserMode")); }
    Param PRF() override { return &param(QStringLiteral("PRF")); }
    Param Damping() override { return &param(QStringLiteral("Damping")); }
    Param PulseWidth() override { return &param(QStringLiteral("PulseWidth")); }
    void ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override;
    // Accepted without a log line, unlike the small and large windows, so a test cannot see this
    // call.
    void ShowMediumWindow(float, float, const vb::Variant&) override {}
    void ShowLargeWindow() override { log << QStringLiteral("ShowLargeWindow"); }
    void HidePRWindow() override { log << QStringLiteral("HidePRWindow"); }
    void ParameterOpen() override {}
    void ParameterSave() override {}
    vb::Bool CreateDGSCurve(vb::Bool) override { return vb::False; }
    Param Tuning() override { return &param(QStringLiteral("Tuning")); }
    QString RegKeyName() override { return {}; }
    // Logs the switch and also keeps it, so the window reads back what it set through
    // AScanTOFDMode().
    void setAScanTOFDMode(vb::Bool v) override
    {
        log << QStringLiteral("AScanTOFDMode = %1").arg(v.value());
        tofdMode = v;
    }
    vb::Bool AScanTOFDMode() override { return tofdMode; }
    vb::Bool AllowSmallZoom() override { return allowSmallZoom; }
    // Kept as well as logged. The word order differs from the other setters: there is no equals
    // sign in this line.
    void setAllowSmallZoom(vb::Bool v) override
    {
        allowSmallZoom = v;
        log << QStringLiteral("AllowSmallZoom %1").arg(v.value());
    }

    // Starts as False; a test can set it directly, without a log line, before the window reads it.
    vb::Bool allowSmallZoom = vb::False;

private:
    // Keyed by setting name. It holds counted references, so a setting the window has kept stays
    // valid even if its entry goes.
    std::map<QString, com::Ref<FakeParam>> params_;
};

// RecordingInstrument as the class behind the instrument library's class id
// and ProgID, for a test to register.
extern const com::ClassEntry kRecordingInstrumentClass;

// Makes FakePRNotify the class behind the instrument library's PRNotify ProgID
// while it lives.
class FakePRNotifyClass {
public:
    // Registers the fake as soon as the object is made, so create it before the window under test
    // creates its notifier.
    FakePRNotifyClass();

private:
    // Its lifetime is what limits the replacement; there is nothing to undo by hand.
    com::ClassRegistration registration_;
};

// The notification object the window handed the instrument, as the fake.
FakePRNotify* notifierOf(RecordingInstrument& instrument);

} // namespace tmpl::test
