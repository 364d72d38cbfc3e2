/*
 * Hands the control's class entry and type library to COM_SERVER.
 */
#include "pirel35ctrl.h"

namespace {
const com::ClassEntry kClasses[] = {pirel35::classEntry()};
const com::ServerTable kServer{kClasses, &pirel35::typeLib()};
} // namespace

COM_SERVER(kServer)
