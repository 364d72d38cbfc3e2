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

} // namespace tofd::testing
