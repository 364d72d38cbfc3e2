#pragma once
// The long-weld module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through marnix.h.
#include "marnix.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace marnix06 {

class Marnix06Module : public tmpl::ModuleWith<Marnix06Module, Marnix06Context> {
public:
    Marnix06Module();

    Marnix06Context& marnix() { return own(); }
};

} // namespace marnix06
