// Golith06 as an in-process server.
#include "golith06.h"
#include <modules/golith06/interface/golith06.h>

#include <com/server.h>

namespace golith06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Golith06, "Golith06", 1, 0};

// Ties each class id and ProgID to the creator function for its object.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

// Keeps pointers to the tables above, which therefore have static lifetime.
const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace golith06

// Used outside the namespaces, hence the qualified name.
COM_SERVER(golith06::kServer)
