#pragma once
// The class the library serves, for its server and for tests that create it
// by class id without a registry.
#include <com/server.h>

namespace chimet {

extern const com::ClassEntry kClasses[1];
extern const com::ServerTable kServer;

} // namespace chimet
