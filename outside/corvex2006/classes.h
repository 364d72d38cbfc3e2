#pragma once
// The classes the library serves, for its server and for tests.
#include <com/server.h>

namespace corvex2006 {

extern const com::ClassEntry kClasses[2];
extern const com::ServerTable kServer;

} // namespace corvex2006
