// The template's own module: the template with its own identity.
#include <frmback.h>
#include <module.h>
#include <moduleclass.h>
#include <ppform.h>

namespace tmpl {

Module& thisModule()
{
    thread_local Module module(templateIdentity());
    thread_local const bool windows = [] {
        module.showWizard = ShowWizard;
        UsePostProcessingWindow(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl
