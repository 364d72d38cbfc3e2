// Wexley06 as an in-process server.
#include "wexley.h"
#include <modules/wexley06/interface/wexley06.h>

#include <com/server.h>

namespace wexley06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Wexley06, "Wexley06", 1, 0};

// Each entry pairs a class id and ProgID with com::creator for that class, which makes the
// objects; both classes are apartment-threaded.
const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
    {CLSID_Reader, kReaderProgId, "", com::Threading::Apartment, "Reader", &com::creator<Reader>, {}},
};

// Takes the address of kTypeLib, so that table has to stay a static object.
const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace wexley06

COM_SERVER(wexley06::kServer)
