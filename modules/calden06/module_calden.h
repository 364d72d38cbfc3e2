#pragma once
// The expert module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through calden.h.
#include "calden.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace calden06 {

class Calden06Module : public tmpl::ModuleWith<Calden06Module, Calden06Context> {
public:
    Calden06Module();

    Calden06Context& calden() { return own(); }
    void inspectorCreated(tmpl::Inspector& inspector) override;
};

} // namespace calden06
