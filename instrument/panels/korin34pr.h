#pragma once
// The large pulser-receiver panel: the live A-scan with five parameter rows
// beside it whose settings change with the menu page, the measurement
// read-out and alarm lamps, and the buttons of the instrument. The panel owns
// no setting: every row shows the PRProperty of the board driver that is
// current on the page, and the board driver handles the freeze, special and
// DGS buttons.
#include <controls/ascan/interface/pirel35.h>
#include <controls/input/graven/interface/graven.h>
#include <controls/input/kestle35/interface/kestle35.h>
#include <controls/input/yarrow/interface/yarrow.h>
#include <forms/form.h>
#include "interface/dravik36.h"
#include "windows.h"

#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>

namespace com {
class EventSink;
}

namespace forms {
class CommandButton;
class Label;
class Line;
class PictureBox;
class Timer;
} // namespace forms

namespace dravik36 {

class Dravik;
class Korin34;
class PRProperty;

class Korin34PR : public forms::Form, public LargePanel {
    Q_OBJECT
public:
    Korin34PR();
    ~Korin34PR() override;

    static constexpr int kRows = 5;
    static constexpr int kLastMenuPage = 7;

    // LargePanel
    forms::Form& form() override { return *this; }
    // Kept for the load and every later step; set before the form loads.
    void AttachDravik(Dravik* dravik) override;
    _DPirel35* Pirel35() override;
    yarrow::_DYarrow* SaveOpen() override;
    forms::CommandButton* CmdDGS() override;
    forms::CommandButton* CmdTbs() override;
    forms::CommandButton* cmdDBMM() override;
    // Captions of the bottom-row buttons by language, the dB/mm button's visibility.
    void IniSurface() override;
    // The 100 ms read-out: lamps and the measured value.
    void Auto_Meas();
    void ShowMeasure(const QString& text);

    // Controls (valid while loaded).
    com::Ref<_DPirel35> m_Pirel35;
    forms::Control* Pirel35Window = nullptr;
    forms::PictureBox* picAScan = nullptr;
    com::Ref<kestle35::_MenuControl> MenuControl1;
    forms::Control* MenuControl1Window = nullptr;
    com::Ref<kestle35::_FFTPanel> FFTPanel1;
    forms::Control* FFTPanel1Window = nullptr;
    std::array<forms::Label*, kRows> Label{};
    std::array<forms::PictureBox*, kRows> Picture{};
    std::array<com::Ref<graven::_DIParamControl>, kRows> IParamControl;
    std::array<forms::Line*, kRows> Separator{};
    forms::PictureBox* Logo = nullptr;
    forms::CommandButton* CmdExit = nullptr;
    forms::PictureBox* AlarmA = nullptr;
    forms::PictureBox* AlarmB = nullptr;
    forms::Label* LblAlarm = nullptr;
    forms::PictureBox* Measure = nullptr;
    forms::PictureBox* MeasureCaption = nullptr;
    forms::CommandButton* CmdFreeze = nullptr;
    forms::CommandButton* CmdMenuLeft = nullptr;
    forms::CommandButton* CmdMenuRight = nullptr;
    forms::CommandButton* CmdSave = nullptr;
    forms::CommandButton* CmdOpen = nullptr;
    forms::CommandButton* CmdPrint = nullptr;
    forms::CommandButton* m_CmdTbs = nullptr;
    forms::CommandButton* m_CmdDGS = nullptr;
    forms::CommandButton* CmdDelta = nullptr;
    forms::CommandButton* CmdAmp = nullptr;
    forms::CommandButton* m_cmdDBMM = nullptr;
    com::Ref<yarrow::_DYarrow> m_SaveOpen;
    forms::Timer* Timer1 = nullptr;
    forms::Timer* Timer2 = nullptr;

    // Read by tests and by the dialogs that hand the keypad back.
    QObject* hotKeySource() const { return m_chimet; }
    void setHotKeySource(QObject* source);
    // The library's hot-key manager drives the panel again.
    void takeHotKeysBack();
    bool zoomed() const { return m_zoomed; }
    int16_t protectHold() const { return m_protectHold; }

signals:
    void UnloadRequest();

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Resize() override;

private slots:
    void CmdExit_Click();
    void CmdMenuLeft_Click();
    void CmdMenuRight_Click();
    void CmdSave_Click();
    void CmdOpen_Click();
    void CmdPrint_Click();
    void CmdDelta_Click();
    void CmdAmp_Click();
    void cmdDBMM_Click();
    void Timer1_Tick();
    void Timer2_Tick();
    void Pirel35_GateMouseMove(int16_t GateIndex, float NewStart, float NewWidth, int16_t NewThreshold);
    void Pirel35_HighestFFTChanged();
    void Pirel35_BeforeZoom();
    void Pirel35_AfterZoom();
    void Pirel35_ZoomKey(int16_t KeyIndex);
    // Any use of a row's parameter control moves the focus to that row.
    void paramControlUsed();
    void paramControlRightClick();

private:
    void designMenuAndSpectrum();
    void connectControls();
    int rowOf(QObject* paramControl) const;
    static PRProperty* prop(const com::Ref<_PRProperty>& parameter);
    void IniParameters();
    // The rows' parameters in binding order, with their rows and pages.
    struct Binding {
        com::Ref<_PRProperty> (Dravik::*parameter)();
        int row;
        std::initializer_list<int16_t> pages;
    };
    static const Binding kBindings[];
    void focusRow(int row);
    void rowFocusChanged(int row, bool focused);
    int16_t menuNo() const;
    void setMenuNo(int16_t page);
    QString freezeCaption() const;
    bool german() const;
    void SetMeasMenuFlags();
    void ShowAutoCal();
    void runPending();
    void drawLamp(forms::PictureBox& lamp, bool lit);
    // What the read-out and the lamps show: lamps -1 off, 0 dark, 1 lit.
    struct Readout {
        int lampA = -1, lampB = -1;
        std::optional<QString> text;
        bool operator==(const Readout&) const = default;
    };
    std::optional<QString> measuredText();
    Readout m_readout;
    bool m_readoutShown = false;
    void clearBox(forms::PictureBox& box);
    // Context help of a control, by its topic; rows follow the page.
    void showHelp(int topic);
    int rowTopic(int row, bool control) const;
    void m_chimet_HotKeyPressed(int16_t KeyIndex);

    QPointer<Dravik> m_dravikObject;
    Dravik* m_dravik = nullptr;
    QPointer<QObject> m_chimet;
    com::EventSink* m_chimetEvents;
    bool m_zoomed = false;
    QStringList m_hiddenNames;
    int m_hiddenCount = 0;
    int16_t m_protectHold = 0;
    int16_t m_pendingKey = 0;
    bool m_printerInstalled = true;
};

} // namespace dravik36
