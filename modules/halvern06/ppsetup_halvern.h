#pragma once
// The transverse scan set-up page of a stored inspection: the set-up picture
// at the left, scan index, weld thickness, base, weld width, respect angle,
// skip and probe width down the right edge, the coupling and swivel monitors
// along the bottom, the DAC flag that keeps what the file holds, and Escape
// closing the page like its Close button.
#include <ppsetup.h>

namespace halvern06 {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());

    void AttachReader(tmpl::Reader& TheReader) override;

    com::Ref<com::IUnknown> EditResAng;

protected:
    void design() override;
    void Form_Load() override;
    bool EscapeCloses() const override { return true; }
};

} // namespace halvern06
