// The engine's one random generator (xoshiro128**), with a seed that a test or
// the command line can force: once forced, later seeding is ignored so a run
// replays exactly.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

class RandomGenerator {
  public:
    explicit RandomGenerator(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    float NextFloat01();  // [0, 1)

    // [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max]
    float Range(float min, float max);

    void Force(uint32_t seed) {
        _forced = true;
        Seed(seed);
    }
    bool forced() const { return _forced; }
    // The whole state, so a saved game continues the same sequence.
    std::array<uint32_t, 4> State() const { return {_s[0], _s[1], _s[2], _s[3]}; }
    // False (and nothing changes) for the all-zero state, which never leaves zero.
    bool SetState(const std::array<uint32_t, 4>& state);
    // Game code seeding: ignored while a forced seed is in effect.
    void InitState(uint32_t seed) {
        if (!_forced) Seed(seed);
    }

  private:
    uint32_t _s[4];
    bool _forced = false;
};

// Static view of the current engine's effects generator (shakes, particles):
// nothing the rules draw comes from it.
class EffectRandom {
  public:
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static glm::vec3 insideUnitSphere();
};

// Static view of the current engine's generator.
class Random {
  public:
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float value();
    static glm::vec3 insideUnitSphere();
    static void InitState(uint32_t seed);
};
