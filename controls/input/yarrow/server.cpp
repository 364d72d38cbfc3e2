// The loadable library of the save/open control.
#include "yarrowctrl.h"

#include <com/server.h>

namespace {

// Invisible at run time, activated when visible, inside-out, as controls register.
constexpr uint32_t kMiscStatus = 0x20000 | 0x400 | 0x100 | 0x80 | 0x10 | 0x1;

const com::ClassEntry kClasses[] = {
    {yarrow::kClsidYarrow, yarrow::kProgId, "", com::Threading::Apartment, "Yarrow Control",
     &com::creator<yarrow::CYarrowCtrl>, {true, kMiscStatus, 1}},
};
const com::TypeLibInfo kTypeLib{yarrow::kLibidYarrowLib, "YarrowLib", 1, 1};
const com::ServerTable kTable{kClasses, &kTypeLib};

} // namespace

COM_SERVER(kTable)
