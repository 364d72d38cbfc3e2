#pragma once
// The combined C-scan module's two text pages: the template's object and
// inspection data pages with the module's boxes (the welding method box
// stays, without a parameter: neither filled nor read) and buttons at their
// own places; neither page can be moved.
#include <inspdataform.h>
#include <objform.h>

namespace vendal06 {

class ObjForm : public tmpl::ObjForm {
    Q_OBJECT

public:
    explicit ObjForm(tmpl::Module& module = tmpl::thisModule());

protected:
    void placeButtons() override;
};

class InspDataForm : public tmpl::InspDataForm {
    Q_OBJECT

public:
    explicit InspDataForm(tmpl::Module& module = tmpl::thisModule());

protected:
    void placeButtons() override;
    bool movable() const override { return false; }
};

} // namespace vendal06
