/*
 * Derives two text pages from the template's by changing their data and button places, not their
 * behaviour. objectBoxes hands the base object page an altered copy of the template's rows, and
 * the placeButtons overrides set out the buttons.
 */
#include "cscan_entrypages.h"

namespace tmpl::cscan {

namespace {

// The template's boxes, the welding method's without its parameter.
const std::vector<TextBoxRow>& objectBoxes()
{
    // Built on the first call and kept until the program ends, so the reference passed to the base
    // constructor stays valid. Working on a copy leaves the template's own rows unchanged.
    static const std::vector<TextBoxRow> rows = [] {
        std::vector<TextBoxRow> r(tmpl::ObjForm::templateRows().begin(), tmpl::ObjForm::templateRows().end());
        for (TextBoxRow& row : r)
            if (row.param && QLatin1String(row.param) == QLatin1String("WeldMethod"))
                row.param = nullptr;
        return r;
    }();
    return rows;
}

} // namespace

ObjForm::ObjForm(Module& module) : tmpl::ObjForm(module, objectBoxes()) {}

void ObjForm::placeButtons()
{
    placeCmdButton(QStringLiteral("CmdButton1"), 195, 5340, 1050, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 8235, 4320, 1050, 525);
}

InspDataForm::InspDataForm(Module& module) : tmpl::InspDataForm(module) {}

void InspDataForm::placeButtons()
{
    placeCmdButton(QStringLiteral("CmdButton1"), 195, 4320, 1410, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 7875, 4320, 1410, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 195, 5325, 1410, 525);
}

} // namespace tmpl::cscan

#include "moc_cscan_entrypages.cpp"
