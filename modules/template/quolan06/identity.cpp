// The template's own module: the template with its own identity.
#include <module.h>

namespace tmpl {

Module& thisModule()
{
    thread_local Module module(templateIdentity());
    return module;
}

} // namespace tmpl
