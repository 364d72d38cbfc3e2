#pragma once
// The encoder calibration dialog (template 2002): Step 1 clears the counter
// at the zero point, Step 2 divides 300 mm (12 in) by the steps counted to
// the end point and hands the factor to the test dialog; only a Yes there
// ends the calibration with OK. The polling thread counts in the measuring
// state and keeps the marks that the 150 ms timer draws from (the blinking
// arrow, the wrong-direction warning); it touches no window and posts the
// end to the window thread when the encoder is unplugged.
#include "appletdialog.h"
#include "encodertestdlg.h"

#include <encoder/common/board.h>
#include <encoder/common/polling.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/keyboardinput.h>
#include <forms/timer.h>

#include <QImage>
#include <atomic>
#include <memory>

namespace temblor {

class CCalibrateDlg : public AppletDialog {
    Q_OBJECT
public:
    CCalibrateDlg();
    ~CCalibrateDlg() override;

    // The caller's inputs, set before each run (an empty name for a new encoder).
    QString m_name;
    bool m_inch = false;
    encoder::EncoderCounterType m_type = encoder::EncoderCounterType::Counter14;
    // The result after OK: millimetres per step.
    float m_factor = 0;

    // IDOK when the test of the measured factor was answered Yes; IDCANCEL
    // for Cancel, the close box or an unplugged encoder.
    int DoModal();

    forms::CommandButton *m_step1 = nullptr, *m_step2 = nullptr, *m_restart = nullptr, *m_cancel = nullptr;
    // The test dialog Step 2 runs.
    CEncoderTestDlg m_testDlg;

    // What the dialog holds and shows (tests).
    int state() const { return m_state; }
    int32_t total() const { return m_total; }
    bool reverseMark() const { return m_reverse; }
    bool steadyMark() const { return m_steady; }
    bool warningShown() const { return m_warningShown; }
    std::vector<ShownPicture> shownPictures() const override;
    // The default look: the button the operator is meant to press next.
    forms::CommandButton* defaultLook() const { return m_defaultLook; }
    const QImage& screen() const { return m_screen; }

protected:
    void design() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Paint() override;

private:
    bool PollCycle();
    void OnTimer();
    void OnStep1();
    void OnStep2();
    void OnRestart();
    void setDefaultLook(forms::CommandButton* b);
    void showReady();
    void drawPanel();
    void drawScene();
    void drawWarning();
    void drawArrow(bool shown);
    void update();

    std::atomic<int> m_state{1};
    std::atomic<int32_t> m_total{0}, m_last{0};
    std::atomic<bool> m_reverse{false}, m_redraw{false}, m_steady{true};
    std::atomic<bool> m_visible{false};
    bool m_blink = false;
    bool m_message = false;
    bool m_warningShown = false;
    forms::CommandButton* m_defaultLook = nullptr;
    forms::Timer* m_timer = nullptr;
    QImage m_panel, m_scene, m_warning, m_check, m_arrow, m_screen;
    encoder::PollingThread m_thread{encoder::PollingThread::Rule::Applet};
    std::unique_ptr<forms::KeyboardHook> m_enterHook;
};

} // namespace temblor
