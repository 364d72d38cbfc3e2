#pragma once
// The classes the library serves, for its server and for tests that place
// the widgets by class id without a registry.
#include <com/server.h>

namespace brantle06 {

extern const com::ClassEntry kClasses[5];
extern const com::ServerTable kServer;

} // namespace brantle06
