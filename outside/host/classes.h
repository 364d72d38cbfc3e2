#pragma once
// The class the library serves, for its server, the host shell and tests.
#include <com/server.h>

namespace sorvikhost {

extern const com::ClassEntry kClasses[1];
extern const com::ServerTable kServer;

} // namespace sorvikhost
