/*
 * Registers the Fenwright control with COM: one apartment-threaded class entry whose instances
 * com::creator makes, and the server table that joins it to its type library.
 */
#include "classes.h"

#include "fenwrightctrl.h"

namespace fenwright {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_FenwrightLib, "FenwrightLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Fenwright, kFenwrightProgId, "FENWRIGHT.FenwrightCtrl", com::Threading::Apartment, "Fenwright Control",
     com::creator<CFenwright>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace fenwright
