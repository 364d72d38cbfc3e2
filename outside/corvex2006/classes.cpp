/*
 * Fills the class and server tables with two apartment-threaded classes, the control and the
 * simulated probe, each with its creator. Only the control's entry has its last group filled, with
 * kMiscStatus.
 */
#include "classes.h"

#include "corvexctrl.h"
#include "probe.h"

namespace corvex2006 {

namespace {
constexpr uint32_t kMiscStatus = 0x20191;
const com::TypeLibInfo kTypeLib{LIBID_Corvex2006Lib, "Corvex2006Lib", 1, 0};
} // namespace

const com::ClassEntry kClasses[2] = {
    {CLSID_Corvex2006, kCorvex2006ProgId, "CORVEX2006.Corvex2006Ctrl", com::Threading::Apartment,
     "Corvex2006 Control", com::creator<CCorvex2006>, {true, kMiscStatus, 1}},
    {CLSID_Probe, kProbeProgId, "", com::Threading::Apartment, "Simulated Probe", com::creator<Probe>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace corvex2006
