// The family's attenuation window tests that hold for the flat module's window
// too (a refused map, the read-outs, the colour mode kept in step both ways,
// the settings page, a failed print, the image-processing mode) run against
// it on its own scans.
#include <modules/vendal06/tests/shappform_test.cpp>
