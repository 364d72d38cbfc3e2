#pragma once
// The planar probe page: the template's probe page with its buttons placed
// for this module. Its spinners leave the weld-position flag alone (the
// planar weld position does not depend on the probe); in DGS mode a probe
// that is not listed gives way to the first one listed, as outside it; a
// probe file's X-value is held to 0..25 mm (the spinners go on to 50); a
// probe file that could not be written keeps the page and the parameters.
#include <probeform.h>

namespace golith06 {

class ProbeForm : public tmpl::ProbeForm {
    Q_OBJECT

public:
    explicit ProbeForm(tmpl::Module& module = tmpl::thisModule());
    ~ProbeForm() override;

protected:
    void design() override;
    void Spin_Change() override {}
    tmpl::ProbeLimits fileLimits() const override;
    bool selectsFirstInDgs() const override { return true; }
    // Only a written probe is taken: the page stays and the parameters keep their values.
    bool ProbeFileNotWritten() override;
};

} // namespace golith06
