// Trask06 as an in-process server.
#include "trask.h"
#include <modules/trask06/interface/trask06.h>

#include <com/server.h>

namespace trask06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Trask06, "Trask06", 1, 0};

// Each row ties a class id and ProgID to the creator of its object.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace trask06

// Stands outside the namespaces, so the table is named in full; its unnamed namespace is still
// visible in this source.
COM_SERVER(trask06::kServer)
