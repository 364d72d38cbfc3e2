// The instrument library as an in-process server.
#include "instrument.h"
#include "prnotify.h"

#include <com/server.h>

namespace dravik36 {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Dravik36, "Dravik36", 1, 0};

// PRProperty and DACData are not creatable by clients.
const com::ClassEntry kClasses[] = {
    {CLSID_Instrument, kInstrumentProgId, "", com::Threading::Apartment, "Instrument", &com::creator<Instrument>, {}},
    {CLSID_PRNotify, kPRNotifyProgId, "", com::Threading::Apartment, "PRNotify", &com::creator<PRNotify>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace dravik36

COM_SERVER(dravik36::kServer)
