/*
 * Puts three boards, their windows and the operator's buttons behind one object that callers drive
 * through the Dravik interface. Construction only sets defaults; Initialize builds the boards, and
 * calls that need a board fail with error 91 until then. Requests go down to the board that owns
 * the setting, while board, menu and window events come back through the private slots. Freeze and
 * gain state is partly shared with the rest of the library through its context, so a driver is not
 * self-contained.
 */
#pragma once
// The board driver: owns the digitizer side, the pulser and the receiver,
// holds the windows, controls and buttons through which the operator works
// the instrument, and implements Dravik. Its public C++ members beyond
// Dravik are for the library's own windows, printing and settings file.
#include "dravik.h"

#include <lang/library.h>
#include <registry/registry.h>

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

class _DPirel35;

namespace forms {
class CommandButton;
class PictureBox;
} // namespace forms

namespace dravik36 {

// Forward declarations are enough for the unique_ptr members below because the destructor is
// defined in korin34.cpp, where these types are complete. An inline destructor here would not
// compile.
class Korin34Dig;
class Korin34Pul;
class Korin34Rec;
class LargePanel;
class AScanWindow;
class DGSSetupWindow;

// QObject has to stay the first base class, as Qt's meta-object compiler requires. The interface
// comes in through com::Object.
class Korin34 : public QObject, public com::Object<Dravik> {
    Q_OBJECT
public:
    Korin34();
    ~Korin34() override;

