// Quolan06 as an in-process server.
#include <modules/template/interface/quolan06.h>

#include <com/server.h>

namespace quolan06 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Quolan06, "Quolan06", 1, 0};
const com::ServerTable kServer{{}, &kTypeLib};

} // namespace
} // namespace quolan06

COM_SERVER(quolan06::kServer)
