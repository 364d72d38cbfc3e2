#pragma once
// The planar inspection data page: the template's page, fixed on the screen,
// with the module's places of its captions and buttons and the scope in a
// larger font.
#include <inspdataform.h>

namespace golith06 {

class InspDataForm : public tmpl::InspDataForm {
    Q_OBJECT

public:
    explicit InspDataForm(tmpl::Module& module = tmpl::thisModule());
    ~InspDataForm() override;

protected:
    void design() override;
};

} // namespace golith06
