/*
 * Binds the class and program ids to a creator for CGastrow and bundles that single entry with the
 * type library for the server.
 */
#include "classes.h"

#include "menupainter.h"

namespace gastrow {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Gastrow, "Gastrow", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Gastrow, kGastrowProgId, "", com::Threading::Apartment, "Menu Painter", com::creator<CGastrow>,
     {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace gastrow
