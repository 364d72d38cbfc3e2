/*
 * Sets up the wizard pages of this module. MakePageFactory hands out a PageFactory bound to the
 * module, and createPage turns a step number into a newly made page that the caller owns. Steps
 * that need no change use the shared template and scanning pages, while set-up, location and
 * inspection use classes of this module.
 */
#include "pagefactory_wexley.h"

#include "frmback_wexley.h"
#include "inspform_wexley.h"
#include "setupform_wexley.h"

#include <couplingform.h>
#include <cscan_entrypages.h>
#include <cscan_probeform.h>
#include <inspector.h>

namespace wexley06 {

void LocationForm::design()
{
    // The base design comes first because the lines below look its buttons and read-out strip up
    // by name to move them.
    tmpl::cscan::LocationForm::design();
    Move(Left(), Top(), 5115, 4575);
    controlNamed(QStringLiteral("CmdButton4"))->Move(30, 3885, 1530, 525);   // Exit
    controlNamed(QStringLiteral("CmdButton3"))->Move(1860, 3885, 1530, 525); // Back
    controlNamed(QStringLiteral("CmdButton2"))->Move(3465, 3885, 1530, 525); // Next
    // The position read-out strip between the picture and the raised buttons.
    controlNamed(QStringLiteral("Veltimer"))->Move(75, 3660, 4920, 225);
}

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case wxObject:
        return std::make_unique<tmpl::cscan::ObjForm>(module());
    case wxInspData:
        return std::make_unique<tmpl::cscan::InspDataForm>(module());
    case wxProbe:
        return std::make_unique<tmpl::cscan::ProbeForm>(module());
    case wxSetup:
        return std::make_unique<SetupForm>(module());
    case wxCoupling:
        return std::make_unique<tmpl::CouplingForm>(module());
    case wxLocation:
        return std::make_unique<LocationForm>(module());
    case wxInsp:
        return std::make_unique<InspForm>(module());
    // An unknown step yields null, so callers must test the result.
    default:
        return nullptr;
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace wexley06

#include "moc_pagefactory_wexley.cpp"
