/*
 * Names two buttons of the location monitor, then runs the template's captions, so a caption the
 * template sets for either button wins.
 */
#include "locationform_brisel.h"

namespace brisel06 {

LocationForm::LocationForm(tmpl::Module& module) : tmpl::LocationForm(module) {}
LocationForm::~LocationForm() = default;

void LocationForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("Command2"), QStringLiteral("Command2"));
    setCaptionOf(QStringLiteral("Command1"), QStringLiteral("Command1"));
    tmpl::LocationForm::SetCaptions();
}

} // namespace brisel06

#include "moc_locationform_brisel.cpp"
