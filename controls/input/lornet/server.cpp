#include "lornetctrl.h"

#include <com/server.h>

namespace lornet {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_LornetLib, "LornetLib", 1, 0};

// Set client site first, invisible at run time, inside-out, cannot link
// inside, recompose on resize.
constexpr uint32_t kMiscStatus = 0x20491;

const com::ClassEntry kClasses[] = {
    {CLSID_Lornet, kLornetProgId, "", com::Threading::Apartment, "Lornet Control", &com::creator<CLornetCtrl>,
     {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace lornet

COM_SERVER(lornet::kServer)
