#include "classes.h"

#include "rondelctrl.h"

namespace rondel {

namespace {
// Set client site first, activate when visible, inside-out, cannot link inside, recompose on resize.
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_RondelLib, "RondelLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Rondel, kRondelProgId, "RONDEL.RondelCtrl", com::Threading::Apartment, "Rondel Control",
     com::creator<CRondel>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace rondel
