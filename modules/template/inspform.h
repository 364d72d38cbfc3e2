#pragma once
// The on-line imaging window, the last step of the wizard: the volume imaging
// control Fenwright1 records the scan tick by tick from the probe position of
// Veltimer and the instrument's echoes; the operator switches the small view,
// clears, zooms, saves the scan into an inspection data file, goes back or
// leaves. The window stands at the right edge of the screen with the
// instrument's small A-scan window and the wizard's colour-scale strip to its
// left. The tick is in inspform_tick.cpp, its arithmetic in
// inspform_geometry.h.
#include "inspform_geometry.h"
#include "moduledecl.h"
#include "unsavedscan.h"
#include "wizardpage.h"

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <controls/input/yarrow/interface/yarrow.h>
#include <vb/array.h>
#include <vb/error.h>

#include <QPointer>

namespace dravik36 {
class _PRNotify;
class _PRProperty;
} // namespace dravik36

namespace forms {
class CommandButton;
class OptionButton;
} // namespace forms

namespace tmpl {

// The window's own hot keys (the host's manager numbers them).
enum InspHotKey : int16_t { ihkClear = 2, ihkZoom = 3, ihkExit = 4, ihkView = 7, ihkSave = 12 };

// What the imaging window keeps for recording: fixed by AttachInspector.
struct RecordingSetup {
    insp::Beam beam;
    float probeFront = 0;     // index point to the probe's front
    float idleGateStart = 0;  // the gate while the probe is outside the zone
    float idleGateWidth = 0;
    float zoneLimit = 0;      // lateral reach of the last leg beyond the probe front
    float rootGateStart = 0;
    float rootGateWidth = 0;
    float pipeRadius = 0;
    bool dacNormalised = false;
};

// What a tick leaves for the next one.
struct TickState {
    insp::ProbePose pose;
    int16_t swivelAngle = 0;
    float swivelRad = 0;
    int16_t noiseFlag = 0;
    float level = -1;
};

// A save that failed, told the operator (the old file is still there): the
// pointers back to normal, then a warning naming the file and the failure.
void ReportSaveFailure(forms::Form& window, const QString& fileName, const vb::Error& error,
                       const QString& title = kSystemTitle);

class InspForm : public WizardPage {
    Q_OBJECT

public:
    explicit InspForm(Module& module = thisModule());
    ~InspForm() override;

    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::AfterNotifier; }
    void AttachInspector(Inspector& TheInspector) override;
    // Sets the instrument up for recording.
    virtual void Preparation();
    // Hands the tick's indication to the imaging control.
    virtual void DrawDefects();

    // The imaging control the window places (its ProgID) and the name it
    // stands under; events go to the window's handlers under that name
    // first, then to the template's (Fenwright1_…).
    virtual QString imagingProgId() const;
    virtual QString imagingName() const;

    // Controls (set by design()); Fenwright1 is the imaging control whatever its name.
    com::Ref<com::IUnknown> Fenwright1;
    forms::OptionButton* optSide = nullptr;
    forms::OptionButton* optEnd = nullptr;
    com::Ref<brantle06::_CmdButton> cmdBack, cmdSave, cmdClear, cmdZoom, cmdExit, CmdUnzoom;
    com::Ref<yarrow::_DYarrow> fDlg;
    com::Ref<corvex2006::_Corvex2006> Veltimer;

    // For tests and the host: the state the window works with.
    bool busy() const { return m_busy; }
    const RecordingSetup& recording() const { return m_rec; }
    const TickState& tickState() const { return m_tick; }
    const vb::Array<uint8_t>& imageData() const { return m_imageData; }
    const vb::Array<uint8_t>& defectData() const { return m_defectData; }
    // What the scan holds that no file took.
    const UnsavedScan& unsavedScan() const { return m_scan; }

public slots:
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;
    // Escape: Unzoom while zoomed, else Back.
    void Command1_Click() override;
    void cmdBack_Click();
    virtual void cmdExit_Click();
    virtual void cmdClear_Click();
    // Override points of a module's window (the template's behaviour by default).
    virtual void cmdZoom_Click();
    virtual void CmdUnzoom_Click();
    virtual void cmdSave_Click();
    void optSide_Click();
    void optEnd_Click();
    virtual void myNotify_Notification(int16_t NotifyMessage);

