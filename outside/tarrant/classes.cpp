/*
 * Offers CTarrant to COM under one class id and two names, the ProgID ending in ".1" and the same
 * name without it.
 */
#include "classes.h"

#include "tarrantctrl.h"

namespace tarrant {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_TarrantLib, "TarrantLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Tarrant, kTarrantProgId, "TARRANT.TarrantCtrl", com::Threading::Apartment, "Tarrant Control",
     com::creator<CTarrant>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace tarrant
