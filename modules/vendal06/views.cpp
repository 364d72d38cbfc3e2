/*
 * Turns a page kind into a newly made information page bound to the given module; the caller owns
 * the page, and a kind outside the listed cases gives a null pointer instead of an error.
 */
#include "views.h"

#include <korin34setup.h>
#include <ppinspdata.h>
#include <ppobjform.h>
#include <ppprobe_cscan.h>
#include <ppsetup_cscan.h>

namespace vendal06 {

std::unique_ptr<tmpl::PPInfoPage> NewInfoPage(tmpl::Module& module, tmpl::PPPage page)
{
    switch (page) {
    case tmpl::PPPage::Object: return std::make_unique<tmpl::PPObjForm>(module);
    case tmpl::PPPage::InspData: return std::make_unique<tmpl::PPInspData>(module);
    case tmpl::PPPage::Instrument: return std::make_unique<tmpl::Korin34Setup>(module);
    case tmpl::PPPage::Probe: return std::make_unique<tmpl::cscan::PPProbe>(module);
    case tmpl::PPPage::Setup: return std::make_unique<tmpl::cscan::PPSetup>(module);
    }
    return nullptr;
}

} // namespace vendal06
