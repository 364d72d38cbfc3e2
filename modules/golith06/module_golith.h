#pragma once
// The planar module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through golith06.h.
#include "golith06.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace golith06 {

class Golith06Module : public tmpl::ModuleWith<Golith06Module, Golith06Context> {
public:
    Golith06Module();

    Golith06Context& golith() { return own(); }
    void inspectorCreated(tmpl::Inspector& inspector) override;
};

} // namespace golith06
