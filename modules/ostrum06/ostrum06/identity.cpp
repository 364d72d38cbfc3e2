// Ostrum06's own module: the combined C-scan library with the flat module's identity.
#include "module_ostrum.h"
#include "ostrum.h"

namespace tmpl {

Module& thisModule()
{
    thread_local ostrum06::Ostrum06Module module;
    return module;
}

} // namespace tmpl
