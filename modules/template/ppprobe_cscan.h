#pragma once
// The probe of a stored map of the combined-scanning family: its name only,
// read only; Escape closes the page like its close button.
#include "ppwindow.h"

namespace tmpl::cscan {

class PPProbe : public PPInfoPage {
    Q_OBJECT

public:
    explicit PPProbe(Module& module = thisModule());

    // The probe name with its character set (InspParam.GetTextValue); the
    // page keeps no reference to the Reader.
    void AttachReader(Reader& TheReader) override;

    com::Ref<com::IUnknown> EditBox1;
    forms::CommandButton* Command1 = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions();
};

} // namespace tmpl::cscan
