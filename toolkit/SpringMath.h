// Frame-rate independent springs. The spring is stepped per millisecond so a
// run at 30 or 60 frames per second ends in the same place.
//   SpringFactor(strength, dt): how far (0..1) a spring of that strength closes
//     the gap in dt seconds: 1 - (1 - strength / 1000) ^ ms.
//   SpringLerp(from, to, strength, dt): from moved towards to by that factor.
//   SpringDampen(velocity, strength, dt): slows a velocity (in units per 1/60 s)
//     by (1 - strength / 1000) per millisecond and returns the distance it covered.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace Spring {

inline int Milliseconds(float dt) {
    return static_cast<int>(std::lround(std::clamp(dt, 0.0f, 1.0f) * 1000.0f));
}

inline float SpringFactor(float strength, float dt) {
    const float step = std::clamp(strength * 0.001f, 0.0f, 1.0f);
    return 1.0f - std::pow(1.0f - step, float(Milliseconds(dt)));
}

template <class T>
T SpringLerp(const T& from, const T& to, float strength, float dt) {
    return from + (to - from) * SpringFactor(strength, dt);
}

template <class V>
V SpringDampen(V& velocity, float strength, float dt) {
    const float d = std::clamp(1.0f - strength * 0.001f, 0.0f, 0.999999f);
    const int ms = Milliseconds(dt);
    const float total = std::pow(d, float(ms));
    // Sum over the milliseconds of velocity * d^k, in units per 1/60 s -> per ms.
    const V moved = velocity * (0.06f * (1.0f - total) / (1.0f - d));
    velocity = velocity * total;
    return moved;
}

}  // namespace Spring
