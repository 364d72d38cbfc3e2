#pragma once
// The encoder test dialog (template 2010): the coordinate of the encoder
// under a factor, counted from where it stands at the start, so that the
// operator can confirm the factor (Yes) or ask for a recalibration (No).
// The polling thread posts the coordinate's text, and the end when the
// encoder is unplugged, to the window thread.
#include <encoder/common/board.h>
#include <encoder/common/polling.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/timer.h>

#include <atomic>

namespace temblor {

// The coordinate's print format for a factor (in the unit shown).
QString CoordinateFormat(float factor, bool inch);

class CEncoderTestDlg : public forms::Form {
    Q_OBJECT
public:
    // The caller's inputs, set before each run.
    float m_factor = 0;
    encoder::EncoderCounterType m_type = encoder::EncoderCounterType::Counter14;
    QString m_name;
    bool m_inch = false;

    // IDOK for Yes; IDCANCEL for No, the close box or an unplugged encoder.
    int DoModal();

    forms::Label* m_coordinate = nullptr;
    forms::CommandButton *m_reset = nullptr, *m_yes = nullptr, *m_no = nullptr;
    QString format() const { return m_format; }

protected:
    void design() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    bool PollCycle();
    void OnReset();
    void end(int result);

    QString m_format;
    float m_shownFactor = 0;
    std::atomic<int32_t> m_total{0}, m_last{0};
    encoder::PollingThread m_thread{encoder::PollingThread::Rule::Applet};
    forms::Timer* m_timer = nullptr;
    int m_result = 2;
};

} // namespace temblor