    virtual void Fenwright1_ScanTick();
    virtual void Fenwright1_ModeChanged(int32_t Mode);
    void Fenwright1_ImageData(int32_t Size, const vb::Array<uint8_t>& Data);
    void Fenwright1_GainShift(int16_t& Value);
    void Fenwright1_DefectData(const vb::Array<uint8_t>& Data, int32_t Size);

protected:
    // A parameter's value as a single (0 where there is none), an instrument
    // property's value, and a parameter as an object (Nothing for none).
    static float value(InspParam* p);
    static float value(const com::Ref<dravik36::_PRProperty>& p);
    static vb::Variant object(InspParam* p);

    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void SetCaptions() override;

    // Whether an image or defect block of size 0 keeps the bytes of the last
    // one (else they go); its length is 0 either way.
    virtual bool EmptyDataKeepsBytes() const { return false; }
    // The control's active position shown or hidden (a window that never
    // shows it answers with nothing).
    virtual void showActive(bool visible);
    // What the window places beside the zoomed image, once the image is at
    // its place (the template: nothing).
    virtual void placeBesideZoomed(forms::Control& image) { (void)image; }
    // Where the instrument's small window goes at set-up (twips; the
    // template: left of this window, which stands at the screen's right edge).
    virtual double smallWindowLeft();
    // The last set-up step: the pipe's outline below the window (a window
    // without a pipe shows nothing).
    virtual void showRealShape();

    // A window of width x height pixels beside the instrument's small window:
    // both share an area of areaWidth pixels centred on the screen, this one
    // areaOffset pixels into it and centred from top to bottom; areaLeft is
    // the area's left edge (twips), where the small window goes.
    void moveIntoArea(double width, double height, double areaWidth, double areaOffset);
    static double areaLeft(double areaWidth);
    // The window's own colour-scale strip (IColScale1) at its place (pixels).
    com::Ref<com::IUnknown> placeOwnStrip(double left, double top, double width, double height);
    // The probe's beam and front at set-up (answering the angle in radians),
    // and with the root option the root gate from the front to the last leg.
    float setUpBeam(Inspector& in);
    void setUpRootGate(Inspector& in);
    // The position control and the module board at set-up: air velocity,
    // base, zero offset, the noise check (answered), the coordinate and,
    // with the swivel check, the angle.
    bool setUpPositionControl(Inspector& in);
    // The imaging control told whether the noise check is on (the template:
    // as its angle display).
    virtual void showNoiseCheck(bool on);
    // A window laid out on its own: its size, the imaging control at the top
    // left and the width of every button (pixels).
    void sizeOwnLayout(double width, double height, double imageWidth, double imageHeight, double buttonWidth);
    // The resize of a window with its own strip: the strip at the right edge,
    // the imaging control centred left of it, the two view options under the
    // control, each one half of it.
    void placeImageBesideStrip();

    // The palette and the labels of its entries to the control and to a
    // colour-scale strip (none: the control only).
    void setPalette(Inspector& in, const com::Ref<brantle06::_IColScale>& strip);
    // The palette's 13 colours to the control (the template's: SetColors with the count).
    virtual void setControlColours(vb::Array<int32_t>& colors);
    // What SetDacArray takes for no curve (the template's: 0).
    virtual vb::Variant noDacCurve() const { return int32_t(0); }
    // The probe to the control, the instrument's DAC curve (normalised to
    // it while it measures 18), the probe again; HasActiveDac follows.
    void setUpDac(Inspector& in);
    // The instrument's delays (not in DGS mode), angle, measurement mode,
    // gate switches and thresholds for recording.
    void setUpMeasurement(Inspector& in);

