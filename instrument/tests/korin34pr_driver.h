/*
 * Calls on the driver take one of three paths. Parameter getters pass on objects that belong to
 * the boards, so a value set through the driver lands on the board itself. The setters for the
 * panel's parts first append a line to calls and then, for some parts, forward the object to the
 * digitizer, hook its click or keep it as the menu. The menu's change event comes back into a slot
 * that reads the page from the stored control. Tests steer the driver through its public fields
 * and the shared context, and read the call log and click counters afterwards.
 */
#pragma once
// A stand-in of the board driver for the large panel's tests: the real
// pulser, receiver and digitizer objects on the simulated boards give the
// parameters; the members the panel hands its parts to record what they get;
// the menu control's page goes to the three boards. Every other member is
// not used by the panel and fails with E_NOTIMPL.
#include "context.h"
#include "dravik.h"
#include "korin34dig.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "prmodule.h"

#include <com/dispatch.h>
#include <com/error.h>
#include <com/events.h>
#include <controls/input/kestle35/interface/kestle35.h>
#include <forms/controls.h>
#include <forms/picturebox.h>

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace dravik36::test {

// QObject is a base because the menu event arrives in a slot and the click lambdas need a context
// object. That context ends the connections together with the driver, so no click can reach a
// counter that is gone.
class StandInDriver : public QObject, public com::Object<Dravik> {
    Q_OBJECT
public:
    StandInDriver()
    {
        // The pulser is told the digitizer's address as well as its own: m_ADBase is the same 576
        // that the digitizer gets below. Change the two together. Pulser and receiver share 800.
        pul->m_ADBase = 576;
        pul->setBaseAddress(800);
        rec->setBaseAddress(800);
        dig->setBaseAddress(576);
        // The digitizer works with the receiver's gain parameter, the same one that Gain() hands
        // out, so a gain change made by the panel is visible to both boards.
        dig->setGainProperty(rec->Gain());
    }
    ~StandInDriver() override
    {
        // Runs while the digitizer still exists, since members are destroyed after this body. It
        // goes straight to the digitizer and not through the driver's setAScan, so it leaves no
        // "AScan=Nothing" line in the log.
        dig->setAScan({});
    }

    // Members are destroyed in reverse order, so the digitizer, which was given the receiver's
    // gain, goes before the receiver. Keep dig declared after rec.
    std::unique_ptr<Korin34Pul> pul = std::make_unique<Korin34Pul>();
    std::unique_ptr<Korin34Rec> rec = std::make_unique<Korin34Rec>();
    std::unique_ptr<Korin34Dig> dig = std::make_unique<Korin34Dig>();
    // Log in call order. An entry is a bare member name, such as "PrintResults", or a name with a
    // value, such as "MenuNo=3". For objects the value tells only whether a reference was given or
    // "Nothing".
    QStringList calls;
    QString resFolder;
    // Totals over the driver's whole life: handing over another button moves the hook but does not
    // set the count back to zero.
    int freezeClicks = 0, specialClicks = 0;
    // Optional actions for ParameterSave and ParameterOpen. They may stay empty, in which case the
    // call is just logged.
    std::function<void()> onSave, onOpen;

    void setAllowSmallZoom(vb::Bool v) override { notUsed(); }
    vb::Bool AllowSmallZoom() override { notUsed(); }
    vb::Bool AScanTOFDMode() override { notUsed(); }
    void setAScanTOFDMode(vb::Bool v) override { notUsed(); }
    void CalibrateZero() override { notUsed(); }
    int16_t ExtAppID() override { notUsed(); }
    int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray) override { notUsed(); }
    // Kept for the firing-level dialog.
    int16_t firingLevel = 5;
    int16_t FiringLevel() override { return firingLevel; }
    void setFiringLevel(int16_t v) override { firingLevel = v; }
    QString ResFolder() override { return resFolder; }
    void SetAppInfo(int16_t AppID, const QString& ResultsFolder) override { notUsed(); }
    void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart, float newAWitdh, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart, float newBWitdh) override { notUsed(); }
    void ShowHidePR(vb::Bool ShowState) override { notUsed(); }
    void UpdateCTParams() override { notUsed(); }
    int16_t Averaging() override { notUsed(); }
    void setAveraging(int16_t v) override { notUsed(); }
    void ChangeDGS2DAC() override { calls << QStringLiteral("ChangeDGS2DAC"); }
    void setCurvedObject(vb::Bool v) override { notUsed(); }
    vb::Bool CurvedObject() override { notUsed(); }
    // Reads the shared context at each call, so a test switches DGS on or off there and not
    // through the setter, which fails.
    vb::Bool DGSEnabled() override { return vb::Bool(context().DGSEnabled); }
    void setDGSEnabled(vb::Bool& v) override { notUsed(); }
    float Diameter() override { notUsed(); }
    void setDiameter(float v) override { notUsed(); }
    int16_t FindAllPoints(vb::Array<int16_t>& MeasArray) override { notUsed(); }
    vb::Bool FiniteThickness() override { notUsed(); }
    void setFiniteThickness(vb::Bool v) override { notUsed(); }
    void Fire(vb::Bool State) override { notUsed(); }
    int16_t GetAverageValues(vb::Array<int16_t>& ValArray) override { notUsed(); }
    int32_t GetMeasurement(int16_t MeasType, float& MeasResult) override { notUsed(); }
    // Gives an empty reference instead of an error, so a caller can ask for it but must not
    // dereference the result.
    Param PulseEnergy() override { return {}; }
    QString GetLangString(int32_t IDNumber) override { return LoadLangString(context().LanguageLibrary, IDNumber); }
    void setDGSAddGain(float& v) override { notUsed(); }
    float DGSAddGain() override { notUsed(); }
    void setCaption(const QString& v) override { notUsed(); }
    void setThickness(float v) override { notUsed(); }
    float Thickness() override { notUsed(); }
    int16_t TOFDDirection() override { notUsed(); }
    vb::Bool TOFDDOn() override { notUsed(); }
    void setTOFDDOn(vb::Bool v) override { notUsed(); }
    void setTOFDDirection(int16_t v) override { notUsed(); }
    int32_t TOFDLineDC() override { notUsed(); }
    QString Caption() override { notUsed(); }
    vb::Bool DGSMode() override { notUsed(); }
    QString DGSDiam() override { notUsed(); }
    void setDGSMode(vb::Bool v) override { notUsed(); }
    int16_t GetValues(vb::Array<int16_t>& ValArray) override { notUsed(); }
    int16_t FindAll(vb::Array<float>& MeasArray) override { notUsed(); }
    void InitializeFromRegistry(const vb::Variant& AScanPicture) override { calls << QStringLiteral("InitializeFromRegistry"); }
    vb::Bool IsFreezed() override { return dig->IsFreezed(); }
    // An empty reference is turned into an empty typed one without calling as<>, so taking the
    // control away also reaches the digitizer and makes it let go.
    void setAScan(ObjectRef v) override { calls << QStringLiteral("AScan=%1").arg(v ? "control" : "Nothing"); dig->setAScan(v ? v.as<_DPirel35>() : com::Ref<_DPirel35>()); }
    // The digitizer needs the concrete PictureBox. qobject_cast gives null for an object of
    // another class, and the digitizer then gets null, just as it does for "Nothing".
    void setMeasureDisplay(ObjectRef v) override { calls << QStringLiteral("MeasureDisplay=%1").arg(v ? "picture" : "Nothing"); dig->setMeasureDisplay(v ? qobject_cast<forms::PictureBox*>(com::qobjectOf(v.get())) : nullptr); }
    int16_t GateLogic(int16_t GateIndex) override { return dig->GateLogic(GateIndex); }
    vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) override { notUsed(); }
    void GetPRParArray(vb::Array<float>& PRArray) override { notUsed(); }
    void setAScanPicture(ObjectRef v) override { calls << QStringLiteral("AScanPicture=%1").arg(v ? "picture" : "Nothing"); }
    // The counter goes by reference into the click handler, so it has to be a member and not a
    // local.
    void setFreezeButton(ObjectRef v) override { calls << QStringLiteral("FreezeButton=%1").arg(v ? "button" : "Nothing"); hook(freezeClick, v, freezeClicks); }
    int32_t RangeMCS() override { notUsed(); }
    void SetGate(int16_t GateNum, float GateStart, float GateWidth) override { notUsed(); }
    vb::Bool ShowLangButton() override { notUsed(); }
    void setShowLangButton(vb::Bool v) override { notUsed(); }
    void setSpecialButton(ObjectRef v) override { calls << QStringLiteral("SpecialButton=%1").arg(v ? "button" : "Nothing"); hook(specialClick, v, specialClicks); }
    void setDGSPrbCombobox(ObjectRef v) override { notUsed(); }
    void setDGSDiamCombobox(ObjectRef v) override { notUsed(); }
    void setMyFFTPanel(ObjectRef v) override { calls << QStringLiteral("MyFFTPanel=%1").arg(v ? "panel" : "Nothing"); }
    void setMyMenu(ObjectRef v) override { calls << QStringLiteral("MyMenu=%1").arg(v ? "menu" : "Nothing"); setMenu(v); }
    vb::Bool Multilanguage() override { notUsed(); }
    void setMultilanguageID(int32_t v) override { notUsed(); }
    void setMultilanguage(vb::Bool v) override { notUsed(); }
    int32_t MultilanguageID() override { notUsed(); }
    // The log shows the state as text, and the same value then goes to the three boards. Enabled()
    // does not follow it and answers True at all times.
    void setEnabled(vb::Bool v) override { calls << QStringLiteral("Enabled=%1").arg(v ? "True" : "False"); pul->setEnabled(v); rec->setEnabled(v); dig->setEnabled(v); }
    vb::Bool Enabled() override { return vb::True; }
    void setNotifyObject(com::Ref<_PRNotify> v) override { notUsed(); }
    void PrintResults() override { calls << QStringLiteral("PrintResults"); }
    // Zero stands for having no menu control; otherwise the control holds the page and the driver
    // keeps no copy.
    int16_t MenuNo() override { return menu_ ? menu_->MenuNo() : 0; }
    QString DGSProbName() override { notUsed(); }
    void setDGSProbName(QString& v) override { notUsed(); }
    // Does not tell the boards about the page. It sets the control, and the boards get the page in
    // m_menu_MenuChanged. With no control attached, setMenuNo(2) leaves "MenuNo=2" in the log and
    // nothing else.
    void setMenuNo(int16_t v) override { calls << QStringLiteral("MenuNo=%1").arg(v); if (menu_) menu_->setMenuNo(v); }
    Param DacCurve() override { return Param(dig->DacCurve()); }
    Param DacPoints() override { return Param(dig->DacPoints()); }
    Param DacMode() override { return Param(dig->DacMode()); }
    Param Angle() override { return Param(dig->Angle()); }
    Param MeasMode() override { return Param(dig->MeasMode()); }
    Param MeasValue() override { return Param(dig->MeasValue()); }
    Param AlarmSwitch() override { return Param(dig->AlarmSwitch()); }
    Param AlarmLogic() override { return Param(dig->AlarmLogic()); }
    Param SetupGate() override { return Param(dig->SetupGate()); }
    Param AStart() override { return Param(dig->AStart()); }
    Param AThreshold() override { return Param(dig->AThreshold()); }
    Param AWidth() override { return Param(dig->AWidth()); }
    Param ASwitch() override { return Param(dig->ASwitch()); }
    Param BStart() override { return Param(dig->BStart()); }
    Param BSwitch() override { return Param(dig->BSwitch()); }
    Param BThreshold() override { return Param(dig->BThreshold()); }
    Param BWidth() override { return Param(dig->BWidth()); }
    Param ProbeDelay() override { return Param(dig->ProbeDelay()); }
    Param HighFFT() override { return Param(dig->HighFFT()); }
    Param LowFFT() override { return Param(dig->LowFFT()); }
    Param Reject() override { return Param(dig->Reject()); }
    Param Display() override { return Param(dig->Display()); }
    Param DisplayDelay() override { return Param(dig->DisplayDelay()); }
    void setSpecialCaption(const QString& v) override { notUsed(); }
    QString SpecialCaption() override { notUsed(); }
    com::Ref<com::IPicture> SpecialPic() override { notUsed(); }
    void setSpecialPic(com::Ref<com::IPicture>& v) override { notUsed(); }
    Param USVelocity() override { return Param(dig->USVelocity()); }
    Param Range() override { return Param(dig->Range()); }
    Param TransferLoss() override { return Param(dig->TransferLoss()); }
    Param MatAtten() override { return Param(dig->MaterialAtten()); }
    Param RefAtten() override { return Param(dig->ReferenseAtten()); }
    Param Gain() override { return Param(rec->Gain()); }
    Param HPF() override { return Param(rec->HPF()); }
    Param BPF() override { return Param(rec->BPF()); }
    Param Frequency() override { return Param(rec->Freq()); }
    QString MetricSystem() override { return context().UnitText; }
    Param LPF() override { return Param(rec->LPF()); }
    // Comes from the receiver object although it is named after the pulser; PRF, Damping,
    // PulseWidth and Tuning come from the pulser.
    Param PulserMode() override { return Param(rec->PulserMode()); }
    Param PRF() override { return Param(pul->PRF()); }
    Param Damping() override { return Param(pul->Damping()); }
    Param PulseWidth() override { return Param(pul->PulseWidth()); }
    void ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override { notUsed(); }
    void ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override { notUsed(); }
    void ShowLargeWindow() override { notUsed(); }
    void HidePRWindow() override { notUsed(); }
    // The log entry is written before the callback runs, so the callback already finds it in
    // calls. The check is needed because calling an empty std::function throws.
    void ParameterOpen() override { calls << QStringLiteral("ParameterOpen"); if (onOpen) onOpen(); }
    void ParameterSave() override { calls << QStringLiteral("ParameterSave"); if (onSave) onSave(); }
    vb::Bool CreateDGSCurve(vb::Bool RefBlock) override { notUsed(); }
    void Initialize(const vb::Variant& RegistryKey, const vb::Variant& DravikBaseAddress, const vb::Variant& ADCBaseAddress) override { notUsed(); }
    Param Tuning() override { return Param(pul->Tuning()); }
    QString RegKeyName() override { notUsed(); }

