/*
 * Switches the control's timer together with the flag isTick checks, so a timer event still
 * arriving after pause counts as no tick.
 */
#include "scanpacer.h"

#include <forms/controlbase.h>

namespace mapimaging {

void ScanPacer::resume()
{
    running_ = true;
    control_.SetTimer(kTimer, kTickMs);
}

void ScanPacer::pause()
{
    running_ = false;
    control_.KillTimer(kTimer);
}

} // namespace mapimaging
