#pragma once
// The plate-crossing module: the template without pipe geometry, with its
// identity and tables.
#include <module.h>

namespace brisel06 {

// The module's identity and tables: the template's without the pipe radius.
const tmpl::ModuleIdentity& briselIdentity();

} // namespace brisel06
