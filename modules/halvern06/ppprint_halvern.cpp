// The transverse report: the template's pages without the pipe radius, with
// the probe width on the graphics page and no point pages after the
// post-processing page (the window has no A-scan points).
#include "ppform_halvern.h"

#include <reportpages.h>

namespace halvern06 {

tmpl::ReportStyle PPForm::reportStyle() const
{
    using Line = tmpl::ReportStyle::DataLine;
    tmpl::ReportStyle style;
    style.radiusLine = false;
    style.dataRight = {
        {251, QStringLiteral("WeldThick"), Line::Rounded},
        {257, QStringLiteral("ScanIndex"), Line::Rounded},
        {307, QStringLiteral("ProbeAngle"), Line::Degrees},
    };
    style.graphicsLeftExtra = {{988, QStringLiteral("ProbeWidth"), Line::Tenths}};
    style.pointPages = false;
    return style;
}

} // namespace halvern06