    // Dravik
    void setAllowSmallZoom(vb::Bool v) override;
    vb::Bool AllowSmallZoom() override { return allowSmallZoom_; }
    vb::Bool AScanTOFDMode() override;
    void setAScanTOFDMode(vb::Bool v) override;
    void CalibrateZero() override;
    // Stays 99 until the application announces itself through SetAppInfo, which also supplies the
    // results folder.
    int16_t ExtAppID() override { return extAppID_; }
    int16_t FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode, vb::Array<float>& ResAray) override;
    int16_t FiringLevel() override;
    void setFiringLevel(int16_t v) override;
    QString ResFolder() override { return resFolder_; }
    void SetAppInfo(int16_t AppID, const QString& ResultsFolder) override;
    void SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart, float newAWitdh,
                  vb::Bool newBSwitch, int16_t newBThreshold, float newBStart, float newBWitdh) override;
    void ShowHidePR(vb::Bool ShowState) override;
    void UpdateCTParams() override;
    int16_t Averaging() override;
    void setAveraging(int16_t v) override;
    void ChangeDGS2DAC() override;
    void setCurvedObject(vb::Bool v) override;
    vb::Bool CurvedObject() override;
    vb::Bool DGSEnabled() override;
    void setDGSEnabled(vb::Bool& v) override;
    float Diameter() override;
    void setDiameter(float v) override;
    int16_t FindAllPoints(vb::Array<int16_t>& MeasArray) override;
    vb::Bool FiniteThickness() override;
    void setFiniteThickness(vb::Bool v) override;
    void Fire(vb::Bool State) override;
    int16_t GetAverageValues(vb::Array<int16_t>& ValArray) override;
    int32_t GetMeasurement(int16_t MeasType, float& MeasResult) override;
    // This driver offers no pulse energy setting, so callers get an empty Param and have to check
    // for it.
    Param PulseEnergy() override { return {}; }
    QString GetLangString(int32_t IDNumber) override;
    void setDGSAddGain(float& v) override;
    float DGSAddGain() override;
    void setCaption(const QString& v) override;
    void setThickness(float v) override;
    float Thickness() override;
    int16_t TOFDDirection() override;
    vb::Bool TOFDDOn() override;
    void setTOFDDOn(vb::Bool v) override;
    void setTOFDDirection(int16_t v) override;
    int32_t TOFDLineDC() override;
    QString Caption() override;
    vb::Bool DGSMode() override;
    QString DGSDiam() override;
    void setDGSMode(vb::Bool v) override;
    int16_t GetValues(vb::Array<int16_t>& ValArray) override;
    int16_t FindAll(vb::Array<float>& MeasArray) override;
    void InitializeFromRegistry(const vb::Variant& AScanPicture) override;
    vb::Bool IsFreezed() override;
    void setAScan(ObjectRef v) override;
    void setMeasureDisplay(ObjectRef v) override;
    int16_t GateLogic(int16_t GateIndex) override;
    vb::Bool GetDacArray(vb::Array<int16_t>& DacArray) override;
    void GetPRParArray(vb::Array<float>& PRArray) override;
    void setAScanPicture(ObjectRef v) override;
    void setFreezeButton(ObjectRef v) override;
    int32_t RangeMCS() override;
    void SetGate(int16_t GateNum, float GateStart, float GateWidth) override;
    vb::Bool ShowLangButton() override;
    void setShowLangButton(vb::Bool v) override;
    void setSpecialButton(ObjectRef v) override;
    void setDGSPrbCombobox(ObjectRef v) override;
    void setDGSDiamCombobox(ObjectRef v) override;
    void setMyFFTPanel(ObjectRef v) override;
    void setMyMenu(ObjectRef v) override;
    // Language support is fixed on: the getter answers True and the setter below ignores its
    // argument. The language itself is chosen through MultilanguageID.
    vb::Bool Multilanguage() override { return vb::True; }
    void setMultilanguageID(int32_t v) override;
    void setMultilanguage(vb::Bool) override {}
    int32_t MultilanguageID() override { return int32_t(multilanguageID_); }
    void setEnabled(vb::Bool v) override;
    vb::Bool Enabled() override { return enabled_; }
    void setNotifyObject(com::Ref<_PRNotify> v) override;
    void PrintResults() override;
    // Answers from the driver's own copy of the page number, without asking the menu control.
    int16_t MenuNo() override { return menuNo_; }
    QString DGSProbName() override;
    void setDGSProbName(QString& v) override;
    void setMenuNo(int16_t v) override;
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
    void setSpecialCaption(const QString& v) override { specialCaption_ = v; }
    QString SpecialCaption() override { return specialCaption_; }
    // Getter and setter exchange a counted reference, so the picture stays alive while the driver
    // holds it; the destructor lets go of it.
    com::Ref<com::IPicture> SpecialPic() override { return specialPic_; }
    void setSpecialPic(com::Ref<com::IPicture>& v) override { specialPic_ = v; }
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
    void ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override;
    void ShowMediumWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition) override;
    void ShowLargeWindow() override;
    void HidePRWindow() override;
    void ParameterOpen() override;
    void ParameterSave() override;
    vb::Bool CreateDGSCurve(vb::Bool RefBlock) override;
    void Initialize(const vb::Variant& RegistryKey, const vb::Variant& DravikBaseAddress,
                    const vb::Variant& ADCBaseAddress) override;
    Param Tuning() override;
    QString RegKeyName() override { return regKeyName_; }

    // The board objects (null before Initialize).
    Korin34Dig* digital() const { return m_myDigital.get(); }
    // The pointer belongs to the driver and becomes invalid when Initialize runs again, so it
    // should be fetched anew and not kept.
    Korin34Pul* pulser() const { return m_myPulser.get(); }
    Korin34Rec* receiver() const { return m_myResiver.get(); }
    // The A-scan control attached to the digitizer, or null.
    _DPirel35* aScan() const;
    // The windows while shown.
    LargePanel* largePanel() const { return PRForm.get(); }
    AScanWindow* aScanWindow() const { return SmallPRForm.get(); }
    int16_t dravikBase() const { return dravikBase_; }
    int16_t adcBase() const { return adcBase_; }
    // Registry key names are relative to HKEY_LOCAL_MACHINE\Software\Sorvik2006.
    void setRegKeyName(const QString& name) { regKeyName_ = name; }

    // The print texts of the pulser's port codes.
    static const std::array<QString, 63>& DampingTexts();
    // An entry is empty when its code has no text. Codes must stay below the array size, since
    // plain indexing is not checked.
    static const std::array<QString, 32>& TuningTexts();
    static const std::array<QString, 256>& PulseWidthTexts();

    // The three freeze operations and the button handlers (the large panel's
    // hot keys call the handlers directly).
    void Freeze();
    void Unfreeze();
    void FreezePeak();
    void FrzButton_Click();
    void DGSButton_Click();
    void m_SpecialButton_Click();
    // A loaded peak-freeze state: the button reads "Un&freeze", the gain is free.
    void restorePeakFreeze();
    // A loaded spectrum display: menu page 2, the spectrum panel in front with
    // the result of the stored marks (showPanel: and shown in the menu's place).
    void showStoredSpectrum(bool showPanel);
    // The dB/mm button is shown only on menu page 6 with DAC mode 3.
    void updateDBMMButton();
    // Call after a change of language or of the DGS state; it does nothing while the large panel
    // is closed.
    void SetNewPulserReceiverCaption();
    // Whole instrument state in the key RegKeyName.
    void SaveToRegistry();
    // Loads the boards only and leaves the instrument unfrozen; menu, panel and caption are not
    // brought up to date.
    void LoadFromRegistry();

