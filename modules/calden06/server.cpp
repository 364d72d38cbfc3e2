// Calden06 as an in-process server.
#include "calden.h"
#include <modules/calden06/interface/calden06.h>

#include <com/server.h>

namespace calden06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Calden06, "Calden06", 1, 0};

// Each row ties a class ID and ProgID to the function that creates the class.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

// Keeps the address of kTypeLib, which therefore has to live as long as this table.
const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace calden06

COM_SERVER(calden06::kServer)
