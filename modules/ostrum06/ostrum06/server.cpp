// Ostrum06 as an in-process server.
#include "ostrum.h"
#include <modules/ostrum06/interface/ostrum06.h>

#include <com/server.h>

namespace ostrum06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Ostrum06, "Ostrum06", 1, 0};

// Both entries create the family's classes through the aliases in ostrum.h; the class and program
// identifiers are what tell this server's objects apart.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace ostrum06

COM_SERVER(ostrum06::kServer)
