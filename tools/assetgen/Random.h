// Small seeded generator (xorshift32) so every run draws the same pictures
// and sounds; std::mt19937 distributions are not guaranteed to agree
// between library versions.
#pragma once

#include <cstdint>

namespace assetgen {

class Random {
  public:
    explicit Random(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}

    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 8) / float(1u << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Range(int lo, int hiExclusive) { return lo + int(Next() % uint32_t(hiExclusive - lo)); }

  private:
    uint32_t _state;
};

}  // namespace assetgen
