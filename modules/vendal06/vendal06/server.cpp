// Vendal06 as an in-process server.
#include "vendal.h"
#include <modules/vendal06/interface/vendal06.h>

#include <com/server.h>

namespace vendal06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Vendal06, "Vendal06", 1, 0};

// Each row ties a class id and program id to the creator of this namespace's type: Inspector is
// the template's own class by alias, Reader the subclass that adds GetPRMode.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace vendal06

COM_SERVER(vendal06::kServer)
