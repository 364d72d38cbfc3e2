/*
 * Describes the control to COM: one apartment-threaded class entry with its ids and creator,
 * joined with the type library in the server table.
 */
#include "classes.h"

#include "ruddickctrl.h"

namespace ruddick {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_RuddickLib, "RuddickLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Ruddick, kRuddickProgId, "RUDDICK.RuddickCtrl", com::Threading::Apartment, "Ruddick Control",
     com::creator<CRuddick>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace ruddick
