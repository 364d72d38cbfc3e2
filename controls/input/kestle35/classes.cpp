#include "classes.h"

#include "fftpanel.h"
#include "menucontrol.h"

namespace kestle35 {

namespace {
// Set client site first, activate when visible, inside-out, cannot link inside, recompose on resize.
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Kestle35, "Kestle35", 1, 0};
} // namespace

const com::ClassEntry kClasses[2] = {
    {CLSID_MenuControl, kMenuControlProgId, "", com::Threading::Apartment, "MenuControl",
     com::creator<CMenuControl>, {true, kMiscStatus, 1}},
    {CLSID_FFTPanel, kFFTPanelProgId, "", com::Threading::Apartment, "FFTPanel", com::creator<CFFTPanel>,
     {true, kMiscStatus, 2}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace kestle35
