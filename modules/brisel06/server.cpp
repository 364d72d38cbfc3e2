// Brisel06 as an in-process server.
#include <inspector.h>
#include <reader.h>
#include <modules/brisel06/interface/brisel06.h>

#include <com/server.h>

namespace brisel06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Brisel06, "Brisel06", 1, 0};

// Both entries create the template's classes directly; what belongs to this module here is the
// class and program ids under which a host asks for them.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<tmpl::Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<tmpl::Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace brisel06

COM_SERVER(brisel06::kServer)
