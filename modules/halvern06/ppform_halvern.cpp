/*
 * Adapts the template's post-processing window to the transverse module. Each overridden set-up
 * step lets the base do its work first and then corrects menus or captions, so the module's
 * settings have the last word. UseTransversePostProcessing registers a function that builds this
 * window for the module it is given.
 */
#include "ppform_halvern.h"

#include "ppsetup_halvern.h"

#include <forms/msgbox.h>
#include <moduleclass.h>
#include <module1.h>
#include <reader.h>

#include <forms/controls.h>
#include <forms/menu.h>
#include <outside/ommel/interface/ommel.h>

#include <QMenu>

namespace halvern06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PPForm(module) {}

QString PPForm::imagingProgId() const
{
    return QString::fromLatin1(ommel::kOmmelProgId);
}

void PPForm::design()
{
    tmpl::PPForm::design();
    for (forms::Menu* m : {mnuRealShape, mnuFileDefined, mnuFDSave, mnuSepCol, mnuAScanPattern, mnuRecoverAScan})
        m->setVisible(false);
    // The separator stands on the Coloring menu, between the built-in scales
    // and Custom.
    QAction* separator = mnuCustomSep->action();
    // A QAction can belong to several menus at once, so inserting it in the Coloring menu alone
    // would leave it in the Custom submenu as well.
    mnuColCustom->subMenu()->removeAction(separator);
    mnuColoring->subMenu()->insertAction(mnuColCustom->action(), separator);
}

void PPForm::SetCaptions()
{
    tmpl::PPForm::SetCaptions();
    SetFixedImagingCaptions();
}

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    // Comes before the lines below, so that whatever the base does with the two imported-scale
    // entries is overruled.
    tmpl::PPForm::InitReader(TheReader);
    // The imported scale has no entries of its own here: a colouring that
    // matches no item leaves every item unticked.
    mnuFileDefined->setVisible(false);
    mnuFDSave->setVisible(false);
    mnuFileDefined->setChecked(false);
}

void PPForm::DacNotice()
{
    const tmpl::ModuleContext& c = module().context();
    forms::MsgBox(tmpl::LangString(c, 939) + QChar(13) + tmpl::LangString(c, 310), forms::vbOKOnly,
                  tmpl::LangString(c, 940));
}

void PPForm::mnuIP_Click()
{
    // The opposite of the present tick, so the same click handler both enters and leaves the mode.
    const bool on = !mnuIP->Checked();
    mnuIP->setChecked(on);
    for (forms::Menu* m : {mnuZoom, mnuMeasure, mnuAF, mnuProfile})
        m->setVisible(on);
    Frame2->setVisible(on);
    mnuPrimary->setVisible(!on);
    mnuPrintNormal->setVisible(!on);
    mnuPrintIP->setVisible(on);
    if (on) {
        // Fenwright1_PrintPage reads this entry's enabled state again: view 3 is printed only
        // while it is enabled.
        mnuZoomEnd->setEnabled(mnuProfile->Enabled());
        mnuColoring->setVisible(true);
        mnuPrintIP->setEnabled(m_printersPresent);
        Label6->setCaption(tmpl::LangString(module().context(), 288));
        ClearReadouts();
    } else {
        mnuColoring->setVisible(false);
        const tmpl::ImagingCodes codes = imagingCodes();
        imagingCall(codes.redraw);
        imagingCall(codes.profilingOff);
    }
    RefreshMenuBar();
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    // Only the set-up page differs here; every other page request goes to the template.
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    return tmpl::PPForm::newPage(page);
}

void UseTransversePostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace halvern06

#include "moc_ppform_halvern.cpp"
