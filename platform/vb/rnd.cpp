/*
 * Keeps a 24-bit seed that each draw advances and divides by 2^24, while the seeding functions
 * replace all or part of it.
 */
#include "vb/rnd.h"

#include "vb/date.h"

#include <bit>
#include <cstdint>

namespace vb {
namespace {

constexpr uint32_t kStartSeed = 0x50000;
thread_local uint32_t t_seed = kStartSeed;

void step() { t_seed = (t_seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu; }
float current() { return float(t_seed) / 16777216.0f; }

} // namespace

float Rnd() { return Rnd(1.0f); }

float Rnd(float n)
{
    if (n == 0)
        return current();
    if (n < 0) {
        const uint32_t bits = std::bit_cast<uint32_t>(n);
        t_seed = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    step();
    return current();
}

void Randomize() { Randomize(double(Timer())); }

void Randomize(double n)
{
    const uint32_t high = uint32_t(std::bit_cast<uint64_t>(n) >> 32);
    const uint32_t mixed = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
    // The lowest byte of the seed survives, so a repeatable sequence needs Rnd with a negative
    // number before Randomize n.
    t_seed = (t_seed & 0xFF0000FFu) | (mixed & 0x00FFFF00u);
}

void resetRandom() { t_seed = kStartSeed; }

} // namespace vb
