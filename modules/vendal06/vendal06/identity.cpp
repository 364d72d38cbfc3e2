// Vendal06's own module: the combined C-scan library with its identity.
#include "module_vendal.h"
#include <module.h>
#include "vendal.h"

namespace tmpl {

Module& thisModule()
{
    thread_local vendal06::Vendal06Module module(vendal06::vendalIdentity());
    return module;
}

} // namespace tmpl
