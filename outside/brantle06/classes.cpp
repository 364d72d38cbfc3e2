/*
 * Lists the five widget classes the library serves, each with its ids, creator and status bits,
 * and joins them with the type library record in one server table.
 */
#include "classes.h"

#include "cmdbutton.h"
#include "editbox.h"
#include "pictures.h"

namespace brantle06 {

namespace {
// Set client site first, activate when visible, inside-out, cannot link inside, recompose on resize.
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Brantle06, "Brantle06", 1, 0};
} // namespace

// The extern declarations in classes.h give these const tables external linkage and fix the size
// at 5, so a new row means changing both places.
const com::ClassEntry kClasses[5] = {
    {CLSID_EditBox, kEditBoxProgId, "", com::Threading::Apartment, "EditBox", com::creator<CEditBox>,
     {true, kMiscStatus, 1}},
    {CLSID_CmdButton, kCmdButtonProgId, "", com::Threading::Apartment, "CmdButton", com::creator<CCmdButton>,
     {true, kMiscStatus, 2}},
    {CLSID_TTPic, kTTPicProgId, "", com::Threading::Apartment, "TTPic", com::creator<CTTPic>,
     {true, kMiscStatus, 3}},
    {CLSID_IColScale, kIColScaleProgId, "", com::Threading::Apartment, "IColScale", com::creator<CIColScale>,
     {true, kMiscStatus, 4}},
    {CLSID_IGauge, kIGaugeProgId, "", com::Threading::Apartment, "IGauge", com::creator<CIGauge>,
     {true, kMiscStatus, 5}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace brantle06
