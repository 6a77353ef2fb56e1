/*
 * Keeps keys sorted by time and reads a value between them. The constructor and AddKey both drop
 * keys with a non-finite time and preserve the order, which Evaluate needs for its binary search.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // A key without a finite time has no place on the curve (and would break the sort).
    std::erase_if(_keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return;
    // upper_bound places the key after those with the same time, so equal times stay in order of
    // arrival, as with the stable sort.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // Written so that a NaN time reads the first key.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.end() || next == _keys.begin()) return _keys.back().value;
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    switch (a.interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Linear:
            return a.value + (b.value - a.value) * s;
        case Interpolation::Smooth: {
            const float s2 = s * s, s3 = s2 * s;
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
            const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            // The tangents are slopes per second while s runs from 0 to 1, hence the factor span.
            // With values 0 and 10, span 2 and zero tangents, 0.5 s into the segment gives s =
            // 0.25, h01 = 0.15625 and a result of 1.5625, where Linear gives 2.5.
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    return a.value;
}
