#pragma once
// The classes the library serves, for its server and for tests.
#include <com/server.h>

namespace simboards {

extern const com::ClassEntry kClasses[1];
extern const com::ServerTable kServer;

} // namespace simboards
