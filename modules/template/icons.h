#pragma once
// The module's icon resources: 101 (32 × 32, large) and 106 (16 × 16, small),
// 104 and 105 (the coupling alarm off and on), looked up by number as the
// other resource pictures are.
#include <com/picture.h>

namespace tmpl {

com::Ref<com::IPicture> LoadIconResource(int resource);

} // namespace tmpl
