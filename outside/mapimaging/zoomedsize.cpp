/*
 * Switches a control between two pixel sizes, converting through its form's scale units and
 * leaving its position alone.
 */
#include "zoomedsize.h"

#include <forms/control.h>
#include <forms/form.h>

namespace mapimaging {

void ZoomedSize::set(forms::Control& c, bool on)
{
    forms::Form& f = c.Parent();
    // Only the change from off to on records the size; a repeated on would otherwise save the
    // zoomed size as the normal one.
    if (on && !on_)
        normal_ = QSize(qRound(f.scaleToPixelsX(c.Width())), qRound(f.scaleToPixelsY(c.Height())));
    on_ = on;
    const QSize size = on ? zoomed_ : normal_;
    c.Move(c.Left(), c.Top(), f.pixelsToScaleX(size.width()), f.pixelsToScaleY(size.height()));
}

} // namespace mapimaging
