#pragma once
// The module's icon resources: 101 (32 × 32, large) and 106 (16 × 16, small)
// the pipe; 102 and 103 the flush weld and the weld with cap and root,
// looked up by number as the other resource pictures are.
#include <com/picture.h>

namespace tmpl {

com::Ref<com::IPicture> LoadIconResource(int resource);

} // namespace tmpl
