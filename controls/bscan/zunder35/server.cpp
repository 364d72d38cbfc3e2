/*
 * Describes the COM server: one class entry and its type library.
 */
#include "zunder35ctrl.h"

namespace {
const com::ClassEntry kClasses[] = {zunder35::classEntry()};
const com::ServerTable kServer{kClasses, &zunder35::typeLib()};
} // namespace

COM_SERVER(kServer)