private slots:
    // The part before the last underscore names the sender. Initialize passes these prefixes for
    // the three boards when it connects their events, so the slot names are part of the wiring.
    void m_myDigital_ChangeOccured();
    void m_myDigital_FFTChange(vb::Bool FFTOn);
    void m_myDigital_SetMyGain();
    void m_myDigital_ChangeDGSState(int16_t DacMode);
    void m_myPulser_ChangeOccured();
    void m_myResiver_ChangeOccured();
    void m_mymenu_MenuChanged();
    void m_fftPanel_StartMeasure();
    void PRForm_UnloadRequest();
    void SmallPRForm_DeactivateMe();
    void SmallPRForm_ZoomIn();
    void SmallPRForm_ZoomOut();
    // The handlers are public because other code calls them directly; these small slots only give
    // the button signals something to connect to.
    void onFrzButtonClick() { FrzButton_Click(); }
    void onDGSButtonClick() { DGSButton_Click(); }
    void onSpecialButtonClick() { m_SpecialButton_Click(); }

private:
    // Gives access to a board that must exist. The deleter is a template parameter because the
    // digitizer has its own deleter type and the other two boards do not.
    template <class B, class D>
    static B& need(const std::unique_ptr<B, D>& board)
    {
        if (!board)
            throw com::Error(91);
        // The reference is good only until releaseBoards runs, so it must not be kept beyond the
        // call.
        return *board;
    }
    void releaseBoards();
    QObject* aScanObject() const;
    bool dgsTableExists() const;
    void showAScanWindow(bool small, float FrmLeft, float FrmTop, const vb::Variant& FrmPosition);
    void notify(int16_t code);
    // Returns the library string with this number, or builtIn when no language handle is set.
    QString text(int id, const QString& builtIn) const;
    void setGainLimits(float minValue, float maxValue);
    int16_t digitalDisplay() const;
    void setBoardsMenu(int16_t page);
    void lockDigitalForDGS(bool lock);
    void releaseLargePanel();
    void showLargePanel();
    void releaseAScanWindow();
    // Null when no menu has been set, as its users check; the same goes for fftPanel().
    QObject* menu() const;
    QObject* fftPanel() const;

    // Name of the subkey for this driver's settings. It is read afresh on each load and save, so a
    // change takes effect with the next one.
    QString regKeyName_ = QStringLiteral("Korin34");
    // Used by the pulser and the receiver, and mirrored in the library context. The boards receive
    // their address in Initialize, so changing the member later does not move them.
    int16_t dravikBase_ = 800;
    int16_t adcBase_ = 576;
    // Zero means that no language library is in use.
    lang::Handle multilanguageID_ = 0;
    vb::Bool enabled_ = vb::True;
    int16_t menuNo_ = 0;
    vb::Bool allowSmallZoom_ = vb::False;
    int16_t extAppID_ = 99;
    QString resFolder_;
    QString specialCaption_;
    com::Ref<com::IPicture> specialPic_;
    com::Ref<_PRNotify> notifyObject_;
    ObjectRef aScanPictureRef_;
    // The box belongs to its form. A QPointer turns null when the box is destroyed, so no dangling
    // pointer remains here.
    QPointer<forms::PictureBox> aScanPicture_;
    // The spectrum marks read back from the A-scan control.
    struct FFTMarkRecord {
        // A frequency of -1 marks an unset entry once the marks have been read; the 0 here is only
        // the state before that.
        float Freq = 0;
        int16_t x = 0;
        int16_t y = 0;
    };
    // Filled by showStoredSpectrum with the three marks the digitizer reports.
    std::array<FFTMarkRecord, 3> FFTMarkSet{};

    // The digitizer's header is heavy: its deleter lives with the driver's code.
    struct DigitalDeleter {
        void operator()(Korin34Dig* p) const;
    };
    // Members are destroyed in reverse order, which would take the digitizer last of the three
    // boards. It has to go first, so the destructor calls releaseBoards and does not leave this to
    // the declaration order.
    std::unique_ptr<Korin34Dig, DigitalDeleter> m_myDigital;
    std::unique_ptr<Korin34Pul> m_myPulser;
    std::unique_ptr<Korin34Rec> m_myResiver;
    // Null while the large panel is not shown. Caption handling and the DGS button test this
    // before they touch the window.
    std::unique_ptr<LargePanel> PRForm;
    // Holds the separate A-scan window. CalibrateZero works only while it exists.
    std::unique_ptr<AScanWindow> SmallPRForm;
    std::unique_ptr<DGSSetupWindow> dgsSetup_;
    ObjectRef m_fftPanelRef;
    ObjectRef m_mymenuRef;
    // Holds the object as it was handed in, while FrzButton below is the typed pointer used to
    // change the caption. The destructor clears the two together.
    ObjectRef FrzButtonRef;
    ObjectRef m_SpecialButtonRef;
    QPointer<forms::CommandButton> FrzButton;
    QPointer<forms::CommandButton> DGSButton;
    QPointer<forms::CommandButton> m_SpecialButton;
};

} // namespace dravik36
