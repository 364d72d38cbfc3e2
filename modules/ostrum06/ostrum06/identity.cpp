// Ostrum06's own module: the combined C-scan library with the flat module's identity.
#include "ostrum.h"

namespace tmpl {

Module& thisModule()
{
    thread_local vendal06::Vendal06Module module(ostrum06::ostrumIdentity());
    return module;
}

} // namespace tmpl
