// Animation clip XML: parsed, then sampled across its length on a small tree.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/anim/AnimationClip.h"
#include "tests/fuzz/FuzzEngine.h"

// Parses the input as a clip and samples it onto a three-object tree at ordinary, negative, NaN
// and infinite times under three wrap modes. The tree is static, so it is built once and reused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    auto clip = AnimationClip::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz");
    if (!clip) return 0;
    static GameObject* root = [] {
        GameObject* r = GameObject::Create("FuzzRoot", nullptr);
        GameObject* a = GameObject::Create("A", r);
        GameObject::Create("B", a);
        return r;
    }();
    ClipTargets targets;
    const float length = clip->length();
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, -1.0f, NAN, INFINITY}) {
        // With a finite length the list holds fractions, so 0.5 of a 4 s clip is 2 s; otherwise
        // the raw values are used.
        const float at = std::isfinite(length) ? t * length : t;
        for (WrapMode mode : {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong})
            clip->Sample(*root, AnimationClip::WrapTime(at, length, mode), targets);
    }
    return 0;
}
