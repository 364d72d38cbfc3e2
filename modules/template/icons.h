#pragma once
// The module's icon resources: 101 (32 × 32, large) and 106 (16 × 16, small),
// looked up by number as the other resource pictures are, under the module's
// library name and drawn by the module (the template's drawing by default).
#include <com/picture.h>

namespace tmpl {

struct ModuleIdentity;

com::Ref<com::IPicture> LoadIconResource(const ModuleIdentity& module, int resource);

} // namespace tmpl
