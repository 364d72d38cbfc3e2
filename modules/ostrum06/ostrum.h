#pragma once
// The combined flat module: the combined C-scan family's library with this
// module's identity and tables (no curvature).
#include <vendal.h>

namespace ostrum06 {

// The module's identity and tables: the family's without the curvature.
const tmpl::ModuleIdentity& ostrumIdentity();

// The module's class (module_ostrum.h), for the sources that use it.
class Ostrum06Module;

// This library's module (tmpl::thisModule()).
Ostrum06Module& ostrumModule();

using Inspector = vendal06::Inspector;
using Reader = vendal06::Reader;

} // namespace ostrum06
