#pragma once
// The transverse-scan module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through halvern.h.
#include "halvern.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace halvern06 {

class Halvern06Module : public tmpl::ModuleWith<Halvern06Module, Halvern06Context> {
public:
    Halvern06Module();

    Halvern06Context& halvern() { return own(); }
};

} // namespace halvern06
