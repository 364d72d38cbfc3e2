#pragma once
// The region dialog ("ROI"): a copy of the A-scan window with the gate on
// the chosen column's A-scan, and picture buttons that move and size the
// gate and set its threshold. Modal; OK hands back start, width and
// threshold.
#include "ascanwnd.h"

#include <forms/form.h>

#include <QAbstractButton>
#include <array>
#include <span>

namespace zunder35 {

inline constexpr int kRoiDialogId = 215;

// The commands of the dialog's buttons.
enum RoiCommand : int {
    CmdStartLeft = 4096, CmdStartRight = 4097, CmdWider = 4098, CmdNarrower = 4099, CmdThresholdUp = 4100,
    CmdThresholdDown = 4101, CmdOk = 1, CmdCancel = 2,
};

struct RoiValues {
    int start = 0, width = 200, threshold = 10;
};

// The rules of the buttons, on the values alone.
RoiValues applyRoiCommand(RoiValues v, int command, bool rf);

class CROIDlg : public QObject {
    Q_OBJECT
public:
    struct Setup {
        RoiValues values;
        bool rf = false;
        int16_t curveMode = 0;
        std::span<const int16_t> curve;
        std::array<float, 3> offsets{};
        std::span<const int16_t> ascan;
    };
    explicit CROIDlg(const Setup& s);
    ~CROIDlg() override;

    // Runs modally; true for OK (values() then holds the edited region).
    bool DoModal();
    const RoiValues& values() const { return values_; }
    // A button's command, as a click gives it (the harness of a test clicks through it).
    void Command(int command);
    CAScanWnd* ascanWindow() const { return ascan_; }
    forms::Form& form() { return form_; }

private:
    forms::Form form_;
    Setup setup_;
    RoiValues values_;
    CAScanWnd* ascan_ = nullptr;
    bool ok_ = false;
};

// A 30 x 30 owner-drawn picture button of the dialog.
class RoiButton : public QAbstractButton {
    Q_OBJECT
public:
    RoiButton(QWidget* parent, int command, int normal, int pressed);
    int command() const { return command_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int command_, normal_, pressed_;
};

} // namespace zunder35
