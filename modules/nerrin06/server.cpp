// Nerrin06 as an in-process server.
#include "nerrin.h"
#include <modules/nerrin06/interface/nerrin06.h>

#include <com/server.h>

namespace nerrin06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Nerrin06, "Nerrin06", 1, 0};

// Inspector and Reader are both apartment threaded and made through com::creator; kServer below
// pairs this list with the type library, and COM_SERVER is given the pair.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace nerrin06

COM_SERVER(nerrin06::kServer)
