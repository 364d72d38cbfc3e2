#pragma once
// The classes the library serves, for its server and for tests that place the
// controls by class id without a registry.
#include <com/server.h>

namespace kestle35 {

extern const com::ClassEntry kClasses[2];
extern const com::ServerTable kServer;

} // namespace kestle35
