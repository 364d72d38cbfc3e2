#pragma once
// The probe of a stored inspection: its name, delay, angle and X-value, read
// only; Escape closes the page like its close button.
#include "ppwindow.h"

namespace tmpl {

class PPProbe : public PPInfoPage {
    Q_OBJECT

public:
    explicit PPProbe(Module& module = thisModule());

    void AttachReader(Reader& TheReader) override;

    com::Ref<com::IUnknown> EditBox1, EditBox2, EditBox3, EditBox4;
    com::Ref<com::IUnknown> TTPic1, TTPic2;
    forms::CommandButton* Command1 = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions();
};

} // namespace tmpl
