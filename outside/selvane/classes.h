#pragma once
// The class the library serves, for its server and for tests.
#include <com/server.h>

namespace selvane {

extern const com::ClassEntry kClasses[1];
extern const com::ServerTable kServer;

} // namespace selvane
