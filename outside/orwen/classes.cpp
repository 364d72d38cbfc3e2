/*
 * Describes the timer control to COM: one apartment-threaded class entry whose creator makes
 * COrwen, gathered with the type library into kServer.
 */
#include "classes.h"

#include "timerctrl.h"

namespace orwen {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Orwen, "Orwen", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Orwen, kOrwenProgId, "", com::Threading::Apartment, "Timer", com::creator<COrwen>,
     {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace orwen
