/*
 * Extends the template's set-up page: each override lets the base build or attach first, then adds
 * the root picture.
 */
#include "ppsetup_calden.h"

#include <reader.h>

#include <forms/controls.h>
#include <forms/picturebox.h>

namespace calden06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
    // chkAbove is not created here, so the base design has to run before its caption is set.
    tmpl::PPSetup::design();
    Picture1 = designRootOption();
    chkAbove->setCaption(QStringLiteral("Scan Above Top of Weld"));
}

int16_t PPSetup::keptAbove(tmpl::Reader& TheReader) const
{
    return TheReader.param(u"AboveWeld")->integer();
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    tmpl::PPSetup::AttachReader(TheReader);
    showRootIcon(Picture1, TheReader);
}

} // namespace calden06

#include "moc_ppsetup_calden.cpp"
