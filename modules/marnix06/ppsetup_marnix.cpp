/*
 * Lets the template fill the page first, then overwrites one box with the base divided by the inch
 * factor.
 */
#include "ppsetup_marnix.h"

#include <ppform.h>
#include <reader.h>

namespace marnix06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    tmpl::PPSetup::AttachReader(TheReader);
    tmpl::PPForm::setBoxText(EditBox5, length(TheReader.Base()->single() / TheReader.InchFactor()));
}

} // namespace marnix06

#include "moc_ppsetup_marnix.cpp"
