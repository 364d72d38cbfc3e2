#pragma once
// The wizard controller the combined-scanning modules share (combined C-scan,
// corrosion): the template's controller whose answer to the large window's
// special button first checks that the instrument is set up for a map: no
// FFT display, a probe angle of zero and a gate A that overlaps the
// displayed range. The first failing check is shown (the hot keys held
// back while its box is up) and the large window stays open.
#include "frmback.h"

namespace tmpl::cscan {

// The instrument's read-outs CheckGateA looks at.
struct GateASetup {
    float aSwitch = 0, aStart = 0, aWidth = 0;
    float velocity = 0, probeDelay = 0, displayDelay = 0, range = 0;
};

// Whether gate A is switched on, has a width and overlaps the displayed
// range (every product and sum taken as a single).
bool GateAOverlapsDisplay(const GateASetup& s);

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    using tmpl::frmBack::frmBack;

    // False without an instrument, and where GateAOverlapsDisplay says so.
    bool CheckGateA() const;

protected:
    void AnswerSpecial() override;
    // The text of the first check the instrument fails, or "" when it passes.
    QString FailedSetupCheck() const;
};

} // namespace tmpl::cscan
