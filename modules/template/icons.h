#pragma once
// The module's icon resources: 101 (32 × 32, large) and 106 (16 × 16, small),
// 104 and 105 (the coupling alarm off and on), looked up by number as the
// other resource pictures are, under the module's library name; 101 to 103
// and 106 drawn by the module (the template's drawing by default).
#include <com/picture.h>

namespace tmpl {

struct ModuleIdentity;

com::Ref<com::IPicture> LoadIconResource(const ModuleIdentity& module, int resource);

} // namespace tmpl
