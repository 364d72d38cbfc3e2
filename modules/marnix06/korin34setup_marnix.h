#pragma once
// The long-weld instrument settings sheet: the template's sheet, closed by
// Escape as well.
#include <korin34setup.h>

namespace marnix06 {

class Korin34Setup : public tmpl::Korin34Setup {
    Q_OBJECT

public:
    using tmpl::Korin34Setup::Korin34Setup;

protected:
    bool EscapeCloses() const override { return true; }
};

} // namespace marnix06
