/*
 * Adapts the family's stored-data views to the flat module by changing two of them after or
 * instead of the base's work and passing the other page kinds on.
 */
#include "views_ostrum.h"

#include <views.h>

#include <forms/controls.h>
#include <forms/screen.h>

namespace ostrum06 {

void PPSetup::design()
{
    // The base runs first, so that its controls exist for the loop.
    tmpl::cscan::PPSetup::design();
    // A flat object has no curvature: its caption and box stay hidden.
    for (forms::Control* c : Controls())
        if (c->Name() == u"EditBox7" || (c->Name() == u"Label1" && c->Index() == 0))
            c->setVisible(false);
}

double frmColor::openingTop(double height) const
{
    // A dialog 3000 high on a screen 11520 high opens at 8520.
    return forms::Screen.Height() - height;
}

std::unique_ptr<tmpl::PPInfoPage> NewInfoPage(tmpl::Module& module, tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module);
    return vendal06::NewInfoPage(module, page);
}

} // namespace ostrum06

#include "moc_views_ostrum.cpp"
