#pragma once
// The corrosion module's on-line map window (wizard step 8): the map control
// Kilvane1 paces the acquisition and asks the window for the region, the
// instrument's A-scan settings, the DAC curve and the object's curvature; on
// each tick the window hands it the probe position and the current trace.
// Save hands the control to the Inspector's writer, which appends the
// control's own data. The window sits at the right edge of the screen with
// the wizard's colour strip and read-out label left of a 206-pixel column.
#include <cscan_inspformbase.h>

#include <outside/brantle06/interface/brantle06.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <controls/input/yarrow/interface/yarrow.h>

#include <span>

namespace forms {
class CommandButton;
class Frame;
class Label;
class OptionButton;
} // namespace forms

namespace wexley06 {

class frmBack;

class InspForm : public tmpl::cscan::InspFormBase {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The map busy over a thickness it could not read: default pointer, text 536.
    void NewCaption_4();
    // The window at the screen's right edge around the map, the strip and the
    // read-out label left of the 206-pixel column (Form_Resize, the end of the zoom view).
    void Layout();

    bool busy() const { return m_busy; }
    float thickness() const { return m_thickness; }
    const vb::Array<QString>& scaleLabels() const { return m_labels; }
    QObject* map() const;

    com::Ref<com::IUnknown> Kilvane1;
    com::Ref<corvex2006::_Corvex2006> Veltimer;
    com::Ref<yarrow::_DYarrow> fDlg;
    forms::Frame* Frame1 = nullptr;
    forms::Frame* Frame2 = nullptr;
    forms::OptionButton* Option1 = nullptr; // Global
    forms::OptionButton* Option2 = nullptr; // Section
    forms::OptionButton* Option3 = nullptr; // End
    forms::OptionButton* Option4 = nullptr; // Side
    forms::CommandButton* Command1 = nullptr;

public slots:
    void cmdBack_Click();
    void cmdSave_Click();
    void cmdClear_Click();
    void cmdZoom_Click();
    void CmdUnzoom_Click();
    void Command1_Click() override;
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void myNotify_Notification(int16_t NotifyMessage);

    // ---- the map control's requests and reports
    void Kilvane1_GeometryRequest(int32_t& Unit, float& Base, float& RegionWidth, float& RegionDepth,
                                  float& RegionThick, float& ScanIndex);
    void Kilvane1_SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count, float& Velocity,
                                  float& ProbeDelay, float& AStart, float& AWidth, int16_t& Threshold);
    void Kilvane1_DacRequest(int16_t& HasCurve, int16_t& CurveValue, std::span<int16_t> Points);
    void Kilvane1_CurvatureRequest(int16_t& Curved, float& Radius, float& Thick);
    void Kilvane1_AlarmUpdate();
    void Kilvane1_ModeChanged(int32_t Busy);
    void Kilvane1_ThicknessReadout(float Value);
    void Kilvane1_ScanTick();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    // The unload: the measuring stopped, the board's outputs and the alarm off, the strip and label hidden.
    void WriteBack() override;
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

private:
    vb::Variant mapCall(QStringView member, std::initializer_list<vb::Variant> args = {});
    vb::Variant mapGet(QStringView member) const;
    void mapLet(QStringView member, const vb::Variant& v);
    forms::Control& mapWindow();
    forms::Control& window(const char* name);
    com::Ref<brantle06::_IColScale> colourStrip() const;
    forms::Label* readout() const;
    void showStrip(bool visible);
    void focusMap();
    // The map paused, busy, while the question of an unsaved scan is up.
    void holdRecording(bool held) override;
    void showSmallWindow();
    float param(QStringView name) const;
    bool mm() const;

    bool m_busy = false;
    double m_savedLeft = 0, m_savedTop = 0, m_savedWidth = 0, m_savedHeight = 0;
    double m_zoomButtonWidth = 0;
    float m_thickness = 0;
    vb::Array<QString> m_labels;
};

} // namespace wexley06
