#pragma once
// The class the library serves, for its server and for tests that place the
// control by class id without a registry.
#include <com/server.h>

namespace rondel {

extern const com::ClassEntry kClasses[1];
extern const com::ServerTable kServer;

} // namespace rondel
