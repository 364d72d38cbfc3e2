// Calibration as an in-process server.
#include "calibration.h"

#include <com/server.h>

namespace calibration {
namespace {

const com::TypeLibInfo kTypeLib{LIBID_Calibration, "Calibration", 1, 0};

const com::ClassEntry kClasses[] = {
    {CLSID_Inspector, kInspectorProgId, "", com::Threading::Apartment, "Inspector", &com::creator<Inspector>, {}},
};

// The table is handed the address of kTypeLib, so that record has to stay at namespace scope and
// live as long as the table.
const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace
} // namespace calibration

COM_SERVER(calibration::kServer)
