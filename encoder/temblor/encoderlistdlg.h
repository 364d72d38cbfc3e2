#pragma once
// The encoder list dialog (template 2001): the records of the registry in
// memory, edited by Add, Rename, Remove, Test and Calibrate and written back
// only on OK. The calibration, test and name dialogs it runs are reached
// through Dialogs, so that each can be run on its own.
#include <encoder/common/board.h>
#include <encoder/common/records.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/timer.h>

#include <functional>
#include <optional>

namespace temblor {

inline constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// The dialogs the list runs; each answers as its dialog ends.
struct Dialogs {
    // A calibration: the new factor (mm per step) on OK, nothing on Cancel.
    std::function<std::optional<float>(const QString& name, bool inch, encoder::EncoderCounterType type)> calibrate;
    // The name entry: the trimmed name on Save, nothing on Cancel.
    std::function<std::optional<QString>(const QString& initial)> enterName;
    // The test: IDOK when the operator confirms the factor (Yes).
    std::function<int(float factor, const QString& name, bool inch, encoder::EncoderCounterType type)> test;
};

// The calibration, name and test dialogs of the applet.
Dialogs AppletDialogs();

class CEncoderListDlg : public forms::Form {
    Q_OBJECT
public:
    // Dialogs the caller does not give are the applet's own.
    CEncoderListDlg(encoder::EncoderCounterType type, const QString& password, Dialogs dialogs = {});

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();

    // What the dialog holds (tests).
    const encoder::EncoderRecordList& records() const { return m_records; }
    bool modified() const { return m_modified; }
    bool inch() const { return m_inch; }

    forms::ListBox* m_list = nullptr;
    forms::CommandButton *m_add = nullptr, *m_rename = nullptr, *m_test = nullptr, *m_calibrate = nullptr,
                         *m_remove = nullptr, *m_ok = nullptr, *m_cancel = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Paint() override;
    void Form_Activate() override;

private:
    void OnTimer();
    void OnAdd();
    void OnRename();
    void OnRemove();
    void OnTest();
    void OnCalibrate();
    void OnOK();
    void OnCancel();
    bool confirmDiscard();
    void fillList();
    // The record of the list box's selection, or -1.
    int selectedRecord() const;
    void selectRecordNamed(const QString& name);
    // The name loop: reserved and duplicate names are refused with a warning.
    std::optional<QString> askName(const QString& initial, int renaming);
    void hideWhile(const std::function<void()>& run);

    encoder::EncoderCounterType m_type;
    QString m_password;
    Dialogs m_dialogs;
    encoder::EncoderRecordList m_records;
    bool m_inch = false;
    bool m_connected = false;
    bool m_modified = false;
    bool m_busy = false;
    int m_result = IDCANCEL;
    bool m_ending = false;
    forms::Timer* m_timer = nullptr;
    forms::Control* m_startFocus = nullptr;
};

// HKLM Software\Velmora Metric is "in" (any case): the dialogs work in inches.
bool ReadInchUnit();

} // namespace temblor
