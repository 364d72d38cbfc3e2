// Quolan06 as an in-process server.
#include <inspector.h>
#include <reader.h>
#include <modules/template/interface/quolan06.h>

#include <com/server.h>

namespace quolan06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Quolan06, "Quolan06", 1, 0};

// Each row joins a class id and prog id to the creator of its object; apartment threading keeps
// calls to an object on the thread of the apartment that made it.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<tmpl::Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<tmpl::Reader>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace quolan06

COM_SERVER(quolan06::kServer)
