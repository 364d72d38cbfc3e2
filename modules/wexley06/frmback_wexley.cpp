/*
 * Fits the combined-scanning wizard to a road that ends in the on-line map window. The step
 * overrides answer for the location and map steps alone and pass the rest to the base class, while
 * the design adds a label that the map window finds through its background form and fills.
 */
#include "frmback_wexley.h"

#include <inspector.h>

#include <forms/controls.h>

namespace wexley06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::cscan::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

void frmBack::design()
{
    // The base design runs first because it makes IColScale1, which is then looked up by name.
    tmpl::cscan::frmBack::design();
    controlNamed(QStringLiteral("IColScale1"))->Move(105, 120, 1455, 5115);
    Command1 = add<forms::Label>(QStringLiteral("Command1"));
    Command1->Move(300, 4485, 1965, 435);
    Command1->setBackColor(0x00FF0000); // blue
    Command1->setForeColor(0x0000FFFF); // yellow
    Command1->setAlignment(2);          // centred
    gdi::FontDesc font = Command1->Font();
    font.Name = QStringLiteral("MS Sans Serif");
    font.Size = 12;
    font.Bold = true;
    Command1->setFont(font);
    // Hidden until InspForm's Form_Load shows it; InspForm's WriteBack hides it again.
    Command1->setVisible(false);
}

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    switch (step) {
    case wxLocation:
        return Transition{wxInsp, Transition::Target::Page, {}};
    case wxInsp:
        // No step follows the map window.
        return std::nullopt;
    default:
        return tmpl::cscan::frmBack::NextStepOf(step);
    }
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    if (step == wxInsp)
        return Transition{wxLocation, Transition::Target::Page, {}};
    return tmpl::cscan::frmBack::BackStepOf(step);
}

tmpl::WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    if (step == wxInsp)
        return tmpl::WizardPage::InstrumentHandOver::AfterNotifier;
    return tmpl::cscan::frmBack::InstrumentHandOverOf(step);
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace wexley06

#include "moc_frmback_wexley.cpp"
