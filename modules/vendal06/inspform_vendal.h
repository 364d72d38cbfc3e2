#pragma once
// The pulse-echo on-line map window (the last step of the pulse-echo road):
// the map control Ostrum1 paces the acquisition and asks the window for the
// instrument's A-scan settings, the DAC curve, the curvature and the region;
// on each tick the window hands it the probe position and the current trace.
// Beside it, on the wizard's background, the legend Picture2 and the
// read-out Picture6. Save hands the control to the Inspector's writer,
// which appends the control's own data.
#include <cscan_mapwindow.h>

#include <span>

namespace dravik36 {
class _Instrument;
}

namespace forms {
class CommandButton;
class Form;
class Frame;
class OptionButton;
class PictureBox;
} // namespace forms

namespace vendal06 {

class frmBack;

// The base of the two on-line map windows: the background's pictures and
// read-out, the small A-scan window and the save through the dialog.
class OnlineWindow : public tmpl::cscan::MapWindow {
    Q_OBJECT

public:
    using tmpl::cscan::MapWindow::MapWindow;
    ~OnlineWindow() override;

    const QString& readoutText() const { return m_readout; }

public slots:
    // 1000 the small A-scan window lost the focus: it comes here; 1001 it
    // was enlarged: busy and hidden; 1002 back: shown and focused.
    void myNotify_Notification(int16_t NotifyMessage);

protected:
    // The object's shape handed to the position control: a curved wall of
    // the pipe diameter.
    virtual void HandObjectShape();
    // The instrument's notifications to this window, and its small A-scan
    // window at the left of the 640 x 480 area, level with this window.
    void OpenSmallWindow();
    // Save: the dialog's settings, busy and paused with the map while the
    // dialog is up, the scan written, recording given back on every path.
    void SaveThroughDialog();
    // What the window hides while the save dialog is up (false) and shows
    // again after it (true): nothing.
    virtual void SavingViews(bool shown) { (void)shown; }
    // Clears the background's read-out picture and prints Text centred in it.
    void showReadout(const QString& Text);
    // The lines the read-out strip shows the text in, its font set to theirs.
    static QStringList readoutLines(forms::PictureBox& p, const QString& Text);
    vendal06::frmBack* background() const;
    bool mm() const;

    QString m_readout;
};

class InspForm : public OnlineWindow {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;
    QObject* map() const override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // Clears the read-out picture and prints Text centred in it.
    void ShowCurrThick(const QString& Text);
    // The legend's text rows as last drawn (depth line, dB line) and the read-out.
    const QStringList& legendRows() const { return m_legendRows; }
    // The picture the legend's rows and bar are drawn on.
    forms::PictureBox* legend() const { return legendPicture(); }

    com::Ref<com::IUnknown> Ostrum1;
    forms::Frame* Frame3 = nullptr;
    forms::OptionButton* Option5 = nullptr; // Top Section
    forms::OptionButton* Option6 = nullptr; // Amplitude
    forms::OptionButton* Option7 = nullptr; // Distance

public slots:
    // Back in the zoom view is the unzoom.
    void cmdBack_Click() override;
    void cmdSave_Click() override;
    void cmdZoom_Click() override;
    void CmdUnzoom_Click() override;
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Option7_Click();

    // ---- the map control's requests and reports
    void Ostrum1_SettingsRequest(int16_t& RFDisplay, float& DisplayDelay, float& Range, int32_t& PointCount,
                                 float& Velocity, float& ProbeDelay, float& GateStart, float& GateWidth,
                                 int16_t& GateThreshold);
    void Ostrum1_DacRequest(int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve);
    virtual void Ostrum1_CurvatureRequest(int16_t& Curved, float& Radius, float& GateEnd);
    virtual void Ostrum1_GeometryRequest(int32_t& Units, float& ArcBase, float& RegionWidth, float& GateStart,
                                         float& GateWidth, float& ScanIndex);
    void Ostrum1_ModeChanged(int32_t Active);
    virtual void Ostrum1_AlarmUpdate();
    void Ostrum1_ScanTick();
    virtual void Ostrum1_ThicknessReadout(float Thickness, float Level);

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    // Form_QueryUnload: as the map windows' unload, then the pictures hidden.
    void WriteBack() override;
    // The map windows' hot keys and Top View (Amplitude, Distance, Top Section in turn).
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

    // The legend: 13 depth and dB rows, then the colour bar.
    virtual void DrawScaleLegend();
    // Where the legend is drawn: the background's Picture2.
    virtual forms::PictureBox* legendPicture() const;
    // The decimals of the legend's depths after the first in inches: 2.
    virtual int legendInchDecimals() const { return 2; }
    // The map's colouring by the on-line colour scale's mode.
    virtual void SetMapColors();
    // The noise output, coordinate input and noise check from NoiseLevel;
    // the views Distance, Global and Side.
    void StartNoiseCheckAndViews();
    QString mapName() const override { return QStringLiteral("Ostrum1"); }
    // The legend and the background's read-out strip shown or hidden.
    virtual void showPictures(bool legend, bool readout);
    // The map's real-shape window shown or hidden.
    virtual void showActive(bool on);
    // The legend and the map's real-shape window are away while the save dialog is up.
    void SavingViews(bool shown) override;
    virtual void Layout();
    // The read-out of depth (Decimals) and amplitude in the background's strip.
    void showDepthReadout(float Depth, float Amplitude, int Decimals);

private:
    void showSmallWindow();

    double m_zoomButtonWidth = 0;
    QStringList m_legendRows;
};

// What the two on-line windows share: the answers to their maps' settings
// and DAC requests and the probe position of a tick (the family's), the
// position control's set-up and the save of a scan (firing level into
// element 35, the map's data appended; a failure is told and the window goes on).
using tmpl::cscan::AnswerDacRequest;
using tmpl::cscan::AnswerSettingsRequest;
using tmpl::cscan::ProbePosition;
// The position control's velocity, base and zero offset (the object's shape
// is the window's HandObjectShape).
void SetUpPositionControl(corvex2006::_Corvex2006& Veltimer, tmpl::Inspector& Inspector);
// Whether the file was written (a failure is told the operator).
bool SaveScan(forms::Form& Window, tmpl::Inspector& Inspector, dravik36::_Instrument& Instrument,
              const QString& Path, QObject* Map);

// The arc on the curved object's surface between the points below the two
// microphones: D * arctan(0.5 B / (0.5 D + 80 mm)), 0 decimals in mm, 2 in inches.
float ArcBase(float Diameter, float Base, float InchFactor);

} // namespace vendal06
