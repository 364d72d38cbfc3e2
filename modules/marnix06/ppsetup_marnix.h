#pragma once
// The long-weld scan set-up page of a stored inspection: the template's page
// closed by Escape as well, with the base (kept in millimetres in both unit
// systems) shown in the file's unit.
#include <ppsetup.h>

namespace marnix06 {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());

    void AttachReader(tmpl::Reader& TheReader) override;

protected:
    bool EscapeCloses() const override { return true; }
};

} // namespace marnix06
