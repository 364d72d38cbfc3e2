// The meta-object code of the shared test doubles and fixtures that live in headers only, compiled once.
#include "fakeinstrument.h"
#include "fakes.h"
#include "wizard_fixture.h"

#include "moc_fakeinstrument.cpp"
#include "moc_fakes.cpp"
#include "moc_wizard_fixture.cpp"
