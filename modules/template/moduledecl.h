#pragma once
// The module's class and its parts by name, for headers that only hold or
// pass them by reference (a source that uses them includes module.h), and the
// parameter types, which parameters and their tables share.
#include <cstdint>

namespace tmpl {

class Module;
struct ModuleContext;
struct ModuleIdentity;
struct SetupSheetLayout;

// InspParam types.
enum ParamType : int32_t { ptText = 0, ptInteger = 1, ptLong = 2, ptSingle = 3 };

// The module of this library (one per thread); defined by each deliverable.
Module& thisModule();

} // namespace tmpl
