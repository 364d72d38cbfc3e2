#pragma once
// The colour-count dialog: a number display with an up-down control, OK and
// Cancel. The scale follows the number while it spins; the panel restores the
// number it had when the dialog ends with Cancel.
#include <forms/form.h>

#include <QString>

#include <cstdint>

namespace forms {
class CommandButton;
class Label;
}

namespace lornet {

class CScalePanel;
class UpDown;

class CColorCountDialog : public forms::Form {
    Q_OBJECT
public:
    static constexpr int kOK = 1, kCancel = 2;
    static constexpr int kMinCount = 2, kMaxCount = 255;

    CColorCountDialog();
    ~CColorCountDialog() override;

    // Runs modally; kOK or kCancel.
    int DoModal();

    int32_t m_langDll = 0;
    int32_t m_count = 0;
    CScalePanel* m_panel = nullptr;
    forms::CommandButton* m_cancelButton = nullptr;
    UpDown* m_spin = nullptr;
    forms::Label* m_countDisplay = nullptr;
    forms::CommandButton* m_okButton = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void place();
    void sendCount(int count);
    void end(int result);
    // A digit typed: the count typed so far, taken as soon as it is one.
    void typeDigit(int digit);
    int m_result = kCancel;
    QString m_typed;
};

} // namespace lornet
