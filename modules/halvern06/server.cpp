// Halvern06 as an in-process server.
#include "halvern.h"
#include <modules/halvern06/interface/halvern06.h>

#include <com/server.h>

namespace halvern06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Halvern06, "Halvern06", 1, 0};

// One row for each class the server can create, tying its class and program IDs to the function
// that makes it; a new class needs a row here.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace halvern06

// Gives the macro the table that joins classes and type library.
COM_SERVER(halvern06::kServer)
