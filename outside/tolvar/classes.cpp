/*
 * Static tables that tie each control's class id and ProgID to its creator and hand them, with the
 * type library, to the COM server.
 */
#include "classes.h"

#include "tolvarctrl.h"
#include "tolvarposctrl.h"

namespace tolvar {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_TolvarLib, "TolvarLib", 1, 0};
} // namespace

// The header repeats this size, so change both together.
const com::ClassEntry kClasses[2] = {
    {CLSID_Tolvar, kTolvarProgId, "TOLVAR.TolvarCtrl", com::Threading::Apartment, "Tolvar Control",
     com::creator<CTolvar>, {true, kMiscStatus, 1}},
    {CLSID_TolvarPos, kTolvarPosProgId, "TOLVAR.TolvarPosCtrl", com::Threading::Apartment, "TolvarPos Control",
     com::creator<CTolvarPos>, {true, kMiscStatus, 2}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace tolvar
