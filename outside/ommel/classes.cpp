/*
 * Holds the constant tables that describe this server: the one class it creates and the type
 * library that goes with it.
 */
#include "classes.h"

#include "ommelctrl.h"

namespace ommel {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_OmmelLib, "OmmelLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Ommel, kOmmelProgId, "OMMEL.OmmelCtrl", com::Threading::Apartment, "Ommel Control",
     com::creator<COmmel>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace ommel
