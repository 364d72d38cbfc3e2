#pragma once
// The floor-map scan's set-up, read only: the microphones' base with its
// sketch, whether the swivel was monitored and the band of swivel angles.
// Close or Escape gives the post-processing window back.
#include <ppsetup.h>

namespace nerrin06 {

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
    void SetCaptions() override;
};

} // namespace nerrin06
