#pragma once
// VB's random numbers: the same 24-bit generator and seeding, so a sequence
// seeded with Rnd(-n) and Randomize n repeats as on the original system.
// The state is held per thread.

namespace vb {

// Next number in [0, 1); n < 0 seeds from n first (the same n always gives the
// same number), n == 0 repeats the last number.
float Rnd();
float Rnd(float n);
// Mixes n into the seed; without n the Timer is used.
void Randomize();
void Randomize(double n);
// Back to the seed a new thread starts with.
void resetRandom();

} // namespace vb
