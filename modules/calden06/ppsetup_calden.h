#pragma once
// The expert scan set-up page of a stored inspection: the template's page
// without the pipe radius, "Scan Above Top of Weld" in place of the
// heat-affected zone, the root option as the picture of its value, on top of
// the other windows and closed by Escape as well.
#include <ppsetup.h>

namespace calden06 {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());

    void AttachReader(tmpl::Reader& TheReader) override;

    forms::PictureBox* Picture1 = nullptr; // the root option

protected:
    void design() override;
    bool EscapeCloses() const override { return true; }
    bool ShowsPipeRadius() const override { return false; }
    int16_t keptAbove(tmpl::Reader& TheReader) const override;
    int aboveCaption() const override { return 127; }
};

} // namespace calden06
