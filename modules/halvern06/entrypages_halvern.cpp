/*
 * Moves the buttons of the template's object and inspection data pages to this module's places;
 * each design() runs the template's first, because the buttons are looked up by name and must
 * already exist.
 */
#include "entrypages_halvern.h"

#include <forms/controls.h>

namespace halvern06 {

ObjForm::ObjForm(tmpl::Module& module) : tmpl::ObjForm(module) {}
ObjForm::~ObjForm() = default;

void ObjForm::design()
{
    tmpl::ObjForm::design();
    controlNamed(QStringLiteral("CmdButton1"))->Move(195, 5340, 1050, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(8235, 4320, 1050, 525);
}

InspDataForm::InspDataForm(tmpl::Module& module) : tmpl::InspDataForm(module) {}
InspDataForm::~InspDataForm() = default;

void InspDataForm::design()
{
    tmpl::InspDataForm::design();
    controlNamed(QStringLiteral("CmdButton1"))->Move(90, 4320, 1395, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(7905, 4320, 1395, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(90, 5325, 1395, 525);
}

} // namespace halvern06

#include "moc_entrypages_halvern.cpp"
