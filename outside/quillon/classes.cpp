/*
 * Describes the frame control to COM: one apartment-threaded class entry whose creator makes
 * CQuillon, gathered with the type library into kServer.
 */
#include "classes.h"

#include "framectrl.h"

namespace quillon {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Quillon, "Quillon", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Quillon, kQuillonProgId, "", com::Threading::Apartment, "Frame", com::creator<CQuillon>,
     {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace quillon
