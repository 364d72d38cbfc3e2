#pragma once
// The classes the library serves, for its server and for tests.
#include <com/server.h>

namespace tolvar {

extern const com::ClassEntry kClasses[2];
extern const com::ServerTable kServer;

} // namespace tolvar
