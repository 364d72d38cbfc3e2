#include "classes.h"

#include "drosselctrl.h"

namespace drossel {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_DrosselLib, "DrosselLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Drossel, kDrosselProgId, "DROSSEL.DrosselCtrl", com::Threading::Apartment, "Drossel Control",
     com::creator<CDrossel>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace drossel
