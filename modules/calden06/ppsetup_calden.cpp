#include "ppsetup_calden.h"

#include <icons.h>
#include <module.h>
#include <reader.h>

#include <com/picture.h>
#include <forms/controls.h>
#include <forms/picturebox.h>

namespace calden06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::design()
{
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
    // ImageList1: picture 1 without the root gate, 2 with it (the set-up page's icons).
    const int16_t root = TheReader.Root()->integer();
    const com::Ref<com::IPicture> picture = tmpl::LoadIconResource(m_module.identity(), root != 0 ? 103 : 102);
    if (picture)
        Picture1->setPicture(picture->image());
}

} // namespace calden06

#include "moc_ppsetup_calden.cpp"
