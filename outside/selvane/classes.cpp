/*
 * Lists the control's class, with its ProgID, threading model and creator, and its type library in
 * constant tables for the COM server.
 */
#include "classes.h"

#include "selvanectrl.h"

namespace selvane {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_SelvaneLib, "SelvaneLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Selvane, kSelvaneProgId, "SELVANE.SelvaneCtrl", com::Threading::Apartment, "Selvane Control",
     com::creator<CSelvane>, {true, kMiscStatus, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace selvane
