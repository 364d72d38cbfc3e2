#pragma once
// The on-line map windows of the combined-scanning family around a map
// control reached late by name (the pulse-echo, attenuation and corrosion
// windows): the map's members, the busy and pause flags, the placement kept
// for the unzoom, the position control and the save dialog; for the windows
// with view options, their frames and options, the button row, the hot keys,
// Back and Clear.
#include "cscan_inspformbase.h"

#include <outside/corvex2006/interface/corvex2006.h>
#include <controls/input/yarrow/interface/yarrow.h>
#include <vb/variant.h>

#include <array>
#include <span>

namespace dravik36 {
class _Instrument;
}

namespace forms {
class CommandButton;
class Control;
class Frame;
class OptionButton;
} // namespace forms

namespace tmpl::cscan {

// The length of a map's trace and of its DAC curve.
inline constexpr int kMapTracePoints = 400, kMapDacPoints = 400;

class MapWindow : public InspFormBase {
    Q_OBJECT

public:
    using InspFormBase::InspFormBase;
    ~MapWindow() override;

    bool busy() const { return m_busy; }
    bool scanPaused() const { return m_scanPaused; }
    virtual QObject* map() const = 0;

    com::Ref<corvex2006::_Corvex2006> Veltimer;
    com::Ref<yarrow::_DYarrow> fDlg;
    forms::CommandButton* Command1 = nullptr;
    // The section and view options, on the windows that have them.
    forms::Frame* Frame1 = nullptr;
    forms::Frame* Frame2 = nullptr;
    forms::OptionButton* Option1 = nullptr; // Global
    forms::OptionButton* Option2 = nullptr; // Section
    forms::OptionButton* Option3 = nullptr; // End
    forms::OptionButton* Option4 = nullptr; // Side

public slots:
    virtual void cmdZoom_Click() = 0;
    virtual void CmdUnzoom_Click() = 0;
    // After the question of an unsaved scan: the instrument's notifications
    // and windows dropped, firing on, the step back.
    virtual void cmdBack_Click();
    // After the question of an unsaved scan: the map cleared.
    virtual void cmdClear_Click();
    // Escape: the unzoom in the zoom view, else Back.
    void Command1_Click() override;

protected:
    // The map control's name on the window.
    virtual QString mapName() const = 0;
    vb::Variant mapCall(QStringView member, std::initializer_list<vb::Variant> args = {});
    vb::Variant mapGet(QStringView member) const;
    void mapLet(QStringView member, const vb::Variant& v);
    bool zoomed() const;
    forms::Control& mapWindow();
    forms::Control& window(const char* name);
    // The focus to the window and the map (which brings its window to the front), a failure ignored.
    void focusMap();
    float param(QStringView name) const;
    // The map paused, busy, while the question of an unsaved scan is up.
    void holdRecording(bool held) override;
    // The placement of Form_Load, kept for the unzoom.
    void placeAndKeep(double left, double top, double width, double height);
    // The window's place as it stands, kept for the unzoom (taken again at
    // every zoom: a place kept before the window was first shown lacks its
    // frame, and the unzoom would give the client area less room).
    void keepPlace();
    void restorePlace();
    // The layout's placement (twips): Move to that design place and size; but once a zoom kept the
    // window's place while it stood at that design place, the kept place, so that a window first
    // placed before the window manager's frame came returns from the zoom view where and as large
    // as it was.
    void placeAtDesign(double left, double top, double width, double height);

    // A borderless frame of the page's colour for options, Width twips wide.
    forms::Frame* addViewFrame(const char* name, double width);
    // A bold navy option button in the frame (twips).
    forms::OptionButton* addViewOption(const char* name, const char* caption, forms::Frame* in, double left,
                                       double width);
    // The frames Frame1 (Global, Section) and Frame2 (Side, End), 2475 twips each.
    void designViewOptions();
    // Back, Save, Clear, Zoom and Exit (widths in twips, Height twips high),
    // the hidden unzoom button, Command1 (Escape) off the window, the save
    // dialog and the position control.
    void designCommands(const std::array<double, 5>& widths, double height);

    // Save, Clear, Zoom, Exit, and on a window with view options Section and
    // View (each toggles its pair); none while busy.
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;
    // The measuring stopped, the noise output 0 where one was set, the
    // coordinate input and the alarm off.
    void WriteBack() override;

    bool m_busy = false;
    bool m_scanPaused = true;
    double m_savedLeft = 0, m_savedTop = 0, m_savedWidth = 0, m_savedHeight = 0;
    // The design place of the last placeAtDesign, and the one the kept place was taken at.
    std::array<double, 4> m_design{-1, -1, -1, -1}, m_keptAtDesign{-1, -1, -1, -1};
};

// The answers to a map's settings and DAC requests from the instrument.
void AnswerSettingsRequest(dravik36::_Instrument& Instrument, int16_t& RFDisplay, float& DisplayDelay, float& Range,
                           int32_t& PointCount, float& Velocity, float& ProbeDelay, float& GateStart,
                           float& GateWidth, int16_t& GateThreshold);
void AnswerDacRequest(dravik36::_Instrument& Instrument, int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve);
// The probe position of a tick: X and L (from the L zero) in the Inspector's units.
void ProbePosition(corvex2006::_Corvex2006& Veltimer, Inspector& Inspector, float& X, float& L);

} // namespace tmpl::cscan
