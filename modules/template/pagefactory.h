#pragma once
// The wizard's steps and the module's page factory: the wizard controller
// asks the factory for the page of each step when that step is first
// opened. A module replaces a page by a factory of its own that answers its
// subclass for that step and the template's pages for the others.
#include "moduledecl.h"

#include <cstdint>
#include <memory>

namespace tmpl {

class WizardPage;

// The steps of the wizard (the controller's m_step). 3 is never used: the
// instrument's large window stands between the inspection data and the
// probe page. A module that adds steps numbers them on from wsInsp + 1, or
// gives its steps numbers of their own (its pages at 8, 9, 10); the
// controller only compares them.
enum WizardStep : int16_t {
    wsObject = 1,    // ObjForm
    wsInspData = 2,  // InspDataForm (and the large window opened from it)
    wsProbe = 4,     // ProbeForm (and the large window opened by Back from it)
    wsSetup = 5,     // SetupForm
    wsCoupling = 6,  // CouplingForm
    wsLocation = 7,  // LocationForm
    wsSviw = 8,      // SviwForm
    wsInsp = 9,      // InspForm
};

class PageFactory {
public:
    explicit PageFactory(Module& module = thisModule());
    virtual ~PageFactory();
    PageFactory(const PageFactory&) = delete;
    PageFactory& operator=(const PageFactory&) = delete;

    Module& module() const { return m_module; }

    // A new page object for the step, not loaded yet; nullptr for a step that
    // has no page (the controller then stays where it is).
    virtual std::unique_ptr<WizardPage> createPage(int16_t step);
    // True: the controller keeps the page object between visits, so that its
    // variables are found as left (the forms' default instances); false: the
    // object goes when the page unloads and the next visit starts afresh.
    virtual bool keepsPageState(int16_t step) const;

private:
    Module& m_module;
};

} // namespace tmpl
