#pragma once
// The long-weld module: the template with its identity and tables, and the
// module-wide variables it adds to the template's (the weld geometry of the
// run and the unit text that geometry reads).
#include <moduledecl.h>

#include <QString>
#include <memory>

namespace marnix06 {

class WeldGeometry;

struct Marnix06Context {
    // Made by the scan set-up page on its first attach, released by the
    // wizard controller when the module ends.
    std::shared_ptr<WeldGeometry> Geometry;
    // The set-up page's copy of Inspector.InchFactorString: "mm" chooses the
    // geometry's millimetre constants, anything else its inch constants.
    QString UnitText;
    // The side of the weld at the last evaluated tick of the swivel monitor or
    // the imaging window: true when the probe stood below the start of zone 1.
    bool WeldSide = false;
};

// The module's class (module_marnix.h), for the sources that use it.
class Marnix06Module;

// The module's identity and tables: the template's with the long-weld values.
const tmpl::ModuleIdentity& marnixIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Marnix06Module& marnixModule();

// The long-weld variables of a window's module (the long-weld module).
Marnix06Context& marnixContext(tmpl::Module& module);

} // namespace marnix06
