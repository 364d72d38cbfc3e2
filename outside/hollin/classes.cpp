/*
 * Binds the class and program ids to a creator for CHollin and bundles that single entry with the
 * type library for the server.
 */
#include "classes.h"

#include "keyboard.h"

namespace hollin {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Hollin, "Hollin", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Hollin, kHollinProgId, "", com::Threading::Apartment, "On-Screen Keyboard", com::creator<CHollin>,
     {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace hollin
