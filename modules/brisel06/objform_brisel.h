#pragma once
// The plate-crossing object page: the template's page, its captions set in
// the module's order (Exit, Next, then the labels from the comments up).
#include <objform.h>

namespace brisel06 {

class ObjForm : public tmpl::ObjForm {
    Q_OBJECT

public:
    explicit ObjForm(tmpl::Module& module = tmpl::thisModule());
    ~ObjForm() override;

protected:
    void SetCaptions() override;
};

} // namespace brisel06
