/*
 * Fits the template's post-processing window to flat plates through overrides. The base design
 * runs first and one menu entry is then hidden, while the report and view styles start from
 * default-constructed ones with a few fields changed.
 */
#include "ppform_brisel.h"

#include "ppsetup_brisel.h"

#include <reportpages.h>

#include <forms/menu.h>

#include <algorithm>

namespace brisel06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PPForm(module) {}

void PPForm::design()
{
    tmpl::PPForm::design();
    // A flat part has no real shape to show.
    mnuRealShape->setVisible(false);
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    return tmpl::PPForm::newPage(page);
}

tmpl::ReportStyle PPForm::reportStyle() const
{
    tmpl::ReportStyle style;
    style.radiusLine = false;
    style.letterAsTrue = false;
    // Drops just the lines bound to PipeRadius; the others keep their order.
    std::erase_if(style.dataRight, [](const tmpl::ReportStyle::DataLine& l) { return l.param == u"PipeRadius"; });
    return style;
}

tmpl::ViewPageStyle PPForm::viewPageStyle() const
{
    tmpl::ViewPageStyle style;
    style.roundSizes = true;
    style.refreshesMenuBar = false;
    return style;
}

void UsePlateCrossingPostProcessing(tmpl::Module& module)
{
    // The lambda is a factory: the window is built when it is called, for the module passed then.
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace brisel06

#include "moc_ppform_brisel.cpp"
