#pragma once
// The nozzle module's class: the template's module with the variables of its
// own. Only the sources that use it include this header; the others name
// it through trask.h.
#include "trask.h"

#include <moduleclass.h>
#include <modulewith.h>

namespace trask06 {

class Trask06Module : public tmpl::ModuleWith<Trask06Module, Trask06Context> {
public:
    Trask06Module();

    Trask06Context& trask() { return own(); }
    void inspectorCreated(tmpl::Inspector& inspector) override;
};

} // namespace trask06
