#pragma once
// The nozzle instrument settings sheet: the template's sheet, closed by
// Escape as well.
#include <korin34setup.h>

namespace trask06 {

class Korin34Setup : public tmpl::Korin34Setup {
    Q_OBJECT

public:
    using tmpl::Korin34Setup::Korin34Setup;

protected:
    bool EscapeCloses() const override { return true; }
};

} // namespace trask06
