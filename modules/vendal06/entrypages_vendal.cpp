/*
 * Fits the template's two text pages to this module. The object page hands its base a changed copy
 * of the template's box rows, and both pages override placeButtons to set their own button places.
 */
#include "entrypages_vendal.h"

namespace vendal06 {

namespace {

// The template's boxes, the welding method's without its parameter.
const std::vector<tmpl::TextBoxRow>& objectBoxes()
{
    // Built once, at the first call, as a copy, so the template's own rows keep their parameter.
    // Being static, the list outlives the pages that are given a reference to it.
    static const std::vector<tmpl::TextBoxRow> rows = [] {
        std::vector<tmpl::TextBoxRow> r(tmpl::ObjForm::templateRows().begin(), tmpl::ObjForm::templateRows().end());
        for (tmpl::TextBoxRow& row : r)
            if (row.param && QLatin1String(row.param) == QLatin1String("WeldMethod"))
                row.param = nullptr;
        return r;
    }();
    return rows;
}

} // namespace

ObjForm::ObjForm(tmpl::Module& module) : tmpl::ObjForm(module, objectBoxes()) {}

void ObjForm::placeButtons()
{
    placeCmdButton(QStringLiteral("CmdButton1"), 195, 5340, 1050, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 8235, 4320, 1050, 525);
}

InspDataForm::InspDataForm(tmpl::Module& module) : tmpl::InspDataForm(module) {}

void InspDataForm::placeButtons()
{
    placeCmdButton(QStringLiteral("CmdButton1"), 195, 4320, 1410, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 7875, 4320, 1410, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 195, 5325, 1410, 525);
}

} // namespace vendal06

#include "moc_entrypages_vendal.cpp"
