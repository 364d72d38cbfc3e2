// The family's pulse-echo window tests (menus, printers, notices, colourings,
// image processing, read-outs, commands, region of interest) run against the
// flat module's window on its own scans.
#include <modules/vendal06/tests/ppform_test.cpp>
