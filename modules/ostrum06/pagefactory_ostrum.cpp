/*
 * Creates the wizard page for a step: the set-up, location and two map steps get this module's
 * classes, and any other step goes to the family's factory.
 */
#include "pagefactory_ostrum.h"

#include "online_ostrum.h"
#include "setupform_ostrum.h"

#include <frmback_vendal.h>

namespace ostrum06 {

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    if (step == vendal06::vsSetup)
        return std::make_unique<SetupForm>(module());
    if (step == vendal06::vsLocation)
        return std::make_unique<LocationForm>(module());
    if (step == vendal06::vsInsp)
        return std::make_unique<InspForm>(module());
    if (step == vendal06::vsSelvane)
        return std::make_unique<frmSelvane>(module());
    return vendal06::PageFactory::createPage(step);
}

// Ostrum06Module's constructor stores this function as makePageFactory; the caller owns the
// factory it returns.
std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace ostrum06

#include "moc_pagefactory_ostrum.cpp"
