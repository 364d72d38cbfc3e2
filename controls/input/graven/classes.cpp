#include "classes.h"

#include "paramcontrol.h"
#include "spin.h"

namespace graven {

namespace {
// Set client site first, activate when visible, inside-out, cannot link inside, recompose on resize.
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_GravenLib, "GravenLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[2] = {
    {CLSID_IParamControl, kIParamControlProgId, "GRAVEN.IParamControlCtrl", com::Threading::Apartment,
     "IParamControl Control", com::creator<CIParamControl>, {true, kMiscStatus, 2}},
    {CLSID_ISpin, kISpinProgId, "GRAVEN.ISpinCtrl", com::Threading::Apartment, "ISpin Control",
     com::creator<CISpin>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace graven
