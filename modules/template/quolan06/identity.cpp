// The template's own module: the template with its own identity.
#include <module.h>
#include <ppform.h>

namespace tmpl {

Module& thisModule()
{
    thread_local Module module(templateIdentity());
    thread_local const bool windows = [] {
        UsePostProcessingWindow(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl
