// The random stream of one game's rules (xoshiro128**), kept inside the board
// value: a copy of the value continues the very same sequence, and nothing
// else in the program draws from it.
#pragma once

#include <array>
#include <cstdint>

class CoreRandom {
  public:
    explicit CoreRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);

    std::array<uint32_t, 4> State() const { return _s; }
    // False (and nothing changes) for the all-zero state, which never leaves zero.
    bool SetState(const std::array<uint32_t, 4>& state);

    bool operator==(const CoreRandom&) const = default;

  private:
    std::array<uint32_t, 4> _s{};
};
