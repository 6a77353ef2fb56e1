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
    uint32_t NextU32() {
        const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
        const uint32_t t = _s[1] << 9;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 11);
        return result;
    }
    // [min, maxExclusive); min when the range is empty. Inline, so the rules'
    // draws over fixed ranges divide by constants.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        // Rejection keeps the draw unbiased.
        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        uint64_t r;
        do r = NextU32();
        while (r >= limit);
        return static_cast<int>(min + static_cast<int64_t>(r % span));
    }

    std::array<uint32_t, 4> State() const { return _s; }
    // False (and nothing changes) for the all-zero state, which never leaves zero.
    bool SetState(const std::array<uint32_t, 4>& state);

    bool operator==(const CoreRandom&) const = default;

  private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::array<uint32_t, 4> _s{};
};
