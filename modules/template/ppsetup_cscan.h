#pragma once
// The scan set-up of a stored map of the combined-scanning family, read only:
// scan index, region width, depth and thickness, the microphone base, the
// coupling monitor and the curvature diameter, each with the file's unit,
// under three fixed pictures; Escape closes it like its close button.
#include "ppsetup.h"

namespace tmpl::cscan {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(Module& module = thisModule());

    void AttachReader(Reader& TheReader) override;

    forms::CommandButton* Command1 = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
};

} // namespace tmpl::cscan
