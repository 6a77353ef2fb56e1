/*
 * Produces repeatable pseudo-random numbers from a four-word state that each draw advances, so the
 * same seed and the same order of calls give the same results. Integer and float ranges are both
 * built on NextU32. The static wrappers hold no state and forward to the current engine, which has
 * a separate generator for effects.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
// Advances x through the reference, so the four calls in Seed yield different words from one seed.
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint64_t x = seed;
    for (uint32_t& s : _s) s = SplitMix(x);
}

bool RandomGenerator::SetState(const std::array<uint32_t, 4>& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    for (size_t i = 0; i < state.size(); ++i) _s[i] = state[i];
    return true;
}

uint32_t RandomGenerator::NextU32() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    // Taken before _s[1] changes below; the xor steps depend on this order.
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomGenerator::NextFloat01() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, just below
    // 1.
    return (NextU32() >> 8) * (1.0f / 16777216.0f);
}

int RandomGenerator::Range(int min, int maxExclusive) {
    // An empty range consumes no draw, so the sequence does not move.
    if (maxExclusive <= min) return min;
    // Widened before subtracting, since the distance between two ints can exceed the int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps the draw unbiased.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // With span 6, 2^32 % 6 is 4, so the top four draws are thrown away and drawn again.
    uint64_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomGenerator::Range(float min, float max) {
    const float u = (NextU32() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
    return min + (max - min) * u;
}

int Random::Range(int min, int maxExclusive) {
    return Engine::Current().random().Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
float Random::value() {
    return Engine::Current().random().Range(0.0f, 1.0f);
}
void Random::InitState(uint32_t seed) {
    Engine::Current().random().InitState(seed);
}

glm::vec3 Random::insideUnitSphere() {
    RandomGenerator& g = Engine::Current().random();
    for (;;) {
        // Points in the cube are redrawn until one lies in the sphere, so the number of draws
        // varies.
        glm::vec3 p(g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

int EffectRandom::Range(int min, int maxExclusive) {
    return Engine::Current().effectsRandom().Range(min, maxExclusive);
}
float EffectRandom::Range(float min, float max) {
    return Engine::Current().effectsRandom().Range(min, max);
}
glm::vec3 EffectRandom::insideUnitSphere() {
    RandomGenerator& g = Engine::Current().effectsRandom();
    for (;;) {
        glm::vec3 p(g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
