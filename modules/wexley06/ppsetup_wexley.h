#pragma once
// The corrosion set-up of a stored map, read only: scan index, region width,
// depth and thickness, the microphone base, the coupling monitor and the
// curvature diameter, under three pictures; Escape closes it like its close
// button.
#include <ppsetup.h>

namespace wexley06 {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());

    void AttachReader(tmpl::Reader& TheReader) override;

    forms::CommandButton* Command1 = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
};

} // namespace wexley06
