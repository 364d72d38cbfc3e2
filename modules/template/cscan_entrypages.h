#pragma once
// The two text pages of the combined-scanning modules (combined C-scan,
// corrosion): the template's object and inspection data pages with the
// family's buttons at their own places and the welding method box without a
// parameter (neither filled nor read); neither page can be moved.
#include "inspdataform.h"
#include "objform.h"

namespace tmpl::cscan {

class ObjForm : public tmpl::ObjForm {
    Q_OBJECT

public:
    explicit ObjForm(Module& module = thisModule());

protected:
    void placeButtons() override;
};

class InspDataForm : public tmpl::InspDataForm {
    Q_OBJECT

public:
    explicit InspDataForm(Module& module = thisModule());

protected:
    void placeButtons() override;
    bool movable() const override { return false; }
};

} // namespace tmpl::cscan
