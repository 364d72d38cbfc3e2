/*
 * Supplies the row table and page sizes for a text page of seven boxes; the base class PPTextPage
 * builds, captions and fills the page from them.
 */
#include "ppinspdata.h"

namespace tmpl {

namespace {

// Row order sets the control numbers: the first row becomes Label1 and EditBox1, so Scope, the
// seventh, is Label7 and EditBox7.
const TextPageRow kInspectionRows[] = {
    {"Specification", 119, "Specification:", 248, 165, 188, 360, 2700, 330},
    {"ScanPos", 118, "Scanning Position:", 248, 705, 188, 915, 2700, 330},
    {"TransCor", 117, "Transfer Correction:", 248, 1275, 188, 1485, 2700, 330},
    {"TestClass", 114, "Test Class:", 3278, 165, 3218, 360, 2700, 330},
    {"CorVal", 115, "Correction Value V1 or V2:", 3278, 720, 3218, 915, 2700, 330},
    {"Couplant", 116, "Couplant", 3278, 1275, 3218, 1485, 2700, 330},
    {"Scope", 120, "Scope of the Test:", 248, 1860, 188, 2070, 5745, 1425},
};

} // namespace

PPInspData::PPInspData(Module& module)
    : PPTextPage(module, QStringLiteral("Inspection Data"), 6120, 4320, 2130, kInspectionRows)
{
}

} // namespace tmpl

#include "moc_ppinspdata.cpp"
