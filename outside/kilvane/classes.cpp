/*
 * Registers one control class under its class id and ProgID, with an apartment-threaded creator,
 * and joins that table to the type library for the server.
 */
#include "classes.h"

#include "kilvanectrl.h"

namespace kilvane {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_KilvaneLib, "KilvaneLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Kilvane, kKilvaneProgId, "KILVANE.KilvaneCtrl", com::Threading::Apartment, "Kilvane Control",
     com::creator<CKilvane>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace kilvane
