// Marnix06 as an in-process server.
#include <inspector.h>
#include <reader.h>
#include <modules/marnix06/interface/marnix06.h>

#include <com/server.h>

namespace marnix06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Marnix06, "Marnix06", 1, 0};

// Both entries create the template's own classes, so this module differs from the template here
// only in the class and program identifiers it registers.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<tmpl::Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<tmpl::Reader>, {}},
};

// Holds the address of kTypeLib, so that constant needs static lifetime.
const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace marnix06

COM_SERVER(marnix06::kServer)
