/*
 * Holds the tables that describe the stopper control to the component server: its class entry with
 * ids and creator, and its type library.
 */
#include "classes.h"

#include "stopperctrl.h"

namespace murrow {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_MurrowLib, "MurrowLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Murrow, kMurrowProgId, "MURROW.MurrowCtrl", com::Threading::Apartment, "Murrow Control",
     com::creator<CMurrow>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace murrow