    // The tick's parts (inspform_tick.cpp).
    int32_t GetEchoLevel(int16_t& Size);
    void PlotIndication(float EchoTime, float Level, float& MaxLevel);
    void PlotPeak(float SoundPath, int16_t Size, float SoundPath2);
    // GetValues into the trace; m_trace then holds the points it returned.
    void readTrace();

    // Late-bound calls on the imaging control.
    vb::Variant fenwright(QStringView member, std::initializer_list<vb::Variant> args = {});
    // With the caller's variables: what the control leaves in those it takes by reference comes back.
    vb::Variant fenwrightByRef(QStringView member, std::span<vb::Variant> args);
    void letFenwright(QStringView member, const vb::Variant& value);
    bool zoomed();
    forms::Control& fenwrightWindow();
    forms::Control& window(const QString& name);
    // The wizard's colour-scale strip, or null without a wizard. A window
    // with a strip of its own answers null, and the wizard's is left alone.
    virtual com::Ref<brantle06::_IColScale> colourScale() const;
    void showColourScale(bool visible);
    void focusImage();
    // The buttons and view options hidden while zoomed, shown again after.
    virtual void setButtonsVisible(bool visible);
    void probeSetup();
    // The steps that give recording back after a save or a cancelled dialog.
    void endSave();
    // The save of a window whose views stay up: the dialog's name prefix,
    // type and filter, busy and paused while it is up, the scan written,
    // resumeAfterSave on every path (also when the dialog cannot be shown).
    void saveKeepingViews(const QString& namePrefix);
    // Recording given back after saveKeepingViews: not busy, the scan
    // resumed, the focus to the image.
    virtual void resumeAfterSave();
    // An image or defect block of the control kept with its length.
    void takeData(int32_t Size, const vb::Array<uint8_t>& Data, vb::Array<uint8_t>& bytes, int32_t& length);
    // A save that failed: the operator is told (the old file is still there).
    void reportSaveFailure(const QString& fileName, const vb::Error& error);
    // Writes the control's image and defect blocks with the instrument's
    // settings into the file; a failure is reported. The scan counts as
    // saved once the file is written.
    void writeScan(const QString& fileName);
    // Asks the control for its blocks, which its events hand over
    // (SendImageData, SendDefectData).
    virtual void handOverBlocks();
    // The instrument's notifications no longer reach the window.
    void detachNotifications();
    // What Back or Exit switch off on the Inspector as the window is left
    // (the noise output on Exit by default).
    virtual void switchOffOnLeaving(bool exiting);
    // Hands an indication to the control (its scan-point member); a new one
    // leaves the scan unsaved.
    void plotScanPoint(QStringView member, float L, float X, float Depth, int16_t Size);
    // The probe's place and the level of a tick the control records: a new
    // place or level there leaves the scan unsaved.
    void recordTick(float L, float X, float Level) { m_scan.record(L, X, insp::ToInteger(Level)); }
    // Before Exit, Back, Clear or the window's close drop an unsaved scan the
    // operator is asked (UnsavedScan); No (false) goes back to recording.
    bool ConfirmDiscard();
    // The instrument's notification object, made and handed over.
    void connectNotifications();

    bool m_busy = false;
    UnsavedScan m_scan; // since the window opened, the last save or the last clear
    RecordingSetup m_rec;
    TickState m_tick;
    com::Ref<dravik36::_PRNotify> myNotify;
    vb::Array<int16_t> m_aScan{0, 400};
    int16_t m_aScanPoints = 0;
    vb::Array<int16_t> m_trace; // the points GetValues returned, for DrawIndication
    vb::Array<float> m_peaks{0, 25};
    vb::Array<int16_t> m_scratch{0, 400};
    vb::Array<uint8_t> m_imageData, m_defectData;
    int32_t m_imageDataLength = 0, m_defectDataLength = 0;
    double m_savedLeft = 0, m_savedWidth = 0, m_savedTop = 0, m_savedHeight = 0;
    QString m_shapeCaption;
    // The pixel row below the window where the pipe's outline went (-1: none).
    int m_shapeBelow = -1;
    QPointer<QObject> m_fenwright;
};

} // namespace tmpl
