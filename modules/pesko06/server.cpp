// Pesko06 as an in-process server.
#include "pesko.h"
#include <modules/pesko06/interface/pesko06.h>

#include <com/server.h>

namespace pesko06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Pesko06, "Pesko06", 1, 0};

// Both classes are registered for the apartment model, so COM calls each object on the thread that
// created it and its own data needs no lock against other threads.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace pesko06

COM_SERVER(pesko06::kServer)
