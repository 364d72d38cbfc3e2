/*
 * Shows the probe name alone on a small page: design() places the controls, Form_Load() centres
 * the page and sets the language captions, and AttachReader() fills the box.
 */
#include "ppprobe_cscan.h"

#include "reader.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>

namespace tmpl::cscan {

PPProbe::PPProbe(Module& module) : PPInfoPage(module) {}

void PPProbe::design()
{
    designPage(QStringLiteral("Probe"), 1980, 1455);
    addLabel(QStringLiteral("Label6"), QStringLiteral("Probe:"), 120, 60, 1635, 225);
    EditBox1 = placeWidget(brantle06::kEditBoxProgId, QStringLiteral("EditBox1"), 75, 285, 1725, 315);
    addCloseButton(60, 720);
    // Below the page's lower edge: Escape only.
    Command1 = addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), 120, 1800, 1215, 375);
}

void PPProbe::Form_Load()
{
    centrePage();
    SetCaptions();
}

void PPProbe::SetCaptions()
{
    setLabelCaption(QStringLiteral("Label6"), 122);
    setWidgetCaption(CmdButton1, langText(101));
}

void PPProbe::AttachReader(Reader& TheReader)
{
    // The box is created in design(), which therefore has to run before a Reader is attached.
    TheReader.ProbeName()->GetTextValue(com::qobjectOf(EditBox1.get()));
}

} // namespace tmpl::cscan

#include "moc_ppprobe_cscan.cpp"
