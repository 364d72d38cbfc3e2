#include "classes.h"

#include "tumbrelctrl.h"

namespace tumbrel {

namespace {
// Set client site first, activate when visible, inside-out, cannot link inside, recompose on resize.
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_TumbrelLib, "TumbrelLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Tumbrel, kTumbrelProgId, "TUMBREL.TumbrelCtrl", com::Threading::Apartment, "Tumbrel Control",
     com::creator<CTumbrel>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace tumbrel
