#pragma once
// The windows the TOFD map tests place the maps on, as the on-line and the
// post-processing views place them.
#include "tofdctrl.h"
#include "tofdppctrl.h"

#include <com/dispatch.h>
#include <forms/form.h>

namespace tofd::testing {

class OnLineWindow : public forms::Form {
public:
    TofdCtrl* Tofd1 = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<_Tofd>(*this, QString::fromLatin1(kTofdProgId), QStringLiteral("Tofd1"));
        Tofd1 = static_cast<TofdCtrl*>(com::qobjectOf(placed.get()));
    }
};

class PostWindow : public forms::Form {
public:
    TofdPPCtrl* ctrlTOFD = nullptr;

protected:
    void design() override
    {
        auto placed =
            forms::placeControl<_TofdPP>(*this, QString::fromLatin1(kTofdPPProgId), QStringLiteral("ctrlTOFD"));
        ctrlTOFD = static_cast<TofdPPCtrl*>(com::qobjectOf(placed.get()));
    }
};

// The scan's traces recorded on the on-line map, set up as the tests set it up.
inline void record(TofdCtrl& map, const Scan& scan)
{
    int32_t points = scan.setup.points;
    map.SetupScan(0, 60, 8, 20, points, 2, 5920, 100);
    map.StartScan();
    for (const Trace& tr : scan.traces) {
        float position = tr.position;
        map.AddAScan(position, tr.direction, tr.samples);
    }
    map.StopScan();
}

} // namespace tofd::testing
