// A loadable module for the tests of where a library finds itself.
extern "C" __attribute__((visibility("default"))) int sorvikProbeAnchor() { return 1; }
