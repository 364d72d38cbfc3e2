// The long-weld view page: the template's page, the picture sized to whole
// millimetres halves to even, the menu bar left as it is afterwards.
#include "ppform_marnix.h"

#include <reportpages.h>

namespace marnix06 {

tmpl::ViewPageStyle PPForm::viewPageStyle() const
{
    tmpl::ViewPageStyle style;
    style.roundSizes = true;
    style.refreshesMenuBar = false;
    return style;
}

} // namespace marnix06
