/*
 * Turns one seed into the four state words, or restores a saved state unless it is all zero.
 */
#include "board/core/CoreRandom.h"

namespace {
uint32_t SplitMix(uint64_t& x) {
    // `x` advances by reference, so successive calls continue one sequence.
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

void CoreRandom::Seed(uint32_t seed) {
    uint64_t x = seed;
    for (uint32_t& s : _s) s = SplitMix(x);
}

bool CoreRandom::SetState(const std::array<uint32_t, 4>& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    _s = state;
    return true;
}
