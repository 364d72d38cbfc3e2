// The family's wizard tests (both roads of the method with their firing, the
// large window's set-up checks) run against the flat module's wizard.
#include <modules/vendal06/tests/wizard_test.cpp>