private slots:
    // The name is the "m_menu" prefix given to connectEvents plus the event name, so rename both
    // together. menu_ is used unchecked: the slot is connected only while a control is stored.
    void m_menu_MenuChanged()
    {
        const int16_t page = menu_->MenuNo();
        pul->setMenuNo(page);
        rec->setMenuNo(page);
        dig->setMenuNo(page);
    }

private:
    // Being noreturn, it lets members with a return type consist of this call alone, without a
    // dummy return value.
    [[noreturn]] static void notUsed() { throw com::Error(com::E_NOTIMPL); }
    void setMenu(const ObjectRef& v)
    {
        // The old control is disconnected before menu_ is overwritten. Otherwise its events would
        // still reach the slot, which would read the page from the new control or through an empty
        // reference. It also prevents a double connection when the same control is set twice.
        if (menu_)
            QObject::disconnect(com::qobjectOf(menu_.get()), nullptr, this, nullptr);
        menu_ = v ? v.as<kestle35::_MenuControl>() : com::Ref<kestle35::_MenuControl>();
        if (menu_)
            com::connectEvents(com::qobjectOf(menu_.get()), this, u"m_menu");
    }
    void hook(QMetaObject::Connection& c, const ObjectRef& v, int& counter)
    {
        // Disconnecting an unused or already closed connection does nothing, so the first
        // hand-over needs no special case. Dropping the old hook first keeps one click from
        // counting twice when the same button is handed over again.
        QObject::disconnect(c);
        // An empty reference, or an object that is not a CommandButton, leaves the button
        // unhooked.
        if (auto* b = v ? qobject_cast<forms::CommandButton*>(com::qobjectOf(v.get())) : nullptr)
            c = QObject::connect(b, &forms::Control::Click, this, [&counter] { ++counter; });
    }
    com::Ref<kestle35::_MenuControl> menu_;
    // One handle per button, so replacing one leaves the other's hook in place.
    QMetaObject::Connection freezeClick, specialClick;
};

} // namespace dravik36::test
