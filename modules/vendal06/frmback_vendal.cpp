/*
 * Steers the wizard along the pulse-echo or the attenuation road and owns the controls its pages
 * share. The method is read from the inspector at each step rather than stored, so a change on the
 * set-up page takes effect at the next move. Steps not handled here fall through to the family's
 * controller. The colour scale is lent to the module's context from Form_Load until unloading.
 */
#include "frmback_vendal.h"

#include "interface/vendal06.h"
#include "vendal.h"

#include <inspector.h>

#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/vbconst.h>

namespace vendal06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::cscan::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

void frmBack::design()
{
    tmpl::cscan::frmBack::design();
    Lornet1 = forms::placeControl<lornet::_DLornet>(*this, QString::fromLatin1(lornet::kLornetProgId),
                                                    QStringLiteral("Lornet1"));
    Picture2 = add<forms::PictureBox>(QStringLiteral("Picture2"));
    Picture2->setBackColor(0x00FFFFFF);
    Picture2->setScaleMode(forms::vbPixels);
    // The whole legend: 13 rows of 30 pixels beside the bar, and the bar's title below.
    Picture2->Move(0, 0, 1695, 6255);
    // Both strips start hidden; the window that uses one shows it.
    Picture2->setVisible(false);
    Picture6 = add<forms::PictureBox>(QStringLiteral("Picture6"));
    Picture6->setBackColor(0x00FF0000); // blue
    Picture6->setFillColor(0x00FFFFFF);
    Picture6->setBorderStyle(0);
    // This is a copy of the font, so the changes count only once setFont hands it back.
    gdi::FontDesc font = Picture6->Font();
    font.Name = QStringLiteral("MS Sans Serif");
    font.Size = 12;
    font.Bold = true;
    Picture6->setFont(font);
    // One line of its font across the read-out column of the imaging windows.
    Picture6->Move(0, 0, 206 * forms::kTwipsPerPixel, 27 * forms::kTwipsPerPixel);
    Picture6->setVisible(false);
}

void frmBack::Form_Load()
{
    tmpl::cscan::frmBack::Form_Load();
    vendalContext(m_module).Lornet1 = Lornet1;
}

void frmBack::QueryUnloadHook()
{
    // Drops the module's reference, so that it does not go on using the scale of a closed wizard.
    vendalContext(m_module).Lornet1 = nullptr;
}

// Without an inspector or a method this is false, which means the pulse-echo road.
bool frmBack::attenuation() const
{
    return m_inspector && m_inspector->InspMethod() && m_inspector->InspMethod()->integer() == imAttenuation;
}

// Pulse echo goes set-up, coupling, location, vsInsp. Attenuation goes set-up, coupling,
// vsSelvane, and its coupling step shows the location monitor, named by the last field of the
// transition.
std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case vsSetup:
        // The method is read once the set-up page has committed it.
        return attenuation() ? Transition{vsCoupling, T::Page, true, false, vsLocation}
                             : Transition{vsCoupling, T::Page, true};
    case vsCoupling:
        return attenuation() ? Transition{vsSelvane, T::Page, {}} : Transition{vsLocation, T::Page, true};
    case vsLocation:
        return Transition{vsInsp, T::Page, {}};
    // Both map windows end their road, so there is no next step.
    case vsInsp:
    case vsSelvane:
        return std::nullopt;
    default:
        return tmpl::cscan::frmBack::NextStepOf(step);
    }
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case vsInsp:
        return Transition{vsLocation, T::Page, {}};
    case vsSelvane:
        // Must name the location monitor again, as on the way forward, or the attenuation road
        // would come back to the coupling monitor.
        return Transition{vsCoupling, T::Page, {}, false, vsLocation};
    default:
        return tmpl::cscan::frmBack::BackStepOf(step);
    }
}

tmpl::WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    if (step == vsInsp || step == vsSelvane)
        return tmpl::WizardPage::InstrumentHandOver::AfterNotifier;
    return tmpl::cscan::frmBack::InstrumentHandOverOf(step);
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace vendal06

#include "moc_frmback_vendal.cpp"
