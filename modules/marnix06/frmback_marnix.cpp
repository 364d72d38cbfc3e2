/*
 * Opens the template's wizard under the long-weld controller and, on its unload, drops the shared
 * weld geometry, after which InspForm::geometry() throws until a new one is set.
 */
#include "frmback_marnix.h"

#include "marnix.h"

#include <inspector.h>

namespace marnix06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

void frmBack::QueryUnloadHook()
{
    marnixContext(m_module).Geometry.reset();
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace marnix06

#include "moc_frmback_marnix.cpp"
