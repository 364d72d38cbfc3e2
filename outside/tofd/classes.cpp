/*
 * Registers the two COM classes, the on-line map and the post-processing map, each with its id,
 * name and creator, and joins them to their type library in one server table.
 */
#include "classes.h"

#include "tofdctrl.h"
#include "tofdppctrl.h"

namespace tofd {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Baskel2005, "Baskel2005", 1, 0};
} // namespace

const com::ClassEntry kClasses[2] = {
    {CLSID_Tofd, kTofdProgId, "", com::Threading::Apartment, "TOFD Map", com::creator<CTofd>,
     {true, kMiscStatus, 1}},
    {CLSID_TofdPP, kTofdPPProgId, "", com::Threading::Apartment, "TOFD Post-Processing Map",
     com::creator<CTofdPP>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace tofd
