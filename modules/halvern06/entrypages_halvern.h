#pragma once
// The transverse-scan module's object and inspection data pages: the
// template's pages with their buttons placed for this module.
#include <inspdataform.h>
#include <objform.h>

namespace halvern06 {

class ObjForm : public tmpl::ObjForm {
    Q_OBJECT

public:
    explicit ObjForm(tmpl::Module& module = tmpl::thisModule());
    ~ObjForm() override;

protected:
    void design() override;
};

class InspDataForm : public tmpl::InspDataForm {
    Q_OBJECT

public:
    explicit InspDataForm(tmpl::Module& module = tmpl::thisModule());
    ~InspDataForm() override;

protected:
    void design() override;
};

} // namespace halvern06
