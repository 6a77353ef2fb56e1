// A key-framed float curve. Each key says how the segment to the next key is
// interpolated: linear, smooth (cubic Hermite through the keys' tangents; with
// the default zero tangents an ease-in/ease-out) or constant (the value holds
// until the next key). Before the first key and after the last the curve holds.
#pragma once

#include <vector>

enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key (value per second)
    float outTangent = 0.0f;  // slope leaving this key
    Interpolation interpolation = Interpolation::Linear;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keeps the keys ordered by time.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    bool empty() const { return _keys.empty(); }
    float lastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> _keys;
};
