#pragma once
// The combined flat module's class: the family's module with this module's
// identity and pages. Only the sources that use it include this header; the
// others name it through ostrum.h.
#include "ostrum.h"

#include <module_vendal.h>

namespace ostrum06 {

// The family's module with this identity and this module's pages.
class Ostrum06Module : public vendal06::Vendal06Module {
public:
    Ostrum06Module();
};

} // namespace ostrum06
