#pragma once
// The plate-crossing scan set-up page: the template's page without pipe
// geometry, in a layout of its own. The weld length lies between fixed
// limits (100 to 500 mm, 4 to 20 in) and the weld thickness rises to a fixed
// maximum (300 mm, 12 in) without a beep; the scan index leaves the weld
// position alone; nothing is painted on the page itself.
#include <setupform.h>

namespace brisel06 {

class SetupForm : public tmpl::SetupForm {
    Q_OBJECT

public:
    explicit SetupForm(tmpl::Module& module = tmpl::thisModule());
    ~SetupForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    com::Ref<brantle06::_TTPic> TTPic2, TTPic3, TTPic4;

public slots:
    void ISpin1_ValueUp() override;
    void ISpin1_ValueDown() override;
    void ISpin5_ValueUp() override;

protected:
    void design() override;
    void Form_Paint() override {}
    QStringList focusOrder() const override;
};

} // namespace brisel06
