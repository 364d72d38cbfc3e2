#pragma once
// Stand-in for the outside library the instrument calls once when it is
// created. Nothing depends on its answer; it counts the calls for tests.

namespace pondry {

// Always true.
bool AllowDGSSave();
// How many times AllowDGSSave ran in this process.
int allowDGSSaveCalls();

} // namespace pondry
